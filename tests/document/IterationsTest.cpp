#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "document/StringUtilities.h"
#include "document/StructureFixture.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"

namespace {

using Iterations = structuretest::DocumentTest;

const QString kTooMany = "qSection.InitIterations failed. More iterations than data rows.";
const QString kBeyondLimit = "qSection.InitIterations failed. More iterations than a section can run.";
const QString kNoRow = "qSection.currentIterationRow (set) failed. Iteration row does not exist.";

const QChar kCell(4);
const QChar kRow(5);

// Table text of a heading row and data rows, each written "a|b|c".
QString Table(const QStringList& rows) {
    QStringList out;
    for (const QString& row : rows) out.append(QString(row).replace('|', kCell));
    return out.join(kRow);
}

// Headings Word and Colour and `count` data rows: word0/colour0, word1/colour1, ...
QString Words(int count) {
    QStringList rows{"Word|Colour"};
    for (int r = 0; r < count; ++r) rows.append(QString("word%1|colour%1").arg(r));
    return Table(rows);
}

framework::DictionaryPtr IterationSettings(const QString& order, const QString& count, const QString& data) {
    framework::DictionaryPtr d = framework::NewDictionary();
    d->SetValue("SectionName", "Words");
    d->SetValue("Iterate", "TRUE");
    d->SetValue("IterationOrder", order);
    d->SetValue("NumberOfIterations", count);
    d->SetValue("IterationData", data);
    d->SetValue("IterationOrderColumn", "WordsOrder");
    return d;
}

// The message of the RuntimeException f throws, or "(none)".
template <class F>
QString Thrown(F&& f) {
    try {
        f();
    } catch (const framework::RuntimeException& e) {
        return e.Message;
    }
    return "(none)";
}

class IterationsTest : public Iterations {
protected:
    // A section of the document that takes over settings, the way loading does.
    qSection& Load(const framework::DictionaryPtr& settings, QString* failure = nullptr) {
        section = std::make_shared<qSection>(doc.get(), qSection::ForLoading{});
        doc->Sections.append(section);
        const QString thrown = Thrown([&] { section->FromDictionary(settings); });
        if (failure != nullptr) *failure = thrown;
        else EXPECT_EQ(thrown, "(none)");
        return *section;
    }
    QString Recorded() const { return doc->Results->Lookup("WordsOrder", "(absent)"); }

    qSectionPtr section;
};

TEST_F(IterationsTest, EachOrderSelectsItsRowsAndRecordsThemAtEveryIteration) {
    const struct {
        const char* order;
        const char* count;
        int dataRows;
        QList<double> numbers;  // the generator's numbers while the order is drawn
        const char* recorded;
        QList<int> rows;        // the data row of each iteration
    } cases[] = {
        {"In Order", "2", 2, {}, "=0,1", {0, 1}},
        {"In Order", "3", 5, {}, "=0,1,2", {0, 1, 2}},
        {"In Reverse Order", "3", 5, {}, "=2,1,0", {2, 1, 0}},  // the first three backwards
        {"in reverse order", "2.9", 2, {}, "=1,0", {1, 0}},     // a fraction is cut off; any letter case
        // Each draw is floor(u * 3).
        {"Random with Replacement", "4", 3, {0.0, 0.99, 0.5, 0.34}, "=0,2,1,1", {0, 2, 1, 1}},
        {"Random with Replacement", "2", 1, {0.7, 0.2}, "=0,0", {0, 0}},
        // Row r goes in at floor(u * (r + 1)): [0], [0,1], [2,0,1], [2,0,3,1]. All
        // four rows are recorded; the run takes the first two.
        {"Random without Replacement", "2", 4, {0.3, 0.9, 0.0, 0.5}, "=2,0,3,1", {2, 0}},
        {"Random without Replacement", "3", 3, {0.0, 0.0, 0.0}, "=2,1,0", {2, 1, 0}},
        {"Random without Replacement", " 1", 1, {0.5}, "=0", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + c.count);
        framework::Random::Get().Script(c.numbers);
        qSection& s = Load(IterationSettings(c.order, c.count, Words(c.dataRows)));
        EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 0);
        framework::Random::Get().ClearScript();

        doc->Results = framework::NewDictionary();
        for (int k = 0; k < c.rows.size(); ++k) {
            doc->Results->SetValue("WordsOrder", "stale");
            s.setCurrentIterationRow(k);
            EXPECT_EQ(Recorded(), c.recorded) << k;
            const int row = c.rows[k];
            EXPECT_EQ(s.currentIterationRow(), row) << k;
            ASSERT_NE(s.iterationRow(), nullptr);
            EXPECT_EQ(s.iterationRow()->Keys(), (QList<QString>{"row.Word", "row.Colour"}));
            EXPECT_EQ(s.iterationRow()->Value("row.Word"), QString("=word%1").arg(row)) << k;
            EXPECT_EQ(s.iterationRow()->Value("row.Colour"), QString("=colour%1").arg(row)) << k;
        }
        doc->Sections.clear();
    }
}

