// The questionnaire settings window: its design, the transfer of its bound
// controls, the font and colour aids, the random-variable and online lists, Save
// and Cancel, the defaults of new questionnaires, and a run of what it stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPalette>

#include "DialogScripting.h"
#include "ProgramFixture.h"
#include "document/DictionaryUtils.h"
#include "document/DocumentHooks.h"
#include "document/QuestionnaireDefaults.h"
#include "document/StructureFixture.h"
#include "framework/CheckBox.h"
#include "framework/FontSeam.h"
#include "framework/Label.h"
#include "framework/ListBoxTable.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/Random.h"
#include "framework/Rectangle.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextField.h"
#include "framework/WindowFactory.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "settings_dialogs/wndPrefs.h"
#include "shell/EditableListbox.h"
#include "support/ShownDocument.h"
#include "support/WindowDriver.h"

using framework::DictionaryPtr;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using dialogtest::ClickCell;
using dialogtest::Rows;
namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

const QString kPrefs = QStringLiteral("wndPrefs");
const QStringList kFonts = {QStringLiteral("Palatino"), QStringLiteral("Times"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Cochin")};

// Table text of rows of two cells.
QString Table(const QList<QStringList>& rows) {
    framework::ListBoxTable table(2);
    for (const QStringList& row : rows) table.AddCells(row);
    return DictionaryUtils::ListBoxToString(&table);
}

// A press on a widget and its release elsewhere.
void PressAndReleaseOutside(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(300, 300), w->mapToGlobal(QPointF(300, 300)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

class SettingsWindow : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        framework::SetInstalledFontsForTesting(kFonts);
        framework::TestClock().SetNow(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)));
        UseDocument(std::make_unique<qDoc>());
        doc->Dirty = false;
    }
    void TearDown() override {
        framework::ClearInstalledFontsForTesting();
        ProgramTest::TearDown();
    }

    const DictionaryPtr& Settings() const { return doc->Settings; }

    // Opens the settings of the document and runs the script in the window.
    bool Edit(std::function<void(WindowDriver&)> script) {
        ScriptWindow(kPrefs, std::move(script));
        return doc->Edit();
    }

    static void Tick() { framework::TestClock().AdvanceMilliseconds(200); }
    template <class T>
    static T* Get(WindowDriver& d, const char* name, int index = -1) {
        return d.Window().Get<T>(QString::fromLatin1(name), index);
    }
    static EditableListbox* Variables(WindowDriver& d) { return Get<EditableListbox>(d, "RandomVariables"); }
    static EditableListbox* Values(WindowDriver& d) { return Get<EditableListbox>(d, "lstValues"); }
    static QString Caption(WindowDriver& d) { return Get<framework::Label>(d, "txtValues")->Text(); }
    static bool On(WindowDriver& d, const char* name) { return Get<framework::Control>(d, name)->Enabled(); }
    static QString Chosen(WindowDriver& d, int i) { return Get<framework::PopupMenu>(d, "popFontOption", i)->Text(); }
    static QColor Swatch(WindowDriver& d, int i) {
        return Get<framework::Rectangle>(d, "rectColor", i)->FillColor().ToQColor();
    }

    // The stored defaults, key by key, with the online list as rows.
    static QList<QStringList> DefaultOnlineRows() {
        QList<QStringList> rows;
        for (const wndPrefs::OnlineSetting& s : wndPrefs::DefaultOnlineRows()) rows.append({s.name, s.value});
        return rows;
    }
};

} // namespace

