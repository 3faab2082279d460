/*
 * Tests urlText, a link whose text colour follows the pointer: resting colour at rest, HiliteColor
 * while the pointer is over it, and ActiveColor while it is pressed inside. A release inside after
 * a press calls Action and then opens the address unless Action answers true. Opening goes through
 * the test system seam, which records a call "ShowURL <address>" instead of opening a browser.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <optional>
#include <vector>

#include "framework/SystemSeam.h"
#include "framework/TestSeams.h"
#include "shell/urlText.h"
#include "support/TestSupport.h"

namespace {

using framework::Color;

// The link's text colour, which becomes its resting colour once it is opened.
const Color kResting = Color::FromRGB(64, 0, 128);
const Color kHilite = Color::FromRGB(128, 0, 255);
const Color kActive = Color::FromRGB(255, 0, 0);
const QString kAddress = QStringLiteral("https://example.org/page");

class urlTextTest : public testsupport::SeamTest {
protected:
    // A 200 x 20 link as the multimedia notice designs it, opened.
    std::unique_ptr<urlText> MakeLink() {
        auto link = std::make_unique<urlText>();
        link->setText(kAddress);
        link->resize(200, 20);
        link->SetTextColor(kResting);
        link->HiliteColor = kHilite;
        link->ActiveColor = kActive;
        // Black here is replaced by the text colour when the link opens, as the third test shows,
        // so pointer exits below go back to kResting and not to black.
        link->InactiveColor = Color::FromRGB(0, 0, 0);
        // Opened here by hand, since the link is never shown.
        link->Event_Open();
        return link;
    }
    // The calls the system seam recorded, one per opened address.
    QStringList Opened() const { return framework::TestSystem().Calls(); }
};

// One pointer event; x and y matter only for Down and Up.
struct Step {
    enum Kind { Down, Up, Enter, Exit } kind;
    int x = 0;
    int y = 0;
};

// colours holds one entry per step; actions is how many times Action should run.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Color> colours;  // after each step
    int actions;
};

TEST_F(urlTextTest, ColoursFollowThePointerAndAReleaseInsideActs) {
    using S = Step;
    // The edge cases show what counts as inside: 0 < x < width and 0 < y < height. So with a 200 x
    // 20 link, (1, 1) acts, while (0, 5), (5, 0), (200, 5) and (5, 20) count as outside, end on
    // the resting colour and act not at all.
    const SequenceCase cases[] = {
        {"click", {{S::Enter}, {S::Down, 5, 5}, {S::Up, 5, 5}, {S::Exit}}, {kHilite, kActive, kHilite, kResting}, 1},
        {"pressed, left, released outside",
         {{S::Down, 5, 5}, {S::Exit}, {S::Up, 250, 5}},
         {kActive, kResting, kResting},
         0},
        {"pressed, left, back in, released inside",
         {{S::Down, 5, 5}, {S::Exit}, {S::Enter}, {S::Up, 5, 5}},
         {kActive, kResting, kActive, kHilite},
         1},
        {"release on the first column", {{S::Down, 5, 5}, {S::Up, 0, 5}}, {kActive, kResting}, 0},
        {"release on the first row", {{S::Down, 5, 5}, {S::Up, 5, 0}}, {kActive, kResting}, 0},
        {"release at x = width", {{S::Down, 5, 5}, {S::Up, 200, 5}}, {kActive, kResting}, 0},
        {"release at y = height", {{S::Down, 5, 5}, {S::Up, 5, 20}}, {kActive, kResting}, 0},
        {"release at (1, 1)", {{S::Down, 5, 5}, {S::Up, 1, 1}}, {kActive, kHilite}, 1},
        {"release without a press", {{S::Enter}, {S::Up, 5, 5}}, {kHilite, kHilite}, 0},
        {"two clicks", {{S::Down, 5, 5}, {S::Up, 5, 5}, {S::Down, 6, 6}, {S::Up, 6, 6}}, {kActive, kHilite, kActive, kHilite}, 2},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        framework::TestSystem().ClearCalls();
        const auto link = MakeLink();
        int actions = 0;
        // Counts the calls and answers false, so each one also opens the address.
        link->Action = [&actions] {
            ++actions;
            return false;
        };
        // Guards the colour lookup in the loop below.
        ASSERT_EQ(c.steps.size(), c.colours.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.kind) {
                // Each press is expected to answer true.
                case Step::Down: EXPECT_TRUE(link->Event_MouseDown(step.x, step.y)); break;
                case Step::Up: link->Event_MouseUp(step.x, step.y); break;
                case Step::Enter: link->Event_MouseEnter(); break;
                case Step::Exit: link->Event_MouseExit(); break;
            }
            EXPECT_EQ(link->TextColor(), c.colours[i]) << "after step " << i;
        }
        EXPECT_EQ(actions, c.actions);
        // The handler answered false every time: each action opened the address.
        EXPECT_EQ(Opened().size(), c.actions);
    }
}

TEST_F(urlTextTest, TheHandlerDecidesWhetherTheAddressIsOpened) {
    struct Case {
        const char* name;
        std::optional<bool> answer;  // nothing: no handler
        bool opens;
    };
    // Only an answer of true stops the address from being opened; no handler behaves like false.
    const Case cases[] = {{"no handler", std::nullopt, true}, {"handled", true, false}, {"not handled", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::TestSystem().ClearCalls();
        const auto link = MakeLink();
        bool ran = false;
        // answer is captured by value because c lives only for one round of the loop.
        if (c.answer) link->Action = [&ran, answer = *c.answer] {
            ran = true;
            // The handler runs before anything is opened.
            EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
            return answer;
        };
        link->Event_MouseDown(3, 3);
        link->Event_MouseUp(3, 3);
        EXPECT_EQ(ran, c.answer.has_value());
        EXPECT_EQ(Opened(), c.opens ? QStringList{"ShowURL " + kAddress} : QStringList{});
    }
}

TEST_F(urlTextTest, TheRestingColourIsTheTextColourWhenOpened) {
    // Built without MakeLink: show() opens it here.
    urlText link;
    link.SetTextColor(Color::FromRGB(255, 255, 255));
    link.InactiveColor = Color::FromRGB(0, 0, 0);
    link.resize(100, 20);
    link.show();
    // Opening has overwritten the black set above with the white text colour.
    EXPECT_EQ(link.InactiveColor, Color::FromRGB(255, 255, 255));
    link.Event_MouseEnter();
    link.Event_MouseExit();
    EXPECT_EQ(link.TextColor(), Color::FromRGB(255, 255, 255));
}

// Uses real Qt mouse events instead of the Event_ methods. Moving out while the button is held
// shows the resting colour and moving back shows the active one, so a release at (300, 5) opens
// nothing. A plain click at (5, 5) then opens the address once.
TEST_F(urlTextTest, ARealPressDraggedOutAndReleasedOpensNothing) {
    const auto link = MakeLink();
    link->show();
    auto send = [&link](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // Each event has a local and a global position, the button that changed, and the buttons
        // still held.
        QMouseEvent event(type, at, link->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(link.get(), &event);
    };
    send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    EXPECT_EQ(link->TextColor(), kActive);
    send(QEvent::MouseMove, QPointF(300, 5), Qt::LeftButton);
    EXPECT_EQ(link->TextColor(), kResting);
    send(QEvent::MouseMove, QPointF(10, 5), Qt::LeftButton);
    EXPECT_EQ(link->TextColor(), kActive);
    send(QEvent::MouseMove, QPointF(300, 5), Qt::LeftButton);
    // NoButton, since after a release no button is held.
    send(QEvent::MouseButtonRelease, QPointF(300, 5), Qt::NoButton);
    EXPECT_EQ(link->TextColor(), kResting);
    EXPECT_TRUE(Opened().isEmpty());

    send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::NoButton);
    EXPECT_EQ(Opened(), QStringList{"ShowURL " + kAddress});
}

} // namespace
