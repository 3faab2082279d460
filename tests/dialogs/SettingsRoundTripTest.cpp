// One round trip on a copy of the example questionnaire: the settings window,
// an item's conditions and another item's timings edited in their dialogs, the
// questionnaire saved and opened again, and a test run of its first section.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPalette>
#include <random>

#include "DialogScripting.h"
#include "ProgramFixture.h"
#include "framework/FontSeam.h"
#include "framework/Label.h"
#include "framework/Random.h"
#include "framework/Rectangle.h"
#include "framework/TestSeams.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/EditableListbox.h"
#include "support/ShownDocument.h"
#include "support/WindowDriver.h"

using dialogtest::AddCondition;
using dialogtest::ClickCell;
using dialogtest::Included;
using dialogtest::Visible;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

// Used as the separator between fields of one stored entry, as the expected values for conditions,
// timed events and random variables below show.
const QString kCell = QString(QChar(4));
// Used as the separator between rows of timed events in the stored TimingEvents value.
const QString kRow = QString(QChar(5));
const QString kWelcome = QStringLiteral("Thank you for taking part. This short questionnaire asks about the books you "
                                        "read; it takes about two minutes.");
// The test checks further down that this seed's first draw lands between 0.5 and 0.75, so that the
// drawn colour depends on the weights.
constexpr quint64 kSeed = 5;

class SettingsRoundTrip : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // TearDown clears this list again, so later tests do not see these three fonts.
        framework::SetInstalledFontsForTesting({QStringLiteral("Palatino"), QStringLiteral("Times"), QStringLiteral("DejaVu Sans")});
        // The clock starts at a fixed moment and only moves when the test advances it, so the
        // timed showing and hiding on the run page follow the steps taken below.
        framework::TestClock().SetNow(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)));
        // Every edit, save and test run works on this copy, and its folder is where the test data
        // file is looked for afterwards.
        copy = documenttest::CopyExample(Root(), QStringLiteral("Reading Habits"));
        // Starts the record empty, so the closing check that no message was requested only sees
        // this test's messages.
        framework::TestMessages().ClearRecorded();
    }
    void TearDown() override {
        // A scripted sequence or seed left in the shared generator would change the draws of later
        // tests.
        framework::Random::Get().ClearScript();
        framework::ClearInstalledFontsForTesting();
        ProgramTest::TearDown();
    }

    // The shown label of the run page that reads text.
    static framework::Label* Label(const wndQuestionnaire& run, const QString& text) {
        // Returns the first label in TempControls whose text matches exactly; if none matches, it
        // records a non-fatal failure and returns null, so callers can skip or assert.
        for (framework::Control* c : run.TempControls)
            if (auto* label = dynamic_cast<framework::Label*>(c); label != nullptr && label->Text() == text) return label;
        ADD_FAILURE() << "no label " << text.toStdString();
        return nullptr;
    }

    framework::FolderItem copy;
};

