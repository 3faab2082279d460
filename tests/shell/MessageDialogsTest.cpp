#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "framework/FolderItem.h"
#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/MessageSeam.h"
#include "framework/ModalSeam.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/TestSeams.h"
#include "framework/WindowUtils.h"
#include "shell/DesignedMessages.h"
#include "shell/MessageDialog.h"
#include "shell/Pictures.h"
#include "document/DocumentFolderFixture.h"
#include "support/ShownDocument.h"
#include "support/TestSupport.h"
#include "support/WindowChecks.h"

using framework::TestModal;
namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

// The messages go to the designed dialogs, whose showing the test scripts.
class MessageDialogsTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        InstallDesignedMessageDialogs();
    }
};

QString Text(QWidget& window, const QString& control) {
    if (auto* label = window.findChild<QLabel*>(control)) return label->text();
    if (auto* text = window.findChild<QPlainTextEdit*>(control)) return text->toPlainText();
    if (auto* button = window.findChild<QPushButton*>(control)) return button->text();
    ADD_FAILURE() << "no control " << control.toStdString();
    return QString();
}

void Press(QWidget& window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// What the person does with a shown window: pushes a button by name, presses
// Return or Escape, or closes the window from its title bar.
void Do(QWidget& window, const QString& action) {
    if (action == "Return") return Press(window, Qt::Key_Return);
    if (action == "Escape") return Press(window, Qt::Key_Escape);
    if (action == "close") {
        window.close();
        return;
    }
    auto* button = window.findChild<QPushButton*>(action);
    ASSERT_NE(button, nullptr) << action.toStdString();
    button->click();
}

bool SameImage(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

// ---- designs (where each control lies is checked, for every window, by the
// window layout test: inside the window, clear of the others, its caption whole)

struct ControlCase {
    const char* control;
    QString text;
    bool isDefault;
};

struct DesignCase {
    const char* window;
    std::function<std::unique_ptr<QWidget>()> make;
    QString title;
    bool resizable;
    bool closeBox;
    QList<ControlCase> controls; // in creation order
};

TEST_F(MessageDialogsTest, EachWindowIsBuiltAsDesigned) {
    const DesignCase cases[] = {
        {"dlgError", [] { return std::make_unique<MessageDialog>(dlgError::Design()); }, "Error", false, false,
         {{"btnOK", "OK", true}, {"dialogIcon", "", false}, {"txtMessage", "", false}, {"txtHeading", "", false}}},
        {"dlgConfirmation", [] { return std::make_unique<MessageDialog>(dlgConfirmation::Design()); }, "Confirm", true, true,
         {{"btnOK", "OK", true},
          {"btnCancel", "Cancel", false},
          {"theIcon", "", false},
          {"txtMessage", "", false},
          {"txtHeading", "", false}}},
        {"dlgRepeatConfirmation", [] { return std::make_unique<MessageDialog>(dlgRepeatConfirmation::Design()); }, "Confirm", true, true,
         {{"btnYes", "Yes", true},
          {"btnNo", "No", false},
          {"theIcon", "", false},
          {"txtMessage", "", false},
          {"txtHeading", "", false},
          {"btnYesToAll", "Yes to All", false},
          {"btnNoToAll", "No to All", false}}},
        {"wndSaveChanges", [] { return std::make_unique<MessageDialog>(wndSaveChanges::Design()); }, "Save Changes?", false, false,
         {{"ExitMessage", "Do you want to save the changes to this document?", false},
          {"btnSave", "Save", true},
          {"btnCancel", "Cancel", false},
          {"btnDiscard", "Don't Save", false},
          {"ImageWell1", "", false}}},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> window = c.make();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->minimumSize() != window->maximumSize(), c.resizable);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowCloseButtonHint), c.closeBox);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.resizable);

        QStringList order;
        for (QObject* child : window->children())
            if (child->isWidgetType()) order.append(child->objectName());
        QStringList expectedOrder;
        for (const ControlCase& control : c.controls) expectedOrder.append(control.control);
        EXPECT_EQ(order, expectedOrder);

        for (const ControlCase& control : c.controls) {
            SCOPED_TRACE(control.control);
            auto* widget = window->findChild<QWidget*>(control.control);
            ASSERT_NE(widget, nullptr);
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                EXPECT_EQ(button->text(), control.text);
                EXPECT_EQ(button->isDefault(), control.isDefault);
                EXPECT_EQ(button->font().pixelSize(), 12);
            } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
                EXPECT_EQ(label->text(), control.text);
                EXPECT_EQ(label->font().pixelSize(), 12);
                EXPECT_EQ(label->font().bold(), QString(control.control) == "txtHeading");
                // Headings wrap rather than being cut.
                EXPECT_TRUE(label->wordWrap());
                EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
                // A message scrolls rather than being cut.
                EXPECT_EQ(text->toPlainText(), control.text);
                EXPECT_EQ(text->font().pixelSize(), 12);
                EXPECT_TRUE(text->isReadOnly());
                EXPECT_EQ(text->palette().color(QPalette::Text), QColor(Qt::black));
            }
        }
    }
}

