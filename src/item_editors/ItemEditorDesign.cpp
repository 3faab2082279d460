/*
 * Builds the design pieces that several item editors share: the window frame, the hidden
 * record-response box, the column title and question with their labels, the option list buttons,
 * the tab order and the enabling timer. Each returns records that a caller appends to its design's
 * controls, with member pointers bound so that the editor's BindMembers fills its fields.
 */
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
    // The author types at once into the text, question or column title.
    d.focusFirstText = true;
    return d;
}

QString RecordResponseCaption(ItemKindIndex kind) {
    switch (kind) {
    case ItemKindIndex::Text:
    // Text and Video share the caption "IGNORE"; every other kind, Picture included, gets
    // "RECORD".
    case ItemKindIndex::Video: return QStringLiteral("IGNORE");
    default: return QStringLiteral("RECORD");
    }
}

framework::ControlRecord RecordResponseBox(ItemKindIndex kind, const QRect& place) {
    return framework::Check(QStringLiteral("chkRecordResponse"), place, RecordResponseCaption(kind))
        .Checked(ItemKinds::Of(kind).recordsResponse)
        .Hidden();
}

QList<framework::ControlRecord> ColumnTitle(framework::MemberOf<framework::TextField> field, const QRect& place) {
    using namespace framework;
    return {
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        Field(QStringLiteral("edtColumnName"), place).Bind(std::move(field)),
    };
}

QList<framework::ControlRecord> OptionButtons(int top, framework::MemberOf<framework::PushButton> add,
                                              framework::MemberOf<framework::PushButton> remove) {
    using namespace framework;
    return {
        Button(QStringLiteral("btnAdd"), {114, top, 80, 20}, QStringLiteral("Add")).Bind(std::move(add)),
        Button(QStringLiteral("btnDelete"), {206, top, 80, 20}, QStringLiteral("Delete")).Bind(std::move(remove)),
    };
}

QList<framework::ControlRecord> Question(framework::MemberOf<framework::TextArea> question, const QRect& area,
                                         const QString& text) {
    using namespace framework;
    return {
        StaticText(QStringLiteral("StaticText1"), {20, 52, 84, 20}, QStringLiteral("Question")),
        Area(QStringLiteral("edtQuestion"), area, text).Bind(std::move(question)),
    };
}

QStringList OptionListTabOrder() {
    // Each name must match a control's record name in the design; btnOK and btnDiscard are the
    // Save and Cancel buttons.
    return {QStringLiteral("btnOK"),     QStringLiteral("btnDiscard"), QStringLiteral("edtColumnName"),
            QStringLiteral("edtQuestion"), QStringLiteral("lstOptions"), QStringLiteral("btnAdd"),
            QStringLiteral("btnDelete")};
}

framework::ControlRecord EnablingTimer(const QString& name) {
    // Binds ItemEditorWindow's enablingTimer_, so that the constructor's BindMembers finds it and
    // OnEnablingTick can install the editor's rule; an editor whose design lacks this record
    // throws in OnEnablingTick.
    return framework::TimerRecord(name, 100, 2).Bind(ItemEditorWindow::EnablingTimerMember());
}

} // namespace ItemEditorDesign