TEST_F(IterationsTest, CountsTheDataCannotServeGiveAClearError) {
    const struct {
        const char* order;
        const char* count;
        int dataRows;
        QString atLoad;        // what taking over the settings throws
        QString atIteration0;  // what selecting the first iteration then throws
        QString problem;       // what the check before a run reports
    } cases[] = {
        {"Random without Replacement", "3", 2, kTooMany, kTooMany, kTooMany},
        // Counts beyond the data are refused in order and in reverse order too,
        // before any iteration is shown, instead of failing half-way through.
        {"In Order", "3", 2, kTooMany, kTooMany, kTooMany},
        {"In Reverse Order", "3", 2, kTooMany, kTooMany, kTooMany},
        {"In Order", "1", 0, kTooMany, kTooMany, kTooMany},
        {"Random with Replacement", "1", 0, kTooMany, kTooMany, kTooMany},
        // Absurd counts saturate and are refused at once: no hang, no huge list.
        {"In Order", "1e30", 3, kTooMany, kTooMany, kTooMany},
        {"Random with Replacement", "2147483647", 3, kBeyondLimit, kBeyondLimit, kBeyondLimit},
        {"Random with Replacement", "100001", 3, kBeyondLimit, kBeyondLimit, kBeyondLimit},
        // Nothing to iterate: the order stays empty and there is no row to select.
        {"In Order", "0", 2, "(none)", kNoRow, ""},
        {"Random with Replacement", "-4", 2, "(none)", kNoRow, ""},
        {"In Order", "words", 2, "(none)", kNoRow, ""},
        {"Sideways", "2", 2, "(none)", kNoRow, ""},
        {"", "2", 2, "(none)", kNoRow, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + c.count);
        QString atLoad;
        qSection& s = Load(IterationSettings(c.order, c.count, Words(c.dataRows)), &atLoad);
        EXPECT_EQ(atLoad, c.atLoad);
        EXPECT_EQ(s.IterationProblem(), c.problem);
        doc->Results = framework::NewDictionary();
        EXPECT_EQ(Thrown([&] { s.setCurrentIterationRow(0); }), c.atIteration0);
        doc->Sections.clear();
    }
}

TEST_F(IterationsTest, AnIterationBeyondTheOrderHasNoRow) {
    qSection& s = Load(IterationSettings("In Order", "2", Words(2)));
    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(1);
    EXPECT_EQ(Thrown([&] { s.setCurrentIterationRow(2); }), kNoRow);
    EXPECT_EQ(Thrown([&] { s.setCurrentIterationRow(-1); }), kNoRow);
    EXPECT_EQ(s.iterationRow()->Count(), 0);
    EXPECT_EQ(Recorded(), "=0,1");

    // Data rows removed after the order was drawn: the row is gone.
    s.GetSettings()->SetValue("IterationData", Words(1));
    EXPECT_EQ(Thrown([&] { s.setCurrentIterationRow(1); }), kNoRow);
    EXPECT_EQ(s.currentIterationRow(), 1);
    EXPECT_EQ(s.iterationRow()->Count(), 0);
}

