#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace framework {
class Report;
}
class qDoc;
class qItem;
class qSection;
class StructureList;

// The editor window's editing commands, reached from its menus, its toolbar and
// the gestures of its structure list. Each command works on the window's
// document and its structure list, both held by reference: the document may be
// replaced or be nil (every command then does nothing).
//
// A command reads the selection before it changes anything and changes the
// document only through the document's own operations. Every change that can be
// undone marks the document changed, rebuilds the list and writes one undo
// snapshot, so that undoing step by step gives back each earlier questionnaire
// exactly. Collapsing and expanding only change how the outline shows and write
// no snapshot.
//
// Messages go through WindowUtils. No exception leaves a command: one raised
// inside (a record that cannot be written into the snapshot, a dialog whose
// settings cannot be taken over) is reported under the heading "Exception", the
// list is rebuilt so that its rows name what the document holds, and a change
// that may have been made counts as one.
class EditorCommands {
public:
    EditorCommands(qDoc*& doc, StructureList& list);

    // ---- adding -------------------------------------------------------------------
    // A new item of kind (an item kind's name) in the section of the current row,
    // after the selected item (at the end when the section's row alone is
    // selected, first when several rows are), once the author saves its editor.
    void AddItem(const QString& kind);
    // The Add Item submenu's entry of that index (0 to 8).
    void AddAnItem(int index);
    // The item kind an entry of the Add Item submenu adds, by its caption ("Video
    // / Audio" adds "Video"); empty for a caption of no entry.
    static QString KindOfAddItemCaption(const QString& caption);
    // A new section after the section of the current row (at the end when nothing
    // is selected), once the author saves the section editor.
    void AddSection();

    // ---- clipboard and structure ----------------------------------------------------
    // The selected sections, and the selected items whose section is not selected,
    // copied to the application's clipboard in list order.
    void CopySelection();
    // Copy, then delete the selection.
    void Cut();
    // The clipboard's items into the current section, its sections after it.
    void Paste();
    // Removes every selected section and item (without asking), bottom up.
    void DeleteSelection();
    // The toolbar's Delete: asks first unless shiftDown; deletes when confirmed.
    void ConfirmAndDeleteSelection(bool shiftDown);
    // The question Delete asks ("Delete"), unless shiftDown: true to delete.
    static bool DeleteConfirmed(bool shiftDown);
    // A copy of the selected section (or item) just before it.
    void Duplicate();

    // ---- dialogs ----------------------------------------------------------------------
    // The editor of the single selected section or item; nothing without one.
    void EditSelected();
    // Its conditions, or its timing; without a single selected row the author is
    // told to select one.
    void EditConditions();
    void EditTiming();
    // The questionnaire settings dialog.
    void EditSettings();

    // ---- undo ---------------------------------------------------------------------------
    void Undo();
    void Redo();

    // ---- outline ---------------------------------------------------------------------------
    // Expands (or collapses) every section, or only the selected section's row.
    void CollapseOrExpandSections(bool expand, bool all);
    void Collapse() { CollapseOrExpandSections(false, false); }
    void Expand() { CollapseOrExpandSections(true, false); }
    void CollapseAll() { CollapseOrExpandSections(false, true); }
    void ExpandAll() { CollapseOrExpandSections(true, true); }

    // ---- names ---------------------------------------------------------------------------
    // Offers to rename each column name used more than once.
    void CheckColumnNames();

    // ---- whether a command applies --------------------------------------------------------
    // Exactly one row selected: Add Item and its entries, Duplicate.
    bool CanAddItem() const;
    bool CanDuplicate() const;
    // One or more rows selected: Cut, Copy, Clear, Timing.
    bool CanCopy() const;
    bool CanCut() const;
    bool CanClear() const;
    bool CanEditTiming() const;
    // One or more rows selected and something on the clipboard.
    bool CanPaste() const;
    // A single section row selected.
    bool CanCollapse() const;
    bool CanExpand() const;
    // An earlier (a later) snapshot to step to.
    bool CanUndo() const;
    bool CanRedo() const;
    // Unsaved changes.
    bool CanSave() const;

    // The message shown when Conditions or Timing find no single selected row.
    static const QString kSelectFirst;

    // Writes doc's undo snapshot of a change just made and shows what report
    // holds then. A snapshot that cannot be written is told as the document
    // notes it, or, when it throws, under "Exception" ("This change cannot be
    // undone."); the change stands and nothing is thrown.
    static void SaveSnapshot(qDoc& doc, framework::Report& report);
    static void SaveSnapshot(qDoc& doc);

private:
    // The selected rows as (section, item) pairs, item -1 for a section row, in
    // list order (a section's row before its items' rows).
    std::vector<std::pair<int, int>> SelectedKeys() const;
    int SelCount() const;
    // Runs a command, giving it the report for the document's operations it
    // calls (it shows it as each returns). An exception is shown under the
    // command's name after what the report still held, the list rebuilt and,
    // when the command changes the document, the document counted as changed.
    void Run(const char* name, bool changesDocument, const std::function<void(framework::Report& report)>& command);
    // Rebuilds the list and writes the undo snapshot of a change.
    void Commit(framework::Report& report);
    // Runs the dialog of the single selected section or item (sectionEdit or
    // itemEdit); without one the author is told to select one first.
    void EditSelectedWith(const char* name, bool (qSection::*sectionEdit)(), bool (qItem::*itemEdit)());
    // The plain message box (one "OK").
    static void PlainMessage(const QString& message);

    qDoc*& doc_;
    StructureList& list_;
};
