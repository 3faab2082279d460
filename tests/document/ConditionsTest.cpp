#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>
#include <utility>

#include "document/QuestionnaireConditions.h"
#include "framework/Dictionary.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

using framework::DictionaryPtr;
using QuestionnaireUtils::IncludeConditionally;
using QuestionnaireUtils::IsNumber;

namespace {

using testsupport::Dict;
using testsupport::Q;

// Condition rows as the condition list stores them: "column op value" rows,
// cells separated by chr(4), rows by chr(5). A row is given with "|" between cells.
QString Rows(const QStringList& rows) {
    QStringList out;
    for (const QString& row : rows) out.append(QString(row).replace(QLatin1Char('|'), QChar(4)));
    return out.join(QChar(5));
}

DictionaryPtr Settings(const char* includeOrSkip, const char* oneOrAll, const QStringList& rows) {
    DictionaryPtr d = framework::NewDictionary();
    if (includeOrSkip) d->SetValue(Q("IncludeOrSkip"), Q(includeOrSkip));
    if (oneOrAll) d->SetValue(Q("OneOrAll"), Q(oneOrAll));
    d->SetValue(Q("Conditions"), Rows(rows));
    return d;
}

// Whether the single row "column op value" is met for an answer stored as
// "choice=answer" (nullptr: the column has no entry): with "Include"/"One" a met
// row skips.
bool Met(const char* answer, const char* op, const char* value) {
    DictionaryPtr results = framework::NewDictionary();
    if (answer) results->SetValue(Q("col"), Q("Choice=") + Q(answer));
    const DictionaryPtr settings = Settings("Include", "One", {Q("col|") + Q(op) + Q("|") + Q(value)});
    return !IncludeConditionally(results, settings);
}

} // namespace

TEST(Conditions, TruthTableOfIncludeOrSkipAndOneOrAll) {
    // "a" is answered 1, "b" is answered 2: the row "a = 1" is met, "b = 1" is not.
    const DictionaryPtr results = Dict({{"a", "x=1"}, {"b", "x=2"}});
    const QStringList both = {"a|=|1", "b|=|2"}, one = {"a|=|1", "b|=|1"}, none = {"a|=|9", "b|=|9"};
    const struct {
        const char* includeOrSkip;
        const char* oneOrAll;
        QStringList rows;
        bool included;
    } cases[] = {
        {"Include", "One", one, false},  {"Include", "One", none, true},  {"Include", "All", both, false},
        {"Include", "All", one, true},   {"Skip", "One", one, true},      {"Skip", "One", none, false},
        {"Skip", "All", both, true},     {"Skip", "All", one, false},     {"Include", "One", {}, true},
        {"Skip", "All", {}, false},      {"skip", "one", one, true},      {nullptr, nullptr, both, false},
        // Any rule other than "One" asks for all; any inclusion other than "Skip" includes.
        {"Include", "", one, true},      {"Include", "Any", both, false}, {"Maybe", "One", none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.includeOrSkip ? c.includeOrSkip : "(none)") << " "
                                        << (c.oneOrAll ? c.oneOrAll : "(none)") << " " << c.rows.join(" ; ").toStdString());
        const DictionaryPtr settings = Settings(c.includeOrSkip, c.oneOrAll, c.rows);
        const framework::Dictionary before = *settings;
        EXPECT_EQ(IncludeConditionally(results, settings), c.included);
        EXPECT_TRUE(*settings == before);
    }
    // Settings without any of the three keys include.
    EXPECT_TRUE(IncludeConditionally(results, framework::NewDictionary()));
}

TEST(Conditions, WithoutResultsTheDefaultHolds) {
    EXPECT_TRUE(IncludeConditionally(nullptr, Settings("Include", "One", {"a|=|"})));
    EXPECT_FALSE(IncludeConditionally(nullptr, Settings("Skip", "All", {"a|!=|1"})));
    EXPECT_THROW(IncludeConditionally(framework::NewDictionary(), nullptr), framework::NilObjectException);
}

