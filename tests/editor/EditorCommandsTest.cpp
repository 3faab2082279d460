// The editor's editing commands on a document shown in a structure list: what
// each does to the document, the list and the selection, the undo snapshot it
// writes, its refusals and confirmations, and undo back to the start giving the
// questionnaire back byte for byte.

#include <QWidget>

#include "document/DocumentHooks.h"
#include "document/FakeDialogRunner.h"
#include "document/ItemKinds.h"
#include "document/Scrap.h"
#include "document/StructureFixture.h"
#include "editor/EditorCommands.h"
#include "editor/SelectRows.h"
#include "editor/StructureList.h"
#include "support/ShownDocument.h"
#include "support/ShownReport.h"

namespace shown = testsupport::shown;

namespace {

using structuretest::Build;
using structuretest::Layout;
using structuretest::SectionText;
using structuretest::Shown;

// The questionnaire file's text, readable in a failure: BEL shown as "|", CR as a line end.
QString Readable(const QByteArray& bytes) {
    // The replacements run on the decoded text, so a failing comparison prints the file one record
    // per line instead of as a single line of control characters.
    return QString::fromUtf8(bytes).replace(QChar(7), QLatin1Char('|')).replace(QChar(13), QStringLiteral("\n---\n"));
}

// Builds on DocumentTest, which supplies `doc`. The fixture shows that document in a StructureList
// inside a host widget, and drives it through an EditorCommands bound to the document and the
// list. Each test then checks what a command did to the layout, the current row, Dirty, the undo
// count and the messages shown.
class EditorCommandsTest : public structuretest::DocumentTest {
protected:
    // The base SetUp has to run first because it creates `doc`, which the list and the commands
    // are then given. The list is a Qt child of `host`, so `host` owns it and deletes it.
    void SetUp() override {
        DocumentTest::SetUp();
        docPtr = doc.get();
        host = std::make_unique<QWidget>();
        host->resize(962, 481);
        list = new StructureList(host.get());
        list->setGeometry(0, 0, 962, 481);
        list->SetDocument(docPtr);
        // Counts each time the list reports a rebuild. Show resets the count, so each test sees
        // only the rebuilds its own command causes.
        list->Rebuilt = [this] { ++rebuilds; };
        // `docPtr` is a fixture member rather than a local, so the failure test can set it to null
        // and back while `commands` exists.
        commands = std::make_unique<EditorCommands>(docPtr, *list);
        // Scrap::Current() is one clipboard shared across tests, so each test starts with it
        // empty.
        Scrap::Current().Clear();
    }
    // The clipboard and the settings-dialog hook are global, so they are reset here for the next
    // test. `commands` is destroyed before `host`, which owns the list it was given, and the base
    // tear-down runs last because it owns `doc`.
    void TearDown() override {
        Scrap::Current().Clear();
        DocumentHooks::SetQuestionnaireSettingsDialog(nullptr);
        commands.reset();
        host.reset();
        DocumentTest::TearDown();
    }

    // A document of that layout (StructureFixture.h), unchanged, its state the
    // latest undo snapshot, shown with nothing selected.
    void Show(const QString& layout) {
        Build(*doc, layout);
        // As a questionnaire the program has stored and opened again: the
        // settings read back take in the file's header key (and the empty key
        // after it) once, and from then on read back as written.
        for (int round = 0; round < 2; ++round) ASSERT_TRUE(shown::LoadFromBytes(*doc, doc->AsUtf8(), "form.qdx"));
        doc->FocusItem(-1, -1);
        // The baseline snapshot is taken before `undoStart` is read, so Snapshots() counts only
        // what the command under test writes. Dirty is cleared afterwards so each Dirty check
        // reflects only that command.
        shown::UndoSave(*doc);
        doc->Dirty = false;
        list->UpdateList();
        undoStart = doc->GetUndoCurrent();
        // Reset after UpdateList, so any rebuild caused by setting up the document is not counted.
        rebuilds = 0;
        // Clears what was recorded while loading, so Shown() lists only the messages of the
        // command under test.
        framework::TestMessages().ClearRecorded();
    }

    // Keys name rows as the cases use them: "1" is the section at index 1, and "1,2" is item 2 of
    // that section. An empty list selects nothing.
    void Select(const QStringList& keys) { editortest::SelectRows(*list, keys); }