TEST_F(IterationsTest, ASectionThatDoesNotIterateIsLeftAlone) {
    for (const char* iterate : {"FALSE", "", "yes"}) {
        framework::DictionaryPtr d = IterationSettings("Random with Replacement", "3", Words(3));
        d->SetValue("Iterate", iterate);
        framework::Random::Get().Script({0.5});
        qSection& s = Load(d);
        EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 1) << iterate;  // nothing drawn
        framework::Random::Get().ClearScript();
        doc->Results = framework::NewDictionary();
        s.setCurrentIterationRow(2);
        s.RecordOrder();
        EXPECT_EQ(s.currentIterationRow(), 0) << iterate;
        EXPECT_EQ(s.iterationRow(), nullptr) << iterate;
        EXPECT_EQ(doc->Results->Count(), 0) << iterate;
        EXPECT_EQ(s.IterationProblem(), "") << iterate;
        doc->Sections.clear();
    }
    // "true" in any letter case iterates.
    framework::DictionaryPtr d = IterationSettings("In Order", "1", Words(1));
    d->SetValue("Iterate", "true");
    qSection& s = Load(d);
    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(0);
    EXPECT_EQ(Recorded(), "=0");
}

TEST_F(IterationsTest, TheOrderIsRecordedOnlyDuringARun) {
    qSection& s = Load(IterationSettings("In Order", "2", Words(2)));
    ASSERT_EQ(doc->Results, nullptr);
    s.setCurrentIterationRow(1);  // a test of the section outside a run
    s.RecordOrder();
    EXPECT_EQ(s.currentIterationRow(), 1);
    EXPECT_EQ(s.iterationRow()->Value("row.word"), "=word1");
}

