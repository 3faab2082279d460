#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "document/StringUtilities.h"
#include "document/StructureFixture.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"

namespace {

using RandomVariables = structuretest::DocumentTest;

// The stored setting of variables written "name|values", one a row.
QString Variables(const QStringList& rows) {
    QStringList out;
    for (const QString& row : rows) out.append(QString(row).replace('|', QChar(4)));
    return out.join(QChar(5));
}

TEST_F(RandomVariables, EachVariableDrawsByItsWeights) {
    const struct {
        const char* values;
        double u;             // the generator's number
        const char* stored;   // under "v"; nullptr: nothing
    } cases[] = {
        // red owns [0, 1] of a total of 4, blue (1, 4].
        {"red,1;blue,3;", 0.0, "RANDOM=red"},
        {"red,1;blue,3;", 0.24, "RANDOM=red"},
        {"red,1;blue,3;", 0.25, "RANDOM=red"},
        {"red,1;blue,3;", 0.26, "RANDOM=blue"},
        {"red,1;blue,3;", 0.9999999999999999, "RANDOM=blue"},
        // Weight 0 is never drawn, also when the number is exactly 0 ...
        {"A,0;B,1;", 0.0, "RANDOM=B"},
        {"A,0;B,1;", 0.5, "RANDOM=B"},
        {"A,0;B,1;C,0", 0.9999999999999999, "RANDOM=B"},
        // ... unless every weight is 0: then the first entry is.
        {"A,0;B,0;", 0.0, "RANDOM=A"},
        {"A,0;B,0;", 0.7, "RANDOM=A"},
        {";", 0.7, "RANDOM="},
        // A negative weight counts as 0 and does not shift the others.
        {"A,-5;B,1;C,1", 0.0, "RANDOM=B"},
        {"A,-5;B,1;C,1", 0.49, "RANDOM=B"},
        {"A,-5;B,1;C,1", 0.51, "RANDOM=C"},
        {"A,-1;B,-2", 0.5, "RANDOM=A"},
        // Weights that are no number count as 0; a number is read from the front.
        {"A,many;B,2", 0.0, "RANDOM=B"},
        {"A;B,1", 0.0, "RANDOM=B"},          // no weight at all
        {"A,2kg;B,2", 0.49, "RANDOM=A"},
        {"A,1,5;B,1", 0.49, "RANDOM=A"},     // the weight ends at a second ","
        {"A, .5;B,.5", 0.49, "RANDOM=A"},
        {"A,1e999;B,1", 0.5, "RANDOM=B"},    // an infinite weight counts as 0
        // A value keeps everything before its first ",", "=" included.
        {"a=b,1", 0.3, "RANDOM=a=b"},
        {" spaced ,1", 0.3, "RANDOM= spaced "},
        // The sum of the weights rounds up: the sliver left after the last entry
        // belongs to the last entry that can be drawn.
        {"a,0.24;b,0.19;c,0.39;d,0.17;e,0", 0.9999999999999999, "RANDOM=d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.values) + " @ " + std::to_string(c.u));
        doc->Settings->SetValue("RandomVariables", Variables({QString("v|") + c.values}));
        framework::Random::Get().Script({c.u});
        framework::DictionaryPtr results = framework::NewDictionary();
        doc->SetRandomVariables(results);
        EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 0);
        EXPECT_EQ(results->Lookup("v", "(absent)"), c.stored);
        EXPECT_EQ(results->Count(), 1);
    }
}

TEST_F(RandomVariables, RowsDrawOneNumberEachInOrderAndIncompleteRowsNone) {
    doc->Settings->SetValue("RandomVariables", Variables({
                                                   "group|A,1;B,1;",
                                                   "|X,1;",          // no name
                                                   "empty|",         // no values
                                                   "lonely",         // no second cell
                                                   "colour|red,1;blue,1;",
                                                   "group|C,1;D,1;",  // declared twice: the later draw stays
                                               }));
    framework::Random::Get().Script({0.9, 0.1, 0.6});
    framework::DictionaryPtr results = framework::NewDictionary();
    results->SetValue("earlier", "Text=kept");
    results->SetValue("colour", "Text=replaced");
    doc->SetRandomVariables(results);
    EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 0);
    EXPECT_EQ(results->Keys(), (QList<QString>{"earlier", "colour", "group"}));
    EXPECT_EQ(results->Value("earlier"), "Text=kept");
    EXPECT_EQ(results->Value("colour"), "RANDOM=red");
    EXPECT_EQ(results->Value("group"), "RANDOM=D");
}

TEST_F(RandomVariables, NothingDeclaredDrawsNothing) {
    for (const char* stored : {"", "\x05", "\x04"}) {
        doc->Settings->SetValue("RandomVariables", stored);
        framework::Random::Get().Script({0.5});
        framework::DictionaryPtr results = framework::NewDictionary();
        doc->SetRandomVariables(results);
        EXPECT_EQ(results->Count(), 0);
        EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 1);
        framework::Random::Get().ClearScript();
    }
    doc->Settings->Remove("RandomVariables");
    framework::DictionaryPtr results = framework::NewDictionary();
    doc->SetRandomVariables(results);
    EXPECT_EQ(results->Count(), 0);

    framework::DictionaryPtr none;
    EXPECT_THROW(doc->SetRandomVariables(none), framework::NilObjectException);
}

TEST_F(RandomVariables, AValueIsReadDecodedAndInsertedByAReference) {
    doc->Settings->SetValue("RandomVariables", Variables({"fruit|caf&#233;\\q,1"}));
    framework::Random::Get().Script({0.5});
    framework::DictionaryPtr results = framework::NewDictionary();
    doc->SetRandomVariables(results);
    EXPECT_EQ(results->Value("fruit"), QString::fromUtf8("RANDOM=café\""));
    EXPECT_EQ(StringUtilities::InsertVariablesInString("You got <FRUIT>.", results, "<", ">", false),
              QString::fromUtf8("You got café\"."));
}

TEST_F(RandomVariables, TenThousandSeededDrawsFollowTheWeights) {
    doc->Settings->SetValue("RandomVariables", Variables({"v|a,1;b,2;c,3;d,4;z,0;"}));
    framework::Random::Get().Seed(97531);
    const int draws = 10000;
    QMap<QString, int> counts;
    for (int i = 0; i < draws; ++i) {
        framework::DictionaryPtr results = framework::NewDictionary();
        doc->SetRandomVariables(results);
        counts[results->Value("v")] += 1;
    }
    const QMap<QString, double> expected{
        {"RANDOM=a", 0.1}, {"RANDOM=b", 0.2}, {"RANDOM=c", 0.3}, {"RANDOM=d", 0.4}};
    EXPECT_EQ(counts.keys(), expected.keys());  // "z" of weight 0 never
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_NEAR(double(counts.value(it.key())) / draws, it.value(), 0.02) << it.key().toStdString();
}

} // namespace
