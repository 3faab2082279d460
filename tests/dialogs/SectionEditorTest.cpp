/*
 * Tests the section settings dialog, wndSection, inside the program as main() sets it up. It
 * covers layout and resizing, the values a first Save stores, Cancel, password verification, the
 * timing boxes, the iteration-count rules, suggested column names, the conditions list, a chosen
 * background picture, and loading and round-tripping iteration data. Each test scripts the next
 * wndSection window through Edit, which then runs section->Edit. Results are read from the
 * section's settings dictionary and doc->Dirty. Tick advances the test clock 100 ms so the
 * dialog's enabling rule runs; file choices are queued on TestChooser before the dialog opens.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPalette>
#include <memory>

#include "ProgramFixture.h"
#include "app/Install.h"
#include "document/DocumentFolderFixture.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/ChooserSeam.h"
#include "framework/Listbox.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "settings_dialogs/wndSection.h"
#include "shell/QuandrixApp.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using framework::DictionaryPtr;
using framework::Window;
using testsupport::ScriptWindow;
using testsupport::ShownReport;
using testsupport::WindowDriver;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The program as main() sets it up, with one section of a document that lives in
// a folder ("Images" receives chosen pictures).
class SectionEditor : public dialogtest::ProgramTest {
protected:
    // Images is created before the document opens, because chosen pictures are copied into it.
    void SetUp() override {
        ProgramTest::SetUp();
        QDir(Root().Path()).mkpath(QStringLiteral("Survey/Images"));
        UseDocument(std::make_unique<qDoc>(Root().Child(QStringLiteral("Survey")), ShownReport()));
        // "Block A" is the name the suggested column names derive from, such as "Block
        // A_iteration_order".
        Settings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Block A"));
        Settings()->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
        // Cleared so each test sees only the dirtiness its own edit causes.
        doc->Dirty = false;
        framework::TestMessages().ClearRecorded(); // the folder holds no form.qdx yet
    }
    void TearDown() override {
        // The iteration loader is a static seam; it is reset so one test's loader does not run in
        // the next.
        wndSection::SetIterationLoader(nullptr);
        ProgramTest::TearDown();
    }

    const DictionaryPtr& Settings() const { return section->GetSettings(); }

    // Opens the section's dialog and runs the script in it; the result of the edit.
    bool Edit(std::function<void(WindowDriver&)> script) {
        // The script is registered for the next wndSection window; section->Edit opens it and
        // reports whether it was saved.
        ScriptWindow(QStringLiteral("wndSection"), std::move(script));
        return section->Edit();
    }

    // 100 ms is the period the editors' enabling rule runs at, so each call lets it run once.
    static void Tick() { framework::TestClock().AdvanceMilliseconds(100); }
    template <class T>
    static T* Get(WindowDriver& d, const char* name) {
        return d.Window().Get<T>(QString::fromLatin1(name));
    }
    static QColor TextColorOf(WindowDriver& d, const char* name) {
        return Get<framework::TextField>(d, name)->palette().color(QPalette::Text);
    }
    // Save is the btnOK button; this reads its enabled state as the rule last set it.
    static bool SaveEnabled(WindowDriver& d) { return Get<framework::PushButton>(d, "btnOK")->Enabled(); }
};

// Where the controls lie and whether their captions show whole: the window
// layout test.
TEST_F(SectionEditor, TheWindowIsBuiltAsDesignedWithEachControlOnItsPage) {
    // One expected control. The page is its tab, or -1 for the window itself. The caption is
    // checked only on push buttons and check boxes.
    struct Place {
        const char* name;
        int page; // -1: on the window itself
        const char* caption; // buttons, check boxes and labels
        bool enabled;
    };
    const QList<Place> places = {
        {"edtSection", -1, nullptr, true},
        {"tabPropertySet", -1, nullptr, true},
        {"btnDiscard", -1, "Cancel", true},
        {"btnOK", -1, "Save", true},
        {"popIncludeSkip", 0, nullptr, true},
        {"Conditions", 0, nullptr, true},
        {"btnAdd", 0, "+", true},
        {"btnRemove", 0, "-", false},
        {"chkRecordTime", 1, "Record time spent in section", true},
        {"edtTimerColumnName", 1, nullptr, false},
        {"edtTimeLimit", 1, nullptr, false},
        {"chkSuppressContinueButton", 1, "No Continue Button", false},
        {"edtPauseBeforeSubmit", 1, nullptr, true},
        {"chkIterate", 2, "Repeat this Section", true},
        {"popLimitIterations", 2, nullptr, true},
        {"edtNumberOfIterations", 2, nullptr, false},
        {"lstIterationData", 2, nullptr, true},
        {"btnLoadData", 2, "Load Data...", true},
        {"chkHeadingsOnLineOne", 2, "Treat First Row as Headings", true},
        {"edtPassword", 3, nullptr, false},
        {"chkRequirePassword", 3, "Required", true},
        {"edtPasswordVerify", 3, nullptr, false},
        {"bgPicture", 3, nullptr, true},
        {"btnPicture", 3, "Select Picture...", true},
    };
    // The window is built on the stack and never shown; only its initial state is inspected.
    wndSection w;
    EXPECT_EQ(w.Title(), QStringLiteral("Section"));
    EXPECT_EQ(w.minimumSize(), QSize(400, 440));
    // The count covers every control, listed or not, so adding or removing one shows here.
    EXPECT_EQ(w.ControlCount(), 51);
    auto* tabs = w.Get<framework::TabPanel>(QStringLiteral("tabPropertySet"));
    ASSERT_EQ(tabs->PageCount(), 4);
    // The dialog opens on the first tab, Conditional.
    EXPECT_EQ(tabs->Value(), 0);
    for (const auto& [page, caption] : {std::pair{0, "Conditional"}, {1, "Timing"}, {2, "Iteration"}, {3, "Advanced"}})
        EXPECT_EQ(tabs->Caption(page), QString::fromLatin1(caption));
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        framework::Control* c = w.Find(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Enabled(), p.enabled);
        // A control on a page must sit inside that page's widget, not merely inside the window.
        if (p.page >= 0) EXPECT_TRUE(tabs->Page(p.page)->isAncestorOf(c->Widget()));
        if (p.caption == nullptr) continue;
        if (auto* b = dynamic_cast<framework::PushButton*>(c)) EXPECT_EQ(b->Caption(), QString::fromLatin1(p.caption));
        if (auto* b = dynamic_cast<framework::CheckBox*>(c)) EXPECT_EQ(b->Caption(), QString::fromLatin1(p.caption));
    }
    auto* conditions = w.Get<framework::Listbox>(QStringLiteral("Conditions"));
    EXPECT_EQ(conditions->ColumnCount(), 3);
    EXPECT_EQ(conditions->Heading(1), QStringLiteral("Condition"));
    EXPECT_TRUE(w.Get<framework::TextField>(QStringLiteral("edtPassword"))->Masked());
    EXPECT_TRUE(w.Get<framework::TextField>(QStringLiteral("edtPasswordVerify"))->Masked());
    // The verification field is bound to no setting, so it is never stored; a later test checks
    // that no PasswordVerify key appears.
    EXPECT_TRUE(app->GetBinding(QStringLiteral("wndSection"), *w.Find(QStringLiteral("edtPasswordVerify"))).isEmpty());
}

TEST_F(SectionEditor, EnlargingGrowsOnlyTheTabsAndTheDataList) {
    wndSection w;
    // Shown before resizing, so the layout runs on a real window.
    w.Show();
    w.resize(500, 540);
    // Lets the resize and layout events run before the bounds are read.
    QCoreApplication::processEvents();
    // Bounds after growing the window to 500×540. The tab panel and the data list take the extra
    // size, and the other controls keep their sizes, as the listed rectangles require.
    const QList<std::pair<const char*, QRect>> after = {
        {"tabPropertySet", {20, 47, 460, 441}},    {"lstIterationData", {32, 217, 433, 227}},
        {"btnOK", {411, 500, 69, 20}},             {"chkHeadingsOnLineOne", {244, 455, 221, 20}},
        {"btnLoadData", {32, 456, 97, 20}},        {"btnPicture", {32, 387, 119, 20}},
        {"Conditions", {35, 150, 330, 203}},       {"bgPicture", {163, 255, 198, 118}},
    };
    for (const auto& [name, bounds] : after) EXPECT_EQ(w.Find(QString::fromLatin1(name))->Bounds(), bounds) << name;
    // Shrinking below the minimum is refused: the window stays at 400×440.
    w.resize(300, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(400, 440));
    w.Close();
}

TEST_F(SectionEditor, ASectionSavedAtOnceTakesTheDesignValues) {
    // Save pushed at once, with no tick; the section still saves.
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        EXPECT_EQ(Get<framework::TextField>(d, "edtSection")->Text(), QStringLiteral("Block A"));
        d.Push("btnOK");
    }));
    const QList<std::pair<const char*, QString>> stored = {
        {"WindowTitle", "Section"},
        {"CurrentTab", "0"},
        {"IncludeOrSkip", "Include"},
        {"OneOrAll", "One"},
        {"Conditions", ""},
        {"TimerEnabled", "FALSE"},
        {"TimerColumnName", ""},
        {"AdvanceAfterTimeLimit", "FALSE"},
        {"TimeLimitSeconds", "10"},
        {"ContinueOnColumn", "FALSE"},
        {"ContinueColumnName", "Col Name"},
        {"HideContinueButton", "FALSE"},
        {"PauseBeforeSubmit", "0"},
        {"Iterate", "FALSE"},
        {"IterationOrder", "In Order"},
        {"LimitIterations", "Iterate once per row"},
        {"NumberOfIterations", "1"},
        {"IterationOrderColumn", "Block A_iteration_order"},
        {"IterationData", "No Data Loaded"},
        {"HeadingsOnLineOne", "TRUE"},
        {"PasswordRequired", "FALSE"},
        {"Password", ""},
        {"LaunchProgram", ""},
        {"BackgroundPicture", ""},
    };
    // Looked up with the default "absent", so a key that was never stored fails distinctly from an
    // empty value.
    for (const auto& [key, value] : stored) EXPECT_EQ(Settings()->Lookup(QString::fromLatin1(key), QStringLiteral("absent")), value) << key;
    EXPECT_TRUE(doc->Dirty);
}

TEST_F(SectionEditor, CancelStoresNothing) {
    // A full copy of the dictionary, compared after Cancel.
    const framework::Dictionary before = *Settings();
    EXPECT_FALSE(Edit([](WindowDriver& d) {
        // Changes on two pages, a new name and Repeat checked, must all be dropped by Cancel.
        d.Type("edtSection", QStringLiteral("Other")).Tab("tabPropertySet", 2).Check("chkIterate", true);
        d.Push("btnDiscard");
    }));
    EXPECT_EQ(*Settings(), before);
    EXPECT_FALSE(doc->Dirty);
}

TEST_F(SectionEditor, SaveFollowsThePasswordAndItsVerification) {
    struct Case {
        const char* what;
        const char* password;
        const char* verify;
        bool save;
    };
    // Both fields must be filled and must match, with case ignored: "Secret" and "sECRET" allow
    // Save.
    const QList<Case> cases = {
        {"both empty", "", "", false},
        {"verification missing", "Secret", "", false},
        {"differing", "Secret", "Secrets", false},
        {"equal but for case", "Secret", "sECRET", true},
        {"equal", "Secret", "Secret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit([&](WindowDriver& d) {
            // Required is checked first, and a tick lets the rule enable both fields before they
            // are typed into.
            d.Tab("tabPropertySet", 3).Check("chkRequirePassword", true);
            Tick();
            d.Type("edtPassword", QString::fromLatin1(c.password)).Type("edtPasswordVerify", QString::fromLatin1(c.verify));
            Tick();
            EXPECT_EQ(SaveEnabled(d), c.save);
            // The verification text is red exactly when the mismatch keeps Save off.
            EXPECT_EQ(TextColorOf(d, "edtPasswordVerify"), c.save ? kBlack : kRed);
            // Switching Required off frees Save and the fields, and leaves the colour alone.
            d.Check("chkRequirePassword", false);
            Tick();
            EXPECT_TRUE(SaveEnabled(d));
            EXPECT_FALSE(Get<framework::TextField>(d, "edtPassword")->Enabled());
            EXPECT_FALSE(Get<framework::TextField>(d, "edtPasswordVerify")->Enabled());
            EXPECT_EQ(TextColorOf(d, "edtPasswordVerify"), c.save ? kBlack : kRed);
            d.Push("btnDiscard");
        });
    }
}

// The stored password opens with an empty verification field, so Save stays off until it is typed
// again. Typing it in another case is accepted, and the stored password keeps its own case.
TEST_F(SectionEditor, AStoredPasswordMustBeVerifiedAgainAndIsStoredAsTyped) {
    Settings()->SetValue(QStringLiteral("PasswordRequired"), QStringLiteral("TRUE"));
    Settings()->SetValue(QStringLiteral("Password"), QStringLiteral("Open Sesame"));
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        Tick();
        EXPECT_FALSE(SaveEnabled(d));
        EXPECT_EQ(Get<framework::TextField>(d, "edtPasswordVerify")->Text(), QString());
        d.Tab("tabPropertySet", 3).Type("edtPasswordVerify", QStringLiteral("OPEN SESAME"));
        Tick();
        d.Push("btnOK");
    }));
    // The typed "OPEN SESAME" is not stored; the password field, which opened with the stored
    // value, is.
    EXPECT_EQ(Settings()->Value("Password"), QStringLiteral("Open Sesame"));
    EXPECT_FALSE(Settings()->HasKey(QStringLiteral("PasswordVerify")));
}

TEST_F(SectionEditor, TheTimingFieldsFollowTheirBoxes) {
    struct Case {
        bool limit, onColumn, hideBefore;
        bool hideAfter, hideEnabled;
    };
    // The suppress box is enabled when either the time limit or continue-on-column is on.
    // HideContinueButton is stored TRUE only if the box was checked and is still enabled at Save:
    // the first row checks it, but both boxes are off, so FALSE is stored.
    const QList<Case> cases = {
        {false, false, true, false, false},
        {true, false, true, true, true},
        {false, true, true, true, true},
        {true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << c.onColumn << c.hideBefore);
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            // Both boxes are turned on and a tick runs, so the suppress box is enabled when its
            // state is set.
            d.Tab("tabPropertySet", 1).Check("chkLimitTimeInSection", true).Check("chkAutoContinueOnColumn", true);
            Tick();
            d.Check("chkSuppressContinueButton", c.hideBefore);
            d.Check("chkLimitTimeInSection", c.limit).Check("chkAutoContinueOnColumn", c.onColumn);
            Tick();
            EXPECT_EQ(Get<framework::TextField>(d, "edtTimeLimit")->Enabled(), c.limit);
            EXPECT_EQ(Get<framework::TextField>(d, "edtAutoContinueColumnName")->Enabled(), c.onColumn);
            EXPECT_EQ(Get<framework::CheckBox>(d, "chkSuppressContinueButton")->Enabled(), c.hideEnabled);
            d.Push("btnOK");
        }));
        EXPECT_EQ(Settings()->Value("HideContinueButton"), c.hideAfter ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
}

TEST_F(SectionEditor, TheIterationCountFollowsTheRowsAndCannotAskForRowsThatDoNotExist) {
    struct Case {
        const char* what;
        bool repeat;
        bool fixed;
        const char* order;
        int rows;
        const char* typed;
        const char* shown;
        bool save;
    };
    // Once per row shows the row count, whatever was typed. A fixed negative count shows 0, and
    // letters stay as typed. A fixed count above the rows keeps Save off unless drawing with
    // replacement. Even with replacement, the draw needs rows and at most 100,000 draws. With
    // Repeat off, nothing is checked or changed.
    const QList<Case> cases = {
        {"once per row", true, false, "In Order", 12, "5", "12", true},
        {"once per row, no data", true, false, "Random without Replacement", 0, "5", "0", true},
        {"fixed, negative", true, true, "In Order", 3, "-2", "0", true},
        {"fixed, letters", true, true, "In Order", 3, "many", "many", true},
        {"fixed, within the rows", true, true, "In Reverse Order", 3, "3", "3", true},
        {"fixed, beyond the rows in order", true, true, "In Order", 3, "4", "4", false},
        {"fixed, beyond the rows reversed", true, true, "In Reverse Order", 3, "4", "4", false},
        {"fixed, beyond the rows without replacement", true, true, "Random without Replacement", 3, "9", "9", false},
        {"fixed, beyond the rows with replacement", true, true, "Random with Replacement", 3, "9", "9", true},
        {"fixed, with replacement from no rows", true, true, "Random with Replacement", 0, "2", "2", false},
        {"fixed, with replacement beyond the largest count", true, true, "Random with Replacement", 3, "100001", "100001", false},
        {"fixed, zero from no rows", true, true, "In Order", 0, "0", "0", true},
        {"not repeating, fixed", false, true, "In Order", 3, "-2", "-2", true},
        {"not repeating, once per row", false, false, "In Order", 12, "7", "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit([&](WindowDriver& d) {
            auto* data = Get<framework::Listbox>(d, "lstIterationData");
            // Rows go straight into the list, so no loader or file is involved.
            for (int row = 0; row < c.rows; ++row) data->AddRow(QString::number(row));
            d.Tab("tabPropertySet", 2).Choose("popIterationOrder", QString::fromLatin1(c.order));
            // The count can be typed only on the fixed row; set it directly otherwise.
            d.ChooseRow("popLimitIterations", 1).Type("edtNumberOfIterations", QString::fromLatin1(c.typed));
            // The case is put back to once per row after typing, so the typed text is what that
            // mode must overwrite.
            if (!c.fixed) d.ChooseRow("popLimitIterations", 0);
            EXPECT_EQ(Get<framework::TextField>(d, "edtNumberOfIterations")->Enabled(), c.fixed);
            // Repeat is set last, then the rule runs once before the field is read.
            d.Check("chkIterate", c.repeat);
            Tick();
            EXPECT_EQ(Get<framework::TextField>(d, "edtNumberOfIterations")->Text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(SaveEnabled(d), c.save);
            // The count is red exactly when it keeps Save off.
            EXPECT_EQ(TextColorOf(d, "edtNumberOfIterations"), c.save ? kBlack : kRed);
            d.Push("btnDiscard");
        });
    }
}

TEST_F(SectionEditor, AStoredFixedCountOpensEditableAndIsKept) {
    Settings()->SetValue(QStringLiteral("Iterate"), QStringLiteral("TRUE"));
    Settings()->SetValue(QStringLiteral("LimitIterations"), QStringLiteral("Iterate fixed number of times"));
    Settings()->SetValue(QStringLiteral("IterationOrder"), QStringLiteral("Random with Replacement"));
    Settings()->SetValue(QStringLiteral("NumberOfIterations"), QStringLiteral("20"));
    // QChar(5) separates the stored rows here: a heading row "Word" and one data row "cat".
    Settings()->SetValue(QStringLiteral("IterationData"), QStringLiteral("Word") + QChar(5) + "cat");
    Settings()->SetValue(QStringLiteral("TimerEnabled"), QStringLiteral("TRUE"));
    Settings()->SetValue(QStringLiteral("TimerColumnName"), QStringLiteral("t"));
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        // A stored fixed count and a stored timer enable their fields at opening, before any tick.
        EXPECT_TRUE(Get<framework::TextField>(d, "edtNumberOfIterations")->Enabled());
        EXPECT_TRUE(Get<framework::TextField>(d, "edtTimerColumnName")->Enabled());
        Tick();
        d.Push("btnOK");
    }));
    // Twenty draws from one row are kept, since drawing with replacement allows more than the
    // rows.
    EXPECT_EQ(Settings()->Value("NumberOfIterations"), QStringLiteral("20"));
    EXPECT_EQ(Settings()->Value("TimerColumnName"), QStringLiteral("t"));
}

// A section stored without its limit: a count that is not the number of data
// rows was a fixed number of times, and stays one.
TEST_F(SectionEditor, ACountStoredWithoutItsLimitIsKeptWhenItIsNotTheRowCount) {
    // The stored data has two rows under the heading. With no limit stored, a count of 20 opens as
    // a fixed number; a count equal to the rows opens as once per row. A stored once-per-row limit
    // replaces 20 by the row count, 2.
    const struct {
        const char* what;
        const char* limit;  // nullptr: not stored
        const char* count;
        int shownRow;       // of the limit pop-up
        const char* saved;
    } cases[] = {
        {"no limit, a count other than the rows", nullptr, "20", 1, "20"},
        {"no limit, the count of the rows", nullptr, "2", 0, "2"},
        {"once per row stored", "Iterate once per row", "20", 0, "2"},
        {"a fixed count stored", "Iterate fixed number of times", "20", 1, "20"},
    };
    // The heading row plus two data rows, cat and dog, so the row count is 2.
    const QString rows = QStringLiteral("Word") + QChar(5) + "cat" + QChar(5) + "dog";
    const QString limits[] = {QStringLiteral("Iterate once per row"), QStringLiteral("Iterate fixed number of times")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one section, so a limit left by the previous case is removed first.
        if (Settings()->HasKey(QStringLiteral("LimitIterations"))) Settings()->Remove(QStringLiteral("LimitIterations"));
        if (c.limit != nullptr) Settings()->SetValue(QStringLiteral("LimitIterations"), QString::fromLatin1(c.limit));
        Settings()->SetValue(QStringLiteral("Iterate"), QStringLiteral("TRUE"));
        Settings()->SetValue(QStringLiteral("IterationOrder"), QStringLiteral("Random with Replacement"));
        Settings()->SetValue(QStringLiteral("NumberOfIterations"), QString::fromLatin1(c.count));
        Settings()->SetValue(QStringLiteral("IterationData"), rows);
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            EXPECT_EQ(Get<framework::PopupMenu>(d, "popLimitIterations")->ListIndex(), c.shownRow);
            auto* count = Get<framework::TextField>(d, "edtNumberOfIterations");
            EXPECT_EQ(count->Enabled(), c.shownRow == 1);
            d.Tab("tabPropertySet", 2);
            // Two ticks let the rule rewrite the count before it is read.
            Tick();
            Tick();
            EXPECT_EQ(count->Text(), QString::fromLatin1(c.saved));
            d.Push("btnOK");
        }));
        EXPECT_EQ(Settings()->Value("NumberOfIterations"), QString::fromLatin1(c.saved));
        // The saved limit is the row shown in the pop-up: 0 is once per row, 1 is a fixed number.
        EXPECT_EQ(Settings()->Value("LimitIterations"), limits[c.shownRow]);
    }
}

TEST_F(SectionEditor, TheColumnNamesAreSuggestedFromTheSectionName) {
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        // The order column follows the new name at once, spaces kept: "Block A 2_iteration_order".
        d.Type("edtSection", QStringLiteral("Block A 2"));
        auto* order = Get<framework::TextField>(d, "edtIterationOrderColumn");
        EXPECT_EQ(order->Text(), QStringLiteral("Block A 2_iteration_order"));
        d.Tab("tabPropertySet", 1).Check("chkRecordTime", true);
        auto* time = Get<framework::TextField>(d, "edtTimerColumnName");
        // The suggested timer column turns the spaces into underscores and is selected, ready to
        // be typed over.
        EXPECT_EQ(time->Text(), QStringLiteral("time_Block_A_2"));
        EXPECT_EQ(time->SelText(), QStringLiteral("time_Block_A_2"));
        EXPECT_TRUE(time->Enabled());
        // Off keeps the text; on again suggests nothing over it.
        d.Check("chkRecordTime", false);
        EXPECT_FALSE(time->Enabled());
        EXPECT_EQ(time->Text(), QStringLiteral("time_Block_A_2"));
        d.Type("edtSection", QStringLiteral("Block B"));
        d.Check("chkRecordTime", true);
        EXPECT_EQ(time->Text(), QStringLiteral("time_Block_A_2"));
        // An order column the author named stays when the name changes.
        d.Tab("tabPropertySet", 2).Type("edtIterationOrderColumn", QStringLiteral("drawn"));
        d.Type("edtSection", QStringLiteral("Block C"));
        EXPECT_EQ(order->Text(), QStringLiteral("drawn"));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("SectionName"), QStringLiteral("Block C"));
    EXPECT_EQ(Settings()->Value("IterationOrderColumn"), QStringLiteral("drawn"));
    // The timer column keeps the first suggestion, made when recording was first checked.
    EXPECT_EQ(Settings()->Value("TimerColumnName"), QStringLiteral("time_Block_A_2"));
}

TEST_F(SectionEditor, AStoredOrderColumnWinsOverTheSuggestionAndFollowsOnlyWhileItIsOne) {
    struct Case {
        const char* stored;
        const char* afterRename;
    };
    // A stored custom name stays. A stored name equal to the suggestion for "Block A" follows the
    // rename to "New".
    const QList<Case> cases = {
        {"my_order", "my_order"},
        {"Block A_iteration_order", "New_iteration_order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings()->SetValue(QStringLiteral("IterationOrderColumn"), QString::fromLatin1(c.stored));
        Settings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Block A"));
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            EXPECT_EQ(Get<framework::TextField>(d, "edtIterationOrderColumn")->Text(), QString::fromLatin1(c.stored));
            d.Type("edtSection", QStringLiteral("New"));
            d.Push("btnOK");
        }));
        EXPECT_EQ(Settings()->Value("IterationOrderColumn"), QString::fromLatin1(c.afterRename));
    }
}

TEST_F(SectionEditor, ConditionsAreAddedAndTheSelectedOneRemoved) {
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        auto* remove = Get<framework::PushButton>(d, "btnRemove");
        auto* list = Get<framework::Listbox>(d, "Conditions");
        // Each Add writes a placeholder row of column, "=" and value.
        d.Push("btnAdd");
        d.Push("btnAdd");
        EXPECT_EQ(list->ListCount(), 2);
        EXPECT_EQ(list->Row(1), QStringList({"Edit column", "=", "Edit value"}));
        // Remove stays off until a row is selected, and turns off again once the selected row is
        // gone.
        EXPECT_FALSE(remove->Enabled());
        d.EditCell("Conditions", 1, 0, QStringLiteral("age"));
        d.EditCell("Conditions", 1, 2, QStringLiteral("18"));
        d.Select("Conditions", 0);
        EXPECT_TRUE(remove->Enabled());
        d.Push("btnRemove");
        EXPECT_EQ(list->ListCount(), 1);
        EXPECT_FALSE(remove->Enabled());
        d.Push("btnOK");
    }));
    // The stored conditions join the cells with QChar(4); only the edited row is left.
    EXPECT_EQ(Settings()->Value("Conditions"), QStringLiteral("age") + QChar(4) + "=" + QChar(4) + "18");
}

TEST_F(SectionEditor, APictureChosenForTheBackgroundIsCopiedShownAndStored) {
    // A 400×100 blue picture written as PNG; this is the file the chooser hands back.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString source = Root().Child(QStringLiteral("Sky.png")).Path();
    ASSERT_TRUE(QImageWriter(source, "png").write(image));
    // The three queued answers are used in order by the three pushes of btnPicture: cancel, pick
    // the file, cancel.
    framework::TestChooser().QueueCancel(framework::ChooserKind::OpenFile);
    framework::TestChooser().QueueOpenFile(framework::FolderItem(source));
    framework::TestChooser().QueueCancel(framework::ChooserKind::OpenFile);

    EXPECT_TRUE(Edit([](WindowDriver& d) {
        auto* well = Get<framework::Canvas>(d, "bgPicture");
        QImage empty(well->size(), QImage::Format_RGB32);
        well->render(&empty);
        // With no picture, the well draws a plain grey at its middle.
        EXPECT_EQ(empty.pixelColor(100, 60), QColor(192, 192, 192));
        d.Tab("tabPropertySet", 3).Push("btnPicture"); // cancelled
        EXPECT_TRUE(well->HelpTag().isEmpty());
        EXPECT_TRUE(well->Backdrop().isNull());
        d.Push("btnPicture");
        // The picture is stored as "sky.jpg": lower case, with a .jpg name, whatever the source.
        EXPECT_EQ(well->HelpTag(), QStringLiteral("sky.jpg"));
        // Scaled to the well's 198-pixel width, keeping its shape: 100 × 198 / 400 = 49.5, which
        // becomes 50.
        EXPECT_EQ(well->Backdrop().size(), QSize(198, 50));
        d.Push("btnPicture"); // cancelled: the picture stays
        EXPECT_EQ(well->HelpTag(), QStringLiteral("sky.jpg"));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("BackgroundPicture"), QStringLiteral("sky.jpg"));
    // The picture is copied into the document's Images folder under its stored name.
    EXPECT_TRUE(doc->location.Child(QStringLiteral("Images")).Child(QStringLiteral("sky.jpg")).Exists());
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(SectionEditor, LoadingDataReplacesTheRowsOnlyWhenTheLoaderSucceeds) {
    struct Case {
        const char* what;
        bool loaderInstalled;
        bool succeeds;
        bool fixed;
        const char* count;
        bool repeating;
    };
    // Without a loader, or when it fails, the list stays empty, the count stays 1 and Repeat stays
    // off. Success fills two rows and checks Repeat; a once-per-row count becomes 2, while a fixed
    // 7 stays.
    const QList<Case> cases = {
        {"no loader", false, false, false, "1", false},
        {"the file fails", true, false, false, "1", false},
        {"once per row", true, true, false, "2", true},
        {"fixed count kept", true, true, true, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool headingsAsked = false;
        if (c.loaderInstalled)
            wndSection::SetIterationLoader([&](framework::Listbox& data, bool headings) {
                headingsAsked = headings;
                if (!c.succeeds) return false;
                data.DeleteAllRows();
                data.SetHeading(0, QStringLiteral("Word"));
                data.AddRow(QStringLiteral("cat"));
                data.AddRow(QStringLiteral("dog"));
                return true;
            });
        else
            wndSection::SetIterationLoader(nullptr);
        Edit([&](WindowDriver& d) {
            d.Tab("tabPropertySet", 2);
            // A fixed count is typed before loading, to show that loading does not overwrite it.
            if (c.fixed) d.ChooseRow("popLimitIterations", 1).Type("edtNumberOfIterations", QStringLiteral("7"));
            d.Push("btnLoadData");
            EXPECT_EQ(Get<framework::Listbox>(d, "lstIterationData")->ListCount(), c.succeeds ? 2 : 0);
            EXPECT_EQ(Get<framework::TextField>(d, "edtNumberOfIterations")->Text(), QString::fromLatin1(c.fixed ? "7" : c.count));
            EXPECT_EQ(Get<framework::CheckBox>(d, "chkIterate")->Value(), c.repeating);
            d.Push("btnDiscard");
        });
        // The headings box starts checked, so an installed loader is always asked to treat the
        // first row as headings.
        EXPECT_EQ(headingsAsked, c.loaderInstalled);
    }
}

// Iteration data of any width survives opening and saving the editor, byte for
// byte: up to the most columns a list has, every column is shown; past them the
// cells are kept and written back.
TEST_F(SectionEditor, StoredIterationDataOfAnyWidthIsSavedAsItWasStored) {
    // Builds one row: first+0, first+1, … joined by QChar(4). For example, row("h", 3) gives h0,
    // h1, h2.
    const auto row = [](const QString& first, int cells) {
        QStringList out;
        for (int c = 0; c < cells; ++c) out.append(first + QString::number(c));
        return out.join(QChar(4));
    };
    // The most columns a list can show; the second case goes seven past it.
    const int widest = framework::kMaxListColumns;
    const struct {
        const char* what;
        QString table;
        int shown;  // columns in the list
    } cases[] = {
        {"300 columns", row("h", 300) + QChar(5) + row("a", 300) + QChar(5) + row("b", 300), 300},
        {"more columns than a list has", row("h", widest + 7) + QChar(5) + row("a", widest + 7), widest},
        {"a row wider than its headings", row("h", 3) + QChar(5) + row("a", 5) + QChar(5) + row("b", 3), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings()->SetValue(QStringLiteral("Iterate"), QStringLiteral("TRUE"));
        Settings()->SetValue(QStringLiteral("IterationData"), c.table);
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            auto* data = Get<framework::Listbox>(d, "lstIterationData");
            EXPECT_EQ(data->ColumnCount(), c.shown);
            // The last shown column must hold the matching heading and first-row cell, so no
            // column shifted.
            EXPECT_EQ(data->Heading(c.shown - 1), QStringLiteral("h%1").arg(c.shown - 1));
            EXPECT_EQ(data->Cell(0, c.shown - 1), QStringLiteral("a%1").arg(c.shown - 1));
            d.Tab("tabPropertySet", 2);
            Tick();
            d.Push("btnOK");
        }));
        // The whole table, including cells past the shown columns, comes back unchanged.
        EXPECT_EQ(Settings()->Value("IterationData"), c.table);
    }
}

TEST_F(SectionEditor, LoadDataTakesAFileOfMoreColumnsThanBeforeAndSavesWhatItShows) {
    QStringList headings, cells;
    for (int c = 0; c < 300; ++c) {
        headings.append(QStringLiteral("w%1").arg(c));
        // chr(7) ends a stored setting: it is shown and saved as a space.
        cells.append(c == 299 ? QStringLiteral("bell\aend") : QStringLiteral("v%1").arg(c));
    }
    const framework::FolderItem file = Root().Child(QStringLiteral("wide.txt"));
    // Tab-separated with CRLF line ends: one heading row and one data row.
    WriteBytes(file, (headings.join(QLatin1Char('\t')) + "\r\n" + cells.join(QLatin1Char('\t')) + "\r\n").toUtf8());
    framework::TestChooser().QueueOpenFile(file);
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        d.Tab("tabPropertySet", 2).Push("btnLoadData");
        auto* data = Get<framework::Listbox>(d, "lstIterationData");
        EXPECT_EQ(data->ColumnCount(), 300);
        EXPECT_EQ(data->Heading(299), QStringLiteral("w299"));
        EXPECT_EQ(data->Cell(0, 299), QStringLiteral("bell end"));
        // One data row under the headings gives a once-per-row count of 1.
        EXPECT_EQ(Get<framework::TextField>(d, "edtNumberOfIterations")->Text(), QStringLiteral("1"));
        Tick();
        d.Push("btnOK");
    }));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
    // The expected store has a space where the bell was, matching what the list showed.
    cells.last() = QStringLiteral("bell end");
    EXPECT_EQ(Settings()->Value("IterationData"), headings.join(QChar(4)) + QChar(5) + cells.join(QChar(4)));
}

TEST_F(SectionEditor, LoadDataReadsTheChosenFileIntoTheList) {
    const framework::FolderItem file = Root().Child(QStringLiteral("words.txt"));
    // Two data rows below the heading row give the count 2 and check Repeat.
    WriteBytes(file, "Word\tCount\r\ncat\t3\r\ndog\t4\r\n");
    framework::TestChooser().QueueOpenFile(file);
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        d.Tab("tabPropertySet", 2).Push("btnLoadData");
        EXPECT_EQ(Get<framework::TextField>(d, "edtNumberOfIterations")->Text(), QStringLiteral("2"));
        EXPECT_TRUE(Get<framework::CheckBox>(d, "chkIterate")->Value());
        Tick();
        d.Push("btnOK");
    }));
    // Cells are stored joined by QChar(4) and rows by QChar(5), with the heading row first.
    EXPECT_EQ(Settings()->Value("IterationData"),
              QStringLiteral("Word") + QChar(4) + "Count" + QChar(5) + "cat" + QChar(4) + "3" + QChar(5) + "dog" + QChar(4) + "4");
    EXPECT_EQ(Settings()->Value("Iterate"), QStringLiteral("TRUE"));
    EXPECT_EQ(Settings()->Value("NumberOfIterations"), QStringLiteral("2"));
}

} // namespace