    // Returns an empty string when the list has no current row (ListIndex below zero); otherwise
    // it returns the key of the current row.
    QString SelectedKey() const { return list->ListIndex() < 0 ? QString() : list->RowKey(list->ListIndex()); }
    // One command that writes one snapshot gives 1; a refused or cancelled command gives 0.
    int Snapshots() const { return doc->GetUndoCurrent() - undoStart; }

    // The clipboard filled with copies of sections made from a layout and of
    // items of those column names ("x,y").
    void Clip(const QString& sectionLayout, const QString& itemNames) {
        // `made` owns every section built here until Fill returns. The raw pointers in `sections`
        // and `items` point into it, so it must live for the whole call.
        QList<qSectionPtr> made;
        QList<const qSection*> sections;
        QList<const qItem*> items;
        // Each space-separated part becomes one section. For example, Clip("A B", "x") puts
        // sections A and B plus the item x on the clipboard, while Clip("", "") leaves both lists
        // empty.
        for (const QString& part : sectionLayout.split(' ', Qt::SkipEmptyParts)) {
            made.append(structuretest::MakeSection(doc.get(), part));
            sections.append(made.last().get());
        }
        if (!itemNames.isEmpty()) {
            // Items need a section to be made in, so they are built inside a throwaway section
            // "X", and only its items go on the clipboard.
            made.append(structuretest::MakeSection(doc.get(), "X:" + itemNames));
            for (const qItemPtr& item : made.last()->Items) items.append(item.get());
        }
        Scrap::Current().Fill(sections, items, testsupport::ShownReport());
    }

    // Records each dialog a command asks for. A test queues Save (with the values the dialog
    // returns) or Cancel before the command, then reads `calls` afterwards.
    documenttest::FakeDialogRunner dialogs;
    qDoc* docPtr = nullptr;
    std::unique_ptr<QWidget> host;
    StructureList* list = nullptr;
    std::unique_ptr<EditorCommands> commands;
    int rebuilds = 0;
    qint32 undoStart = 0;
};

// ---- adding ----------------------------------------------------------------------------

TEST_F(EditorCommandsTest, AddItemPlacesTheSavedItemBySelection) {
    // `entry` indexes ItemKinds::All(), and `selected` is the current row after a rebuild. `type`
    // is the first cell of that row, which the test expects to name the new item's kind.
    struct Case {
        QStringList selection;
        int entry;  // of the Add Item submenu
        bool save;
        QString layout, selected, type;
    } cases[] = {
        // A section row: appended; a collapsed section shows expanded.
        {{"1"}, 2, true, "A B*:a,b,c,new C:d", "1,3", "Video"},
        {{"2"}, 0, true, "A B*:a,b,c C*:d,new", "2,1", "Text"},
        // An item row: just after it.
        {{"1,1"}, 7, true, "A B*:a,b,new,c C:d", "1,2", "Text-Response Question"},
        // Several rows: first in the current row's section.
        {{"1,1", "1,2"}, 0, true, "A B*:new,a,b,c C:d", "1,0", "Text"},
        // Cancelled: nothing changes and the selection stays, also after a rebuild.
        {{"1,1"}, 0, false, "A B*:a,b,c C:d", "1,1", ""},
    };
    // Each case starts from the same freshly shown document, so no case sees the changes of
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Show("A B*:a,b,c C:d");
        Select(c.selection);
        if (c.save)
            dialogs.Save({{"ColumnName", "new"}, {"RecordResponse", "TRUE"}});
        else
            dialogs.Cancel();
        commands->AddAnItem(c.entry);
        // The dialog opened must be the editor window class of the kind at that submenu index.
        // This check holds for cancelled cases too.
        EXPECT_EQ(dialogs.calls.last().windowClass, ItemKinds::EditorClass(ItemKinds::All()[c.entry].name));
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(Snapshots(), c.save ? 1 : 0);
        EXPECT_EQ(doc->Dirty, c.save);
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc));
        // Rebuilding before reading the current row checks that the selection survives a rebuild,
        // including in the cancelled case.
        list->UpdateList();
        EXPECT_EQ(SelectedKey(), c.selected);
        if (c.save) EXPECT_EQ(list->Cell(list->ListIndex(), 0), c.type);
    }

    // Nothing selected: a note, and no editor opens.
    Show("A");
    // The call count is taken first, so the check below proves that no editor was opened.
    const qsizetype calls = dialogs.calls.size();
    commands->AddItem("Text");
    EXPECT_EQ(Shown(), QStringList({"Please select a section...|Cannot add an item if no section is selected."}));
    EXPECT_EQ(dialogs.calls.size(), calls);
    EXPECT_EQ(Snapshots(), 0);

    // The kind each entry's caption names.
    const std::pair<QString, QString> captions[] = {{"Video / Audio", "Video"},
                                                    {"Text", "Text"},
                                                    {"Multiple-Choice Question", "Multiple-Choice Question"},
                                                    {"Keystroke Response", "Keystroke Response"},
                                                    {"Video", "Video"},
                                                    {"Sound", ""}};
    // A caption naming two kinds, "Video / Audio", maps to "Video", and a caption naming no kind
    // ("Sound") maps to an empty string.
    for (const auto& [caption, kind] : captions) EXPECT_EQ(EditorCommands::KindOfAddItemCaption(caption), kind);
}

