#include "editor/wndOverview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

#include "document/FolderLock.h"
#include "editor/EditorCommands.h"
#include "editor/EditorWindows.h"
#include "editor/MainToolbar.h"
#include "editor/RunCommands.h"
#include "editor/StructureList.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/Reporting.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"
#include "shell/DesignedMessages.h"
#include "shell/DocumentMenuItem.h"
#include "shell/QuandrixApp.h"

const QString wndOverview::kClassName = QStringLiteral("wndOverview");

namespace {

const QString kFileSave = QStringLiteral("FileSave");
const QString kFileSaveAs = QStringLiteral("FileSaveAs");
const QString kFileCloseWindow = QStringLiteral("FileCloseWindow");
const QString kAddAnItem = QStringLiteral("AddAnItem");
// The Add Item entries that a single selected row enables (the last one enables itself).
constexpr int kEnabledAddItemEntries = 8;

// Qt shows a title's "[*]" as the modified marker; one the name holds itself is
// written twice so that it shows as it is.
QString TitleWithMarker(const QString& name) {
    QString title = name;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title + QStringLiteral("[*]");
}

} // namespace

framework::WindowDesign wndOverview::Design() {
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Document;
    design.title = QStringLiteral("Untitled");
    design.width = 960;
    // The list keeps its 960 by 480 below the toolbar.
    design.height = 480 + wndOverview::kToolbarHeight;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    design.background = QColor(0xF2, 0xF2, 0xF2);
    const int top = wndOverview::kToolbarHeight;
    design.controls = {
        // One pixel beyond the left, right and bottom edges, following the window's size.
        StructureList::Record(QStringLiteral("lstStructure"), {-1, top, 962, 481}).Bind(&wndOverview::lstStructure_),
        // Along the top edge, as wide as the window.
        MainToolbar::Record(QStringLiteral("tbMain"), {0, 0, 960, top}).Bind(&wndOverview::tbMain_),
        framework::TimerRecord(QStringLiteral("UpdateDirty"), 250, 2).Bind(&wndOverview::UpdateDirty_),
    };
    return design;
}

wndOverview::wndOverview() : framework::Window(kClassName, Design()) {
    title_ = Window::Title();
    setWindowTitle(TitleWithMarker(title_));
    Content()->setMinimumSize(580, 360 + kToolbarHeight);
    Content()->setMaximumSize(32000, 32000);

    BindMembers(this);
    lstStructure_->Rebuilt = [this] { NameAfterFolder(); };
    commands_ = std::make_unique<EditorCommands>(doc_, *lstStructure_);
    runs_ = std::make_unique<RunCommands>(doc_, *lstStructure_);

    // The list's gestures: the edit icon, a double click or Return edits;
    // backspace deletes after the question Delete asks (Shift skips it).
    lstStructure_->EditSelected = [this] { commands_->EditSelected(); };
    lstStructure_->DeleteSelection = [this](bool shiftDown) {
        if (lstStructure_->SelCount() > 0) commands_->ConfirmAndDeleteSelection(shiftDown);
    };

    MainToolbarCommands toolbar;
    toolbar.EditSettings = [this] { commands_->EditSettings(); };
    toolbar.AddSection = [this] { commands_->AddSection(); };
    toolbar.AddItem = [this](const QString& kind) { commands_->AddItem(kind); };
    toolbar.EditTiming = [this] { commands_->EditTiming(); };
    toolbar.DeleteSelection = [this] { commands_->DeleteSelection(); };
    toolbar.Use(*runs_);
    toolbar.ConnectTo(*tbMain_);
    UpdateDirty_->Action = [this] { UpdateDirty_Action(); };

    AddMenuHandlers();
    Event_Open();
}

wndOverview::~wndOverview() {
    // A window deleted without being closed lets go of its document all the same.
    Close();
}

// ---- the questionnaire ----------------------------------------------------------------

void wndOverview::NewDoc() {
    framework::Report report;
    auto doc = std::make_unique<qDoc>(report);
    WindowUtils::ShowReport(report);
    Attach(std::move(doc));
}

void wndOverview::LoadDoc(const framework::FolderItem& folder) {
    // Before the folder is read: the application took the lock already when
    // it opens this window, and the window shares it.
    folderLock_ = FolderLock::Take(folder).lock;
    framework::Report report;
    auto doc = std::make_unique<qDoc>(folder, report);
    WindowUtils::ShowReport(report);
    Attach(std::move(doc));
}

void wndOverview::Attach(std::unique_ptr<qDoc> doc) {
    MyDoc = std::move(doc);
    doc_ = MyDoc.get();
    lstStructure_->SetDocument(doc_);
    UpdateList();
}

framework::FolderItem wndOverview::DocumentFolder() const {
    return MyDoc ? MyDoc->location : framework::FolderItem();
}

void wndOverview::Show() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    framework::Window::Show();
}

void wndOverview::SaveDoc() {
    if (!MyDoc) return;
    SaveTelling();
    NameAfterFolder();
}

