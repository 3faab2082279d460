/*
 * Builds the questionnaire settings dialog and the program's two entry points to it. Design()
 * returns a declarative WindowDesign: the tab panel, each page's controls with their default
 * values and help, and the tab order. The constructor hands that design and the "wndPrefs" section
 * to DialogWindow, binds the member pointers, tunes list columns, fills the font menus, wires
 * every control event to its handler, and adds the default online rows. The first real show brings
 * the font menus and colour swatches in step with stored values, and Save commits any open value
 * edit before the base class stores the dialog.
 */
#include "settings_dialogs/wndPrefs.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "document/DialogState.h"
#include "document/QuestionnaireDefaults.h"
#include "document/qDoc.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Clock.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/Rectangle.h"
#include "framework/Strings.h"
#include "framework/TabPanel.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "framework/WindowFactory.h"
#include "shell/DialogTransfer.h"
#include "shell/EditableListbox.h"
#include "shell/QuandrixApp.h"
#include "shell/SettingsDialogRunner.h"

namespace {

// The tab panel's name; each OnPage(tabs, n) below places a control on page n, counted from 0 in
// the order of the page titles.
const QString kTabs = QStringLiteral("TabPanel1");
// The settings section; it names the dialog for DialogWindow, for binding lookups in showEvent,
// and for the settings runner and window factory.
const QString kSection = QStringLiteral("wndPrefs");

// Shared by both size menus; the text menu starts at index 6 ("14") and the caption menu at index
// 5 ("13").
const QStringList kSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                            QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
                            QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("20"),
                            QStringLiteral("24")};

// A colour swatch: a rectangle that takes the mouse (the release of a press on it
// reaches it wherever the pointer then is) and is framed darker at the top left.
class Swatch : public framework::Rectangle {
public:
    // Clearing this attribute lets presses land on the swatch itself rather than pass through to
    // the widget beneath it.
    explicit Swatch(QWidget* parent) : framework::Rectangle(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setCursor(Qt::PointingHandCursor);
    }
    // Decides at press time whether the press counts; when it is unset or returns false, the
    // matching release does nothing.
    std::function<bool()> MouseDown;
    // Runs on release, and only after a press that MouseDown accepted.
    std::function<void()> MouseUp;

protected:
    // r and b are the last pixel column and row, so a 24-pixel swatch gives r = 23. The top and
    // left edges get a light grey line and the bottom and right edges a white one, drawn over the
    // fill.
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        g.fillRect(rect(), FillColor().ToQColor());
        const int r = width() - 1;
        const int b = height() - 1;
        g.setPen(QColor(0xCC, 0xCC, 0xCC));
        g.drawLine(0, 0, r, 0);
        g.drawLine(0, 0, 0, b);
        g.setPen(QColor(0xFF, 0xFF, 0xFF));
        g.drawLine(0, b, r, b);
        g.drawLine(r, 0, r, b);
    }
    // The press is accepted even when not armed, so it does not travel on to the parent.
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = MouseDown && MouseDown();
        event->accept();
    }
    // The flag is cleared before MouseUp runs, so a second release without a new press fires
    // nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (!pressed_) return;
        pressed_ = false;
        if (MouseUp) MouseUp();
    }

private:
    bool pressed_ = false;
};

// One colour setting: its label, the y of its row on the Appearance page, the label's help, and
// the initial text and fill of its field and swatch.
struct ColourRow {
    const char* label;
    int top;
    const char* labelHelp;
    const char* text;
    QRgb fill;
};
// Row i becomes edtColor[i], txtColor[i] and rectColor[i]. The preview reads the swatches by this
// order: 0 background, 1 header, 2 text, 3 alert.
const ColourRow kColourRows[] = {
    {"Background Color", 176, "This color is used for the form background.", "FFFFFF", 0xFFFFFF},
    {"Header Color", 208, "This color is used for the form header section.", "CCCCCC", 0xCBCBCB},
    {"Text Color", 239, "This color is used for the form text.", "000000", 0x000000},
    {"Alert Color", 272, "This color is used to highlight questions requiring responses (online only).", "FFAAAA",
     0xFF9FA2},
};

} // namespace

