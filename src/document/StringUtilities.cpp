/*
 * Replaces delimited variable names in a text with the value parts of dictionary entries. It makes
 * one pass over the pieces the text splits into at each start delimiter.
 */
#include "document/StringUtilities.h"

#include <QStringView>

namespace StringUtilities {

namespace {

// The value part of a stored "choice=value" text: everything after the first "=".
QString ValuePart(const QString& stored) {
    const qsizetype eq = stored.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : stored.mid(eq + 1);
}

} // namespace

// ---- Setting variables ------------------------------------------------------

QString InsertVariablesInString(const QString& source, const framework::DictionaryPtr& values,
                                const QString& startDelimiter, const QString& endDelimiter,
                                bool removeUnresolved) {
    if (!values || startDelimiter.isEmpty() || endDelimiter.isEmpty()) return source;
    if (!source.contains(startDelimiter)) return source;

    // Each piece after the first begins just after a start delimiter; the text before the first
    // one is copied as it is. Example: "a<x>b<y" with "<" and ">" gives "a", "x>b" and "y".
    const QList<QStringView> segments = QStringView(source).split(startDelimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString out;
    out.reserve(source.size());
    out += segments.first();
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QStringView segment = segments[i];
        const qsizetype end = segment.indexOf(endDelimiter, 0, Qt::CaseSensitive);
        // Example: "<a<b>" gives the pieces "a" and "b>", so "<a" stays as text and only "b" is
        // looked up.
        if (end < 0) {
            // No end delimiter: the start delimiter is ordinary text.
            out += startDelimiter;
            out += segment;
            continue;
        }
        const QString name = segment.left(end).toString();
        const QStringView rest = segment.mid(end + endDelimiter.size());
        if (values->HasKey(name)) {
            out += ValuePart(values->Value(name));
        } else if (!removeUnresolved) {
            out += startDelimiter;
            out += name;
            out += endDelimiter;
        }
        out += rest;
    }
    return out;
}

} // namespace StringUtilities
