#include "document/DictionaryUtils.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/MediaUtils.h"
#include "framework/ListBoxContent.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace DictionaryUtils {

namespace {

const QChar kCellSeparator(4);
const QChar kRowSeparator(5);

const framework::Dictionary& Deref(const framework::DictionaryPtr& d) {
    if (!d) throw framework::NilObjectException(QStringLiteral("Nil dictionary"));
    return *d;
}

bool IsSettingBreak(char16_t c) { return c == u'\a' || c == u'\n' || c == u'\r'; }

#if defined(__SSE2__)
// For the eight characters at p: all ones in the lane of each BEL, LF or CR.
inline __m128i SettingBreaks(const char16_t* p) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\a')),
                                     _mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\n'))),
                        _mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\r')));
}
#endif

// The number of BEL, LF and CR characters in p[0, n).
qsizetype CountSettingBreaks(const char16_t* p, qsizetype n) {
    qsizetype count = 0, i = 0;
#if defined(__SSE2__)
    // Eight characters at a time, counted in eight lanes (each lane counts at most
    // 4096 before the lanes are added up, far below its limit).
    while (n - i >= 8) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 4096 && n - i >= 8; ++round, i += 8) {
            const __m128i hits = SettingBreaks(p + i);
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
    if (const QStringView source = d->SharedSource(); !source.isNull()) return source.size();
    const int count = d->Count();
    // Writing a text keeps its length; each entry adds BEL and LF, and each entry
    // after the first one more LF before it.
    qsizetype length = count > 0 ? 3 * qsizetype(count) - 1 : 0;
    for (int i = 0; i < count; ++i) length += d->KeyView(i).size() + d->ValueView(i).size();
    return length;
}

void AppendDictionaryText(QString& out, const framework::DictionaryPtr& d) {
    const framework::Dictionary& dict = Deref(d);
    // Unchanged since it was read from a text in the written form: that text.
    const QStringView source = dict.SharedSource();
    if (!source.isNull()) {
        out.append(source);
        return;
    }
    const qsizetype at = out.size();
    const qsizetype length = DictionaryTextLength(&dict);
    out.resize(at + length);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + at;
    const int count = dict.Count();
    const auto copy = [](char16_t* w, QStringView text) {
        if (!text.isEmpty()) std::memcpy(w, text.data(), static_cast<size_t>(text.size()) * sizeof(char16_t));
        return w + text.size();
    };
    char16_t* w = begin;
    for (int i = 0; i < count; ++i) {
        if (i > 0) *w++ = u'\n';
        w = copy(w, dict.KeyView(i));
        *w++ = u'\a';
        w = copy(w, dict.ValueView(i));
        *w++ = u'\n';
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
            SpaceSettingBreaks(w, dict.KeyView(i).size());
            w += dict.KeyView(i).size() + 1;
            SpaceSettingBreaks(w, dict.ValueView(i).size());
            w += dict.ValueView(i).size() + 1;
        }
    }
}

QString DictionaryToString(const framework::DictionaryPtr& d) {
    QString out;
    AppendDictionaryText(out, d);
    return out;
}

QString DictionaryToString(const framework::DictionaryPtr& d, framework::Report& report) {
    QString out;
    try {
        AppendDictionaryText(out, d);
    } catch (const framework::RuntimeException&) {
        report.Error(QStringLiteral("Exception"), QStringLiteral("DictionaryUtils DictionaryToString."));
    }
    return out;
}