// Builds a fresh design on each call. Controls sharing a name and differing by Index are bound to
// the same member list in index order, which is why popFontOption and the colour controls are
// QLists. The tab order names them as "name/index".
framework::WindowDesign wndPrefs::Design() {
    using namespace framework;
    const QString tabs = kTabs;
    WindowDesign d;
    d.title = QLatin1String(QuestionnaireDefaults::kWindowTitle);
    d.width = 450;
    d.height = 460;
    // Without a close box, the dialog is left through Save (the default button) or Cancel.
    d.closeBox = false;
    d.controls = {
        Tabs(tabs, {20, 14, 414, 398},
             {QStringLiteral("User Interface"), QStringLiteral("Appearance"), QStringLiteral("Randomization"),
              QStringLiteral("Online")})
            .Bind(&wndPrefs::TabPanel1)
            .Unbound(),
        // "User Interface"
        Check(QStringLiteral("chkBackEnabled"), {38, 122, 360, 20}, QStringLiteral("Back Button enabled (back tracking allowed)"))
            .Help(QStringLiteral("If checked, user can go back and review previous screens in questionnaires"))
            .OnPage(tabs, 0),
        Check(QStringLiteral("chkForwardOnComplete"), {38, 154, 360, 20},
              QStringLiteral("Forward Button enabled only after questions completed"))
            .Checked()
            .Help(QStringLiteral("If checked, user must answer all questions before proceeding to the next screen"))
            .OnPage(tabs, 0),
        Check(QStringLiteral("chkShowSectionName"), {38, 57, 152, 20}, QStringLiteral("Show Section Name"))
            .Checked()
            .Help(QStringLiteral("If checked, name of the current section is displayed"))
            .OnPage(tabs, 0),
        Check(QStringLiteral("chkShowProgress"), {225, 57, 175, 20}, QStringLiteral("Show Progress"))
            .Checked()
            .Help(QStringLiteral("If checked, the user's progress through the questionnaire is displayed"))
            .OnPage(tabs, 0),
        Check(QStringLiteral("chkShowRangeValues"), {38, 89, 152, 20}, QStringLiteral("Show Range Values"))
            .Checked()
            .Help(QStringLiteral("If checked, the values associated with range-responses are shown"))
            .OnPage(tabs, 0),
        // "Appearance": the font menus follow the font field, so they carry no setting.
        StaticText(QStringLiteral("StaticText1"), {34, 51, 53, 20}, QStringLiteral("Fonts")).OnPage(tabs, 1),
        Popup(QStringLiteral("popFontOption"), {103, 83, 100, 20}, {}, -1)
            .Bind(&wndPrefs::popFontOption)
            .Index(0)
            .Help(QStringLiteral("Use this menu to select your preferred font."))
            .Unbound()
            .OnPage(tabs, 1),
        Popup(QStringLiteral("popFontOption"), {211, 83, 100, 20}, {}, -1)
            .Bind(&wndPrefs::popFontOption)
            .Index(1)
            .Help(QStringLiteral("Use this menu to select your second choice font (it's generally better to pick a "
                                 "common typeface)."))
            .Unbound()
            .OnPage(tabs, 1),
        Popup(QStringLiteral("popFontOption"), {318, 83, 100, 20}, {}, -1)
            .Bind(&wndPrefs::popFontOption)
            .Index(2)
            .Help(QStringLiteral("Use this menu to pick your fallback font choice."))
            .Unbound()
            .OnPage(tabs, 1),
        Field(QStringLiteral("edtFontOptions"), {99, 50, 319, 21}, QStringLiteral("Palatino, Times, serif"))
            .Bind(&wndPrefs::edtFontOptions)
            .Help(QStringLiteral("You can edit this field to manually choose the fonts you want (including fonts not "
                                 "installed on your computer, so be careful). Use the menus below to choose among "
                                 "fonts on your computer."))
            .OnPage(tabs, 1),
    };
    // Each colour row sits at its own top. Its field is placed 1 pixel higher and its swatch 2
    // pixels higher than the label, so a 22-pixel field and a 24-pixel swatch centre on the
    // 20-pixel label. For the Background row (top 176), that gives 175, 176 and 174.
    for (int i = 0; i < 4; ++i) {
        const ColourRow& row = kColourRows[i];
        d.controls.append(Field(QStringLiteral("edtColor"), {165, row.top - 1, 80, 22}, QLatin1String(row.text))
                              .Bind(&wndPrefs::edtColor)
                              .Index(i)
                              .Help(QStringLiteral("Edit this field to specify an HTML color directly."))
                              .OnPage(tabs, 1));
        d.controls.append(StaticText(QStringLiteral("txtColor"), {34, row.top, 119, 20}, QLatin1String(row.label))
                              .Bind(&wndPrefs::txtColor)
                              .Index(i)
                              .Help(QLatin1String(row.labelHelp))
                              .OnPage(tabs, 1));
        // Make builds each swatch as a Swatch, which the constructor's static_cast relies on when
        // it wires the mouse callbacks.
        d.controls.append(Record(ControlKind::Rectangle, QStringLiteral("rectColor"), {254, row.top - 2, 24, 24})
                              .Bind(&wndPrefs::rectColor)
                              .Index(i)
                              .Fill(QColor::fromRgb(row.fill))
                              .Border(1, QColor(0xCC, 0xCC, 0xCC))
                              .Help(QStringLiteral("Click here to pick a color."))
                              .Make([](QWidget* parent) { return new Swatch(parent); })
                              .OnPage(tabs, 1));
    }
    // The remaining Appearance controls, followed by the Randomization and Online pages, the
    // window's buttons and the timer.
    d.controls += {
        StaticText(QStringLiteral("StaticText2"), {34, 117, 65, 20}, QStringLiteral("Font Size")).OnPage(tabs, 1),
        StaticText(QStringLiteral("StaticText3"), {117, 117, 38, 20}, QStringLiteral("Text")).OnPage(tabs, 1),
        Popup(QStringLiteral("popFontSize"), {165, 117, 80, 20}, kSizes, 6)
            .Help(QStringLiteral("This determines the size most text will be displayed at."))
            .OnPage(tabs, 1),
        StaticText(QStringLiteral("StaticText4"), {272, 117, 65, 20}, QStringLiteral("Captions")).OnPage(tabs, 1),
        Popup(QStringLiteral("popFontCaptionSize"), {338, 117, 80, 20}, kSizes, 5)
            .Help(QStringLiteral("This determines the size that text placed near small controls (such as checkboxes) "
                                 "will be displayed at."))
            .OnPage(tabs, 1),
        CanvasRecord(QStringLiteral("cnvPreview"), {290, 175, 128, 120})
            .Bind(&wndPrefs::cnvPreview)
            .Help(QStringLiteral("This is a rough preview to show how well your colors and fonts look together."))
            .Unbound()
            .OnPage(tabs, 1),
        // "Randomization": the values text of each variable lies in its hidden second cell.
        StaticText(QStringLiteral("txtVariables"), {38, 58, 150, 19}, QStringLiteral("Random Variables"))
            .Bold()
            .Align(Qt::AlignHCenter | Qt::AlignVCenter)
            .OnPage(tabs, 2),
        List(QStringLiteral("RandomVariables"), {38, 89, 150, 148}, 2)
            .Bind(&wndPrefs::RandomVariables)
            .Make([](QWidget* parent) { return new EditableListbox(parent); })
            .Headings({QStringLiteral("Column Name"), QStringLiteral("Settings")})
            .Editable({0})
            .Help(QStringLiteral("This is a list of randomly assigned variables. Click on a variable to edit its column "
                                 "name and edit its range of possible values."))
            .OnPage(tabs, 2),
        Button(QStringLiteral("btnAddVariable"), {38, 249, 69, 20}, QStringLiteral("Add"))
            .Bind(&wndPrefs::btnAddVariable)
            .OnPage(tabs, 2),
        Button(QStringLiteral("btnDeleteVariable"), {119, 249, 69, 20}, QStringLiteral("Delete"))
            .Bind(&wndPrefs::btnDeleteVariable)
            .Disabled()
            .OnPage(tabs, 2),
        StaticText(QStringLiteral("txtValues"), {203, 58, 215, 19}, QStringLiteral("Select a Variable"))
            .Bind(&wndPrefs::txtValues)
            .Bold()
            .Align(Qt::AlignHCenter | Qt::AlignVCenter)
            .Disabled()
            .OnPage(tabs, 2),
        // A view of the current variable's values text, so it carries no setting of its own.
        List(QStringLiteral("lstValues"), {202, 89, 216, 148}, 2)
            .Bind(&wndPrefs::lstValues)
            .Make([](QWidget* parent) { return new EditableListbox(parent); })
            .Headings({QStringLiteral("Value"), QStringLiteral("Weight")})
            .Editable({0, 1})
            .Help(QStringLiteral("This shows the possible values for the variable selected on the left. Each value can "
                                 "be assigned a weight to make it more or less likely to be chosen than other possible "
                                 "values."))
            .Unbound()
            .OnPage(tabs, 2),
        Button(QStringLiteral("btnAddValue"), {225, 249, 69, 20}, QStringLiteral("Add"))
            .Bind(&wndPrefs::btnAddValue)
            .OnPage(tabs, 2),
        Button(QStringLiteral("btnDeleteValue"), {306, 249, 69, 20}, QStringLiteral("Delete"))
            .Bind(&wndPrefs::btnDeleteValue)
            .Disabled()
            .OnPage(tabs, 2),
        StaticText(QStringLiteral("RandomizationNotes"), {38, 306, 380, 100},
                   QStringLiteral("To set up random variables, add them to the list of variables (on the left), then set "
                                  "up possible values for each variable using the list of values (for the currently "
                                  "selected variable) on the right.\r\rValues may not include commas or semicolons. "
                                  "Weights must be positive numeric values."))
            .Multiline()
            .OnPage(tabs, 2),
        // "Online"
        List(QStringLiteral("lstWebSettings"), {38, 57, 380, 337}, 2)
            .Bind(&wndPrefs::lstWebSettings)
            .Size(10)
            .Headings({QStringLiteral("Setting"), QStringLiteral("Value")})
            // Wide enough for the longest default name, so that every name reads whole.
            .Widths({208, 0})
            .Editable({1})
            .Help(QStringLiteral("Edit your form's online properties here. You can copy/paste longer strings in."))
            .OnPage(tabs, 3),
        Button(QStringLiteral("btnOK"), {365, 424, 69, 20}, QStringLiteral("Save")).Bind(&wndPrefs::btnOK).Default(),
        Button(QStringLiteral("btnDiscard"), {284, 424, 69, 20}, QStringLiteral("Cancel"))
            .Bind(&wndPrefs::btnDiscard)
            .Cancel(),
        TimerRecord(QStringLiteral("valueEnabler"), 200, 2).Bind(&wndPrefs::valueEnabler),
    };
    // On each page row by row, from left to right; the variables and the values
    // side by side, each list with its buttons.
    d.tabOrder = {
        tabs,
        // "User Interface"
        QStringLiteral("chkShowSectionName"), QStringLiteral("chkShowProgress"), QStringLiteral("chkShowRangeValues"),
        QStringLiteral("chkBackEnabled"), QStringLiteral("chkForwardOnComplete"),
        // "Appearance"
        QStringLiteral("edtFontOptions"), QStringLiteral("popFontOption/0"), QStringLiteral("popFontOption/1"),
        QStringLiteral("popFontOption/2"), QStringLiteral("popFontSize"), QStringLiteral("popFontCaptionSize"),
        QStringLiteral("edtColor/0"), QStringLiteral("edtColor/1"), QStringLiteral("edtColor/2"), QStringLiteral("edtColor/3"),
        // "Randomization"
        QStringLiteral("RandomVariables"), QStringLiteral("btnAddVariable"), QStringLiteral("btnDeleteVariable"),
        QStringLiteral("lstValues"), QStringLiteral("btnAddValue"), QStringLiteral("btnDeleteValue"),
        // "Online"
        QStringLiteral("lstWebSettings"),
        // the window
        QStringLiteral("btnOK"), QStringLiteral("btnDiscard")};
    // The design is returned by value; the constructor passes it straight to DialogWindow.
    return d;
}

