#include "framework/Dictionary.h"

#include "framework/RuntimeException.h"

namespace framework {

bool Dictionary::HasKey(const QString& key) const { return index_.contains(Fold(key)); }

QString Dictionary::Value(const QString& key) const {
    const auto it = index_.constFind(Fold(key));
    if (it == index_.constEnd()) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    return entries_[*it].value;
}

QString Dictionary::Lookup(const QString& key, const QString& fallback) const {
    const auto it = index_.constFind(Fold(key));
    return it == index_.constEnd() ? fallback : entries_[*it].value;
}

void Dictionary::SetValue(const QString& key, const QString& value) {
    const QString folded = Fold(key);
    const auto it = index_.constFind(folded);
    if (it != index_.constEnd()) {
        entries_[*it].value = value;
        return;
    }
    index_.insert(folded, static_cast<int>(entries_.size()));
    entries_.append(Entry{key, value});
}

void Dictionary::Remove(const QString& key) {
    const auto it = index_.constFind(Fold(key));
    if (it == index_.constEnd()) throw KeyNotFoundException(QStringLiteral("Key not found: ") + key);
    entries_.removeAt(*it);
    Reindex();
}

void Dictionary::Clear() {
    entries_.clear();
    index_.clear();
}

QString Dictionary::Key(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return entries_[index].key;
}

QString Dictionary::ValueAt(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException(QStringLiteral("Dictionary index out of bounds"));
    return entries_[index].value;
}

QList<QString> Dictionary::Keys() const {
    QList<QString> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.append(e.key);
    return keys;
}

void Dictionary::Reindex() {
    index_.clear();
    for (int i = 0; i < Count(); ++i) index_.insert(Fold(entries_[i].key), i);
}

} // namespace framework