TEST_F(EditorCommandsTest, AddSectionGoesAfterTheCurrentSectionAndCanBeUndoneOnItsOwn) {
    // For example, selecting "0,4" (item e of A) puts N right after A, giving "A*:a,b,c,d,e N B"
    // with N's row "1" current. Selecting nothing appends N, which becomes row "2". Cancelling
    // leaves "0,4" selected.
    struct Case {
        QStringList selection;
        bool save;
        QString layout, selected;
    } cases[] = {
        {{}, true, "A*:a,b,c,d,e B N", "2"},
        {{"0,4"}, true, "A*:a,b,c,d,e N B", "1"},
        {{"1"}, true, "A*:a,b,c,d,e B N", "2"},
        {{"0,4"}, false, "A*:a,b,c,d,e B", "0,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Show("A*:a,b,c,d,e B");
        // Captured after Show, so a single Undo is compared against the document as it was before
        // the command.
        const QString before = Readable(doc->AsUtf8());
        Select(c.selection);
        if (c.save)
            dialogs.Save({{"SectionName", "N"}});
        else
            dialogs.Cancel();
        commands->AddSection();
        EXPECT_EQ(dialogs.calls.last().windowClass, "wndSection");
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(SelectedKey(), c.selected);
        EXPECT_EQ(doc->Dirty, c.save);
        EXPECT_EQ(Snapshots(), c.save ? 1 : 0);
        if (c.save) {
            // One Undo is enough because the add wrote exactly one snapshot.
            commands->Undo();
            EXPECT_EQ(Readable(doc->AsUtf8()), before);
        }
    }
}

// ---- clipboard -----------------------------------------------------------------------------

TEST_F(EditorCommandsTest, CopyTakesSelectedSectionsWholeAndItemsOutsideThem) {
    Show("S0 S1*:a,b S2:x S3*:c,d,e");
    // Each copy on the clipboard must be detached, with no owning document or section, and is
    // listed as section text or "item " plus its text.
    auto clip = [] {
        QStringList out;
        for (const qSectionPtr& s : Scrap::Current().ScrapSections) {
            EXPECT_EQ(s->MyDoc, nullptr);
            out << SectionText(*s);
        }
        for (const qItemPtr& item : Scrap::Current().ScrapItems) {
            EXPECT_EQ(item->MySection, nullptr);
            out << "item " + structuretest::ItemText(*item);
        }
        return out;
    };
    // The item row under the selected section adds nothing of its own.
    Select({"1", "1,0", "3,2"});
    // Item a is under the selected S1 and so adds nothing of its own. Item e, "3,2", comes from an
    // unselected section and is copied as a loose item.
    commands->CopySelection();
    EXPECT_EQ(clip(), QStringList({"S1*:a,b", "item e"}));
    // A collapsed section brings all its items.
    Select({"2"});
    // S2 is collapsed, so its item x has no row of its own, yet the copy still includes it.
    commands->CopySelection();
    EXPECT_EQ(clip(), QStringList({"S2:x"}));
    // Nothing selected: refused, the clipboard keeps what it held.
    Select({});
    commands->CopySelection();
    EXPECT_EQ(Shown(), QStringList({"Copy failed.|No section or item selected."}));
    EXPECT_EQ(clip(), QStringList({"S2:x"}));

    // Copying changes neither the document nor the history.
    EXPECT_EQ(Layout(*doc), "S0 S1*:a,b S2:x S3*:c,d,e");
    EXPECT_FALSE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 0);
    // Zero rebuilds shows that copying leaves the list alone as well.
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(EditorCommandsTest, PastePlacesTheClipboardByTheSelection) {
    // The cases trace placement. Items pasted on the expanded Q's row go first in Q; on the
    // collapsed R they go last and R opens. On an item row they go just after that item, and with
    // several rows first in the current row's section. Sections go right after the current
    // section.
    struct Case {
        QString items, sections;  // on the clipboard
        QStringList selection;
        QString layout, message;
    } cases[] = {
        {"x,y", "", {"1"}, "P Q*:x,y,a,b R:c", ""},
        {"x,y", "", {"2"}, "P Q*:a,b R*:c,x,y", ""},
        {"x", "", {"1,0"}, "P Q*:a,x,b R:c", ""},
        {"x", "", {"1,0", "1,1"}, "P Q*:x,a,b R:c", ""},
        // Several sections keep their clipboard order.
        {"", "A B", {"1"}, "P Q*:a,b A B R:c", ""},
        {"x", "A", {"1,1"}, "P Q*:a,b,x A R:c", ""},
        // Refusals still rebuild and write a snapshot.
        {"x", "", {}, "P Q*:a,b R:c", "Paste failed.|No section or item selected."},
        {"", "", {"0"}, "P Q*:a,b R:c", "Paste failed.|Nothing to paste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Show("P Q*:a,b R:c");
        Clip(c.sections, c.items);
        Select(c.selection);
        // Cleared after Clip, so the check covers only messages from Paste.
        framework::TestMessages().ClearRecorded();
        commands->Paste();
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(Shown(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        EXPECT_EQ(doc->Dirty, c.message.isEmpty());
        // Every case, refusals included, writes one snapshot and rebuilds the list once. Dirty is
        // set only when nothing was refused.
        EXPECT_EQ(Snapshots(), 1);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc));
    }
}

TEST_F(EditorCommandsTest, CutThenPasteBringsTheSectionBackWithItsItems) {
    // Selecting A together with its own item cuts A once, items and all, leaving "B*:c C". Index 1
    // then refers to C, so the paste lands after C.
    Show("A*:a,b B*:c C");
    Select({"0", "0,0"});
    commands->Cut();
    EXPECT_EQ(Layout(*doc), "B*:c C");
    EXPECT_EQ(Snapshots(), 1);
    Select({"1"});
    commands->Paste();
    EXPECT_EQ(Layout(*doc), "B*:c C A*:a,b");
    // The clipboard is left as it was: a second paste, whose column names are
    // taken, offers to rename them.
    framework::TestMessages().QueueAnswer("No to All");
    commands->Paste();
    EXPECT_EQ(Layout(*doc), "B*:c C A*:a,b A*:a,b");
    EXPECT_EQ(Shown().last(), "Rename Column|\"a\" is used more than once as a column name. Would you like to rename this item?");
    // Three snapshots: the cut and the two pastes.
    EXPECT_EQ(Snapshots(), 3);
}

// ---- deleting ---------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, DeleteRemovesTheSelectedRowsWithOneSnapshot) {
    // Selecting only items leaves their sections in place, still open and now empty ("A* B* C").
    // An empty selection still writes a snapshot.
    struct Case {
        QStringList selection;
        QString layout;
    } cases[] = {
        {{"0", "0,0", "0,1"}, "B*:c C"},
        {{"0,1", "2"}, "A*:a B*:c"},
        {{"0,0", "0,1", "1,0"}, "A* B* C"},
        {{"0", "1", "2"}, ""},
        {{}, "A*:a,b B*:c C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Show("A*:a,b B*:c C");
        const QString before = Readable(doc->AsUtf8());
        Select(c.selection);
        commands->DeleteSelection();
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(doc->Dirty, !c.selection.isEmpty());
        EXPECT_EQ(Snapshots(), 1);
        EXPECT_TRUE(Shown().isEmpty());
        // One undo step gives the questionnaire back (and, with nothing selected,
        // changes nothing).
        commands->Undo();
        // Even with nothing selected, the snapshot was written, so the Undo undoes exactly that
        // no-op and the bytes match.
        EXPECT_EQ(Readable(doc->AsUtf8()), before);
    }

    // A questionnaire without sections takes a new one at the end.
    Show("");
    // With zero sections and nothing selected, the new section is the first and becomes row "0".
    dialogs.Save({{"SectionName", "N"}});
    commands->AddSection();
    EXPECT_EQ(Layout(*doc), "N");
    EXPECT_EQ(SelectedKey(), "0");
}

TEST_F(EditorCommandsTest, TheToolbarsDeleteAsksUnlessShiftIsDown) {
    const QString question = "Delete|Are you sure you want to delete the selection?\r\r"
                             "(Hold down shift to avoid this dialog in future.)";
    // With an empty selection, the "Yes" case is still asked and still writes one snapshot,
    // matching DeleteSelection on nothing. "No" leaves the document unchanged and writes nothing.
    struct Case {
        bool shift;
        QString answer;  // "" when no question is expected
        QStringList selection;
        QString layout;
        int snapshots;
    } cases[] = {
        {true, "", {"0"}, "B", 1},
        {false, "Yes", {"0"}, "B", 1},
        {false, "No", {"0"}, "A B", 0},
        {false, "Yes", {}, "A B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        Show("A B");
        Select(c.selection);
        // An answer is queued only where the question is expected, so an unexpected question would
        // show up in the Shown() check.
        if (!c.answer.isEmpty()) framework::TestMessages().QueueAnswer(c.answer);
        commands->ConfirmAndDeleteSelection(c.shift);
        EXPECT_EQ(Shown(), c.answer.isEmpty() ? QStringList() : QStringList({question}));
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(Snapshots(), c.snapshots);
    }
}

// ---- duplicating ---------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, DuplicatePutsTheCopyFirstAndRenamesOnlyItsColumns) {
    Show("A B:p,q C*:r");
    // The copy of B is inserted at index 1, ahead of the original, and only the copy's columns
    // take the new names. The original at index 2 keeps p and q.
    Select({"1"});
    framework::TestMessages().QueueAnswer("Yes to All");
    commands->Duplicate();
    ASSERT_EQ(doc->Sections.size(), 4);
    EXPECT_EQ(SectionText(*doc->Sections[1]), "B:Untitled 1,Untitled 2");
    EXPECT_EQ(SectionText(*doc->Sections[2]), "B:p,q");
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 1);

    // An item: the copy just before it; declining the rename keeps the name.
    Show("A B:p,q C*:r");
    // Duplicating item r puts the copy before it, and "No" keeps the copy named r. The current key
    // stays "2,0".
    Select({"2,0"});
    framework::TestMessages().QueueAnswer("No");
    commands->Duplicate();
    EXPECT_EQ(Layout(*doc), "A B:p,q C*:r,r");
    EXPECT_EQ(SelectedKey(), "2,0");
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 1);

    // Nothing selected: refused, nothing written.
    Show("A");
    // Nothing is selected after Show, so Duplicate refuses without writing a snapshot or setting
    // Dirty.
    commands->Duplicate();
    EXPECT_EQ(Shown(), QStringList({"Duplicate failed.|No section or item selected."}));
    EXPECT_FALSE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 0);
}

