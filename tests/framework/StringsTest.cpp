/*
 * Checks the framework's number and string helpers against tables of inputs and expected results.
 * Each failing case reports its input. Numbers are read from the start of a text and stop at the
 * first character that cannot continue them. They are turned into integers by truncating and
 * clamping, and written back either plainly or through a pattern. Positions and lengths count code
 * points from one, and searches and replacements ignore case unless Qt::CaseSensitive is passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/Strings.h"

using namespace framework;

TEST(Val, ReadsTheLeadingNumber) {
    struct Case { const char* text; double expected; };
    // Reading stops at the second point in "3.14.15". An exponent without digits is ignored, so
    // "1e" gives 1. An unknown prefix such as "&x" gives 0.
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {"-3", -3}, {"+3", 3}, {" 3", 3}, {"\t7", 7},
        {".5", 0.5}, {"-.5", -0.5}, {"1.", 1}, {"1.25e2", 125}, {"1e", 1}, {"2e+x", 2},
        {"&hFF", 255}, {"&Hff", 255}, {"&h", 0}, {"&o17", 15}, {"&b101", 5}, {"&x1", 0},
        {"3.14.15", 3.14}, {"- 3", 0}, {".", 0}, {"0009", 9},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    // A value too large for a double becomes infinity rather than failing.
    EXPECT_TRUE(std::isinf(Val(QStringLiteral("1e999"))));
}

TEST(ToInt32, SaturatesInsteadOfOverflowing) {
    // NaN gives 0, and fractions truncate toward zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(ToInt32(std::nan("")), 0);
    EXPECT_EQ(ToInt32(1e12), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ToInt32(-1e12), std::numeric_limits<qint32>::min());
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ToInt32(2.9), 2);
    EXPECT_EQ(ToInt32(-2.9), -2);
    // Parsed text goes through the same clamping: twenty nines exceed 2^31−1.
    EXPECT_EQ(ValInt32(QStringLiteral("99999999999999999999")), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ToInt64(1e30), std::numeric_limits<qint64>::max());
}

TEST(Str, WritesPointDecimalsAndWholeNumbersWithoutFraction) {
    EXPECT_EQ(Str(3.0), "3");
    // Negative zero is written without its sign.
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(0.5), "0.5");
    EXPECT_EQ(Str(-12.25), "-12.25");
    EXPECT_EQ(Str(1234567.89), "1234567.89");
    EXPECT_EQ(Str(qint64(42)), "42");
    // Large values switch to exponent form.
    EXPECT_EQ(Str(1e20), "1e+20");
}

TEST(Format, FollowsThePattern) {
    struct Case { double value; const char* pattern; const char* expected; };
    // A "0" pads but never cuts, so 10000 under "0000" keeps five digits. A "#" drops leading
    // zeros but still writes a lone 0. Sections split by ";" serve positive, negative and zero
    // values. A backslash makes the next character literal, and "%" multiplies by 100.
    const Case cases[] = {
        {233, "0000", "0233"}, {38, "0000", "0038"}, {10000, "0000", "10000"}, {8364, "0000", "8364"},
        {1.5, "0.000000", "1.500000"}, {1.2345674, "0.000000", "1.234567"}, {0.0000006, "0.000000", "0.000001"},
        {0.5, "#.##", ".5"}, {3, "#.##", "3"}, {3.14159, "#.##", "3.14"}, {1234567, "#,###", "1,234,567"},
        {0.25, "0%", "25%"}, {-5, "0", "-5"}, {-5, "0;(0)", "(5)"}, {0, "0;-0;zero", "zero"},
        {7, "\\#0", "#7"}, {5, "+0", "+5"}, {-5, "+0", "-5"}, {12, "$#", "$12"}, {0, "#", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected)) << c.pattern << " " << c.value;
}

TEST(Positions, CountCodePointsFromOne) {
    // The emoji takes two UTF-16 units but one position, so Len gives 4 where QString::size gives
    // 5.
    const QString s = QString::fromUtf8("a\xF0\x9F\x98\x80" "bc");  // a, emoji, b, c
    EXPECT_EQ(Len(s), 4);
    EXPECT_EQ(Mid(s, 2, 1), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(Mid(s, 3), "bc");
    // A start of 0 still reads from the first character.
    EXPECT_EQ(Mid(s, 0, 2), QString::fromUtf8("a\xF0\x9F\x98\x80"));
    EXPECT_EQ(Mid(s, 9), "");
    EXPECT_EQ(Left(s, 1), "a");
    EXPECT_EQ(Right(s, 2), "bc");
    EXPECT_EQ(Right(s, 10), s);
    EXPECT_EQ(InStr(s, QStringLiteral("b")), 3);
    // Searching from position 4 begins past the b at 3, so 0 means not found.
    EXPECT_EQ(InStr(4, s, QStringLiteral("b")), 0);
    EXPECT_EQ(InStr(QStringLiteral("Yes to All"), QStringLiteral("all")), 8);
    EXPECT_EQ(InStr(QStringLiteral("Yes to All"), QStringLiteral("all"), Qt::CaseSensitive), 0);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QString()), 0);
    EXPECT_EQ(Chr(65), "A");
    // Negative values and lone surrogates give U+FFFD.
    EXPECT_EQ(Chr(-1), QString(QChar(0xFFFD)));
    EXPECT_EQ(Chr(0xD800), QString(QChar(0xFFFD)));
    EXPECT_EQ(Asc(QString::fromUtf8("\xE2\x82\xAC")), 0x20ACu);
    EXPECT_EQ(Asc(Chr(0x1F600)), 0x1F600u);
}

TEST(Fields, CountFromOneAndKeepEmptyFields) {
    EXPECT_EQ(CountFields(QString(), QStringLiteral(",")), 0);
    EXPECT_EQ(CountFields(QStringLiteral("a"), QStringLiteral(",")), 1);
    // A trailing separator adds an empty last field, while null text has none at all.
    EXPECT_EQ(CountFields(QStringLiteral("a,,b,"), QStringLiteral(",")), 4);
    EXPECT_EQ(NthField(QStringLiteral("a,,b,"), QStringLiteral(","), 3), "b");
    EXPECT_EQ(NthField(QStringLiteral("a,,b,"), QStringLiteral(","), 2), "");
    EXPECT_EQ(NthField(QStringLiteral("a,,b,"), QStringLiteral(","), 9), "");
    EXPECT_EQ(NthField(QStringLiteral("a,b"), QStringLiteral(","), 0), "");
    EXPECT_EQ(NthField(QStringLiteral("a::b"), QStringLiteral("::"), 2), "b");
    // Separators match left to right without overlap, so "0000" is two separators around an empty
    // field.
    EXPECT_EQ(CountFields(QStringLiteral("a0000b"), QStringLiteral("00")), 3);
    EXPECT_EQ(NthField(QStringLiteral("a0000b"), QStringLiteral("00"), 3), "b");
    EXPECT_EQ(Fields(QStringLiteral("a,,b"), QStringLiteral(",")), QStringList({"a", "", "b"}));
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    EXPECT_EQ(ReplaceAll(QStringLiteral("a\\b"), QStringLiteral("\\"), QStringLiteral("\\\\")), "a\\\\b");
    // The scan resumes past each match, so the last "a" of "aaa" stays.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), "ba");
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc abc"), QStringLiteral("abc"), QStringLiteral("x")), "x x");
    EXPECT_EQ(ReplaceAll(QStringLiteral("Abc abc"), QStringLiteral("abc"), QStringLiteral("x"), Qt::CaseSensitive), "Abc x");
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), "abc");
    EXPECT_TRUE(EqualsNoCase(QStringLiteral("TRUE"), QStringLiteral("true")));
}