// BindMembers fills every pointer and list named in a Bind, so it must come before any member
// control is touched below.
wndPrefs::wndPrefs() : DialogWindow(kSection, Design()) {
    using namespace framework;
    BindMembers(this);
    // The preview only draws, so tabbing never stops on it; it is also absent from the tab order.
    cnvPreview->setFocusPolicy(Qt::NoFocus);

    // What the controls do as they open: the values text of a variable stays
    // hidden, weights line up on the right, and the font menus offer the
    // installed fonts with no row chosen.
    RandomVariables->setColumnHidden(1, true);
    // With the values column hidden, the name column is stretched to fill the whole width.
    RandomVariables->header()->setStretchLastSection(false);
    RandomVariables->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The value column takes whatever the fixed 64-pixel weight column leaves over, and the weight
    // heading is right-aligned to match the weights.
    lstValues->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lstValues->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstValues->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    lstValues->header()->setStretchLastSection(false);
    lstValues->setColumnWidth(1, 64);
    // All three lists are sized so their columns fit, so horizontal scrolling is switched off.
    for (QTreeWidget* list : {static_cast<QTreeWidget*>(RandomVariables), static_cast<QTreeWidget*>(lstValues),
                              static_cast<QTreeWidget*>(lstWebSettings)})
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the first two menus list the installed fonts; the fallback menu offers just the two
    // generic families.
    MakeFontPopupMenu(popFontOption[0]);
    MakeFontPopupMenu(popFontOption[1]);
    popFontOption[2]->AddRows({QStringLiteral("serif"), QStringLiteral("sans-serif")});
    // With no row chosen, each menu's Text() is empty. UpdateFontSpec then takes that slot's name
    // from the font field, and the first show matches the rows to the field's names.
    for (PopupMenu* popup : popFontOption) popup->SetListIndex(-1);

    // Each control event is routed to its wndPrefs handler. The lambdas capture this, which is
    // safe because the controls are children of the window and live no longer than it.
    TabPanel1->Change = [this] { TabPanel1_Change(); };
    // The x and y of the click are passed through unchanged to the handler.
    RandomVariables->CellClick = [this](int row, int column, int x, int y) { RandomVariables_CellClick(row, column, x, y); };
    // A name cell edited without a click first still shows that variable's values.
    RandomVariables->CellGotFocus = [this](int row, int) {
        if (row != valuesRow_) EditVariables();
    };
    btnAddVariable->Action = [this] { btnAddVariable_Action(); };
    btnDeleteVariable->Action = [this] { btnDeleteVariable_Action(); };
    lstValues->CellAction = [this](int row, int column) { lstValues_CellTextChange(row, column); };
    lstValues->CellClick = [this](int row, int column, int x, int y) { lstValues_CellClick(row, column, x, y); };
    btnAddValue->Action = [this] { btnAddValue_Action(); };
    btnDeleteValue->Action = [this] { btnDeleteValue_Action(); };
    // The handler's bool is returned to the list, and the handler always returns false. The click
    // position is not used, so 0, 0 is passed.
    lstWebSettings->CellClick = [this](int row, int column) { return lstWebSettings_CellClick(row, column, 0, 0); };
    // Each lambda captures its own index, so a single handler serves all three menus.
    for (int i = 0; i < 3; ++i) popFontOption[i]->Change = [this, i] { popFontOption_Change(i); };
    edtFontOptions->TextChange = [this] { edtFontOptions_TextChange(); };
    for (int i = 0; i < 4; ++i) {
        edtColor[i]->TextChange = [this, i] { edtColor_TextChange(i); };
        edtColor[i]->LostFocus = [this, i] { edtColor_LostFocus(i); };
        // Every rectColor entry was built by the Make factory in Design, so the downcast holds.
        auto* swatch = static_cast<Swatch*>(rectColor[i]);
        // Every press is accepted, so each complete click on a swatch opens the colour chooser.
        swatch->MouseDown = [] { return true; };
        swatch->MouseUp = [this, i] { rectColor_MouseUp(i); };
    }
    cnvPreview->Paint = [this](QPainter& g) { cnvPreview_Paint(g); };
    valueEnabler->Action = [this] { valueEnabler_Action(); };

    // Rows already in the list keep their values, because AddSetting skips names it finds. The
    // same top-up runs again on each tab change.
    DefaultOnlineSettings();
}

