#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace framework {

// A table from text keys to text values. Keys match without regard to case and
// are enumerated in the order they were first added; replacing the value of a key
// keeps the entry where it was and keeps the spelling the key was first given.
class Dictionary {
public:
    Dictionary() = default;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasKey(const QString& key) const;

    // The value stored under key; throws KeyNotFoundException when there is none.
    QString Value(const QString& key) const;
    // The value stored under key, or fallback when there is none.
    QString Lookup(const QString& key, const QString& fallback = QString()) const;
    void SetValue(const QString& key, const QString& value);
    // Removes the entry of key; throws KeyNotFoundException when there is none.
    void Remove(const QString& key);
    void Clear();
    // Makes room for count entries in all.
    void Reserve(int count) { entries_.reserve(count); }

    // The key and value at an index of the enumeration order (0-based);
    // throw OutOfBoundsException outside 0 .. Count()-1.
    QString Key(int index) const;
    QString ValueAt(int index) const;
    // Replaces the value at an index; throws OutOfBoundsException outside 0 .. Count()-1.
    void SetValueAt(int index, const QString& value);
    QList<QString> Keys() const;
    // The key and value at a valid index, without a copy (for readers and writers
    // of large documents that walk every entry).
    const QString& KeyRef(int index) const { return entries_[index].key; }
    const QString& ValueRef(int index) const { return entries_[index].value; }

    // Adds an entry at the end for a key the caller knows to be absent (no key
    // present matches it, letter case ignored): SetValue without the search.
    void AppendAbsent(const QString& key, const QString& value);
    // Calls f(key, value) for every entry in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Entry& e : entries_) f(e.key, e.value);
    }

    bool operator==(const Dictionary& other) const { return entries_ == other.entries_; }

private:
    struct Entry {
        QString key;
        QString value;
        bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
    };
    // Most dictionaries (the settings of one item) hold a dozen entries: those are
    // searched in place; larger ones (a run's results) get an index of folded keys,
    // built when first needed.
    static constexpr int kLinearLimit = 16;
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    int Find(const QString& key) const;

    QList<Entry> entries_;
    mutable QHash<QString, int> index_;
    mutable bool indexed_ = false;
};

// Dictionaries the program shares by reference (a run's results) or that may be
// absent (nil) travel as this.
using DictionaryPtr = std::shared_ptr<Dictionary>;

inline DictionaryPtr NewDictionary() { return std::make_shared<Dictionary>(); }

} // namespace framework
