/*
 * Carries out the editor window's commands on the window's document and structure list. Each
 * public command passes its work to Run, which builds a Report, calls the command through
 * report.Catching, shows the report and, on the path that does not return early, marks a changing
 * command's document Dirty and rebuilds the list. Commands that alter the document end with
 * Commit: the list is rebuilt first, then one undo snapshot is written through SaveSnapshot. Copy
 * and Delete walk the sorted (section, item) pairs from SelectedKeys, while the other commands use
 * the list's current section and item. The Can functions read the same selection count, document
 * and clipboard so menus can be enabled to match.
 */
#include "editor/EditorCommands.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "document/ItemKinds.h"
#include "document/Scrap.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "editor/StructureList.h"
#include "editor/StructureModel.h"
#include "framework/MessageSeam.h"
#include "framework/Reporting.h"
#include "framework/WindowUtils.h"

// Shown through PlainMessage by EditSelectedWith when neither a section row nor an item is
// current.
const QString EditorCommands::kSelectFirst = QStringLiteral("You need to select a section or item first.");

namespace {

// Every column name of the document, in document order.
QStringList ColumnNames(const qDoc& doc) {
    // Null sections are skipped, and a null item adds an empty name, so the lists taken before and
    // after a rename line up position by position.
    QStringList names;
    for (const qSectionPtr& section : doc.Sections)
        if (section)
            for (const qItemPtr& item : section->Items) names.append(item ? item->ColumnName : QString());
    return names;
}

} // namespace

// doc_ is a reference to the window's own pointer, so a document swapped in by the window is seen
// here without rebinding.
EditorCommands::EditorCommands(qDoc*& doc, StructureList& list) : doc_(doc), list_(list) {}

// ---- helpers ---------------------------------------------------------------------------

