/*
 * Edits a range-response item. Design lays out the column title, the question, labels for the
 * minimum, middle and maximum, and integer fields for the two end values; the middle point has a
 * label but no value field of its own. On the enabling timer, ButtonPrimer_Action reads the two
 * values, enables the middle label, colours and explains the maximum, and gates Save.
 */
#include "item_editors/wndRange.h"

#include <QPalette>

#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"
#include "shell/IntegerField.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

} // namespace

framework::WindowDesign wndRange::Design() {
    using namespace framework;
    // Both value fields are built as IntegerField through this factory instead of as plain fields.
    const auto number = [](QWidget* parent) { return new IntegerField(parent); };
    const auto right = Qt::AlignRight | Qt::AlignTop;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::RangeResponse, 400, 316);
    d.controls = {Field(QStringLiteral("edtColumnName"), {117, 14, 263, 22}).Bind(&wndRange::edtColumnName)};
    d.controls += DialogWindow::SaveAndCancel(d.width, 280);
    d.controls += {
        StaticText(QStringLiteral("StaticText2"), {117, 150, 171, 20}, QStringLiteral("Labels")).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText3"), {301, 150, 79, 20}, QStringLiteral("Values")).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText4"), {20, 179, 84, 20}, QStringLiteral("Minimum")).Align(right),
        StaticText(QStringLiteral("StaticText5"), {20, 213, 84, 20}, QStringLiteral("Middle")).Align(right),
        StaticText(QStringLiteral("StaticText6"), {20, 247, 84, 20}, QStringLiteral("Maximum")).Align(right),
        StaticText(QStringLiteral("StaticText1"), {20, 52, 84, 20}, QStringLiteral("Question")),
        StaticText(QStringLiteral("StaticText7"), {20, 150, 84, 20}, QStringLiteral("Responses")),
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::RangeResponse, {20, 278, 83, 22}),
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        ItemEditorDesign::EnablingTimer(),
        Area(QStringLiteral("edtQuestion"), {116, 51, 264, 84}).Bind(&wndRange::edtQuestion),
        Field(QStringLiteral("edtLabelMin"), {117, 178, 171, 22}, QStringLiteral("Strongly Disagree"))
            .Bind(&wndRange::edtLabelMin),
        Field(QStringLiteral("edtValueMin"), {300, 178, 80, 22}, QStringLiteral("1")).Bind(&wndRange::edtValueMin).Make(number),
        Field(QStringLiteral("edtLabelMid"), {117, 212, 171, 22}, QStringLiteral("Neither Agree nor Disagree"))
            .Bind(&wndRange::edtLabelMid),
        Field(QStringLiteral("edtLabelMax"), {116, 246, 172, 22}, QStringLiteral("Strongly Agree"))
            .Bind(&wndRange::edtLabelMax),
        Field(QStringLiteral("edtValueMax"), {301, 246, 80, 22}, QStringLiteral("9"))
            .Bind(&wndRange::edtValueMax)
            .Make(number)
            .TextColor(kBlack),
    };
    return d;
}

wndRange::wndRange() : ItemEditorWindow(ItemKindIndex::RangeResponse, Design()) {
    using namespace framework;
    BindMembers(this);

    // Column title, question, then each label before its value, top to bottom.
    const QList<QWidget*> order = {edtColumnName, edtQuestion, edtLabelMin, edtValueMin,
                                   edtLabelMid, edtLabelMax, edtValueMax};
    // Chains each widget to the next one: seven widgets need six setTabOrder calls.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

void wndRange::ButtonPrimer_Action() {
    const qint64 max = framework::ValInt32(edtValueMax->Text());
    const qint64 min = framework::ValInt32(edtValueMin->Text());
    // Computed in 64 bits, so the difference of two 32-bit values cannot overflow: max 2147483647
    // and min -2147483648 give 4294967295.
    const qint64 span = max - min;
    // C++ keeps the sign of the remainder, so a span of -3 gives -1 and disables the label, while
    // -2 gives 0 and enables it. Min 1 and max 9 give a span of 8, which enables it.
    edtLabelMid->SetEnabled(span % 2 == 0);

    QString refusal;
    // A scale holds span + 1 points: min 1 with max 1000 holds 1000 and passes, while max 1001
    // holds 1001 and is refused. An empty refusal means the scale is valid.
    if (min >= max)
        refusal = QStringLiteral("The maximum must be greater than the minimum.");
    else if (span + 1 > kMaxPoints)
        refusal = QStringLiteral("A scale holds at most 1,000 points; this one would hold %1.").arg(span + 1);
    edtValueMax->SetTextColor(refusal.isEmpty() ? kBlack : kRed);
    // Compared first so that an unchanged tag is not set again on every tick.
    if (edtValueMax->HelpTag() != refusal) edtValueMax->SetHelpTag(refusal);
    // Only emptiness is tested, so a column title of one space counts as given.
    SaveButton()->SetEnabled(refusal.isEmpty() && !edtColumnName->Text().isEmpty() && !edtQuestion->Text().isEmpty());
}