TEST_F(IterationsTest, RowCellsUseTheHeadingsAsWritten) {
    const struct {
        const char* name;
        QStringList table;
        QList<std::pair<QString, QString>> row0;  // key, stored text, in order
    } cases[] = {
        {"headings keep their blanks", {" Word|Colour ", "a|b"}, {{"row. Word", "=a"}, {"row.Colour ", "=b"}}},
        {"a later heading of the same name wins", {"W|w|X", "1|2|3"}, {{"row.W", "=2"}, {"row.X", "=3"}}},
        {"missing cells are empty", {"A|B|C", "1"}, {{"row.A", "=1"}, {"row.B", "="}, {"row.C", "="}}},
        {"surplus cells are ignored", {"A", "1|2|3"}, {{"row.A", "=1"}}},
        {"a cell holding =", {"A", "x=y"}, {{"row.A", "=x=y"}}},
        {"an empty heading", {"|B", "1|2"}, {{"row.", "=1"}, {"row.B", "=2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qSection& s = Load(IterationSettings("In Order", "1", Table(c.table)));
        s.setCurrentIterationRow(0);
        QList<std::pair<QString, QString>> row0;
        s.iterationRow()->ForEach([&](const QString& k, const QString& v) { row0.append({k, v}); });
        EXPECT_EQ(row0, c.row0);
        doc->Sections.clear();
    }
}

TEST_F(IterationsTest, CellsFillReferencesAndGiveAnswerColumnsTheirRow) {
    qSection& s = Load(IterationSettings("In Reverse Order", "2", Table({"Word|Pair", "apple|a=b", "pear|c"})));
    s.Items.append(structuretest::MakeItem(&s, "rating"));
    s.Items.append(structuretest::MakeItem(&s, "-note"));
    EXPECT_EQ(s.Items[0]->GetColumnName(), "rating");  // not iterated yet

    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(1);
    const auto fill = [&](const char* text) {
        return StringUtilities::InsertVariablesInString(text, s.iterationRow(), "<", ">", true);
    };
    EXPECT_EQ(fill("Rate <row.Word> (<row.pair>)<row.None>"), "Rate apple (a=b)");
    EXPECT_EQ(s.Items[0]->GetColumnName(), "rating_0");  // the data row, not the iteration
    EXPECT_EQ(s.Items[1]->GetColumnName(), "");
    s.setCurrentIterationRow(0);
    EXPECT_EQ(fill("<row.Word>"), "pear");
    EXPECT_EQ(s.Items[0]->GetColumnName(), "rating_1");
}

TEST_F(IterationsTest, IterationSettingsTakeAnswersOfTheRun) {
    // The count comes from an answer: unknown when the settings are taken over (no
    // order then), drawn at the first iteration of the run.
    framework::DictionaryPtr d = IterationSettings("<how>", "<many>", Words(4));
    d->SetValue("IterationOrderColumn", "order_<who>");
    qSection& s = Load(d);
    doc->Results = framework::NewDictionary();
    doc->Results->SetValue("how", "Text=In Reverse Order");
    doc->Results->SetValue("many", "Text=3");
    doc->Results->SetValue("who", "Text=p1");
    EXPECT_EQ(s.IterationProblem(), "");
    s.setCurrentIterationRow(0);
    EXPECT_EQ(doc->Results->Lookup("order_p1"), "=2,1,0");
    EXPECT_EQ(s.currentIterationRow(), 2);

    // A cell that looks like a tag stays as written.
    qSection& t = Load(IterationSettings("In Order", "1", Table({"Word", "<i>apple</i> <many>"})));
    t.setCurrentIterationRow(0);
    EXPECT_EQ(t.iterationRow()->Value("row.Word"), "=<i>apple</i> 3");
}

TEST_F(IterationsTest, ARandomOrderIsDrawnWhenTheSettingsAreTakenOver) {
    framework::Random::Get().Script({0.9, 0.9, 0.9, 0.9});
    qSection& s = Load(IterationSettings("Random with Replacement", "4", Words(2)));
    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(0);
    EXPECT_EQ(Recorded(), "=1,1,1,1");

    // A second run on the same section keeps the order; taking the settings over
    // again (an edit, an undo) draws a new one.
    framework::Random::Get().Script({0.1, 0.1, 0.1, 0.1});
    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(0);
    EXPECT_EQ(Recorded(), "=1,1,1,1");
    s.FromDictionary(nullptr);
    s.setCurrentIterationRow(0);
    EXPECT_EQ(Recorded(), "=0,0,0,0");
}

TEST_F(IterationsTest, WithoutReplacementArrangesLikeInsertingEachRowInTurn) {
    // The positions of a seeded generator, replayed into the plain insertion the
    // arrangement stands for.
    for (int dataRows : {1, 2, 7, 64, 300}) {
        std::mt19937_64 engine(4000 + dataRows);
        QList<double> numbers;
        QList<int> expected;
        for (int r = 0; r < dataRows; ++r) {
            const double u = std::uniform_real_distribution<double>(0, 1)(engine);
            numbers.append(u);
            expected.insert(static_cast<qsizetype>(u * (r + 1)), r);
        }
        QStringList text;
        for (int r : expected) text.append(QString::number(r));

        framework::Random::Get().Script(numbers);
        qSection& s = Load(IterationSettings("Random without Replacement", "1", Words(dataRows)));
        doc->Results = framework::NewDictionary();
        s.setCurrentIterationRow(0);
        EXPECT_EQ(Recorded(), "=" + text.join(',')) << dataRows;
        doc->Sections.clear();
    }
}

TEST_F(IterationsTest, WithoutReplacementTakesEveryRowOfALargeTableOnce) {
    const int dataRows = 200000;
    qSection& s = Load(IterationSettings("Random without Replacement", "200000", Words(dataRows)));
    doc->Results = framework::NewDictionary();
    s.setCurrentIterationRow(dataRows - 1);
    const QStringList order = Recorded().mid(1).split(',');
    ASSERT_EQ(order.size(), dataRows);
    QList<bool> seen(dataRows, false);
    int inPlace = 0;
    for (int k = 0; k < dataRows; ++k) {
        const int r = order[k].toInt();
        ASSERT_TRUE(r >= 0 && r < dataRows && !seen[r]) << r;
        seen[r] = true;
        inPlace += r == k;
    }
    EXPECT_LT(inPlace, 20);  // shuffled, not left in order
    EXPECT_EQ(s.currentIterationRow(), order.last().toInt());
}

} // namespace
