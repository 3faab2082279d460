#include "document/DictionaryUtils.h"

#include <QHash>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/MediaUtils.h"
#include "framework/ListBoxContent.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/WindowUtils.h"
#include "framework/Yield.h"

namespace DictionaryUtils {

namespace {

const QChar kBel(7);
const QChar kLf(10);
const QChar kCr(13);
const QChar kCellSeparator(4);
const QChar kRowSeparator(5);

const framework::Dictionary& Deref(const framework::DictionaryPtr& d) {
    if (!d) throw framework::NilObjectException(QStringLiteral("Nil dictionary"));
    return *d;
}

bool IsSettingBreak(char16_t c) { return c == u'\a' || c == u'\n' || c == u'\r'; }

// The number of BEL, LF and CR characters in p[0, n).
qsizetype CountSettingBreaks(const char16_t* p, qsizetype n) {
    qsizetype count = 0, i = 0;
#if defined(__SSE2__)
    // Eight characters at a time, counted in eight lanes (each lane counts at most
    // 4096 before the lanes are added up, far below its limit).
    const __m128i bel = _mm_set1_epi16(u'\a'), lf = _mm_set1_epi16(u'\n'), cr = _mm_set1_epi16(u'\r');
    while (n - i >= 8) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 4096 && n - i >= 8; ++round, i += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chunk, bel), _mm_cmpeq_epi16(chunk, lf)),
                                              _mm_cmpeq_epi16(chunk, cr));
            lanes = _mm_sub_epi16(lanes, hits);  // a hit is -1 in its lane
        }
        alignas(16) quint16 counts[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
        for (const quint16 c : counts) count += c;
    }
#endif
    for (; i < n; ++i) count += IsSettingBreak(p[i]) ? 1 : 0;
    return count;
}

// Writes BEL, LF and CR inside p[0, n) as a space.
void SpaceSettingBreaks(char16_t* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (IsSettingBreak(p[i])) p[i] = u' ';
}

} // namespace

// ---- Settings-dictionary text ---------------------------------------------

qsizetype DictionaryTextLength(const framework::Dictionary* d) {
    if (d == nullptr) return 0;
    const int count = d->Count();
    // Writing a text keeps its length; each entry adds BEL and LF, and each entry
    // after the first one more LF before it.
    qsizetype length = count > 0 ? 3 * qsizetype(count) - 1 : 0;
    for (int i = 0; i < count; ++i) length += d->KeyRef(i).size() + d->ValueRef(i).size();
    return length;
}

void AppendDictionaryText(QString& out, const framework::DictionaryPtr& d) {
    try {
        const framework::Dictionary& dict = Deref(d);
        const qsizetype at = out.size();
        const qsizetype length = DictionaryTextLength(&dict);
        out.resize(at + length);
        char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + at;
        const int count = dict.Count();
        const auto copy = [](char16_t* w, const QString& text) {
            if (!text.isEmpty()) std::memcpy(w, text.constData(), static_cast<size_t>(text.size()) * sizeof(char16_t));
            return w + text.size();
        };
        char16_t* w = begin;
        for (int i = 0; i < count; ++i) {
            if (i > 0) *w++ = u'\n';
            w = copy(w, dict.KeyRef(i));
            *w++ = u'\a';
            w = copy(w, dict.ValueRef(i));
            *w++ = u'\n';
            framework::YieldToBackgroundTasks();
        }
        // BEL, LF and CR inside a key or value are written as a space: the settings
        // text has no escape for them and a reader would cut the entry there (CR
        // ends a record of the questionnaire file), so a space keeps every file
        // readable; texts typed by the author never hold them, as they arrive
        // escaped. When the text holds no more of them than its own separators,
        // no key or value held any.
        if (count > 0 && CountSettingBreaks(begin, length) != 3 * qsizetype(count) - 1) {
            w = begin;
            for (int i = 0; i < count; ++i) {
                if (i > 0) ++w;
                SpaceSettingBreaks(w, dict.KeyRef(i).size());
                w += dict.KeyRef(i).size() + 1;
                SpaceSettingBreaks(w, dict.ValueRef(i).size());
                w += dict.ValueRef(i).size() + 1;
            }
        }
    } catch (...) {
        WindowUtils::ErrorMsg(QStringLiteral("Exception"), QStringLiteral("DictionaryUtils DictionaryToString."));
    }
}

QString DictionaryToString(const framework::DictionaryPtr& d) {
    QString out;
    AppendDictionaryText(out, d);
    return out;
}

