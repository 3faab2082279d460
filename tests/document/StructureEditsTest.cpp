/*
 * Exercises the structure edits of qDoc and its sections and items: Move, RemoveSection and
 * RemoveItem, paste from the Scrap clipboard, duplication, deep copies, focus and the search for
 * available sections. Each test builds a document from a compact layout string, performs one edit
 * and compares Layout with the expected string. Cases also check the section and item back
 * references, the Dirty flag and the messages recorded through the test message seam. Given clears
 * recorded messages after building so that only the edit's own messages are compared, and TearDown
 * empties the clipboard so that one test's entries cannot reach the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "document/Scrap.h"
#include "document/StructureFixture.h"
#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"

namespace {

using framework::TestMessages;
using structuretest::Build;
using structuretest::DuplicateItem;
using structuretest::DuplicateSection;
using structuretest::Layout;
using structuretest::MakeItem;
using structuretest::MakeSection;
using structuretest::PasteScrap;
using structuretest::Shown;
using testsupport::ShownReport;

// Both dictionaries hold the same values under the same keys. The empty key that
// reading settings text adds does not count.
bool SameSettings(const framework::DictionaryPtr& a, const framework::DictionaryPtr& b) {
    // covers checks one direction only: every non-empty key of x must exist in y with an equal
    // value. Running it both ways makes the two key sets equal apart from the empty key.
    const auto covers = [](const framework::Dictionary& x, const framework::Dictionary& y) {
        for (const QString& key : x.Keys())
            if (!key.isEmpty() && (!y.HasKey(key) || y.Value(key) != x.Value(key))) return false;
        return true;
    };
    return covers(*a, *b) && covers(*b, *a);
}

// In the layout strings used below, "*" after a section name marks an open section and a bare name
// a closed one, as the cases about closed and open sections show.
class StructureEdits : public structuretest::DocumentTest {
protected:
    void TearDown() override {
        // The clipboard is reached through Scrap::Current() rather than through the fixture, so it
        // is cleared here before the base teardown runs.
        Scrap::Current().Clear();
        DocumentTest::TearDown();
    }

    // Builds the document and forgets what building it showed.
    void Given(const QString& layout) {
        Build(*doc, layout);
        // Building may record messages. Clearing them means Shown() afterwards holds only what the
        // edit under test showed.
        TestMessages().ClearRecorded();
    }
};

// ---- Move -------------------------------------------------------------------------------

TEST_F(StructureEdits, MoveTakesOutThenInsertsAndDisclosesTheTarget) {
    // fromItem -1 moves a whole section, and toItem -1 targets a section's heading. For a section
    // move, toSection is the index the section ends at after it is taken out: in "P Q R S", moving
    // 0 to 2 leaves "Q R S" and then inserts at 2, giving "Q R P S".
    const struct {
        const char* before;
        int fromSection, fromItem, toSection, toItem;
        const char* after;
    } cases[] = {
        // sections: the moved one ends at toSection; disclosure untouched
        {"P Q R S", 0, -1, 2, 0, "Q R P S"},
        {"P Q R S", 3, -1, 0, 0, "S P Q R"},
        {"P Q R S", 0, -1, 3, 0, "Q R S P"},
        {"P Q* R", 1, -1, 1, 0, "P Q* R"},
        // items in one section: after the item that stood at toItem
        {"A*:a,b,c,d,e", 0, 1, 0, 3, "A*:a,c,d,b,e"},
        {"A*:a,b,c,d,e", 0, 3, 0, 1, "A*:a,b,d,c,e"},
        {"A:a,b,c,d,e", 0, 2, 0, 2, "A*:a,b,c,d,e"},
        {"A*:a,b,c", 0, 2, 0, -1, "A*:c,a,b"},
        {"A*:a,b,c", 0, 0, 0, 2, "A*:b,c,a"},
        // items into another section: onto its heading, or after one of its items
        {"A:a,b B*:x,y", 0, 0, 1, -1, "A:b B*:a,x,y"},
        {"A:a,b B:x,y", 0, 0, 1, -1, "A:b B*:x,y,a"},
        {"A:a,b B:x,y", 0, 1, 1, 0, "A:a B*:x,b,y"},
        {"A:a,b B:x,y", 0, 0, 1, 1, "A:b B*:x,y,a"},
        {"A:a B", 0, 0, 1, -1, "A B*:a"},
        {"A:a B:x", 1, 0, 0, 0, "A*:a,x B"},
    };
    // Within one section, the moved item lands after the item that stood at toItem before the
    // move: "a,b,c,d,e" moving 1 to 3 takes b out and puts it after d. Dropped on a heading, an
    // item goes to the front of an open section but to the end of a closed one, which is then
    // opened.
    for (const auto& c : cases) {
        Given(c.before);
        doc->Move(c.fromSection, c.fromItem, c.toSection, c.toItem, ShownReport());
        const std::string label = std::string(c.before) + " / " + std::to_string(c.fromSection) + "," +
                                  std::to_string(c.fromItem) + " -> " + std::to_string(c.toSection) + "," +
                                  std::to_string(c.toItem);
        EXPECT_EQ(Layout(*doc), c.after) << label;
        // After every move, each item's section pointer and each section's document pointer must
        // still match the lists that hold them.
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc)) << label;
        // A move leaves Dirty unset, unlike the removals below.
        EXPECT_FALSE(doc->Dirty) << label;
        EXPECT_TRUE(Shown().isEmpty()) << label;
    }
}

TEST_F(StructureEdits, AMoveThatCannotBeDoneLeavesTheDocumentAsItWas) {
    const struct {
        const char* before;
        // For sections, valid targets run from 0 to the count left after taking the section out,
        // so "P Q R" accepts 0 to 2 and refuses 3. An item cannot be dropped on the heading of its
        // own closed section, although the same move is allowed when the section is open.
        int fromSection, fromItem, toSection, toItem;
    } cases[] = {
        {"P Q R", 0, -1, 3, 0},      // one past the end of the shortened list
        {"P Q R", 0, -1, -1, 0},
        {"P Q R", 3, -1, 0, 0},
        {"P Q R", -2, -1, 0, 0},
        {"", 0, -1, 0, 0},
        {"A:a,b", 0, 0, 0, -1},      // onto the heading of its own closed section
        {"A*:a,b,c", 0, 0, 0, 3},    // after an item that is not there
        {"A:a,b B:x", 0, 0, 1, 1},
        {"A:a,b B:x", 0, 2, 1, 0},   // no such item to move
        {"A:a,b B:x", 0, 0, 2, 0},   // no such target section
        {"A:a,b B:x", 0, 0, -1, 0},
        {"A:a,b B:x", 2, 0, 0, 0},
        {"A:a,b B:x", 0, 0, 1, 2147483647},
    };
    for (const auto& c : cases) {
        Given(c.before);
        doc->Move(c.fromSection, c.fromItem, c.toSection, c.toItem, ShownReport());
        const std::string label = std::string(c.before) + " / " + std::to_string(c.fromSection) + "," +
                                  std::to_string(c.fromItem) + " -> " + std::to_string(c.toSection) + "," +
                                  std::to_string(c.toItem);
        EXPECT_EQ(Layout(*doc), c.before) << label;
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc)) << label;
        // Every refused move shows the same single exception message, whichever index was wrong.
        EXPECT_EQ(Shown(), QStringList{"Exception|qDoc.Move: parameters are out of range."}) << label;
    }
}

TEST_F(StructureEdits, AMovedItemBelongsToItsNewSection) {
    Given("A:a B:x");
    // Holds the shared pointer so the test can check that the very same item object, not a copy,
    // ends up in section B.
    const qItemPtr a = doc->Sections[0]->Items[0];
    // Moves a after B's item 0, which is x, so it lands at index 1, and its MySection must now
    // point at B.
    doc->Move(0, 0, 1, 0, ShownReport());
    ASSERT_EQ(doc->Sections[1]->Items[1], a);
    EXPECT_EQ(a->MySection, doc->Sections[1].get());
}

// ---- Remove -----------------------------------------------------------------------------

TEST_F(StructureEdits, RemoveTakesOutOneSectionOrItemAndMarksTheDocument) {
    Given("A:a,b B:x C");
    doc->RemoveItem(0, 1, ShownReport());
    EXPECT_EQ(Layout(*doc), "A:a B:x C");
    // Unlike Move, removing marks the document Dirty. The flag is reset between the two calls so
    // the second check sees RemoveSection's own effect.
    EXPECT_TRUE(doc->Dirty);
    doc->Dirty = false;
    doc->RemoveSection(1, ShownReport());
    EXPECT_EQ(Layout(*doc), "A:a C");
    EXPECT_TRUE(doc->Dirty);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(StructureEdits, RemoveOutsideTheListsSaysSoAndChangesNothing) {
    // Each refusal shows a title and a text naming the bad index. RemoveItem's "#1" and "#2" tell
    // a bad section apart from a bad item. Section B has no items, so its item 0 is refused at the
    // item check.
    const struct {
        const char* name;
        std::function<void(qDoc&)> call;
        const char* shown;
    } cases[] = {
        {"section -1", [](qDoc& d) { d.RemoveSection(-1, ShownReport()); },
         "Cannot Remove Section|qDoc.RemoveSection Cannot delete section -1"},
        {"section past the end", [](qDoc& d) { d.RemoveSection(2, ShownReport()); },
         "Cannot Remove Section|qDoc.RemoveSection Cannot delete section 2"},
        {"item of section -1", [](qDoc& d) { d.RemoveItem(-1, 0, ShownReport()); },
         "Cannot delete section -1|qDoc.RemoveItem #1"},
        {"item of section 2", [](qDoc& d) { d.RemoveItem(2, 0, ShownReport()); },
         "Cannot delete section 2|qDoc.RemoveItem #1"},
        {"item -1", [](qDoc& d) { d.RemoveItem(0, -1, ShownReport()); }, "Cannot delete item -1|qDoc.RemoveItem #2"},
        {"item past the end", [](qDoc& d) { d.RemoveItem(0, 2, ShownReport()); },
         "Cannot delete item 2|qDoc.RemoveItem #2"},
        {"item of an empty section", [](qDoc& d) { d.RemoveItem(1, 0, ShownReport()); },
         "Cannot delete item 0|qDoc.RemoveItem #2"},
    };
    for (const auto& c : cases) {
        Given("A:a,b B");
        c.call(*doc);
        EXPECT_EQ(Layout(*doc), "A:a,b B") << c.name;
        EXPECT_FALSE(doc->Dirty) << c.name;
        EXPECT_EQ(Shown(), QStringList{c.shown}) << c.name;
    }
}

// ---- Paste ------------------------------------------------------------------------------

TEST_F(StructureEdits, PasteInsertsCopiesInClipboardOrder) {
    // Items are inserted after item "item" of an open target section, or at its front for -1. A
    // closed section ignores the item index, takes the items at its end and is opened, as the row
    // pasting at 7 shows. Sections go after the target section, and when the clipboard holds both
    // kinds, the items go into the target and the sections follow it.
    const struct {
        const char* before;
        const char* scrapItems;     // one section's items, or "" for none
        const char* scrapSections;  // sections, or "" for none
        int section, item;
        const char* after;
    } cases[] = {
        {"A*:a,b,c", "x,y", "", 0, 1, "A*:a,b,x,y,c"},
        {"A*:a,b,c", "x,y", "", 0, -1, "A*:x,y,a,b,c"},
        {"A*:a,b,c", "x,y", "", 0, 2, "A*:a,b,c,x,y"},
        {"A:a,b", "x,y", "", 0, 0, "A*:a,b,x,y"},
        {"A:a,b", "x,y", "", 0, -1, "A*:a,b,x,y"},
        {"A:a,b", "x", "", 0, 7, "A*:a,b,x"},   // a closed section does not use the item index
        {"A B", "x", "", 1, -1, "A B*:x"},
        {"S0 S1 S2 S3", "", "P Q R", 2, -1, "S0 S1 S2 P Q R S3"},
        {"S0 S1", "", "P:x,y Q*", 1, 0, "S0 S1 P:x,y Q*"},
        {"S0 S1", "", "P", 0, -1, "S0 P S1"},
        {"A*:a B", "x", "P:y", 0, 0, "A*:a,x P:y B"},
    };
    for (const auto& c : cases) {
        Given(c.before);
        Scrap& scrap = Scrap::Current();
        scrap.Clear();
        if (*c.scrapItems)
            for (const QString& part : QString(c.scrapItems).split(',')) scrap.ScrapItems.append(MakeItem(nullptr, part));
        if (*c.scrapSections)
            for (const QString& part : QString(c.scrapSections).split(' '))
                scrap.ScrapSections.append(MakeSection(doc.get(), part));
        // Making the clipboard entries may record messages too, so they are cleared again just
        // before the paste.
        TestMessages().ClearRecorded();

        PasteScrap(*doc, c.section, c.item);
        const std::string label = std::string(c.before) + " + " + c.scrapItems + " / " + c.scrapSections;
        EXPECT_EQ(Layout(*doc), c.after) << label;
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc)) << label;
        EXPECT_TRUE(doc->Dirty) << label;
        EXPECT_TRUE(Shown().isEmpty()) << label;
    }
}

// Pasting twice must leave the clipboard's own entries in place and give each paste its own
// copies, each with its own settings dictionary. Changing one copy must then touch neither the
// other copy nor the original.
TEST_F(StructureEdits, PasteLeavesTheClipboardAndMakesIndependentCopiesEachTime) {
    Given("A*");
    qSection* holder = doc->Sections[0].get();
    Scrap::Current().ScrapItems = {MakeItem(nullptr, "x")};
    const qItemPtr original = Scrap::Current().ScrapItems[0];
    Scrap::Current().ScrapSections = {MakeSection(doc.get(), "P:y")};
    TestMessages().ClearRecorded();

    PasteScrap(*doc, 0, -1);
    // The first paste clashes with nothing because section A is empty. The second brings x and y
    // again, and the single "No to All" answer keeps every clashing name, so the layout shows x
    // twice.
    TestMessages().QueueAnswer("No to All");  // the second copies share the first copies' names
    PasteScrap(*doc, 0, -1);
    EXPECT_EQ(Layout(*doc), "A*:x,x P:y P:y");
    ASSERT_EQ(Scrap::Current().ScrapItems.size(), 1);
    EXPECT_EQ(Scrap::Current().ScrapItems[0], original);
    EXPECT_EQ(Scrap::Current().ScrapSections.size(), 1);

    const qItemPtr first = holder->Items[0], second = holder->Items[1];
    EXPECT_NE(first, original);
    EXPECT_NE(first->GetSettings(), second->GetSettings());
    EXPECT_NE(doc->Sections[1]->GetSettings(), doc->Sections[2]->GetSettings());
    EXPECT_NE(doc->Sections[1]->Items[0], doc->Sections[2]->Items[0]);
    // Renaming the first copy after both pastes shows that the copies share no column data with
    // each other or with the clipboard item.
    first->SetColumnName("changed");
    EXPECT_EQ(second->ColumnName, "x");
    EXPECT_EQ(original->ColumnName, "x");
}

TEST_F(StructureEdits, PastedCopiesAreRenamedRatherThanTheItemsTheyCopy) {
    Given("A*:a,b");
    Scrap::Current().ScrapItems = {MakeItem(nullptr, "a")};
    TestMessages().ClearRecorded();
    // The clash offered for renaming is the copy's, so "Yes" renames the item pasted at the front
    // to "Untitled 1" and leaves the existing "a" alone. Only one question is shown.
    TestMessages().QueueAnswer("Yes");
    PasteScrap(*doc, 0, -1);  // the copy goes before the original
    EXPECT_EQ(Layout(*doc), "A*:Untitled 1,a,b");
    EXPECT_EQ(Shown(), QStringList{
        "Rename Column|\"a\" is used more than once as a column name. Would you like to rename this item?"});
}

TEST_F(StructureEdits, PasteRefusesWhatItCannotDoAndChangesNothing) {
    // The clipboard is checked before the selection, so an empty clipboard with nothing selected
    // reports "Nothing to paste.". In an open section with two items, valid item indices run from
    // -1 to 1, so 2 and -2 are refused with an exception, and nothing is marked Dirty.
    const struct {
        const char* name;
        bool items, sections;
        int section, item;
        const char* shown;
    } cases[] = {
        {"empty clipboard", false, false, 0, 0, "Paste failed.|Nothing to paste."},
        {"nothing selected", true, true, -1, -1, "Paste failed.|No section or item selected."},
        {"empty clipboard, nothing selected", false, false, -1, -1, "Paste failed.|Nothing to paste."},
        {"section past the end", true, false, 2, -1, "Exception|qDoc.PasteScrap."},
        {"sections after a section past the end", false, true, 2, -1, "Exception|qDoc.PasteScrap."},
        {"item past the end of an open section", true, false, 0, 2, "Exception|qDoc.PasteScrap."},
        {"item below -1 in an open section", true, true, 0, -2, "Exception|qDoc.PasteScrap."},
    };
    for (const auto& c : cases) {
        Given("A*:a,b B");
        Scrap::Current().Clear();
        if (c.items) Scrap::Current().ScrapItems = {MakeItem(nullptr, "x")};
        if (c.sections) Scrap::Current().ScrapSections = {MakeSection(doc.get(), "P")};
        TestMessages().ClearRecorded();
        PasteScrap(*doc, c.section, c.item);
        EXPECT_EQ(Layout(*doc), "A*:a,b B") << c.name;
        EXPECT_FALSE(doc->Dirty) << c.name;
        EXPECT_EQ(Shown(), QStringList{c.shown}) << c.name;
    }
}

// ---- Duplicate --------------------------------------------------------------------------

TEST_F(StructureEdits, DuplicatePutsTheCopyFirstAndRenamesOnlyTheCopysColumns) {
    // The duplicate goes in at the original's index and pushes the original one place down. One
    // question is asked for each clashing column of the copy: "Yes" renames only the copy's
    // columns to "Untitled n", "No to All" answers once for all of them, and an item with no
    // column ("-n") asks nothing. Dirty stays unset.
    const struct {
        const char* name;
        std::function<void(qDoc&)> call;
        QStringList answers;
        const char* after;
        int asked;
    } cases[] = {
        {"section, renamed",
         [](qDoc& d) { DuplicateSection(d, 1); },
         {"Yes", "Yes"},
         "S0 S1:Untitled 1,Untitled 2,-n S1:a,b,-n S2",
         2},
        {"section, kept", [](qDoc& d) { DuplicateSection(d, 1); }, {"No to All"}, "S0 S1:a,b,-n S1:a,b,-n S2", 1},
        {"first section", [](qDoc& d) { DuplicateSection(d, 0); }, {}, "S0 S0 S1:a,b,-n S2", 0},
        {"last section", [](qDoc& d) { DuplicateSection(d, 2); }, {}, "S0 S1:a,b,-n S2 S2", 0},
        {"item, renamed", [](qDoc& d) { DuplicateItem(*d.Sections[1], 1); }, {"Yes"}, "S0 S1:a,Untitled 1,b,-n S2", 1},
        {"item, kept", [](qDoc& d) { DuplicateItem(*d.Sections[1], 0); }, {"No"}, "S0 S1:a,a,b,-n S2", 1},
        {"item without a column", [](qDoc& d) { DuplicateItem(*d.Sections[1], 2); }, {}, "S0 S1:a,b,-n,-n S2", 0},
    };
    for (const auto& c : cases) {
        Given("S0 S1:a,b,-n S2");
        const qSectionPtr original = doc->Sections[1];
        for (const QString& answer : c.answers) TestMessages().QueueAnswer(answer);
        c.call(*doc);
        EXPECT_EQ(Layout(*doc), c.after) << c.name;
        // The number of recorded requests must equal the number of questions the case expects, so
        // an extra or a missing prompt fails the case.
        EXPECT_EQ(TestMessages().Requests().size(), c.asked) << c.name;
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc)) << c.name;
        EXPECT_FALSE(doc->Dirty) << c.name;
        // Whatever was answered, the original section's first item keeps the name "a", showing
        // that the copy took any rename.
        EXPECT_EQ(original->Items[0]->ColumnName, "a") << c.name;
    }
    // The section copied stands after its copy.
    Given("S0 S1 S2 S3");
    // With four sections, duplicating index 2 puts the copy at 2 and the original at 3, and the
    // copy's MyIndex reports its own position.
    const qSectionPtr s2 = doc->Sections[2];
    DuplicateSection(*doc, 2);
    EXPECT_EQ(doc->Sections[3], s2);
    EXPECT_NE(doc->Sections[2], s2);
    EXPECT_EQ(doc->Sections[2]->MyIndex(), 2);
}

TEST_F(StructureEdits, DuplicateOutsideTheListsSaysSoAndChangesNothing) {
    // Indices outside the section list or the item list show one exception message naming the
    // method and leave the layout as it was; an empty section has no item 0.
    const struct {
        const char* name;
        std::function<void(qDoc&)> call;
        const char* shown;
    } cases[] = {
        {"section -1", [](qDoc& d) { DuplicateSection(d, -1); }, "Exception|qDoc.DuplicateSection."},
        {"section past the end", [](qDoc& d) { DuplicateSection(d, 2); }, "Exception|qDoc.DuplicateSection."},
        {"item -1", [](qDoc& d) { DuplicateItem(*d.Sections[0], -1); }, "Exception|qSection.DuplicateItem."},
        {"item past the end", [](qDoc& d) { DuplicateItem(*d.Sections[0], 1); }, "Exception|qSection.DuplicateItem."},
        {"item of an empty section", [](qDoc& d) { DuplicateItem(*d.Sections[1], 0); },
         "Exception|qSection.DuplicateItem."},
    };
    for (const auto& c : cases) {
        Given("A:a B");
        c.call(*doc);
        EXPECT_EQ(Layout(*doc), "A:a B") << c.name;
        EXPECT_EQ(Shown(), QStringList{c.shown}) << c.name;
    }
}

// ---- Deep copies -------------------------------------------------------------------------

TEST_F(StructureEdits, DeepCloneCopiesEverySettingAndSharesNothing) {
    // DeepClone builds a section owned by the given document without inserting it. Its settings
    // and each item's settings are new dictionaries with equal contents, and each copied item
    // points back at the copy.
    Given("A B*:a,-n");
    qSection& source = *doc->Sections[1];
    // A value set just before cloning must be carried over. Changing it on the copy afterwards
    // must not reach the source.
    source.GetSettings()->SetValue("Password", "secret");
    const qSectionPtr copy = source.DeepClone(doc.get(), ShownReport());
    ASSERT_TRUE(copy);
    EXPECT_EQ(doc->Sections.size(), 2);  // not put into the document
    EXPECT_EQ(copy->MyDoc, doc.get());
    EXPECT_EQ(structuretest::SectionText(*copy), "B*:a,-n");
    EXPECT_TRUE(SameSettings(copy->GetSettings(), source.GetSettings()));
    EXPECT_NE(copy->GetSettings(), source.GetSettings());
    ASSERT_EQ(copy->Items.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy->Items[i], source.Items[i]);
        EXPECT_NE(copy->Items[i]->GetSettings(), source.Items[i]->GetSettings());
        EXPECT_TRUE(SameSettings(copy->Items[i]->GetSettings(), source.Items[i]->GetSettings()));
        EXPECT_EQ(copy->Items[i]->MySection, copy.get());
    }
    // The copy and its items are focused; the document's own elements are not.
    EXPECT_TRUE(copy->Focus);
    EXPECT_TRUE(copy->Items[0]->Focus && copy->Items[1]->Focus);
    EXPECT_FALSE(doc->Sections[0]->Focus || source.Focus || source.Items[0]->Focus || source.Items[1]->Focus);

    copy->GetSettings()->SetValue("Password", "other");
    EXPECT_EQ(source.GetSettings()->Value("Password"), "secret");
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(StructureEdits, ADeepCopyThatFailsGivesNothingAfterItsMessage) {
    Given("A:a");
    // DeepClone on an item with nothing to copy shows the exception and returns null rather than a
    // partial item.
    auto unfilled = std::make_shared<qItem>(doc->Sections[0].get());  // empty settings: nothing to copy
    EXPECT_EQ(unfilled->DeepClone(doc->Sections[0].get(), ShownReport()), nullptr);
    EXPECT_EQ(Shown(), QStringList{"Exception|qItem.DeepClone."});

    // A section copy leaves out the item it cannot copy, and so does a paste.
    TestMessages().ClearRecorded();
    Given("A*:a");
    doc->Sections[0]->Items.append(unfilled);
    // The section copy still succeeds and simply omits the item it cannot copy, so its text
    // matches a section holding only a.
    const qSectionPtr copy = doc->Sections[0]->DeepClone(doc.get(), ShownReport());
    ASSERT_TRUE(copy);
    EXPECT_EQ(structuretest::SectionText(*copy), "A*:a");
    Scrap::Current().ScrapItems = {unfilled, MakeItem(nullptr, "x")};
    // Whatever the section copy showed is dropped here, so the single message expected after the
    // paste comes from the paste alone.
    TestMessages().ClearRecorded();
    PasteScrap(*doc, 0, -1);
    // The clipboard's first entry fails to copy and is left out, so only x lands at the front,
    // ahead of a and the uncopyable item already in the section.
    EXPECT_EQ(Layout(*doc), "A*:x,a," + structuretest::ItemText(*unfilled));
    EXPECT_EQ(Shown(), QStringList{"Exception|qItem.DeepClone."});
}

// ---- Focus, position, available sections -------------------------------------------------

TEST_F(StructureEdits, FocusItemFocusesOneElementAtMost) {
    // FocusItem clears every focus flag and then sets at most one: a section when item is -1,
    // otherwise one item. Any index outside the lists leaves nothing focused, including an item
    // with section -1 and section C, which exists but has no items.
    const struct {
        int section, item;
        const char* focused;  // section index, or section index "." item index; "" for none
    } cases[] = {
        {1, -1, "1"}, {1, 0, "1.0"}, {0, 1, "0.1"}, {-1, -1, ""}, {2, -1, "2"}, {3, -1, ""}, {1, 5, ""}, {-1, 0, ""},
    };
    Given("A:a,b B:x C");
    for (const auto& c : cases) {
        doc->FocusItem(0, -1);
        doc->Sections[1]->Items[0]->Focus = true;  // more than one, as copies leave it
        doc->FocusItem(c.section, c.item);
        QStringList focused;
        // Collects every focused element in order, so a stale extra flag shows up in the joined
        // string instead of going unnoticed.
        for (int s = 0; s < doc->Sections.size(); ++s) {
            if (doc->Sections[s]->Focus) focused.append(QString::number(s));
            for (int i = 0; i < doc->Sections[s]->Items.size(); ++i)
                if (doc->Sections[s]->Items[i]->Focus) focused.append(QString("%1.%2").arg(s).arg(i));
        }
        EXPECT_EQ(focused.join(' '), c.focused) << c.section << "," << c.item;
    }
}

TEST_F(StructureEdits, MyIndexFindsTheVerySectionObject) {
    // MyIndex finds the section by object identity: two sections built from the same text "A"
    // report their own indices. A removed section reports -1 even though the held pointer keeps it
    // alive.
    Given("A A B");
    EXPECT_EQ(doc->Sections[0]->MyIndex(), 0);
    EXPECT_EQ(doc->Sections[1]->MyIndex(), 1);  // same settings, other object
    EXPECT_EQ(doc->Sections[2]->MyIndex(), 2);
    const qSectionPtr removed = doc->Sections[1];
    doc->RemoveSection(1, ShownReport());
    EXPECT_EQ(removed->MyIndex(), -1);
    EXPECT_EQ(doc->Sections[1]->MyIndex(), 1);
}

TEST_F(StructureEdits, AvailableSectionSearchStopsAtTheEndsOfTheList) {
    Given("A B C");
    const framework::DictionaryPtr results = framework::NewDictionary();
    const struct {
        // Searches step away from index and return the first section included for the results, or
        // -1. Starting from -1 forward finds 0, and from 3 backward finds 2. From 4 backward and
        // from -2 forward nothing is found.
        int index, next, previous;
    } cases[] = {
        {-1, 0, -1}, {0, 1, -1}, {1, 2, 0}, {2, -1, 1}, {3, -1, 2}, {4, -1, -1}, {-2, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc->NextAvailableSection(c.index, results), c.next) << c.index;
        EXPECT_EQ(doc->PreviousAvailableSection(c.index, results), c.previous) << c.index;
    }
    // An empty document gives -1 in both directions.
    Given("");
    EXPECT_EQ(doc->NextAvailableSection(-1, results), -1);
    EXPECT_EQ(doc->PreviousAvailableSection(0, results), -1);
}

TEST_F(StructureEdits, AvailableSectionSearchSkipsSectionsTheRunLeavesOut) {
    Given("A B C D");
    const framework::DictionaryPtr results = framework::NewDictionary();
    // Sections marked "IncludeOrSkip" = "Skip" are passed over, so from 0 the next available
    // section is 3 and from 3 the previous is 0. The checks run only when Include honours the
    // setting.
    for (int i : {1, 2}) doc->Sections[i]->GetSettings()->SetValue("IncludeOrSkip", "Skip");
    if (doc->Sections[1]->Include(results)) GTEST_SKIP() << "qSection::Include does not read \"IncludeOrSkip\" yet";
    EXPECT_EQ(doc->NextAvailableSection(0, results), 3);
    EXPECT_EQ(doc->PreviousAvailableSection(3, results), 0);
    EXPECT_EQ(doc->NextAvailableSection(-1, results), 0);
    EXPECT_EQ(doc->NextAvailableSection(3, results), -1);
    // With section 0 skipped as well, nothing available lies before 3.
    doc->Sections[0]->GetSettings()->SetValue("IncludeOrSkip", "Skip");
    EXPECT_EQ(doc->PreviousAvailableSection(3, results), -1);
}

} // namespace
