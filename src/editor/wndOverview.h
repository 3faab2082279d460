#pragma once

#include <QString>
#include <memory>

#include "document/qDoc.h"
#include "framework/Window.h"
#include "shell/QuestionnaireEditor.h"

class EditorCommands;
class FolderLock;
class MainToolbar;
class RunCommands;
class StructureList;
namespace framework {
class MenuBindings;
class MenuItem;
class TimerControl;
} // namespace framework

// The editor window: the author's view of one questionnaire, which it owns from
// NewDoc or LoadDoc until it closes. It shows the questionnaire as an outline in
// its structure list, is named after the document folder, marks itself modified
// while the document has unsaved changes (looked at four times a second), stands
// in the Window menu under its name, saves through the File menu and asks about
// unsaved changes before it closes. Its toolbar runs above the list; its
// editing, run, test and data commands are reached from the shared menu bar
// while it is in front, from the toolbar and from the list's gestures, and act
// on this window's questionnaire alone.
//
// The application owns every editor window. A window closed through its close
// box or File > Close Window closes its document at once and hands itself back
// to the application from the event loop, which deletes it; when no window is
// left on screen the program then ends through its quit path.
class wndOverview : public framework::Window, public QuestionnaireEditor {
public:
    wndOverview();
    ~wndOverview() override;

    // ---- the questionnaire ------------------------------------------------------
    // A new, untitled questionnaire in a temporary folder of its own.
    void NewDoc() override;
    // The questionnaire of a document folder.
    void LoadDoc(const framework::FolderItem& folder) override;
    framework::FolderItem DocumentFolder() const override;
    // The name of the document folder ("Untitled" until a document is attached),
    // without the modified marker.
    QString Title() const override { return title_; }
    void Show() override;
    // With unsaved changes asks "Save", "Cancel" or "Don't Save": true keeps the
    // window open (Cancel, or a save that was cancelled or failed), and in front
    // with the keyboard.
    bool CancelClose() override;
    // Closes the document (a never-saved one goes with its folder), takes the
    // window's entry out of the Window menu and hides the window for good.
    void Close() override;

    // File > Save Questionnaire and File > Save Questionnaire As...: the document
    // saves itself (telling the author when it cannot); the window takes the
    // document folder's name, which a first save or Save As may have changed.
    void SaveDoc();
    void SaveDocAs();
    // Rebuilds the structure list from the document; the window and its Window-
    // menu entry take the document folder's name.
    void UpdateList();

    // ---- selection queries of the structure list ----------------------------------
    int CurrentSectionIndex() const;
    int CurrentItemIndex() const;
    bool IsSectionSelected() const;
    qSectionPtr CurrentSection() const;
    qItemPtr CurrentItem() const;

    // ---- controls --------------------------------------------------------------------
    StructureList* lstStructure() const { return lstStructure_; }
    MainToolbar* tbMain() const { return tbMain_; }
    framework::TimerControl* UpdateDirty() const { return UpdateDirty_; }
    // The dirty-state timer's action: the modified marker follows the document's Dirty flag.
    void UpdateDirty_Action();

    // The commands of this window, over its document and its list.
    EditorCommands& Commands() const { return *commands_; }
    RunCommands& Runs() const { return *runs_; }

    // The toolbar's height; the list lies below it.
    static constexpr int kToolbarHeight = 64;

    // The questionnaire shown; nil before NewDoc or LoadDoc, closed after Close.
    std::unique_ptr<qDoc> MyDoc;
    // The window's entry in the Window menu, while an application object exists
    // and the window is open.
    framework::MenuItem* MyMenuItem = nullptr;

    // "wndOverview".
    static const QString kClassName;

protected:
    // The close box: the save-changes question.
    bool Event_CancelClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    static framework::WindowDesign Design();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Close();
    // Window title and Window-menu entry := the document folder's name.
    void NameAfterFolder();
    // Saves MyDoc, asking the author its questions and showing what it reports;
    // true when it was saved.
    bool SaveTelling();
    // Makes doc the window's document and shows it.
    void Attach(std::unique_ptr<qDoc> doc);
    // After a save: the lock follows the document into the folder it was
    // saved to (a first save, Save As), and the folder left is let go of.
    void KeepFolderLocked();

    // The editor's own entries of the shared menu bar, bound to this window's commands.
    void BindCommands(framework::MenuBindings& bindings);

    StructureList* lstStructure_ = nullptr;
    MainToolbar* tbMain_ = nullptr;
    framework::TimerControl* UpdateDirty_ = nullptr;
    // MyDoc as the commands see it: follows the document attached.
    qDoc* doc_ = nullptr;
    std::unique_ptr<EditorCommands> commands_;
    std::unique_ptr<RunCommands> runs_;
    QString title_;
    bool docClosed_ = false;
    // The lock of the document folder while this window edits it, so that no
    // other copy of the program edits it too.
    std::shared_ptr<FolderLock> folderLock_;
};
