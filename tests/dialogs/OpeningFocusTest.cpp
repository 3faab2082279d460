// Where the keyboard is when an item editor or the section editor opens: what
// the author types at once goes into the window's first text, and Save is
// reached only by pushing it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/PushButton.h"
#include "framework/Window.h"
#include "support/WindowDriver.h"

using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using namespace itemeditortest;

namespace {

const QString kSection = QStringLiteral("Section");

class OpeningFocus : public ItemEditorTest {
protected:
    // Opens the editor of an item of kind stored with settings (or, for kSection,
    // the section's, with settings added to its own) and runs script in it, the
    // window shown; the item (nullptr for the section) and the result of the edit.
    std::pair<std::shared_ptr<qItem>, bool> OpenStored(const QString& kind,
                                                       const QList<std::pair<QString, QString>>& settings,
                                                       std::function<void(WindowDriver&)> script) {
        if (kind == kSection) {
            for (const auto& [key, value] : settings) section->GetSettings()->SetValue(key, value);
            ScriptWindow(QStringLiteral("wndSection"), std::move(script));
            return {nullptr, section->Edit()};
        }
        std::shared_ptr<qItem> item = Stored(kind, settings);
        const bool saved = Edit(*item, std::move(script));
        return {item, saved};
    }
    // Opens the editor of a new item of kind, or of the section as it is made.
    bool OpenNew(const QString& kind, std::function<void(WindowDriver&)> script) {
        if (kind == kSection) {
            ScriptWindow(QStringLiteral("wndSection"), std::move(script));
            return section->Edit();
        }
        return Create(kind, std::move(script)) != nullptr;
    }

    // Waits until the window is the one the keyboard types into, as it is once
    // it stands on the screen.
    static void Activated(WindowDriver& d) { ASSERT_TRUE(QTest::qWaitForWindowActive(&d.Window())); }
    // Types text key by key as the keyboard does: each key goes to the window
    // that has the keyboard, and in it to the control with the focus.
    static void TypeOnKeyboard(const QString& text) { QTest::keyClicks(static_cast<QWidget*>(nullptr), text); }
    // A click of the mouse on a button.
    static void Click(WindowDriver& d, const char* button) {
        QTest::mouseClick(Get<framework::PushButton>(d, button), Qt::LeftButton);
    }
};

// Each editor opened on a stored item (the section editor on its section): the
// words typed before anything else go into the first text, and a click on Save
// stores them under that text's key. They replace a one-line field's text,
// which the filling left selected; in a text area, whose cursor stands at the
// end of its text with nothing selected, they follow the text, which no key
// typed at once can wipe.
TEST_F(OpeningFocus, WordsTypedAtOnceGoIntoTheFirstTextAndSaveStoresThem) {
    struct Case {
        QString kind;
        QList<std::pair<QString, QString>> settings;
        QString typed;
        QString key;
        QString stored = typed;  // what Save stores under key
    };
    const Case cases[] = {
        {"Text",
         {{"text", "Welcome to the"}, {"format", "Plain"}, {"width", "100%"}, {"height", "60px"},
          {"RecordResponse", "FALSE"}},
         " study",
         "text",
         "Welcome to the study"},
        {"Picture",
         {{"picture", ""}, {"LoadFileByName", "TRUE"}, {"FileName", "cat.jpg"}, {"RecordResponse", "FALSE"}},
         "dog photo.jpg",
         "FileName"},
        {"Video",
         {{"video", ""}, {"LoadFileByName", "TRUE"}, {"FileName", "ball.mov"}, {"Width", "320"}, {"Height", "240"},
          {"RecordResponse", "FALSE"}},
         "480",
         "Width"},
        {"Multiple-Choice Question",
         {{"ColumnName", "format"}, {"questiontext", "How do you read?"},
          {"Options", Table({{"Paper", "1"}, {"Screen", "2"}})}, {"RecordResponse", "TRUE"}},
         "reading format",
         "ColumnName"},
        {"Pick All That Apply Question",
         {{"ColumnName", "genre"}, {"questiontext", "What do you read?"},
          {"Options", Table({{"genre_", "1", "Novels", ""}})}, {"RecordResponse", "TRUE"}},
         "genre read",
         "ColumnName"},
        {"Range-Response Question",
         {{"ColumnName", "joy"}, {"questiontext", "How much do you enjoy it?"}, {"ValueMin", "1"}, {"ValueMax", "9"},
          {"RecordResponse", "TRUE"}},
         "reading joy",
         "ColumnName"},
        {"Pick Image Question",
         {{"ColumnName", "pet"}, {"QuestionText", "Which pet reads along?"},
          {"Options", Table({{"cat.jpg", "1", "cat"}, {"dog.jpg", "2", "dog"}})}, {"RecordResponse", "TRUE"}},
         "pet choice",
         "ColumnName"},
        {"Text-Response Question",
         {{"ColumnName", "why"}, {"questiontext", "Why do you read?"}, {"RecordResponse", "TRUE"}},
         "reading reason",
         "ColumnName"},
        {"Keystroke Response",
         {{"ColumnName", "keys"}, {"Options", Table({{"a", "None"}})}, {"RecordResponse", "TRUE"}},
         "keys pressed",
         "ColumnName"},
        {kSection, {{"SectionName", "Block A"}}, "Reading habits", "SectionName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const auto [item, saved] = OpenStored(c.kind, c.settings, [&](WindowDriver& d) {
            Activated(d);
            if (const auto* area = dynamic_cast<const QPlainTextEdit*>(QApplication::focusWidget())) {
                EXPECT_FALSE(area->textCursor().hasSelection());
                EXPECT_TRUE(area->textCursor().atEnd());
            }
            TypeOnKeyboard(c.typed);
            Tick();
            if (d.Window().isVisible()) Click(d, "btnOK");
        });
        EXPECT_TRUE(saved);
        const framework::DictionaryPtr& stored = item ? item->GetSettings() : section->GetSettings();
        EXPECT_EQ(stored->Value(c.key), c.stored);
    }
}