TEST_F(MessageDialogsTest, EachImageWellShowsItsPicture) {
    MessageDialog error(dlgError::Design());
    MessageDialog confirmation(dlgConfirmation::Design());
    MessageDialog repeat(dlgRepeatConfirmation::Design());
    MessageDialog sheet(wndSaveChanges::Design());
    EXPECT_TRUE(SameImage(error.Get<framework::ImageWell>("dialogIcon")->pixmap(), Pictures::qdx_error()));
    EXPECT_TRUE(SameImage(confirmation.Get<framework::ImageWell>("theIcon")->pixmap(), Pictures::qdx_query()));
    EXPECT_TRUE(SameImage(repeat.Get<framework::ImageWell>("theIcon")->pixmap(), Pictures::qdx_query()));
    EXPECT_TRUE(SameImage(sheet.Get<framework::ImageWell>("ImageWell1")->pixmap(), Pictures::qdx_query()));
    EXPECT_FALSE(Pictures::qdx_error().isNull());
    EXPECT_FALSE(SameImage(Pictures::qdx_error(), Pictures::qdx_note()));
}

TEST_F(MessageDialogsTest, ADialogShowsThePictureInResources) {
    Pictures::ForgetAllForTesting();
    QTemporaryDir application;
    ASSERT_TRUE(QDir(application.path()).mkdir("Resources"));
    QImage drawn(144, 144, QImage::Format_RGB32);
    drawn.fill(QColor(200, 30, 40));
    ASSERT_TRUE(drawn.save(application.path() + "/Resources/qdx_query.png"));
    framework::FolderItem::SetApplicationFolderForTesting(application.path());
    const QPixmap picture = Pictures::qdx_query();
    framework::FolderItem::SetApplicationFolderForTesting(QString());
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32), drawn);
    // Read once, it is kept for the rest of the run.
    EXPECT_TRUE(SameImage(Pictures::qdx_query(), picture));
    EXPECT_TRUE(SameImage(MessageDialog(wndSaveChanges::Design()).Get<framework::ImageWell>("ImageWell1")->pixmap(), picture));
    Pictures::ForgetAllForTesting();
}

// ---- errors and notes

