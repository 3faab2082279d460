#include <gtest/gtest.h>

#include "document/ItemEditorClasses.h"
#include "support/TestSupport.h"

TEST(ItemEditorClasses, EveryKindFindsItsEditorWithoutRegardToCase) {
    const struct {
        const char* kind;
        const char* windowClass;
    } cases[] = {
        {"Text", "wndText"},
        {"picture", "wndPicture"},
        {"VIDEO", "wndVideo"},
        {"Multiple-Choice Question", "wndMultiChoice"},
        {"Pick All That Apply Question", "wndPickAllThatApply"},
        {"Range-Response Question", "wndRange"},
        {"Pick Image Question", "wndPickImage"},
        {"Text-Response Question", "wndTextResponse"},
        {"keystroke response", "wndKeystroke"},
        {"", ""},
        {"Text ", ""},
        {"Section", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuestionnaireUtils::EditorWindowClass(QString::fromUtf8(c.kind)), QString::fromUtf8(c.windowClass))
            << c.kind;
    EXPECT_EQ(QuestionnaireUtils::ItemKinds().size(), 9);
}