namespace {

// Calls f(keyAt, keyLength, valueAt, valueLength) for each line of p[0, n), in
// order. Each line is a key, BEL, a value and LF; text after a second BEL is
// dropped, and a line without BEL is a key with the empty value. Every empty line
// (such as the one after the last entry) is the empty key with the empty value.
// Returns the index of the first CR (n when there is none); with StopAtCr, the
// text ends there.
template <bool StopAtCr, class F>
qsizetype ForEachSettingLine(const char16_t* p, qsizetype n, F&& f) {
    qsizetype lineStart = 0, firstBel = -1, secondBel = -1, firstCr = n;
    const auto lineEnds = [&](qsizetype end) {
        if (firstBel < 0) {
            f(lineStart, end - lineStart, end, qsizetype(0));
        } else {
            const qsizetype valueEnd = secondBel < 0 ? end : secondBel;
            f(lineStart, firstBel - lineStart, firstBel + 1, valueEnd - firstBel - 1);
        }
    };
    // At each BEL, LF or CR, in order; true when the text ends there.
    const auto breakAt = [&](qsizetype i) {
        if (p[i] == u'\a') {
            if (firstBel < 0) firstBel = i;
            else if (secondBel < 0) secondBel = i;
        } else if (p[i] == u'\n') {
            lineEnds(i);
            lineStart = i + 1;
            firstBel = secondBel = -1;
        } else if (firstCr == n) {
            firstCr = i;
            return StopAtCr;
        }
        return false;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time: a mask with one bit for each BEL, LF or CR
    // among them.
    for (; n - i >= 16; i += 16) {
        quint32 mask = quint32(_mm_movemask_epi8(_mm_packs_epi16(SettingBreaks(p + i), SettingBreaks(p + i + 8))));
        while (mask != 0) {
            if (breakAt(i + qCountTrailingZeroBits(mask))) {
                lineEnds(firstCr);
                return firstCr;
            }
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (IsSettingBreak(p[i]) && breakAt(i)) {
            lineEnds(firstCr);
            return firstCr;
        }
    }
    lineEnds(n);
    return firstCr;
}

using Slice = framework::SharedDictionaryText::Slice;

// Whether a[0, n) and b[0, n) are the same text, holding no BEL, LF or CR.
inline bool SameUnbrokenText(const char16_t* a, const char16_t* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] <= u'\r' && (a[i] == u'\a' || a[i] == u'\n' || a[i] == u'\r')) return false;
    }
    return true;
}

// The slice among slices[0, count) whose key is key, letter case ignored; -1
// when there is none.
int FindSlice(const char16_t* base, const Slice* slices, int count, const char16_t* key, qsizetype size) {
    return framework::FindKey(count, QStringView(key, size), [&](int i) {
        return QStringView(base + slices[i].keyAt, slices[i].keyLength);
    });
}

// Whether p[0, n), which holds no CR, is exactly the text DictionaryToString
// writes for the entries slices[0, count) read from it: each entry in order, an
// empty line between two. (The empty key's slice may lie on another line than
// the one that text holds for it; it is compared by its text.)
bool IsWrittenForm(const char16_t* p, qsizetype n, const Slice* slices, int count) {
    const auto holds = [&](qsizetype at, qint32 sliceAt, qint32 length) {
        return n - at >= length
               && (sliceAt == at || std::memcmp(p + sliceAt, p + at, size_t(length) * sizeof(char16_t)) == 0);
    };
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (at >= n || p[at] != u'\n') return false;
            ++at;
        }
        const Slice& s = slices[i];
        if (!holds(at, s.keyAt, s.keyLength)) return false;
        at += s.keyLength;
        if (at >= n || p[at] != u'\a' || !holds(at + 1, s.valueAt, s.valueLength)) return false;
        at += 1 + s.valueLength;
        if (at >= n || p[at] != u'\n') return false;
        ++at;
    }
    return at == n;
}

} // namespace

framework::DictionaryPtr StringToDictionary(const QString& s) {
    auto shared = std::make_shared<framework::SharedDictionaryText>();
    shared->text = s;
    return StringToDictionary(shared, 0, s.size());
}

framework::DictionaryPtr StringToDictionary(QStringView s) { return StringToDictionary(s.toString()); }

