#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace testsupport {

// The values of a session data file's bytes by column: its first line names
// the columns, its third holds their values, both after a heading and a TAB
// each; lines end in CR.
inline QHash<QString, QString> SessionValues(const QByteArray& file) {
    const QStringList lines = QString::fromUtf8(file).split(QLatin1Char('\r'));
    const QStringList names = lines.value(0).split(QLatin1Char('\t'));
    const QStringList values = lines.value(2).split(QLatin1Char('\t'));
    QHash<QString, QString> recorded;
    for (qsizetype i = 1; i < names.size(); ++i) recorded.insert(names[i], values.value(i));
    return recorded;
}

} // namespace testsupport
