/*
 * Checks the dictionary-to-dialog transfer in DictionaryUtils. RunDialog loads each bound control
 * of a window from a dictionary and shows the window through the test seams, where a WindowDriver
 * script registered by ScriptWindow works it. RunDialog returns whether the dialog was saved, and
 * the Save button writes the controls back through WindowToDictionary. The bindings come from
 * QuandrixApp::ParseBindings on the app the fixture creates. RunDialog also publishes the running
 * dialog's dictionary, document and saved flag through DialogSettings, DialogDoc and DialogSaved,
 * which the tests read during and after a run. Other tests cover each control kind's text rules,
 * error messages, GetDialogDefaults and dialogs nested inside dialogs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/RuntimeException.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "framework/Window.h"
#include "shell/DialogTransfer.h"
#include "shell/QuandrixApp.h"
#include "support/TestSupport.h"
#include "support/WindowDriver.h"

using namespace framework;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

// In stored list text these characters separate cells and rows: "x" kCell "1" kRow "y" kCell "2"
// loads as two rows, the second being {"y", "2"}.
const QChar kRow(5);
const QChar kCell(4);

// A list whose table text starts with its headings.
class HeadedList : public Listbox {
public:
    using Listbox::Listbox;
    // Because this list saves its headings, its stored text starts with a headings row; on
    // loading, that row becomes Heading(0).
    bool SaveHeadings() const override { return true; }
};

// edtUnbound, radNo and the buttons have no binding. Checking radNo still matters, because it
// clears radYes, whose value is then stored under "Yes".
const char* const kBindings =
    "[wndKinds]\n"
    "tabPages=CurrentTab\n"
    "edtName=Name\n"
    "txtNotes=Notes\n"
    "lstRows=Rows\n"
    "lstHeaded=Headed\n"
    "radYes=Yes\n"
    "chkFlag=Flag\n"
    "popKind=IncludeOrSkip\n"
    "cnvPicture=Picture\n"
    "mpVideo=Video\n"
    "tmrTick=Tick\n"
    "lblBound=Label\n";

// A dialog with one control of each kind, bound above, plus an unbound field and
// a bound timer and label (never transferred: a timer is no visual control, a
// label takes no value). Save writes the controls back and hides; Cancel hides.
class KindsDialog : public Window {
public:
    // Controls sit on the three tab pages through OnPage. popKind lists "Skip" twice so that tests
    // can see which of two equal rows is chosen, and txtNotes is designed with a "\r" line break.
    static WindowDesign Design() {
        WindowDesign d;
        d.title = QStringLiteral("Every Kind");
        d.width = 480;
        d.height = 400;
        d.controls = {
            Tabs(QStringLiteral("tabPages"), {10, 10, 460, 300}, {"One", "Two", "Three"}),
            Field(QStringLiteral("edtName"), {20, 50, 200, 22}, QStringLiteral("designed")).OnPage("tabPages", 0),
            Area(QStringLiteral("txtNotes"), {20, 80, 200, 60}, QStringLiteral("first\rsecond")).OnPage("tabPages", 0),
            Check(QStringLiteral("chkFlag"), {20, 150, 100, 20}, QStringLiteral("Flag")).Checked().OnPage("tabPages", 0),
            Radio(QStringLiteral("radYes"), {20, 180, 60, 20}, QStringLiteral("Yes")).OnPage("tabPages", 0),
            Radio(QStringLiteral("radNo"), {90, 180, 60, 20}, QStringLiteral("No")).Checked().OnPage("tabPages", 0),
            Popup(QStringLiteral("popKind"), {20, 210, 120, 22}, {"Include", "Skip", "Skip"}).OnPage("tabPages", 0),
            List(QStringLiteral("lstRows"), {240, 50, 200, 100}, 2).Editable({0, 1}).Rows({"a\t1"}).OnPage("tabPages", 1),
            List(QStringLiteral("lstHeaded"), {240, 160, 200, 100}, 2)
                .Headings({"Word", "Count"}).Make([](QWidget* p) { return new HeadedList(p); }).OnPage("tabPages", 1),
            CanvasRecord(QStringLiteral("cnvPicture"), {20, 50, 100, 80}).Help(QStringLiteral("designed.jpg")).OnPage("tabPages", 2),
            MovieRecord(QStringLiteral("mpVideo"), {140, 50, 100, 80}).OnPage("tabPages", 2),
            Field(QStringLiteral("edtUnbound"), {20, 320, 100, 22}, QStringLiteral("free")),
            TimerRecord(QStringLiteral("tmrTick"), 100, 0),
            StaticText(QStringLiteral("lblBound"), {140, 320, 100, 20}, QStringLiteral("label")),
            Button(QStringLiteral("btnOK"), {390, 360, 72, 22}, QStringLiteral("Save")).Default(),
            Button(QStringLiteral("btnDiscard"), {300, 360, 72, 22}, QStringLiteral("Cancel")).Cancel(),
        };
        return d;
    }

    explicit KindsDialog(bool bindLabel = false) : Window(QStringLiteral("wndKinds"), Design()) {
        // Without bindLabel the bound label is removed, so its error shows up only in the test
        // that asks for it.
        if (!bindLabel) RemoveControl(Find(QStringLiteral("lblBound")));
        Get<PushButton>(QStringLiteral("btnOK"))->Action = [this] {
            // The controls are written back before the window hides.
            DictionaryUtils::WindowToDictionary(this, ClassName());
            Hide();
        };
        Get<PushButton>(QStringLiteral("btnDiscard"))->Action = [this] { Hide(); };
    }
};

class DialogRunner : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        app = std::make_unique<QuandrixApp>();
        // Each test starts with a fresh app holding the bindings; TearDown drops it before the
        // seams are torn down.
        app->ControlBindings = QuandrixApp::ParseBindings(QString::fromLatin1(kBindings));
    }
    void TearDown() override {
        app.reset();
        SeamTest::TearDown();
    }

    // Runs a new KindsDialog on d; script works it (and pushes a button).
    bool Run(const DictionaryPtr& d, std::function<void(WindowDriver&)> script) {
        ScriptWindow(QStringLiteral("wndKinds"), std::move(script));
        auto w = std::make_unique<KindsDialog>();
        return DictionaryUtils::RunDialog(w.get(), QStringLiteral("wndKinds"), d, nullptr);
    }

    static DictionaryPtr Stored() {
        DictionaryPtr d = NewDictionary();
        d->SetValue(QStringLiteral("CurrentTab"), QStringLiteral("1"));
        // In stored text, "\t" stands for a tab and "\n" for a line break. On loading, they become
        // a real tab and "\r".
        d->SetValue(QStringLiteral("Name"), QStringLiteral("tab\\there"));
        d->SetValue(QStringLiteral("Notes"), QStringLiteral("line one\\nline two"));
        d->SetValue(QStringLiteral("Rows"), QStringLiteral("x") + kCell + "1" + kRow + "y" + kCell + "2");
        d->SetValue(QStringLiteral("Headed"), QStringLiteral("W") + kCell + "C" + kRow + "cat" + kCell + "3");
        d->SetValue(QStringLiteral("Yes"), QStringLiteral("TRUE"));
        d->SetValue(QStringLiteral("Flag"), QStringLiteral("FALSE"));
        d->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Skip"));
        d->SetValue(QStringLiteral("Picture"), QStringLiteral("cat.jpg"));
        d->SetValue(QStringLiteral("Video"), QStringLiteral("clip.mov"));
        d->SetValue(QStringLiteral("WindowTitle"), QStringLiteral("Stored Title"));
        d->SetValue(QStringLiteral("Other"), QStringLiteral("kept"));
        return d;
    }

    std::unique_ptr<QuandrixApp> app;
};

} // namespace

TEST_F(DialogRunner, EveryKindShowsItsStoredValueAndSavesItBackUnchanged) {
    const DictionaryPtr d = Stored();
    // A copy of the dictionary is kept so that it can be compared whole after Save.
    const Dictionary before = *d;
    const bool saved = Run(d, [](WindowDriver& driver) {
        Window& w = driver.Window();
        EXPECT_EQ(w.Title(), QStringLiteral("Stored Title"));
        EXPECT_EQ(w.Get<TabPanel>("tabPages")->Value(), 1);
        auto* name = w.Get<TextField>("edtName");
        EXPECT_EQ(name->Text(), QStringLiteral("tab\there"));
        EXPECT_EQ(name->SelStart(), 0);
        // The loaded text is selected in full: "tab", a tab and "here" make 8 characters.
        EXPECT_EQ(name->SelLength(), 8);
        EXPECT_EQ(w.Get<TextArea>("txtNotes")->Text(), QStringLiteral("line one\rline two"));
        // "line one", "\r" and "line two" make 8 + 1 + 8 = 17 characters, all selected.
        EXPECT_EQ(w.Get<TextArea>("txtNotes")->SelLength(), 17);
        EXPECT_EQ(w.Get<Listbox>("lstRows")->Row(1), QStringList({"y", "2"}));
        EXPECT_EQ(w.Get<Listbox>("lstRows")->ListCount(), 2);
        EXPECT_EQ(w.Get<Listbox>("lstHeaded")->Heading(0), QStringLiteral("W"));
        EXPECT_EQ(w.Get<Listbox>("lstHeaded")->Row(0), QStringList({"cat", "3"}));
        EXPECT_TRUE(w.Get<RadioButton>("radYes")->Value());
        EXPECT_FALSE(w.Get<CheckBox>("chkFlag")->Value());
        EXPECT_EQ(w.Get<PopupMenu>("popKind")->ListIndex(), 2); // the later of two equal rows
        EXPECT_EQ(w.Get<Canvas>("cnvPicture")->HelpTag(), QStringLiteral("cat.jpg"));
        EXPECT_EQ(w.Get<MoviePlayer>("mpVideo")->HelpTag(), QStringLiteral("clip.mov"));
        driver.Push(QStringLiteral("btnOK"));
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(DictionaryUtils::DialogSaved());
    // Saving without edits gives back exactly the stored forms, and "Other", which no control
    // uses, survives.
    EXPECT_EQ(*d, before);
    // During and after the run, DialogSettings is the very dictionary passed in, and DialogDoc is
    // the null document that was given.
    EXPECT_EQ(DictionaryUtils::DialogSettings(), d);
    EXPECT_EQ(DictionaryUtils::DialogDoc(), nullptr);
}

// The edits touch every kind, and the cell edit left open is still saved. A quote is stored as
// "\q", a tab as "\t" and "\r" as "\n". Checking radNo makes "Yes" FALSE, the added row is
// appended after "cat", and the timer is never stored.
TEST_F(DialogRunner, SaveStoresWhatTheAuthorChangedInEachKindsForm) {
    const DictionaryPtr d = Stored();
    ASSERT_TRUE(Run(d, [](WindowDriver& driver) {
        driver.Tab("tabPages", 0)
            .Type("edtName", QStringLiteral("say \"hi\"\tnow"))
            .Type("txtNotes", QStringLiteral("a\rb"))
            .Check("chkFlag", true)
            .Check("radNo", true)
            .Choose("popKind", QStringLiteral("Include"))
            .Tab("tabPages", 1)
            .EditCell("lstRows", 0, 1, QStringLiteral("typed")); // still open when Save reads it
        driver.Window().Get<Listbox>("lstHeaded")->AddCells({"dog", "4"});
        driver.Tab("tabPages", 2);
        driver.Push(QStringLiteral("btnOK"));
    }));
    EXPECT_EQ(d->Value("CurrentTab"), QStringLiteral("2"));
    EXPECT_EQ(d->Value("Name"), QStringLiteral("say \\qhi\\q\\tnow"));
    EXPECT_EQ(d->Value("Notes"), QStringLiteral("a\\nb"));
    EXPECT_EQ(d->Value("Flag"), QStringLiteral("TRUE"));
    EXPECT_EQ(d->Value("Yes"), QStringLiteral("FALSE"));
    EXPECT_EQ(d->Value("IncludeOrSkip"), QStringLiteral("Include"));
    EXPECT_EQ(d->Value("Rows"), QStringLiteral("x") + kCell + "typed" + kRow + "y" + kCell + "2");
    EXPECT_EQ(d->Value("Headed"),
              QStringLiteral("W") + kCell + "C" + kRow + "cat" + kCell + "3" + kRow + "dog" + kCell + "4");
    EXPECT_EQ(d->Value("Other"), QStringLiteral("kept"));
    EXPECT_FALSE(d->HasKey("Tick"));
}

// Cancel, Escape and the close box all return false and leave the dictionary equal to the copy.
TEST_F(DialogRunner, CancelLeavesTheDictionaryAsItWas) {
    const DictionaryPtr d = Stored();
    const Dictionary before = *d;
    const bool saved = Run(d, [](WindowDriver& driver) {
        driver.Tab("tabPages", 0).Type("edtName", QStringLiteral("changed")).Check("chkFlag", true);
        driver.Push(QStringLiteral("btnDiscard"));
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(DictionaryUtils::DialogSaved());
    EXPECT_EQ(*d, before);

    // Escape and the close box are Cancel too.
    EXPECT_FALSE(Run(d, [](WindowDriver& driver) { driver.PressEscape(); }));
    EXPECT_FALSE(Run(d, [](WindowDriver& driver) { driver.CloseBox(); }));
    EXPECT_EQ(*d, before);
    // Save without a change: true, and the dictionary as it was.
    EXPECT_TRUE(Run(d, [](WindowDriver& driver) { driver.PressReturn(); }));
    EXPECT_EQ(*d, before);
}

// An empty dictionary leaves the design's values in the controls. Save then writes 11 keys in
// design order after WindowTitle: unbound controls, the timer and the removed label add none, and
// the empty Video comes out as an empty string.
TEST_F(DialogRunner, AnEmptyDictionaryLoadsNothingAndSaveFillsItWithTheDesign) {
    const DictionaryPtr d = NewDictionary();
    ASSERT_TRUE(Run(d, [](WindowDriver& driver) {
        EXPECT_EQ(driver.Window().Title(), QStringLiteral("Every Kind"));
        EXPECT_EQ(driver.Window().Get<TextField>("edtName")->Text(), QStringLiteral("designed"));
        driver.Push(QStringLiteral("btnOK"));
    }));
    QStringList keys = d->Keys();
    EXPECT_EQ(keys, QStringList({"WindowTitle", "CurrentTab", "Name", "Notes", "Flag", "Yes", "IncludeOrSkip", "Rows",
                                 "Headed", "Picture", "Video"}));
    EXPECT_EQ(d->Value("WindowTitle"), QStringLiteral("Every Kind"));
    EXPECT_EQ(d->Value("Name"), QStringLiteral("designed"));
    EXPECT_EQ(d->Value("Notes"), QStringLiteral("first\\nsecond"));
    EXPECT_EQ(d->Value("Flag"), QStringLiteral("TRUE"));
    EXPECT_EQ(d->Value("IncludeOrSkip"), QStringLiteral("Include"));
    EXPECT_EQ(d->Value("Rows"), QStringLiteral("a") + kCell + "1");
    EXPECT_EQ(d->Value("Headed"), QStringLiteral("Word") + kCell + "Count");
    EXPECT_EQ(d->Value("Picture"), QStringLiteral("designed.jpg"));
    EXPECT_EQ(d->Value("Video"), QString());
}

// Only "TRUE" sets a check box or radio button; "1", "yes" and "" leave it off. Unknown popup text
// picks row 0, and "Skip" picks row 2. A tab value out of range or not a number gives page 0, and
// an empty picture keeps the designed help tag.
TEST_F(DialogRunner, StoredTextsLoadByTheRulesOfEachKind) {
    struct Case {
        const char* key;
        QString stored;
        std::function<QString(Window&)> shown;
        QString expected;
    };
    const auto flag = [](Window& w) { return w.Get<CheckBox>("chkFlag")->Value() ? QStringLiteral("on") : QStringLiteral("off"); };
    const auto yes = [](Window& w) { return w.Get<RadioButton>("radYes")->Value() ? QStringLiteral("on") : QStringLiteral("off"); };
    const auto row = [](Window& w) { return QString::number(w.Get<PopupMenu>("popKind")->ListIndex()); };
    const auto tab = [](Window& w) { return QString::number(w.Get<TabPanel>("tabPages")->Value()); };
    const auto picture = [](Window& w) { return w.Get<Canvas>("cnvPicture")->HelpTag(); };
    const QList<Case> cases = {
        {"Flag", "TRUE", flag, "on"},          {"Flag", "FALSE", flag, "off"},
        {"Flag", "", flag, "off"},             {"Flag", "yes", flag, "off"},
        {"Yes", "TRUE", yes, "on"},            {"Yes", "1", yes, "off"},
        {"IncludeOrSkip", "Skip", row, "2"},   {"IncludeOrSkip", "Include", row, "0"},
        {"IncludeOrSkip", "Never", row, "0"},  {"CurrentTab", "2", tab, "2"},
        {"CurrentTab", "7", tab, "0"},         {"CurrentTab", "-1", tab, "0"},
        {"CurrentTab", "x", tab, "0"},         {"Picture", "", picture, "designed.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored.toStdString());
        // Each case loads one key into an otherwise empty dictionary and cancels, so RunDialog
        // returns false.
        const DictionaryPtr d = NewDictionary();
        d->SetValue(QString::fromLatin1(c.key), c.stored);
        QString shown;
        EXPECT_FALSE(Run(d, [&](WindowDriver& driver) {
            shown = c.shown(driver.Window());
            driver.Push(QStringLiteral("btnDiscard"));
        }));
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(DialogRunner, ControlsOfOtherKindsAreReportedOncePerDirectionAndTheTransferGoesOn) {
    const DictionaryPtr d = Stored();
    d->SetValue(QStringLiteral("Label"), QStringLiteral("x"));
    d->SetValue(QStringLiteral("Tick"), QStringLiteral("x"));
    ScriptWindow(QStringLiteral("wndKinds"), [](WindowDriver& driver) {
        EXPECT_EQ(driver.Window().Get<Canvas>("cnvPicture")->HelpTag(), QStringLiteral("cat.jpg")); // after the label
        driver.Push(QStringLiteral("btnOK"));
    });
    // With the label kept, both the label and the timer are bound with the value "x".
    auto w = std::make_unique<KindsDialog>(true);
    EXPECT_TRUE(DictionaryUtils::RunDialog(w.get(), QStringLiteral("wndKinds"), d, nullptr));
    const QList<MessageRequest>& shown = TestMessages().Requests();
    // Two controls of other kinds give one message when loading and one when saving, not one for
    // each control. The canvas after the label is still loaded, and the values of both keys stay
    // "x".
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].heading, QStringLiteral("DictionaryToWindow failed"));
    EXPECT_EQ(shown[0].message, QStringLiteral("DictionaryUtils DictionaryToWindow: bad control type."));
    EXPECT_EQ(shown[1].heading, QStringLiteral("WindowToDictionary failed."));
    EXPECT_EQ(shown[1].message,
              QStringLiteral("DictionaryUtils WindowToDictionary: error storing control settings -- bad control type."));
    EXPECT_EQ(d->Value("Label"), QStringLiteral("x"));
    EXPECT_EQ(d->Value("Tick"), QStringLiteral("x"));
}

TEST_F(DialogRunner, AMissingKeyDuringTheFillIsReportedAndStopsTheFill) {
    const DictionaryPtr d = Stored();
    ScriptWindow(QStringLiteral("wndKinds"), [](WindowDriver& driver) {
        Window& w = driver.Window();
        EXPECT_EQ(w.Get<TextField>("edtName")->Text(), QStringLiteral("tab\there")); // before the check box
        EXPECT_EQ(w.Get<PopupMenu>("popKind")->ListIndex(), 0);                     // after it: not filled
        driver.Push(QStringLiteral("btnDiscard"));
    });
    auto w = std::make_unique<KindsDialog>();
    // The check box's handler reads a setting that is not there, as a dialog's code might.
    w->Get<CheckBox>("chkFlag")->Action = [d] { d->Value(QStringLiteral("NoSuchKey")); };
    EXPECT_FALSE(DictionaryUtils::RunDialog(w.get(), QStringLiteral("wndKinds"), d, nullptr));
    const QList<MessageRequest>& shown = TestMessages().Requests();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].heading, QStringLiteral("Exception"));
    EXPECT_EQ(shown[0].message, QStringLiteral("DictionaryUtils DictionaryToWindow: missing property: Flag"));
}

TEST_F(DialogRunner, ANilWindowOrDictionaryIsReportedAndChangesNothing) {
    const DictionaryPtr kept = Stored();
    // This run sets DialogSettings to kept and DialogSaved to true; the bad calls below must leave
    // both as they are.
    ASSERT_TRUE(Run(kept, [](WindowDriver& driver) { driver.Push(QStringLiteral("btnOK")); }));
    KindsDialog w;
    EXPECT_FALSE(DictionaryUtils::RunDialog(nullptr, QStringLiteral("wndKinds"), NewDictionary(), nullptr));
    EXPECT_FALSE(DictionaryUtils::RunDialog(&w, QStringLiteral("wndKinds"), nullptr, nullptr));
    DictionaryUtils::GetDialogDefaults(nullptr, QStringLiteral("wndKinds"), NewDictionary(), nullptr);
    DictionaryUtils::GetDialogDefaults(&w, QStringLiteral("wndKinds"), nullptr, nullptr);
    QStringList messages;
    // Each message is flattened to its heading, a space and its text, so the four reports are
    // compared in order.
    for (const MessageRequest& r : TestMessages().Requests()) messages << r.heading + " " + r.message;
    EXPECT_EQ(messages, QStringList({"RunDialog failed. DictionaryUtils RunDialog: bad window",
                                     "RunDialog failed. DictionaryUtils RunDialog: bad dictionary",
                                     "GetDialogDefaults failed. DictionaryUtils GetDialogDefaults: bad window.",
                                     "GetDialogDefaults failed. DictionaryUtils GetDialogDefaults: bad dictionary."}));
    EXPECT_EQ(DictionaryUtils::DialogSettings(), kept);
    EXPECT_TRUE(DictionaryUtils::DialogSaved());
    EXPECT_FALSE(w.Closed()); // a bad dictionary leaves the window open
}

// GetDialogDefaults never shows the window but closes it. It stores the controls' current values,
// including text set by code, under the same 11 keys a Save of the design produces, and "Yes" is
// FALSE because radNo is designed checked.
TEST_F(DialogRunner, DefaultsAreTheDesignedValuesOfAWindowNeverShown) {
    const DictionaryPtr d = NewDictionary();
    KindsDialog w;
    w.Get<TextField>("edtName")->SetText(QStringLiteral("set by code"));
    DictionaryUtils::GetDialogDefaults(&w, QStringLiteral("wndKinds"), d, nullptr);
    EXPECT_TRUE(w.Closed());
    EXPECT_TRUE(TestModal().Shown().isEmpty());
    EXPECT_TRUE(DictionaryUtils::DialogSaved());
    EXPECT_EQ(d->Value("WindowTitle"), QStringLiteral("Every Kind"));
    EXPECT_EQ(d->Value("Name"), QStringLiteral("set by code"));
    EXPECT_EQ(d->Value("Yes"), QStringLiteral("FALSE"));
    EXPECT_EQ(d->Count(), 11);
}

TEST_F(DialogRunner, SavingWithoutADialogRunIsANilObject) {
    // With no dialog settings, WindowToDictionary throws NilObjectException.
    DictionaryUtils::SetDialogSettings(nullptr);
    KindsDialog w;
    EXPECT_THROW(DictionaryUtils::WindowToDictionary(&w, QStringLiteral("wndKinds")), NilObjectException);
}

TEST_F(DialogRunner, ADialogOpenedFromAnotherDoesNotTakeOverItsDictionaryOrDocument) {
    const DictionaryPtr outer = NewDictionary();
    const DictionaryPtr inner = NewDictionary();
    // Stand-ins for two documents: the runner only keeps and hands out the pointer.
    alignas(8) static char outerDocPlace[8], innerDocPlace[8];
    qDoc* const outerDoc = reinterpret_cast<qDoc*>(outerDocPlace);
    qDoc* const innerDoc = reinterpret_cast<qDoc*>(innerDocPlace);
    // The inner script is registered from inside the outer one, so it works the second wndKinds
    // window shown. While that window runs, DialogDoc is the inner document; once it returns, the
    // outer dictionary and document come back.
    ScriptWindow(QStringLiteral("wndKinds"), [&](WindowDriver& driver) {
        EXPECT_EQ(DictionaryUtils::DialogDoc(), outerDoc);
        ScriptWindow(QStringLiteral("wndKinds"), [&](WindowDriver& d2) {
            EXPECT_EQ(DictionaryUtils::DialogDoc(), innerDoc);
            d2.Type("edtName", QStringLiteral("inner"));
            d2.Push(QStringLiteral("btnOK"));
        });
        KindsDialog second;
        EXPECT_TRUE(DictionaryUtils::RunDialog(&second, QStringLiteral("wndKinds"), inner, innerDoc));
        EXPECT_EQ(DictionaryUtils::DialogDoc(), outerDoc);
        EXPECT_EQ(DictionaryUtils::DialogSettings(), outer);
        driver.Type("edtName", QStringLiteral("outer"));
        driver.Push(QStringLiteral("btnDiscard"));
    });
    KindsDialog first;
    EXPECT_FALSE(DictionaryUtils::RunDialog(&first, QStringLiteral("wndKinds"), outer, outerDoc));
    // The outer dialog was cancelled, so its dictionary stays empty, while the inner one saved
    // "inner" under Name.
    EXPECT_EQ(outer->Count(), 0);
    EXPECT_EQ(inner->Value("Name"), QStringLiteral("inner"));
    // The document is not kept beyond the dialog, so it can never outlive it.
    EXPECT_EQ(DictionaryUtils::DialogDoc(), nullptr);
}