// ---- dialogs -----------------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, EditingCommandsOpenTheDialogOfTheSelectedRow) {
    enum Command { Edit, Conditions, Timing };
    const QString text = ItemKinds::EditorClass("Text");
    // Edit with nothing or several rows opens nothing and shows no message. Conditions with
    // nothing and Timing with several rows show kSelectFirst instead. On a section row, Conditions
    // and Timing open the section editor with CurrentTab "0" and "1" respectively.
    struct Case {
        Command command;
        QStringList selection;
        QString dialog, tab;  // "" for no dialog; the section editor's page
        bool message;         // the plain "select first" message
    } cases[] = {
        {Edit, {"0"}, "wndSection", "", false},
        {Edit, {"0,0"}, text, "", false},
        {Edit, {}, "", "", false},
        {Edit, {"0,0", "1"}, "", "", false},
        {Conditions, {"1"}, "wndSection", "0", false},
        {Conditions, {"0,0"}, "wndConditions", "", false},
        {Conditions, {}, "", "", true},
        {Timing, {"0"}, "wndSection", "1", false},
        {Timing, {"0,0"}, "wndTiming", "", false},
        {Timing, {"0,0", "1"}, "", "", true},
    };
    // Every case runs once with the dialog saved and once cancelled. The saved "Marked" value only
    // has to make the save a change.
    for (bool save : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.command << " " << c.dialog.toStdString() << " save " << save);
            Show("A*:a B");
            Select(c.selection);
            // Cleared because Show does not touch `calls`, so the count below covers this command
            // alone.
            dialogs.calls.clear();
            if (save)
                dialogs.Save({{"Marked", "yes"}});
            else
                dialogs.Cancel();
            if (c.command == Edit) commands->EditSelected();
            if (c.command == Conditions) commands->EditConditions();
            if (c.command == Timing) commands->EditTiming();
            const bool opened = !c.dialog.isEmpty();
            ASSERT_EQ(dialogs.calls.size(), opened ? 1 : 0);
            if (opened) {
                EXPECT_EQ(dialogs.calls[0].windowClass, c.dialog);
                EXPECT_EQ(dialogs.calls[0].seen.Lookup("CurrentTab"), c.tab);
            }
            const QList<framework::MessageRequest>& shown = framework::TestMessages().Requests();
            ASSERT_EQ(shown.size(), c.message ? 1 : 0);
            if (c.message) {
                EXPECT_EQ(shown[0].kind, framework::MessageKind::Other);
                EXPECT_EQ(shown[0].message, EditorCommands::kSelectFirst);
            }
            // Only an opened and saved dialog counts as a change: Dirty, one snapshot and one
            // rebuild. Every other combination must leave all three untouched.
            const bool changed = opened && save;
            EXPECT_EQ(doc->Dirty, changed);
            EXPECT_EQ(Snapshots(), changed ? 1 : 0);
            EXPECT_EQ(rebuilds, changed ? 1 : 0);
        }
    }
}

