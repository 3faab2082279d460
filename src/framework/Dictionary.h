#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace framework {

// One text whose parts are the keys and values of many dictionaries (a
// questionnaire file read at once): those dictionaries refer to their stretches
// of it instead of holding copies, until one of them is changed. A slice is
// counted from the start of its dictionary's stretch.
struct SharedDictionaryText {
    struct Slice {
        qint32 keyAt = 0, keyLength = 0, valueAt = 0, valueLength = 0;
    };
    QString text;
    std::vector<Slice> slices;
};

// A table from text keys to text values. Keys match without regard to case and
// are enumerated in the order they were first added; replacing the value of a key
// keeps the entry where it was and keeps the spelling the key was first given.
class Dictionary {
public:
    Dictionary() = default;
    // A dictionary whose entries are slices [first, first + count) of shared, each
    // counted from index at of shared->text. The slices must hold distinct keys
    // (letter case ignored) and lie inside the text. Neither the text nor these
    // slices may change after; more slices may be added to shared.
    // sourceLength, when not -1, says that the stretch of that length from at is
    // the text form of these entries (see SharedSource).
    Dictionary(std::shared_ptr<const SharedDictionaryText> shared, qsizetype at, qint32 first, qint32 count,
               qsizetype sourceLength = -1);

    int Count() const { return shared_ ? sharedCount_ : static_cast<int>(entries_.size()); }
    bool HasKey(const QString& key) const;

    // The value stored under key; throws KeyNotFoundException when there is none.
    QString Value(const QString& key) const;
    // The value stored under key without a copy, valid until the dictionary
    // changes; throws KeyNotFoundException when there is none.
    QStringView ValueViewOf(const QString& key) const;
    // The value stored under key, or fallback when there is none.
    QString Lookup(const QString& key, const QString& fallback = QString()) const;
    void SetValue(const QString& key, const QString& value);
    // Removes the entry of key; throws KeyNotFoundException when there is none.
    void Remove(const QString& key);
    void Clear();

    // The key and value at an index of the enumeration order (0-based);
    // throw OutOfBoundsException outside 0 .. Count()-1.
    QString Key(int index) const;
    QString ValueAt(int index) const;
    QList<QString> Keys() const;
    // The key and value at a valid index, without a copy (for readers and writers
    // of large documents that walk every entry); valid until the dictionary changes.
    QStringView KeyView(int index) const {
        if (!shared_) return entries_[index].key;
        const SharedDictionaryText::Slice& s = shared_->slices[size_t(sharedFirst_ + index)];
        return QStringView(shared_->text).sliced(sharedAt_ + s.keyAt, s.keyLength);
    }
    QStringView ValueView(int index) const {
        if (!shared_) return entries_[index].value;
        const SharedDictionaryText::Slice& s = shared_->slices[size_t(sharedFirst_ + index)];
        return QStringView(shared_->text).sliced(sharedAt_ + s.valueAt, s.valueLength);
    }
    // Whether the entries are still slices of a shared text (none has changed).
    bool IsShared() const { return shared_ != nullptr; }
    // While the entries are shared and unchanged, the stretch of the shared text
    // that their reader marked as their text form; a null view otherwise.
    QStringView SharedSource() const {
        if (!shared_ || sourceLength_ < 0) return QStringView();
        return QStringView(shared_->text).sliced(sharedAt_, sourceLength_);
    }

    // Calls f(key, value) for every entry in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        if (shared_) {
            for (int i = 0; i < sharedCount_; ++i) f(KeyView(i).toString(), ValueView(i).toString());
            return;
        }
        for (const Entry& e : entries_) f(e.key, e.value);
    }

    // The same entries in the same order, keys spelt alike.
    bool operator==(const Dictionary& other) const;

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
    static QString Fold(QStringView key) { return key.toString().toCaseFolded(); }
    int Find(const QString& key) const;
    // Copies the shared entries into entries_ before a change.
    void Own();

    QList<Entry> entries_;
    mutable QHash<QString, int> index_;
    mutable bool indexed_ = false;
    // While set, the entries are these slices and entries_ is empty.
    std::shared_ptr<const SharedDictionaryText> shared_;
    qsizetype sharedAt_ = 0;
    qsizetype sourceLength_ = -1;
    qint32 sharedFirst_ = 0, sharedCount_ = 0;
};

// Whether a and b, of one length, are the same text (for short texts such as
// keys, compared here).
inline bool SameUnits(QStringView a, QStringView b) {
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Whether a and b are the same text, letter case ignored as Qt ignores it
// (letters of ASCII are compared without a call into Qt).
bool SameIgnoringCase(QStringView a, QStringView b);

// The index among keys 0 .. count-1 (keyAt(i) gives key i as a QStringView, the
// keys differing from each other regardless of case) of key, letter case
// ignored; -1 when there is none. Case folding keeps a text's length, so only
// keys of the same length can match. Keys are mostly asked for in the spelling
// they were given, so that is looked for first; no other key can match then.
template <class KeyAt>
int FindKey(int count, QStringView key, KeyAt&& keyAt) {
    const qsizetype size = key.size();
    int sameLength = -1;
    for (int i = 0; i < count; ++i) {
        const QStringView k = keyAt(i);
        if (k.size() != size) continue;
        if (size == 0 || SameUnits(k, key)) return i;
        if (sameLength < 0) sameLength = i;
    }
    if (sameLength < 0) return -1;
    for (int i = sameLength; i < count; ++i)
        if (SameIgnoringCase(keyAt(i), key)) return i;
    return -1;
}

// Dictionaries the program shares by reference (a run's results) or that may be
// absent (nil) travel as this.
using DictionaryPtr = std::shared_ptr<Dictionary>;

inline DictionaryPtr NewDictionary() { return std::make_shared<Dictionary>(); }

} // namespace framework