// Where the controls lie and whether their captions show whole: the window
// layout test.
TEST_F(SettingsWindow, TheWindowIsBuiltAsDesigned) {
    struct Place {
        const char* name;
        int index;
        int page; // -1: on the window
        const char* caption;
        bool enabled;
    };
    const Place places[] = {
        {"TabPanel1", -1, -1, nullptr, true},
        {"btnOK", -1, -1, "Save", true},
        {"btnDiscard", -1, -1, "Cancel", true},
        {"chkShowSectionName", -1, 0, "Show Section Name", true},
        {"chkShowProgress", -1, 0, "Show Progress", true},
        {"chkShowRangeValues", -1, 0, "Show Range Values", true},
        {"chkBackEnabled", -1, 0, "Back Button enabled (back tracking allowed)", true},
        {"chkForwardOnComplete", -1, 0, "Forward Button enabled only after questions completed", true},
        {"edtFontOptions", -1, 1, nullptr, true},
        {"popFontOption", 0, 1, nullptr, true},
        {"popFontOption", 2, 1, nullptr, true},
        {"popFontSize", -1, 1, nullptr, true},
        {"popFontCaptionSize", -1, 1, nullptr, true},
        {"txtColor", 3, 1, "Alert Color", true},
        {"edtColor", 1, 1, nullptr, true},
        {"rectColor", 2, 1, nullptr, true},
        {"cnvPreview", -1, 1, nullptr, true},
        {"RandomVariables", -1, 2, nullptr, true},
        {"btnAddVariable", -1, 2, "Add", true},
        {"btnDeleteVariable", -1, 2, "Delete", false},
        {"txtValues", -1, 2, "Select a Variable", false},
        {"lstValues", -1, 2, nullptr, true},
        {"btnAddValue", -1, 2, "Add", true},
        {"btnDeleteValue", -1, 2, "Delete", false},
        {"lstWebSettings", -1, 3, nullptr, true},
    };
    wndPrefs w;
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Title(), QStringLiteral("Questionnaire Preferences"));
    auto* tabs = w.Get<framework::TabPanel>(QStringLiteral("TabPanel1"));
    ASSERT_EQ(tabs->PageCount(), 4);
    EXPECT_EQ(tabs->Value(), 0);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(tabs->Caption(page), QStringList({"User Interface", "Appearance", "Randomization", "Online"})[page]);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        framework::Control* c = w.Find(QString::fromLatin1(p.name), p.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Design().page, p.page);
        EXPECT_EQ(c->Enabled(), p.enabled);
        if (p.caption != nullptr) {
            if (auto* label = dynamic_cast<framework::Label*>(c)) EXPECT_EQ(label->Text(), p.caption);
            if (auto* button = dynamic_cast<framework::PushButton*>(c)) EXPECT_EQ(button->Caption(), p.caption);
            if (auto* box = dynamic_cast<framework::CheckBox*>(c)) EXPECT_EQ(box->Caption(), p.caption);
        }
    }
    // The font menus offer the installed fonts, the fallback menu the two families; none is chosen.
    for (int i = 0; i < 3; ++i) {
        auto* popup = w.Get<framework::PopupMenu>(QStringLiteral("popFontOption"), i);
        QStringList rows;
        for (int r = 0; r < popup->ListCount(); ++r) rows.append(popup->List(r));
        EXPECT_EQ(rows, (i < 2 ? kFonts : QStringList()) + QStringList({"serif", "sans-serif"}));
        EXPECT_EQ(popup->ListIndex(), -1);
    }
    // The swatches start from their own design colours.
    const QRgb fills[] = {0xFFFFFF, 0xCBCBCB, 0x000000, 0xFF9FA2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.Get<framework::Rectangle>(QStringLiteral("rectColor"), i)->FillColor().Packed(), fills[i]);
    EXPECT_EQ(Rows(w.Get<framework::Listbox>(QStringLiteral("lstWebSettings"))), DefaultOnlineRows());
}

