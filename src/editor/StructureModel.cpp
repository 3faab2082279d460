/*
 * Keeps a copy of each section's and item's texts as a two-level Qt item model, with sections as
 * top-level rows, each item a child row of its section, and four columns. An index's internal id
 * tells the levels apart: 0 for a section row, the section's number plus 1 for an item row, so
 * SectionOf and ItemOf read both back from any index. Rebuild copies the document's texts in. It
 * resets the model when the document's shape changed, and otherwise tells views only the row
 * ranges whose texts changed. Drags carry the rows' keys under kMimeType.
 */
#include "editor/StructureModel.h"

#include <QMimeData>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"

const QString StructureModel::kMimeType = QStringLiteral("application/x-quandrix-structure-row");

StructureModel::StructureModel(QObject* parent) : QAbstractItemModel(parent) {
    Headings = {QStringLiteral("Item Type"), QStringLiteral("Column"), QStringLiteral("Description"),
                QStringLiteral("Info")};
}

namespace {

const QString kNone;

// True when the texts differ; the sharing test answers at once for a string still sharing the
// document's data, with no characters compared.
bool Differs(const QString& kept, const QString& now) { return !kept.isSharedWith(now) && kept != now; }

// A row's text taken from its section or item; true when it changed. The text
// is taken even when it is equal, so that no row holds on to the text of a
// section or item the document has let go of.
bool Take(QString& kept, const QString& now) {
    const bool changed = Differs(kept, now);
    kept = now;
    return changed;
}

// Rows whose texts changed are told one range a section; telling more ranges
// than this costs more than making the rows again.
constexpr int kChangedRangesLimit = 32;

} // namespace

// True when the document has as many sections as the kept rows, and each section as many items; a
// null section counts as having none.
bool StructureModel::SameShape(const qDoc& doc) const {
    if (size_t(doc.Sections.size()) != sections_.size()) return false;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const qSectionPtr& section = doc.Sections[qsizetype(s)];
        if (size_t(section ? section->Items.size() : 0) != sections_[s].items.size()) return false;
    }
    return true;
}

// Counts the ranges Rebuild would report: one for each section with any changed item (its scan
// stops at the first such item), plus one for all section rows together if any title or
// description changed. The outer loop stops once the count passes the limit, as the caller only
// tests that. Example: items changed in sections 2 and 5 and a title in section 0 gives 3.
int StructureModel::ChangedRanges(const qDoc& doc) const {
    int ranges = 0;
    bool sectionRows = false;
    for (size_t s = 0; s < sections_.size() && ranges <= kChangedRangesLimit; ++s) {
        const SectionRow& row = sections_[s];
        const qSection* section = doc.Sections[qsizetype(s)].get();
        sectionRows = sectionRows || Differs(row.title, section ? section->Title : kNone)
                      || Differs(row.description, section ? section->Description : kNone);
        for (size_t i = 0; i < row.items.size(); ++i) {
            const ItemRow& itemRow = row.items[i];
            // Indexes by the kept item count, which SameShape must just have matched to the
            // document; a null section has no kept items, so this line is not reached for it.
            const qItem* item = section->Items[qsizetype(i)].get();
            if (Differs(itemRow.type, item ? item->ItemType : kNone)
                || Differs(itemRow.column, item && item->RecordResponse ? item->ColumnName : kNone)
                || Differs(itemRow.description, item ? item->Description : kNone)) {
                ++ranges;
                break;
            }
        }
    }
    return ranges + (sectionRows ? 1 : 0);
}

// Returns true when it reset. A reset comes from the caller's flag, a null document, a change of
// shape, or more than kChangedRangesLimit changed ranges; otherwise the rows stay and views hear
// dataChanged.
bool StructureModel::Rebuild(const qDoc* doc, bool reset) {
    reset = reset || doc == nullptr || !SameShape(*doc) || ChangedRanges(*doc) > kChangedRangesLimit;
    if (reset) beginResetModel();
    if (doc == nullptr) {
        sections_.clear();
    } else {
        // The rows' storage is kept and their texts replaced, so that a rebuild
        // costs no memory handed out and back for every row.
        sections_.resize(size_t(doc->Sections.size()));
        int changedFrom = -1, changedTo = -1;  // section rows whose texts changed
        for (size_t s = 0; s < sections_.size(); ++s) {
            SectionRow& row = sections_[s];
            const qSection* section = doc->Sections[qsizetype(s)].get();
            bool changed = Take(row.title, section ? section->Title : kNone);
            changed |= Take(row.description, section ? section->Description : kNone);
            row.items.resize(section ? size_t(section->Items.size()) : 0);
            // On a reset the views reread every row, so no ranges are gathered.
            if (!reset && changed) {
                if (changedFrom < 0) changedFrom = int(s);
                changedTo = int(s);
            }
            int itemsFrom = -1, itemsTo = -1;
            for (size_t i = 0; i < row.items.size(); ++i) {
                ItemRow& itemRow = row.items[i];
                const qItem* item = section->Items[qsizetype(i)].get();
                bool itemChanged = Take(itemRow.type, item ? item->ItemType : kNone);
                itemChanged |= Take(itemRow.column, item && item->RecordResponse ? item->ColumnName : kNone);
                itemChanged |= Take(itemRow.description, item ? item->Description : kNone);
                if (!reset && itemChanged) {
                    if (itemsFrom < 0) itemsFrom = int(i);
                    itemsTo = int(i);
                }
            }
            // One range per section, from its first to its last changed item and across all
            // columns, unchanged items between them included: items 1 and 4 changed reports rows 1
            // to 4.
            if (itemsFrom >= 0)
                emit dataChanged(ItemIndex(int(s), itemsFrom), ItemIndex(int(s), itemsTo).siblingAtColumn(kColumns - 1));
        }
        // All section rows are told as one range: changes in sections 0 and 3 report rows 0 to 3.
        if (changedFrom >= 0) emit dataChanged(index(changedFrom, 0), index(changedTo, kColumns - 1));
    }
    if (reset) endResetModel();
    return reset;
}

