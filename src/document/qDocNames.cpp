// Column and section names: finding items and sections by name, free default
// names, the check for column names used twice, and an item's column inside an
// iterating section.
//
// Names are compared without regard to case, as the results dictionary compares
// its keys: two columns that differ only in case would share one entry of the
// results and one column of the data file.

#include <QSet>

#include <optional>
#include <vector>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Strings.h"

using framework::EqualsNoCase;
using framework::Str;

namespace {

// The numbers n for which prefix followed by n in decimal is one of the names
// given, compared as EqualsNoCase compares them, gathered in one pass over the
// names: the free default names are then found without a search of every name
// for each number tried. Only the numbers up to one more than the names given
// can be the lowest free one, so only those are kept.
class NumberedNames {
public:
    NumberedNames(QLatin1StringView prefix, qsizetype names) : prefix_(prefix), used_(size_t(names) + 2, false) {}

    void Add(const QString& name) {
        const qsizetype digits = name.size() - prefix_.size();
        // Decimal without leading zeros, as Str writes a number from 1 up.
        if (digits < 1 || digits > 18) return;
        qint64 n = 0;
        for (qsizetype i = prefix_.size(); i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            if (c < u'0' || c > u'9') return;
            n = n * 10 + (c - u'0');
        }
        if (name[prefix_.size()] == u'0' || n >= qint64(used_.size())) return;
        // No character folds to a digit, and letter case is ignored place by place:
        // the name is prefix + n exactly when its first part is the prefix.
        if (QStringView(name).first(prefix_.size()).compare(prefix_, Qt::CaseInsensitive) != 0) return;
        used_[size_t(n)] = true;
    }

    // The lowest number from 1 up that no name given so far uses, which from
    // now on counts as used.
    QString Take() {
        while (next_ < qint64(used_.size()) && used_[size_t(next_)]) ++next_;
        if (next_ == qint64(used_.size())) used_.push_back(false);
        used_[size_t(next_)] = true;
        return prefix_ + Str(next_);
    }

private:
    QLatin1StringView prefix_;
    std::vector<bool> used_;
    qint64 next_ = 1;  // no number below it is free
};

const QLatin1StringView kColumnPrefix("Untitled ");
const QLatin1StringView kSectionPrefix("Section ");

qsizetype ItemCount(const QList<qSectionPtr>& sections) {
    qsizetype count = 0;
    for (const qSectionPtr& section : sections) count += section->Items.size();
    return count;
}

NumberedNames ColumnNumbers(const QList<qSectionPtr>& sections) {
    NumberedNames numbers(kColumnPrefix, ItemCount(sections));
    for (const qSectionPtr& section : sections)
        for (const qItemPtr& item : section->Items) numbers.Add(item->ColumnName);
    return numbers;
}

// A set of names that ignores letter case as QString::toCaseFolded does (each
// character folded on its own), without a folded copy of any name: the names
// are held as views, which must stay valid and unchanged while the set is used.
class FoldedNameSet {
public:
    explicit FoldedNameSet(qsizetype expected) {
        size_t size = 16;
        while (size < size_t(expected) * 2) size *= 2;
        slots_.resize(size);
    }

    // Adds name; false when the set held it already.
    bool Insert(QStringView name) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        const quint32 hash = Hash(name);
        Slot& slot = Find(name, hash);
        if (slot.text != nullptr) return false;
        // An empty name is held as a view of something, so that its slot is taken.
        slot = Slot{name.isNull() ? u"" : name.utf16(), qint32(name.size()), hash};
        ++count_;
        return true;
    }

private:
    struct Slot {
        const char16_t* text = nullptr;  // nullptr: empty
        qint32 size = 0;
        quint32 hash = 0;
    };