TEST_F(SettingsWindow, ANewQuestionnaireTakesTheWindowsDesignValuesAndTheFallbackIsTheSame) {
    const QList<QPair<QString, QString>> expected = {
        {"WindowTitle", "Questionnaire Preferences"},
        {"BackButtonEnabled", "FALSE"},
        {"ForwardEnabledOnCompletion", "TRUE"},
        {"ShowSection", "TRUE"},
        {"ShowProgress", "TRUE"},
        {"ShowRangeValues", "TRUE"},
        {"FontOptions", "Palatino, Times, serif"},
        {"ColorBackground", "FFFFFF"},
        {"ColorHeader", "CCCCCC"},
        {"ColorText", "000000"},
        {"ColorAlert", "FFAAAA"},
        {"FontSize", "14"},
        {"FontCaptionSize", "13"},
        {"RandomVariables", ""},
        {"OnlineSettings", Table(DefaultOnlineRows())},
    };
    QStringList keys;
    for (const auto& [key, value] : expected) {
        keys.append(key);
        EXPECT_EQ(Settings()->Lookup(key), value) << key.toStdString();
    }
    EXPECT_EQ(Settings()->Keys(), keys + QStringList{"UndoCurrent"});
    EXPECT_TRUE(framework::TestModal().Shown().isEmpty());
    EXPECT_TRUE(Settings()->Lookup("OnlineSettings").contains("&copy; 2031 "));

    // Without the program the document falls back on its copy, which must be the
    // window's values. QUANDRIX_WRITE_DEFAULTS=1 writes the copy anew from them.
    if (qEnvironmentVariableIsSet("QUANDRIX_WRITE_DEFAULTS")) {
        auto escape = [](const QString& text) {
            QString out;
            for (QChar c : text) {
                if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\') + QString(c);
                else if (c.unicode() < 0x20 || c.unicode() >= 0x7F) out += QString::asprintf("\\u%04X", c.unicode());
                else out += c;
            }
            return out;
        };
        QString text = QStringLiteral("// Generated from the questionnaire settings window by\n"
                                      "// QUANDRIX_WRITE_DEFAULTS=1 test_dialogs --gtest_filter=SettingsWindow.ANew*\n"
                                      "// Do not edit.\n");
        for (const auto& [key, value] : expected) {
            QString stored = Settings()->Value(key);
            stored.replace(QStringLiteral("&copy; 2031 "), QStringLiteral("&copy; ") + QLatin1String(QuestionnaireDefaults::kYear) + QLatin1Char(' '));
            text += QStringLiteral("{u\"%1\", u\"%2\"},\n").arg(escape(key), escape(stored));
        }
        QFile file(QDir::cleanPath(QStringLiteral(QUANDRIX_TEST_DATA "/../../../src/document/QuestionnaireDefaultsData.inc")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    auto fallback = framework::NewDictionary();
    QuestionnaireDefaults::Apply(*fallback);
    EXPECT_EQ(fallback->Keys(), keys);
    for (const QString& key : keys) EXPECT_EQ(fallback->Value(key), Settings()->Value(key)) << key.toStdString();

    DocumentHooks::SetNewQuestionnaireSettings(nullptr);
    qDoc alone;
    EXPECT_EQ(alone.Settings->Lookup("OnlineSettings"), Settings()->Lookup("OnlineSettings"));
    alone.Close();
}

TEST_F(SettingsWindow, EveryBoundControlIsLoadedAndStoredUnderItsKey) {
    // Stored values come back unchanged through a Save.
    const QList<QPair<QString, QString>> stored = {
        {"BackButtonEnabled", "TRUE"},       {"ForwardEnabledOnCompletion", "FALSE"}, {"ShowSection", "FALSE"},
        {"ShowProgress", "FALSE"},           {"ShowRangeValues", "FALSE"},            {"FontOptions", "Cochin, , serif"},
        {"ColorBackground", "#ff8800"},      {"ColorHeader", "123456"},               {"ColorText", "ABCDEF"},
        {"ColorAlert", ""},                  {"FontSize", "24"},                      {"FontCaptionSize", "8"},
        {"RandomVariables", Table({{"colour", "red,1;blue,3;"}, {"size", "big,1;"}})},
        {"OnlineSettings", Table({{"FORM_WIDTH", "800px"}, {"Mine", "x"}})},
    };
    for (const auto& [key, value] : stored) Settings()->SetValue(key, value);
    Settings()->SetValue("WindowTitle", "Survey settings");
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        EXPECT_EQ(d.Window().Title(), QStringLiteral("Survey settings"));
        EXPECT_EQ(Rows(Variables(d)), (QList<QStringList>{{"colour", "red,1;blue,3;"}, {"size", "big,1;"}}));
        EXPECT_EQ(Values(d)->topLevelItemCount(), 0);
        EXPECT_EQ(Chosen(d, 0), QStringLiteral("Cochin"));
        EXPECT_EQ(Chosen(d, 1), QString());
        EXPECT_EQ(Chosen(d, 2), QStringLiteral("serif"));
        EXPECT_EQ(Swatch(d, 0), QColor(255, 136, 0));
        EXPECT_EQ(Swatch(d, 3), QColor(0, 0, 0));
        d.Push("btnOK");
    }));
    for (const auto& [key, value] : stored) EXPECT_EQ(Settings()->Value(key), value) << key.toStdString();
    EXPECT_TRUE(doc->Dirty);

    // Each control edited as a person would, and what Save stores.
    struct Change {
        std::function<void(WindowDriver&)> edit;
        const char* key;
        QString value;
    };
    const QList<Change> changes = {
        {[](WindowDriver& d) { d.Check("chkBackEnabled", false); }, "BackButtonEnabled", "FALSE"},
        {[](WindowDriver& d) { d.Check("chkShowProgress", true); }, "ShowProgress", "TRUE"},
        {[](WindowDriver& d) { d.Tab("TabPanel1", 1).Type("edtFontOptions", "Times;\\x"); }, "FontOptions", "Times;\\\\x"},
        {[](WindowDriver& d) { d.Tab("TabPanel1", 1).Type("edtColor", "#00ff00", 2); }, "ColorText", "#00ff00"},
        {[](WindowDriver& d) { d.Tab("TabPanel1", 1).Choose("popFontSize", "10"); }, "FontSize", "10"},
        {[](WindowDriver& d) { d.Tab("TabPanel1", 1).Choose("popFontCaptionSize", "20"); }, "FontCaptionSize", "20"},
        {[](WindowDriver& d) {
             d.Tab("TabPanel1", 3);
             d.EditCell("lstWebSettings", 0, 1, "640px");
         },
         "OnlineSettings", Table(QList<QStringList>{{"FORM_WIDTH", "640px"}, {"Mine", "x"}} + DefaultOnlineRows().mid(0, 12) +
                                 DefaultOnlineRows().mid(13))},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            c.edit(d);
            d.Push("btnOK");
        }));
        EXPECT_EQ(Settings()->Value(c.key), c.value);
    }
}

