#pragma once
// A plain reader and writer of settings text and questionnaire files, written
// to be obviously right rather than fast: the program's reader, with its fast
// paths, must agree with it on every input.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <vector>

#include "framework/TextFile.h"

namespace reference {

struct Entry {
    QString key, value;
    bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

// Sets key to value: a key already there (letter case ignored) keeps its place
// and spelling and takes the new value; any other is added at the end.
inline void Set(Entries& entries, const QString& key, const QString& value) {
    for (Entry& e : entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    entries.push_back({key, value});
}

inline QString Lookup(const Entries& entries, const QString& key) {
    for (const Entry& e : entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return QString();
}

inline bool Has(const Entries& entries, const QString& key) {
    for (const Entry& e : entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Settings text: one entry a line; the key before the first BEL, the value up to
// the second. The empty text holds no entry.
inline Entries ReadSettings(const QString& text) {
    Entries entries;
    if (text.isEmpty()) return entries;
    for (const QString& line : text.split(QChar(u'\n'))) {
        const QStringList parts = line.split(QChar(u'\a'));
        Set(entries, parts[0], parts.size() > 1 ? parts[1] : QString());
    }
    return entries;
}

// Each entry as key BEL value LF, an empty line between two; BEL, LF and CR in a
// key or value are written as a space.
inline QString WriteSettings(const Entries& entries) {
    const auto clean = [](QString s) {
        for (QChar& c : s)
            if (c == u'\a' || c == u'\n' || c == u'\r') c = u' ';
        return s;
    };
    QString out;
    for (const Entry& e : entries) {
        if (!out.isEmpty()) out += u'\n';
        out += clean(e.key) + u'\a' + clean(e.value) + u'\n';
    }
    return out;
}

struct Section {
    Entries settings;
    std::vector<Entries> items;
};

struct File {
    bool hasForm = false;
    Entries form;
    std::vector<Section> sections;
    QStringList skipped;  // "record N (kind): why", as the loader reports them
};

inline const char kHeader[] = "FORM=encoding\autf8\n";

// A questionnaire file: records end at CR; a file that begins with the header is
// UTF-8 (a record that is not valid UTF-8 is left out), any other MacRoman.
inline File ReadFile(const QByteArray& bytes) {
    File file;
    const bool utf8 = bytes.startsWith(QByteArrayView(kHeader));
    bool sectionLost = false;
    int number = 0;
    const auto skip = [&](const QString& kind, const QString& why) {
        file.skipped.append(kind.isEmpty() ? QStringLiteral("record %1: %2").arg(number).arg(why)
                                           : QStringLiteral("record %1 (%2): %3").arg(number).arg(kind, why));
        if (kind.compare(QLatin1String("SECTION"), Qt::CaseInsensitive) == 0) sectionLost = true;
    };
    for (const QByteArray& raw : bytes.split('\r')) {
        ++number;
        if (raw.isEmpty()) continue;
        QString text;
        if (utf8) {
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            text = decoder(raw);
            if (decoder.hasError()) {
                const qsizetype equals = raw.indexOf('=');
                skip(equals < 0 ? QString() : QString::fromLatin1(raw.left(std::min<qsizetype>(equals, 20))),
                     QStringLiteral("not valid UTF-8 text"));
                continue;
            }
        } else {
            text = framework::DecodeMacRoman(raw);
        }
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0) {
            skip(QString(), QStringLiteral("not a record"));
            continue;
        }
        const QString kind = text.left(equals);
        const Entries settings = ReadSettings(text.mid(equals + 1));
        const auto is = [&](const char* name) { return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("FORM")) {
            file.hasForm = true;
            file.form = settings;
        } else if (is("SECTION")) {
            if (!Has(settings, QStringLiteral("SectionName"))) {
                skip(kind, QStringLiteral("a section without “SectionName”"));
                continue;
            }
            file.sections.push_back({settings, {}});
            sectionLost = false;
        } else if (is("ITEM")) {
            if (sectionLost || file.sections.empty()) {
                skip(kind, sectionLost ? QStringLiteral("an item of a section that was left out")
                                       : QStringLiteral("an item before any section"));
            } else if (!Has(settings, QStringLiteral("ItemType"))) {
                skip(kind, QStringLiteral("an item without “ItemType”"));
            } else if (!Has(settings, QStringLiteral("RecordResponse"))) {
                skip(kind, QStringLiteral("an item without “RecordResponse”"));
            } else if (Lookup(settings, QStringLiteral("RecordResponse")).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                       && !Has(settings, QStringLiteral("ColumnName"))) {
                skip(kind, QStringLiteral("an item without “ColumnName”"));
            } else {
                file.sections.back().items.push_back(settings);
            }
        } else {
            skip(kind, QStringLiteral("not a kind of record this program writes"));
        }
    }
    if (!file.hasForm) file.skipped.append(QStringLiteral("no FORM record: the questionnaire settings are missing"));
    return file;
}

// The file text the program writes for what was read: undoCurrent is the
// number it stores under "UndoCurrent".
inline QString WriteFile(const File& file, qint32 undoCurrent) {
    Entries form = file.form;
    Set(form, QStringLiteral("UndoCurrent"), QString::number(undoCurrent));
    QString out = QLatin1String(kHeader) + WriteSettings(form) + u'\r';
    for (const Section& section : file.sections) {
        out += QStringLiteral("SECTION=") + WriteSettings(section.settings) + u'\r';
        for (const Entries& item : section.items) out += QStringLiteral("ITEM=") + WriteSettings(item) + u'\r';
    }
    return out;
}

} // namespace reference
