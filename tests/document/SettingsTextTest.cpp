/*
 * Checks the text form of a settings dictionary in DictionaryUtils. Writing puts each entry as
 * key, BEL, value and LF, in insertion order, with an empty line between entries, and turns any
 * BEL, LF or CR inside a key or value into a space. Reading takes one entry per LF-ended line,
 * split at its first BEL, with keys matched without case, so each empty line reads back as an
 * entry with the empty key. Records can also be read in place from a text shared with other
 * records, where CR ends a record. Such a dictionary keeps the shared text as its source only
 * while it is unchanged and its text is exactly what its entries write.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include <QList>
#include <QPair>

#include "document/DictionaryUtils.h"
#include "framework/MessageSeam.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "support/ShownReport.h"
#include "support/TestSupport.h"

namespace {

using framework::DictionaryPtr;
using Entries = QList<QPair<QString, QString>>;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Entries are set in order. SetValue on a key that is already there, in any spelling, keeps its
// place and spelling and replaces its value.
DictionaryPtr Dict(const Entries& entries) {
    DictionaryPtr d = framework::NewDictionary();
    for (const auto& e : entries) d->SetValue(e.first, e.second);
    return d;
}

// Lists entries by index, so comparing two lists checks their order and spelling as well as their
// values.
Entries EntriesOf(const DictionaryPtr& d) {
    Entries out;
    for (int i = 0; i < d->Count(); ++i) out.append({d->Key(i), d->ValueAt(i)});
    return out;
}

TEST(SettingsText, WritesEntriesInOrderSeparatedByEmptyLines) {
    // Nothing is escaped on writing: "=", backslashes and the characters 4 and 5 are written as
    // they are. Entries keep insertion order rather than being sorted.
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
    // The key "a\ab" is written "a b" and the value "c\nd\re\a" is written "c d e ", so the text
    // still has one entry a line. Reading back gives the spaced forms plus the empty key from the
    // separating line.
    const DictionaryPtr d = Dict({{"a\ab", "c\nd\re\a"}, {"k", "v"}});
    const QString text = DictionaryUtils::DictionaryToString(d);
    EXPECT_EQ(text, Q("a b\ac d e \n\nk\av\n"));
    EXPECT_EQ(EntriesOf(DictionaryUtils::StringToDictionary(text)),
              (Entries{{"a b", "c d e "}, {"", ""}, {"k", "v"}}));
}

TEST(SettingsText, LongTextsHaveEveryBelAndLineEndWrittenAsASpace) {
    // Breaks at the edges of groups of eight characters, beside characters far above ASCII.
    QString value = Q("\a234567\n\r23456\xE4\xB8\xAD\a12345678\xF0\x9F\x98\x80" "90\r");
    // The expected text is the value with characters 7, 10 and 13 replaced by spaces. The second
    // entry's value already holds none of them, which checks that such a value is copied
    // unchanged.
    QString written = value;
    for (QChar& c : written)
        if (c == QChar(7) || c == QChar(10) || c == QChar(13)) c = QChar(u' ');
    // The CR ending this key becomes the space before its BEL.
    const QString key = QStringLiteral("key with a long name\r");
    const DictionaryPtr d = Dict({{key, value}, {QStringLiteral("plain key of some length"), written}});
    EXPECT_EQ(DictionaryUtils::DictionaryToString(d), QStringLiteral("key with a long name \a") + written
                                                          + QStringLiteral("\n\nplain key of some length\a") + written
                                                          + QStringLiteral("\n"));
}

TEST(SettingsText, ReadsOneEntryALine) {
    // A line without BEL is all key. Only the first BEL splits, and anything after a second BEL is
    // dropped, while CR is kept as a character. An LF ending the text leaves an empty last line,
    // read as the empty key. A key seen again keeps its first place and spelling but takes the
    // last value.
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

// A file is read as one text whose records are read in place, one after the
// other; what a record gives must not depend on the records around it.
TEST(SettingsText, ReadingInPlaceInALargerTextGivesTheSameEntries) {
    // None of these records holds a CR, so inside the larger text built below each one ends
    // exactly at the CR that follows it.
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
    // What the program writes for each, read back, is copied whole when written again.
    std::vector<std::string> all;
    // Each text is kept both as given and as written again after being read, so foreign forms and
    // the program's own form are both tried.
    for (const char* text : texts) {
        all.push_back(text);
        all.push_back(DictionaryUtils::DictionaryToString(DictionaryUtils::StringToDictionary(Q(text))).toStdString());
    }
    for (const std::string& written : all) {
        const QString s = Q(written.c_str());
        const DictionaryPtr d = DictionaryUtils::StringToDictionary(s);
        const DictionaryPtr copied = framework::NewDictionary();
        for (int i = 0; i < d->Count(); ++i) copied->SetValue(d->Key(i), d->ValueAt(i));
        // The copy is built with SetValue, so it has no shared source and its written text is what
        // these entries write. ownForm is true when the text read is exactly that.
        const bool ownForm = DictionaryUtils::DictionaryToString(copied) == s;
        // A dictionary read from a non-empty text keeps that text as its shared source exactly
        // when the text is in that form.
        EXPECT_EQ(!d->SharedSource().isNull(), ownForm && !s.isEmpty()) << written;
        // Any change drops the shared source.
        d->SetValue(Q("ItemType"), Q("Picture"));
        EXPECT_TRUE(d->SharedSource().isNull());
    }
    for (const char* before : texts) {
        for (const std::string& written : all) {
            const char* text = written.c_str();
            const QString s = Q(text);
            // before, CR, text, CR, before: the three records of a file.
            auto shared = std::make_shared<framework::SharedDictionaryText>();
            shared->text = Q(before) + QChar(13) + s + QChar(13) + Q(before);
            // Every text in texts is ASCII, so its byte length is its length in characters and at
            // is the index of the first character of s. The first and last records span the two
            // copies of before, each of that length.
            const qsizetype at = qsizetype(strlen(before)) + 1;
            const DictionaryPtr first = DictionaryUtils::StringToDictionary(shared, 0, at - 1);
            const DictionaryPtr inPlace = DictionaryUtils::StringToDictionary(shared, at, s.size());
            // Starts just after the second CR, at at + s.size() + 1.
            const DictionaryPtr last = DictionaryUtils::StringToDictionary(shared, at + s.size() + 1, at - 1);
            const DictionaryPtr alone = DictionaryUtils::StringToDictionary(s);
            const DictionaryPtr copied = framework::NewDictionary();
            for (int i = 0; i < alone->Count(); ++i) copied->SetValue(alone->Key(i), alone->ValueAt(i));
            EXPECT_EQ(EntriesOf(inPlace), EntriesOf(alone)) << before << " | " << text;
            // Read as a record of a file, it ends at the CR after it, or at the end;
            // the record before given as the pattern changes nothing.
            qsizetype end = -1;
            EXPECT_EQ(EntriesOf(DictionaryUtils::ReadSettingsRecord(shared, at, &end)), EntriesOf(alone)) << text;
            EXPECT_EQ(EntriesOf(DictionaryUtils::ReadSettingsRecord(shared, at, &end, first.get())), EntriesOf(alone))
                << before << " | " << text;
            // end is set to the index of the CR that stops the record.
            EXPECT_EQ(end, at + s.size());
            EXPECT_EQ(EntriesOf(DictionaryUtils::ReadSettingsRecord(shared, at + s.size() + 1, &end)), EntriesOf(last));
            // The last record has no CR after it, so end is the text's length.
            EXPECT_EQ(end, shared->text.size());
            // The same text read at two offsets gives the same entries.
            EXPECT_EQ(EntriesOf(first), EntriesOf(last)) << before << " | " << text;
            // Equality is checked both ways between a dictionary read in place and a plain copy of
            // its entries.
            EXPECT_TRUE(*inPlace == *copied && *copied == *inPlace) << text;
            EXPECT_EQ(DictionaryUtils::DictionaryToString(inPlace), DictionaryUtils::DictionaryToString(copied));
            // Keys are found in any spelling.
            for (int i = 0; i < alone->Count(); ++i)
                EXPECT_TRUE(inPlace->HasKey(alone->Key(i).toUpper())) << text;
        }
    }
}

// A pattern whose keys a reader would cut elsewhere, or whose empty key holds a
// value, changes nothing of what a record reads or writes.
TEST(SettingsText, APatternNeverChangesWhatARecordReads) {
    // Pattern keys holding BEL or LF, a pattern's empty key with a value, or a pattern without the
    // empty key are never taken over: the text's own lines, first BELs, spellings and last values
    // decide. In the third case the empty key is set to X and then back to empty by the next empty
    // line.
    const struct { Entries like; const char* text; Entries expected; } cases[] = {
        {{{"a\ab", "x"}, {"", ""}}, "a\ab\av\n\n\a\n", {{"a", "b"}, {"", ""}}},
        {{{"k\nj", "x"}, {"", ""}}, "k\nj\av\n\n\a\n", {{"k", ""}, {"j", "v"}, {"", ""}}},
        {{{"k", "v"}, {"", ""}, {"k2", "w"}}, "k\av\n\n\aX\n\nk2\av2\n", {{"k", "v"}, {"", ""}, {"k2", "v2"}}},
        {{{"k", "v"}, {"", ""}, {"k2", "w"}}, "k\av\n\n\a\n\nk2\av2\n", {{"k", "v"}, {"", ""}, {"k2", "v2"}}},
        {{{"k", "v"}, {"", ""}, {"k2", "w"}}, "k\av\n\n\a\n\nK2\av2\n", {{"k", "v"}, {"", ""}, {"K2", "v2"}}},
        {{{"k", "v"}, {"k2", "w"}}, "k\av\n\nk2\av2\n", {{"k", "v"}, {"", ""}, {"k2", "v2"}}},
    };
    for (const auto& c : cases) {
        auto shared = std::make_shared<framework::SharedDictionaryText>();
        // A CR closes the record, so end is expected at that CR, one before the end of the text.
        shared->text = Q(c.text) + QChar(13);
        const DictionaryPtr like = Dict(c.like);
        qsizetype end = -1;
        const DictionaryPtr read = DictionaryUtils::ReadSettingsRecord(shared, 0, &end, like.get());
        EXPECT_EQ(EntriesOf(read), c.expected) << c.text;
        EXPECT_EQ(end, shared->text.size() - 1);
        // What is read writes the same text as a dictionary freshly built from the expected
        // entries.
        EXPECT_EQ(DictionaryUtils::DictionaryToString(read), DictionaryUtils::DictionaryToString(Dict(c.expected)))
            << c.text;
    }
}

// A dictionary read in place takes its own copies when it changes; the others
// read from the same text keep theirs, and so does the text.
TEST(SettingsText, ChangingADictionaryReadInPlaceLeavesTheOthersAlone) {
    auto shared = std::make_shared<framework::SharedDictionaryText>();
    // The first record is the 9 characters "a\a1\n\nb\a2\n", a CR follows at index 9, and the
    // second record is the 9 characters from index 10.
    shared->text = Q("a\a1\n\nb\a2\n\rA\a3\n\nc\a4\n");
    const DictionaryPtr one = DictionaryUtils::StringToDictionary(shared, 0, 9);
    const DictionaryPtr two = DictionaryUtils::StringToDictionary(shared, 10, 9);
    const QString before = shared->text;
    EXPECT_TRUE(one->IsShared());
    // "b" is already there in another spelling, so "B" replaces its value and "b" is kept. "d" is
    // appended, and after these changes the first dictionary no longer reads from the shared text.
    one->SetValue(Q("B"), Q("two"));
    one->SetValue(Q("d"), Q("new"));
    EXPECT_FALSE(one->IsShared());
    EXPECT_EQ(EntriesOf(one), (Entries{{"a", "1"}, {"", ""}, {"b", "two"}, {"d", "new"}}));
    // The second record and the shared text are untouched by the first record's changes.
    EXPECT_EQ(EntriesOf(two), (Entries{{"A", "3"}, {"", ""}, {"c", "4"}}));
    EXPECT_EQ(shared->text, before);
    // Remove also matches without case, so it takes out "A".
    two->Remove(Q("a"));
    EXPECT_EQ(EntriesOf(two), (Entries{{"", ""}, {"c", "4"}}));
    // Stretches outside the text read as nothing.
    EXPECT_EQ(DictionaryUtils::StringToDictionary(shared, 15, 100)->Count(), 0);
    EXPECT_EQ(DictionaryUtils::StringToDictionary(shared, -1, 3)->Count(), 0);
}

TEST(SettingsText, RoundTripGivesTheEntriesPlusTheEmptyKey) {
    // The samples hold escapes such as \q, \n and &#65;, and the characters 4 and 5, which writing
    // and reading keep verbatim.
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
        // Later empty lines set the same key again, so it stays at index 1 and appears only once.
        expected.insert(1, {QString(), QString()});
        EXPECT_EQ(EntriesOf(read), expected) << text.toStdString();
        // Written again, the empty key is a line holding BEL alone, which reads back the same.
        const QString again = DictionaryUtils::DictionaryToString(read);
        EXPECT_TRUE(again.contains(Q("\n\n\a\n"))) << again.toStdString();
        EXPECT_EQ(EntriesOf(DictionaryUtils::StringToDictionary(again)), expected);
    }
}

class SettingsTextReport : public testsupport::SeamTest {};

// A nil dictionary has no text: DictionaryToString says so and gives the empty
// text; the writers of a whole file get an exception, so that their save fails.
TEST_F(SettingsTextReport, NilDictionaryIsReportedAndGivesTheEmptyText) {
    // With a report given, the nil dictionary becomes one recorded Error message rather than an
    // exception.
    EXPECT_EQ(DictionaryUtils::DictionaryToString(nullptr, testsupport::ShownReport()), QString());
    ASSERT_EQ(framework::TestMessages().Requests().size(), 1);
    EXPECT_EQ(framework::TestMessages().Requests()[0].kind, framework::MessageKind::Error);
    EXPECT_EQ(framework::TestMessages().Requests()[0].heading, "Exception");
    EXPECT_EQ(framework::TestMessages().Requests()[0].message, "DictionaryUtils DictionaryToString.");

    framework::TestMessages().ClearRecorded();
    QString out = QStringLiteral("kept");
    // AppendDictionaryText throws before touching out and records no message.
    EXPECT_THROW(DictionaryUtils::AppendDictionaryText(out, nullptr), framework::NilObjectException);
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(SettingsTextReport, WritingADictionaryReportsNothing) {
    DictionaryUtils::DictionaryToString(Dict({{"k", "v"}}), testsupport::ShownReport());
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST(SettingsValues, GetValueSafelyDecodesTheStoredValue) {
    // Escapes are decoded: \t to a tab, \q to a double quote, \n to a CR and &#65; to A. The
    // character 4 stays, keys match in any case, and an absent key gives the empty text.
    const DictionaryPtr d = Dict({{"QuestionText", "a\\tb\\qc\\nd&#65;"}, {"Table", "x\004\\t"}, {"Flag", "TRUE"}});
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "QuestionText"), Q("a\tb\"c\rdA"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "questiontext"), Q("a\tb\"c\rdA"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Table"), Q("x\004\t"));
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Flag"), "TRUE");
    EXPECT_EQ(DictionaryUtils::GetValueSafely(d, "Absent"), "");
}

TEST(SettingsValues, MatchDictValueComparesTheStoredText) {
    // Values compare without decoding, so "a\tb" matches only the stored backslash form. Letter
    // case is ignored in both key and value, but a trailing space is not. An absent key matches
    // nothing, not even the empty text.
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
    // Neither function takes a report, so a null dictionary is thrown as NilObjectException.
    EXPECT_THROW(DictionaryUtils::GetValueSafely(nullptr, "k"), framework::NilObjectException);
    EXPECT_THROW(DictionaryUtils::MatchDictValue(nullptr, "k", "TRUE"), framework::NilObjectException);
}

} // namespace