TEST_F(SettingsWindow, MissingOrUnknownValuesLeaveTheDesignValues) {
    Settings()->Remove("FontCaptionSize");
    Settings()->Remove("ColorHeader");
    Settings()->SetValue("FontSize", "19");
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        EXPECT_EQ(Get<framework::TextField>(d, "edtColor", 1)->Text(), QStringLiteral("CCCCCC"));
        EXPECT_EQ(Swatch(d, 1), QColor(0xCB, 0xCB, 0xCB));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("FontCaptionSize"), QStringLiteral("13"));
    EXPECT_EQ(Settings()->Value("FontSize"), QStringLiteral("14"));
    EXPECT_EQ(Settings()->Value("ColorHeader"), QStringLiteral("CCCCCC"));
}

TEST_F(SettingsWindow, CancelAndEscapeLeaveEverySettingAsItWas) {
    Settings()->SetValue("RandomVariables", Table({{"colour", "red,1;"}}));
    const QString before = DictionaryUtils::DictionaryToString(Settings());
    const std::function<void(WindowDriver&)> ends[] = {[](WindowDriver& d) { d.Push("btnDiscard"); },
                                                        [](WindowDriver& d) {
                                                            // Escape in an open cell only leaves the cell.
                                                            d.Tab("TabPanel1", 0);
                                                            d.PressEscape();
                                                        }};
    for (const auto& end : ends) {
        EXPECT_FALSE(Edit([&](WindowDriver& d) {
            d.Check("chkBackEnabled", true).Tab("TabPanel1", 1);
            d.Type("edtFontOptions", "Cochin").Type("edtColor", "00FF00", 0);
            d.Choose("popFontSize", "8");
            d.Tab("TabPanel1", 2);
            ClickCell(Variables(d), 0, 0);
            d.Push("btnAddValue");
            d.Push("btnAddVariable");
            d.Tab("TabPanel1", 3);
            d.EditCell("lstWebSettings", 2, 1, "true");
            end(d);
        }));
        EXPECT_EQ(DictionaryUtils::DictionaryToString(Settings()), before);
        EXPECT_FALSE(doc->Dirty);
    }
}

