#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "DocumentFolderFixture.h"
#include "document/ColorUtils.h"
#include "document/DocumentHooks.h"
#include "document/FontUtils.h"
#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "framework/Color.h"
#include "framework/FontSeam.h"
#include "support/ShownReport.h"
#include "support/TestSupport.h"

namespace framework {
// Failures show a colour as its three channels.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGB(" << c.Red() << ", " << c.Green() << ", " << c.Blue() << ")";
}
} // namespace framework

using framework::Color;
using testsupport::ShownReport;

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

// ---- qDoc appearance settings

namespace {

// A new document in a temporary folder of the test's own, with only the
// settings a test gives it.
class DocAppearanceTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        doc = std::make_unique<qDoc>(ShownReport());
        doc->Settings = framework::NewDictionary();
    }
    void TearDown() override {
        doc->Close();
        framework::ClearInstalledFontsForTesting();
        DocumentFolderTest::TearDown();
    }
    static void Install(const QStringList& fonts) { framework::SetInstalledFontsForTesting(fonts); }
    // nullptr leaves the key out.
    void Set(const char* key, const char* value) {
        if (value == nullptr) {
            if (doc->Settings->HasKey(Q(key))) doc->Settings->Remove(Q(key));
        } else {
            doc->Settings->SetValue(Q(key), Q(value));
        }
    }
    // Opening the settings dialog forgets the font; Cancel changes nothing else.
    QString FreshFont() {
        DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc&) { return false; });
        EXPECT_FALSE(doc->Edit());
        return doc->TextFont();
    }

    std::unique_ptr<qDoc> doc;
};

} // namespace

TEST_F(DocAppearanceTest, TextFontTakesTheFirstInstalledOfTwoNamesElseTheGenericName) {
    const struct { QStringList installed; const char* options; const char* font; } cases[] = {
        {{"Palatino", "Times"}, "Palatino, Times, serif", "Palatino"},
        {{"Times"}, "Palatino, Times, serif", "Times"},
        {{}, "Palatino, Times, serif", "Times"},
        {{"Helvetica"}, "Gill Sans, Optima, sans-serif", "Helvetica"},
        {{"Optima"}, "Gill Sans, Optima, sans-serif", "Optima"},
        {{}, "Arial", "Helvetica"},
        {{"Palatino"}, " Palatino ,Times,serif", "Palatino"},     // names are trimmed
        {{"palatino"}, "PALATINO, Times, serif", "PALATINO"},     // installed names match in any case
        {{"Palatino"}, ",Palatino,serif", "Palatino"},            // an empty first name is no font
        {{}, "A, B, SERIF", "Times"},                             // the generic name too
        {{}, "A, B,serif ", "Times"},
        {{"Courier"}, "A, B, Courier", "Helvetica"},              // the third is not tested as a font
        {{"Courier", "Times"}, "A, B, sans-serif, Courier", "Helvetica"}, // nor is anything after it
        {{}, "A, B, serif, sans-serif", "Times"},
        {{}, "A, B", "Helvetica"},
        {{}, " ", "Helvetica"},
        // No options: the first installed of three favourites, else Times.
        {{"Book Antiqua", "Palatino", "Cochin"}, "", "Cochin"},
        {{"Book Antiqua", "Palatino"}, "", "Palatino"},
        {{"Book Antiqua", "Times"}, "", "Book Antiqua"},
        {{"cochin"}, "", "Cochin"},
        {{"Helvetica"}, "", "Times"},
        {{}, nullptr, "Times"},
    };
    for (const auto& c : cases) {
        Install(c.installed);
        Set("FontOptions", c.options);
        EXPECT_EQ(FreshFont(), Q(c.font)) << (c.options ? c.options : "(no FontOptions)") << " with "
                                          << c.installed.join(", ").toStdString();
    }
}

TEST_F(DocAppearanceTest, TextFontIsKeptUntilTheSettingsDialogOpens) {
    Install({"Palatino", "Optima", "Gill Sans"});
    Set("FontOptions", "Palatino, Times, serif");
    EXPECT_EQ(doc->TextFont(), "Palatino");

    Set("FontOptions", "Optima, Times, serif");
    EXPECT_EQ(doc->TextFont(), "Palatino");
    Install({});
    EXPECT_EQ(doc->TextFont(), "Palatino"); // not even asked whether it is still installed
    Install({"Optima", "Gill Sans"});

    // Without a settings dialog there is nothing to edit, and the font stays.
    DocumentHooks::Reset();
    EXPECT_FALSE(doc->Edit());
    EXPECT_EQ(doc->TextFont(), "Palatino");

    // Saved or cancelled, the dialog makes the next call choose again.
    DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc& d) {
        EXPECT_EQ(d.TextFont(), "Optima"); // a preview inside the dialog already sees the change
        d.Settings->SetValue("FontOptions", "Gill Sans, Optima, sans-serif");
        return true;
    });
    EXPECT_TRUE(doc->Edit());
    EXPECT_EQ(doc->TextFont(), "Optima"); // chosen while the dialog was open

    DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc&) { return false; });
    EXPECT_FALSE(doc->Edit());
    EXPECT_EQ(doc->TextFont(), "Gill Sans");
}

