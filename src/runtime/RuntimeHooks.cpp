/*
 * Keeps the run's hooks: the binding getter, the binding setter and the data viewer, each in a
 * static made on first use, plus a store of its own. GetBinding and SetBinding build the key with
 * BindingKey under kBindingSection. They then call the installed getter or setter, or, when that
 * one slot is empty, use the store of its own. The getter and the setter are each checked alone.
 * Reset empties all three slots and the store.
 */
#include "runtime/RuntimeHooks.h"

#include <QHash>
#include <charconv>
#include <system_error>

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
    // Made in one piece: the run makes one for every control of every page.
    char digits[16];
    qsizetype count = 0;
    // Only an index above -1 adds the "/index" part, so index 0 still gives "/0". A failed
    // conversion leaves the key without it.
    if (const int index = control.Index(); index > -1) {
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index);
        count = error == std::errc() ? end - digits : 0;
    }
    QString key;
    // Section "wndQuestionnaire", name "aRadio", index 3: reserves 16 + 1 + 6 + 2 = 25 characters
    // for "wndQuestionnaire|aRadio/3".
    key.reserve(section.size() + 1 + control.Name().size() + (count > 0 ? 1 + count : 0));
    key.append(section).append(QLatin1Char('|')).append(control.Name());
    if (count > 0) key.append(QLatin1Char('/')).append(QLatin1StringView(digits, count));
    return key;
}

QString GetBinding(const framework::Control& control) {
    const QString key = BindingKey(kBindingSection, control);
    // A key never set reads back as the empty text, since QHash::value returns a default QString.
    return Getter() ? Getter()(key) : OwnStore().value(key);
}

void SetBinding(const framework::Control& control, const QString& value) {
    const QString key = BindingKey(kBindingSection, control);
    if (Setter())
        Setter()(key, value);
    else
        OwnStore().insert(key, value);
}

// The key stays, holding the empty text, whichever store is in use.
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