TEST_F(SettingsWindow, TheFontMenusAndTheFontFieldFollowEachOther) {
    struct Case {
        const char* typed;
        const char* chosen[3];
        const char* popup2Choice; // then chosen in menu 2, or nullptr
        const char* rewritten;
    };
    const Case cases[] = {
        {"Palatino,Times,serif", {"Palatino", "Times", "serif"}, "sans-serif", "Palatino, Times, sans-serif"},
        {"palatino, times, SERIF", {"Palatino", "Times", "serif"}, "serif", "palatino, times, SERIF"},
        {"Cochin", {"Cochin", "", ""}, "serif", "Cochin, , serif"},
        {"Cochin, Missing, serif, Extra", {"Cochin", "", "serif"}, "sans-serif", "Cochin, Missing, sans-serif"},
        {"Gone Font, Times", {"", "Times", ""}, "serif", "Gone Font, Times, serif"},
    };
    EXPECT_TRUE(Edit([&](WindowDriver& d) {
        d.Tab("TabPanel1", 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            d.Type("edtFontOptions", c.typed);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Chosen(d, i), c.chosen[i]) << i;
            EXPECT_EQ(Get<framework::TextField>(d, "edtFontOptions")->Text(), c.typed);
            // Choosing the row already chosen changes nothing, as a person's would.
            if (Chosen(d, 2) != c.popup2Choice) {
                d.Choose("popFontOption", c.popup2Choice, 2);
                EXPECT_EQ(Get<framework::TextField>(d, "edtFontOptions")->Text(), c.rewritten);
            }
        }
        d.Choose("popFontOption", "DejaVu Sans", 0);
        d.Push("btnOK");
    }));
    // The name not installed is kept in its place.
    EXPECT_EQ(Settings()->Value("FontOptions"), QStringLiteral("DejaVu Sans, Times, serif"));
}

TEST_F(SettingsWindow, ColourFieldsSwatchesAndTheChooserAgree) {
    struct Case {
        const char* typed;
        QColor swatch;
        const char* afterLeaving;
    };
    const Case cases[] = {
        {"#ff8800", QColor(255, 136, 0), "FF8800"},
        {"FFAAAA99", QColor(255, 170, 170), "FFAAAA"},
        {"#FFF", QColor(255, 15, 0), "FF0F00"},
        {"", QColor(0, 0, 0), "000000"},
    };
    EXPECT_TRUE(Edit([&](WindowDriver& d) {
        d.Tab("TabPanel1", 1);
        auto* field = Get<framework::TextField>(d, "edtColor", 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            d.Type("edtColor", c.typed, 0);
            EXPECT_EQ(Swatch(d, 0), c.swatch);
            EXPECT_EQ(field->Text(), c.typed);
            field->LostFocus();
            EXPECT_EQ(field->Text(), c.afterLeaving);
        }
        // A press on the swatch opens the chooser, prompted with the row's label,
        // even when released outside; a cancelled choice changes nothing.
        auto* swatch = Get<framework::Rectangle>(d, "rectColor", 1);
        framework::TestChooser().QueueColor(QColor(0x11, 0x22, 0x33));
        PressAndReleaseOutside(swatch);
        framework::TestChooser().QueueCancel(framework::ChooserKind::Color);
        PressAndReleaseOutside(swatch);
        const auto& requests = framework::TestChooser().Requests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[0].title, QStringLiteral("Header Color"));
        EXPECT_EQ(requests[0].proposedName, QStringLiteral("CCCCCC"));
        EXPECT_EQ(Swatch(d, 1), QColor(0x11, 0x22, 0x33));
        EXPECT_EQ(Get<framework::TextField>(d, "edtColor", 1)->Text(), QStringLiteral("112233"));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("ColorHeader"), QStringLiteral("112233"));
    EXPECT_EQ(Settings()->Value("ColorBackground"), QStringLiteral("000000"));
}

TEST_F(SettingsWindow, TheEnablingTimerFollowsTheCurrentVariableAndValue) {
    Settings()->SetValue("RandomVariables", Table({{"colour", "red,1;blue,3;"}, {"size", ""}}));
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        d.Tab("TabPanel1", 2);
        EXPECT_EQ(Caption(d), QStringLiteral("Select a Variable"));
        EXPECT_TRUE(On(d, "btnAddValue"));
        Tick();
        EXPECT_EQ(Caption(d), QStringLiteral("Select a variable"));
        for (const char* name : {"txtValues", "btnAddValue", "btnDeleteVariable", "btnDeleteValue"})
            EXPECT_FALSE(On(d, name)) << name;
        EXPECT_TRUE(On(d, "btnAddVariable"));

        ClickCell(Variables(d), 0, 0);
        framework::TestClock().AdvanceMilliseconds(199);
        EXPECT_FALSE(On(d, "btnAddValue"));
        framework::TestClock().AdvanceMilliseconds(1);
        EXPECT_EQ(Caption(d), QStringLiteral("colour"));
        for (const char* name : {"txtValues", "btnAddValue", "btnDeleteVariable"}) EXPECT_TRUE(On(d, name)) << name;
        EXPECT_FALSE(On(d, "btnDeleteValue"));
        ClickCell(Values(d), 1, 1);
        Tick();
        EXPECT_TRUE(On(d, "btnDeleteValue"));
        d.Push("btnDeleteValue");
        Tick();
        EXPECT_FALSE(On(d, "btnDeleteValue"));
        d.Push("btnDeleteVariable");
        // Pushed again before the timer disables it: nothing more goes.
        Get<framework::PushButton>(d, "btnDeleteVariable")->Action();
        EXPECT_EQ(Rows(Variables(d)), (QList<QStringList>{{"size", ""}}));
        Tick();
        EXPECT_EQ(Caption(d), QStringLiteral("Select a variable"));
        EXPECT_FALSE(On(d, "btnDeleteVariable"));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("RandomVariables"), Table({{"size", ""}}));
}

