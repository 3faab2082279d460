#include "item_editors/ItemEditorDesign.h"

#include "shell/DialogWindow.h"

namespace ItemEditorDesign {

framework::WindowDesign Make(ItemKindIndex kind, const QList<framework::ControlRecord>& controls) {
    const ItemKind& row = ItemKinds::Of(kind);
    framework::WindowDesign d;
    d.title = row.editorTitle;
    d.width = 500;
    d.height = 400;
    d.controls = controls;
    d.controls.append(framework::Check(QStringLiteral("chkRecordResponse"), {20, 360, 150, 20}, QStringLiteral("Record response"))
                          .Checked(row.recordsResponse)
                          .Hidden());
    DialogWindow::AddSaveAndCancel(d);
    return d;
}

QList<framework::ControlRecord> QuestionControls() {
    using namespace framework;
    return {
        StaticText(QStringLiteral("lblQuestion"), {20, 20, 200, 20}, QStringLiteral("Question:")),
        Area(QStringLiteral("txtQuestion"), {20, 42, 460, 80}),
        StaticText(QStringLiteral("lblColumnName"), {20, 134, 125, 20}, QStringLiteral("Column name:")),
        Field(QStringLiteral("edtColumnName"), {150, 132, 200, 22}),
    };
}

framework::ControlRecord OptionsList(const QStringList& headings) {
    QList<int> all;
    for (int i = 0; i < headings.size(); ++i) all.append(i);
    return framework::List(QStringLiteral("lstOptions"), {20, 168, 460, 170}, int(headings.size())).Headings(headings).Editable(all);
}

} // namespace ItemEditorDesign
