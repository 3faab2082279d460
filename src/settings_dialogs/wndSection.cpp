/*
 * Builds the section settings dialog from a declarative design, binds each named control to a
 * member and attaches the handlers, then keeps the controls consistent from the Enabler timer.
 * Design places every control in 400 by 440 design coordinates and puts most of them on one page
 * of the tab panel. The constructor wires callbacks that run the small handlers below.
 * Enabler_Action runs the password, timing and iteration rules on each tick and from them decides
 * whether btnOK is enabled. Iteration data is read through one loader shared by every window of
 * this class, and resizeEvent moves a few page controls by the window's growth.
 */
#include "settings_dialogs/wndSection.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <utility>

#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "framework/TabPanel.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "settings_dialogs/ConditionList.h"
#include "shell/ListBoxSerializable.h"
#include "shell/PictureChooser.h"

namespace {

// The tab panel's name: every OnPage call refers to it, with the page counted from 0 in the order
// of the tab titles ("Conditional" is 0, "Advanced" is 3).
const QString kTabs = QStringLiteral("tabPropertySet");

// Shared as help text by several check boxes, not only chkRecordTime.
const QString kRecordTimeHelp =
    QStringLiteral("Check this box if you want to record the time the user spends in this section.");
const QString kTimeColumnHelp = QStringLiteral("This is the column that time data for this section will be stored in.");

// The design size, which is also the minimum window size and the baseline that resizeEvent
// measures growth from.
constexpr int kDesignWidth = 400;
constexpr int kDesignHeight = 440;

// Black marks a value that passes, red one that fails (the password verification or the iteration
// count).
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
// The grey that fills the picture well while no backdrop is set.
const QColor kEmptyWell(192, 192, 192);

// A function-local static, so one loader serves all wndSection windows and is built on first use;
// it stays empty until SetIterationLoader runs, which is why btnLoadData_Action tests it first.
wndSection::IterationLoader& Loader() {
    static wndSection::IterationLoader loader;
    return loader;
}

// How a control on a page follows the window's growth: which edges it keeps.
struct Follower {
    // When true the width grows by the horizontal growth; otherwise fromRight moves the control
    // right by it; with both false the control keeps its horizontal place.
    bool widen;  // keeps left and right
    bool fromRight;
    // When true the height grows by the vertical growth; otherwise the control moves down by it,
    // keeping its distance to the bottom.
    bool deepen; // keeps top and bottom
};

} // namespace

