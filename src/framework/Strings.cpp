/*
 * Implements the string and number functions, counting positions in code points. When a text has
 * no surrogate units, UTF-16 indices equal code-point indices and Qt's own calls are used
 * directly; otherwise Utf16Index and CodePointIndex convert between the two. Val scans the leading
 * number by hand and hands the cleaned slice to the C locale. Format splits the pattern into
 * sections, has ParseSection turn one into prefix, digit counts and suffix, and then builds the
 * digits from a fixed-point rendering.
 */
#include "framework/Strings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringView>
#include <cmath>
#include <limits>

namespace framework {

namespace {

// Lets callers take the fast path, since without surrogate units each UTF-16 unit is one code
// point.
bool HasSurrogates(const QString& s) {
    for (QChar c : s)
        if (c.isSurrogate()) return true;
    return false;
}

// UTF-16 index of the code point with 0-based index cp (clamped to the end).
qsizetype Utf16Index(const QString& s, qsizetype cp) {
    qsizetype i = 0;
    while (cp > 0 && i < s.size()) {
        // Only a high unit followed by a low unit counts as a pair; a lone surrogate counts as one
        // code point. In "a😀b", cp 2 gives UTF-16 index 3.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) i += 2;
        else i += 1;
        --cp;
    }
    return i;
}

// Code-point index of UTF-16 index u.
qsizetype CodePointIndex(const QString& s, qsizetype u) {
    qsizetype cp = 0;
    // An index between the halves of a pair counts the whole pair, so u 2 in "a😀b" gives 2.
    for (qsizetype i = 0; i < u && i < s.size(); ++cp) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) i += 2;
        else i += 1;
    }
    return cp;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads digits until the first character that is not a digit of the radix, so no digits gives 0;
// the double result keeps long hexadecimal texts from overflowing. "&hFF" gives 255.
double RadixValue(const QString& s, qsizetype i, int radix) {
    double v = 0;
    for (; i < s.size(); ++i) {
        // Lowering lets "&HFF" and "&hff" read alike.
        const char16_t c = s[i].toLower().unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (d < 0 || d >= radix) break;
        v = v * radix + d;
    }
    return v;
}

} // namespace

double Val(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    // "&" followed by an unknown letter gives 0; an "&" at the very end skips this branch and
    // gives 0 below, because it has no digits.
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar r = text[i + 1].toLower();
        if (r == QLatin1Char('h')) return RadixValue(text, i + 2, 16);
        if (r == QLatin1Char('o')) return RadixValue(text, i + 2, 8);
        if (r == QLatin1Char('b')) return RadixValue(text, i + 2, 2);
        return 0.0;
    }
    // The slice starts at the sign, so the sign reaches the parser.
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < n && IsDigit(text[i])) { ++i; ++digits; }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i])) { ++i; ++digits; }
    }
    // Integer and fraction digits are counted together, so ".5" is a number but "-." and "+" are
    // not.
    if (digits == 0) return 0.0;
    qsizetype end = i;
    // An exponent is kept only when it has digits: "12e" and "3e+x" read as 12 and 3.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
        qsizetype expDigits = 0;
        while (j < n && IsDigit(text[j])) { ++j; ++expDigits; }
        if (expDigits > 0) end = j;
    }
    // The slice is reshaped before parsing: "12." becomes "12", "+5" becomes "5", ".5" becomes
    // "0.5" and "-.5" becomes "-0.5".
    QString number = text.mid(start, end - start);
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    if (number.startsWith(QLatin1Char('+'))) number.remove(0, 1);
    if (number.startsWith(QLatin1Char('.')) || number.startsWith(QLatin1String("-.")))
        number.insert(number.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (ok) return v;
    // Out of range: the sign of the text decides the infinity.
    return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                : std::numeric_limits<double>::infinity();
}

qint32 ToInt32(double value) {
    if (std::isnan(value)) return 0;
    // Values at or beyond the ends saturate, because casting an out-of-range double to an integer
    // is undefined: 3e9 gives the maximum.
    if (value >= 2147483647.0) return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0) return std::numeric_limits<qint32>::min();
    // The cast truncates towards zero: -2.7 gives -2.
    return static_cast<qint32>(value);
}

