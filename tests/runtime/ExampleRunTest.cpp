#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "document/ItemKinds.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/MoviePlayer.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using testsupport::ShownReport;

namespace {

// ---- the example questionnaire --------------------------------------------------

using framework::Control;
using framework::TestClock;
using framework::TestMessages;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

class ExampleTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        copy = documenttest::CopyExample(Root(), QStringLiteral("Reading Habits"));
    }
    void TearDown() override {
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    framework::FolderItem copy;
};

} // namespace

TEST_F(ExampleTest, TheExampleOpensWithoutAMessageAndHoldsEveryKindOfItem) {
    qDoc doc(copy, ShownReport());
    EXPECT_TRUE(TestMessages().Requests().isEmpty()) << TakeMessages().join("\n").toStdString();
    EXPECT_FALSE(doc.FileDamaged());
    EXPECT_EQ(Layout(doc),
              "Welcome:-,-,reads Why Not?:why_not What You Read:formats,favourite Books You May Know:read_book "
              "Covers:cover Your Favourite:liked,enjoy A Short Film:-,-,ball_key For the Researcher:-,notes");
    QSet<QString> kinds;
    for (const qSectionPtr& section : doc.Sections) {
        EXPECT_EQ(section->IterationProblem(), "") << section->Title.toStdString();
        for (const qItemPtr& item : section->Items) kinds.insert(item->ItemType);
    }
    EXPECT_EQ(kinds.size(), ItemKinds::kCount);
    for (const ItemKind& kind : ItemKinds::All()) EXPECT_TRUE(kinds.contains(kind.name)) << kind.name.toStdString();
}

namespace {

// A participant at the run window: finds the controls of the page by what they
// show and works them with the mouse and the keyboard.
class Participant {
public:
    explicit Participant(wndQuestionnaire& w) : w_(w) {}

    // Time passes (the window's timers tick meanwhile).
    void Wait(double seconds) { TestClock().Advance(qint64(seconds * 1000000)); }

    QString Heading() const { return w_.SectionHeading != nullptr ? w_.SectionHeading->Text() : QString(); }

    // The shown label that reads text; nullptr when the page shows none.
    framework::Label* Label(const QString& text) const {
        for (Control* c : w_.TempControls)
            if (auto* label = dynamic_cast<framework::Label*>(c); label != nullptr && label->Visible() &&
                                                                   label->Text() == text)
                return label;
        return nullptr;
    }
    bool Shows(const QString& text) const { return Label(text) != nullptr; }

    // The radio button or check box whose caption reads caption.
    template <typename Button>
    Button* Beside(const QString& caption) const {
        framework::Label* label = Label(caption);
        if (label == nullptr) {
            ADD_FAILURE() << "No caption " << caption.toStdString() << " on " << Heading().toStdString();
            return nullptr;
        }
        for (Control* c : w_.TempControls)
            if (auto* b = dynamic_cast<Button*>(c);
                b != nullptr && b->Left() + 22 == label->Left() && b->Top() + 3 == label->Top())
                return b;
        ADD_FAILURE() << "Nothing to click beside " << caption.toStdString();
        return nullptr;
    }

    void Choose(const QString& caption) {
        if (auto* radio = Beside<framework::RadioButton>(caption))
            WindowDriver(w_).Check(radio->Name(), true, radio->Index());
    }
    bool Chosen(const QString& caption) const {
        auto* radio = Beside<framework::RadioButton>(caption);
        return radio != nullptr && radio->Value();
    }
    void Tick(const QString& caption, bool on) {
        if (auto* box = Beside<framework::CheckBox>(caption)) WindowDriver(w_).Check(box->Name(), on, box->Index());
    }
    bool Ticked(const QString& caption) const {
        auto* box = Beside<framework::CheckBox>(caption);
        return box != nullptr && box->Value();
    }

