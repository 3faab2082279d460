/*
 * Checks CustBevelButton's drawing and mouse handling. MakeButton sizes a button, sets its
 * background and optional icon, then calls Event_Open; the tests show that the face image with the
 * icon merged in is built at that point. Rendered(look) draws one named look ("default", "over",
 * "down"), and expected colours are computed with the same ColorUtils::brightness the lines use,
 * so pixels are compared exactly. The mouse tests feed sequences of Event_ calls and check Look()
 * after each step and how often Action ran. A final test sends real Qt mouse events to confirm
 * that the widget path acts too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "document/ColorUtils.h"
#include "shell/CustBevelButton.h"

namespace {

using framework::Color;

const Color kBackground = Color::FromRGB(100, 150, 200);

// Shade(f) is the background scaled by brightness factor f, reduced to a QRgb. Plain() is the
// unscaled background, which is what the face shows wherever no line or icon is drawn.
QRgb Shade(double factor) { return ColorUtils::brightness(kBackground, factor).ToQColor().rgb(); }
QRgb Plain() { return kBackground.ToQColor().rgb(); }

// An opened button of width x height on kBackground.
std::unique_ptr<CustBevelButton> MakeButton(int width, int height, const QPixmap& icon = QPixmap()) {
    auto button = std::make_unique<CustBevelButton>();
    button->resize(width, height);
    button->BackgroundColor = kBackground;
    button->SetBackdrop(icon.toImage());
    // Event_Open comes last, after the colour and backdrop are set. The face is built from them
    // here and, as a later test shows, is not rebuilt afterwards.
    button->Event_Open();
    return button;
}

// A single-colour icon means any pixel inside it reads exactly that colour.
QPixmap SolidIcon(int size, QColor colour) {
    QPixmap icon(size, size);
    icon.fill(colour);
    return icon;
}

struct PixelCase {
    const char* look;
    QPoint at;
    QRgb expected;
};

// Where two lines share a pixel, the later one wins. In "default", (9,0) takes the top's 1.33, so
// the top line covers the right line's end. In "over", (0,0) takes the left's 1.16 over the top,
// and the inner lines sit on column 8 and row 6. Any text other than "over" or "down" draws the
// default look.
TEST(CustBevelButton, EachLookDrawsItsLinesInOrder) {
    // 10 x 8: the last column r is 9, the last row b is 7.
    const PixelCase cases[] = {
        // default: light top and left, darker right and bottom
        {"default", {5, 0}, Shade(1.33)},  {"default", {0, 5}, Shade(1.33)},
        {"default", {9, 0}, Shade(1.33)},  {"default", {0, 7}, Shade(1.33)},
        {"default", {9, 5}, Shade(1.16)},  {"default", {5, 7}, Shade(1.16)},
        {"default", {9, 7}, Shade(1.16)},  {"default", {5, 4}, Plain()},
        // any other text is the default look
        {"pressed", {9, 5}, Shade(1.16)},  {"", {0, 5}, Shade(1.33)},
        // over: left over top at the corner, inner lines, dark outer right and bottom
        {"over", {0, 0}, Shade(1.16)},     {"over", {5, 0}, Shade(1.33)},
        {"over", {0, 5}, Shade(1.16)},     {"over", {0, 7}, Shade(1.16)},
        {"over", {8, 3}, Shade(1.16)},     {"over", {5, 6}, Shade(1.33)},
        {"over", {8, 6}, Shade(1.33)},     {"over", {8, 0}, Shade(1.33)},
        {"over", {9, 5}, Shade(0.84)},     {"over", {9, 0}, Shade(1.33)},
        {"over", {5, 7}, Shade(0.67)},     {"over", {9, 7}, Shade(0.67)},
        {"over", {4, 3}, Plain()},
        // down: dark top and left, inner lines, light right and bottom
        {"down", {0, 0}, Shade(0.83)},     {"down", {5, 0}, Shade(0.67)},
        {"down", {0, 5}, Shade(0.83)},     {"down", {1, 1}, Shade(1.16)},
        {"down", {5, 1}, Plain()},         {"down", {1, 5}, Shade(1.16)},
        {"down", {9, 1}, Shade(1.16)},     {"down", {9, 5}, Shade(1.16)},
        {"down", {5, 7}, Shade(1.33)},     {"down", {9, 7}, Shade(1.33)},
        {"down", {4, 4}, Plain()},
    };
    // One 10 x 8 button serves every case, and each case renders its named look afresh.
    const auto button = MakeButton(10, 8);
    for (const PixelCase& c : cases) {
        const QImage image = button->Rendered(QString::fromLatin1(c.look));
        EXPECT_EQ(image.pixel(c.at), c.expected) << c.look << " at " << c.at.x() << "," << c.at.y();
    }
}

// A 64-pixel icon on a 128-pixel face starts at (128 - 64) / 2 = 32, so it covers 32 to 95 and
// pixels 31 and 96 stay plain. The "down" look draws it one pixel right and down, so 33 is red and
// 32 is plain.
TEST(CustBevelButton, TheIconIsCentredOnTheFaceAndShiftedWhenDown) {
    const auto button = MakeButton(128, 128, SolidIcon(64, Qt::red));
    EXPECT_EQ(button->Face().pixel(32, 32), qRgb(255, 0, 0));
    EXPECT_EQ(button->Face().pixel(31, 31), Plain());
    EXPECT_EQ(button->Face().pixel(95, 95), qRgb(255, 0, 0));
    EXPECT_EQ(button->Face().pixel(96, 96), Plain());
    EXPECT_EQ(button->Rendered("default").pixel(32, 32), qRgb(255, 0, 0));
    EXPECT_EQ(button->Rendered("down").pixel(33, 33), qRgb(255, 0, 0));
    EXPECT_EQ(button->Rendered("down").pixel(32, 32), Plain());
    // The icon is merged into the face once and dropped.
    EXPECT_TRUE(button->Backdrop().isNull());
}

// A 130-pixel icon on a 128-pixel face starts at (128 - 130) / 2 = -1. The icon's pixel (1,1)
// lands on (0,0) and its pixel (128,128) lands on (127,127), so one pixel is lost on each side.
TEST(CustBevelButton, AnIconLargerThanTheButtonIsCutOffEvenly) {
    QImage icon(130, 130, QImage::Format_RGB32);
    icon.fill(Qt::red);
    icon.setPixel(1, 1, qRgb(0, 255, 0));
    icon.setPixel(128, 128, qRgb(0, 0, 255));
    const auto button = MakeButton(128, 128, QPixmap::fromImage(icon));
    EXPECT_EQ(button->Face().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(button->Face().pixel(127, 127), qRgb(0, 0, 255));
}

// With no icon, the face equals a 20 x 20 RGB32 image filled with the background, compared whole
// with QImage equality.
TEST(CustBevelButton, WithoutAnIconTheFaceIsPlainAndIsNeverRebuilt) {
    const auto button = MakeButton(20, 20);
    QImage plain(20, 20, QImage::Format_RGB32);
    plain.fill(kBackground.ToQColor());
    EXPECT_EQ(button->Face(), plain);

    // A later colour changes the lines at the next drawing, not the face.
    button->BackgroundColor = Color::FromRGB(50, 60, 70);
    // A second Event_Open with a new colour leaves the face in the old background, (10,10) is
    // still Plain, while the top line at (10,0) uses the new colour's 1.33 shade.
    button->Event_Open();
    const QImage image = button->Rendered("default");
    EXPECT_EQ(image.pixel(10, 10), Plain());
    EXPECT_EQ(image.pixel(10, 0), ColorUtils::brightness(Color::FromRGB(50, 60, 70), 1.33).ToQColor().rgb());
}

// Counts pixels that match exactly; each comparison adds 0 or 1.
int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    return count;
}

TEST(CustBevelButton, TheCaptionIsDrawnWithItsShadowWhenAsked) {
    const QRgb shadow = qRgb(50, 75, 100);  // hue and saturation of the background, half its value
    const QRgb caption = qRgb(255, 255, 255);

    // With no caption, every pixel inside a one-pixel border is plain: (160 - 2) x (60 - 2) = 158
    // x 58 = 9164 pixels.
    auto button = MakeButton(160, 60);
    button->CaptionSize = 24;
    const int interior = CountColour(button->Rendered("default"), Plain());
    EXPECT_EQ(CountColour(button->Rendered("default"), caption), 0);
    EXPECT_EQ(interior, 158 * 58);

    button->Caption = QStringLiteral("HH");
    QImage image = button->Rendered("default");
    // Thresholds of 20 only require that the text and its shadow were visibly drawn, not an exact
    // glyph shape.
    EXPECT_GT(CountColour(image, caption), 20);
    EXPECT_GT(CountColour(image, shadow), 20);

    // Turning CaptionShadow off removes every pixel of the shadow colour, while the white text
    // stays.
    button->CaptionShadow = false;
    image = button->Rendered("default");
    EXPECT_GT(CountColour(image, caption), 20);
    EXPECT_EQ(CountColour(image, shadow), 0);
}

// The rows of image holding some pixel of colour.
int RowsWith(const QImage& image, QRgb colour) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                ++rows;
                break;
            }
    return rows;
}

// A caption of n design points is type n pixels high, whatever the screen's resolution.
TEST(CustBevelButton, TheCaptionSizeIsInPixels) {
    // The height of 80 leaves room for the largest size tried, 40.
    auto button = MakeButton(160, 80);
    button->Caption = QStringLiteral("HH");
    button->CaptionShadow = false;
    for (int size : {12, 24, 40}) {
        SCOPED_TRACE(size);
        button->CaptionSize = size;
        // The reference is the application font at the same pixel size and bold. The rows of white
        // ink must match the tight height of "HH" in that font to within one row.
        QFont pixels = QApplication::font();
        pixels.setPixelSize(size);
        pixels.setBold(true);
        const int capHeight = QFontMetrics(pixels).tightBoundingRect(QStringLiteral("HH")).height();
        EXPECT_NEAR(RowsWith(button->Rendered("default"), qRgb(255, 255, 255)), capHeight, 1);
    }
}

// ---- the mouse

// What a person does with the mouse, in the button's pixels.
struct Step {
    // x and y matter only for Down, Drag and Up; the other kinds ignore them.
    enum Kind { Down, Drag, Up, Enter, Exit, Disable } kind;
    int x = 0;
    int y = 0;
};

// looks holds one expected Look() per step, and actions is how many times Action must run over the
// whole sequence.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<QString> looks;  // the look after each step
    int actions;
};

// With W = 40 and H = 30, a release acts only at 1 to W - 1 across and 1 to H - 1 down: x = 0, y =
// 0, x = W and y = H all give no action. A drag still shows "down" at x = W, x = 0 and y = H, and
// shows "over" only beyond those. Dragging out turns the look to "over", and coming back turns it
// to "down" again.
TEST(CustBevelButton, TheLookFollowsTheMouseAndAReleaseInsideActs) {
    const int W = 40, H = 30;
    using S = Step;
    const SequenceCase cases[] = {
        {"click", {{S::Enter}, {S::Down, 5, 5}, {S::Up, 5, 5}}, {"over", "down", "default"}, 1},
        {"release on the first column", {{S::Down, 5, 5}, {S::Up, 0, 5}}, {"down", "default"}, 0},
        {"release on the first row", {{S::Down, 5, 5}, {S::Up, 5, 0}}, {"down", "default"}, 0},
        {"release at x = width", {{S::Down, 5, 5}, {S::Up, W, 5}}, {"down", "default"}, 0},
        {"release at y = height", {{S::Down, 5, 5}, {S::Up, 5, H}}, {"down", "default"}, 0},
        {"release at (1, 1)", {{S::Down, 5, 5}, {S::Up, 1, 1}}, {"down", "default"}, 1},
        {"release at the last pixel", {{S::Down, 5, 5}, {S::Up, W - 1, H - 1}}, {"down", "default"}, 1},
        {"drag to the edges",
         {{S::Down, 5, 5}, {S::Drag, W, 5}, {S::Drag, W + 1, 5}, {S::Drag, -1, 5}, {S::Drag, 0, H}, {S::Drag, 5, H + 1}},
         {"down", "down", "over", "over", "down", "over"},
         0},
        {"press, drag out, release outside",
         {{S::Down, 5, 5}, {S::Drag, 60, 5}, {S::Up, 60, 5}},
         {"down", "over", "default"},
         0},
        {"press, drag out and back, release inside",
         {{S::Down, 5, 5}, {S::Drag, 60, 5}, {S::Drag, 10, 10}, {S::Up, 10, 10}},
         {"down", "over", "down", "default"},
         1},
        {"enter and leave", {{S::Enter}, {S::Exit}}, {"over", "default"}, 0},
        {"disabled between press and release", {{S::Down, 5, 5}, {S::Disable}, {S::Up, 5, 5}}, {"down", "down", "default"}, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh button and counter, so no state or count carries over between
        // cases.
        const auto button = MakeButton(W, H);
        int actions = 0;
        button->Action = [&actions] { ++actions; };
        // The counts are asserted equal because looks is indexed by step below.
        ASSERT_EQ(c.steps.size(), c.looks.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.kind) {
                // An enabled button accepts the press; the next test shows that a disabled one
                // returns false.
                case Step::Down: EXPECT_TRUE(button->Event_MouseDown(step.x, step.y)); break;
                case Step::Drag: button->Event_MouseDrag(step.x, step.y); break;
                case Step::Up: button->Event_MouseUp(step.x, step.y); break;
                case Step::Enter: button->Event_MouseEnter(); break;
                case Step::Exit: button->Event_MouseExit(); break;
                case Step::Disable: button->setEnabled(false); break;
            }
            EXPECT_EQ(button->Look(), c.looks[i]) << "after step " << i;
        }
        EXPECT_EQ(actions, c.actions);
    }
}

// Active is set by entering and cleared by leaving, but only while the button is enabled. A
// disabled button ignores enter, refuses the press, keeps the default look and never acts on
// release.
TEST(CustBevelButton, ActiveFollowsTheMouseOnlyWhileEnabled) {
    const auto button = MakeButton(40, 30);
    button->Event_MouseEnter();
    EXPECT_TRUE(button->Active);
    button->Event_MouseExit();
    EXPECT_FALSE(button->Active);

    button->setEnabled(false);
    int actions = 0;
    button->Action = [&actions] { ++actions; };
    button->Event_MouseEnter();
    EXPECT_FALSE(button->Active);
    EXPECT_EQ(button->Look(), "default");
    EXPECT_FALSE(button->Event_MouseDown(5, 5));
    EXPECT_EQ(button->Look(), "default");
    button->Event_MouseUp(5, 5);
    EXPECT_EQ(actions, 0);
}

// Real press and release events at local (5,5), sent straight to the widget, must run Action
// exactly once. The window owns the button and deletes it with itself.
TEST(CustBevelButton, ARealClickActsAndTheButtonNeverTakesTheFocus) {
    QWidget window;
    window.resize(100, 100);
    auto* button = new CustBevelButton(&window);
    button->setGeometry(10, 10, 40, 30);
    int actions = 0;
    button->Action = [&actions] { ++actions; };
    window.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(actions, 1);
    // With a policy of Qt::NoFocus, clicking never moves keyboard focus to the button.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

} // namespace
