#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "document/ColorUtils.h"
#include "document/FontUtils.h"
#include "document/MediaUtils.h"
#include "framework/Color.h"
#include "framework/FontSeam.h"
#include "support/TestSupport.h"

namespace framework {
// Failures show a colour as its three channels.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGB(" << c.Red() << ", " << c.Green() << ", " << c.Blue() << ")";
}
} // namespace framework

using framework::Color;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Tests that decide which fonts are installed; the system's list is back afterwards.
class InstalledFontsTest : public ::testing::Test {
protected:
    void TearDown() override { framework::ClearInstalledFontsForTesting(); }
    static void Install(const QStringList& fonts) { framework::SetInstalledFontsForTesting(fonts); }
};

} // namespace

// ---- HTMLcolor

TEST(HTMLcolor, ReadsSixHexadecimalDigitsOptionallyAfterAHash) {
    const struct { const char* text; int r, g, b; } cases[] = {
        {"#FF8000", 255, 128, 0},
        {"ff8000", 255, 128, 0},
        {"#aBcDeF", 0xAB, 0xCD, 0xEF},
        {"000000", 0, 0, 0},
        {"FFFFFF", 255, 255, 255},
        {"#FF8000AA", 255, 128, 0},   // characters after the sixth are ignored
        {"123456789", 0x12, 0x34, 0x56},
        // Short and missing pairs read as 0, a pair as far as its digits go.
        {"#12", 18, 0, 0},
        {"#", 0, 0, 0},
        {"", 0, 0, 0},
        {"F", 15, 0, 0},
        {"12345", 0x12, 0x34, 5},
        {"red", 0, 13, 0},
        {"1G2H3I", 1, 2, 3},
        {"G1H2I3", 0, 0, 0},
        {" FF", 0, 15, 0},            // a blank is no digit
        {"-1-1-1", 0, 0, 0},
        // Only one "#" is dropped, and only at the start.
        {"##FF00", 0, 0xF0, 0},
        {"FF#800", 255, 0, 0},
        {"FF\xC3\xA9" "800", 255, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaUtils::HTMLcolor(Q(c.text)), Color::FromRGB(c.r, c.g, c.b)) << c.text;
}

// ---- brightness

TEST(Brightness, MultipliesEachChannelAndKeepsTheResultInRange) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct { Color in; double f; Color out; } cases[] = {
        {Color::FromRGB(200, 100, 50), 1.0, Color::FromRGB(200, 100, 50)},
        {Color::FromRGB(200, 100, 50), 0.5, Color::FromRGB(100, 50, 25)},
        {Color::FromRGB(99, 3, 1), 0.5, Color::FromRGB(49, 1, 0)},          // fractions are dropped
        {Color::FromRGB(200, 100, 50), 0.67, Color::FromRGB(134, 67, 33)},
        {Color::FromRGB(255, 255, 255), 0.83, Color::FromRGB(211, 211, 211)},
        {Color::FromRGB(200, 100, 50), 1.33, Color::FromRGB(255, 133, 66)}, // 266 is 255
        {Color::FromRGB(0xCC, 0xCC, 0xCC), 1.16, Color::FromRGB(236, 236, 236)},
        {Color::FromRGB(255, 255, 255), 1.33, Color::FromRGB(255, 255, 255)},
        {Color::FromRGB(200, 100, 50), 0.0, Color::FromRGB(0, 0, 0)},
        {Color::FromRGB(200, 100, 50), -1.0, Color::FromRGB(0, 0, 0)},      // negative products are 0
        {Color::FromRGB(200, 100, 0), 1e300, Color::FromRGB(255, 255, 0)},
        {Color::FromRGB(200, 100, 0), kInf, Color::FromRGB(255, 255, 0)},   // 0 times infinity is NaN: 0
        {Color::FromRGB(200, 100, 50), kNaN, Color::FromRGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorUtils::brightness(c.in, c.f), c.out)
            << ::testing::PrintToString(c.in) << " times " << c.f;
    }
}

// ---- IsFontAvailable

TEST_F(InstalledFontsTest, AFontIsAvailableWhenAnInstalledFontBearsItsNameInAnyCase) {
    Install({Q("Helvetica"), Q("Palatino"), Q("Book Antiqua")});
    const struct { const char* name; bool available; } cases[] = {
        {"Palatino", true},  {"palatino", true}, {"BOOK ANTIQUA", true}, {"Helvetica", true},
        {"Palat", false},    {"Palatino ", false}, {"Times", false},     {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FontUtils::IsFontAvailable(Q(c.name)), c.available) << c.name;

    Install({});
    EXPECT_FALSE(FontUtils::IsFontAvailable(Q("Palatino")));
}

TEST_F(InstalledFontsTest, EveryFontTheSystemListsIsAvailable) {
    const QStringList fonts = framework::InstalledFonts();
    for (const QString& font : fonts) EXPECT_TRUE(FontUtils::IsFontAvailable(font)) << font.toStdString();
    EXPECT_FALSE(FontUtils::IsFontAvailable(Q("No Such Font \xE2\x80\x94 Quandrix")));
}