// Describes the window without creating it: each control has a name, a rectangle in design
// coordinates, optional help, and the page it sits on; Bind names the member that BindMembers
// later fills.
framework::WindowDesign wndSection::Design() {
    using namespace framework;
    // A short alias for the panel name, used in every OnPage call below.
    const QString cond = kTabs;
    WindowDesign d;
    d.title = QStringLiteral("Section");
    d.width = kDesignWidth;
    d.height = kDesignHeight;
    d.resizable = true;
    d.closeBox = false;
    // The author types at once into the section's name.
    d.focusFirstText = true;
    // Supplies the save and cancel buttons; btnOK, which Enabler_Action enables and disables, is
    // among them, as the tab order shows.
    d.controls = SaveAndCancel(d.width, 400);
    // The tab panel locks all four edges and so grows with the window; the controls on its pages
    // do not, so resizeEvent moves the few that must follow it.
    d.controls += {
        Field(QStringLiteral("edtSection"), {132, 14, 248, 22}).Bind(&wndSection::edtSection),
        StaticText(QStringLiteral("txtSection"), {20, 15, 100, 20}, QStringLiteral("Section Name")),
        TimerRecord(QStringLiteral("Enabler"), 100, 2).Bind(&wndSection::Enabler),
        Tabs(kTabs, {20, 47, 360, 341},
             {QStringLiteral("Conditional"), QStringLiteral("Timing"), QStringLiteral("Iteration"), QStringLiteral("Advanced")})
            .Bind(&wndSection::tabPropertySet)
            .Locks(true, true, true, true),
        StaticText(QStringLiteral("lblColumnName"), {35, 119, 97, 20}, QStringLiteral("Column title")).OnPage(cond, 1),
        Field(QStringLiteral("edtTimerColumnName"), {144, 118, 221, 22})
            .Bind(&wndSection::edtTimerColumnName)
            .Help(kTimeColumnHelp)
            .Disabled()
            .OnPage(cond, 1),
        Check(QStringLiteral("chkRecordTime"), {144, 86, 221, 20}, QStringLiteral("Record time spent in section"))
            .Bind(&wndSection::chkRecordTime)
            .Help(kRecordTimeHelp)
            .OnPage(cond, 1),
        Popup(QStringLiteral("popIterationOrder"), {144, 118, 221, 20},
              {QStringLiteral("In Order"), QStringLiteral("In Reverse Order"), QStringLiteral("Random with Replacement"),
               QStringLiteral("Random without Replacement")})
            .Bind(&wndSection::popIterationOrder)
            .OnPage(cond, 2),
        StaticText(QStringLiteral("lblOrder"), {32, 120, 100, 20}, QStringLiteral("Iteration Order")).OnPage(cond, 2),
        Field(QStringLiteral("edtNumberOfIterations"), {285, 152, 80, 22}, QStringLiteral("1"))
            .Bind(&wndSection::edtNumberOfIterations)
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .Disabled()
            .OnPage(cond, 2),
        SeparatorRecord(QStringLiteral("Separator1"), {35, 191, 330, 3}).OnPage(cond, 1),
        Check(QStringLiteral("chkLimitTimeInSection"), {35, 206, 152, 20}, QStringLiteral("Limit Time in Section"))
            .Bind(&wndSection::chkLimitTimeInSection)
            .Help(kRecordTimeHelp)
            .OnPage(cond, 1),
        Field(QStringLiteral("edtTimeLimit"), {192, 205, 81, 22}, QStringLiteral("10"))
            .Bind(&wndSection::edtTimeLimit)
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .Help(kTimeColumnHelp)
            .Disabled()
            .OnPage(cond, 1),
        Check(QStringLiteral("chkIterate"), {144, 86, 221, 20}, QStringLiteral("Repeat this Section"))
            .Bind(&wndSection::chkIterate)
            .Help(kRecordTimeHelp)
            .OnPage(cond, 2),
        List(QStringLiteral("lstIterationData"), {32, 217, 333, 127}, 1)
            .Bind(&wndSection::lstIterationData)
            .Make([](QWidget* parent) { return new ListBoxSerializable(parent); })
            .Extra(QStringLiteral("SaveHeadings"), true)
            .Extra(QStringLiteral("VariableColumnCount"), true)
            .Headings({QStringLiteral("No Data Loaded")})
            .Help(QStringLiteral("To use the values from a row in any item, insert <row.ColumnName> in the appropriate field."))
            .Locks(true, true, true, true)
            .OnPage(cond, 2),
        Button(QStringLiteral("btnLoadData"), {32, 356, 97, 20}, QStringLiteral("Load Data..."))
            .Bind(&wndSection::btnLoadData)
            .OnPage(cond, 2),
        StaticText(QStringLiteral("lblColumnName11"), {285, 206, 80, 20}, QStringLiteral("seconds")).OnPage(cond, 1),
        Popup(QStringLiteral("popIncludeSkip"), {35, 86, 100, 20}, {QStringLiteral("Include"), QStringLiteral("Skip")})
            .Help(QStringLiteral("Do you want to include or skip this section by default?"))
            .OnPage(cond, 0),
        StaticText(QStringLiteral("StaticText1"), {147, 86, 200, 20}, QStringLiteral("this section unless...")).OnPage(cond, 0),
        StaticText(QStringLiteral("StaticText2"), {147, 118, 210, 20}, QStringLiteral("of the conditions below are met..."))
            .OnPage(cond, 0),
        Popup(QStringLiteral("popOneAll"), {35, 118, 100, 20}, {QStringLiteral("One"), QStringLiteral("All")})
            .Help(QStringLiteral("Do you want to make an exception if any or all of the conditions are met?"))
            .OnPage(cond, 0),
        // The list makes its own columns: title, operator and value(s).
        List(QStringLiteral("Conditions"), {35, 150, 330, 203}, 3)
            .Bind(&wndSection::Conditions)
            .Make([](QWidget* parent) { return new ConditionList(parent); })
            .Help(QStringLiteral("Enter conditions for including/skipping this section here."))
            .OnPage(cond, 0),
        Button(QStringLiteral("btnPicture"), {32, 287, 119, 20}, QStringLiteral("Select Picture..."))
            .Bind(&wndSection::btnPicture)
            .OnPage(cond, 3),
        StaticText(QStringLiteral("StaticText3"), {32, 255, 126, 20}, QStringLiteral("Background Image")).OnPage(cond, 3),
        CanvasRecord(QStringLiteral("bgPicture"), {163, 255, 198, 118}).Bind(&wndSection::bgPicture).OnPage(cond, 3),
        StaticText(QStringLiteral("lblLaunchSupport"), {32, 223, 330, 20},
                   QStringLiteral("Online questionnaires will launch a URL in a new page"))
            .Size(11)
            .Align(Qt::AlignHCenter | Qt::AlignTop)
            .OnPage(cond, 3),
        Field(QStringLiteral("edtLaunchProgram"), {144, 190, 218, 21})
            .Help(QStringLiteral("Relative path. You don't need a complete file name, just enough to unambiguously match "
                                 "the program/document will do. Use \"/\" to delimit directories. Will not work on "
                                 "web-based forms."))
            .OnPage(cond, 3),
        StaticText(QStringLiteral("lblLaunch"), {32, 191, 100, 20}, QStringLiteral("Launch Program")).OnPage(cond, 3),
        StaticText(QStringLiteral("lblPasswordSupport"), {33, 149, 328, 20},
                   QStringLiteral("Note: section passwords do not work online."))
            .Size(11)
            .Align(Qt::AlignHCenter | Qt::AlignTop)
            .OnPage(cond, 3),
        StaticText(QStringLiteral("lblVerifyPW"), {33, 118, 100, 20}, QStringLiteral("Verify Password")).OnPage(cond, 3),
        // The verification is never stored: a protected section asks for it again.
        Field(QStringLiteral("edtPasswordVerify"), {145, 117, 120, 22})
            .Bind(&wndSection::edtPasswordVerify)
            .Masked()
            .Help(QStringLiteral("Verify password here."))
            .Disabled()
            .Unbound()
            .OnPage(cond, 3),
        Check(QStringLiteral("chkRequirePassword"), {285, 86, 83, 20}, QStringLiteral("Required"))
            .Bind(&wndSection::chkRequirePassword)
            .Help(QStringLiteral("Check this box to require a password to enter this section. Password-protected "
                                 "sections will be omitted from web-based forms."))
            .OnPage(cond, 3),
        Field(QStringLiteral("edtPassword"), {145, 85, 120, 22})
            .Bind(&wndSection::edtPassword)
            .Masked()
            .Help(QStringLiteral("Enter password here."))
            .Disabled()
            .OnPage(cond, 3),
        StaticText(QStringLiteral("lblPassword"), {33, 86, 100, 20}, QStringLiteral("Password")).OnPage(cond, 3),
        Field(QStringLiteral("edtIterationOrderColumn"), {189, 184, 176, 22})
            .Bind(&wndSection::edtIterationOrderColumn)
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .OnPage(cond, 2),
        Check(QStringLiteral("chkHeadingsOnLineOne"), {144, 355, 221, 20}, QStringLiteral("Treat First Row as Headings"))
            .Bind(&wndSection::chkHeadingsOnLineOne)
            .Checked()
            .OnPage(cond, 2),
        Popup(QStringLiteral("popLimitIterations"), {32, 152, 241, 20},
              {QStringLiteral("Iterate once per row"), QStringLiteral("Iterate fixed number of times")})
            .Bind(&wndSection::popLimitIterations)
            .OnPage(cond, 2),
        StaticText(QStringLiteral("lblOrder1"), {32, 186, 145, 20}, QStringLiteral("Record order in column")).OnPage(cond, 2),
        StaticText(QStringLiteral("lblColumnName12"), {35, 152, 330, 27},
                   QStringLiteral("Note: iterated sections will record the time of each iteration in a separate column."))
            .Size(11)
            .Multiline()
            .OnPage(cond, 1),
        Field(QStringLiteral("edtPauseBeforeSubmit"), {192, 302, 81, 22}, QStringLiteral("0"))
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .Help(kTimeColumnHelp)
            .OnPage(cond, 1),
        StaticText(QStringLiteral("lblColumnName112"), {35, 303, 145, 20}, QStringLiteral("Pause before submit"))
            .OnPage(cond, 1),
        StaticText(QStringLiteral("lblColumnName111"), {285, 303, 80, 20}, QStringLiteral("seconds")).OnPage(cond, 1),
        StaticText(QStringLiteral("lblColumnName121"), {35, 335, 330, 44},
                   QStringLiteral("Note: pause before submit allows timed actions with a \"p\" prefix to occur after the "
                                  "user clicks \"Continue\" but before the next section loads."))
            .Size(11)
            .Multiline()
            .OnPage(cond, 1),
        Check(QStringLiteral("chkSuppressContinueButton"), {144, 270, 221, 20}, QStringLiteral("No Continue Button"))
            .Bind(&wndSection::chkSuppressContinueButton)
            .Help(kRecordTimeHelp)
            .Disabled()
            .OnPage(cond, 1),
        Field(QStringLiteral("edtAutoContinueColumnName"), {192, 236, 81, 22}, QStringLiteral("Col Name"))
            .Bind(&wndSection::edtAutoContinueColumnName)
            .Align(Qt::AlignRight | Qt::AlignVCenter)
            .Help(QStringLiteral("When the question with this column name is answered the section continues automatically"))
            .Disabled()
            .OnPage(cond, 1),
        Check(QStringLiteral("chkAutoContinueOnColumn"), {35, 237, 152, 20}, QStringLiteral("Continue if column"))
            .Bind(&wndSection::chkAutoContinueOnColumn)
            .Help(kRecordTimeHelp)
            .OnPage(cond, 1),
        StaticText(QStringLiteral("lblColumnName113"), {285, 237, 80, 20}, QStringLiteral("answered")).OnPage(cond, 1),
        Button(QStringLiteral("btnRemove"), {56, 352, 22, 22}, QStringLiteral("-"))
            .Bind(&wndSection::btnRemove)
            .Disabled()
            .OnPage(cond, 0),
        Button(QStringLiteral("btnAdd"), {35, 352, 22, 22}, QStringLiteral("+")).Bind(&wndSection::btnAdd).OnPage(cond, 0),
    };
    // On each page row by row, from left to right.
    d.tabOrder = {
        // the window
        QStringLiteral("btnOK"), QStringLiteral("btnDiscard"), QStringLiteral("edtSection"), QStringLiteral("tabPropertySet"),
        // "Conditions"
        QStringLiteral("popIncludeSkip"), QStringLiteral("popOneAll"), QStringLiteral("Conditions"), QStringLiteral("btnAdd"),
        QStringLiteral("btnRemove"),
        // "Timing"
        QStringLiteral("chkRecordTime"), QStringLiteral("edtTimerColumnName"), QStringLiteral("chkLimitTimeInSection"),
        QStringLiteral("edtTimeLimit"), QStringLiteral("chkAutoContinueOnColumn"), QStringLiteral("edtAutoContinueColumnName"),
        QStringLiteral("chkSuppressContinueButton"), QStringLiteral("edtPauseBeforeSubmit"),
        // "Iteration"
        QStringLiteral("chkIterate"), QStringLiteral("popIterationOrder"), QStringLiteral("popLimitIterations"),
        QStringLiteral("edtNumberOfIterations"), QStringLiteral("edtIterationOrderColumn"), QStringLiteral("lstIterationData"),
        QStringLiteral("btnLoadData"), QStringLiteral("chkHeadingsOnLineOne"),
        // "Advanced"
        QStringLiteral("chkRequirePassword"), QStringLiteral("edtPassword"), QStringLiteral("edtPasswordVerify"),
        QStringLiteral("edtLaunchProgram"), QStringLiteral("btnPicture")};
    return d;
}

