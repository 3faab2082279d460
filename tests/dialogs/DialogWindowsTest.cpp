/*
 * Checks that every settings dialog and item editor is registered, is made hidden with its title
 * and with Save and Cancel as default and cancel buttons, and is wired to the bindings file that
 * maps its value controls to settings keys. Dialogs are scripted with ScriptWindow and opened
 * through QuestionnaireUtils::EditorWindow, qItem::Create, EditConditions, EditTiming and the
 * section's EditTiming. The tests then check what lands in the settings dictionaries, including
 * WindowTitle and RecordResponse. Several loops are driven by the item kind table, so a kind added
 * there also needs an editor, a bindings section, a description control and an Add Item menu
 * entry. The modal seam records which windows were shown, letting tests confirm that unknown
 * classes and kinds show nothing.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "ProgramFixture.h"
#include "app/Install.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/ModalSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/Strings.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "framework/WindowFactory.h"
#include "item_editors/ItemEditors.h"
#include "settings_dialogs/SettingsDialogs.h"
#include "shell/IntegerField.h"
#include "shell/MenuMain.h"
#include "shell/QuandrixApp.h"
#include "shell/SettingsDialogRunner.h"
#include "support/WindowDriver.h"

using framework::Control;
using framework::DictionaryPtr;
using framework::Window;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

// One row of kDialogs: the window class passed to NewWindow and the title its window must show.
struct DialogClass {
    const char* className;
    const char* title;
};

// Every settings dialog and item editor: its class and its title.
const QList<DialogClass> kDialogs = {
    {"wndSection", "Section"},
    {"wndConditions", "Item Conditions"},
    {"wndTiming", "Item Timings"},
    {"wndPrefs", "Questionnaire Preferences"},
    {"wndText", "Text Message"},
    {"wndPicture", "Picture"},
    {"wndVideo", "Video"},
    {"wndMultiChoice", "Multiple-Choice Question"},
    {"wndPickAllThatApply", "Pick All That Apply Question"},
    {"wndRange", "Range-Response Question"},
    {"wndPickImage", "Pick Image Question"},
    {"wndTextResponse", "Text-Response Question"},
    {"wndKeystroke", "Keystroke Response"},
};

// The kinds whose values the dialog runner transfers.
bool TakesAValue(Control* c) {
    // The dialog runner transfers values only for these control kinds, so the bindings test skips
    // every other control, push buttons among them.
    return dynamic_cast<framework::TabPanel*>(c) || dynamic_cast<framework::TextField*>(c) ||
           dynamic_cast<framework::TextArea*>(c) || dynamic_cast<framework::Listbox*>(c) ||
           dynamic_cast<framework::RadioButton*>(c) || dynamic_cast<framework::CheckBox*>(c) ||
           dynamic_cast<framework::PopupMenu*>(c) || dynamic_cast<framework::Canvas*>(c) ||
           dynamic_cast<framework::MoviePlayer*>(c);
}

// The program as main() sets it up: the windows registered, the runner installed,
// and an application object with the bindings file loaded.
class DialogWindows : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Each test starts with a fresh document, so its section and Dirty flag start clean.
        UseDocument(std::make_unique<qDoc>());
    }
};

} // namespace

TEST_F(DialogWindows, EachDialogIsMadeHiddenWithItsTitleAndSaveAndCancel) {
    for (const DialogClass& c : kDialogs) {
        SCOPED_TRACE(c.className);
        // Windows are made hidden; showing them is left to whoever runs the dialog.
        std::unique_ptr<Window> w = framework::NewWindow(QString::fromLatin1(c.className));
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->ClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(w->Title(), QString::fromUtf8(c.title));
        // Save must be the default button and Cancel the cancel button, so Return saves and Escape
        // discards in every dialog.
        ASSERT_NE(w->DefaultButton(), nullptr);
        EXPECT_EQ(w->DefaultButton()->Name(), QStringLiteral("btnOK"));
        EXPECT_EQ(w->DefaultButton()->Caption(), QStringLiteral("Save"));
        ASSERT_NE(w->CancelButton(), nullptr);
        EXPECT_EQ(w->CancelButton()->Name(), QStringLiteral("btnDiscard"));
        EXPECT_EQ(w->CancelButton()->Caption(), QStringLiteral("Cancel"));
    }
    // An unknown class name yields no window at all.
    EXPECT_FALSE(framework::NewWindow(QStringLiteral("wndNoSuchDialog")));
}

TEST_F(DialogWindows, EveryValueControlHasItsBindingRowAndNoRowIsStale) {
    QSet<QString> controlKeys;
    // Walks every registered window class, not only kDialogs, and collects a case-folded key for
    // each visual value control.
    for (const QString& className : framework::WindowClasses()) {
        std::unique_ptr<Window> w = framework::NewWindow(className);
        for (Control* c : w->Controls()) {
            if (!c->IsVisual() || !TakesAValue(c)) continue;
            const QString key = QuandrixApp::BindingKey(className, *c);
            controlKeys.insert(key.toCaseFolded());
            // Controls whose design marks them unbound are still collected but need no binding
            // row.
            if (!c->Design().unbound) {
                EXPECT_FALSE(app->GetBinding(className, *c).isEmpty()) << "no binding row for " << key.toStdString();
            }
        }
    }
    // The reverse check: every row of the bindings file must name a control found above, compared
    // without case.
    app->ControlBindings->ForEach([&](const QString& key, const QString&) {
        EXPECT_TRUE(controlKeys.contains(key.toCaseFolded())) << "the row " << key.toStdString()
                                                              << " binds no value control of a window";
    });
    // A floor on the number of rows, so an empty or unloaded bindings file cannot pass both loops
    // vacuously.
    EXPECT_GT(app->ControlBindings->Count(), 40);
}

TEST_F(DialogWindows, TheEditorLookupMakesANewWindowOfTheKindsClass) {
    for (const ItemKind& row : ItemKinds::All()) {
        const QString& kind = row.name;
        SCOPED_TRACE(kind.toStdString());
        QString sectionName;
        // Lookup by a lowercased kind name must still find the editor. sectionName receives the
        // editor's class, which is also its section name in the bindings file.
        std::unique_ptr<Window> first = QuestionnaireUtils::EditorWindow(kind.toLower(), sectionName);
        ASSERT_TRUE(first);
        EXPECT_EQ(sectionName, row.editorClass);
        EXPECT_EQ(first->ClassName(), sectionName);
        EXPECT_FALSE(first->isVisible());
        QString again;
        std::unique_ptr<Window> second = QuestionnaireUtils::EditorWindow(kind, again);
        // A second lookup gives a distinct window, so editors are not shared between calls.
        EXPECT_NE(first.get(), second.get());
    }
    // An empty name, a dialog class and a kind's bare title that is not in the table all give no
    // window and reset sectionName to empty.
    for (const QString& other : {QString(), QStringLiteral("Section"), QStringLiteral("wndText")}) {
        QString sectionName = QStringLiteral("before");
        EXPECT_FALSE(QuestionnaireUtils::EditorWindow(other, sectionName));
        EXPECT_EQ(sectionName, QString());
    }
    // Looking up editors never shows a window.
    EXPECT_TRUE(framework::TestModal().Shown().isEmpty());
}

// Every kind of the table reaches all that serves it: an editor window from the
// lookup, with the kind's title and record-response box; a section of its own in
// the bindings file; one control bound to its description key; and its entry in
// the Add Item menu. A kind added to the table that misses one of them fails here.
TEST_F(DialogWindows, EveryItemKindResolvesEverywhere) {
    const MenuMain bar;
    // The bindings text is split on CR or LF so each "[class]" section header can be matched as a
    // whole line.
    const QStringList bindingLines = QuandrixApp::field_bindings().split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const ItemKind& kind : ItemKinds::All()) {
        SCOPED_TRACE(kind.name.toStdString());
        QString section;
        const std::unique_ptr<Window> editor = QuestionnaireUtils::EditorWindow(kind.name, section);
        ASSERT_TRUE(editor);
        EXPECT_EQ(section, kind.editorClass);
        EXPECT_EQ(editor->ClassName(), kind.editorClass);
        EXPECT_EQ(editor->Title(), kind.editorTitle);
        ASSERT_NE(editor->Get<framework::CheckBox>("chkRecordResponse"), nullptr);
        EXPECT_EQ(editor->Get<framework::CheckBox>("chkRecordResponse")->Value(), kind.recordsResponse);

        EXPECT_TRUE(bindingLines.contains(QLatin1Char('[') + kind.editorClass + QLatin1Char(']')));
        // Counts visual controls bound to the kind's description key, compared without case. A
        // kind with a key needs exactly one such control, a kind without a key none.
        int describing = 0;
        for (Control* c : editor->Controls())
            if (!kind.descriptionKey.isEmpty() && c->IsVisual()
                && framework::EqualsNoCase(app->GetBinding(section, *c), kind.descriptionKey))
                ++describing;
        EXPECT_EQ(describing, kind.descriptionKey.isEmpty() ? 0 : 1);

        // The menu entry is found by the kind's index in the table, so table order must follow Add
        // Item menu order.
        const framework::MenuItem* entry = bar.FindItem(QStringLiteral("AddAnItem"), kind.Index());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Parent()->Name(), QStringLiteral("QuestionnaireAddItem"));
        EXPECT_EQ(entry->Text(), kind.addItemCaption);
        EXPECT_EQ(entry->AutoEnable(), kind.addItemAutoEnable);
    }
    // The Add Item menu holds one entry per kind plus one more.
    EXPECT_EQ(bar.FindItem(QStringLiteral("QuestionnaireAddItem"))->Count(), ItemKinds::kCount + 1); // and a separator
}

TEST_F(DialogWindows, AnItemIsCreatedInItsEditorAndItsConditionsDialogTakesTheEditorsTitle) {
    ScriptWindow(QStringLiteral("wndMultiChoice"), [](WindowDriver& d) {
        // A new item's column name is proposed as "Untitled 1".
        EXPECT_EQ(d.Window().Get<framework::TextField>("edtColumnName")->Text(), QStringLiteral("Untitled 1"));
        d.Type("edtQuestion", QStringLiteral("Which?\rPick one."));
        d.Window().Get<framework::Listbox>("lstOptions")->AddCells({"1", "Yes"});
        d.Window().Get<framework::Listbox>("lstOptions")->AddCells({"2", "No"});
        d.Push("btnOK");
    });
    auto item = std::make_shared<qItem>(section.get());
    ASSERT_TRUE(item->Create(QStringLiteral("Multiple-Choice Question")));
    const DictionaryPtr& s = item->GetSettings();
    EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Multiple-Choice Question"));
    // The carriage return typed in the question is stored as a backslash followed by n.
    EXPECT_EQ(s->Value("QuestionText"), QStringLiteral("Which?\\nPick one."));
    EXPECT_EQ(s->Value("RecordResponse"), QStringLiteral("TRUE"));
    // Option rows are stored with the same cell and row separators the condition lists use.
    EXPECT_EQ(s->Value("Options"), QStringLiteral("1") + QChar(4) + "Yes" + QChar(5) + "2" + QChar(4) + "No");
    EXPECT_TRUE(item->RecordResponse);
    EXPECT_TRUE(doc->Dirty);

    ScriptWindow(QStringLiteral("wndConditions"), [](WindowDriver& d) {
        // The conditions dialog opens with the title saved from the editor, not its own "Item
        // Conditions", and saving keeps that title.
        EXPECT_EQ(d.Window().Title(), QStringLiteral("Multiple-Choice Question"));
        d.Choose("popIncludeSkip", QStringLiteral("Skip")).Choose("popOneAll", QStringLiteral("All"));
        d.Push("btnOK");
    });
    EXPECT_TRUE(item->EditConditions());
    EXPECT_EQ(s->Value("IncludeOrSkip"), QStringLiteral("Skip"));
    EXPECT_EQ(s->Value("OneOrAll"), QStringLiteral("All"));
    EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Multiple-Choice Question"));

    ScriptWindow(QStringLiteral("wndTiming"), [](WindowDriver& d) {
        d.Choose("popInitialState", QStringLiteral("Initially Hidden"));
        d.Push("btnDiscard");
    });
    // The copy is taken before EditTiming runs, so the comparison shows that a cancelled timing
    // dialog changed nothing.
    const framework::Dictionary before = *s;
    EXPECT_FALSE(item->EditTiming());
    EXPECT_EQ(*s, before);
    // The modal seam saw exactly these three windows, in this order.
    EXPECT_EQ(framework::TestModal().Shown(), QStringList({"wndMultiChoice", "wndConditions", "wndTiming"}));
}

TEST_F(DialogWindows, TheDialogsWithoutASavedTitleKeepTheirOwnAndStoreIt) {
    auto item = std::make_shared<qItem>(section.get());
    const DictionaryPtr settings = framework::NewDictionary();
    // Only ItemType gets a value. No WindowTitle is stored, so the conditions dialog keeps its own
    // title and saving stores it.
    for (const char* key : {"ItemType", "Text", "ColumnName", "RecordResponse"})
        settings->SetValue(QString::fromLatin1(key), key == std::string("ItemType") ? QStringLiteral("Text") : QString());
    item->FromDictionary(settings);
    ScriptWindow(QStringLiteral("wndConditions"), [](WindowDriver& d) {
        EXPECT_EQ(d.Window().Title(), QStringLiteral("Item Conditions"));
        d.Push("btnOK");
    });
    EXPECT_TRUE(item->EditConditions());
    EXPECT_EQ(item->GetSettings()->Value("WindowTitle"), QStringLiteral("Item Conditions"));
}

TEST_F(DialogWindows, OnlyTheQuestionEditorsRecordAResponse) {
    for (const ItemKind& row : ItemKinds::All()) {
        const QString& kind = row.name;
        SCOPED_TRACE(kind.toStdString());
        const QString& cls = row.editorClass;
        ScriptWindow(cls, [](WindowDriver& d) {
            // The picture and video editors save only an item that names its media.
            if (d.Window().Find(QStringLiteral("chkLoadFileByName")) != nullptr) {
                d.Check("chkLoadFileByName", true).Type("edtFileName", QStringLiteral("clip"));
                framework::TestClock().AdvanceMilliseconds(100);
            }
            // The question editors save only a complete item.
            if (auto* question = dynamic_cast<framework::TextArea*>(d.Window().Find(QStringLiteral("edtQuestion"))))
                question->SetText(QStringLiteral("Which?"));
            // Two options are added wherever the editor has an options list.
            if (auto* options = dynamic_cast<framework::Listbox*>(d.Window().Find(QStringLiteral("lstOptions"))))
                for (const char* option : {"1", "2"}) options->AddCells({QString::fromLatin1(option), QString::fromLatin1(option)});
            // Save pushed (Return would be a line end in the text editor's text).
            d.Push("btnOK");
        });
        auto item = std::make_shared<qItem>(section.get());
        ASSERT_TRUE(item->Create(kind));
        // Every kind except Text, Picture and Video counts as a question and must store
        // RecordResponse TRUE.
        const bool question = kind != "Text" && kind != "Picture" && kind != "Video";
        EXPECT_EQ(item->GetSettings()->Value("RecordResponse"), question ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        // The saved title equals the one a fresh window of the same editor class shows.
        EXPECT_EQ(item->GetSettings()->Value("WindowTitle"), framework::NewWindow(cls)->Title());
    }
}

TEST_F(DialogWindows, TheSectionDialogOpensOnTheAskedTabAndKeepsThePasswordMasked) {
    // In the stored iteration data the first row gives the column headings, so "cat" and "3"
    // appear as row 0 under "Word" and "Count".
    section->GetSettings()->SetValue(QStringLiteral("IterationData"),
                                     QStringLiteral("Word") + QChar(4) + "Count" + QChar(5) + "cat" + QChar(4) + "3");
    section->GetSettings()->SetValue(QStringLiteral("Password"), QStringLiteral("Secret"));
    ScriptWindow(QStringLiteral("wndSection"), [](WindowDriver& d) {
        Window& w = d.Window();
        EXPECT_EQ(w.Get<framework::TabPanel>("tabPropertySet")->Value(), 1);
        EXPECT_EQ(w.Get<framework::TabPanel>("tabPropertySet")->Caption(3), QStringLiteral("Advanced"));
        auto* data = w.Get<framework::Listbox>("lstIterationData");
        EXPECT_EQ(data->ColumnCount(), 2);
        EXPECT_EQ(data->Heading(1), QStringLiteral("Count"));
        EXPECT_EQ(data->Row(0), QStringList({"cat", "3"}));
        d.Tab("tabPropertySet", 3);
        EXPECT_TRUE(w.Get<framework::TextField>("edtPassword")->Masked());
        d.Check("chkRequirePassword", true);
        framework::TestClock().AdvanceMilliseconds(100);
        // The verify text differs from the password only in case; the saved Password is still
        // "Other".
        d.Type("edtPassword", QStringLiteral("Other")).Type("edtPasswordVerify", QStringLiteral("other"));
        framework::TestClock().AdvanceMilliseconds(100);
        d.Tab("tabPropertySet", 2).Check("chkIterate", true).Choose("popIterationOrder", QStringLiteral("In Reverse Order"));
        d.Push("btnOK");
    });
    // The section dialog is reached through the section's EditTiming.
    EXPECT_TRUE(section->EditTiming());
    const DictionaryPtr& s = section->GetSettings();
    // The tab left open when Save was pushed, 2, is saved as CurrentTab.
    EXPECT_EQ(s->Value("CurrentTab"), QStringLiteral("2"));
    EXPECT_EQ(s->Value("PasswordRequired"), QStringLiteral("TRUE"));
    EXPECT_EQ(s->Value("Password"), QStringLiteral("Other"));
    EXPECT_EQ(s->Value("Iterate"), QStringLiteral("TRUE"));
    EXPECT_EQ(s->Value("IterationOrder"), QStringLiteral("In Reverse Order"));
    // The iteration data passes through the dialog unchanged.
    EXPECT_EQ(s->Value("IterationData"), QStringLiteral("Word") + QChar(4) + "Count" + QChar(5) + "cat" + QChar(4) + "3");
    EXPECT_EQ(s->Value("WindowTitle"), QStringLiteral("Section"));
}

TEST_F(DialogWindows, AClassWithoutAWindowShowsNothingAndIsNotSaved) {
    const DictionaryPtr d = framework::NewDictionary();
    // Both the direct runner and the runner installed in DocumentHooks return false for an unknown
    // class and leave the dictionary empty.
    EXPECT_FALSE(RunSettingsDialog(QStringLiteral("wndNoSuchDialog"), d, doc.get()));
    EXPECT_FALSE(DocumentHooks::GetSettingsDialogRunner()(QStringLiteral("wndPrefsMissing"), d, nullptr));
    EXPECT_EQ(d->Count(), 0);
    EXPECT_TRUE(framework::TestModal().Shown().isEmpty());
    qItem item(section.get());
    // Creating an item of an unknown kind fails before any window is shown.
    EXPECT_FALSE(item.Create(QStringLiteral("No Such Kind")));
    EXPECT_TRUE(framework::TestModal().Shown().isEmpty());
}

TEST_F(DialogWindows, TheRangeEditorsNumberFieldsTravelAsTextFields) {
    ScriptWindow(QStringLiteral("wndRange"), [](WindowDriver& d) {
        // The minimum field is an IntegerField, yet its value is stored as text, as the checks
        // below show.
        EXPECT_NE(dynamic_cast<IntegerField*>(d.Window().Find(QStringLiteral("edtValueMin"))), nullptr);
        d.Type("edtValueMin", QStringLiteral("-3")).Type("edtValueMax", QString());
        d.Type("edtQuestion", QStringLiteral("How much?"));
        d.Push("btnOK");
    });
    auto item = std::make_shared<qItem>(section.get());
    ASSERT_TRUE(item->Create(QStringLiteral("Range-Response Question")));
    EXPECT_EQ(item->GetSettings()->Value("ValueMin"), QStringLiteral("-3"));
    EXPECT_EQ(item->GetSettings()->Value("ValueMax"), QStringLiteral("0")); // an emptied number field holds 0
}