TEST_F(EditorCommandsTest, SettingsSavedWriteOneSnapshot) {
    bool save = false;
    // The hook reads `save` by reference, so each round's value applies. It changes a setting only
    // when it reports saving.
    DocumentHooks::SetQuestionnaireSettingsDialog([&](qDoc& d) {
        if (save) d.Settings->SetValue("ShowProgress", "TRUE");
        return save;
    });
    for (bool s : {false, true}) {
        Show("A");
        save = s;
        commands->EditSettings();
        EXPECT_EQ(doc->Dirty, s);
        EXPECT_EQ(Snapshots(), s ? 1 : 0);
        // Saving the questionnaire's settings writes a snapshot but does not rebuild the list.
        EXPECT_EQ(rebuilds, 0);
    }
}

// ---- undo --------------------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, UndoingEveryStepGivesEachEarlierQuestionnaireBack) {
    // Each step's questionnaire, in outline with the settings the steps change.
    auto summary = [&] {
        // Layout alone would not show the Conditions and Settings steps, so the summary adds
        // FontSize and each section's IncludeOrSkip.
        QString s = Layout(*doc) + " | " + doc->GetSetting("FontSize");
        for (const qSectionPtr& section : doc->Sections) s += " " + section->GetSetting("IncludeOrSkip");
        return s;
    };
    Show("A*:a,b B:c C*:d");
    const QString original = Readable(doc->AsUtf8());
    QStringList states = {summary()};
    // Each step must write exactly one snapshot. Before the first step `states` holds one entry,
    // so Snapshots() must then be 1.
    auto step = [&](const std::function<void()>& command) {
        command();
        ASSERT_EQ(Snapshots(), states.size());
        states.append(summary());
    };
    // The Settings step's hook sets FontSize to 20 and reports saving.
    DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc& d) {
        d.Settings->SetValue("FontSize", "20");
        return true;
    });

    step([&] {
        dialogs.Save({{"SectionName", "N"}});
        Select({"0,1"});
        commands->AddSection();
    });
    step([&] {
        dialogs.Save({{"ColumnName", "n"}, {"RecordResponse", "TRUE"}, {"Text", "new"}});
        Select({"0"});
        commands->AddItem("Text");
    });
    step([&] {
        Select({"0", "2"});
        commands->CopySelection();
        Select({"3"});
        framework::TestMessages().QueueAnswer("Yes to All");
        commands->Paste();
    });
    step([&] {
        Select({"0,0"});
        framework::TestMessages().QueueAnswer("Yes");
        commands->Duplicate();
    });
    // Collapsing writes no snapshot, so it is done between steps rather than as one.
    commands->CollapseAll();
    step([&] {
        Select({"1", "2"});
        commands->DeleteSelection();
    });
    step([&] {
        dialogs.Save({{"IncludeOrSkip", "Skip"}});
        Select({"0"});
        commands->EditConditions();
    });
    step([&] { commands->EditSettings(); });
    step([&] {
        Select({"0"});
        commands->Cut();
    });
    EXPECT_EQ(states.last(), "C:d A:Untitled 1,Untitled 2,Untitled 3 B:Untitled 4 | 20 Include Include Include");

    // Back to the start: the questionnaire as it was opened, byte for byte.
    QStringList undone(states.size());
    // Undoing from the newest state, each Undo must reach the summary of the step before.
    // `undone[k]` stores the bytes found there for the redo pass.
    for (qsizetype k = states.size() - 2; k >= 0; --k) {
        ASSERT_TRUE(commands->CanUndo());
        commands->Undo();
        EXPECT_EQ(summary(), states[k]) << "after undoing to step " << k;
        undone[k] = Readable(doc->AsUtf8());
    }
    // Only the first state is compared byte for byte against the file as opened.
    EXPECT_EQ(undone[0], original);
    // Dirty stays set even though the bytes match the file as opened.
    EXPECT_TRUE(doc->Dirty);
    // Forward again: each step as it was, and as undoing found it.
    for (qsizetype k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(commands->CanRedo());
        commands->Redo();
        EXPECT_EQ(summary(), states[k]) << "after redoing step " << k;
        // The newest state was never reached by undoing, so `undone` holds nothing for it and its
        // bytes are not compared.
        if (k + 1 < states.size()) EXPECT_EQ(Readable(doc->AsUtf8()), undone[k]) << "after redoing step " << k;
    }
    EXPECT_FALSE(commands->CanRedo());
    // At the newest step Redo changes nothing but the list is rebuilt.
    const QString last = Readable(doc->AsUtf8());
    // A Redo with nothing to redo leaves the bytes unchanged but still counts one rebuild.
    const int before = rebuilds;
    commands->Redo();
    EXPECT_EQ(Readable(doc->AsUtf8()), last);
    EXPECT_EQ(rebuilds, before + 1);
}