// Design() is built and handed to the base before BindMembers fills the pointer members, so no
// member may be used before that call.
wndSection::wndSection() : DialogWindow(QStringLiteral("wndSection"), Design()) {
    using namespace framework;
    BindMembers(this);
    setMinimumSize(kDesignWidth, kDesignHeight);
    // A maximum this large leaves the window practically free to grow.
    setMaximumSize(32000, 32000);

    // The picture canvas only displays; it is kept out of the focus chain.
    bgPicture->setFocusPolicy(Qt::NoFocus);
    // The conditions scroll only up and down.
    Conditions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Attaching a callback dereferences the member, so this block must follow BindMembers; each
    // lambda captures this and calls the matching handler.
    edtSection->TextChange = [this] { edtSection_TextChange(); };
    Enabler->Action = [this] { Enabler_Action(); };
    chkRecordTime->Action = [this] { chkRecordTime_Action(); };
    chkIterate->Action = [this] { chkIterate_Action(); };
    btnLoadData->Action = [this] { btnLoadData_Action(); };
    Conditions->Change = [this] { Conditions_Change(); };
    btnPicture->Action = [this] { btnPicture_Action(); };
    bgPicture->Paint = [this](QPainter& g) { bgPicture_Paint(g); };
    popLimitIterations->Change = [this] { popLimitIterations_Change(); };
    btnRemove->Action = [this] { btnRemove_Action(); };
    btnAdd->Action = [this] { btnAdd_Action(); };
}