int StructureModel::ItemCount(int section) const {
    if (section < 0 || section >= SectionCount()) return 0;
    return int(sections_[size_t(section)].items.size());
}

QModelIndex StructureModel::SectionIndex(int section) const { return index(section, 0); }

// ItemCount gives 0 for a bad section, so an out-of-range section or item both yield an invalid
// index.
QModelIndex StructureModel::ItemIndex(int section, int item) const {
    if (item < 0 || item >= ItemCount(section)) return {};
    // The id is the section plus 1, keeping 0 for section rows: ItemIndex(2, 5) is row 5 with id
    // 3.
    return createIndex(item, 0, quintptr(section) + 1);
}

int StructureModel::SectionOf(const QModelIndex& index) {
    if (!index.isValid()) return -1;
    // An item's section comes from its id: id 3 means section 2.
    return index.internalId() == 0 ? index.row() : int(index.internalId() - 1);
}

int StructureModel::ItemOf(const QModelIndex& index) {
    if (!index.isValid() || index.internalId() == 0) return -1;
    return index.row();
}

// The key kept in the hidden fourth column: section 1 alone gives "1", its item 4 gives "1,4".
QString StructureModel::Key(int section, int item) {
    if (item < 0) return QString::number(section);
    return QString::number(section) + QLatin1Char(',') + QString::number(item);
}

QModelIndex StructureModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= kColumns || row < 0) return {};
    if (!parent.isValid()) {
        if (row >= SectionCount()) return {};
        return createIndex(row, column, quintptr(0));
    }
    // Item rows have no children.
    if (parent.internalId() != 0) return {};
    if (row >= ItemCount(parent.row())) return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex StructureModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    // The parent is the section row at column 0, whose row is the id less 1.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int StructureModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return SectionCount();
    // Only a section's column-0 index has children.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return ItemCount(parent.row());
}

int StructureModel::columnCount(const QModelIndex&) const { return kColumns; }

bool StructureModel::hasChildren(const QModelIndex& parent) const {
    // Every section is a folder row, also one without items.
    if (!parent.isValid()) return !sections_.empty();
    return parent.internalId() == 0 && parent.column() == 0;
}

QString StructureModel::Text(const QModelIndex& index) const {
    const int s = SectionOf(index);
    const int i = ItemOf(index);
    if (s < 0 || s >= SectionCount()) return {};
    // Column 3 is made from the indexes, not kept; a section row has no column 1 text.
    if (index.column() == 3) return Key(s, i);
    const SectionRow& section = sections_[size_t(s)];
    if (i < 0) {
        switch (index.column()) {
        case 0: return section.title;
        case 2: return section.description;
        default: return {};
        }
    }
    // An index made before a rebuild may point past the section's items; it reads as empty.
    if (i >= int(section.items.size())) return {};
    const ItemRow& item = section.items[size_t(i)];
    switch (index.column()) {
    case 0: return item.type;
    case 1: return item.column;
    case 2: return item.description;
    default: return {};
    }
}

QVariant StructureModel::data(const QModelIndex& index, int role) const {
    // Only display text is served; any other role gets no value.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Text(index);
}

QVariant StructureModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section >= 0 && section < Headings.size() ? QVariant(Headings[section]) : QVariant();
}

Qt::ItemFlags StructureModel::flags(const QModelIndex& index) const {
    // Rows take no drops onto themselves: a drop falls between rows, on the list.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList StructureModel::mimeTypes() const { return {kMimeType}; }

// The dragged rows' keys, each followed by ';', as UTF-8; only column-0 indexes count, so a row
// selected across all columns is listed once. Example: section 0 and item 2 of section 1 give
// "0;1,2;".
QMimeData* StructureModel::mimeData(const QModelIndexList& indexes) const {
    auto* data = new QMimeData();
    QString keys;
    for (const QModelIndex& index : indexes)
        if (index.column() == 0) keys += Key(SectionOf(index), ItemOf(index)) + QLatin1Char(';');
    data->setData(kMimeType, keys.toUtf8());
    return data;
}

// Rows are only moved, both when dragged and when dropped.
Qt::DropActions StructureModel::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions StructureModel::supportedDragActions() const { return Qt::MoveAction; }
