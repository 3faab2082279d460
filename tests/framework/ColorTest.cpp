/*
 * Tests Color, a 24-bit RGB value that is built from channels or from a packed integer. Channels
 * outside 0 to 255 are clamped, and bits above 24 are dropped. Hue, saturation and value each lie
 * in 0 to 1, and the hue stays below 1. FromHSV turns the hue round the circle, clamps saturation
 * and value, treats NaN and infinities as 0, and rounds each channel. PrintTo lets the failure
 * messages of gtest show a colour as its channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "framework/Color.h"

namespace framework {
// Failures show a colour as its three channels.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGB(" << c.Red() << ", " << c.Green() << ", " << c.Blue() << ")";
}
} // namespace framework

using namespace framework;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Color, PacksChannelsAndClampsThemIntoRange) {
    // -1 clamps to 0 and 256 to 255, giving 0x00FF80; the lowest int clamps to 0 and 1000 to 255.
    const struct { int r, g, b; quint32 packed; } cases[] = {
        {0x12, 0x34, 0x56, 0x123456u},
        {255, 255, 255, 0xFFFFFFu},
        {-1, 256, 128, 0x00FF80u},
        {std::numeric_limits<int>::min(), 1000, -1000, 0x00FF00u},
    };
    for (const auto& c : cases) {
        const Color color = Color::FromRGB(c.r, c.g, c.b);
        EXPECT_EQ(color.Packed(), c.packed) << c.r << "," << c.g << "," << c.b;
    }
    const Color c = Color::FromPacked(0xAB123456u); // bits above the 24 of the colour are dropped
    EXPECT_EQ(c.Packed(), 0x123456u);
    EXPECT_EQ(c.Red(), 0x12);
    EXPECT_EQ(c.Green(), 0x34);
    EXPECT_EQ(c.Blue(), 0x56);
    EXPECT_EQ(c.ToQColor(), QColor(0x12, 0x34, 0x56));
}

TEST(Color, GivesHueSaturationAndValue) {
    // The hue is a fraction of the circle. For 200,100,50 the maximum is 200 and the minimum 50,
    // so the saturation is 150/200 = 0.75, the value is 200/255, and the hue is ((100-50)/150)/6 =
    // 1/18.
    const struct { int r, g, b; double h, s, v; } cases[] = {
        {255, 0, 0, 0.0, 1, 1},
        {255, 255, 0, 1.0 / 6, 1, 1},
        {0, 255, 0, 2.0 / 6, 1, 1},
        {0, 255, 255, 3.0 / 6, 1, 1},
        {0, 0, 255, 4.0 / 6, 1, 1},
        {255, 0, 255, 5.0 / 6, 1, 1},
        {255, 128, 0, 128.0 / 255 / 6, 1, 1},
        {200, 100, 50, 1.0 / 18, 0.75, 200.0 / 255},
        {50, 100, 200, 11.0 / 18, 0.75, 200.0 / 255},
        {255, 0, 1, (6 - 1.0 / 255) / 6, 1, 1}, // just short of red again: below 1
        {255, 255, 255, 0, 0, 1},
        {128, 128, 128, 0, 0, 128.0 / 255},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Color color = Color::FromRGB(c.r, c.g, c.b);
        SCOPED_TRACE(::testing::PrintToString(color));
        EXPECT_NEAR(color.Hue(), c.h, 1e-12);
        EXPECT_NEAR(color.Saturation(), c.s, 1e-12);
        EXPECT_NEAR(color.Value(), c.v, 1e-12);
        // A hue of exactly 1 would be red again, so every hue must stay below it.
        EXPECT_LT(color.Hue(), 1.0);
    }
}

TEST(Color, FromHSVRoundsChannelsAndKeepsArgumentsInRange) {
    // For hue 0.75, times 6 gives 4.5: blue is full, and red is 0.5 × 255 = 127.5, which rounds to
    // 128.
    const struct { double h, s, v; Color expected; } cases[] = {
        {0, 1, 1, Color::FromRGB(255, 0, 0)},
        {1.0 / 3, 1, 1, Color::FromRGB(0, 255, 0)},
        {0.75, 1, 1, Color::FromRGB(128, 0, 255)},
        {0, 0, 0.5, Color::FromRGB(128, 128, 128)},   // 127.5 rounds up
        {0.3, 0, 1, Color::FromRGB(255, 255, 255)},   // no saturation: the hue does not matter
        {0.3, 1, 0, Color::FromRGB(0, 0, 0)},
        // The hue turns round the circle; saturation and value are clamped.
        {1, 1, 1, Color::FromRGB(255, 0, 0)},
        {-0.25, 1, 1, Color::FromRGB(128, 0, 255)},
        {1.75, 1, 1, Color::FromRGB(128, 0, 255)},
        {-1e-18, 1, 1, Color::FromRGB(255, 0, 0)},
        {0, 2, 1.5, Color::FromRGB(255, 0, 0)},
        {0, -1, -1, Color::FromRGB(0, 0, 0)},
        // Numbers that are no numbers count as 0.
        {kNaN, 1, 1, Color::FromRGB(255, 0, 0)},
        {kInf, 1, 1, Color::FromRGB(255, 0, 0)},
        {-kInf, 1, 1, Color::FromRGB(255, 0, 0)},
        {0, kNaN, 1, Color::FromRGB(255, 255, 255)},
        {0, 1, kNaN, Color::FromRGB(0, 0, 0)},
    };
    // Each case prints its arguments if the colour differs.
    for (const auto& c : cases)
        EXPECT_EQ(Color::FromHSV(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(Color, ComesBackUnchangedFromItsOwnHueSaturationAndValue) {
    // With a step of 3, each channel takes 86 values, 0 to 255 inclusive, so 86³ colours make the
    // round trip.
    int mismatches = 0;
    for (int r = 0; r <= 255; r += 3)
        for (int g = 0; g <= 255; g += 3)
            for (int b = 0; b <= 255; b += 3) {
                const Color c = Color::FromRGB(r, g, b);
                const Color back = Color::FromHSV(c.Hue(), c.Saturation(), c.Value());
                // Only the first five mismatches are reported, so that a systematic error does not
                // flood the output.
                if (!(back == c) && ++mismatches <= 5)
                    ADD_FAILURE() << ::testing::PrintToString(c) << " came back as " << ::testing::PrintToString(back);
            }
    EXPECT_EQ(mismatches, 0);
}

TEST(Color, HalvingTheValueKeepsHueAndSaturation) {
    // Halving 255 gives 127.5, which rounds to 128; 255,170,170 thus becomes 128,85,85.
    const struct { Color in, out; } cases[] = {
        {Color::FromRGB(255, 255, 255), Color::FromRGB(128, 128, 128)},
        {Color::FromRGB(0, 0, 0), Color::FromRGB(0, 0, 0)},
        {Color::FromRGB(200, 100, 50), Color::FromRGB(100, 50, 25)},
        {Color::FromRGB(255, 170, 170), Color::FromRGB(128, 85, 85)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::FromHSV(c.in.Hue(), c.in.Saturation(), c.in.Value() / 2), c.out)
            << ::testing::PrintToString(c.in);
    }
}