// ---- outline and names ---------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, CollapsingAndExpandingChangeOnlyTheOutline) {
    struct Case {
        // Each case calls its command through a member pointer. Collapse on an item row and Expand
        // with two rows leave the outline unchanged, yet every case still counts one rebuild and
        // writes nothing.
        void (EditorCommands::*command)();
        QStringList selection;
        QString layout;
    } cases[] = {
        {&EditorCommands::Collapse, {"0"}, "A:a B:b C*:c"},
        {&EditorCommands::Collapse, {"0,0"}, "A*:a B:b C*:c"},
        {&EditorCommands::Expand, {"1"}, "A*:a B*:b C*:c"},
        {&EditorCommands::Expand, {"0", "1"}, "A*:a B:b C*:c"},
        {&EditorCommands::CollapseAll, {}, "A:a B:b C:c"},
        {&EditorCommands::ExpandAll, {}, "A*:a B*:b C*:c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Show("A*:a B:b C*:c");
        Select(c.selection);
        (commands.get()->*c.command)();
        EXPECT_EQ(Layout(*doc), c.layout);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_FALSE(doc->Dirty);
        EXPECT_EQ(Snapshots(), 0);
    }
}

TEST_F(EditorCommandsTest, CheckColumnNamesRenamesAsAnsweredAndKeepsTheChange) {
    Show("A*:a,b B:c");
    commands->CheckColumnNames();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 0);

    // The first question, answered "Yes", renames the second a in A to "Untitled 1"; the second,
    // answered "No", leaves B's a as it is.
    Show("A*:a,a B:a");
    framework::TestMessages().QueueAnswer("Yes");
    framework::TestMessages().QueueAnswer("No");
    commands->CheckColumnNames();
    EXPECT_EQ(Layout(*doc), "A*:a,Untitled 1 B:a");
    // Row 2 is that renamed item (rows: A, a, Untitled 1, B), and column 1 shows its column name.
    EXPECT_EQ(list->Cell(2, 1), "Untitled 1");
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(Snapshots(), 1);
}