// The base show runs first. The sync below runs only on the first show the program requests;
// spontaneous shows from the window system, such as a restore, are skipped.
void wndPrefs::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    // Filling a field with the text it already holds raises no change, so the
    // font menus and the swatches of stored values are brought in step here.
    edtFontOptions_TextChange();
    // With no stored settings or no application, the swatches keep their design fills.
    const framework::DictionaryPtr settings = DictionaryUtils::DialogSettings();
    if (!settings || !HasApp()) return;
    for (int i = 0; i < 4; ++i) {
        // Only colours that have a stored value under their bound key refresh their swatch; the
        // others already match their design text.
        const QString key = App().GetBinding(kSection, *edtColor[i]);
        if (!key.isEmpty() && settings->HasKey(key)) edtColor_TextChange(i);
    }
}

// Because AddSetting ignores names already present, this adds rows only when a default row is
// missing from the list.
void wndPrefs::TabPanel1_Change() { DefaultOnlineSettings(); }

// Without this commit, the last typed value or weight would not reach its variable before the base
// class stores the lists.
void wndPrefs::btnOK_Action() {
    // A value cell still being edited is stored into its variable first.
    lstValues->CommitEdit();
    DialogWindow::btnOK_Action();
}

// ---- online settings

QList<wndPrefs::OnlineSetting> wndPrefs::DefaultOnlineRows() {
    using namespace QuestionnaireDefaults;
    // The footer below takes the current year from the program's clock, not from a fixed value.
    const QString year = QString::number(framework::Clock::Get().Now().date().year());
    // The placeholders are filled in order: %1 product website, %2 product name, %3 year, %4 maker
    // website, %5 maker name.
    const QString footer =
        QStringLiteral("<font size=\"-1\">This form was created by <a href=\"%1\" target=\"_blank\">%2</a> Runtime, "
                       "&copy; %3 <a href=\"%4\" target=\"_blank\">%5</a>.</font>")
            .arg(QLatin1String(kProductWebsite), QLatin1String(kProductName), year, QLatin1String(kMakerWebsite),
                 QLatin1String(kMakerName));
    // Shared by every on/off setting that defaults to off.
    const QString f = QStringLiteral("false");
    return {
        {QStringLiteral("DEBUG"), f},
        {QStringLiteral("DEBUG_RESULTS"), f},
        {QStringLiteral("DEBUG_FORMPREFS"), f},
        {QStringLiteral("DEBUG_SERVER"), f},
        {QStringLiteral("DEBUG_VERIFY"), f},
        {QStringLiteral("DEBUG_ITEMS"), f},
        {QStringLiteral("DEBUG_RANDOMVARIABLES"), f},
        {QStringLiteral("DEBUG_CONDITIONALSECTIONS"), f},
        {QStringLiteral("DEBUG_ITERATING_SECTIONS"), f},
        {QStringLiteral("DATA_PATH"), QStringLiteral("Data/")},
        {QStringLiteral("VIDEO_PATH"), QStringLiteral("Videos/")},
        {QStringLiteral("IMAGE_PATH"), QStringLiteral("Images/")},
        {QStringLiteral("FORM_WIDTH"), QStringLiteral("1000px")},
        {QStringLiteral("ITEM_ALIGN"), QStringLiteral("left")},
        {QStringLiteral("HEADING_DONE"), QStringLiteral("Form Completed")},
        {QStringLiteral("HEADING_ANSWERALL"), QStringLiteral("Please answer all questions before proceeding...")},
        {QStringLiteral("HEADING_ANSWERHILITED"),
         QStringLiteral("Please answer <font color=\"#FF0000\">hilited</font> questions before proceeding...")},
        {QStringLiteral("MESSAGE_THANKS"), QStringLiteral("Thank you for completing this form.")},
        {QStringLiteral("FORM_NAME"), QStringLiteral("Quandrix Runtime")},
        {QStringLiteral("FORM_FOOTER"), footer},
        {QStringLiteral("BUTTON_CONTINUE_NAME"), QStringLiteral("Continue")},
        {QStringLiteral("BUTTON_BACK_NAME"), QStringLiteral("Back")},
        {QStringLiteral("REDIRECT_ON_COMPLETION"), f},
        {QStringLiteral("REDIRECT_ON_COMPLETION_URL"), QStringLiteral("thankyou.html")},
        {QStringLiteral("REDIRECT_ON_COMPLETION_MESSAGE"),
         QStringLiteral("Please click here if your browser does not proceed within a few seconds.")},
    };
}