TEST_F(MessageDialogsTest, ErrorsAndNotesDifferOnlyInTitleAndPicture) {
    struct Case {
        const char* name;
        std::function<void(const QString&, const QString&)> call;
        QString title;
        QPixmap picture;
        QStringList actions; // the window must still be shown before the last one
    };
    const Case cases[] = {
        {"error, OK", WindowUtils::ErrorMsg, "Error", Pictures::qdx_error(), {"btnOK"}},
        {"note, OK", WindowUtils::NoteMsg, "Note", Pictures::qdx_note(), {"btnOK"}},
        {"error, Return", WindowUtils::ErrorMsg, "Error", Pictures::qdx_error(), {"Return"}},
        {"note, Escape does nothing", WindowUtils::NoteMsg, "Note", Pictures::qdx_note(), {"Escape", "btnOK"}},
        {"error, Escape does nothing", WindowUtils::ErrorMsg, "Error", Pictures::qdx_error(), {"Escape", "Return"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestModal().Clear();
        TestModal().Script("dlgError", [&](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), c.title);
            EXPECT_EQ(Text(window, "txtHeading"), "Load failed.");
            EXPECT_EQ(Text(window, "txtMessage"), "Could not find form.qdx");
            EXPECT_TRUE(SameImage(static_cast<MessageDialog&>(window).Get<framework::ImageWell>("dialogIcon")->pixmap(), c.picture));
            for (const QString& action : c.actions) {
                EXPECT_TRUE(window.isVisible()) << action.toStdString();
                Do(window, action);
            }
            EXPECT_FALSE(window.isVisible());
        });
        c.call("Load failed.", "Could not find form.qdx");
        EXPECT_EQ(TestModal().Shown(), QStringList{"dlgError"});
    }
}

// A heading wider than its place and a message of 250,000 problems: the heading
// wraps and the dialog grows to hold it; the message shows at once, in a text that
// scrolls through its first problems down to the count of the others.
TEST_F(MessageDialogsTest, TheErrorDialogShowsALongHeadingAndAMessageOfAnyLength) {
    const QString intro = QStringLiteral("These parts of \u201Cform.qdx\u201D could not be read and were left out:");
    QString damaged = intro;
    damaged.reserve(250000 * 48);
    for (int record = 2; record <= 250001; ++record)
        damaged += QStringLiteral("\nrecord ") + QString::number(record) + QStringLiteral(" (ITEM): not valid UTF-8 text");
    QString shownDamaged = intro;
    for (int record = 2; record <= 39; ++record)
        shownDamaged += QStringLiteral("\nrecord ") + QString::number(record) + QStringLiteral(" (ITEM): not valid UTF-8 text");
    shownDamaged += QStringLiteral("\n\u2026 and 249962 more lines.");
    const QString longLine(5000, QLatin1Char('x'));

    struct Case {
        QString heading;
        int headingLines;
        QString message;
        QString shown;
    };
    const Case cases[] = {
        {"Damaged questionnaire file.", 1, damaged, shownDamaged},
        {"A heading far longer than one line of the dialog holds, so that it wraps over three", 3,
         "One line,\rthen another,\r\nand a last one.\n" + longLine,
         "One line,\nthen another,\nand a last one.\n" + longLine.left(framework::kMessageCharacters - 40 - 41) + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        TestModal().Script("dlgError", [&](QWidget& w) {
            auto& window = static_cast<MessageDialog&>(w);
            QLabel& heading = *window.Get<framework::Label>("txtHeading");
            QPushButton& ok = *window.Get<framework::PushButton>("btnOK");
            EXPECT_EQ(heading.text(), c.heading);
            // The heading's lines, as its font breaks them at its width, fit its label.
            const QRect room = heading.contentsRect();
            const QRect needed = QFontMetrics(heading.font())
                                     .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, c.heading);
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
            EXPECT_EQ(needed.height(), c.headingLines * heading.fontMetrics().lineSpacing());
            // Nothing covers anything else, and everything lies inside the dialog.
            QPlainTextEdit& text = *window.Get<framework::TextArea>("txtMessage");
            const QRect message = text.geometry();
            EXPECT_LE(heading.geometry().bottom(), message.top());
            EXPECT_LE(message.bottom(), ok.geometry().top());
            EXPECT_TRUE(window.rect().contains(ok.geometry()));
            EXPECT_GE(message.height(), 112);

            // The text scrolls from its first line down to its last.
            EXPECT_EQ(window.Message(), c.shown);
            EXPECT_TRUE(text.isReadOnly());
            QScrollBar& bar = *text.verticalScrollBar();
            EXPECT_EQ(bar.value(), 0);
            EXPECT_GT(bar.maximum(), 0);
            bar.setValue(bar.maximum());
            QTextCursor end(text.document());
            end.movePosition(QTextCursor::End);
            EXPECT_EQ(end.block().text(), c.shown.section(QLatin1Char('\n'), -1));
            EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect(end)));
            ok.click();
        });
        WindowUtils::ErrorMsg(c.heading, c.message);
        EXPECT_EQ(TestModal().Shown().size(), 1);
        TestModal().Clear();
    }
}