namespace {

// The index of the first BEL, LF or CR in p from index from on; n when there is none.
qsizetype NextBreak(const char16_t* p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    // Sixteen characters at a time, then eight.
    for (; n - i >= 16; i += 16) {
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(SettingBreaks(p + i), SettingBreaks(p + i + 8)));
        if (mask != 0) return i + qCountTrailingZeroBits(static_cast<quint32>(mask));
    }
    if (n - i >= 8) {
        const int mask = _mm_movemask_epi8(SettingBreaks(p + i));
        if (mask != 0) return i + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        i += 8;
    }
#endif
    for (; i < n; ++i)
        if (IsSettingBreak(p[i])) return i;
    return n;
}

// Reads p[0, n) as the written form of entries with like's keys, in like's
// order: "key BEL value LF", an empty line between two, and then the end of the
// text (with StopAtCr, a CR or the end). On success appends one slice for each
// entry, sets *read to the length read and returns true; otherwise appends
// nothing. Such a text reads exactly as these entries when like holds distinct
// keys and its empty key is the second entry (or the first) with the empty
// value, as every blank line between entries sets that key to the empty value.
template <bool StopAtCr>
bool ReadInLikesForm(const char16_t* p, qsizetype n, const framework::Dictionary& like, std::vector<Slice>& slices,
                     qsizetype* read) {
    const int count = like.Count();
    if (count == 0) return false;
    const bool emptyFirst = like.KeyView(0).isEmpty();
    if (!emptyFirst && (count < 2 || !like.KeyView(1).isEmpty())) return false;
    // The keys of settings read from text in the written form hold no break.
    const bool clean = !like.SharedSource().isNull();
    const size_t first = slices.size();
    qsizetype at = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (at >= n || p[at] != u'\n') break;
            ++at;
        }
        // The key is followed by BEL and holds no break: whatever like holds, the
        // text's key is cut where a reader cuts it.
        const QStringView key = like.KeyView(k);
        const qsizetype keyLength = key.size();
        if (n - at <= keyLength || p[at + keyLength] != u'\a'
            || !(clean ? framework::SameUnits(QStringView(p + at, keyLength), key)
                       : SameUnbrokenText(p + at, reinterpret_cast<const char16_t*>(key.data()), keyLength)))
            break;
        const qsizetype valueAt = at + keyLength + 1;
        const qsizetype valueEnd = NextBreak(p, valueAt, n);
        if (valueEnd >= n || p[valueEnd] != u'\n') break;
        // The empty key's value: always the empty value once the text is read.
        if (keyLength == 0 && valueEnd != valueAt) break;
        slices.push_back(Slice{qint32(at), qint32(keyLength), qint32(valueAt), qint32(valueEnd - valueAt)});
        at = valueEnd + 1;
        if (k == count - 1) {
            if (at == n || (StopAtCr && p[at] == u'\r')) {
                *read = at;
                return true;
            }
        }
    }
    slices.resize(first);
    return false;
}

