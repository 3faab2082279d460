#include "item_editors/ItemEditorDesign.h"

#include "framework/TimerControl.h"
#include "item_editors/ItemEditorWindow.h"

namespace ItemEditorDesign {

framework::WindowDesign Window(ItemKindIndex kind, int width, int height) {
    framework::WindowDesign d;
    d.title = ItemKinds::Of(kind).editorTitle;
    d.width = width;
    d.height = height;
    d.resizable = false;
    d.closeBox = false;
    return d;
}

QString RecordResponseCaption(ItemKindIndex kind) {
    switch (kind) {
    case ItemKindIndex::Text:
    case ItemKindIndex::Video: return QStringLiteral("IGNORE");
    default: return QStringLiteral("RECORD");
    }
}

framework::ControlRecord RecordResponseBox(ItemKindIndex kind, const QRect& place) {
    return framework::Check(QStringLiteral("chkRecordResponse"), place, RecordResponseCaption(kind))
        .Checked(ItemKinds::Of(kind).recordsResponse)
        .Hidden();
}

QList<framework::ControlRecord> ColumnTitle(const QRect& field) {
    using namespace framework;
    return {
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        Field(QStringLiteral("edtColumnName"), field),
    };
}

QList<framework::ControlRecord> OptionButtons(int top) {
    using namespace framework;
    return {
        Button(QStringLiteral("btnAdd"), {114, top, 80, 20}, QStringLiteral("Add")),
        Button(QStringLiteral("btnDelete"), {206, top, 80, 20}, QStringLiteral("Delete")),
    };
}

QList<framework::ControlRecord> Question(const QRect& area, const QString& text) {
    using namespace framework;
    return {
        StaticText(QStringLiteral("StaticText1"), {20, 52, 84, 20}, QStringLiteral("Question")),
        Area(QStringLiteral("edtQuestion"), area, text),
    };
}

QStringList OptionListTabOrder() {
    return {QStringLiteral("btnOK"),     QStringLiteral("btnDiscard"), QStringLiteral("edtColumnName"),
            QStringLiteral("edtQuestion"), QStringLiteral("lstOptions"), QStringLiteral("btnAdd"),
            QStringLiteral("btnDelete")};
}

framework::ControlRecord EnablingTimer(const QString& name) {
    return framework::TimerRecord(name, 100, 2).Bind(ItemEditorWindow::EnablingTimerMember());
}

} // namespace ItemEditorDesign
