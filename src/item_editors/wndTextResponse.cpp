/*
 * Edits a text-response item. Design lays out the column title, the question, the default answer,
 * the multi-line and null-response boxes and the response-height field, with help text on most of
 * them and an explicit tab order. ButtonPrimer_Action, run on the enabling timer, gates Save and
 * the height field. The default answer and the null-response box have no bound member, so this
 * code never reads them; the tab order refers to them only by their control names.
 */
#include "item_editors/wndTextResponse.h"

#include "framework/CheckBox.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndTextResponse::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::TextResponse, 474, 338);
    d.controls = {
        Field(QStringLiteral("edtColumnName"), {117, 13, 337, 22})
            .Bind(&wndTextResponse::edtColumnName)
            .Help(QStringLiteral("Enter the name of the data column the response will be recorded in.")),
    };
    d.controls += DialogWindow::SaveAndCancel(d.width, 298);
    d.controls += {
        StaticText(QStringLiteral("StaticText1"), {20, 52, 84, 20}, QStringLiteral("Question")),
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::TextResponse, {20, 296, 83, 22}),
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        ItemEditorDesign::EnablingTimer(),
        Area(QStringLiteral("edtQuestion"), {117, 51, 337, 74})
            .Bind(&wndTextResponse::edtQuestion)
            .Help(QStringLiteral("Enter your question here.")),
        Area(QStringLiteral("edtDefaultAnswer"), {117, 137, 337, 80})
            .Help(QStringLiteral("This is the text that appear by default as the answer.")),
        StaticText(QStringLiteral("StaticText2"), {18, 140, 83, 44}, QStringLiteral("Default Answer")).Multiline(),
        Check(QStringLiteral("chkMultiLine"), {116, 232, 183, 20}, QStringLiteral("Allow multi-line response"))
            .Bind(&wndTextResponse::chkMultiLine)
            .Help(QStringLiteral("Allows longer responses (with more than one paragraph).")),
        Check(QStringLiteral("chkAllowNullResponse"), {115, 264, 337, 20}, QStringLiteral("Allow null (empty or default) response"))
            .Help(QStringLiteral("Allows user to proceed without typing any text.")),
        Field(QStringLiteral("edtResponseHeight"), {374, 231, 80, 22}, QStringLiteral("80px"))
            .Bind(&wndTextResponse::edtResponseHeight)
            .Disabled()
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .Help(QStringLiteral("This is the height of the multi-line response field. The assumed unit is pixels (px); "
                                 "other units may or may not be supported.")),
        StaticText(QStringLiteral("StaticText9"), {312, 232, 50, 20}, QStringLiteral("Height")),
    };
    // Column title, question, default answer, then row by row: the multi-line
    // box and the height beside it, the null-response box.
    d.tabOrder = {QStringLiteral("edtColumnName"), QStringLiteral("edtQuestion"), QStringLiteral("edtDefaultAnswer"),
                  QStringLiteral("chkMultiLine"),  QStringLiteral("edtResponseHeight"),
                  QStringLiteral("chkAllowNullResponse")};
    return d;
}

wndTextResponse::wndTextResponse()
    : ItemEditorWindow(ItemKindIndex::TextResponse, Design()) {
    using namespace framework;
    BindMembers(this);

    // The height field starts disabled in Design, and the first tick turns it on if the multi-line
    // box is already checked.
    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

void wndTextResponse::ButtonPrimer_Action() {
    // Only emptiness is tested, so a question of a single space enables Save.
    SaveButton()->SetEnabled(!edtQuestion->Text().isEmpty() && !edtColumnName->Text().isEmpty());
    // Only the enabling changes; the height text stays as typed whether the box is checked or not.
    edtResponseHeight->SetEnabled(chkMultiLine->Value());
}