namespace {

// The same short texts (keys such as "ItemType", values such as "TRUE") recur in
// every record of a questionnaire. Each is kept once, for the life of the
// program, in blocks that are never freed, and handed out as a text that refers
// to that copy: sharing it costs neither an allocation nor a reference count,
// so that a large document is read and freed much faster. The pool holds only
// short texts and stops growing at a fixed size; settings are read on the main
// thread. A text not yet pooled is added only when mayAdd, so that texts of one
// kind (column names, section names) do not fill it.
QString PooledText(QStringView text, bool mayAdd) {
    if (text.isEmpty()) return QString();
    constexpr qsizetype kLongest = 40;
    constexpr qsizetype kPoolCharacters = qsizetype(1) << 20;
    constexpr qsizetype kBlockCharacters = qsizetype(1) << 14;
    if (text.size() > kLongest) return text.toString();
    struct Pool {
        QHash<QStringView, QString> texts;
        QList<char16_t*> blocks;
        char16_t* block = nullptr;
        qsizetype blockLeft = 0;
        qsizetype stored = 0;
    };
    // Never destroyed: the texts handed out may live as long as the program.
    static Pool* const pool = new Pool;
    const auto it = pool->texts.constFind(text);
    if (it != pool->texts.constEnd()) return *it;
    if (!mayAdd) return text.toString();
    const qsizetype needed = text.size() + 1;
    if (pool->blockLeft < needed) {
        if (pool->stored >= kPoolCharacters) return text.toString();
        pool->block = new char16_t[kBlockCharacters];
        pool->blocks.append(pool->block);
        pool->blockLeft = kBlockCharacters;
        pool->stored += kBlockCharacters;
    }
    char16_t* copy = pool->block;
    std::memcpy(copy, text.utf16(), static_cast<size_t>(text.size()) * sizeof(char16_t));
    copy[text.size()] = u'\0';
    pool->block += needed;
    pool->blockLeft -= needed;
    const QString shared = QString::fromRawData(reinterpret_cast<const QChar*>(copy), text.size());
    pool->texts.insert(QStringView(copy, text.size()), shared);
    return shared;
}

// Whether text is the text of like.
bool Repeats(QStringView text, const QString& like) {
    return like.size() == text.size()
           && (text.isEmpty() || std::memcmp(like.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0);
}


// The index of the first BEL or LF in p from index from on, or n when there is none.
qsizetype NextBelOrLf(const char16_t* p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight characters at a time.
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i bel = _mm_set1_epi16(u'\a');
    for (; n - i >= 8; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, bel)));
        if (mask != 0) return i + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\n' || p[i] == u'\a') return i;
    return n;
}

} // namespace

framework::DictionaryPtr StringToDictionary(const QString& s) { return StringToDictionary(QStringView(s)); }

framework::DictionaryPtr StringToDictionary(QStringView s, const framework::Dictionary* like) {
    framework::DictionaryPtr d = framework::NewDictionary();
    if (s.isEmpty()) return d;
    const int likeCount = like != nullptr ? like->Count() : 0;
    d->Reserve(likeCount > 0 ? likeCount : static_cast<int>(qMin<qsizetype>(s.count(kLf) + 1, 1 << 16)));
    // Each line is a key, BEL, a value and LF; text after a second BEL is dropped,
    // and a line without BEL is a key with the empty value. While the keys of d are
    // those of like, in the same order, a line whose key is like's next one adds a
    // new entry without a search for an earlier one of the same key (like's keys
    // differ from each other); a line that only replaces the value of a key d has
    // (the blank line between entries: the empty key) keeps that so.
    bool sameKeys = likeCount > 0;
    int emptyKeyIndex = -1;  // where d holds the empty key, while sameKeys
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype lineStart = 0;
    for (;;) {
        qsizetype firstBel = -1, secondBel = -1;
        qsizetype lineEnd = NextBelOrLf(p, lineStart, n);
        while (lineEnd < n && p[lineEnd] == u'\a') {
            if (firstBel < 0) firstBel = lineEnd;
            else if (secondBel < 0) secondBel = lineEnd;
            lineEnd = NextBelOrLf(p, lineEnd + 1, n);
        }
        QStringView key(p + lineStart, lineEnd - lineStart), value;
        if (firstBel >= 0) {
            key = QStringView(p + lineStart, firstBel - lineStart);
            const qsizetype valueEnd = secondBel < 0 ? lineEnd : secondBel;
            value = QStringView(p + firstBel + 1, valueEnd - firstBel - 1);
        }

        const int next = d->Count();
        if (sameKeys && next < likeCount && Repeats(key, like->KeyRef(next))) {
            const QString& likeValue = like->ValueRef(next);
            if (key.isEmpty()) emptyKeyIndex = next;
            d->AppendAbsent(key.isEmpty() ? QString() : like->KeyRef(next),
                            Repeats(value, likeValue) && !value.isEmpty() ? likeValue : PooledText(value, false));
        } else if (sameKeys && key.isEmpty() && emptyKeyIndex >= 0) {
            // Most often the empty value over the empty value.
            if (!value.isEmpty() || !d->ValueRef(emptyKeyIndex).isNull()) d->SetValueAt(emptyKeyIndex, PooledText(value, false));
        } else {
            // Keys are few and recur; values are pooled from the first record of
            // a kind, so that they are there for the records that follow.
            d->SetValue(PooledText(key, true), PooledText(value, like == nullptr));
            if (d->Count() != next) sameKeys = false;
        }
        framework::YieldToBackgroundTasks();
        if (lineEnd == n) break;
        lineStart = lineEnd + 1;
    }
    return d;
}