TEST_F(SettingsWindow, ValuesAreEditedInPlaceAndStoredIntoTheCurrentVariable) {
    struct Case {
        const char* stored;
        QList<QStringList> shown;
    };
    const Case shownCases[] = {
        {"red,1;blue,3;", {{"red", "1"}, {"blue", "3"}}},
        {"red,1;,2;blue,-4;", {{"red", "1"}, {"blue", "0"}}},
        {"", {}},
    };
    for (const Case& c : shownCases) {
        SCOPED_TRACE(c.stored);
        Settings()->SetValue("RandomVariables", Table({{"v", c.stored}}));
        EXPECT_FALSE(Edit([&](WindowDriver& d) {
            d.Tab("TabPanel1", 2);
            for (int click = 0; click < 2; ++click) {
                ClickCell(Variables(d), 0, 0);
                EXPECT_EQ(Rows(Values(d)), c.shown);
                EXPECT_EQ(Values(d)->MyIndex, -1);
            }
            d.Push("btnDiscard");
        }));
    }

    struct Typed {
        int column;
        const char* text;
        const char* cell;   // what the cell shows afterwards
        const char* stored; // the variable's values text
    };
    const Typed typed[] = {
        {1, "abc", "0", "red,0;blue,3;"},   {1, "-1", "0", "red,0;blue,3;"}, {1, "0", "0", "red,0;blue,3;"},
        {1, " 3", " 3", "red,3;blue,3;"},   {1, ".5", ".5", "red,0.5;blue,3;"}, {1, "2", "2", "red,2;blue,3;"},
        {0, "a,b;c", "a,b;c", "abc,1;blue,3;"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        Settings()->SetValue("RandomVariables", Table({{"v", "red,1;blue,3;"}}));
        EXPECT_TRUE(Edit([&](WindowDriver& d) {
            d.Tab("TabPanel1", 2);
            ClickCell(Variables(d), 0, 0);
            d.EditCell("lstValues", 0, t.column, t.text);
            Values(d)->CommitEdit(); // the author leaves the cell
            EXPECT_EQ(Values(d)->Cell(0, t.column), t.cell);
            EXPECT_EQ(Variables(d)->Cell(0, 1), t.stored);
            d.Push("btnOK");
        }));
        EXPECT_EQ(Settings()->Value("RandomVariables"), Table({{"v", t.stored}}));
    }

    // Adding: a variable is neither current nor selected; a value is stored at once.
    Settings()->SetValue("RandomVariables", Table({{"colour", "red,1;blue,3;"}}));
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        d.Tab("TabPanel1", 2);
        d.Push("btnAddVariable");
        EXPECT_EQ(Variables(d)->MyIndex, -1);
        EXPECT_EQ(Variables(d)->ListIndex(), -1);
        ClickCell(Variables(d), 0, 0);
        Tick();
        d.Push("btnAddValue");
        const QStringList added = {"Edit value here", "1"};
        EXPECT_EQ(Rows(Values(d)).last(), added);
        EXPECT_EQ(Values(d)->MyIndex, -1);
        // The name is edited in place; then the other variable gets values of its own.
        d.EditCell("RandomVariables", 0, 0, "hue");
        ClickCell(Variables(d), 1, 0);
        EXPECT_EQ(Values(d)->topLevelItemCount(), 0);
        d.Push("btnAddValue");
        d.EditCell("lstValues", 0, 0, "one");
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("RandomVariables"),
              Table({{"hue", "red,1;blue,3;Edit value here,1;"}, {"Name this variable", "one,1;"}}));
}

