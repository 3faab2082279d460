#include <gtest/gtest.h>

#include "framework/Dictionary.h"
#include "framework/RuntimeException.h"

using framework::Dictionary;

TEST(Dictionary, MatchesKeysWithoutCaseAndKeepsOrderAndFirstSpelling) {
    Dictionary d;
    d.SetValue(QStringLiteral("QuestionText"), QStringLiteral("one"));
    d.SetValue(QStringLiteral("Width"), QStringLiteral("10"));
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
    EXPECT_EQ(d.Keys(), QList<QString>({"Width", "QuestionText"}));
}

TEST(Dictionary, AbsentKeysAndIndexesThrow) {
    Dictionary d;
    EXPECT_THROW(d.Value(QStringLiteral("x")), framework::KeyNotFoundException);
    EXPECT_THROW(d.Remove(QStringLiteral("x")), framework::KeyNotFoundException);
    EXPECT_THROW(d.Key(0), framework::OutOfBoundsException);
    EXPECT_EQ(d.Lookup(QStringLiteral("x"), QStringLiteral("fallback")), "fallback");
    try {
        d.Value(QStringLiteral("missing"));
    } catch (const framework::RuntimeException& e) {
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