// Reads the entries of p[0, length) into slices, counted from p; with StopAtCr
// the text ends at its first CR. Returns the length read; *written tells
// whether p[0, read) is exactly the text DictionaryToString writes for them.
template <bool StopAtCr>
qsizetype ReadSlices(const char16_t* p, qsizetype length, const framework::Dictionary* like, std::vector<Slice>& slices,
                     bool* written) {
    const size_t first = slices.size();
    // Most records repeat the keys of the one before in the form the program
    // writes: read so, they need no search at all.
    if (like != nullptr) {
        qsizetype read;
        if (ReadInLikesForm<StopAtCr>(p, length, *like, slices, &read)) {
            *written = true;
            return read;
        }
    }
    // A later line of a key replaces the value of the earlier one, which keeps its
    // place and spelling. Every blank line between entries is the empty key again.
    // While the keys read so far are like's first keys in the same order, a line
    // whose key is like's next one is a new entry: no earlier key can match it, as
    // like's keys differ from each other regardless of case.
    int emptyKey = -1;
    const int likeCount = like != nullptr ? like->Count() : 0;
    bool sameKeys = likeCount > 0;
    const qsizetype firstCr = ForEachSettingLine<StopAtCr>(p, length, [&](qsizetype keyAt, qsizetype keyLength,
                                                                          qsizetype valueAt, qsizetype valueLength) {
        const int count = int(slices.size() - first);
        int same;
        if (keyLength == 0 && emptyKey >= 0) {
            same = emptyKey;
        } else if (sameKeys && count < likeCount && like->KeyView(count).size() == keyLength
                   && framework::SameUnits(like->KeyView(count), QStringView(p + keyAt, keyLength))) {
            same = -1;
        } else {
            same = FindSlice(p, slices.data() + first, count, p + keyAt, keyLength);
            if (same < 0) sameKeys = false;
        }
        if (same >= 0) {
            slices[first + size_t(same)].valueAt = qint32(valueAt);
            slices[first + size_t(same)].valueLength = qint32(valueLength);
        } else {
            if (keyLength == 0) emptyKey = count;
            slices.push_back(Slice{qint32(keyAt), qint32(keyLength), qint32(valueAt), qint32(valueLength)});
        }
    });
    const qsizetype read = StopAtCr ? firstCr : length;
    // A text the program wrote is, read again, written by copying it whole.
    *written = firstCr >= read && IsWrittenForm(p, read, slices.data() + first, int(slices.size() - first));
    return read;
}

// The settings of p[0, length) as a dictionary of its own, for texts too long
// for slices. *end receives the length read.
template <bool StopAtCr>
framework::DictionaryPtr ReadCopied(const char16_t* p, qsizetype length, qsizetype* end) {
    framework::DictionaryPtr d = framework::NewDictionary();
    *end = ForEachSettingLine<StopAtCr>(p, length, [&](qsizetype keyAt, qsizetype keyLength, qsizetype valueAt,
                                                       qsizetype valueLength) {
        d->SetValue(QStringView(p + keyAt, keyLength).toString(), QStringView(p + valueAt, valueLength).toString());
    });
    if (!StopAtCr) *end = length;
    return d;
}

// The settings of the text p[0, length), which begins at index at of
// shared->text; with StopAtCr it ends at the first CR in it instead. *end
// receives the length read.
template <bool StopAtCr>
framework::DictionaryPtr ReadInPlace(const std::shared_ptr<framework::SharedDictionaryText>& shared, qsizetype at,
                                     qsizetype length, qsizetype* end, const framework::Dictionary* like) {
    const char16_t* const p = reinterpret_cast<const char16_t*>(shared->text.constData()) + at;
    std::vector<Slice>& slices = shared->slices;
    const size_t first = slices.size();
    // Too long for slices, or too many in one text: the entries are copied.
    if (length > std::numeric_limits<qint32>::max()
        || first > size_t(std::numeric_limits<qint32>::max()) - size_t(length))
        return ReadCopied<StopAtCr>(p, length, end);
    bool written = false;
    const qsizetype read = ReadSlices<StopAtCr>(p, length, like, slices, &written);
    *end = read;
    return std::make_shared<framework::Dictionary>(shared, at, qint32(first), qint32(slices.size() - first),
                                                   written ? read : -1);
}

} // namespace

framework::DictionaryPtr StringToDictionary(const std::shared_ptr<framework::SharedDictionaryText>& shared, qsizetype at,
                                            qsizetype length) {
    if (!shared || at < 0 || length <= 0 || at > shared->text.size() - length) return framework::NewDictionary();
    qsizetype end;
    return ReadInPlace<false>(shared, at, length, &end, nullptr);
}

