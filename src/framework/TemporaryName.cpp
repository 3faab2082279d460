/*
 * Builds and recognises the hidden names that files are written under before they take their own,
 * of the form "." name "." random ".tmp". TemporaryName draws the random part from a fixed
 * alphabet, and TemporarySibling places such a name in the target's folder. TemporaryFileTarget
 * parses a name back, and IsRandomPart makes sure that only that exact form is accepted.
 */
#include "framework/TemporaryName.h"

#include <QRandomGenerator>

#include <algorithm>

namespace framework {

namespace {

constexpr char kRandomAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// sizeof counts the terminating NUL, so it is subtracted; bounded() then picks uniformly among the
// remaining characters.
constexpr int kRandomAlphabetSize = sizeof kRandomAlphabet - 1;
constexpr QLatin1StringView kSuffix(".tmp");

bool IsRandomPart(QStringView random) {
    return random.size() == kTemporaryRandomLength && std::all_of(random.begin(), random.end(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
           });
}

} // namespace

QString TemporaryName(QStringView name) {
    QString temporary;
    // The 2 reserves room for the two dots around the name.
    temporary.reserve(name.size() + 2 + kTemporaryRandomLength + kSuffix.size());
    temporary.append(QLatin1Char('.')).append(name).append(QLatin1Char('.'));
    for (qsizetype i = 0; i < kTemporaryRandomLength; ++i)
        temporary.append(QLatin1Char(kRandomAlphabet[QRandomGenerator::global()->bounded(kRandomAlphabetSize)]));
    return temporary.append(kSuffix);
}

QString TemporarySibling(const QString& target) {
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    // With no slash, slash is -1, so left(0) is empty and the whole target is the name: "a/b.txt"
    // gives "a/" plus ".b.txt.<random>.tmp".
    return target.left(slash + 1) + TemporaryName(QStringView(target).sliced(slash + 1));
}

QString TemporaryFileTarget(const QString& entryName) {
    // "." name "." random ".tmp", the name not empty
    const qsizetype nameSize = entryName.size() - 1 - 1 - kTemporaryRandomLength - kSuffix.size();
    if (nameSize < 1 || !entryName.startsWith(QLatin1Char('.')) || !entryName.endsWith(kSuffix)) return QString();
    const QStringView entry(entryName);
    // The name's closing dot sits at 1+nameSize, and the random part starts right after it.
    if (entry[1 + nameSize] != QLatin1Char('.') || !IsRandomPart(entry.sliced(2 + nameSize, kTemporaryRandomLength)))
        return QString();
    return entry.sliced(1, nameSize).toString();
}

} // namespace framework