// Replaces the loader for every window of this class, open ones included, since they share one.
void wndSection::SetIterationLoader(IterationLoader loader) { Loader() = std::move(loader); }

// suggestedOrderColumn_ starts empty, so a column left blank follows the name: typing "Intro" sets
// it to "Intro_iteration_order", and typing on to "Intro2" still matches and updates it. Once the
// author types a name of their own, the two differ and the column is left alone.
void wndSection::edtSection_TextChange() {
    // The order column follows the name until the author gives it a name of their own.
    if (edtIterationOrderColumn->Text() != suggestedOrderColumn_) return;
    // The new suggestion is stored first, so the next change compares against what is about to be
    // shown.
    suggestedOrderColumn_ = edtSection->Text() + kOrderColumnSuffix;
    edtIterationOrderColumn->SetText(suggestedOrderColumn_);
}

// Checking the box with an empty column name suggests "time_" plus the section name with spaces
// made underscores, e.g. "My Section" becomes "time_My_Section", selected so that typing replaces
// it. An existing name is kept, and unchecking only disables the field without clearing it.
void wndSection::chkRecordTime_Action() {
    if (chkRecordTime->Value() && edtTimerColumnName->Text().isEmpty()) {
        edtTimerColumnName->SetText(QStringLiteral("time_") + QString(edtSection->Text()).replace(QLatin1Char(' '), QLatin1Char('_')));
        edtTimerColumnName->SetSelStart(0);
        edtTimerColumnName->SetSelLength(1000);
    }
    // The column name can be edited only while time is recorded.
    edtTimerColumnName->SetEnabled(chkRecordTime->Value());
}