// A Space typed as soon as a new item's editor (or the section editor) opens goes
// into its first text (the column title made for a new item is selected, so the
// space replaces it; the clip's width takes only digits): the window stays open
// and nothing is saved. The picture editor has no text to type into until a
// file is to be loaded by name; there the keyboard stays where the toolkit puts
// it, and still nothing is saved.
TEST_F(OpeningFocus, ASpaceTypedAtOnceGoesIntoTheFirstTextAndSavesNothing) {
    struct Case {
        QString kind;
        QString firstText; // empty: none
        QString textAfterSpace;
    };
    const Case cases[] = {
        {"Text", "theText", " "},
        {"Picture", "", ""},
        {"Video", "edtWidth", "320"},
        {"Multiple-Choice Question", "edtColumnName", " "},
        {"Pick All That Apply Question", "edtColumnName", " "},
        {"Range-Response Question", "edtColumnName", " "},
        {"Pick Image Question", "edtColumnName", " "},
        {"Text-Response Question", "edtColumnName", " "},
        {"Keystroke Response", "edtColumnName", " "},
        {kSection, "edtSection", " "},
    };
    const QString sectionName = section->GetSettings()->Value(QStringLiteral("SectionName"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const bool saved = OpenNew(c.kind, [&](WindowDriver& d) {
            Activated(d);
            TypeOnKeyboard(QStringLiteral(" "));
            Tick();
            if (!c.firstText.isEmpty()) {
                EXPECT_TRUE(d.Window().isVisible());
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->objectName(), c.firstText);
                const char* text = focus->inherits("QPlainTextEdit") ? "plainText" : "text";
                EXPECT_EQ(focus->property(text).toString(), c.textAfterSpace);
            }
            if (d.Window().isVisible()) Click(d, "btnDiscard");
        });
        EXPECT_FALSE(saved);
    }
    EXPECT_TRUE(section->Items.isEmpty());
    EXPECT_EQ(section->GetSettings()->Value(QStringLiteral("SectionName")), sectionName);
    EXPECT_FALSE(doc->Dirty);
}

} // namespace
