#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "framework/Control.h"
#include "editor/RowDragView.h"
#include "framework/ControlRecord.h"

class qDoc;
class qSection;
class qItem;
class StructureModel;
using qSectionPtr = std::shared_ptr<qSection>;
using qItemPtr = std::shared_ptr<qItem>;

// The editor's outline of a questionnaire: a folder row per section, in
// document order, and beneath each expanded section a row per item. It is the
// editor's only selection: commands read it through the selection queries and
// end by rebuilding it with UpdateList. Rows stand as the document stood at the
// last rebuild; each carries its key ("s" or "s,i", counted from 0) in the
// hidden fourth column.
//
// Rows count the rows on show, from 0 at the top: a collapsed section's items
// have none. Several rows may be selected; the current row (ListIndex) is the
// first selected one, -1 when none is.
//
// What the list does itself: it keeps every section's expanded state in the
// document (the section's "disclosed" setting) as the author opens and closes
// it, without marking the document changed; it records the selection in the
// document's focus flags at every mouse press, so that the next rebuild selects
// the same row again; it moves a dragged row (a single selected row, only
// within this list) with qDoc::Move, marks the document changed, rebuilds and
// takes one undo snapshot. What it leaves to its window: EditSelected,
// DeleteSelection and Rebuilt below.
class StructureList : public RowDragView, public framework::Control {
public:
    explicit StructureList(QWidget* parent);
    ~StructureList() override;

    // The list's design record: a Custom record that makes a StructureList,
    // locked to all four edges, with the list's help tag.
    static framework::RecordOf<StructureList> Record(const QString& name, const QRect& place);

    QWidget* Widget() override { return this; }

    // ---- the document -------------------------------------------------------
    // The document shown (owned by the window); nullptr shows nothing. Takes
    // effect at the next UpdateList.
    void SetDocument(qDoc* doc) { doc_ = doc; }
    qDoc* Document() const { return doc_; }
    // Throws every row away and builds them again from the document: the
    // disclosed sections expanded, the row whose section or item has the focus
    // flag selected (the last such row; none when it is hidden in a collapsed
    // section). Raises Rebuilt.
    void UpdateList();

    // ---- rows ---------------------------------------------------------------------
    int ListCount() const;
    // A cell's text; out of range: empty.
    QString Cell(int row, int column) const;
    QString RowKey(int row) const { return Cell(row, 3); }
    // A section row (a folder row).
    bool RowIsFolder(int row) const;
    bool Expanded(int row) const;
    // Opens or closes a section row as its disclosure triangle does.
    void SetExpanded(int row, bool expanded);
    int ListIndex() const;
    // Makes row the current and only selected row; -1 selects none.
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;

    // ---- selection queries ------------------------------------------------------
    // The section of the current row, whichever kind it is; -1 when none.
    int CurrentSectionIndex() const;
    // The item of the current row when it is the only selected row; else -1.
    int CurrentItemIndex() const;
    // A single section row is selected.
    bool IsSectionSelected() const;
    // The document's section and item at those indexes; nullptr when there is
    // none (nothing suitable selected, or the document no longer has it).
    qSectionPtr CurrentSection() const;
    qItemPtr CurrentItem() const;

    // ---- gestures, as the list's own events run them -------------------------------
    // A mouse press in the list, before the list handles it: the selection goes
    // into the document's focus flags.
    void MouseDown();
    // A click on a cell at x pixels from the column's left edge: within the last
    // 14 pixels of column 0 it is a click on the row's edit icon, which makes the
    // row the only selected one and raises EditSelected. True when it was.
    bool CellClick(int row, int column, int x);
    // A drag starts from row: allowed only while exactly one row is selected.
    bool DragRow(int row);
    // The dragged row is dropped so that the list would place it at row
    // newPosition: the row just above the drop (a section dragged upward: the
    // row just below it) decides where it goes in the document.
    void DragReorderRows(int newPosition);
    // The dragged row is dropped into the gap above row gap (ListCount: below
    // the last row).
    void DropAtGap(int gap);
    // The row a drag started from.
    int RowBeingDragged = -1;

    // ---- painting ---------------------------------------------------------------------
    // The colour a row is filled with, and its text colour.
    QColor RowColor(int row) const;
    QColor RowTextColor(int row) const;

    // ---- events for the window ---------------------------------------------------------
    // The author asks to edit the selected row (edit icon, double click, Return
    // with a row selected).
    std::function<void()> EditSelected;
    // The author pressed backspace (with Shift held: shiftDown) to delete the
    // selected rows; the window asks first.
    std::function<void(bool shiftDown)> DeleteSelection;
    // The list was rebuilt (the window names itself after the document folder).
    std::function<void()> Rebuilt;

    // The list's help tag.
    static const QString kHelpTag;

protected:
    void ApplyDesign(const framework::ControlRecord& record) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool OwnDrag(const QDropEvent* event) const override;
    int ShownRow(const QModelIndex& index) const override { return RowOf(index); }
    int ShownRows() const override { return ListCount(); }
    void DroppedAtGap(int gap) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class StructureDelegate;
    QModelIndex IndexOfRow(int row) const;
    int RowOf(const QModelIndex& index) const;
    void SectionExpanded(const QModelIndex& index);
    void SectionCollapsed(const QModelIndex& index);
    void Relayout() const;

    StructureModel* model_;
    qDoc* doc_ = nullptr;
    bool rebuilding_ = false;
    // The row of each section, recomputed after a rebuild, an expansion or a
    // collapse; and the current row, after a change of selection too.
    mutable std::vector<int> sectionRow_;
    mutable int rowCount_ = 0;
    mutable bool rowsStale_ = true;
    mutable int currentRow_ = -1;
    mutable bool currentStale_ = true;
};
