#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class qDoc;

// The rows of the editor's structure list as the document stood at the last
// Rebuild: one row per section, in document order, holding one child row per
// item. The texts are taken at the rebuild and kept, so the rows never change
// under the view while the document is being edited; the next rebuild shows
// the edit. A row's key (column 3) is its place in the document at the
// rebuild: "s" for a section, "s,i" for an item, both counted from 0.
//
// An index's internal id is 0 for a section row and the section's index + 1
// for an item row; its row is the section's or the item's index.
class StructureModel : public QAbstractItemModel {
public:
    static constexpr int kColumns = 4;

    explicit StructureModel(QObject* parent = nullptr);

    // Takes the rows again from doc (nullptr: no rows). When doc has the
    // sections and items the rows stand for (the same number of each) and the
    // texts of only a few sections' rows differ, only their texts are taken
    // again, the rows changed told by dataChanged, and false is returned;
    // otherwise the rows are thrown away and made again within a reset of the
    // model, and true is returned.
    // With reset true the rows are made again in any case.
    bool Rebuild(const qDoc* doc, bool reset = false);

    // Whether the rows stand for as many sections as doc has, each with as many items.
    bool SameShape(const qDoc& doc) const;
    int SectionCount() const { return int(sections_.size()); }
    int ItemCount(int section) const;
    QModelIndex SectionIndex(int section) const;
    QModelIndex ItemIndex(int section, int item) const;
    // The section of an index, and its item (-1 for a section row); -1, -1 for
    // an invalid index.
    static int SectionOf(const QModelIndex& index);
    static int ItemOf(const QModelIndex& index);
    static QString Key(int section, int item);

    // ---- QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows are dragged only within the list: what a drag carries names no row
    // another list could take.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // The heading of each column.
    QStringList Headings;
    // What a drag of the list carries.
    static const QString kMimeType;

private:
    struct ItemRow {
        QString type;
        QString column;
        QString description;
    };
    struct SectionRow {
        QString title;
        QString description;
        std::vector<ItemRow> items;
    };
    QString Text(const QModelIndex& index) const;
    // How many ranges of rows Rebuild would tell changed (counted up to a little
    // more than it tells at most).
    int ChangedRanges(const qDoc& doc) const;

    std::vector<SectionRow> sections_;
};