void wndSection::chkIterate_Action() {
    // The timer applies the iteration rules while the box is on.
}

void wndSection::Event_SettingsLoaded(const framework::Dictionary& settings) {
    // Without a stored limit, a stored count other than the number of data rows
    // was a fixed number of times: once per row would replace it at the first tick.
    if (settings.HasKey(QStringLiteral("LimitIterations")) || !settings.HasKey(QStringLiteral("NumberOfIterations")))
        return;
    // Example: a stored count of "5" with 3 data rows switches to the fixed count; a stored "3"
    // with 3 rows stays on once per row.
    if (edtNumberOfIterations->Text() == framework::Str(lstIterationData->ListCount())) return;
    // Index 1 is "Iterate fixed number of times".
    popLimitIterations->SetListIndex(1);
}

// The count is editable only for a fixed number (index 1); under once per row (index 0)
// ApplyIterationRules would overwrite it anyway, and with no choice (-1) it stays disabled.
void wndSection::popLimitIterations_Change() { edtNumberOfIterations->SetEnabled(popLimitIterations->ListIndex() > 0); }

// "-" is enabled only while a condition is selected.
void wndSection::Conditions_Change() { btnRemove->SetEnabled(Conditions->ListIndex() >= 0); }

void wndSection::btnAdd_Action() { Conditions->AddCondition(); }

// Removal can leave nothing selected, so the button state is recomputed at once rather than
// waiting for a Change from the list.
void wndSection::btnRemove_Action() {
    Conditions->RemoveCondition();
    Conditions_Change();
}

void wndSection::btnPicture_Action() { PictureChooser::GetPictureFile(bgPicture); }

// With no backdrop the whole canvas is filled grey as an empty well; with one, this handler draws
// nothing.
void wndSection::bgPicture_Paint(QPainter& g) {
    if (bgPicture->Backdrop().isNull()) g.fillRect(0, 0, bgPicture->width(), bgPicture->height(), kEmptyWell);
}

// No loader, or a loader that reports failure, leaves the list and every setting untouched. On
// success under once per row the count becomes the row count at once (12 rows give "12"), a fixed
// count is kept, and repetition is switched on.
void wndSection::btnLoadData_Action() {
    if (!Loader()) return;
    if (!Loader()(*lstIterationData, chkHeadingsOnLineOne->Value())) return;
    if (popLimitIterations->ListIndex() == 0)
        edtNumberOfIterations->SetText(framework::Str(lstIterationData->ListCount()));
    chkIterate->SetValue(true);
}