TEST_F(SettingsWindow, OnlineSettingsAreToppedUpAtATabChangeAndOnlyValuesAreEdited) {
    Settings()->SetValue("OnlineSettings", Table({{"debug", "true"}, {"FORM_WIDTH", "800px"}}));
    EXPECT_TRUE(Edit([](WindowDriver& d) { d.Push("btnOK"); }));
    EXPECT_EQ(Settings()->Value("OnlineSettings"), Table({{"debug", "true"}, {"FORM_WIDTH", "800px"}}));

    EXPECT_TRUE(Edit([](WindowDriver& d) {
        auto* list = Get<framework::Listbox>(d, "lstWebSettings");
        EXPECT_FALSE(list->ColumnEditable(0));
        EXPECT_TRUE(list->ColumnEditable(1));
        d.Tab("TabPanel1", 3);
        d.Tab("TabPanel1", 1);
        EXPECT_EQ(list->ListCount(), 25);
        d.Push("btnOK");
    }));
    QList<QStringList> rows = {{"debug", "true"}, {"FORM_WIDTH", "800px"}};
    for (const QStringList& row : DefaultOnlineRows())
        if (row[0] != "DEBUG" && row[0] != "FORM_WIDTH") rows.append(row);
    EXPECT_EQ(Settings()->Value("OnlineSettings"), Table(rows));
}

TEST_F(SettingsWindow, SettingsMadeInTheWindowAreSavedReopenedAndRunWithTheirColoursFontsAndDraws) {
    const QString folder = Root().Child("Saved").Path();
    structuretest::Build(*doc, "P:a");
    EXPECT_TRUE(Edit([](WindowDriver& d) {
        d.Tab("TabPanel1", 1).Type("edtFontOptions", "DejaVu Sans, Times, serif");
        d.Choose("popFontSize", "18");
        d.Type("edtColor", "102030", 0).Type("edtColor", "405060", 1).Type("edtColor", "708090", 2);
        d.Tab("TabPanel1", 2);
        d.Push("btnAddVariable");
        ClickCell(Variables(d), 0, 0);
        d.EditCell("RandomVariables", 0, 0, "colour");
        Tick();
        d.Push("btnAddValue");
        d.Push("btnAddValue");
        d.EditCell("lstValues", 0, 0, "red");
        d.EditCell("lstValues", 0, 1, "3");
        d.EditCell("lstValues", 1, 0, "blue");
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("RandomVariables"), Table({{"colour", "red,3;blue,1;"}}));
    framework::TestChooser().QueueFolder(framework::FolderItem(folder));
    ASSERT_TRUE(shown::SaveAs(*doc));
    doc->Close();
    doc = std::make_unique<qDoc>(framework::FolderItem(folder), ShownReport());

    // Draws by weight: red takes the first three quarters of the generator's range.
    struct Draw {
        double number;
        const char* recorded;
    };
    for (const Draw& draw : {Draw{0.1, "RANDOM=red"}, Draw{0.74, "RANDOM=red"}, Draw{0.76, "RANDOM=blue"}}) {
        SCOPED_TRACE(draw.number);
        framework::Random::Get().Script({draw.number});
        QString recorded;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            auto& run = static_cast<wndQuestionnaire&>(d.Window());
            recorded = run.Run().Results()->Lookup("colour");
            EXPECT_EQ(run.Content()->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
            EXPECT_EQ(run.HeaderBG->FillColor().ToQColor(), QColor(0x40, 0x50, 0x60));
            bool found = false;
            for (framework::Control* c : run.TempControls) {
                auto* label = dynamic_cast<framework::Label*>(c);
                if (label == nullptr || label->Text() != QStringLiteral("a")) continue;
                found = true;
                EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Sans"));
                EXPECT_EQ(label->font().pixelSize(), 18);
                EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x70, 0x80, 0x90));
            }
            EXPECT_TRUE(found);
            d.Push("btnExit");
        });
        QuestionnaireUtils::TestQuestionnaire(*doc, 0);
        EXPECT_EQ(recorded, draw.recorded);
    }
}