framework::DictionaryPtr ReadSettingsRecord(const std::shared_ptr<framework::SharedDictionaryText>& shared, qsizetype at,
                                            qsizetype* end, const framework::Dictionary* like) {
    if (!shared || at < 0 || at >= shared->text.size()) {
        *end = shared && at >= 0 ? std::max(at, shared->text.size()) : 0;
        return framework::NewDictionary();
    }
    if (shared->text[at] == QChar(13)) {
        // The empty text.
        *end = at;
        return framework::NewDictionary();
    }
    qsizetype length = shared->text.size() - at;
    // A text too long for slices is measured first, so that only the record counts.
    if (length > std::numeric_limits<qint32>::max()) {
        const qsizetype cr = QStringView(shared->text).indexOf(QChar(13), at);
        if (cr >= 0) length = cr - at;
    }
    qsizetype read;
    framework::DictionaryPtr d = ReadInPlace<true>(shared, at, length, &read, like);
    *end = at + read;
    return d;
}

// ---- Settings read from a questionnaire file ------------------------------

namespace {

// The text of a chunk that starts with room for this many characters, unless
// one record needs more.
constexpr qsizetype kChunkCharacters = 64 * 1024;
// Keys looked for among those a chunk holds already, at most.
constexpr size_t kKeysKept = 64;

bool SameText(QStringView a, QStringView b) { return a.size() == b.size() && framework::SameUnits(a, b); }

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Finish(); }

void SettingsStore::Finish() {
    if (!chunk_) return;
    // The text keeps its place only as long as it has room; once nothing more
    // goes in, what it does not use is given back.
    chunk_->text.squeeze();
    chunk_->slices.shrink_to_fit();
    chunk_.reset();
    keys_.clear();
    for (Last& last : last_) last = Last();
}

void SettingsStore::MakeRoom(qsizetype characters, size_t entries) {
    if (chunk_ && chunk_->text.capacity() - chunk_->text.size() >= characters
        && chunk_->slices.size() + entries <= size_t(std::numeric_limits<qint32>::max()))
        return;
    Finish();
    chunk_ = std::make_shared<framework::SharedDictionaryText>();
    chunk_->text.reserve(std::max(characters, kChunkCharacters));
    chunk_->slices.reserve(std::max(entries, size_t(kChunkCharacters / 4)));
}

qint32 SettingsStore::FindKey(QStringView text, QStringView key) const {
    for (const auto& [at, length] : keys_)
        if (SameText(text.sliced(at, length), key)) return at;
    return -1;
}

qint32 SettingsStore::AddKey(qint32 at, qsizetype length) {
    if (keys_.size() < kKeysKept && length > 0) keys_.emplace_back(at, qint32(length));
    return at;
}