// ---- confirmations

TEST_F(MessageDialogsTest, ConfirmationIsTrueOnlyForTheButtonNamedAfterTheHeading) {
    struct Case {
        QString action;
        bool result;
    };
    const Case cases[] = {
        {"btnOK", true}, {"Return", true}, {"btnCancel", false}, {"Escape", false}, {"close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        TestModal().Script("dlgConfirmation", [&](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), "Confirm");
            EXPECT_EQ(Text(window, "txtHeading"), "Delete");
            EXPECT_EQ(Text(window, "txtMessage"), "Delete the selected section?");
            EXPECT_EQ(Text(window, "btnOK"), "Delete");
            EXPECT_EQ(Text(window, "btnCancel"), "Cancel");
            Do(window, c.action);
        });
        EXPECT_EQ(WindowUtils::ConfirmMsg("Delete", "Delete the selected section?"), c.result);
    }
}

TEST_F(MessageDialogsTest, AnEmptyHeadingLeavesTheConfirmingButtonWithoutCaption) {
    TestModal().Script("dlgConfirmation", [](QWidget& window) {
        EXPECT_EQ(Text(window, "btnOK"), "");
        Do(window, "btnOK");
    });
    EXPECT_TRUE(WindowUtils::ConfirmMsg(QString(), "Go on?"));
}

namespace {

// text with its line ends (CR LF as one) as spaces.
QString OnOneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

// What a person sees of a question: every caption whole (the buttons' too),
// heading, message and buttons inside the dialog and clear of each other, and
// the message's every line either on view or reached by scrolling.
void ExpectReadable(framework::Window& window, const QString& message) {
    QList<QRect> places;
    for (framework::Control* control : window.Controls()) {
        QWidget* widget = control->Widget();
        if (widget == nullptr || widget->isHidden()) continue;
        SCOPED_TRACE(control->Name().toStdString());
        EXPECT_EQ(testsupport::CaptionProblems(*control), QStringList());
        EXPECT_TRUE(window.rect().contains(widget->geometry()));
        for (const QRect& other : places) EXPECT_FALSE(other.intersects(widget->geometry()));
        places.append(widget->geometry());
    }
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"));
    ASSERT_NE(text, nullptr);
    QString shown = message;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(text->toPlainText(), shown);
    QScrollBar& bar = *text->verticalScrollBar();
    bar.setValue(bar.maximum());
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect(end)));
}

} // namespace

