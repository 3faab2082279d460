/*
 * Implements a case-insensitive dictionary that starts as views into a shared text and copies its
 * entries into its own list at the first change. Lookups go through Find. Small dictionaries scan
 * their keys with FindKey, and larger ones build a hash of case-folded keys on first use. Every
 * reader picks between the shared slices and entries_ by whether shared_ is set. Every change
 * calls Own first, so an index found beforehand still names the same entry.
 */
#include "framework/Dictionary.h"

#include "framework/RuntimeException.h"

#include <cstring>

namespace framework {

Dictionary::Dictionary(std::shared_ptr<const SharedDictionaryText> shared, qsizetype at, qint32 first, qint32 count,
                       qsizetype sourceLength)
    : shared_(std::move(shared)), sharedAt_(at), sourceLength_(sourceLength), sharedFirst_(first), sharedCount_(count) {
    // A missing text or no slices gives an ordinary empty dictionary: Count() is 0 and IsShared()
    // is false.
    if (!shared_ || count <= 0) {
        shared_.reset();
        sharedCount_ = 0;
    }
}

void Dictionary::Own() {
    if (!shared_) return;
    QList<Entry> owned;
    owned.reserve(sharedCount_);
    // The copies must be made before shared_ is reset, because KeyView and ValueView read through
    // it.
    for (int i = 0; i < sharedCount_; ++i) owned.append(Entry{KeyView(i).toString(), ValueView(i).toString()});
    shared_.reset();
    sharedCount_ = 0;
    // The indexes of the entries stay as they were, and so does the index of keys.
    entries_ = std::move(owned);
}

bool SameIgnoringCase(QStringView a, QStringView b) {
    const qsizetype n = a.size();
    if (b.size() != n) return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // Beyond ASCII, Qt compares (whole texts: a character may be a pair of units).
        if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        // Setting bit 0x20 maps 'A'..'Z' onto 'a'..'z'. The range check stops non-letters that
        // differ only in that bit from matching, such as '@' (0x40) and '`' (0x60).
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z') return false;
    }
    return true;
}

int Dictionary::Find(const QString& key) const {
    const int count = Count();
    if (count <= kLinearLimit) {
        // Most dictionaries (the settings of one item) are searched in place.
        if (!shared_) return FindKey(count, key, [&](int i) { return QStringView(entries_[i].key); });
        const SharedDictionaryText::Slice* const slices = shared_->slices.data() + sharedFirst_;
        const QChar* const text = shared_->text.constData() + sharedAt_;
        return FindKey(count, key, [&](int i) { return QStringView(text + slices[i].keyAt, slices[i].keyLength); });
    }
    // The mutable index is filled from a const lookup on the first search beyond kLinearLimit
    // entries. It is then kept until a removal or Clear.
    if (!indexed_) {
        index_.clear();
        index_.reserve(count);
        for (int i = 0; i < count; ++i) index_.insert(Fold(KeyView(i)), i);
        indexed_ = true;
    }
    const auto it = index_.constFind(Fold(key));
    return it == index_.constEnd() ? -1 : *it;
}

bool Dictionary::HasKey(const QString& key) const { return Find(key) >= 0; }

QString Dictionary::Value(const QString& key) const {
    const int i = Find(key);
    if (i < 0) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    return shared_ ? ValueView(i).toString() : entries_[i].value;
}

QStringView Dictionary::ValueViewOf(const QString& key) const {
    const int i = Find(key);
    if (i < 0) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    return ValueView(i);
}

QString Dictionary::Lookup(const QString& key, const QString& fallback) const {
    const int i = Find(key);
    if (i < 0) return fallback;
    return shared_ ? ValueView(i).toString() : entries_[i].value;
}

void Dictionary::SetValue(const QString& key, const QString& value) {
    // Find runs before Own because Own keeps entry order, so i stays valid afterwards.
    const int i = Find(key);
    Own();
    if (i >= 0) {
        entries_[i].value = value;
        return;
    }
    entries_.append(Entry{key, value});
    // The new entry is last, at Count() - 1. An index not yet built will include it when it is
    // built.
    if (indexed_) index_.insert(Fold(key), Count() - 1);
}

void Dictionary::Remove(const QString& key) {
    const int i = Find(key);
    if (i < 0) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    Own();
    entries_.removeAt(i);
    // Removing an entry shifts every later index down by one, so the hash is dropped and rebuilt
    // on the next large lookup.
    index_.clear();
    indexed_ = false;
}

void Dictionary::Clear() {
    shared_.reset();
    sharedCount_ = 0;
    entries_.clear();
    index_.clear();
    indexed_ = false;
}

QString Dictionary::Key(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return shared_ ? KeyView(index).toString() : entries_[index].key;
}

QString Dictionary::ValueAt(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return shared_ ? ValueView(index).toString() : entries_[index].value;
}

QList<QString> Dictionary::Keys() const {
    QList<QString> keys;
    keys.reserve(Count());
    for (int i = 0; i < Count(); ++i) keys.append(Key(i));
    return keys;
}

bool Dictionary::operator==(const Dictionary& other) const {
    // Key spelling counts here: "Name" and "name" make the dictionaries differ even though lookups
    // treat them alike.
    if (!shared_ && !other.shared_) return entries_ == other.entries_;
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (KeyView(i) != other.KeyView(i) || ValueView(i) != other.ValueView(i)) return false;
    return true;
}

} // namespace framework