// ---- failures --------------------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, FailuresInsideACommandAreReportedAndTheListFollowsTheDocument) {
    // A section editor whose saved settings cannot be taken over.
    Show("A*:a B");
    Select({"0"});
    // The extra function removes SectionName from what the dialog hands back. The test expects an
    // exception message, with the document still Dirty and the list rebuilt once.
    dialogs.Save({}, [](framework::Dictionary& d) { d.Remove("SectionName"); });
    commands->EditSelected();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith("Exception|wndOverview.EditSelected.\n"));
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(rebuilds, 1);

    // A record that cannot be written into the snapshot: the change stands,
    // without a snapshot, and the author is told.
    Show("A*:a B");
    // An item with no ColumnName makes the snapshot fail while the delete of B still stands.
    doc->Sections[0]->Items[0]->GetSettings()->Remove("ColumnName");
    Select({"1"});
    commands->DeleteSelection();
    EXPECT_EQ(Layout(*doc), "A*:a");
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith("Exception|qDoc.UndoSave.\n")) << Shown()[0].toStdString();
    EXPECT_TRUE(Shown()[0].endsWith("This change cannot be undone."));
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(rebuilds, 1);

    // Without a document every command does nothing.
    docPtr = nullptr;
    // The commands must see the null document and do nothing. `docPtr` is set back before the test
    // ends, so tear-down finds it as it was.
    commands->DeleteSelection();
    commands->AddItem("Text");
    EXPECT_FALSE(commands->CanUndo());
    docPtr = doc.get();
}