// Every question can be read whole: the confirming button takes the heading
// when it can show it, widening as far as the button row allows, and keeps
// "OK" otherwise; a heading wraps and the dialog grows to hold it; a message
// scrolls.
TEST_F(MessageDialogsTest, EveryQuestionCanBeReadWhole) {
    QString longMessage;
    for (int i = 1; i <= 60; ++i) longMessage += QStringLiteral("Line %1 of a long question.\r").arg(i);
    struct Case {
        QString heading;
        QString message;
        QString caption;
        bool wider;
    };
    const Case cases[] = {
        {"Delete", "Are you sure you want to delete the selection?\r\r(Hold down shift to avoid this dialog in future.)",
         "Delete", false},
        {"Clear Test Data", "Are you sure you want to move all test data to the trash?", "Clear Test Data", true},
        {"Replace the damaged questionnaire file with what was loaded",
         "Saving replaces it.", "OK", false},
        {"Replace", QString(3000, QLatin1Char('x')), "Replace", false},
        {"Replace", longMessage, "Replace", false},
        // A caption shows on one line, whatever line ends its heading has.
        {"Delete\u2028the selected\r\nsection", "Delete it?", "Delete the selected section", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        TestModal().Script("dlgConfirmation", [&](QWidget& w) {
            auto& window = static_cast<framework::Window&>(w);
            EXPECT_EQ(OnOneLine(Text(window, "txtHeading")), OnOneLine(c.heading));
            EXPECT_EQ(Text(window, "btnOK"), c.caption);
            EXPECT_EQ(window.findChild<QPushButton*>("btnOK")->width() > 72, c.wider);
            ExpectReadable(window, framework::BoundedText(c.message, framework::kMessageLines, framework::kMessageCharacters));
            Do(window, "btnOK");
        });
        EXPECT_TRUE(WindowUtils::ConfirmMsg(c.heading, c.message));
    }
    for (const QString& message : {QStringLiteral("Rename?"), longMessage}) {
        WindowUtils::InitRepeatConfirm();
        TestModal().Script("dlgRepeatConfirmation", [&](QWidget& w) {
            ExpectReadable(static_cast<framework::Window&>(w), framework::BoundedText(message, framework::kMessageLines, framework::kMessageCharacters));
            Do(w, "btnYes");
        });
        EXPECT_TRUE(WindowUtils::RepeatConfirmMsg("Rename Column", message));
    }
}

// The question asked before a damaged questionnaire file is saved over: a short
// action on the button, the question itself in the message.
class DamagedFileQuestion : public documenttest::DocumentFolderTest {};

TEST_F(DamagedFileQuestion, SavingADamagedFileAsksAQuestionThatCanBeReadWhole) {
    const framework::FolderItem folder =
        MakeDocumentFolder("Survey", "FORM=encoding\autf8\n\rITEM=ItemType\aText\n\r\xff\rSECTION=SectionName\aS\n\r");
    qDoc doc(folder, ShownReport());
    EXPECT_TRUE(doc.FileDamaged());
    InstallDesignedMessageDialogs();
    TestModal().Script("dlgConfirmation", [&](QWidget& w) {
        auto& window = static_cast<framework::Window&>(w);
        EXPECT_EQ(Text(window, "txtHeading"), "Replace");
        EXPECT_EQ(Text(window, "btnOK"), "Replace");
        const QString message = Text(window, "txtMessage");
        EXPECT_TRUE(message.startsWith(QStringLiteral("Replace the damaged questionnaire file? \u201Cform.qdx\u201D in \u201C")
                                       + folder.Path()));
        ExpectReadable(window, message);
        Do(window, "btnCancel");
    });
    EXPECT_FALSE(shown::Save(doc));
    EXPECT_EQ(TestModal().Shown(), QStringList{"dlgConfirmation"});
}

TEST_F(MessageDialogsTest, RepeatConfirmationRemembersAnAnswerForAllUntilInitRepeatConfirm) {
    struct Case {
        const char* name;
        QStringList actions;  // one per window shown
        QList<bool> results;  // of consecutive calls
        int shown;
        QString state;
    };
    const Case cases[] = {
        {"Yes asks again", {"btnYes", "btnYes"}, {true, true}, 2, "Yes"},
        {"No asks again", {"btnNo", "btnYes"}, {false, true}, 2, "Yes"},
        {"Return is Yes", {"Return"}, {true}, 1, "Yes"},
        {"Escape is No", {"Escape", "btnNo"}, {false, false}, 2, "No"},
        {"Yes to All", {"btnYesToAll"}, {true, true, true}, 1, "Yes to All"},
        {"No to All", {"btnNoToAll"}, {false, false, false}, 1, "No to All"},
        {"Yes, then No to All", {"btnYes", "btnNoToAll"}, {true, false, false, false}, 2, "No to All"},
        {"closed is no answer and asks again", {"close", "btnYesToAll"}, {false, true, true}, 2, "Yes to All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowUtils::InitRepeatConfirm();
        TestModal().Clear();
        QStringList messages;
        for (const QString& action : c.actions)
            TestModal().Script("dlgRepeatConfirmation", [&messages, action](QWidget& window) {
                EXPECT_EQ(window.windowTitle(), "Confirm");
                EXPECT_EQ(Text(window, "txtHeading"), "Rename Column");
                messages.append(Text(window, "txtMessage"));
                Do(window, action);
            });
        QList<bool> results;
        for (int i = 0; i < c.results.size(); ++i)
            results.append(WindowUtils::RepeatConfirmMsg("Rename Column", QString::number(i)));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(TestModal().Shown().size(), c.shown);
        EXPECT_EQ(messages.size(), c.shown);
        EXPECT_EQ(messages.value(0), c.shown > 0 ? "0" : "");
        EXPECT_EQ(WindowUtils::RepeatConfirmState, c.state);
    }
    // After InitRepeatConfirm the remembered "No to All" asks again.
    WindowUtils::InitRepeatConfirm();
    TestModal().Clear();
    TestModal().Script("dlgRepeatConfirmation", [](QWidget& window) { Do(window, "btnYes"); });
    EXPECT_TRUE(WindowUtils::RepeatConfirmMsg("Rename Column", "again"));
    EXPECT_EQ(TestModal().Shown().size(), 1);
}

TEST_F(MessageDialogsTest, ARepeatConfirmationClosedWithoutAnswerLeavesTheStateEmpty) {
    TestModal().Script("dlgRepeatConfirmation", [](QWidget& window) { Do(window, "close"); });
    EXPECT_FALSE(WindowUtils::RepeatConfirmMsg("Rename Column", "x"));
    EXPECT_EQ(WindowUtils::RepeatConfirmState, "");
}

// ---- the save-changes sheet

TEST_F(MessageDialogsTest, TheSaveChangesSheetAnswersWithTheCaptionOfItsButton) {
    struct Case {
        QString action;
        QString answer;
    };
    const Case cases[] = {
        {"btnSave", "Save"},   {"btnCancel", "Cancel"}, {"btnDiscard", "Don't Save"},
        {"Return", "Save"},    {"Escape", "Cancel"},    {"close", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        QString chosen;
        TestModal().Script("wndSaveChanges", [&](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), "Save Changes?");
            EXPECT_EQ(Text(window, "ExitMessage"), "Do you want to save the changes to Survey 3?");
            Do(window, c.action);
            chosen = static_cast<MessageDialog&>(window).Answer();
        });
        EXPECT_EQ(SaveChangesQuestion("Survey 3"), c.answer);
        EXPECT_EQ(chosen, c.answer);
    }
}

// ---- every message on the screen

namespace {

// Whether text holds half a character: a high surrogate without the low one
// after it, or a low one without a high one before it.
bool HasHalfACharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate()) return true;
        if (!text[i].isHighSurrogate()) continue;
        if (i + 1 == text.size() || !text[i + 1].isLowSurrogate()) return true;
        ++i;
    }
    return false;
}