bool wndOverview::SaveTelling() {
    framework::Report report;
    const bool saved = MyDoc->Save(WindowUtils::Confirming(report), report);
    KeepFolderLocked();
    WindowUtils::ShowReport(report);
    return saved;
}

void wndOverview::SaveDocAs() {
    if (!MyDoc) return;
    framework::Report report;
    MyDoc->SaveAs(report);
    KeepFolderLocked();
    WindowUtils::ShowReport(report);
    NameAfterFolder();
}

void wndOverview::KeepFolderLocked() {
    // A questionnaire never saved lives in a private folder of its own, which
    // no other copy of the program can open.
    if (!MyDoc || MyDoc->IsTempFolder()) return;
    // The folder's lock is taken (the one held already, when it is the same
    // folder) before the old one is let go of.
    folderLock_ = FolderLock::Take(MyDoc->location).lock;
}

void wndOverview::UpdateList() { lstStructure_->UpdateList(); }

void wndOverview::NameAfterFolder() {
    if (!MyDoc) return;
    title_ = MyDoc->location.Name();
    setWindowTitle(TitleWithMarker(title_));
    if (MyMenuItem != nullptr) MyMenuItem->SetText(title_);
}

void wndOverview::UpdateDirty_Action() {
    if (MyDoc) setWindowModified(MyDoc->Dirty);
}

// ---- selection queries -------------------------------------------------------------------

int wndOverview::CurrentSectionIndex() const { return lstStructure_->CurrentSectionIndex(); }
int wndOverview::CurrentItemIndex() const { return lstStructure_->CurrentItemIndex(); }
bool wndOverview::IsSectionSelected() const { return lstStructure_->IsSectionSelected(); }
qSectionPtr wndOverview::CurrentSection() const { return lstStructure_->CurrentSection(); }
qItemPtr wndOverview::CurrentItem() const { return lstStructure_->CurrentItem(); }

// ---- menus ---------------------------------------------------------------------------------

void wndOverview::AddMenuHandlers() {
    framework::MenuBindings& bindings = QuandrixApp::MenuBar().Dispatcher().Window(this);
    bindings.Bind(kFileSave, [this](int) {
        SaveDoc();
        return true;
    });
    bindings.Bind(kFileSaveAs, [this](int) {
        SaveDocAs();
        return true;
    });
    // Handled here, so the application's Close Window does not close a second window.
    bindings.Bind(kFileCloseWindow, [this](int) {
        close();
        return true;
    });
    BindCommands(bindings);
    bindings.SetEnabler([this](QWidget*) { Event_EnableMenuItems(); });
}

void wndOverview::BindCommands(framework::MenuBindings& bindings) {
    // The commands of this window only: each window has bindings of its own.
    auto bind = [&](const char* name, void (EditorCommands::*command)()) {
        bindings.Bind(QString::fromLatin1(name), [this, command](int) {
            (commands_.get()->*command)();
            return true;
        });
    };
    auto bindRun = [&](const char* name, void (RunCommands::*command)()) {
        bindings.Bind(QString::fromLatin1(name), [this, command](int) {
            (runs_.get()->*command)();
            return true;
        });
    };
    bind("EditUndo", &EditorCommands::Undo);
    bind("EditRedo", &EditorCommands::Redo);
    bind("ClipCut", &EditorCommands::Cut);
    bind("ClipCopy", &EditorCommands::CopySelection);
    bind("ClipPaste", &EditorCommands::Paste);
    bind("EditDuplicate", &EditorCommands::Duplicate);
    bind("EditClear", &EditorCommands::DeleteSelection);
    bind("QuestionnaireAddSection", &EditorCommands::AddSection);
    bind("QuestionnairePreferences", &EditorCommands::EditSettings);
    bind("QuestionnaireConditions", &EditorCommands::EditConditions);
    bind("QuestionnaireTiming", &EditorCommands::EditTiming);
    bind("QuestionnaireCollapse", &EditorCommands::Collapse);
    bind("QuestionnaireExpand", &EditorCommands::Expand);
    bind("QuestionnaireCollapseAll", &EditorCommands::CollapseAll);
    bind("QuestionnaireExpandAll", &EditorCommands::ExpandAll);
    bind("QuestionnaireCheckColumnNames", &EditorCommands::CheckColumnNames);
    bindRun("QuestionnaireTestSection", &RunCommands::TestSection);
    bindRun("QuestionnaireTestAll", &RunCommands::TestAll);
    bindRun("QuestionnaireRunQuestionnaire", &RunCommands::RunQuestionnaire);
    bindRun("ViewTestData", &RunCommands::ViewTestData);
    bindRun("ViewActualData", &RunCommands::ViewActualData);
    bindRun("ViewDataClearTestData", &RunCommands::ClearData);
    // One handler for every Add Item entry: the entry's caption names the kind.
    bindings.Bind(kAddAnItem, [this](int index) {
        if (const framework::MenuItem* entry = QuandrixApp::MenuBar().FindItem(kAddAnItem, index)) {
            const QString kind = EditorCommands::KindOfAddItemCaption(entry->Text());
            if (!kind.isEmpty()) commands_->AddItem(kind);
        }
        return true;
    });
}

