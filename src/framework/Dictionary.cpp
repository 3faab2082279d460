#include "framework/Dictionary.h"

#include "framework/RuntimeException.h"

#include <cstring>

namespace framework {

int Dictionary::Find(const QString& key) const {
    if (entries_.size() <= kLinearLimit) {
        // Case folding keeps a text's length, so only keys of the same length can
        // match. Keys are mostly asked for in the spelling they were given, so
        // that is looked for first; no other key can match then, as keys differ
        // from each other regardless of case.
        const qsizetype size = key.size();
        const QChar* const text = key.constData();
        for (int i = 0; i < Count(); ++i) {
            const QString& k = entries_[i].key;
            if (k.size() != size) continue;
            if (size == 0) return i;
            if (k.front() == text[0] && std::memcmp(k.constData(), text, size_t(size) * sizeof(QChar)) == 0)
                return i;
        }
        // Then regardless of case: only keys whose first characters fold alike.
        const QChar first = key.isEmpty() ? QChar() : key.front().toCaseFolded();
        for (int i = 0; i < Count(); ++i) {
            const QString& k = entries_[i].key;
            if (k.size() != size) continue;
            if (k.front() != key.front() && k.front().toCaseFolded() != first) continue;
            if (k.compare(key, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    if (!indexed_) {
        index_.clear();
        index_.reserve(entries_.size());
        for (int i = 0; i < Count(); ++i) index_.insert(Fold(entries_[i].key), i);
        indexed_ = true;
    }
    const auto it = index_.constFind(Fold(key));
    return it == index_.constEnd() ? -1 : *it;
}

bool Dictionary::HasKey(const QString& key) const { return Find(key) >= 0; }

QString Dictionary::Value(const QString& key) const {
    const int i = Find(key);
    if (i < 0) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    return entries_[i].value;
}

QString Dictionary::Lookup(const QString& key, const QString& fallback) const {
    const int i = Find(key);
    return i < 0 ? fallback : entries_[i].value;
}

void Dictionary::SetValue(const QString& key, const QString& value) {
    const int i = Find(key);
    if (i >= 0) {
        entries_[i].value = value;
        return;
    }
    entries_.append(Entry{key, value});
    if (indexed_) index_.insert(Fold(key), Count() - 1);
}

void Dictionary::AppendAbsent(const QString& key, const QString& value) {
    Q_ASSERT(Find(key) < 0);
    entries_.append(Entry{key, value});
    if (indexed_) index_.insert(Fold(key), Count() - 1);
}

void Dictionary::Remove(const QString& key) {
    const int i = Find(key);
    if (i < 0) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    entries_.removeAt(i);
    index_.clear();
    indexed_ = false;
}

void Dictionary::Clear() {
    entries_.clear();
    index_.clear();
    indexed_ = false;
}

QString Dictionary::Key(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return entries_[index].key;
}

QString Dictionary::ValueAt(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return entries_[index].value;
}

void Dictionary::SetValueAt(int index, const QString& value) {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    entries_[index].value = value;
}

QList<QString> Dictionary::Keys() const {
    QList<QString> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.append(e.key);
    return keys;
}

} // namespace framework