    // The slot that holds name, or the empty one where it would go.
    Slot& Find(QStringView name, quint32 hash) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.text == nullptr
                || (slot.hash == hash && slot.size == name.size()
                    && SameFolded(QStringView(slot.text, slot.size), name)))
                return slot;
        }
    }

    // The character of text at i (a pair of surrogates as one) folded; *i moves past it.
    static char32_t FoldedAt(QStringView text, qsizetype* i) {
        char32_t c = text[*i].unicode();
        ++*i;
        if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
        if (QChar::isHighSurrogate(c) && *i < text.size() && text[*i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[(*i)++].unicode());
        return QChar::toCaseFolded(c);
    }

    static quint32 Hash(QStringView text) {
        quint64 h = 14695981039346656037ull;
        for (qsizetype i = 0; i < text.size();) h = (h ^ FoldedAt(text, &i)) * 1099511628211ull;
        return quint32(h ^ (h >> 32));
    }

    static bool SameFolded(QStringView a, QStringView b) {
        // Folding keeps the length of every character.
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0, j = 0; i < a.size();) {
            if (FoldedAt(a, &i) != FoldedAt(b, &j) || i != j) return false;
        }
        return true;
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.text != nullptr) Find(QStringView(slot.text, slot.size), slot.hash) = slot;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace

// ---- qDoc -----------------------------------------------------------------------------

qItemPtr qDoc::FindColumnName(const QString& name) {
    for (const qSectionPtr& section : Sections) {
        for (const qItemPtr& item : section->Items) {
            if (EqualsNoCase(item->ColumnName, name)) return item;
        }
    }
    return nullptr;
}

qSectionPtr qDoc::FindSectionName(const QString& name) {
    for (const qSectionPtr& section : Sections) {
        if (EqualsNoCase(section->Title, name)) return section;
    }
    return nullptr;
}

// "Untitled " and the lowest number from 1 up that no column name uses.
QString qDoc::UniqueColumnName() { return ColumnNumbers(Sections).Take(); }

// "Section " and the lowest number from 1 up that no section title uses.
QString qDoc::UniqueSectionName() {
    NumberedNames numbers(kSectionPrefix, Sections.size());
    for (const qSectionPtr& section : Sections) numbers.Add(section->Title);
    return numbers.Take();
}

void qDoc::MakeColumnNamesUnique(const framework::Answerer& rename, framework::Report& report) {
    MakeColumnNamesUnique(QList<const qItem*>(), rename, report);
}

void qDoc::MakeColumnNamesUnique(const QList<const qItem*>& copies, const framework::Answerer& rename,
                                 framework::Report& report) {
    report.Catching("qDoc.MakeColumnNamesUnique.", [&] {
        // The order of the check: every item in document order, except that the
        // given copies come after all the others. Of the items that share a name the
        // first in this order keeps it; each later one is offered a new name.
        const QSet<const qItem*> copySet(copies.begin(), copies.end());
        QList<qItem*> order;
        QList<qItem*> copiesInOrder;
        for (const qSectionPtr& section : Sections)
            for (const qItemPtr& item : section->Items)
                (copySet.contains(item.get()) ? copiesInOrder : order).append(item.get());
        order += copiesInOrder;

        // The names of the items checked so far, as they stand after the check
        // (an item is checked once, so its name no longer changes once it is here).
        FoldedNameSet usedNames(order.size());
        // The free "Untitled" names. A new name is only ever added (the name an
        // item gives up stays with the earlier item that made it give it up), so
        // each is the lowest free one at the moment it is given.
        std::optional<NumberedNames> untitled;
        for (qItem* const checked : order) {
            qItem& item = *checked;
            if (usedNames.Insert(item.ColumnName) || item.ColumnName.isEmpty()) continue;
            const QString message = QStringLiteral("\"") + item.ColumnName +
                                    QStringLiteral("\" is used more than once as a column name. "
                                                   "Would you like to rename this item?");
            if (rename && rename(framework::Question{QStringLiteral("Rename Column"), message})) {
                if (!untitled) untitled.emplace(ColumnNumbers(Sections));
                item.SetColumnName(untitled->Take());
                usedNames.Insert(item.ColumnName);
            }
        }
    });
}

// ---- qItem ----------------------------------------------------------------------------------

QString qItem::GetColumnName() {
    // Once its section has iterated (it has an iteration row), each data row gets a
    // column of its own. The row stays after the run, and so does the suffix.
    if (ColumnName.isEmpty() || MySection == nullptr || !MySection->pIterationRow) return ColumnName;
    return ColumnName + QStringLiteral("_") + Str(MySection->pCurrentIterationRow);
}

void qItem::SetColumnName(const QString& name) {
    ColumnName = name;
    Settings->SetValue(QStringLiteral("ColumnName"), name);
}