TEST_F(DocAppearanceTest, SizesFallBackBelowOne) {
    const struct { const char* fontSize; const char* captionSize; qint32 text, label; } cases[] = {
        {"14", "13", 14, 13},
        {nullptr, nullptr, 16, 14},
        {"", "", 16, 14},
        {"0", "0", 16, 14},
        {"abc", "abc", 16, 14},
        {"-12", "-1", 16, 14},
        {"12pt", "", 12, 10},
        {"20", "", 20, 18},
        {"", "9", 16, 9},
        {"12.9", "10.99", 12, 10},                 // the fraction is dropped
        {" 18", "&h10", 18, 16},                   // read as Val reads them
        {"0.5", "0.9", 16, 14},
        {"99999999999", "", 2147483647, 2147483645}, // saturated, never overflowing
        {"1", "", 1, 1},                           // captions never shrink below 1 point
        {"2", "", 2, 1},
        {"3", "", 3, 1},
    };
    for (const auto& c : cases) {
        Set("FontSize", c.fontSize);
        Set("FontCaptionSize", c.captionSize);
        const std::string where = std::string("FontSize ") + (c.fontSize ? c.fontSize : "(none)") +
                                  ", FontCaptionSize " + (c.captionSize ? c.captionSize : "(none)");
        EXPECT_EQ(doc->TextSize(), c.text) << where;
        EXPECT_EQ(doc->LabelSize(), c.label) << where;
    }
    EXPECT_TRUE(doc->TextBold());
}

TEST_F(DocAppearanceTest, ColoursComeFromTheirSettingsWithADefaultForEmptyText) {
    using Getter = Color (qDoc::*)();
    const struct { const char* key; Getter get; Color fallback; } getters[] = {
        {"ColorBackground", &qDoc::BackgroundColor, Color::FromRGB(255, 255, 255)},
        {"ColorHeader", &qDoc::HeaderColor, Color::FromRGB(0xCC, 0xCC, 0xCC)},
        {"ColorText", &qDoc::TextColor, Color::FromRGB(0, 0, 0)},
        {"ColorAlert", &qDoc::AlertColor, Color::FromRGB(0xFF, 0xAA, 0xAA)},
    };
    for (const auto& g : getters) {
        SCOPED_TRACE(g.key);
        Set(g.key, nullptr);
        EXPECT_EQ((doc.get()->*g.get)(), g.fallback);
        Set(g.key, "");
        EXPECT_EQ((doc.get()->*g.get)(), g.fallback);
        Set(g.key, "#");
        EXPECT_EQ((doc.get()->*g.get)(), Color::FromRGB(0, 0, 0));
        Set(g.key, "#FF8000AA");
        EXPECT_EQ((doc.get()->*g.get)(), Color::FromRGB(255, 128, 0));
        Set(g.key, "red");
        EXPECT_EQ((doc.get()->*g.get)(), Color::FromRGB(0, 13, 0));
        Set(g.key, "\\t123456"); // the stored text is decoded first: a tab is no digit
        EXPECT_EQ((doc.get()->*g.get)(), Color::FromRGB(0, 0x23, 0x45));
    }
}

TEST_F(DocAppearanceTest, ANewDocumentHasTheSettingsWindowsAppearance) {
    Install({"Times", "Helvetica"});
    qDoc fresh{ShownReport()};
    EXPECT_EQ(fresh.TextFont(), "Times");
    EXPECT_EQ(fresh.TextSize(), 14);
    EXPECT_EQ(fresh.LabelSize(), 13);
    EXPECT_TRUE(fresh.TextBold());
    EXPECT_EQ(fresh.BackgroundColor(), Color::FromRGB(255, 255, 255));
    EXPECT_EQ(fresh.HeaderColor(), Color::FromRGB(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(fresh.TextColor(), Color::FromRGB(0, 0, 0));
    EXPECT_EQ(fresh.AlertColor(), Color::FromRGB(0xFF, 0xAA, 0xAA));
    fresh.Close();
}