TEST(Conditions, OperatorTable) {
    const struct {
        const char* answer; // nullptr: no entry for the column
        const char* op;
        const char* value;
        bool met;
    } cases[] = {
        // "=" and "!=": a list split at ",", letter case ignored, never numeric.
        {"red", "=", "red,green", true},
        {"GREEN", "=", "red,green", true},
        {"Green", "=", "red,green", true},
        {"green", "=", "red, green", false}, // the blank belongs to the value
        {" green", "=", "red, green", true},
        {"blue", "!=", "red,green", true},
        {"red", "!=", "red,green", false},
        {"5", "=", "5.0", false},
        {"5", "=", "5", true},
        // An empty value is one empty value: "=" asks for an unanswered column.
        {nullptr, "=", "", true},
        {"x", "=", "", false},
        {nullptr, "!=", "", false},
        {"x", "!=", "", true},
        {"", "=", "a,", true}, // a trailing "," lists the empty value too
        // Order: numeric when both are numbers, else text order without regard to case.
        {"10", "<", "9", false},
        {"10", "<", "9a", true},
        {"10", ">", "9", true},
        {"-2", "<", "-1.5", true},
        {"007", "<=", "7", true},
        {"007", ">=", "7", true},
        {"3.25", ">", "3.2", true},
        {"apple", "<", "Banana", true},
        {"APPLE", "<=", "apple", true},
        {"APPLE", "<", "apple", false},
        {"b", ">=", "A", true},
        // An unanswered column is the empty answer: no number, sorted first.
        {nullptr, "<", "0", true},
        {nullptr, "<", "a", true},
        {nullptr, "<=", "", true},
        {nullptr, ">", "", false},
        {nullptr, ">", "-5", false},
        {nullptr, ">=", "", true},
        // A number far beyond double's range still compares as a number.
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000",
         ">", "99", true},
        // An operator the condition editor never writes is not met.
        {"1", "==", "1", false},
        {"1", "", "1", false},
        {"1", " =", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Met(c.answer, c.op, c.value), c.met)
            << (c.answer ? c.answer : "(none)") << " " << c.op << " " << c.value;
}

TEST(Conditions, TheAnswerIsTheValuePartOfItsEntry) {
    const DictionaryPtr results = Dict({{"Mood", "Happy=3"},
                                        {"Comment", "Text=a=b"},
                                        {"Bare", "no equals sign"},
                                        {"Draw", "RANDOM=2"},
                                        {"Path", "Text=C:\\new"}});
    const struct {
        const char* row;
        bool met;
    } cases[] = {
        {"mood|=|3", true},           // the column is found without regard to case
        {"Mood|=|Happy", false},      // the choice is not the answer
        {"Comment|=|a=b", true},      // everything after the first "="
        {"Comment|=|a", false},
        {"Bare|=|", true},            // an entry without "=" is the empty answer
        {"Draw|>|1", true},           // a random draw is tested like any answer
        {"Draw|<|2", false},
        {"Nobody|<|1", true},
        {"Path|=|C:\\new", true},     // the same text typed by the participant and the author
    };
    for (const auto& c : cases) {
        const DictionaryPtr settings = Settings("Include", "One", {Q(c.row)});
        EXPECT_EQ(!IncludeConditionally(results, settings), c.met) << c.row;
    }
}

TEST(Conditions, MalformedRowsCompareEmptyCells) {
    const DictionaryPtr results = Dict({{"a", "x=1"}});
    // A row of only a column has no operator: not met. One without value compares "".
    EXPECT_TRUE(IncludeConditionally(results, Settings("Include", "One", {"a"})));
    EXPECT_FALSE(IncludeConditionally(results, Settings("Include", "One", {"a|>"})));
    // "All" with one row not met (the stray empty row after a trailing chr(5)) includes.
    EXPECT_TRUE(IncludeConditionally(results, Settings("Include", "All", {"a|=|1", ""})));
    // An unknown operator does not take over the outcome of the row before it.
    EXPECT_TRUE(IncludeConditionally(results, Settings("Include", "All", {"a|=|1", "a|~|1"})));
    // Surplus cells are ignored.
    EXPECT_FALSE(IncludeConditionally(results, Settings("Include", "One", {"a|=|1|extra"})));
}

TEST(Conditions, NumberTest) {
    for (const char* number : {"0", "-12", "007", "3.25", "-0.5", "123456789012345678901234567890"})
        EXPECT_TRUE(IsNumber(Q(number))) << number;
    for (const char* text : {"", "-", "+3", " 3", "3 ", "1e3", "1,5", ".5", "1.", "-.5", "1.2.3", "--1", "3\n",
                             "\n3", "1\n2", "١٢", "x"})
        EXPECT_FALSE(IsNumber(Q(text))) << text;
}