// ---- enabling ---------------------------------------------------------------------------------------------

TEST_F(EditorCommandsTest, CommandsApplyByTheSelectionAndTheClipboard) {
    Show("A*:a B");
    // Across the cases: nothing selected disables everything, even with a full clipboard. An item
    // row disables collapse and expand. Two rows disable add and duplicate but allow copy and
    // paste. Paste needs a non-empty clipboard.
    struct Case {
        QStringList selection;
        bool clip;
        // add item, duplicate, copy/cut/clear/timing, paste, collapse/expand
        bool add, duplicate, copy, paste, collapse;
    } cases[] = {
        {{}, true, false, false, false, false, false},
        {{"0"}, false, true, true, true, false, true},
        {{"0"}, true, true, true, true, true, true},
        {{"0,0"}, true, true, true, true, true, false},
        {{"0,0", "1"}, true, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.join(' ').toStdString());
        // The clipboard is emptied per case because the cases share one shown document.
        Scrap::Current().Clear();
        if (c.clip) Clip("", "x");
        Select(c.selection);
        EXPECT_EQ(commands->CanAddItem(), c.add);
        EXPECT_EQ(commands->CanDuplicate(), c.duplicate);
        for (bool can : {commands->CanCopy(), commands->CanCut(), commands->CanClear(), commands->CanEditTiming()})
            EXPECT_EQ(can, c.copy);
        EXPECT_EQ(commands->CanPaste(), c.paste);
        EXPECT_EQ(commands->CanCollapse(), c.collapse);
        EXPECT_EQ(commands->CanExpand(), c.collapse);
    }
    // Undo, redo and save follow the document.
    EXPECT_TRUE(commands->CanUndo());
    // Nothing has been undone yet, so Redo is off, and Save stays off until the delete below sets
    // Dirty.
    EXPECT_FALSE(commands->CanRedo());
    EXPECT_FALSE(commands->CanSave());
    Select({"1"});
    commands->DeleteSelection();
    EXPECT_TRUE(commands->CanSave());
    commands->Undo();
    EXPECT_TRUE(commands->CanRedo());
}

} // namespace