qint64 ToInt64(double value) {
    if (std::isnan(value)) return 0;
    // As a double this literal rounds to 2^63, so every value that passes the check fits in
    // qint64.
    if (value >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

qint32 ValInt32(const QString& text) { return ToInt32(Val(text)); }

QString Str(qint64 value) { return QString::number(value); }

QString Str(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole values below 1e15 print through qint64 with neither exponent nor ".0": -0.0 gives "0".
    // Larger whole values fall through to the 'g' form.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits keep 0.1 as "0.1" rather than showing the binary rounding error.
    return QLocale::c().toString(value, 'g', 15);
}

namespace {

// One ';' section of a Format pattern: the literal text before and after the placeholders, plus
// the counts that decide which digits are written.
struct Section {
    QString prefix, suffix;
    int intZeros = 0;      // '0' placeholders before the point
    int intPlaces = 0;     // all placeholders before the point
    int fracZeros = 0;     // '0' placeholders after the point
    int fracPlaces = 0;    // all placeholders after the point
    bool point = false;
    bool grouping = false;
    bool percent = false;
    int signPos = -1;      // where an explicit sign goes: 0 prefix start, 1 suffix
    // '+' writes a sign for every number; '-' writes one only for negatives.
    QChar signChar;
};

// In a first pass, the last placeholder is found so that the second pass can split prefix, body
// and suffix. A backslash skips the next character in both passes, so a quoted '0' or '#' is never
// a placeholder.
Section ParseSection(const QString& pattern) {
    Section sec;
    bool inBody = false, afterBody = false;
    // Find the last placeholder to know where the body ends.
    qsizetype lastPlace = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('\\')) { ++i; continue; }
        if (pattern[i] == QLatin1Char('#') || pattern[i] == QLatin1Char('0')) lastPlace = i;
    }
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size()) {
                (afterBody || inBody ? sec.suffix : sec.prefix) += pattern[i + 1];
                ++i;
            }
            continue;
        }
        const bool place = c == QLatin1Char('#') || c == QLatin1Char('0');
        if (place) inBody = true;
        if (inBody && !afterBody) {
            if (place) {
                // fracZeros is the position of the last '0' after the point, so ".#0" writes both
                // places.
                if (sec.point) { ++sec.fracPlaces; if (c == QLatin1Char('0')) sec.fracZeros = sec.fracPlaces; }
                else { ++sec.intPlaces; if (c == QLatin1Char('0')) ++sec.intZeros; }
            } else if (c == QLatin1Char('.')) {
                sec.point = true;
            } else if (c == QLatin1Char(',')) {
                // A comma after the point has no effect.
                if (!sec.point) sec.grouping = true;
            } else if (c == QLatin1Char('%')) {
                sec.percent = true;
                // A '%' inside the body both scales the number and is written after it.
                sec.suffix += c;
            }
            // The body ends at the last placeholder, so in "0." the point is copied into the
            // suffix as text rather than read as a decimal point.
            if (i >= lastPlace) afterBody = true;
            continue;
        }
        if (c == QLatin1Char('.') && !inBody) {
            // ".##": the point comes before the first placeholder.
            sec.point = true;
            inBody = true;
            continue;
        }
        if (c == QLatin1Char('%')) sec.percent = true;
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            // A sign before the body marks a slot in the prefix; a sign after the body marks one
            // in the suffix.
            sec.signPos = afterBody ? 1 : 0;
            sec.signChar = c;
            (afterBody ? sec.suffix : sec.prefix) += QChar(0xFFFF);  // slot for the sign
            continue;
        }
        (afterBody ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

} // namespace

