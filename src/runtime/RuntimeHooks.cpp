#include "runtime/RuntimeHooks.h"

#include <QHash>

#include "framework/Control.h"

namespace RuntimeHooks {

namespace {

GetBindingSlot& Getter() {
    static GetBindingSlot slot;
    return slot;
}

SetBindingSlot& Setter() {
    static SetBindingSlot slot;
    return slot;
}

DataViewerSlot& Viewer() {
    static DataViewerSlot slot;
    return slot;
}

// Used while the program has filled no slots.
QHash<QString, QString>& OwnStore() {
    static QHash<QString, QString> store;
    return store;
}

} // namespace

void SetBindingStore(GetBindingSlot get, SetBindingSlot set) {
    Getter() = std::move(get);
    Setter() = std::move(set);
}

QString BindingKey(const QString& section, const framework::Control& control) {
    QString key = section + QLatin1Char('|') + control.Name();
    if (control.Index() > -1) key += QLatin1Char('/') + QString::number(control.Index());
    return key;
}

QString GetBinding(const framework::Control& control) {
    const QString key = BindingKey(kBindingSection, control);
    return Getter() ? Getter()(key) : OwnStore().value(key);
}

void SetBinding(const framework::Control& control, const QString& value) {
    const QString key = BindingKey(kBindingSection, control);
    if (Setter())
        Setter()(key, value);
    else
        OwnStore().insert(key, value);
}

void ClearBinding(const framework::Control& control) { SetBinding(control, QString()); }

void SetDataViewer(DataViewerSlot viewer) { Viewer() = std::move(viewer); }

const DataViewerSlot& GetDataViewer() { return Viewer(); }

void Reset() {
    Viewer() = nullptr;
    Getter() = nullptr;
    Setter() = nullptr;
    OwnStore().clear();
}

} // namespace RuntimeHooks
