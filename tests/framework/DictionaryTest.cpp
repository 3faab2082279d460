/*
 * Tests Dictionary, a list of key and value pairs whose keys match regardless of case. It keeps
 * the order in which keys were added and the spelling a key was first given. An absent key or
 * index throws a framework exception that carries a message and a stack, while Lookup answers with
 * a fallback. SameIgnoringCase is checked against Qt's own case-insensitive comparison.
 */
#include <gtest/gtest.h>

#include "framework/Dictionary.h"
#include "framework/RuntimeException.h"

using framework::Dictionary;

TEST(Dictionary, MatchesKeysWithoutCaseAndKeepsOrderAndFirstSpelling) {
    Dictionary d;
    d.SetValue(QStringLiteral("QuestionText"), QStringLiteral("one"));
    d.SetValue(QStringLiteral("Width"), QStringLiteral("10"));
    // A second spelling replaces the value but keeps "QuestionText" as the key.
    d.SetValue(QStringLiteral("questiontext"), QStringLiteral("two"));
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0), "QuestionText");
    EXPECT_EQ(d.ValueAt(0), "two");
    EXPECT_EQ(d.Value(QStringLiteral("QUESTIONTEXT")), "two");
    EXPECT_TRUE(d.HasKey(QStringLiteral("width")));
    d.Remove(QStringLiteral("questionTEXT"));
    EXPECT_EQ(d.Keys(), QList<QString>({"Width"}));
    EXPECT_EQ(d.Value(QStringLiteral("WIDTH")), "10");
    d.SetValue(QStringLiteral("QuestionText"), QStringLiteral("three"));
    // A key added again after its removal goes to the end.
    EXPECT_EQ(d.Keys(), QList<QString>({"Width", "QuestionText"}));
}

TEST(Dictionary, AbsentKeysAndIndexesThrow) {
    Dictionary d;
    EXPECT_THROW(d.Value(QStringLiteral("x")), framework::KeyNotFoundException);
    EXPECT_THROW(d.Remove(QStringLiteral("x")), framework::KeyNotFoundException);
    EXPECT_THROW(d.Key(0), framework::OutOfBoundsException);
    // Lookup returns the fallback where Value would throw.
    EXPECT_EQ(d.Lookup(QStringLiteral("x"), QStringLiteral("fallback")), "fallback");
    try {
        d.Value(QStringLiteral("missing"));
        ADD_FAILURE() << "no exception";
    } catch (const framework::RuntimeException& e) {
        // The message names the key that was missing.
        EXPECT_TRUE(e.Message.contains(QStringLiteral("missing")));
        EXPECT_FALSE(e.Stack.isEmpty());
        EXPECT_EQ(e.ClassName(), "KeyNotFoundException");
    }
}

TEST(Dictionary, EmptyKeyIsAnOrdinaryKey) {
    Dictionary d;
    d.SetValue(QString(), QString());
    EXPECT_TRUE(d.HasKey(QString()));
    EXPECT_EQ(d.Count(), 1);
}

// Keys match as Qt matches them regardless of case, also beyond ASCII and where a
// character is a pair of units (Deseret capital and small letter).
TEST(Dictionary, KeysMatchRegardlessOfCaseBeyondAscii) {
    // "@" and "`" differ only in the bit that separates capital letters from small ones, yet they
    // are not letters and must not match.
    const struct { const char* a; const char* b; bool same; } cases[] = {
        {"ColumnName", "columnname", true},   {"Key1", "KEY1", true},         {"a@", "a`", false},
        {"Caf\xC3\xA9", "CAF\xC3\x89", true}, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", true},
        {"x\xF0\x90\x90\x80", "X\xF0\x90\x90\xA8", true}, {"\xF0\x90\x90\x80", "\xF0\x90\x90\x81", false},
        {"ab", "abc", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(framework::SameIgnoringCase(a, b), c.same) << c.a << " / " << c.b;
        // The result must agree with QString::compare ignoring case, for every pair.
        EXPECT_EQ(framework::SameIgnoringCase(a, b), a.compare(b, Qt::CaseInsensitive) == 0) << c.a;
        Dictionary d;
        d.SetValue(a, QStringLiteral("1"));
        EXPECT_EQ(d.HasKey(b), c.same) << c.a << " / " << c.b;
    }
}