// This is a linear scan comparing names without case, so an existing row "debug" blocks a new
// "DEBUG" and keeps its own value. Duplicates never enter through this method.
void wndPrefs::AddSetting(const QString& name, const QString& value) {
    for (int row = 0; row < lstWebSettings->ListCount(); ++row)
        if (framework::EqualsNoCase(lstWebSettings->Cell(row, 0), name)) return;
    lstWebSettings->AddCells({name, value});
}

// The rows are added in DefaultOnlineRows order, so in a fresh list they appear in that order.
void wndPrefs::DefaultOnlineSettings() {
    for (const OnlineSetting& row : DefaultOnlineRows()) AddSetting(row.name, row.value);
}

// All four arguments are ignored; the same false is returned for every cell.
bool wndPrefs::lstWebSettings_CellClick(int, int, int, int) {
    // Only the value column is editable (by design); the list selects the row.
    return false;
}

// ---- the program's use of the window

bool wndPrefs::EditQuestionnaireSettings(qDoc& doc) { return RunSettingsDialog(kSection, doc.Settings, &doc); }

// Fails without storing anything when settings is null, the application is absent, or the factory
// cannot build the window. The window is never shown, so showEvent's sync never runs.
// GetDialogDefaults reads the design values straight from its controls, and the unique_ptr
// destroys the window on return.
bool wndPrefs::NewQuestionnaireSettings(qDoc& doc, const framework::DictionaryPtr& settings) {
    if (!settings || !HasApp()) return false;
    std::unique_ptr<framework::Window> window = framework::NewWindow(kSection);
    if (!window) return false;
    DictionaryUtils::GetDialogDefaults(window.get(), kSection, settings, &doc);
    return true;
}
