/*
 * Checks the ItemKinds table that maps item types to their editor window, editor title,
 * description key, response recording and add-item menu entry. The first test pins down every
 * row's fields and its position. The second test pins down lookup by item type, which matches a
 * full kind name in any letter case and nothing else.
 */
#include <gtest/gtest.h>

#include "document/ItemKinds.h"
#include "support/TestSupport.h"

// The kinds table as the program's stored files, bindings file and menus know it.
TEST(ItemKinds, EveryRowInOrderWithItsEditorTitleDescriptionAndMenuEntry) {
    // The expected rows in table order. Keystroke alone has no description key, and only the two
    // response kinds Text-Response and Keystroke auto-enable their menu entry.
    const struct {
        ItemKindIndex index;
        const char* name;
        const char* editorClass;
        const char* editorTitle;
        const char* descriptionKey;
        bool recordsResponse;
        const char* addItemCaption;
        bool addItemAutoEnable;
    } rows[] = {
        {ItemKindIndex::Text, "Text", "wndText", "Text Message", "Text", false, "Text", false},
        {ItemKindIndex::Picture, "Picture", "wndPicture", "Picture", "Picture", false, "Picture", false},
        {ItemKindIndex::Video, "Video", "wndVideo", "Video", "Video", false, "Video / Audio", false},
        {ItemKindIndex::MultipleChoice, "Multiple-Choice Question", "wndMultiChoice", "Multiple-Choice Question",
         "QuestionText", true, "Multiple-Choice Question", false},
        {ItemKindIndex::PickAllThatApply, "Pick All That Apply Question", "wndPickAllThatApply",
         "Pick All That Apply Question", "QuestionText", true, "Pick All That Apply Question", false},
        {ItemKindIndex::RangeResponse, "Range-Response Question", "wndRange", "Range-Response Question",
         "QuestionText", true, "Range-Response Question", false},
        {ItemKindIndex::PickImage, "Pick Image Question", "wndPickImage", "Pick Image Question", "QuestionText", true,
         "Pick Image Question", false},
        {ItemKindIndex::TextResponse, "Text-Response Question", "wndTextResponse", "Text-Response Question",
         "QuestionText", true, "Text-Response Question", true},
        {ItemKindIndex::Keystroke, "Keystroke Response", "wndKeystroke", "Keystroke Response", "", true,
         "Keystroke Response", true},
    };
    // An equal size makes the loop cover every row with none left over.
    ASSERT_EQ(ItemKinds::All().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const ItemKind& kind = ItemKinds::All()[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kind.index, r.index);
        // A kind's Index() equals its position in All().
        EXPECT_EQ(kind.Index(), int(i));
        // Of returns a reference to the very entry stored in All(), not a copy.
        EXPECT_EQ(&ItemKinds::Of(r.index), &kind);
        EXPECT_EQ(kind.name, QString::fromUtf8(r.name));
        EXPECT_EQ(kind.editorClass, QString::fromUtf8(r.editorClass));
        EXPECT_EQ(kind.editorTitle, QString::fromUtf8(r.editorTitle));
        EXPECT_EQ(kind.descriptionKey, QString::fromUtf8(r.descriptionKey));
        EXPECT_EQ(kind.recordsResponse, r.recordsResponse);
        EXPECT_EQ(kind.addItemCaption, QString::fromUtf8(r.addItemCaption));
        EXPECT_EQ(kind.addItemAutoEnable, r.addItemAutoEnable);
    }
}

// Only exact kind names match, ignoring case. Trailing blanks, editor classes, editor titles and
// menu captions that differ from the name all find nothing.
TEST(ItemKinds, AKindIsFoundWithoutRegardToCaseAndNothingElseIs) {
    const struct {
        const char* itemType;
        const char* editorClass; // "" for no kind
    } cases[] = {
        {"Text", "wndText"},
        {"picture", "wndPicture"},
        {"VIDEO", "wndVideo"},
        {"Multiple-Choice Question", "wndMultiChoice"},
        {"pick all that apply question", "wndPickAllThatApply"},
        {"Range-Response Question", "wndRange"},
        {"Pick Image Question", "wndPickImage"},
        {"Text-Response Question", "wndTextResponse"},
        {"keystroke response", "wndKeystroke"},
        {"", ""},
        {"Text ", ""},
        {"Section", ""},
        {"wndText", ""},
        {"Video / Audio", ""},
        {"Text Message", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemType);
        const QString itemType = QString::fromUtf8(c.itemType);
        // EditorClass gives an empty string when no kind matches.
        EXPECT_EQ(ItemKinds::EditorClass(itemType), QString::fromUtf8(c.editorClass));
        const ItemKind* kind = ItemKinds::Find(itemType);
        // An empty expected class marks the cases where Find must return null.
        if (*c.editorClass == '\0') {
            EXPECT_EQ(kind, nullptr);
        } else {
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->editorClass, QString::fromUtf8(c.editorClass));
        }
    }
}