// Picks the section by sign and zero, parses it, then renders the absolute value with fracPlaces
// decimals, trims and pads the digits to the placeholder counts, groups them and places the sign.
QString Format(double value, const QString& pattern) {
    if (std::isnan(value) || std::isinf(value)) return Str(value);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    QString chosen = sections.value(0);
    // Only the first section gets an automatic minus; a chosen negative section is written for the
    // absolute value and must carry its own sign. -0.0 compares equal to 0, so it takes the zero
    // section.
    bool autoMinus = value < 0;
    if (value < 0 && sections.size() >= 2) {
        chosen = sections[1];
        autoMinus = false;
    } else if (value == 0 && sections.size() >= 3) {
        chosen = sections[2];
    }
    const bool negative = value < 0;
    Section sec = ParseSection(chosen);
    double v = std::fabs(value);
    if (sec.percent) v *= 100.0;

    // Digits with fracPlaces decimals, rounded half away from zero.
    QString digits = QLocale::c().toString(v, 'f', sec.fracPlaces);
    QString intPart = digits, fracPart;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) { intPart = digits.left(dot); fracPart = digits.mid(dot + 1); }
    while (fracPart.size() > sec.fracZeros && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
    // With no '0' before the point the lone zero goes: 0.5 with "#.##" gives ".5".
    if (intPart == QLatin1String("0") && sec.intZeros == 0) intPart.clear();
    while (intPart.size() < sec.intZeros) intPart.prepend(QLatin1Char('0'));
    if (sec.grouping && intPart.size() > 3) {
        QString grouped;
        for (qsizetype i = 0; i < intPart.size(); ++i) {
            // A comma goes where the count of digits left is a multiple of three: "1234567"
            // becomes "1,234,567". Padded zeros are grouped too.
            if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += QLatin1Char(',');
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString body = intPart;
    if (!fracPart.isEmpty()) body += QLatin1Char('.') + fracPart;
    // A number that rounds to nothing shows as "0" rather than as no digits at all.
    if (body.isEmpty() && sec.intPlaces + sec.fracPlaces > 0 && !sec.point) body = QStringLiteral("0");
    // The sign counts only when a nonzero digit is shown: -0.001 with "0.00" gives "0.00" with no
    // minus.
    const bool shownNegative = negative && body.contains(QRegularExpression(QStringLiteral("[1-9]")));

    QString sign;
    if (sec.signPos >= 0) {
        if (sec.signChar == QLatin1Char('+')) sign = shownNegative ? QStringLiteral("-") : QStringLiteral("+");
        else sign = shownNegative ? QStringLiteral("-") : QString();
        sec.prefix.replace(QChar(0xFFFF), sign);
        sec.suffix.replace(QChar(0xFFFF), sign);
    }
    QString result = sec.prefix + body + sec.suffix;
    // The automatic minus goes before the prefix: -5 with "$#" gives "-$5".
    if (autoMinus && sec.signPos < 0 && shownNegative) result.prepend(QLatin1Char('-'));
    return result;
}

int Len(const QString& text) {
    // Without surrogates the UTF-16 size is the code-point count.
    if (!HasSurrogates(text)) return static_cast<int>(text.size());
    return static_cast<int>(CodePointIndex(text, text.size()));
}

QString Mid(const QString& text, int start, int length) {
    // A start below 1 acts as 1; a start past the end gives the empty text.
    if (start < 1) start = 1;
    if (length == 0) return QString();
    if (!HasSurrogates(text)) return text.mid(start - 1, length < 0 ? -1 : length);
    const qsizetype from = Utf16Index(text, start - 1);
    if (length < 0) return text.mid(from);
    // The length is counted in the rest of the text, so pairs stay whole: Mid("a😀b", 2, 1) is the
    // two-unit emoji.
    const qsizetype to = from + Utf16Index(text.mid(from), length);
    return text.mid(from, to - from);
}

QString Left(const QString& text, int count) {
    if (count <= 0) return QString();
    return Mid(text, 1, count);
}

QString Right(const QString& text, int count) {
    if (count <= 0) return QString();
    const int len = Len(text);
    // A count at or beyond the length returns the whole text.
    if (count >= len) return text;
    return Mid(text, len - count + 1);
}

int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs) {
    // An empty find gives 0 whatever the start; a start below 1 acts as 1.
    if (find.isEmpty() || start < 1) {
        if (find.isEmpty()) return 0;
        start = 1;
    }
    const bool wide = HasSurrogates(text);
    const qsizetype from = wide ? Utf16Index(text, start - 1) : start - 1;
    // Utf16Index stops at the end, so a start far past it searches from the end and finds nothing.
    if (from > text.size()) return 0;
    const qsizetype at = text.indexOf(find, from, cs);
    if (at < 0) return 0;
    // The UTF-16 hit is turned back into a code-point position: "x" in "😀x" is at 2, not 3.
    return static_cast<int>((wide ? CodePointIndex(text, at) : at) + 1);
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement, Qt::CaseSensitivity cs) {
    if (find.isEmpty()) return text;
    QString result = text;
    return result.replace(find, replacement, cs);
}

QStringList Fields(const QString& text, const QString& separator) {
    // The empty text has no fields, unlike QString::split, which would return one empty field.
    if (text.isEmpty()) return {};
    if (separator.isEmpty()) return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

int CountFields(const QString& text, const QString& separator) {
    if (text.isEmpty()) return 0;
    if (separator.isEmpty()) return 1;
    // Occurrences do not overlap: "0000" holds the separator "00" twice.
    int fields = 1;
    // "a,,b" with "," counts 3 fields.
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + separator.size())) ++fields;
    return fields;
}

QString NthField(const QString& text, const QString& separator, int n) {
    if (n < 1 || text.isEmpty()) return QString();
    if (separator.isEmpty()) return n == 1 ? text : QString();
    qsizetype begin = 0;
    // Skips n - 1 separators; when fewer exist the field is past the last and empty.
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, begin, Qt::CaseSensitive);
        if (next < 0) return QString();
        begin = next + separator.size();
    }
    const qsizetype end = text.indexOf(separator, begin, Qt::CaseSensitive);
    // The last field runs to the end of the text.
    return text.mid(begin, end < 0 ? -1 : end - begin);
}

// Letter case is ignored one UTF-16 unit at a time, so texts of different
// lengths never match.
bool EqualsNoCase(const QString& a, const QString& b) {
    // The pointer check covers shared data, and exact equality is tried before the
    // case-insensitive compare.
    return a.size() == b.size()
           && (a.constData() == b.constData() || a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

QString Chr(qint64 code) {
    // Negative codes, codes above U+10FFFF and surrogate codes give U+FFFD.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString(QChar(0xFFFD));
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

uint Asc(const QString& text) {
    if (text.isEmpty()) return 0;
    // A lone high surrogate gives its own unit.
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

} // namespace framework
