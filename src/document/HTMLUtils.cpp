/*
 * Converts between text and decimal numeric character references. html_to_unicode decodes "&#" up
 * to a nearby ";", and unicode_to_html writes a reference for each character that is non-ASCII or
 * in a fixed set.
 */
#include "document/HTMLUtils.h"

#include "framework/Strings.h"

namespace HTMLUtils {

namespace {

// True only for a high surrogate followed by a low one, so a lone surrogate counts as one
// character in both scans.
bool IsPairAt(const QString& s, qsizetype i) {
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
}

} // namespace

// ---- Numeric character references ------------------------------------------

QString html_to_unicode(const QString& s) {
    // Text without "&#" is returned as it stands, skipping the character-by-character copy.
    if (!s.contains(QLatin1String("&#"))) return s;
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] == QLatin1Char('&') && i + 1 < n && s[i + 1] == QLatin1Char('#')) {
            // Look for the ";" at character positions i+2 .. i+6 only (positions
            // count characters, not UTF-16 units).
            qsizetype j = i + 2;
            qsizetype semicolon = -1;
            // offset counts characters, and a pair moves j by two. In "&#65;" the ";" sits at
            // offset 4, so "A" is written. With no ";" by offset 6, only the "&" is copied and the
            // scan resumes at "#".
            for (int offset = 2; j < n && offset <= 6; ++offset) {
                if (s[j] == QLatin1Char(';')) {
                    semicolon = j;
                    break;
                }
                j += IsPairAt(s, j) ? 2 : 1;
            }
            if (semicolon >= 0) {
                const qint32 code = framework::ValInt32(s.mid(i + 2, semicolon - i - 2));
                out += framework::Chr(code);
                i = semicolon + 1;
                continue;
            }
        }
        out += s[i];
        ++i;
    }
    return out;
}

QString unicode_to_html(const QString& s) {
    static const QString kEscaped = QString::fromUtf8("<>~{}[]`_;%\u2013\u2014/$&#");
    QString out;
    out.reserve(s.size() + s.size() / 4);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        uint code = s[i].unicode();
        qsizetype width = 1;
        if (IsPairAt(s, i)) {
            code = QChar::surrogateToUcs4(s[i], s[i + 1]);
            width = 2;
        }
        // The set is tested with the first unit s[i], but for a pair the code above 127 decides.
        // "&" gives "&#0038;" and U+20AC gives "&#8364;".
        if (code > 127 || kEscaped.contains(s[i])) {
            // The code in the pattern "0000": at least four digits, more in full.
            out += QLatin1String("&#");
            out += QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
            out += QLatin1Char(';');
        } else {
            out += s[i];
        }
        i += width;
    }
    return out;
}

} // namespace HTMLUtils