bool HasLineEnd(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// The lines a label shows: its text's lines, each broken between words at the
// label's width as the label breaks it.
int ShownLineCount(const QLabel& label) {
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    int lines = 0;
    for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label.contentsRect().width());
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a person sees of a message dialog: the whole dialog on the free area of
// its screen, and in it every control, clear of the others, its text whole (a
// button's caption on one line) and without half a character; the heading in
// kHeadingLines lines at most, the message's lines broken at every line end.
void ExpectOnTheScreen(framework::Window& window) {
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << Describe(window.frameGeometry()).toStdString() << " on " << Describe(screen).toStdString();
    QList<QRect> places;
    for (framework::Control* control : window.Controls()) {
        QWidget* widget = control->Widget();
        if (widget == nullptr || widget->isHidden()) continue;
        SCOPED_TRACE(control->Name().toStdString());
        EXPECT_TRUE(window.rect().contains(widget->geometry())) << Describe(widget->geometry()).toStdString();
        EXPECT_TRUE(screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())));
        for (const QRect& other : places) EXPECT_FALSE(other.intersects(widget->geometry()));
        places.append(widget->geometry());
        EXPECT_EQ(testsupport::CaptionProblems(*control), QStringList());
        QString text;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
            EXPECT_FALSE(HasLineEnd(text)) << text.toStdString();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (control->Name() == QLatin1String("txtHeading"))
                EXPECT_LE(ShownLineCount(*label), framework::kHeadingLines);
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
            text = area->toPlainText();
            // A NEL breaks the message's line as an LF does.
            EXPECT_FALSE(text.contains(QChar(0x85)));
        }
        EXPECT_FALSE(HasHalfACharacter(text));
    }
}

} // namespace