// A press and release on a control, as the mouse gives them.
void Press(QWidget* w) {
    const QPointF at(3, 3);
    // The press and the release land at (3, 3), inside the control. The release reports no buttons
    // still held, as a real release would.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(SettingsRoundTrip, SettingsConditionsAndTimingsMadeInTheDialogsAreSavedReopenedAndRun) {
    // The copy is opened through the same constructor that reopens it after saving.
    doc = std::make_unique<qDoc>(copy, ShownReport());
    ASSERT_EQ(doc->Sections.size(), 8);
    const auto& items = doc->Sections[0]->Items; // text, picture, multiple-choice question
    ASSERT_EQ(items.size(), 3);

    // The settings window: colours typed and chosen, a font and sizes from the
    // menus, and a variable of two weighted values.
    ScriptWindow(QStringLiteral("wndPrefs"), [](WindowDriver& d) {
        d.Tab("TabPanel1", 1);
        d.Choose("popFontOption", "DejaVu Sans", 0);
        d.Choose("popFontSize", "18").Choose("popFontCaptionSize", "11");
        d.Type("edtColor", "F0E8D8", 0).Type("edtColor", "203040", 2);
        // The colour is queued before the press, because the press on the swatch is what asks the
        // chooser for a colour; the stored ColorHeader shows it is swatch 1.
        framework::TestChooser().QueueColor(QColor(0xA0, 0xB0, 0xC0));
        Press(d.Window().Get<framework::Rectangle>(QStringLiteral("rectColor"), 1));
        d.Tab("TabPanel1", 2);
        d.Push("btnAddVariable");
        // The new variable's row is selected before its name is edited.
        ClickCell(d.Window().Get<EditableListbox>(QStringLiteral("RandomVariables")), 0, 0);
        d.EditCell("RandomVariables", 0, 0, "colour");
        framework::TestClock().AdvanceMilliseconds(200);
        d.Push("btnAddValue");
        d.Push("btnAddValue");
        // Blue's weight is left empty; it is stored as weight 1 next to red's 3.
        d.EditCell("lstValues", 0, 0, "red").EditCell("lstValues", 0, 1, "3").EditCell("lstValues", 1, 0, "blue");
        d.Push("btnOK");
    });
    ASSERT_TRUE(doc->Edit());

    // "Include this item unless One of the conditions below are met": colour = red.
    ScriptWindow(QStringLiteral("wndConditions"), [](WindowDriver& d) {
        // With one condition, "One" and "All" agree; the picture is left out whenever colour is
        // red, which the run below expects.
        d.Choose("popIncludeSkip", QStringLiteral("Include")).Choose("popOneAll", QStringLiteral("One"));
        AddCondition(d, QStringLiteral("lstConditions"), QStringLiteral("colour"), QStringLiteral("="), QStringLiteral("red"));
        d.Push("btnOK");
    });
    // Index 1 is the picture, index 2 the question.
    ASSERT_TRUE(items[1]->EditConditions());

    // The question comes after 1.5 s and goes after 4 s.
    ScriptWindow(QStringLiteral("wndTiming"), [](WindowDriver& d) {
        d.Choose("popInitialState", QStringLiteral("Initially Hidden"));
        d.Push("btnAdd");
        // The first added row is stored as a Show event and the second as a Hide event; "4" comes
        // back as "4.0".
        d.EditCell("lstTimedEvents", 0, 1, QStringLiteral("1.5"));
        d.Push("btnAdd");
        d.EditCell("lstTimedEvents", 1, 1, QStringLiteral("4"));
        d.Push("btnOK");
    });
    ASSERT_TRUE(items[2]->EditTiming());

    EXPECT_TRUE(doc->Dirty);
    ASSERT_TRUE(shown::Save(*doc));
    EXPECT_FALSE(doc->Dirty);
    // Closing and dropping the document makes the next step read everything from the saved file,
    // not from memory.
    doc->Close();
    doc.reset();

    // Everything comes back from the file.
    doc = std::make_unique<qDoc>(copy, ShownReport());
    EXPECT_FALSE(doc->FileDamaged());
    const framework::DictionaryPtr& s = doc->Settings;
    const QList<std::pair<const char*, QString>> stored = {
        {"FontOptions", "DejaVu Sans, Times, serif"}, {"FontSize", "18"}, {"FontCaptionSize", "11"},
        {"ColorBackground", "F0E8D8"}, {"ColorHeader", "A0B0C0"}, {"ColorText", "203040"},
        {"RandomVariables", "colour" + kCell + "red,3;blue,1;"},
    };
    // The key is added to each failure message, so a mismatch names the setting.
    for (const auto& [key, value] : stored) EXPECT_EQ(s->Value(QString::fromLatin1(key)), value) << key;
    const framework::DictionaryPtr& picture = doc->Sections[0]->Items[1]->GetSettings();
    EXPECT_EQ(picture->Value("IncludeOrSkip"), QStringLiteral("Include"));
    EXPECT_EQ(picture->Value("OneOrAll"), QStringLiteral("One"));
    EXPECT_EQ(picture->Value("Conditions"), "colour" + kCell + "=" + kCell + "red");
    const framework::DictionaryPtr& question = doc->Sections[0]->Items[2]->GetSettings();
    EXPECT_EQ(question->Value("TimingInitialState"), QStringLiteral("Initially Hidden"));
    EXPECT_EQ(question->Value("TimingEvents"), "Show" + kCell + "1.5" + kRow + "Hide" + kCell + "4.0");

    // The generator's first number under the seed falls in red's three quarters
    // of the weights, where equal shares would have given blue.
    std::mt19937_64 same(kSeed);
    // Takes the top 53 bits as a fraction in [0, 1). With weights 3 and 1, red covers [0, 0.75);
    // with equal shares, red would cover only [0, 0.5). A draw between 0.5 and 0.75 therefore
    // gives red only when the weights are used.
    const double first = double(same() >> 11) * 0x1.0p-53;
    ASSERT_GT(first, 0.5);
    ASSERT_LT(first, 0.75);
    // The script is cleared before seeding, so the run draws from the seeded generator.
    framework::Random::Get().ClearScript();
    framework::Random::Get().Seed(kSeed);

    // This stays false if the run window never appears, in which case the checks inside the script
    // would be skipped silently.
    bool shown = false;
    ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) {
        shown = true;
        auto& run = dynamic_cast<wndQuestionnaire&>(d.Window());
        EXPECT_EQ(run.Run().Results()->Lookup("colour"), QStringLiteral("RANDOM=red"));

        EXPECT_EQ(run.Content()->palette().color(QPalette::Window), QColor(0xF0, 0xE8, 0xD8));
        EXPECT_TRUE(run.HeaderBG->Visible());
        EXPECT_EQ(run.HeaderBG->FillColor().ToQColor(), QColor(0xA0, 0xB0, 0xC0));
        struct Text {
            QString text;
            int size;
        };
        // The question and the welcome text use the main size, 18; the answer "Yes" uses the
        // caption size, 11.
        for (const Text& t : {Text{kWelcome, 18}, Text{QStringLiteral("Do you read books for pleasure?"), 18},
                              Text{QStringLiteral("Yes"), 11}}) {
            SCOPED_TRACE(t.text.toStdString());
            framework::Label* label = Label(run, t.text);
            // Label has already recorded the failure; the remaining checks are skipped.
            if (label == nullptr) continue;
            EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Sans"));
            EXPECT_EQ(label->font().pixelSize(), t.size);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x20, 0x30, 0x40));
        }

        ASSERT_EQ(run.ItemRangeStarts.size(), 4);
        EXPECT_TRUE(Included(run, 0));
        // Red was drawn, so the picture's condition is met and it is left out.
        EXPECT_FALSE(Included(run, 1));
        EXPECT_TRUE(Included(run, 2));
        framework::Label* yes = Label(run, QStringLiteral("Yes"));
        ASSERT_NE(yes, nullptr);
        // Cumulative times 0, 1450, 1550, 3950, 4050 and 7050 ms probe 50 ms either side of 1.5 s
        // and 4 s, so the question is visible only between them.
        const std::pair<int, bool> steps[] = {{0, false}, {1450, false}, {100, true}, {2400, true}, {100, false}, {3000, false}};
        int at = 0; // milliseconds since the page was shown
        for (const auto& [wait, visible] : steps) {
            framework::TestClock().AdvanceMilliseconds(wait);
            at += wait;
            EXPECT_EQ(Visible(run, 2), visible) << "at " << at;
            EXPECT_EQ(yes->Visible(), visible) << "at " << at;
            // The welcome text has no timing and stays visible throughout.
            EXPECT_TRUE(Visible(run, 0)) << "at " << at;
        }
        // Exiting closes the run window, so TestQuestionnaire below returns.
        d.Push("btnExit");
    });
    QuestionnaireUtils::TestQuestionnaire(*doc, 0);
    EXPECT_TRUE(shown);
    // No warning or error dialog was requested during the edits, the save, the reopening or the
    // run.
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());

    // The drawn value is written with the test run's data.
    const QStringList files = QDir(copy.Path() + QStringLiteral("/Test Data")).entryList(QDir::Files);
    // A fresh copy holds no earlier test data, so the run must have written exactly one file.
    ASSERT_EQ(files.size(), 1);
    QFile data(copy.Path() + QStringLiteral("/Test Data/") + files[0]);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const dialogtest::Session session = dialogtest::ReadSession(data.readAll());
    ASSERT_GE(session.lines.size(), 3);
    const int column = int(session.Column("colour"));
    // The colour column must be found and must not be the first column.
    ASSERT_GT(column, 0);
    EXPECT_EQ(session.choices.value(column), "RANDOM");
    // The choice and the value together match the "RANDOM=red" seen in the run's results.
    EXPECT_EQ(session.values.value(column), "red");
}
