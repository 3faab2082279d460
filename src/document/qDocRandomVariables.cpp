// The document's random variables, drawn once at the start of every run.
//
// "RandomVariables" is table text without a heading row: one row per variable
// (rows separated by chr(5)), its name in cell 1 and its value list in cell 2
// (cells separated by chr(4)). A value list is entries separated by ";", each a
// value, "," and a weight: "red,1;blue,3;".

#include <QList>
#include <cmath>

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace {

struct Entry {
    QString value;
    double weight = 0;
};

// The entries of a value list. The value is the text before an entry's first ",",
// the weight the number after it (up to a second ","). A weight that is not a
// positive finite number counts as 0, as the settings dialog writes it: it never
// makes another entry likelier or unlikelier.
QList<Entry> ReadEntries(const QString& values) {
    QList<Entry> entries;
    for (const QString& text : values.split(QLatin1Char(';'))) {
        Entry e;
        e.value = framework::NthField(text, QStringLiteral(","), 1);
        const double w = framework::Val(framework::NthField(text, QStringLiteral(","), 2));
        e.weight = std::isfinite(w) && w > 0 ? w : 0;
        entries.append(e);
    }
    return entries;
}

// The entry a number u from [0, 1) picks: each entry of positive weight owns a
// share of the sum of weights as large as its weight, in list order. An entry of
// weight 0 is never picked unless every weight is 0; then the first one is.
const Entry* Pick(const QList<Entry>& entries, double u) {
    double total = 0;
    for (const Entry& e : entries) total += e.weight;
    if (!(total > 0) || !std::isfinite(total)) return entries.isEmpty() ? nullptr : &entries.first();

    double x = u * total;
    const Entry* lastPositive = nullptr;
    for (const Entry& e : entries) {
        if (e.weight <= 0) continue;
        lastPositive = &e;
        x -= e.weight;
        if (x <= 0) return &e;
    }
    // Rounding in the sum can leave a sliver above 0 after the last entry: it
    // belongs to the last entry that can be picked.
    return lastPositive;
}

} // namespace

void qDoc::SetRandomVariables(framework::DictionaryPtr& results) {
    if (!results) throw framework::NilObjectException(QStringLiteral("qDoc.SetRandomVariables needs a results dictionary."));
    const QString list = DictionaryUtils::GetValueSafely(Settings, QStringLiteral("RandomVariables"));
    if (list.isEmpty()) return;

    for (const QString& row : list.split(framework::Chr(5))) {
        const QString name = framework::NthField(row, framework::Chr(4), 1);
        if (name.isEmpty()) continue;
        const QString values = framework::NthField(row, framework::Chr(4), 2);
        if (values.isEmpty()) continue;

        // One number per variable, in row order, whatever its entries.
        const double u = framework::Random::Get().Number();
        const QList<Entry> entries = ReadEntries(values);
        if (const Entry* chosen = Pick(entries, u))
            results->SetValue(name, QStringLiteral("RANDOM=") + chosen->value);
    }
}