// Hostile headings and messages in every kind of message dialog, on the
// offscreen screen: the heading wraps, also a word without spaces, and breaks
// at every kind of line end, over three lines at most; a confirming button's
// caption is one line; each dialog and its buttons stay on the screen; no text
// is cut between the two halves of a character.
TEST_F(MessageDialogsTest, EveryMessageDialogStaysOnTheScreenWhateverItsTexts) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two halves in UTF-16
    // Lines of a letter each: eighty of them in the 160 characters the seam
    // leaves of a heading.
    const auto parted = [](QChar lineEnd) {
        QString text;
        for (int i = 0; i < 150; ++i) (text += QChar(u'a' + i % 26)) += lineEnd;
        return text;
    };
    QString thousands;
    for (int i = 1; i <= 5000; ++i) thousands += QStringLiteral("Line %1\n").arg(i);
    struct Case {
        const char* name;
        QString heading;
        QString message;
    };
    const Case cases[] = {
        {"lines parted by U+2028", parted(QChar::LineSeparator), parted(QChar::LineSeparator)},
        {"lines parted by U+2029", parted(QChar::ParagraphSeparator), parted(QChar::ParagraphSeparator)},
        {"lines parted by NEL", parted(QChar(0x85)), parted(QChar(0x85))},
        {"one word", QString(400, QLatin1Char('W')), QString(6000, QLatin1Char('W'))},
        {"thousands of lines", thousands, thousands},
        // The seam cuts the heading at 160 characters and the message at 3,960.
        {"a character of two halves where the texts are cut", QLatin1Char('a') + face.repeated(150),
         QString(3959, QLatin1Char('a')) + face.repeated(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestModal().Clear();
        for (const char* kind : {"dlgError", "dlgError", "dlgConfirmation", "dlgRepeatConfirmation", "wndSaveChanges"})
            TestModal().Script(kind, [&](QWidget& w) {
                auto& window = static_cast<framework::Window&>(w);
                ExpectOnTheScreen(window);
                // The heading shows from its start, over three lines, and says
                // that more was left out.
                if (auto* heading = window.findChild<QLabel*>(QStringLiteral("txtHeading"))) {
                    EXPECT_EQ(ShownLineCount(*heading), framework::kHeadingLines);
                    EXPECT_TRUE(heading->text().section(QLatin1Char('\n'), -1).contains(QChar(0x2026)));
                    const QString first = heading->text().section(QLatin1Char('\n'), 0, 0);
                    EXPECT_FALSE(first.isEmpty());
                    EXPECT_TRUE(c.heading.startsWith(first)) << first.toStdString();
                }
                Do(window, "Return");
            });
        WindowUtils::ErrorMsg(c.heading, c.message);
        WindowUtils::NoteMsg(c.heading, c.message);
        WindowUtils::ConfirmMsg(c.heading, c.message);
        WindowUtils::InitRepeatConfirm();
        WindowUtils::RepeatConfirmMsg(c.heading, c.message);
        SaveChangesQuestion(c.heading);
        EXPECT_EQ(TestModal().Shown(),
                  QStringList({"dlgError", "dlgError", "dlgConfirmation", "dlgRepeatConfirmation", "wndSaveChanges"}));
    }
}

} // namespace
