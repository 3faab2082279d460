// A section that repeats over the rows of its iteration data.
//
// "IterationData" is table text: rows separated by chr(5), cells by chr(4); row 1
// holds the column headings and data row r (from 0) is row r + 2. The order names
// the data row of each iteration. It is drawn when the section's settings are
// taken over (loading, undo, editing), and afresh when a run starts, so that no
// two runs of an open document share a random order.

#include "document/qSection.h"

#include <algorithm>
#include <vector>

#include "document/DictionaryUtils.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace {

const QString kInOrder = QStringLiteral("In Order");
const QString kInReverseOrder = QStringLiteral("In Reverse Order");
const QString kWithReplacement = QStringLiteral("Random with Replacement");
const QString kWithoutReplacement = QStringLiteral("Random without Replacement");

const QString kTooManyIterations = QStringLiteral("qSection.InitIterations failed. More iterations than data rows.");
const QString kBeyondLimit = QStringLiteral("qSection.InitIterations failed. More iterations than a section can run.");
const QString kNoSuchRow =
    QStringLiteral("qSection.currentIterationRow (set) failed. Iteration row does not exist.");

QString CellSeparator() { return framework::Chr(4); }
QString RowSeparator() { return framework::Chr(5); }

// Data rows of the table text: its rows less the heading row.
qint32 DataRowCount(const QString& data) { return std::max<qint32>(0, DictionaryUtils::ListBoxRowCount(data) - 1); }

// Why n iterations in the given order cannot be served by dataRows rows; "" when
// they can. Counts of 0 or below and unknown orders give an empty order, not an error here.
QString CountProblem(const QString& order, qint32 n, qint32 dataRows) {
    if (n <= 0) return QString();
    const bool bounded = framework::EqualsNoCase(order, kInOrder) || framework::EqualsNoCase(order, kInReverseOrder)
                         || framework::EqualsNoCase(order, kWithoutReplacement);
    if (bounded && n > dataRows) return kTooManyIterations;
    if (framework::EqualsNoCase(order, kWithReplacement)) {
        if (dataRows <= 0) return kTooManyIterations;
        if (n > qSection::kMaxIterations) return kBeyondLimit;
    }
    return QString();
}

// Every row from 0 to count - 1 in a random arrangement built by insertion: row r
// goes into the list at a position drawn from 0 to r (r itself: at the end). The
// positions are drawn in that order; the list is then assembled backwards, each
// row taking the free slot its position counts to, which gives the same list as
// inserting would without moving the rows already placed.
QList<qint32> ArrangeByInsertion(qint32 count) {
    std::vector<qint32> position(static_cast<size_t>(count));
    for (qint32 r = 0; r < count; ++r) {
        position[static_cast<size_t>(r)] = framework::Random::Get().InRange(0, r);
    }

    // A Fenwick tree over the slots: 1 for a free slot.
    const size_t size = static_cast<size_t>(count);
    std::vector<qint32> tree(size + 1, 0);
    for (size_t i = 1; i <= size; ++i) {
        tree[i] += 1;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= size) tree[parent] += tree[i];
    }
    size_t highBit = 1;
    while (highBit * 2 <= size) highBit *= 2;

    QList<qint32> arranged(count, 0);
    for (qint32 r = count - 1; r >= 0; --r) {
        // The slot with exactly position[r] free slots before it.
        qint32 remaining = position[static_cast<size_t>(r)];
        size_t slot = 0;  // 1-based slots before the one sought
        for (size_t step = highBit; step > 0; step /= 2) {
            const size_t next = slot + step;
            if (next <= size && tree[next] <= remaining) {
                slot = next;
                remaining -= tree[next];
            }
        }
        arranged[static_cast<qsizetype>(slot)] = r;
        for (size_t i = slot + 1; i <= size; i += i & (~i + 1)) tree[i] -= 1;
    }
    return arranged;
}

} // namespace

QString qSection::IterationSetting(const QString& key) {
    const QString value = DictionaryUtils::GetValueSafely(Settings, key);
    const framework::DictionaryPtr results = MyDoc != nullptr ? MyDoc->Results : nullptr;
    return StringUtilities::InsertVariablesInString(value, results, QStringLiteral("<"), QStringLiteral(">"), false);
}

