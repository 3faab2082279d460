#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include "document/DictionaryUtils.h"
#include "framework/MessageSeam.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

namespace {

using framework::DictionaryPtr;
using Entries = QList<QPair<QString, QString>>;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

DictionaryPtr Dict(const Entries& entries) {
    DictionaryPtr d = framework::NewDictionary();
    for (const auto& e : entries) d->SetValue(e.first, e.second);
    return d;
}

Entries EntriesOf(const DictionaryPtr& d) {
    Entries out;
    for (int i = 0; i < d->Count(); ++i) out.append({d->Key(i), d->ValueAt(i)});
    return out;
}

TEST(SettingsText, WritesEntriesInOrderSeparatedByEmptyLines) {
    const struct { Entries entries; const char* text; } cases[] = {
        {{}, ""},
        {{{"k", "v"}}, "k\av\n"},
        {{{"k", ""}}, "k\a\n"},
        {{{"", ""}}, "\a\n"},
        {{{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}}, "SectionName\aIntro\n\nIncludeOrSkip\aInclude\n"},
        {{{"b", "2"}, {"a", "1"}, {"c", "x=y \\t\004\005"}}, "b\a2\n\na\a1\n\nc\ax=y \\t\004\005\n"},
        {{{"Title", Q("caf\xC3\xA9")}}, "Title\acaf\xC3\xA9\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DictionaryUtils::DictionaryToString(Dict(c.entries)), Q(c.text)) << c.text;
    EXPECT_EQ(DictionaryUtils::DictionaryToString(Dict({{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}})).size(), 41);
}

TEST(SettingsText, WritesBelAndLineEndsInsideKeysAndValuesAsSpaces) {
    const DictionaryPtr d = Dict({{"a\ab", "c\nd\re\a"}, {"k", "v"}});
    const QString text = DictionaryUtils::DictionaryToString(d);
    EXPECT_EQ(text, Q("a b\ac d e \n\nk\av\n"));
    EXPECT_EQ(EntriesOf(DictionaryUtils::StringToDictionary(text)),
              (Entries{{"a b", "c d e "}, {"", ""}, {"k", "v"}}));
}

TEST(SettingsText, LongTextsHaveEveryBelAndLineEndWrittenAsASpace) {
    // Breaks at the edges of groups of eight characters, beside characters far above ASCII.
    QString value = Q("\a234567\n\r23456\xE4\xB8\xAD\a12345678\xF0\x9F\x98\x80" "90\r");
    QString written = value;
    for (QChar& c : written)
        if (c == QChar(7) || c == QChar(10) || c == QChar(13)) c = QChar(u' ');
    const QString key = QStringLiteral("key with a long name\r");
    const DictionaryPtr d = Dict({{key, value}, {QStringLiteral("plain key of some length"), written}});
    EXPECT_EQ(DictionaryUtils::DictionaryToString(d), QStringLiteral("key with a long name \a") + written
                                                          + QStringLiteral("\n\nplain key of some length\a") + written
                                                          + QStringLiteral("\n"));
}

TEST(SettingsText, ReadsOneEntryALine) {
    const struct { const char* text; Entries expected; } cases[] = {
        {"", {}},
        {"k\av\n", {{"k", "v"}, {"", ""}}},
        {"k\av", {{"k", "v"}}},
        {"k\a\n", {{"k", ""}, {"", ""}}},
        {"whole line", {{"whole line", ""}}},
        {"k\aa\ab\ac", {{"k", "a"}}},
        {"\a", {{"", ""}}},
        {"\av", {{"", "v"}}},
        {"k\a1\n\nK\a2\n", {{"k", "2"}, {"", ""}}},               // keys match without case; first spelling kept
        {"x\a1\ny\a2\nx\a3", {{"x", "3"}, {"y", "2"}}},
        {"k\ava=b\r\n", {{"k", "va=b\r"}, {"", ""}}},
        {"SectionName\aIntro\n\nIncludeOrSkip\aInclude\n",
         {{"SectionName", "Intro"}, {"", ""}, {"IncludeOrSkip", "Include"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntriesOf(DictionaryUtils::StringToDictionary(Q(c.text))), c.expected) << c.text;
}

// A file reads each record with the one before as a pattern to share texts with;
// what is read must not depend on the pattern, whatever the two hold.
TEST(SettingsText, ReadingAfterAnotherRecordGivesTheSameEntries) {
    const char* texts[] = {
        "",
        "ItemType\aText\n\nColumnName\aq1\n\nRecordResponse\aTRUE\n",
        "ItemType\aText\n\nColumnName\aq2\n\nRecordResponse\aFALSE\n",
        "ItemType\aText\n\nColumnName\aq2\n\nRecordResponse\aFALSE\n\n\aafter\n",
        "ItemType\aText\n\ncolumnname\aq3\n\nColumnName\aq4\n",       // a key again, in another spelling
        "ColumnName\aq5\n\nItemType\aText\n\nRecordResponse\aTRUE\n",  // another order
        "ItemType\aText\n\nColumnName\aq6\ax\n\nRecordResponse\n",     // second BEL, no BEL
        "ItemType\aText\n\nColumnName\aq7\n\n\aempty key value\n\nRecordResponse\aTRUE",
        "\n\n\n",
        "ItemType\aText",
    };
    for (const char* before : texts) {
        const DictionaryPtr like = DictionaryUtils::StringToDictionary(Q(before));
        for (const char* text : texts) {
            const QString s = Q(text);
            const DictionaryPtr alone = DictionaryUtils::StringToDictionary(s);
            const DictionaryPtr after = DictionaryUtils::StringToDictionary(QStringView(s), like.get());
            EXPECT_EQ(EntriesOf(after), EntriesOf(alone)) << before << " | " << text;
            EXPECT_EQ(DictionaryUtils::DictionaryToString(after), DictionaryUtils::DictionaryToString(alone));
            // The shared texts are full texts: a key is found in any spelling.
            for (int i = 0; i < alone->Count(); ++i)
                EXPECT_TRUE(after->HasKey(alone->Key(i).toUpper())) << text;
        }
    }
}

TEST(SettingsText, RoundTripGivesTheEntriesPlusTheEmptyKey) {
    const Entries samples[] = {
        {{"k", "v"}},
        {{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}},
        {{"Conditions", "a\004=\0041\005b\004<>\004"}, {"Question", "Say \\qhi\\q\\nbye \\\\ &#65;"}, {"Empty", ""}},
        {{"Text", Q("\xE2\x82\xAC \xF0\x9F\x98\x80 \t")}, {"Flag", "TRUE"}},
    };
    for (const Entries& entries : samples) {
        const QString text = DictionaryUtils::DictionaryToString(Dict(entries));
        const DictionaryPtr read = DictionaryUtils::StringToDictionary(text);
        // The empty key comes from the empty line after the first entry.
        Entries expected = entries;
        expected.insert(1, {QString(), QString()});
        EXPECT_EQ(EntriesOf(read), expected) << text.toStdString();
        // Written again, the empty key is a line holding BEL alone, which reads back the same.
        const QString again = DictionaryUtils::DictionaryToString(read);
        EXPECT_TRUE(again.contains(Q("\n\n\a\n"))) << again.toStdString();
        EXPECT_EQ(EntriesOf(DictionaryUtils::StringToDictionary(again)), expected);
    }
}

class SettingsTextReport : public testsupport::SeamTest {};

TEST_F(SettingsTextReport, NilDictionaryIsReportedAndWritesAsEmptyText) {
    EXPECT_EQ(DictionaryUtils::DictionaryToString(nullptr), "");
    const auto& requests = framework::TestMessages().Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(requests[0].heading, "Exception");
    EXPECT_EQ(requests[0].message, "DictionaryUtils DictionaryToString.");
}

TEST_F(SettingsTextReport, WritingADictionaryReportsNothing) {
    DictionaryUtils::DictionaryToString(Dict({{"k", "v"}}));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST(SettingsValues, GetValueSafelyDecodesTheStoredValue) {
    const DictionaryPtr d = Dict({{"QuestionText", "a\\tb\\qc\\nd&#65;"}, {"Table", "x\004\\t"}, {"Flag", "TRUE"}});
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "QuestionText"), Q("a\tb\"c\rdA"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "questiontext"), Q("a\tb\"c\rdA"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Table"), Q("x\004\t"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Flag"), "TRUE");
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Absent"), "");
}

TEST(SettingsValues, MatchDictValueComparesTheStoredText) {
    const DictionaryPtr d = Dict({{"ForwardEnabledOnCompletion", "TRUE"}, {"Path", "a\\tb"}});
    EXPECT_TRUE(DictionaryUtils::MatchDictValue(d, "ForwardEnabledOnCompletion", "TRUE"));
    EXPECT_TRUE(DictionaryUtils::MatchDictValue(d, "forwardenabledoncompletion", "true"));
    EXPECT_FALSE(DictionaryUtils::MatchDictValue(d, "ForwardEnabledOnCompletion", "FALSE"));
    EXPECT_FALSE(DictionaryUtils::MatchDictValue(d, "ForwardEnabledOnCompletion", "TRUE "));
    EXPECT_TRUE(DictionaryUtils::MatchDictValue(d, "Path", "a\\tb"));
    EXPECT_FALSE(DictionaryUtils::MatchDictValue(d, "Path", "a\tb"));
    EXPECT_FALSE(DictionaryUtils::MatchDictValue(d, "Absent", ""));
}

TEST(SettingsValues, NilDictionaryIsANilObjectError) {
    EXPECT_THROW(DictionaryUtils::GetValueSafely(nullptr, "k"), framework::NilObjectException);
    EXPECT_THROW(DictionaryUtils::MatchDictValue(nullptr, "k", "TRUE"), framework::NilObjectException);
}

} // namespace