framework::DictionaryPtr ReadSettingsInto(SettingsStore& store, SettingsStore::Kind kind, QStringView body) {
    const char16_t* const p = reinterpret_cast<const char16_t*>(body.utf16());
    const qsizetype length = body.size();
    if (length <= 0) return framework::NewDictionary();
    if (length > std::numeric_limits<qint32>::max()) {
        qsizetype end;
        return ReadCopied<false>(p, length, &end);
    }
    SettingsStore::Last& last = store.last_[size_t(kind)];
    std::vector<Slice>& read = store.read_;
    read.clear();
    bool written = false;
    ReadSlices<false>(p, length, last.dictionary.get(), read, &written);
    // Every key and value read is a part of the body, which fits in the chunk:
    // the chunk's text is lengthened by the body's length at once and cut back
    // to what was copied into it.
    store.MakeRoom(length, read.size());
    framework::SharedDictionaryText& chunk = *store.chunk_;
    const qsizetype used = chunk.text.size();
    chunk.text.resize(used + length);
    char16_t* const text = reinterpret_cast<char16_t*>(chunk.text.data());
    qint32 end = qint32(used);
    const auto keep = [&](QStringView piece) {
        if (piece.isEmpty()) return qint32(0);
        std::memcpy(text + end, piece.utf16(), size_t(piece.size()) * sizeof(char16_t));
        end += qint32(piece.size());
        return end - qint32(piece.size());
    };
    const auto same = [&](qint32 at, qint32 size, QStringView piece) {
        return size == piece.size()
               && std::memcmp(text + at, piece.utf16(), size_t(size) * sizeof(char16_t)) == 0;
    };
    // The record read before of this kind, when its slices are in this chunk.
    const size_t before = last.chunk == store.chunk_.get() ? size_t(last.count) : 0;
    const size_t first = chunk.slices.size();
    for (size_t i = 0; i < read.size(); ++i) {
        const Slice& r = read[i];
        const QStringView key(p + r.keyAt, r.keyLength);
        const QStringView value(p + r.valueAt, r.valueLength);
        Slice s{0, r.keyLength, 0, r.valueLength};
        // Records of a kind mostly repeat the keys of the one before, and many of
        // its values under the same key: those are kept once.
        const Slice* const previous = i < before ? &chunk.slices[size_t(last.first) + i] : nullptr;
        if (previous != nullptr && same(previous->keyAt, previous->keyLength, key)) {
            s.keyAt = previous->keyAt;
            s.valueAt = same(previous->valueAt, previous->valueLength, value) ? previous->valueAt : keep(value);
        } else {
            s.keyAt = store.FindKey(QStringView(text, end), key);
            if (s.keyAt < 0) s.keyAt = store.AddKey(keep(key), key.size());
            s.valueAt = keep(value);
        }
        chunk.slices.push_back(s);
    }
    chunk.text.resize(end);
    const qint32 count = qint32(read.size());
    auto d = std::make_shared<framework::Dictionary>(store.chunk_, 0, qint32(first), count);
    last = SettingsStore::Last{d, store.chunk_.get(), qint32(first), count};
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
        }
        out += lb->Surplus(-1);
        // The heading row is separated from the data rows; with no data rows it
        // ends the text, so that reading it back gives no empty data row.
        if (rows > 0) out += kRowSeparator;
    }
    for (int row = 0; row < rows; ++row) {
        if (row > 0) out += kRowSeparator;
        for (int col = 0; col < columns; ++col) {
            if (col > 0) out += kCellSeparator;
            out += lb->Cell(row, col);
        }
        out += lb->Surplus(row);
    }
    return out;
}

namespace {

// What row holds past its first columns cells, from the separator before the
// next cell on; empty when it holds no more.
QString SurplusOf(const QString& row, int columns) {
    qsizetype at = -1;
    for (int col = 0; col < columns; ++col) {
        at = row.indexOf(kCellSeparator, at + 1);
        if (at < 0) return QString();
    }
    return row.mid(at);
}

} // namespace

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
        // Cells past the list's columns stay with their row, to be written back.
        const QString surplus = cells.size() > columns ? SurplusOf(rows[i], columns) : QString();
        if (i == 0 && lb->SaveHeadings()) {
            for (int col = 0; col < columns; ++col) {
                lb->SetHeading(col, cell(col));
            }
            lb->SetSurplus(-1, surplus);
            continue;
        }
        lb->AddRow(cell(0));
        const int newRow = lb->ListCount() - 1;
        for (int col = 1; col < columns; ++col) {
            lb->SetCell(newRow, col, cell(col));
        }
        if (!surplus.isEmpty()) lb->SetSurplus(newRow, surplus);
    }
}

namespace {

// The nth field (from 1) of text, as NthField gives it, found in place.
QStringView NthFieldView(QStringView text, QChar separator, qint32 n) {
    if (n < 1 || text.isEmpty()) return {};
    qsizetype begin = 0;
    for (qint32 field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, begin);
        if (next < 0) return {};
        begin = next + 1;
    }
    const qsizetype end = text.indexOf(separator, begin);
    return text.sliced(begin, (end < 0 ? text.size() : end) - begin);
}

} // namespace

// Only the cell is copied: a page reads every option of its questions.
QString ListBoxCell(const QString& s, qint32 row, qint32 col) {
    return NthFieldView(NthFieldView(s, kRowSeparator, row), kCellSeparator, col).toString();
}

qint32 ListBoxRowCount(const QString& s) { return framework::CountFields(s, QString(kRowSeparator)); }

} // namespace DictionaryUtils