std::vector<std::pair<int, int>> EditorCommands::SelectedKeys() const {
    std::vector<std::pair<int, int>> keys;
    const QItemSelectionModel* selection = list_.selectionModel();
    if (selection == nullptr) return keys;
    // selectedRows gives one index per selected row, whichever cells are selected.
    const QModelIndexList rows = selection->selectedRows();
    keys.reserve(size_t(rows.size()));
    for (const QModelIndex& index : rows) {
        const int section = StructureModel::SectionOf(index);
        // Rows that name no section are skipped.
        if (section < 0) continue;
        const int item = StructureModel::ItemOf(index);
        // An item of a closed section has no row on show.
        if (item >= 0 && !list_.isExpanded(index.parent())) continue;
        keys.emplace_back(section, item);
    }
    // List order: sections in order, each section's row before its items' rows.
    std::sort(keys.begin(), keys.end());
    // Pairs sort by section, then by item, with -1 first. Example: (2,0), (1,-1), (2,-1) becomes
    // (1,-1), (2,-1), (2,0), and duplicates are then dropped.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

int EditorCommands::SelCount() const { return list_.SelCount(); }

void EditorCommands::Run(const char* name, bool changesDocument,
                         const std::function<void(framework::Report& report)>& command) {
    // Without a document, no report is made and nothing is shown.
    if (doc_ == nullptr) return;
    framework::Report report;
    // The failure heading is the command's name plus a period, e.g. "wndOverview.AddItem.".
    if (report.Catching(framework::Failure(QString::fromLatin1(name) + QLatin1Char('.')).WithTextIfAny(),
                        [&] { command(report); })) {
        WindowUtils::ShowReport(report);
        return;
    }
    // What the document holds now is what the list must name; a change may
    // have been made before the failure.
    if (changesDocument && doc_ != nullptr) doc_->Dirty = true;
    WindowUtils::ShowReport(report);
    // An exception from the rebuild is swallowed, so Run itself never throws.
    try {
        list_.UpdateList();
    } catch (...) {
    }
}

void EditorCommands::Commit(framework::Report& report) {
    // The list is rebuilt before the snapshot is written. If UpdateList throws, no snapshot is
    // written and the exception goes back to Run's Catching.
    list_.UpdateList();
    SaveSnapshot(*doc_, report);
}

void EditorCommands::SaveSnapshot(qDoc& doc, framework::Report& report) {
    // The change stands; only its snapshot may be missing.
    report.Catching(framework::Failure("qDoc.UndoSave.").WithText(QStringLiteral("\nThis change cannot be undone.")),
                    [&] { doc.UndoSave(report); });
    // The report is shown even when the snapshot succeeded, since it may still hold notes from the
    // command's earlier steps.
    WindowUtils::ShowReport(report);
}

// Gives callers without a report of their own a fresh one.
void EditorCommands::SaveSnapshot(qDoc& doc) {
    framework::Report report;
    SaveSnapshot(doc, report);
}

void EditorCommands::PlainMessage(const QString& message) {
    // There is a single "OK" button that is both default and cancel, and the answer is ignored.
    framework::MessageRequest request;
    request.kind = framework::MessageKind::Other;
    request.message = message;
    request.buttons = {QStringLiteral("OK")};
    request.defaultButton = 0;
    request.cancelButton = 0;
    framework::MessageSeam::Get().Ask(request);
}

// ---- adding ----------------------------------------------------------------------------

QString EditorCommands::KindOfAddItemCaption(const QString& caption) {
    // An entry is captioned with its kind's name unless the kind has a caption of its own.
    for (const ItemKind& kind : ItemKinds::All())
        if (kind.addItemCaption == caption || kind.name == caption) return kind.name;
    // The first kind in ItemKinds::All order that matches wins. Any caption no kind matches gives
    // an empty string.
    return QString();
}

void EditorCommands::AddAnItem(int index) {
    // Indexes outside 0 to kCount - 1 are ignored.
    if (index < 0 || index >= ItemKinds::kCount) return;
    AddItem(ItemKinds::All()[size_t(index)].name);
}

void EditorCommands::AddItem(const QString& kind) {
    Run("wndOverview.AddItem", true, [&](framework::Report& report) {
        const qSectionPtr section = list_.CurrentSection();
        if (!section) {
            WindowUtils::NoteMsg(QStringLiteral("Please select a section..."),
                                 QStringLiteral("Cannot add an item if no section is selected."));
            return;
        }
        const int sectionIndex = list_.CurrentSectionIndex();
        const int itemIndex = list_.CurrentItemIndex();
        const bool sectionRow = list_.IsSectionSelected();

        // The new item takes the focus, so the rebuild selects its row.
        const auto item = std::make_shared<qItem>(section.get());
        // If Create fails, the discarded item's section link is cleared, and the focus is put back
        // on the row that was current.
        if (!item->Create(kind)) {
            // Nothing was added: the selection stays what it was.
            item->MySection = nullptr;
            doc_->FocusItem(sectionIndex, itemIndex);
            return;
        }
        const qsizetype count = section->Items.size();
        // Example for a section of 5 items: with the section row selected, the item goes in at 5.
        // With item 2 selected it goes in at 3. With item index -1 it goes in at 0. The clamp also
        // keeps an index past the end at count.
        const qsizetype at = sectionRow ? count : std::clamp<qsizetype>(qsizetype(itemIndex) + 1, 0, count);
        section->InsertItem(at, item);
        // The section is expanded so the new item's row is on show once the list is rebuilt.
        section->Expand();
        Commit(report);
    });
}

void EditorCommands::AddSection() {
    Run("wndOverview.AddSection", true, [&](framework::Report& report) {
        const int current = list_.CurrentSectionIndex();
        const int itemIndex = list_.CurrentItemIndex();
        const auto section = std::make_shared<qSection>(doc_);
        if (!section->Edit()) {
            doc_->FocusItem(current, itemIndex);
            return;
        }
        const qsizetype count = doc_->Sections.size();
        // With no current section, the new section goes at the end. The min keeps a current index
        // past the end from inserting beyond count.
        const qsizetype at = current >= 0 ? std::min<qsizetype>(qsizetype(current) + 1, count) : count;
        doc_->InsertSection(at, section);
        // A new section is a change like any other: it can be undone on its own.
        Commit(report);
    });
}

// ---- clipboard and structure -----------------------------------------------------------------

void EditorCommands::CopySelection() {
    Run("wndOverview.CopySelection", false, [&](framework::Report& report) {
        const std::vector<std::pair<int, int>> keys = SelectedKeys();
        if (keys.empty()) {
            WindowUtils::ErrorMsg(QStringLiteral("Copy failed."), QStringLiteral("No section or item selected."));
            return;
        }
        QList<const qSection*> sections;
        QList<const qItem*> items;
        // Keys are sorted with a section's row before its items, so an item whose section row was
        // selected is skipped: the section already carries it.
        int lastSection = -1;  // the last selected section row
        for (const auto& [s, i] : keys) {
            // Indexes that no longer name a section are skipped.
            if (s >= doc_->Sections.size() || !doc_->Sections[s]) continue;
            const qSection& section = *doc_->Sections[s];
            if (i < 0) {
                // A section is copied with all its items, shown or not.
                sections.append(&section);
                lastSection = s;
            } else if (lastSection != s && i < section.Items.size() && section.Items[i]) {
                items.append(section.Items[i].get());
            }
        }
        Scrap::Current().Fill(sections, items, report);
        WindowUtils::ShowReport(report);
    });
}

void EditorCommands::Cut() {
    // Copy and delete each run under their own Run, so each gets its own report and list rebuild.
    CopySelection();
    DeleteSelection();
}

void EditorCommands::Paste() {
    Run("wndOverview.Paste", true, [&](framework::Report& report) {
        // The paste lands relative to the current section and item indexes. RepeatConfirming lets
        // the document ask the author about each conflict as it pastes.
        doc_->PasteScrap(list_.CurrentSectionIndex(), list_.CurrentItemIndex(), WindowUtils::RepeatConfirming(report),
                         report);
        WindowUtils::ShowReport(report);
        Commit(report);
    });
}

void EditorCommands::DeleteSelection() {
    Run("wndOverview.DeleteSelection", true, [&](framework::Report& report) {
        const std::vector<std::pair<int, int>> keys = SelectedKeys();
        // Bottom up: a removal shifts only what follows it.
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            if (it->second < 0)
                doc_->RemoveSection(it->first, report);
            else
                doc_->RemoveItem(it->first, it->second, report);
            // The report is shown after each removal, so every note appears next to the step that
            // raised it.
            WindowUtils::ShowReport(report);
        }
        // Commit runs even when nothing was selected, so the list is rebuilt and a snapshot is
        // written.
        Commit(report);
    });
}