QString GetValueSafely(const framework::DictionaryPtr& d, const QString& key) {
    const framework::Dictionary& dict = Deref(d);
    if (!dict.HasKey(key)) return QString();
    return MediaUtils::DecodeString(dict.Value(key));
}

bool MatchDictValue(const framework::DictionaryPtr& d, const QString& key, const QString& value) {
    const framework::Dictionary& dict = Deref(d);
    return dict.HasKey(key) && framework::EqualsNoCase(dict.Value(key), value);
}

// ---- Table text -------------------------------------------------------------

QString ListBoxToString(const framework::ListBoxContent* lb) {
    if (!lb) throw framework::NilObjectException(QStringLiteral("Nil list box"));
    const int rows = lb->ListCount();
    const int columns = lb->ColumnCount();
    QString out;
    if (lb->SaveHeadings()) {
        for (int col = 0; col < columns; ++col) {
            if (col > 0) out += kCellSeparator;
            out += lb->Heading(col);
            framework::YieldToBackgroundTasks();
        }
        // The heading row is separated from the data rows; with no data rows it
        // ends the text, so that reading it back gives no empty data row.
        if (rows > 0) out += kRowSeparator;
    }
    for (int row = 0; row < rows; ++row) {
        if (row > 0) out += kRowSeparator;
        for (int col = 0; col < columns; ++col) {
            if (col > 0) out += kCellSeparator;
            out += lb->Cell(row, col);
            framework::YieldToBackgroundTasks();
        }
        framework::YieldToBackgroundTasks();
    }
    return out;
}

void StringToListBox(const QString& s, framework::ListBoxContent* lb) {
    if (!lb) throw framework::NilObjectException(QStringLiteral("Nil list box"));
    lb->DeleteAllRows();
    const QStringList rows = framework::Fields(s, QString(kRowSeparator));

    // A list with a variable column count takes it from the first row, which as
    // written holds one cell per column (an empty first row is one empty cell).
    // The empty text tells no count, so the list keeps the one it has.
    if (lb->VariableColumnCount() && !rows.isEmpty()) {
        const qsizetype cells = rows.first().count(kCellSeparator) + 1;
        lb->SetColumnCount(static_cast<int>(qMin<qsizetype>(cells, framework::kMaxListColumns)));
    }
    const int columns = lb->ColumnCount();

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QList<QStringView> cells = QStringView(rows[i]).split(kCellSeparator);
        const auto cell = [&cells](int j) { return j < cells.size() ? cells[j].toString() : QString(); };
        if (i == 0 && lb->SaveHeadings()) {
            for (int col = 0; col < columns; ++col) {
                lb->SetHeading(col, cell(col));
                framework::YieldToBackgroundTasks();
            }
            continue;
        }
        lb->AddRow(cell(0));
        const int newRow = lb->ListCount() - 1;
        for (int col = 1; col < columns; ++col) {
            lb->SetCell(newRow, col, cell(col));
            framework::YieldToBackgroundTasks();
        }
        framework::YieldToBackgroundTasks();
    }
}

QString ListBoxCell(const QString& s, qint32 row, qint32 col) {
    return framework::NthField(framework::NthField(s, QString(kRowSeparator), row), QString(kCellSeparator), col);
}

qint32 ListBoxRowCount(const QString& s) { return framework::CountFields(s, QString(kRowSeparator)); }

} // namespace DictionaryUtils