// Returns true whenever repetition is off. Otherwise once per row forces the count text to the row
// count, and the count read as a number decides. With 5 rows and a count of 8, "In Order", "In
// Reverse Order" and "Random without Replacement" give false, while "Random with Replacement"
// (index 2) gives true as long as 8 does not exceed qSection::kMaxIterations.
bool wndSection::ApplyIterationRules() {
    if (!chkIterate->Value()) return true;
    const int rows = lstIterationData->ListCount();
    if (popLimitIterations->ListIndex() == 0) {
        const QString count = framework::Str(rows);
        if (edtNumberOfIterations->Text() != count) edtNumberOfIterations->SetText(count);
    }
    const double value = framework::Val(edtNumberOfIterations->Text());
    // A negative count is rewritten as "0"; the old value is still used below and, being below
    // zero, passes.
    if (value < 0) edtNumberOfIterations->SetText(QStringLiteral("0"));
    if (value <= 0) return true;
    // Only drawing with replacement can take more iterations than there are rows,
    // and it needs a row to draw from.
    if (popIterationOrder->ListIndex() != 2) return value <= rows;
    // With replacement, at least one row is needed and the count is capped by
    // qSection::kMaxIterations rather than by the rows.
    return rows > 0 && value <= qSection::kMaxIterations;
}

// Runs on each timer tick; each rule is re-derived from the controls' current values, so the order
// of the three blocks does not matter except that btnOK is set last from both results.
void wndSection::Enabler_Action() {
    bool saveAllowed = true;
    if (chkRequirePassword->Value()) {
        edtPassword->SetEnabled(true);
        edtPasswordVerify->SetEnabled(true);
        // The two must match ignoring case, so "Secret" and "secret" pass; an empty password never
        // passes, so "Required" with no password keeps Save off.
        const bool verified =
            !edtPassword->Text().isEmpty() && framework::EqualsNoCase(edtPassword->Text(), edtPasswordVerify->Text());
        edtPasswordVerify->SetTextColor(verified ? kBlack : kRed);
        saveAllowed = verified;
    } else {
        // Both fields are disabled but keep their text when the password is not required.
        edtPassword->SetEnabled(false);
        edtPasswordVerify->SetEnabled(false);
    }

    edtAutoContinueColumnName->SetEnabled(chkAutoContinueOnColumn->Value());
    edtTimeLimit->SetEnabled(chkLimitTimeInSection->Value());
    // "No Continue Button" can stay on only while the section can continue by itself, by column or
    // by time limit; with both off it is cleared and disabled so it cannot remain set unseen.
    const bool mayHideContinue = chkAutoContinueOnColumn->Value() || chkLimitTimeInSection->Value();
    if (!mayHideContinue && chkSuppressContinueButton->Value()) chkSuppressContinueButton->SetValue(false);
    chkSuppressContinueButton->SetEnabled(mayHideContinue);

    // The count is checked even when the password already blocks Save, so its colour stays
    // current.
    const bool countFits = ApplyIterationRules();
    edtNumberOfIterations->SetTextColor(countFits ? kBlack : kRed);
    btnOK->SetEnabled(saveAllowed && countFits);
}

// The growth beyond the design size is never negative; e.g. a 520 by 500 window gives dx 120 and
// dy 60. Places are taken from Design().place on every resize, not from current bounds, so
// repeated resizes never add up. With those numbers lstIterationData grows to 453 by 187,
// chkHeadingsOnLineOne moves to 264, 415, and btnLoadData and btnPicture move only down by 60.
void wndSection::resizeEvent(QResizeEvent* event) {
    DialogWindow::resizeEvent(event);
    // Controls on the pages follow the window's growth as the tab panel does.
    const int dx = qMax(0, event->size().width() - kDesignWidth);
    const int dy = qMax(0, event->size().height() - kDesignHeight);
    const std::pair<framework::Control*, Follower> followers[] = {
        {lstIterationData, {true, false, true}},
        {chkHeadingsOnLineOne, {false, true, false}},
        {btnLoadData, {false, false, false}},
        {btnPicture, {false, false, false}},
    };
    for (const auto& [c, f] : followers) {
        // A member that has not been bound yet is still null and is skipped.
        if (c == nullptr) continue;
        QRect r = c->Design().place;
        if (f.widen) r.setWidth(r.width() + dx);
        else if (f.fromRight) r.moveLeft(r.left() + dx);
        if (f.deepen) r.setHeight(r.height() + dy);
        else r.moveTop(r.top() + dy);
        c->SetBounds(r);
    }
}
