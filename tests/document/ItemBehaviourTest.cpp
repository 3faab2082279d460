/*
 * Checks how qItem creates and edits its settings through the editor dialogs, derives its
 * Description, fills references into settings, and decides inclusion and initial visibility. Each
 * test uses the one-section fixture. FakeDialogRunner records every dialog call it receives
 * (window class, document, settings object) and answers with a scripted cancel or save. Tests
 * assert both the item's settings and cached fields and whether the document's Dirty flag was
 * raised.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "document/DocumentFolderFixture.h"
#include "document/FakeDialogRunner.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"

using documenttest::OneSectionTest;
using documenttest::RowSection;
using documenttest::FakeDialogRunner;
using framework::DictionaryPtr;

namespace {

using testsupport::Dict;
using testsupport::Q;

// Adds items that sit in the fixture's section, so item creation and column naming can see the
// items already there.
class ItemBehaviour : public OneSectionTest {
protected:
    // An item of the section, in it, with these settings.
    qItem& AddItem(std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto item = std::make_shared<qItem>(section_.get());
        // FromDictionary also fills cached fields such as Description from the settings.
        item->FromDictionary(Dict(entries));
        section_->Items.append(item);
        // Cleared so that each test sees only the Dirty changes made by its own calls.
        doc_->Dirty = false;
        return *item;
    }
};

// ---- create

TEST_F(ItemBehaviour, CreateOpensTheKindsEditorOnANewColumnName) {
    // An existing "Untitled 1" column makes the new item's generated ColumnName "Untitled 2".
    AddItem({{"ItemType", "Text-Response Question"}, {"QuestionText", "Age?"}, {"RecordResponse", "TRUE"},
             {"ColumnName", "Untitled 1"}});
    FakeDialogRunner runner;
    qItem item(section_.get());
    item.Description = Q("before");

    // A cancelled Create returns false, yet the settings keep the kind and generated column name.
    // The cached ColumnName and Description stay as they were, and the document stays clean.
    runner.Cancel();
    EXPECT_FALSE(item.Create(Q("Multiple-Choice Question")));
    ASSERT_EQ(runner.calls.size(), 1);
    EXPECT_EQ(runner.calls[0].windowClass, Q("wndMultiChoice"));
    EXPECT_EQ(runner.calls[0].doc, doc_.get());
    EXPECT_EQ(runner.calls[0].settings, item.GetSettings());
    // Cancelled: exactly the two entries the editor was opened with.
    EXPECT_EQ(item.GetSettings()->Keys(), QList<QString>({Q("ItemType"), Q("ColumnName")}));
    EXPECT_EQ(item.GetSettings()->Value(Q("ItemType")), Q("Multiple-Choice Question"));
    EXPECT_EQ(item.GetSettings()->Value(Q("ColumnName")), Q("Untitled 2"));
    EXPECT_EQ(item.ItemType, Q("Multiple-Choice Question"));
    EXPECT_EQ(item.Description, Q("before"));
    EXPECT_EQ(item.ColumnName, QString());
    EXPECT_FALSE(doc_->Dirty);

    // The lower-case "questiontext" key checks that the description is found under any letter case
    // of its key.
    runner.Save({{"WindowTitle", "Multiple-Choice Question"}, {"questiontext", "Pick one\\nplease"},
                 {"RecordResponse", "TRUE"}});
    // A saved Create refreshes Description, ColumnName and RecordResponse from the settings and
    // marks the document dirty.
    EXPECT_TRUE(item.Create(Q("Multiple-Choice Question")));
    // The question exactly as stored, found under any spelling of its key.
    EXPECT_EQ(item.Description, Q("Pick one\\nplease"));
    EXPECT_EQ(item.ColumnName, Q("Untitled 2"));
    EXPECT_TRUE(item.RecordResponse);
    EXPECT_TRUE(doc_->Dirty);
}

// "Slider" is not a known kind, so no editor opens and no message is raised, even though the
// runner would save.
TEST_F(ItemBehaviour, CreateOfNoItemKindOpensNothing) {
    FakeDialogRunner runner;
    runner.Save();
    qItem item(section_.get());
    EXPECT_FALSE(item.Create(Q("Slider")));
    EXPECT_TRUE(runner.calls.isEmpty());
    EXPECT_EQ(item.GetSettings()->Count(), 0);  // settings unchanged: still empty
    EXPECT_FALSE(doc_->Dirty);
    EXPECT_EQ(TakeMessages(), QStringList());
}

TEST_F(ItemBehaviour, WithoutADialogCreateAndEditCountAsCancelled) {
    // With no dialog runner set, Create still writes its two starting settings but returns false.
    // Each edit also returns false.
    DocumentHooks::SetSettingsDialogRunner(nullptr);
    qItem item(section_.get());
    EXPECT_FALSE(item.Create(Q("Text")));
    EXPECT_EQ(item.GetSettings()->Count(), 2);
    qItem& text = AddItem({{"ItemType", "Text"}, {"Text", "Hi"}, {"RecordResponse", "FALSE"}});
    EXPECT_FALSE(text.Edit());
    EXPECT_FALSE(text.EditConditions());
    EXPECT_FALSE(text.EditTiming());
    EXPECT_FALSE(doc_->Dirty);
    EXPECT_EQ(TakeMessages(), QStringList());
}

// ---- edit

TEST_F(ItemBehaviour, EachDialogEditsTheItemsOwnSettings) {
    qItem& item = AddItem({{"ItemType", "Range-Response Question"}, {"QuestionText", "How much?"},
                           {"RecordResponse", "TRUE"}, {"ColumnName", "much"}, {"Extra", "kept"}});
    FakeDialogRunner runner;
    // Each case pairs an edit method with the editor window it must open and a key that the save
    // writes.
    const struct {
        bool (qItem::*edit)();
        const char* windowClass;
        const char* key;
    } cases[] = {
        {&qItem::Edit, "wndRange", "QuestionText"},
        {&qItem::EditConditions, "wndConditions", "Conditions"},
        {&qItem::EditTiming, "wndTiming", "TimingEvents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass);
        // A snapshot taken before the cancel proves that a cancelled dialog leaves the settings
        // untouched.
        const framework::Dictionary before = *item.GetSettings();
        runner.Cancel();
        // Reset on every round so that the Dirty check after saving reflects only that save.
        doc_->Dirty = false;
        EXPECT_FALSE((item.*c.edit)());
        EXPECT_EQ(runner.calls.last().windowClass, Q(c.windowClass));
        EXPECT_EQ(runner.calls.last().settings, item.GetSettings());
        EXPECT_TRUE(*item.GetSettings() == before);
        EXPECT_FALSE(doc_->Dirty);

        // The save writes one key, and "Extra" must survive, so saved values are merged into the
        // existing settings.
        runner.Save({{c.key, "new"}});
        EXPECT_TRUE((item.*c.edit)());
        EXPECT_EQ(item.GetSettings()->Value(Q(c.key)), Q("new"));
        EXPECT_EQ(item.GetSettings()->Value(Q("Extra")), Q("kept"));
        EXPECT_TRUE(doc_->Dirty);
    }
    // The caches follow the saved settings.
    EXPECT_EQ(item.Description, Q("new"));
}

// A kind without an editor makes Edit return false without opening anything. The conditions dialog
// opens for any kind.
TEST_F(ItemBehaviour, EditOfAnItemWithoutAnEditorOpensNothing) {
    qItem& item = AddItem({{"ItemType", "Slider"}, {"RecordResponse", "FALSE"}});
    FakeDialogRunner runner;
    runner.Save();
    EXPECT_FALSE(item.Edit());
    EXPECT_TRUE(runner.calls.isEmpty());
    // The conditions and timings dialogs do not depend on the kind.
    EXPECT_TRUE(item.EditConditions());
}

// ---- description

TEST_F(ItemBehaviour, DescriptionIsTheKindsMainSettingAsStored) {
    // Keys differ in letter case from the kind's description key. In each case the Description is
    // the raw stored text: escapes, references and entities stay unexpanded.
    const struct {
        const char* kind;
        const char* key;
    } cases[] = {
        {"Text", "text"},
        {"Picture", "Picture"},
        {"Video", "video"},
        {"Multiple-Choice Question", "QuestionText"},
        {"Pick All That Apply Question", "QuestionText"},
        {"Range-Response Question", "QuestionText"},
        {"Pick Image Question", "questiontext"},
        {"Text-Response Question", "QuestionText"},
        {"text-response question", "QuestionText"},
    };
    // Results hold an answer for <name>, so any expansion in Description would show up.
    doc_->Results = Dict({{"name", "x=Ann"}});
    for (const auto& c : cases) {
        qItem item(section_.get());
        DictionaryPtr d = Dict({{"ItemType", c.kind}, {"RecordResponse", "FALSE"}});
        d->SetValue(Q(c.key), Q("one\\ntwo <name> &#65;"));
        item.FromDictionary(d);
        EXPECT_EQ(item.Description, Q("one\\ntwo <name> &#65;")) << c.kind;
    }
}

// Keystroke has an empty description key, so GetDescription leaves Description as it finds it.
TEST_F(ItemBehaviour, AKeystrokeItemKeepsItsDescription) {
    FakeDialogRunner runner;
    runner.Save({{"Keys", "a"}, {"RecordResponse", "TRUE"}});
    qItem item(section_.get());
    EXPECT_TRUE(item.Create(Q("Keystroke Response")));
    EXPECT_EQ(item.Description, QString());
    item.Description = Q("set elsewhere");
    item.GetDescription();
    EXPECT_EQ(item.Description, Q("set elsewhere"));
}

// Removing the description key makes GetDescription give an empty string.
TEST_F(ItemBehaviour, AMissingDescriptionSettingGivesAnEmptyDescription) {
    qItem& item = AddItem({{"ItemType", "Picture"}, {"Picture", "cat.jpg"}, {"RecordResponse", "FALSE"}});
    item.GetSettings()->Remove(Q("Picture"));
    item.GetDescription();
    EXPECT_EQ(item.Description, QString());
    // A saved editor whose main control is bound writes the key, so Edit then succeeds.
    FakeDialogRunner runner;
    runner.Save({{"Picture", "dog.jpg"}});
    EXPECT_TRUE(item.Edit());
    EXPECT_EQ(item.Description, Q("dog.jpg"));
}

// ---- settings, inclusion and visibility

TEST_F(ItemBehaviour, GetSettingFillsInAnswersThenTheSectionsIterationRow) {
    // The text mixes an answer reference, a row reference, an unknown reference and an escaped
    // tab.
    qItem& item = AddItem({{"ItemType", "Text"}, {"Text", "<name> read <row.Word> <gone>\\t."},
                           {"RecordResponse", "FALSE"}});
    // Row cells are filled only when Iterate is TRUE and the section has a row. Unknown references
    // disappear only then. The tab escape becomes a real tab in every case.
    const struct {
        const char* iterate;
        bool row;
        const char* expected;
    } cases[] = {
        {"FALSE", true, "Ann read <row.Word> <gone>\t."},
        {"TRUE", false, "Ann read <row.Word> <gone>\t."},
        {"TRUE", true, "Ann read cat \t."},
    };
    // An answer stored as "Text=Ann" fills in as "Ann", the part after '='.
    doc_->Results = Dict({{"name", "Text=Ann"}});
    for (const auto& c : cases) {
        section_->GetSettings()->SetValue(Q("Iterate"), Q(c.iterate));
        section_->SetRow(c.row ? Dict({{"row.Word", "=cat"}}) : nullptr);
        EXPECT_EQ(item.GetSetting(Q("Text")), Q(c.expected)) << c.iterate << " " << c.row;
    }
    // A missing key reads as an empty string.
    EXPECT_EQ(item.GetSetting(Q("NoSuchKey")), QString());
    // The section's "Iterate" is itself read with references filled in.
    section_->GetSettings()->SetValue(Q("Iterate"), Q("<iter>"));
    doc_->Results->SetValue(Q("iter"), Q("x=TRUE"));
    EXPECT_EQ(item.GetSetting(Q("Text")), Q("Ann read cat \t."));
}

TEST_F(ItemBehaviour, IncludeAndInitialVisibility) {
    qItem& item = AddItem({{"ItemType", "Text"}, {"Text", "t"}, {"RecordResponse", "FALSE"}, {"IncludeOrSkip", "Skip"},
                           {"OneOrAll", "All"}});
    // Conditions hold key, operator and value separated by character 4.
    item.GetSettings()->SetValue(Q("Conditions"), Q("consent") + QChar(4) + Q("=") + QChar(4) + Q("yes"));
    // The answer "YES" meets the condition "yes", so the comparison ignores letter case. A
    // non-matching answer or null results exclude the item.
    EXPECT_TRUE(item.Include(Dict({{"consent", "Yes=YES"}})));
    EXPECT_FALSE(item.Include(Dict({{"consent", "No=no"}})));
    EXPECT_FALSE(item.Include(nullptr));

    const struct {
        const char* state; // nullptr: absent
        bool visible;
    } cases[] = {{nullptr, true}, {"Initially Visible", true}, {"Initially Hidden", false},
                 {"initially hidden", false}, {"Hidden", true}, {"<state>", false}};
    doc_->Results = Dict({{"state", "x=Initially Hidden"}});
    for (const auto& c : cases) {
        if (c.state) item.GetSettings()->SetValue(Q("TimingInitialState"), Q(c.state));
        EXPECT_EQ(item.initiallyVisible(), c.visible) << (c.state ? c.state : "(absent)");
    }
}

} // namespace
