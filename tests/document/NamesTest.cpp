/*
 * Checks how a qDoc picks free default names for columns and sections, and how it finds columns
 * and sections by name. It also checks that duplicate column names are settled by asking about
 * each later duplicate. Documents are built from a compact layout text by Build and read back by
 * Layout. Answers to the rename question are queued on TestMessages before MakeColumnNamesUnique
 * runs and are used one per question. The last tests cover SetColumnName and GetColumnName's row
 * suffix.
 */
#include <gtest/gtest.h>

#include "document/StructureFixture.h"
#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"
#include "framework/WindowUtils.h"

namespace {

using framework::TestMessages;
using structuretest::Build;
using structuretest::Layout;

using Names = structuretest::DocumentTest;
using structuretest::MakeColumnNamesUnique;

// The exact question text, rebuilt for each expected name, so recorded requests can be compared in
// order.
QString RenameQuestion(const QString& name) {
    return "\"" + name + "\" is used more than once as a column name. Would you like to rename this item?";
}

TEST_F(Names, FreeDefaultNamesTakeTheLowestUnusedNumber) {
    const struct {
        const char* layout;
        const char* column;
        const char* section;
    } cases[] = {
        {"", "Untitled 1", "Section 1"},
        {"Section 1:Untitled 1,Untitled 3|", "Untitled 2", "Section 2"},
        {"Section 1|Section 3", "Untitled 1", "Section 2"},
        {"Section 1|Section 2:Untitled 2", "Untitled 1", "Section 3"},
        {"A:untitled 1|", "Untitled 2", "Section 1"},           // names differ by case only: same column
        {"section 1:Untitled 1|B:Untitled 2", "Untitled 3", "Section 2"},
        {"A:-Untitled 1|", "Untitled 1", "Section 1"},          // an item that records nothing has no column
        {"Section 10:Untitled 10|", "Untitled 1", "Section 1"},
        // A name counts only when it equals the free name letter case aside
        // (folded as the comparison folds it, "ſ" as "s").
        {"SECTION 1:UNTITLED 1|section 2:untitled 2|ſection 3|", "Untitled 3", "Section 4"},
        {"Section 01:Untitled 01|Section 1 :Untitled 1 |Section1:Untitled1|Section 1x|Section|Section 0:Untitled 0|"
         "Section -1:Untitled -1|",
         "Untitled 1", "Section 1"},
        {"Section 99999999999999999999:Untitled 99999999999999999999|Section 1:Untitled 1|", "Untitled 2", "Section 2"},
        {"Section 2:Untitled 2,Untitled 3|Section 1:Untitled 1|Section 4", "Untitled 4", "Section 3"},
    };
    // Each case rebuilds the document. The free name is the lowest n whose "Untitled n" or
    // "Section n" is taken by no name equal to it apart from letter case. Variants like "01", a
    // trailing space, no space, 0, -1 or a number too large take nothing. Example: with Untitled 1
    // and 3 taken, Untitled 2 is free.
    for (const auto& c : cases) {
        Build(*doc, c.layout);
        EXPECT_EQ(doc->UniqueColumnName(), c.column) << c.layout;
        EXPECT_EQ(doc->UniqueSectionName(), c.section) << c.layout;
    }
}

TEST_F(Names, ARenamedSectionFreesItsName) {
    Build(*doc, "Section 1|Section 2");
    EXPECT_EQ(doc->UniqueSectionName(), "Section 3");
    doc->Sections[0]->Title = "Introduction";
    // Only Section 2 remains, so Section 1 is free again.
    EXPECT_EQ(doc->UniqueSectionName(), "Section 1");
}

TEST_F(Names, FindReturnsTheFirstInDocumentOrder) {
    Build(*doc, "A:a,-n B:b,a A:c");
    const struct {
        const char* name;
        int section, item;  // -1, -1: none
    } columns[] = {
        {"a", 0, 0}, {"A", 0, 0}, {"b", 1, 0}, {"c", 2, 0}, {"", 0, 1}, {"n", -1, -1}, {"z", -1, -1},
    };
    for (const auto& c : columns) {
        // Lookup ignores letter case and returns the first match, so "a" finds A's a, not B's. The
        // empty name finds the non-recording item, and "n" finds nothing.
        const qItemPtr found = doc->FindColumnName(c.name);
        if (c.section < 0)
            EXPECT_EQ(found, nullptr) << c.name;
        else
            EXPECT_EQ(found, doc->Sections[c.section]->Items[c.item]) << c.name;
    }
    // Of the two sections named A, the first is returned; the empty name matches no section.
    EXPECT_EQ(doc->FindSectionName("A"), doc->Sections[0]);
    EXPECT_EQ(doc->FindSectionName("b"), doc->Sections[1]);
    EXPECT_EQ(doc->FindSectionName("C"), nullptr);
    EXPECT_EQ(doc->FindSectionName(""), nullptr);
}

TEST_F(Names, TheCheckOffersToRenameEachLaterItemOfAName) {
    const struct {
        const char* name;
        const char* before;
        QStringList answers;
        const char* after;
        QStringList asked;  // names in the questions, in order
    } cases[] = {
        {"three alike, yes twice", "A:Q1,Q1 B:Q1", {"Yes", "Yes"}, "A:Q1,Untitled 1 B:Untitled 2", {"Q1", "Q1"}},
        {"three alike, no then yes", "A:Q1,Q1 B:Q1", {"No", "Yes"}, "A:Q1,Q1 B:Untitled 1", {"Q1", "Q1"}},
        {"three alike, yes to all", "A:Q1,Q1 B:Q1", {"Yes to All"}, "A:Q1,Untitled 1 B:Untitled 2", {"Q1"}},
        {"three alike, no to all", "A:Q1,Q1 B:Q1", {"No to All"}, "A:Q1,Q1 B:Q1", {"Q1"}},
        {"two names", "A:x,y,x,y", {"Yes", "Yes"}, "A:x,y,Untitled 1,Untitled 2", {"x", "y"}},
        {"next free name", "A:Untitled 1,a,Untitled 3,a|", {"Yes"}, "A:Untitled 1,a,Untitled 3,Untitled 2", {"a"}},
        {"case only", "A:q1 B:Q1", {"Yes"}, "A:q1 B:Untitled 1", {"Q1"}},
        {"case beyond ASCII", "A:Ärger,s B:äRGER,ſ", {"Yes", "Yes"}, "A:Ärger,s B:Untitled 1,Untitled 2", {"äRGER", "ſ"}},
        {"new names around used ones", "A:Untitled 2,q,q,q,Untitled 4,q|", {"Yes to All"},
         "A:Untitled 2,q,Untitled 1,Untitled 3,Untitled 4,Untitled 5", {"q"}},
        {"no duplicates", "A:a,b B:c", {}, "A:a,b B:c", {}},
        {"items that record nothing", "A:-a,-a,a", {}, "A:-a,-a,a", {}},
    };
    // Each rename takes the next free Untitled name at that moment, so in "next free name" the a
    // becomes Untitled 2, between the taken 1 and 3. Yes to All renames the rest without asking,
    // and No to All keeps them.
    for (const auto& c : cases) {
        Build(*doc, c.before);
        TestMessages().ClearRecorded();
        for (const QString& answer : c.answers) TestMessages().QueueAnswer(answer);
        MakeColumnNamesUnique(*doc);
        EXPECT_EQ(Layout(*doc), c.after) << c.name;
        QStringList asked;
        for (const framework::MessageRequest& r : TestMessages().Requests()) {
            EXPECT_EQ(r.heading, "Rename Column") << c.name;
            asked.append(r.message);
        }
        QStringList expected;
        for (const QString& name : c.asked) expected.append(RenameQuestion(name));
        EXPECT_EQ(asked, expected) << c.name;
        // Renaming during the check never marks the document dirty.
        EXPECT_FALSE(doc->Dirty) << c.name;
    }
}

TEST_F(Names, TheCheckAsksAgainAfterAnEarlierAnswerForAll) {
    Build(*doc, "A:a,a");
    // A stored No to All from an earlier check does not carry over: the question is asked again,
    // and Yes renames.
    WindowUtils::RepeatConfirmState = "No to All";
    TestMessages().QueueAnswer("Yes");
    MakeColumnNamesUnique(*doc);
    EXPECT_EQ(Layout(*doc), "A:a,Untitled 1");
}

TEST_F(Names, CopiesGiveWayToTheItemsThatWereThere) {
    Build(*doc, "A:a,b B:a,b");
    const qItem* copyA = doc->Sections[0]->Items[0].get();
    const qItem* copyB = doc->Sections[0]->Items[1].get();
    TestMessages().QueueAnswer("Yes");
    TestMessages().QueueAnswer("No");
    // The listed copies give way even though they come first: A's a is renamed on Yes and b is
    // kept on No, while B keeps its names.
    MakeColumnNamesUnique(*doc, {copyA, copyB});
    EXPECT_EQ(Layout(*doc), "A:Untitled 1,b B:a,b");
    // Duplicates among the items that were there are still found, first one kept.
    Build(*doc, "A:c B:a,a");
    TestMessages().QueueAnswer("Yes");
    // Neither B duplicate is a copy, so the later one is asked about and renamed.
    MakeColumnNamesUnique(*doc, {doc->Sections[0]->Items[0].get()});
    EXPECT_EQ(Layout(*doc), "A:c B:a,Untitled 1");
}

TEST_F(Names, SetColumnNameChangesTheColumnAndItsSettingOnly) {
    Build(*doc, "A:a,-n");
    qItem& item = *doc->Sections[0]->Items[0];
    const QString description = item.Description;
    // Only the column field and its ColumnName setting change; RecordResponse, the description and
    // the dirty flag stay as they were, and lookup finds the new name.
    item.SetColumnName("age");
    EXPECT_EQ(item.ColumnName, "age");
    EXPECT_EQ(item.GetSettings()->Value("ColumnName"), "age");
    EXPECT_EQ(item.GetSettings()->Value("RecordResponse"), "TRUE");
    EXPECT_EQ(item.Description, description);
    EXPECT_FALSE(doc->Dirty);
    EXPECT_EQ(doc->FindColumnName("age").get(), &item);

    // Before its settings are filled, SetColumnName still leaves a dictionary holding the name.
    qItem unfilled(doc->Sections[0].get());  // before Create: empty settings
    unfilled.SetColumnName("x");
    ASSERT_TRUE(unfilled.GetSettings());
    EXPECT_EQ(unfilled.GetSettings()->Value("ColumnName"), "x");
}

// A section whose iteration state a test sets directly.
struct IteratedSection : qSection {
    using qSection::qSection;
    // Sets both iteration fields at once.
    void SelectRow(qint32 row) {
        pIterationRow = framework::NewDictionary();
        pCurrentIterationRow = row;
    }
};

TEST_F(Names, GetColumnNameAddsTheDataRowOnceTheSectionHasIterated) {
    Build(*doc, "");
    auto section = std::make_shared<IteratedSection>(doc.get());
    doc->Sections.append(section);
    for (const char* part : {"rating", "-note"}) section->Items.append(structuretest::MakeItem(section.get(), part));
    qItem& rating = *section->Items[0];
    qItem& note = *section->Items[1];
    EXPECT_EQ(rating.GetColumnName(), "rating");

    // Once the section has a row, the row number is appended: row 4 gives rating_4 and row 0 gives
    // rating_0. The stored ColumnName stays plain, and the non-recording note stays empty.
    section->SelectRow(4);
    EXPECT_EQ(rating.GetColumnName(), "rating_4");
    EXPECT_EQ(note.GetColumnName(), "");
    section->SelectRow(0);
    EXPECT_EQ(rating.GetColumnName(), "rating_0");
    EXPECT_EQ(rating.ColumnName, "rating");

    // An item with no section returns its plain name.
    qItem loose(nullptr);
    loose.SetColumnName("free");
    EXPECT_EQ(loose.GetColumnName(), "free");
}

} // namespace
