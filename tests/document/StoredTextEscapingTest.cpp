/*
 * Checks how typed text is stored and how character references are handled. EncodeString must turn
 * backslashes, tabs, quotes and both line-end forms into two-character escapes, and DecodeString
 * must turn them back, with every line end coming back as a single CR and references resolved by
 * html_to_unicode. The golden table drives both the exact-output test and the scan showing that
 * the stored form holds no raw tab, quote or line end. The round-trip test compares against
 * ExpectedReadBack, which models that reading. The reference tests pin html_to_unicode's window,
 * its lenient number reading and the replacement character, and unicode_to_html's four-digit
 * minimum.
 */
#include <gtest/gtest.h>

#include "document/HTMLUtils.h"
#include "document/MediaUtils.h"
#include "support/TestSupport.h"

namespace {

// Builds the QString from UTF-8, so the table's escaped multi-byte literals become real characters
// rather than one character per byte.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// One golden row. readBack differs from text only where a line end or a character reference
// changes on reading; for example "one\ntwo" reads back as "one\rtwo".
struct EscapeCase {
    const char* text;    // as typed
    const char* stored;  // EncodeString(text)
    const char* readBack; // DecodeString(stored)
};

// Each row: a typed text, its stored form and what that reads back as.
const EscapeCase kEscapeCases[] = {
    {"", "", ""},
    {"plain text", "plain text", "plain text"},
    {"C:\\temp\\new\\queue", "C:\\\\temp\\\\new\\\\queue", "C:\\temp\\new\\queue"},
    {"\\\\", "\\\\\\\\", "\\\\"},
    {"a\tb", "a\\tb", "a\tb"},
    {"say \"hi\"", "say \\qhi\\q", "say \"hi\""},
    {"a\tb\"c\r\nd\re", "a\\tb\\qc\\nd\\ne", "a\tb\"c\rd\re"},
    {"one\ntwo", "one\\ntwo", "one\rtwo"},            // a lone LF is a line end too
    {"\n\r", "\\n\\n", "\r\r"},
    {"\r\r\n", "\\n\\n", "\r\r"},
    {"\\n", "\\\\n", "\\n"},                           // typed backslash and n
    {"\\\t", "\\\\\\t", "\\\t"},
    {"&#65;", "&#65;", "A"},                           // references are resolved on reading
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"trailing\\", "trailing\\\\", "trailing\\"},
};

// Checks each direction separately against the table, so a failure is pinned to EncodeString or to
// DecodeString, and the message shows the input of the side that failed.
TEST(StoredTextEscaping, EncodesAndReadsBackGoldenTexts) {
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(MediaUtils::EncodeString(Q(c.text)), Q(c.stored)) << c.text;
        EXPECT_EQ(MediaUtils::DecodeString(Q(c.stored)), Q(c.readBack)) << c.stored;
    }
}

TEST(StoredTextEscaping, StoredFormHoldsNoTabQuoteOrLineEndAndOnlyKnownEscapes) {
    for (const EscapeCase& c : kEscapeCases) {
        const QString stored = MediaUtils::EncodeString(Q(c.text));
        for (const char forbidden : {'\t', '"', '\r', '\n'})
            EXPECT_FALSE(stored.contains(QLatin1Char(forbidden))) << c.text;
        // Walks the stored text one escape at a time. Each backslash must be followed by a
        // backslash, t, q or n, and the index then skips that second character. This way an
        // escaped backslash followed by "t" counts as one escape plus a plain letter, not as the
        // start of a tab escape.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (stored[i] != QLatin1Char('\\')) continue;
            // A backslash as the last character would be an unfinished escape. ASSERT ends the
            // test before stored[i + 1] could read past the end.
            ASSERT_LT(i + 1, stored.size()) << c.text;
            EXPECT_TRUE(QStringLiteral("\\tqn").contains(stored[i + 1])) << c.text;
            ++i;
        }
    }
}

// What a text reads back as after storing: both line-end forms become a single
// CR, and character references are resolved.
QString ExpectedReadBack(const QString& typed) {
    QString s = typed;
    // CRLF must be folded before lone LFs are replaced. Doing LF first would turn "\r\n" into
    // "\r\r", two line ends instead of one.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // References are resolved last, on the already folded text, matching the table where "&#65;"
    // reads back as "A".
    return HTMLUtils::html_to_unicode(s);
}

TEST(StoredTextEscaping, DecodingTheEncodedTextGivesItBack) {
    // Inputs that mix real escapes with text that only looks like them: a literal backslash-q,
    // backslashes next to references, unfinished references and mixed line ends.
    const char* const tricky[] = {
        "", "\\", "\\\\\\", "\\q\\t\\n\\x", "\\\"", "\"\"\t\t", "\r\n\r\n\n\r\r", "line1\nline2\r\nline3\rline4",
        "&#65;&#0233;&#;&#12345;&#65", "\\&#92;t", "a&#", "tab\\\tq\\q", "\xE2\x80\x93\xE2\x80\x94 \xF0\x9F\x98\x80",
        "\\\r\n\\", "&amp; <b>&#38;</b>",
    };
    for (const char* text : tricky) {
        const QString typed = Q(text);
        // Compares with the modelled read-back rather than the typed text, since line ends and
        // references do not survive unchanged.
        EXPECT_EQ(MediaUtils::DecodeString(MediaUtils::EncodeString(typed)), ExpectedReadBack(typed)) << text;
    }
}

