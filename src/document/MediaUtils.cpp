#include "document/MediaUtils.h"

#include "document/HTMLUtils.h"
#include "framework/TextFile.h"
#include "framework/Strings.h"

namespace MediaUtils {

// ---- Stored-text escaping -------------------------------------------------

QString EncodeString(const QString& s) {
    QString out;
    out.reserve(s.size() + s.size() / 8 + 4);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'"': out += QLatin1String("\\q"); break;
        case u'\r':
            // A CR LF pair is one line end and gives one escape.
            if (i + 1 < n && s[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1String("\\n");
            break;
        case u'\n':
            // A lone LF is a line end too: left as it is, it would split the line
            // of a settings text or of a data file.
            out += QLatin1String("\\n");
            break;
        default: out += c; break;
        }
    }
    return out;
}

QString DecodeString(const QString& s) {
    // Most settings hold neither an escape nor a reference: they come back as they are.
    if (!s.contains(QLatin1Char('\\'))) return HTMLUtils::html_to_unicode(s);
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') && i + 1 < n) {
            // Only the lower-case letters that encoding writes are escapes; "\T" and
            // any other pair are ordinary text and are copied.
            QChar decoded;
            switch (s[i + 1].unicode()) {
            case u'\\': decoded = QLatin1Char('\\'); break;
            case u't': decoded = QLatin1Char('\t'); break;
            case u'q': decoded = QLatin1Char('"'); break;
            case u'n': decoded = QLatin1Char('\r'); break;
            default: break;
            }
            if (!decoded.isNull()) {
                out += decoded;
                ++i;
                continue;
            }
        }
        out += c;
    }
    // References are resolved last, so the characters they give are never unescaped.
    return HTMLUtils::html_to_unicode(out);
}

// ---- Colours ------------------------------------------------------------------

framework::Color HTMLcolor(const QString& s) {
    const QString digits = s.startsWith(QLatin1Char('#')) ? s.mid(1) : s;
    // Each pair read as Val reads "&h" and the pair; a short or missing pair
    // reads as far as it goes, and two hexadecimal digits never exceed 255.
    const auto pair = [&digits](int start) {
        return framework::ValInt32(QStringLiteral("&h") + framework::Mid(digits, start, 2));
    };
    return framework::Color::FromRGB(pair(1), pair(3), pair(5));
}

// ---- Text files -------------------------------------------------------------

bool SaveText(const framework::FolderItem& file, const QString& s, framework::Report& report) {
    return SaveUtf8Text(file, s.toUtf8(), report);
}

bool SaveUtf8Text(const framework::FolderItem& file, const QByteArray& utf8, framework::Report& report) {
    try {
        // Written beside the file and renamed over it, so that a failure or a crash
        // half-way never leaves a file that is partly old and partly new.
        framework::WriteBytesAtomically(file, utf8);
        return true;
    } catch (...) {
        NoteTextNotSaved(file, framework::ReasonText(std::current_exception()), report);
        return false;
    }
}

void NoteTextNotSaved(const framework::FolderItem& file, const QString& reason, framework::Report& report) {
    const QString message = file.IsNil() ? QStringLiteral("Problem saving text to file ")
                                         : QStringLiteral("Problem saving text to file “%1”: %2.").arg(file.Path(), reason);
    report.Error(QStringLiteral("Save Text failed."), message);
}

QString LoadText(const framework::FolderItem& file, TextEncoding encoding) {
    try {
        const QByteArray bytes = framework::ReadAllBytes(file);
        return encoding == TextEncoding::MacRoman ? framework::DecodeMacRoman(bytes) : QString::fromUtf8(bytes);
    } catch (...) {
        return QString();
    }
}

} // namespace MediaUtils
