#include "editor/wndOverview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

#include "editor/StructureList.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/TimerControl.h"
#include "shell/DocumentMenuItem.h"
#include "shell/EditorStandIn.h"
#include "shell/QuandrixApp.h"

const QString wndOverview::kClassName = QStringLiteral("wndOverview");

namespace {

const QString kFileSave = QStringLiteral("FileSave");
const QString kFileSaveAs = QStringLiteral("FileSaveAs");
const QString kFileCloseWindow = QStringLiteral("FileCloseWindow");

framework::WindowDesign Design() {
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Document;
    design.title = QStringLiteral("Untitled");
    design.width = 960;
    design.height = 480;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    design.background = QColor(0xF2, 0xF2, 0xF2);
    design.controls = {
        // One pixel beyond the left, right and bottom edges, following the window's size.
        StructureList::Record(QStringLiteral("lstStructure"), {-1, 0, 962, 481}),
        framework::Record(framework::ControlKind::Timer, QStringLiteral("UpdateDirty"), {}).Period(250, 2),
    };
    return design;
}

// Qt shows a title's "[*]" as the modified marker; one the name holds itself is
// written twice so that it shows as it is.
QString TitleWithMarker(const QString& name) {
    QString title = name;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title + QStringLiteral("[*]");
}

bool AnyWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

void Enable(const QString& name) {
    if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(name)) item->SetEnabled(true);
}

} // namespace

wndOverview::wndOverview() : framework::Window(kClassName, Design()) {
    title_ = Window::Title();
    setWindowTitle(TitleWithMarker(title_));
    Content()->setMinimumSize(580, 360);
    Content()->setMaximumSize(32000, 32000);
    // The window's closing is followed by the application (see closeEvent), not by Qt.
    setAttribute(Qt::WA_QuitOnClose, false);

    lstStructure_ = Get<StructureList>(QStringLiteral("lstStructure"));
    lstStructure_->Rebuilt = [this] { NameAfterFolder(); };
    UpdateDirty_ = Get<framework::TimerControl>(QStringLiteral("UpdateDirty"));
    UpdateDirty_->Action = [this] { UpdateDirty_Action(); };

    AddMenuHandlers();
    Event_Open();
}

wndOverview::~wndOverview() {
    // A window deleted without being closed lets go of its document all the same.
    Close();
}

// ---- the questionnaire ----------------------------------------------------------------

void wndOverview::NewDoc() { Attach(std::make_unique<qDoc>()); }

void wndOverview::LoadDoc(const framework::FolderItem& folder) { Attach(std::make_unique<qDoc>(folder)); }

void wndOverview::Attach(std::unique_ptr<qDoc> doc) {
    MyDoc = std::move(doc);
    lstStructure_->SetDocument(MyDoc.get());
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
    MyDoc->Save();
    NameAfterFolder();
}

void wndOverview::SaveDocAs() {
    if (!MyDoc) return;
    MyDoc->SaveAs();
    NameAfterFolder();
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
    bindings.SetEnabler([this](QWidget*) { Event_EnableMenuItems(); });
}

void wndOverview::Event_EnableMenuItems() {
    // Enables only: what is not enabled here stays as the menu bar left it.
    Enable(kFileSaveAs);
    if (MyDoc && MyDoc->Dirty) Enable(kFileSave);
    Enable(kFileCloseWindow);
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
    if (answer == QStringLiteral("Save")) {
        // A save that was cancelled or failed keeps the window, and the changes, open.
        const bool saved = MyDoc->Save();
        return !saved || MyDoc->Dirty;
    }
    return answer != QStringLiteral("Don't Save");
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
        if (!AnyWindowShown()) app.RunEvent([&app] { app.QuitRequested(); });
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
    if (MyDoc) MyDoc->Close();
    if (MyMenuItem != nullptr && HasApp()) App().RemoveDocumentMenuItem(MyMenuItem);
    MyMenuItem = nullptr;
}