bool EditorCommands::DeleteConfirmed(bool shiftDown) {
    // When shift is held, the short-circuit shows no dialog at all.
    return shiftDown || WindowUtils::ConfirmMsg(QStringLiteral("Delete"),
                                                QStringLiteral("Are you sure you want to delete the selection?\r\r"
                                                               "(Hold down shift to avoid this dialog in future.)"));
}

void EditorCommands::ConfirmAndDeleteSelection(bool shiftDown) {
    // The null check comes first so that no question is asked when there is no document.
    if (doc_ != nullptr && DeleteConfirmed(shiftDown)) DeleteSelection();
}

void EditorCommands::Duplicate() {
    Run("wndOverview.Duplicate", true, [&](framework::Report& report) {
        const int s = list_.CurrentSectionIndex();
        const int i = list_.CurrentItemIndex();
        if (s < 0) {
            WindowUtils::ErrorMsg(QStringLiteral("Duplicate failed."), QStringLiteral("No section or item selected."));
            return;
        }
        bool added = false;
        if (i < 0) {
            // DuplicateSection returns nothing, so a copy is detected by comparing the number of
            // sections before and after. The author may decline a confirmation and leave the count
            // unchanged.
            const qsizetype before = doc_->Sections.size();
            doc_->DuplicateSection(s, WindowUtils::RepeatConfirming(report), report);
            added = doc_->Sections.size() > before;
        } else if (s < doc_->Sections.size() && doc_->Sections[s]) {
            qSection& section = *doc_->Sections[s];
            const qsizetype before = section.Items.size();
            section.DuplicateItem(i, WindowUtils::RepeatConfirming(report), report);
            added = section.Items.size() > before;
        }
        WindowUtils::ShowReport(report);
        // The copy is a change to the questionnaire like any other.
        if (added) doc_->Dirty = true;
        // Commit runs whether or not a copy was added.
        Commit(report);
    });
}

// ---- dialogs ------------------------------------------------------------------------------

void EditorCommands::EditSelected() {
    Run("wndOverview.EditSelected", true, [&](framework::Report& report) {
        bool saved = false;
        // A section row opens the section editor. Any other selection opens the current item's
        // editor, if there is one.
        if (list_.IsSectionSelected()) {
            if (const qSectionPtr section = list_.CurrentSection()) saved = section->Edit();
        } else if (const qItemPtr item = list_.CurrentItem()) {
            saved = item->Edit();
        }
        // A cancelled editor writes no snapshot.
        if (saved) Commit(report);
    });
}