TEST(StoredTextEscaping, DecodingCopiesMalformedAndUpperCaseEscapes) {
    // Decoding copies any backslash not followed by a lowercase t, q, n or a second backslash,
    // including a trailing one. References are resolved after unescaping, so a backslash produced
    // by "&#92;" never starts an escape.
    const struct { const char* stored; const char* readBack; } cases[] = {
        {"\\x", "\\x"}, {"end\\", "end\\"}, {"\\", "\\"}, {"\\T\\Q\\N", "\\T\\Q\\N"},
        {"\\\\t", "\\t"},                 // the doubled backslash is consumed first
        {"\\\\\\t", "\\\t"},
        {"&#92;t", "\\t"},               // a backslash from a reference is not unescaped
        {"&#92;&#92;", "\\\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaUtils::DecodeString(Q(c.stored)), Q(c.readBack)) << c.stored;
}

// The ";" must fall within a short window after "&", counted in characters: the seven-character
// "&#8364;" is resolved while "&#12345;" stays as text. The number is read leniently, stopping at
// the first non-numeric character and giving 0 when none is found, so "&#6x;" gives code 6 and
// "&#ab;" gives NUL.
TEST(CharacterReferences, HtmlToUnicodeResolvesReferencesWithinTheWindow) {
    const struct { const char* text; QString expected; } cases[] = {
        {"&#65;", QStringLiteral("A")},
        {"&#0233;", Q("\xC3\xA9")},
        {"&#8364;", Q("\xE2\x82\xAC")},
        {"&#;", QString(QChar(0))},
        {"x&#65;y&#66;z", QStringLiteral("xAyBz")},
        {"&#12345;", QStringLiteral("&#12345;")},           // ";" too far from the "&"
        {"&#65", QStringLiteral("&#65")},
        {"a&#", QStringLiteral("a&#")},
        {"&#65 ;", QStringLiteral("A")},                     // read the way Val reads a number
        {"&#6x;", Q("\x06")},
        {"&#ab;", QString(QChar(0))},
        {"&#&h41;", QStringLiteral("A")},                    // Val's hexadecimal form
        {"&&#65;", QStringLiteral("&A")},
        {"&#38;#65;", QStringLiteral("&#65;")},              // what a reference gives is not read again
        {"& #65;", QStringLiteral("& #65;")},
        {"&#65;;", QStringLiteral("A;")},
        {"&#\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80;", QString(QChar(0))}, // window counts characters
        {"", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(HTMLUtils::html_to_unicode(Q(c.text)), c.expected) << c.text;
}

// Codes that are negative, too large or in the surrogate block give U+FFFD. Exponent forms are
// read as numbers too, so "&#56e3;" is 56000, which lies among the surrogates.
TEST(CharacterReferences, CodesThatAreNoCharacterGiveReplacementCharacter) {
    const QString replacement(QChar(0xFFFD));
    for (const char* text : {"&#-1;", "&#-999;", "&#56e3;" /* a surrogate */, "&#57e3;", "&#1e7;", "&#9e99;"})
        EXPECT_EQ(HTMLUtils::html_to_unicode(Q(text)), replacement) << text;
    // 1e6 is 1000000, which is 0xF4240 and within the code range, so it gives that character
    // rather than the replacement.
    EXPECT_EQ(HTMLUtils::html_to_unicode(QStringLiteral("&#1e6;")), Q("\xF3\xB4\x89\x80")); // U+F4240
}

// Every character outside letters, digits, space and the kept punctuation becomes a reference,
// zero-padded to at least four digits. A character held in the QString as a surrogate pair gets
// one reference for its full code.
TEST(CharacterReferences, UnicodeToHtmlWritesReferencesOfAtLeastFourDigits) {
    const struct { const char* text; const char* expected; } cases[] = {
        {"a_b", "a&#0095;b"},
        {"\xE2\x82\xAC", "&#8364;"},
        {"\xC3\xA9", "&#0233;"},
        {"&", "&#0038;"},
        {"<>~{}[]`_;%/$&#", "&#0060;&#0062;&#0126;&#0123;&#0125;&#0091;&#0093;&#0096;&#0095;&#0059;&#0037;&#0047;&#0036;&#0038;&#0035;"},
        {"\xE2\x80\x93\xE2\x80\x94", "&#8211;&#8212;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},                   // one reference for the whole character
        {"\xEA\xB0\x80", "&#44032;"},
        {"Az 09 !\"'()*+,-.:=?@\\^|", "Az 09 !\"'()*+,-.:=?@\\^|"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HTMLUtils::unicode_to_html(Q(c.text)), Q(c.expected)) << c.text;
}

TEST(CharacterReferences, FourDigitReferencesReadBack) {
    const QString text = Q("<a_b> caf\xC3\xA9 \xE2\x82\xAC 5% & #1");
    // Because "&" and "#" are themselves written as references, the encoded text holds no raw "&#"
    // that could be misread, so the text comes back exactly.
    EXPECT_EQ(HTMLUtils::html_to_unicode(HTMLUtils::unicode_to_html(text)), text);
}

} // namespace