bool qSection::Iterates() {
    return Settings && framework::EqualsNoCase(IterationSetting(QStringLiteral("Iterate")), QStringLiteral("TRUE"));
}

QString qSection::IterationProblem() {
    if (!Iterates()) return QString();
    return CountProblem(IterationSetting(QStringLiteral("IterationOrder")),
                        framework::ValInt32(IterationSetting(QStringLiteral("NumberOfIterations"))),
                        DataRowCount(IterationSetting(QStringLiteral("IterationData"))));
}

void qSection::InitIterations() {
    if (!Iterates()) return;

    const qint32 n = framework::ValInt32(IterationSetting(QStringLiteral("NumberOfIterations")));
    const qint32 dataRows = DataRowCount(IterationSetting(QStringLiteral("IterationData")));
    const QString order = IterationSetting(QStringLiteral("IterationOrder"));

    IterationOrder.clear();
    const QString problem = CountProblem(order, n, dataRows);
    if (!problem.isEmpty()) throw framework::RuntimeException(problem);

    if (framework::EqualsNoCase(order, kInOrder)) {
        IterationOrder.reserve(std::max<qint32>(n, 0));
        for (qint32 r = 0; r < n; ++r) IterationOrder.append(r);
    } else if (framework::EqualsNoCase(order, kInReverseOrder)) {
        // The first n rows backwards, not the last n.
        IterationOrder.reserve(std::max<qint32>(n, 0));
        for (qint32 r = n - 1; r >= 0; --r) IterationOrder.append(r);
    } else if (framework::EqualsNoCase(order, kWithReplacement)) {
        IterationOrder.reserve(std::max<qint32>(n, 0));
        for (qint32 k = 0; k < n; ++k) {
            IterationOrder.append(framework::Random::Get().InRange(0, dataRows - 1));
        }
    } else if (framework::EqualsNoCase(order, kWithoutReplacement)) {
        // Every data row once; the run takes the first n.
        IterationOrder = ArrangeByInsertion(dataRows);
    }
}

void qSection::DrawIterationOrder() {
    // A count the data cannot serve leaves no order behind: the run refuses to
    // start with such a section, or never enters it.
    if (!IterationProblem().isEmpty()) {
        IterationOrder.clear();
        return;
    }
    InitIterations();
}

void qSection::RecordOrder() {
    if (!Iterates() || MyDoc == nullptr || !MyDoc->Results) return;
    QString text = QStringLiteral("=");
    for (qsizetype k = 0; k < IterationOrder.size(); ++k) {
        if (k > 0) text += QLatin1Char(',');
        text += QString::number(IterationOrder[k]);
    }
    MyDoc->Results->SetValue(IterationSetting(QStringLiteral("IterationOrderColumn")), text);
}

qint32 qSection::currentIterationRow() const { return pCurrentIterationRow; }

void qSection::setCurrentIterationRow(qint32 k) {
    if (!Iterates()) return;
    if (IterationOrder.isEmpty()) InitIterations();
    RecordOrder();

    if (!pIterationRow) pIterationRow = framework::NewDictionary();
    pIterationRow->Clear();
    // An order left empty (a count of 0 or below, an unknown order) or shorter than
    // the iterations asked for has no row to give.
    if (k < 0 || k >= IterationOrder.size()) throw framework::RuntimeException(kNoSuchRow);
    pCurrentIterationRow = IterationOrder[k];

    const QString data = IterationSetting(QStringLiteral("IterationData"));
    const qint32 row = pCurrentIterationRow;
    if (row < 0 || row >= DataRowCount(data)) throw framework::RuntimeException(kNoSuchRow);

    const QStringList rows = framework::Fields(data, RowSeparator());
    const QStringList headings = framework::Fields(rows.value(0), CellSeparator());
    const QStringList cells = framework::Fields(rows.value(qsizetype(row) + 1), CellSeparator());
    for (qsizetype i = 0; i < headings.size(); ++i) {
        // A row with fewer cells than headings: the cells it lacks are empty.
        pIterationRow->SetValue(QStringLiteral("row.") + headings[i], QStringLiteral("=") + cells.value(i));
    }
}

framework::DictionaryPtr qSection::iterationRow() const { return pIterationRow; }