void EditorCommands::EditSelectedWith(const char* name, bool (qSection::*sectionEdit)(), bool (qItem::*itemEdit)()) {
    Run(name, true, [&](framework::Report& report) {
        bool saved = false;
        // The section is taken only when its row is selected. Otherwise the current item's editor
        // is used.
        const qSectionPtr section = list_.IsSectionSelected() ? list_.CurrentSection() : nullptr;
        if (section) {
            saved = (section.get()->*sectionEdit)();
        } else if (const qItemPtr item = list_.CurrentItem()) {
            saved = (item.get()->*itemEdit)();
        } else {
            PlainMessage(kSelectFirst);
            return;
        }
        if (saved) Commit(report);
    });
}

void EditorCommands::EditConditions() {
    EditSelectedWith("wndOverview.EditConditions", &qSection::EditConditions, &qItem::EditConditions);
}

void EditorCommands::EditTiming() { EditSelectedWith("wndOverview.EditTiming", &qSection::EditTiming, &qItem::EditTiming); }

void EditorCommands::EditSettings() {
    Run("qDoc.Edit", true, [&](framework::Report& report) {
        // A cancelled settings dialog leaves the document and its snapshots untouched.
        if (!doc_->Edit()) return;
        // The settings do not show in the list; the change gets its snapshot.
        SaveSnapshot(*doc_, report);
    });
}

// ---- undo -------------------------------------------------------------------------------------

void EditorCommands::Undo() {
    Run("wndOverview.Undo", true, [&](framework::Report& report) {
        doc_->Undo(report);
        WindowUtils::ShowReport(report);
        // The list is rebuilt so its rows name the document Undo restored. No new snapshot is
        // written.
        list_.UpdateList();
    });
}

void EditorCommands::Redo() {
    Run("wndOverview.Redo", true, [&](framework::Report& report) {
        doc_->UndoRedo(report);
        WindowUtils::ShowReport(report);
        // The same steps as Undo, stepping forward through UndoRedo.
        list_.UpdateList();
    });
}

// ---- outline ------------------------------------------------------------------------------------

void EditorCommands::CollapseOrExpandSections(bool expand, bool all) {
    // changesDocument is false: expanding or collapsing marks nothing Dirty and writes no
    // snapshot.
    Run("wndOverview.CollapseOrExpandSections", false, [&](framework::Report&) {
        auto apply = [expand](qSection& section) {
            if (expand)
                section.Expand();
            else
                section.Collapse();
        };
        if (all) {
            for (const qSectionPtr& section : doc_->Sections)
                if (section) apply(*section);
        } else if (list_.IsSectionSelected()) {
            if (const qSectionPtr section = list_.CurrentSection()) apply(*section);
        }
        list_.UpdateList();
    });
}

// ---- names -------------------------------------------------------------------------------------------

void EditorCommands::CheckColumnNames() {
    Run("qDoc.MakeColumnNamesUnique", true, [&](framework::Report& report) {
        const QStringList before = ColumnNames(*doc_);
        doc_->MakeColumnNamesUnique(WindowUtils::RepeatConfirming(report), report);
        WindowUtils::ShowReport(report);
        // If no name changed, the command returns without marking the document Dirty or writing a
        // snapshot.
        if (ColumnNames(*doc_) == before) return;
        // A renamed column is a change: it shows in the list and can be undone.
        doc_->Dirty = true;
        Commit(report);
    });
}

// ---- whether a command applies ----------------------------------------------------------------------

bool EditorCommands::CanAddItem() const { return doc_ != nullptr && SelCount() == 1; }
// SelCount counts the list's selected rows.
bool EditorCommands::CanDuplicate() const { return doc_ != nullptr && SelCount() == 1; }
bool EditorCommands::CanCopy() const { return doc_ != nullptr && SelCount() >= 1; }
bool EditorCommands::CanCut() const { return CanCopy(); }
bool EditorCommands::CanClear() const { return CanCopy(); }
bool EditorCommands::CanEditTiming() const { return CanCopy(); }
// Paste needs both a selected row to paste relative to and a clipboard that is not empty.
bool EditorCommands::CanPaste() const { return CanCopy() && !Scrap::Current().IsEmpty(); }
bool EditorCommands::CanCollapse() const { return doc_ != nullptr && list_.IsSectionSelected(); }
bool EditorCommands::CanExpand() const { return CanCollapse(); }
// Both undo queries ask the document whether a snapshot lies in that direction.
bool EditorCommands::CanUndo() const { return doc_ != nullptr && doc_->UndoAvailable(); }
bool EditorCommands::CanRedo() const { return doc_ != nullptr && doc_->UndoRedoAvailable(); }
// Dirty is set by Run and by the commands themselves after a change.
bool EditorCommands::CanSave() const { return doc_ != nullptr && doc_->Dirty; }