    // Clicks the picture above the caption of a pick-image choice.
    void ClickPicture(const QString& caption) {
        auto* radio = Beside<framework::RadioButton>(caption);
        if (radio == nullptr) return;
        for (Control* c : w_.TempControls)
            if (auto* picture = dynamic_cast<framework::Canvas*>(c);
                picture != nullptr && picture->Visible() && picture->Left() == radio->Left() &&
                picture->Top() < radio->Top()) {
                const QPointF at(picture->Width() / 2.0, picture->Height() / 2.0);
                QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(picture, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(picture, &release);
                return;
            }
        ADD_FAILURE() << "No picture above " << caption.toStdString();
    }

    // The n-th response field of the page (single or multi-line), from 0.
    Control* Field(int n) const {
        for (Control* c : w_.TempControls)
            if ((dynamic_cast<framework::TextField*>(c) != nullptr || dynamic_cast<framework::TextArea*>(c) != nullptr) &&
                n-- == 0)
                return c;
        ADD_FAILURE() << "No such response field on " << Heading().toStdString();
        return nullptr;
    }
    void Type(int field, const QString& text) {
        if (Control* c = Field(field)) WindowDriver(w_).Type(c->Name(), text, c->Index());
    }
    QString Text(int field) const {
        Control* c = Field(field);
        if (auto* f = dynamic_cast<framework::TextField*>(c)) return f->Text();
        if (auto* a = dynamic_cast<framework::TextArea*>(c)) return a->Text();
        return QString();
    }

    // A key typed on the keyboard: to the control with the focus, else the window.
    void Press(int key, const QString& text) {
        QWidget* target = w_.focusWidget() != nullptr ? w_.focusWidget() : &w_;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    void Forward() { WindowDriver(w_).Push(QStringLiteral("btnForward")); }
    void Back() { WindowDriver(w_).Push(QStringLiteral("btnBack")); }

private:
    wndQuestionnaire& w_;
};

} // namespace

TEST_F(ExampleTest, AParticipantTakesTheExampleFromTheFirstPageToTheLast) {
    // The movie engine cannot tell this movie's size: the item gives it.
    framework::TestMedia().DescribeMovie(copy.Child("Videos").Child("ball.avi"), framework::MovieInfo{0, 0, 2000, true});
    // The password prompt: the entries typed at each asking, in turn; an asking
    // whose entries are used up is cancelled.
    QList<QStringList> entries = {{"books"}, {"SHELF"}};
    QStringList prompts;
    DocumentHooks::SetPasswordCheck([&](const QString& message, const QString& password, int tries) {
        prompts << message;
        const QStringList typed = entries.isEmpty() ? QStringList() : entries.takeFirst();
        for (int i = 0; i < std::min<int>(tries, typed.size()); ++i)
            if (typed[i].compare(password, Qt::CaseInsensitive) == 0) return true;
        return false;
    });

    bool ended = false;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        auto& w = static_cast<wndQuestionnaire&>(d.Window());
        Participant p(w);

        // Welcome: nothing before it to go back to; forward waits for the answer.
        ASSERT_EQ(p.Heading(), "Welcome");
        EXPECT_FALSE(w.btnBack->Visible());
        p.Wait(4.25);
        EXPECT_FALSE(w.btnForward->Enabled());
        p.Choose("Yes");
        p.Wait(1.5);
        p.Forward();

        // "Why Not?" is left out for a reader.
        ASSERT_EQ(p.Heading(), "What You Read");
        p.Wait(2);
        p.Tick("Novels", true);
        p.Wait(0.5);
        p.Tick("Comics", true);
        p.Wait(0.5);
        p.Tick("Poetry", true);
        p.Wait(1);
        p.Tick("Comics", false);
        p.Wait(3);
        p.Type(0, "The Hobbit");
        p.Wait(1);
        // Back to the first page and forward again: the answers are still there.
        p.Back();
        ASSERT_EQ(p.Heading(), "Welcome");
        EXPECT_TRUE(p.Chosen("Yes"));
        p.Wait(1);
        p.Forward();
        ASSERT_EQ(p.Heading(), "What You Read");
        EXPECT_TRUE(p.Ticked("Novels"));
        EXPECT_FALSE(p.Ticked("Comics"));
        EXPECT_EQ(p.Text(0), "The Hobbit");
        p.Wait(1);
        p.Forward();

        // Three books in turn.
        const char* books[][2] = {{"Have you read The Hobbit by J. R. R. Tolkien?", "Yes"},
                                  {"Have you read Emma by Jane Austen?", "Not yet"},
                                  {"Have you read Moby-Dick by Herman Melville?", "Never heard of it"}};
        for (const auto& [question, answer] : books) {
            ASSERT_EQ(p.Heading(), "Books You May Know");
            EXPECT_TRUE(p.Shows(question)) << question;
            p.Wait(2.5);
            p.Choose(answer);
            p.Wait(0.75);
            p.Forward();
        }

        // Two of the three covers, in the order drawn: a click on a picture chooses it.
        ASSERT_EQ(p.Heading(), "Covers");
        p.Wait(3);
        p.ClickPicture("dog");
        EXPECT_TRUE(p.Chosen("dog"));
        p.Wait(1);
        p.Forward();
        ASSERT_EQ(p.Heading(), "Covers");
        p.Wait(2);
        p.ClickPicture("fish");
        p.Wait(1);
        p.Choose("cat");
        EXPECT_FALSE(p.Chosen("fish"));
        p.Wait(1);
        p.Forward();

        // The favourite book named earlier is asked about.
        ASSERT_EQ(p.Heading(), "Your Favourite");
        EXPECT_TRUE(p.Shows("What do you like about The Hobbit?"));
        p.Wait(5);
        p.Type(0, "The maps.\rThe riddles = the best part.");
        p.Wait(2);
        p.Choose("4");
        p.Wait(1);
        p.Forward();

        // The film; back once to change the rating, where the text is as typed.
        ASSERT_EQ(p.Heading(), "A Short Film");
        EXPECT_TRUE(std::any_of(w.TempControls.begin(), w.TempControls.end(), [](Control* c) {
            return dynamic_cast<framework::MoviePlayer*>(c) != nullptr && c->Width() == 160 && c->Height() == 136;
        }));
        p.Wait(1);
        p.Back();
        ASSERT_EQ(p.Heading(), "Your Favourite");
        EXPECT_EQ(p.Text(0), "The maps.\rThe riddles = the best part.");
        EXPECT_TRUE(p.Chosen("4"));
        p.Wait(1.5);
        p.Choose("5");
        p.Wait(0.5);
        p.Forward();
        ASSERT_EQ(p.Heading(), "A Short Film");
        p.Wait(1.75);
        p.Press(Qt::Key_X, "x");  // not a key the page asks for
        p.Wait(0.125);
        // B moves on, to the researcher's page, whose password is refused first.
        p.Press(Qt::Key_B, "b");
        EXPECT_EQ(prompts, QStringList({"For the Researcher requires a password."}));
        ASSERT_EQ(p.Heading(), "A Short Film");
        p.Wait(4);
        p.Forward();
        EXPECT_EQ(prompts.size(), 2);

        // The researcher's page is the last.
        ASSERT_EQ(p.Heading(), "For the Researcher");
        p.Wait(6);
        p.Type(0, "Quiet room; no help needed.");
        p.Wait(2);
        p.Forward();
        ended = w.Run().Finished() && !w.isVisible();
    });
    QuestionnaireUtils::RunQuestionnaire(copy);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(TestMessages().Requests().isEmpty()) << TakeMessages().join("\n").toStdString();

    const QStringList files = Names(copy.Child("Data"));
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d+(_\\d+){5}_\\d{4}\\.txt$").match(files[0]).hasMatch()) << files[0].toStdString();
    const QByteArray data = ReadBytes(copy.Child("Data").Child(files[0]));
    // The answer of the last page is in it.
    EXPECT_TRUE(data.contains("\tQuiet room; no help needed.\r"));
    EXPECT_EQ(data, Fixture("reading_habits_run.txt"));
}