void wndOverview::Event_EnableMenuItems() {
    // Enables only: what is not enabled here stays as the menu bar left it.
    EnableMenuItem(QStringLiteral("QuestionnairePreferences"));
    EnableMenuItem(kFileSaveAs);
    if (commands_->CanSave()) EnableMenuItem(kFileSave);
    // While a run window is shown nothing starts another run or test.
    const bool running = QuestionnaireUtils::RunInProgress();
    if (!running && runs_->CanTestSection()) EnableMenuItem(QStringLiteral("QuestionnaireTestSection"));
    if (commands_->CanExpand()) EnableMenuItem(QStringLiteral("QuestionnaireExpand"));
    if (commands_->CanCollapse()) EnableMenuItem(QStringLiteral("QuestionnaireCollapse"));
    if (!running && MyDoc && !MyDoc->Sections.isEmpty()) {
        EnableMenuItem(QStringLiteral("QuestionnaireTestAll"));
        EnableMenuItem(QStringLiteral("QuestionnaireRunQuestionnaire"));
    }
    EnableMenuItem(kFileCloseWindow);
    EnableMenuItem(QStringLiteral("QuestionnaireViewData"));
    EnableMenuItem(QStringLiteral("ViewTestData"));
    EnableMenuItem(QStringLiteral("ViewActualData"));
    EnableMenuItem(QStringLiteral("ViewDataClearTestData"));
    EnableMenuItem(QStringLiteral("QuestionnaireCheckColumnNames"));
    EnableMenuItem(QStringLiteral("QuestionnaireAddSection"));
    if (commands_->CanAddItem()) {
        EnableMenuItem(QStringLiteral("QuestionnaireAddItem"));
        if (commands_->CanDuplicate()) EnableMenuItem(QStringLiteral("EditDuplicate"));
        for (int index = 0; index < kEnabledAddItemEntries; ++index) EnableMenuItem(kAddAnItem, index);
    }
    if (commands_->CanEditTiming()) EnableMenuItem(QStringLiteral("QuestionnaireTiming"));
    if (commands_->CanCut()) EnableMenuItem(QStringLiteral("ClipCut"));
    if (commands_->CanCopy()) EnableMenuItem(QStringLiteral("ClipCopy"));
    if (commands_->CanPaste()) EnableMenuItem(QStringLiteral("ClipPaste"));
    if (commands_->CanClear()) EnableMenuItem(QStringLiteral("EditClear"));
    if (commands_->CanUndo()) EnableMenuItem(QStringLiteral("EditUndo"));
    if (commands_->CanRedo()) EnableMenuItem(QStringLiteral("EditRedo"));
}

// ---- opening and closing ---------------------------------------------------------------------

void wndOverview::Event_Open() {
    if (!HasApp()) return;
    MyMenuItem = DocumentMenuItem::Install(QuandrixApp::MenuBar());
    App().AddDocumentMenuItem(MyMenuItem);
}

bool wndOverview::CancelClose() {
    if (docClosed_ || !MyDoc || !MyDoc->Dirty) return false;
    const QString answer = SaveChangesQuestion(Title());
    // A save that was cancelled or failed keeps the window, and the changes, open.
    const bool stays = answer == QStringLiteral("Save") ? !SaveTelling() || MyDoc->Dirty
                                                        : answer != QStringLiteral("Don't Save");
    // The author goes on in the window that stayed, with the keyboard. Once the
    // question, or the folder chooser after it, has gone, no window may hold the
    // keyboard: the one active before it may have closed (a quit closes the
    // windows asked first), and the chooser had no window to hand it back to.
    if (stays && isVisible()) {
        raise();
        activateWindow();
    }
    return stays;
}

bool wndOverview::Event_CancelClose() { return CancelClose(); }

void wndOverview::closeEvent(QCloseEvent* event) {
    framework::Window::closeEvent(event);
    if (!event->isAccepted() || docClosed_) return;
    Event_Close();
    if (!HasApp()) return;
    // The application deletes the window: not while Qt is still closing it.
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<wndOverview>(this)] {
            if (window.isNull() || !HasApp()) return;
            QuandrixApp& app = App();
            app.CloseEditorWindow(window.data());
            // The last window on screen has closed: the program ends as when it quits.
            app.QuitWhenNoWindowShown();
        },
        Qt::QueuedConnection);
}

void wndOverview::Close() {
    Event_Close();
    framework::Window::Close();
}

void wndOverview::Event_Close() {
    if (docClosed_) return;
    docClosed_ = true;
    UpdateDirty_->SetMode(framework::TimerMode::Off);
    if (MyDoc) {
        // A snapshot of the last change that could not be written is told now.
        framework::Report report;
        MyDoc->Close(report);
        WindowUtils::ShowReport(report);
    }
    // Another copy of the program may edit the folder from now on.
    folderLock_.reset();
    if (MyMenuItem != nullptr && HasApp()) App().RemoveDocumentMenuItem(MyMenuItem);
    MyMenuItem = nullptr;
}
