/*
 * Tests the password window and the password check built on it by scripting each modal showing
 * through the test seam and checking what the person would see. A scripted reaction is queued for
 * every window the check is expected to show, in the order it should show them. That order is a
 * password window per try, plus a "Note" dialog after each refused entry that is not a way out.
 * After each case, the test requires that the windows shown match that list, that no script is
 * left pending and that no password window remains. A second fixture routes a section's access
 * check through the same check, so the prompt is tested as sections use it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/ModalSeam.h"
#include "framework/TestSeams.h"
#include "shell/DesignedMessages.h"
#include "shell/MessageDialog.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"
#include "shell/wndPassword.h"
#include "support/TestSupport.h"

using framework::TestModal;

namespace {

// The text a freshly built window carries before any caller gives it a message; only the
// built-as-designed test compares against it.
const QString kDesignMessage = QStringLiteral("Please enter the password to proceed to this section:");

// The press goes straight to the widget through Qt's event dispatch, so Return and Escape reach
// the field as if typed.
void Press(QWidget& target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

// What the person does at one showing of the password window: types text into
// the field and pushes "OK" (or presses Return in the field), or pushes
// "Cancel", presses Escape or closes the window.
struct Entry {
    QString typed;
    // Any other value pushes nothing, and the visibility check at the end of the script then
    // fails.
    QString how = QStringLiteral("OK"); // "OK", "Return", "Cancel", "Escape", "close"
};

// Typed pushes OK unless told otherwise; Left types nothing and is meant for the ways out.
Entry Typed(const char* text, const char* how = "OK") { return {QString::fromUtf8(text), QString::fromUtf8(how)}; }
Entry Left(const char* how) { return {QString(), QString::fromUtf8(how)}; }

class PasswordPrompt : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        // Installed after the seam base is set up, so the refused-entry note the scripts wait for
        // is in place before any case runs.
        InstallDesignedMessageDialogs();
    }

    // Scripts one showing of the password window per entry, each checking what
    // the person sees first, and the note after each entry that is not accepted.
    void Script(const QList<Entry>& entries, const QString& message, const QList<bool>& noteAfter) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The entry and message are captured by value because the lambda runs later, when the
            // check shows its window, after this loop iteration has ended.
            const Entry entry = entries[i];
            TestModal().Script("wndPassword", [entry, message](QWidget& w) {
                auto& window = static_cast<wndPassword&>(w);
                EXPECT_EQ(window.txtMessage->text(), message);
                // Each try must start from an empty field with the focus in it and Cancelled still
                // false, so nothing from an earlier try carries over.
                EXPECT_EQ(window.edtPassword->text(), QString()); // every try starts empty
                EXPECT_EQ(window.focusWidget(), window.edtPassword);
                EXPECT_FALSE(window.Cancelled);
                window.edtPassword->setText(entry.typed);
                if (entry.how == "OK") window.btnOK->click();
                else if (entry.how == "Return") Press(*window.edtPassword, Qt::Key_Return);
                else if (entry.how == "Cancel") window.PushButton1->click();
                else if (entry.how == "Escape") Press(*window.edtPassword, Qt::Key_Escape);
                else if (entry.how == "close") window.close();
                // Whichever of the five actions was taken, it must end the showing by hiding the
                // window.
                EXPECT_FALSE(window.isVisible());
            });
            // QList::value gives false past the end of the list, so a shorter noteAfter simply
            // means no note for the remaining entries.
            if (noteAfter.value(i))
                TestModal().Script("dlgError", [](QWidget& w) {
                    EXPECT_EQ(w.windowTitle(), "Note");
                    EXPECT_EQ(w.findChild<QLabel*>("txtHeading")->text(), "Incorrect Password");
                    EXPECT_EQ(static_cast<MessageDialog&>(w).Message(), "Sorry, that was not the correct password.");
                    w.findChild<QPushButton*>("btnOK")->click();
                });
        }
    }

    // A hidden but undeleted window still appears among the top-level widgets, so false here means
    // every password window was destroyed.
    static bool AnyPasswordWindowLeft() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<wndPassword*>(widget) != nullptr) return true;
        return false;
    }
};

TEST_F(PasswordPrompt, TheWindowIsBuiltAsDesigned) {
    wndPassword window;
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Password Required");
    EXPECT_EQ(window.size(), QSize(408, 204));
    // Equal minimum and maximum sizes keep the 408 by 204 window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.Cancelled);

    QStringList order;
    // Children are listed in creation order, so this checks the order the controls were built in,
    // not their positions.
    for (QObject* child : window.children())
        if (child->isWidgetType()) order.append(child->objectName());
    EXPECT_EQ(order, QStringList({"txtMessage", "btnOK", "PushButton1", "edtPassword", "theIcon"}));

    EXPECT_EQ(window.txtMessage->text(), kDesignMessage);
    EXPECT_TRUE(window.txtMessage->wordWrap());
    EXPECT_EQ(window.txtMessage->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(window.btnOK->text(), "OK");
    EXPECT_TRUE(window.btnOK->isDefault());
    EXPECT_EQ(window.PushButton1->text(), "Cancel");
    EXPECT_FALSE(window.PushButton1->isDefault());
    EXPECT_EQ(window.edtPassword->text(), QString());
    EXPECT_TRUE(window.edtPassword->hasFrame());
    EXPECT_EQ(window.theIcon->pixmap().toImage(), Pictures::qdx_note().toImage());
    for (QWidget* control : {static_cast<QWidget*>(window.txtMessage), static_cast<QWidget*>(window.btnOK),
                             static_cast<QWidget*>(window.PushButton1), static_cast<QWidget*>(window.edtPassword)})
        EXPECT_EQ(control->font().pixelSize(), 12) << control->objectName().toStdString();
    // Tab order: the buttons, then the field.
    EXPECT_EQ(window.btnOK->nextInFocusChain(), window.PushButton1);
    EXPECT_EQ(window.PushButton1->nextInFocusChain(), window.edtPassword);
}

TEST_F(PasswordPrompt, TheFieldIsMasked) {
    wndPassword window;
    window.edtPassword->setText("Secret");
    EXPECT_EQ(window.edtPassword->echoMode(), QLineEdit::Password);
    // In Password echo mode the display shows one mask character per typed character, so "Secret"
    // gives six characters that do not include the text.
    EXPECT_FALSE(window.edtPassword->displayText().contains("Secret"));
    EXPECT_EQ(window.edtPassword->displayText().size(), 6);
}

// Each case gives the entries made at successive showings, the stored password, the number of
// tries allowed and the expected result of the check.
TEST_F(PasswordPrompt, TriesAndOutcomes) {
    const struct {
        const char* name;
        QList<Entry> entries;
        const char* password;
        int tries;
        bool result;
    } cases[] = {
        {"right at once", {Typed("Secret")}, "Secret", 5, true},
        {"wrong, then right", {Typed("secrets"), Typed("Secret")}, "Secret", 5, true},
        {"letter case ignored", {Typed("sEcReT")}, "Secret", 5, true},
        {"Return is OK", {Typed("Secret", "Return")}, "Secret", 5, true},
        {"right at the fifth try",
         {Typed("a"), Typed("b"), Typed("c"), Typed("d"), Typed("Secret")}, "Secret", 5, true},
        {"five wrong", {Typed("a"), Typed("b"), Typed("c"), Typed("d"), Typed("e")}, "Secret", 5, false},
        {"one try, wrong", {Typed("a")}, "Secret", 1, false},
        {"Cancel at once", {Left("Cancel")}, "Secret", 5, false},
        {"Cancel with the right text typed", {Typed("Secret", "Cancel")}, "Secret", 5, false},
        {"wrong, then Escape", {Typed("a"), Left("Escape")}, "Secret", 5, false},
        {"closed by the window manager", {Typed("Secret", "close")}, "Secret", 5, false},
        {"an empty password, nothing typed", {Typed("")}, "", 5, true},
        {"an empty password, something typed", {Typed(" "), Typed("")}, "", 5, true},
        {"spaces count", {Typed("Secret ")}, "Secret", 1, false},
        {"no tries", {}, "Secret", 0, false},
        {"fewer than no tries", {}, "Secret", -3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the seam keeps a failed case's leftover scripts and shown list from spilling
        // into the next case.
        TestModal().Clear();
        QList<bool> notes;
        QStringList expectedShown;
        for (qsizetype i = 0; i < c.entries.size(); ++i) {
            const Entry& e = c.entries[i];
            const bool left = e.how == "Cancel" || e.how == "Escape" || e.how == "close";
            const bool last = i == c.entries.size() - 1;
            // A note follows every entry that is neither a way out nor the accepted last entry. In
            // "wrong, then Escape", "a" gets a note and Escape does not, so the expected windows
            // are wndPassword, dlgError, wndPassword. In "five wrong", all five entries get a note
            // because the result is false, which gives ten windows.
            const bool note = !left && !(last && c.result);
            notes.append(note);
            expectedShown << "wndPassword";
            if (note) expectedShown << "dlgError";
        }
        const QString message = "Practice block requires a password.";
        Script(c.entries, message, notes);
        // The cases require that letter case is ignored but spaces are not, that a way out returns
        // false at once even with the right text typed, and that zero or negative tries return
        // false without showing anything.
        EXPECT_EQ(QuandrixApp::CheckPassword(message, QString::fromUtf8(c.password), c.tries), c.result);
        EXPECT_EQ(TestModal().Shown(), expectedShown);
        // No pending scripts means the check showed exactly as many windows as were scripted, not
        // fewer.
        EXPECT_EQ(TestModal().PendingScripts(), QStringList());
        EXPECT_FALSE(AnyPasswordWindowLeft());
    }
}

// The program's section access check asks through this prompt.
class SectionAccess : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        InstallDesignedMessageDialogs();
        // This hook is what makes the section below ask through CheckPassword.
        DocumentHooks::SetPasswordCheck(&QuandrixApp::CheckPassword);
    }
};

// The message is built from the section name followed by " requires a password.", and the entry
// matches the stored password regardless of letter case.
TEST_F(SectionAccess, AProtectedSectionAsksForItsPasswordAsTheAuthorStoredIt) {
    qDoc doc;
    qSection& section = *doc.Sections.first();
    section.GetSettings()->SetValue("SectionName", "Consent");
    section.GetSettings()->SetValue("PasswordRequired", "TRUE");
    section.GetSettings()->SetValue("Password", "Open Sesame");

    TestModal().Script("wndPassword", [](QWidget& w) {
        auto& window = static_cast<wndPassword&>(w);
        EXPECT_EQ(window.txtMessage->text(), "Consent requires a password.");
        window.edtPassword->setText("open sesame");
        window.btnOK->click();
    });
    EXPECT_TRUE(section.AccessAllowed());
    // Checking access does not rewrite the stored password to the case that was typed.
    EXPECT_EQ(section.GetSettings()->Value("Password"), "Open Sesame");

    // Five wrong entries keep the section closed.
    for (int i = 0; i < 5; ++i) {
        TestModal().Script("wndPassword", [](QWidget& w) {
            auto& window = static_cast<wndPassword&>(w);
            window.edtPassword->setText("guess");
            window.btnOK->click();
        });
        // Each refused guess brings up the note, which is dismissed with its own OK button.
        TestModal().Script("dlgError", [](QWidget& w) { w.findChild<QPushButton*>("btnOK")->click(); });
    }
    // The earlier successful check is not remembered: this call asks again and refuses after the
    // wrong guesses.
    EXPECT_FALSE(section.AccessAllowed());
    doc.Close();
}

} // namespace
