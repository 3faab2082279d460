/*
 * Decides whether a section or item takes part by testing each condition row against the stored
 * answers, and reverses the IncludeOrSkip default when the rows are met in the way OneOrAll asks.
 * IncludeConditionally splits the condition text into rows and cells, takes each row's answer with
 * AnswerOf and tests it with RowMet. RowMet uses list matching (EqualsOneOf) or ordering (Compare,
 * which is numeric when IsNumber accepts both sides).
 */
#include "document/QuestionnaireConditions.h"

#include <QLocale>
#include <QStringList>

#include "document/DictionaryUtils.h"
#include "framework/Strings.h"

namespace QuestionnaireUtils {

namespace {

// Rows of the condition text are split on this control character, and the cells of a row on the
// one below.
const QChar kRowSeparator(5);
const QChar kCellSeparator(4);

// The value part of a results entry: everything after its first "=".
QString AnswerOf(const framework::DictionaryPtr& results, const QString& column) {
    const QString stored = DictionaryUtils::GetValueSafely(results, column);
    // A stored text without "=" gives an empty answer; "Color=Red" gives "Red".
    const qsizetype equals = stored.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : stored.mid(equals + 1);
}

bool EqualsOneOf(const QString& answer, const QString& list) {
    // QString::split keeps empty fields, so an empty list text is one empty value.
    const QStringList values = list.split(QLatin1Char(','));
    for (const QString& value : values)
        if (framework::EqualsNoCase(answer, value)) return true;
    return false;
}

// Negative, zero or positive as answer sorts before, with or after value.
int Compare(const QString& answer, const QString& value) {
    // Both sides must be plain numbers: "10" sorts after "9" numerically, but "10" against "9a"
    // falls back to text order, where "10" comes first.
    if (IsNumber(answer) && IsNumber(value)) {
        // The C locale reads "." as the decimal point whatever the user's locale, matching what
        // IsNumber accepts.
        const QLocale c = QLocale::c();
        const double a = c.toDouble(answer);
        const double v = c.toDouble(value);
        return a < v ? -1 : (a > v ? 1 : 0);
    }
    const int order = answer.compare(value, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool RowMet(const QString& answer, const QString& op, const QString& value) {
    if (op == QLatin1String("=")) return EqualsOneOf(answer, value);
    if (op == QLatin1String("!=")) return !EqualsOneOf(answer, value);
    if (op == QLatin1String("<")) return Compare(answer, value) < 0;
    if (op == QLatin1String(">")) return Compare(answer, value) > 0;
    if (op == QLatin1String("<=")) return Compare(answer, value) <= 0;
    if (op == QLatin1String(">=")) return Compare(answer, value) >= 0;
    // An unknown operator is not met, and neither is a missing one, since cells.value gives "" for
    // an absent cell.
    return false;
}

} // namespace

bool IncludeConditionally(const framework::DictionaryPtr& results, const framework::DictionaryPtr& settings) {
    const bool included =
        !framework::EqualsNoCase(DictionaryUtils::GetValueSafely(settings, QStringLiteral("IncludeOrSkip")),
                                 QStringLiteral("Skip"));
    const QString oneOrAll = DictionaryUtils::GetValueSafely(settings, QStringLiteral("OneOrAll"));
    const QString conditions = DictionaryUtils::GetValueSafely(settings, QStringLiteral("Conditions"));
    // Returns the default without reading any row.
    if (!results || conditions.isEmpty()) return included;

    bool anyMet = false;
    bool allMet = true;
    // Empty rows count too: a trailing row separator gives an empty row with operator "", which is
    // not met and so clears allMet.
    for (const QString& row : conditions.split(kRowSeparator)) {
        const QStringList cells = row.split(kCellSeparator);
        const QString answer = AnswerOf(results, cells.value(0));
        if (RowMet(answer, cells.value(1), cells.value(2)))
            anyMet = true;
        else
            allMet = false;
    }
    // Example: with IncludeOrSkip "Skip", OneOrAll "All" and both rows met, included is false and
    // met is true, so the item is included after all.
    const bool met = framework::EqualsNoCase(oneOrAll, QStringLiteral("One")) ? anyMet : allMet;
    return met ? !included : included;
}

bool IsNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Moves i over a run of 0-9 and reports whether it took at least one, so "-", "1." and ".5"
    // all fail.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) ++i;
        return i > start;
    };
    if (i < n && text[i] == QLatin1Char('-')) ++i;
    if (!digits()) return false;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        if (!digits()) return false;
    }
    // Anything left over, as in "1e5" or "1.2.3", fails here.
    return i == n;
}

} // namespace QuestionnaireUtils
