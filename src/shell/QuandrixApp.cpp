/*
 * Implements the one application object. It registers itself as the global that App() returns, and
 * it installs the shared menu bar, the clipboard, the quit handler and the unhandled-exception
 * handler before binding the application's menu commands to the dispatcher. Platform requests and
 * menu commands run through RunEvent, so an exception that escapes them ends in
 * Event_UnhandledException's dialog instead of the event loop. Editor windows come from
 * OpenEditorWindow, are listed in editors_ (frontmost first) and are owned in ownedEditors_ until
 * CloseEditorWindow calls Close on them and deletes them. Every way out passes QuitRequested,
 * which lets a running questionnaire end first; Quit then asks each editor in turn, and any one of
 * them can refuse.
 */
#include "shell/QuandrixApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <QStringList>
#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "document/FolderLock.h"
#include "document/QuestionnaireDefaults.h"
#include "framework/Application.h"
#include "framework/ChooserSeam.h"
#include "framework/MenuDispatcher.h"
#include "framework/RuntimeException.h"
#include "framework/SystemSeam.h"
#include "framework/WindowUtils.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "shell/DocumentMenuItem.h"
#include "shell/MenuMain.h"
#include "shell/wndQuickTime.h"

// The date of the commit this program was built from, in ISO 8601 (set by the build).
#ifndef QUANDRIX_BUILD_DATE
#define QUANDRIX_BUILD_DATE "2026-01-01T00:00:00Z"
#endif

using framework::FolderItem;

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object;
// App() throws when it is null.
QuandrixApp* theApp = nullptr;

// A file of this name marks a folder as a questionnaire document folder, and it is the only file
// name Event_OpenDocument accepts.
const QString kFormFile = QStringLiteral("form.qdx");
// Name of the Window menu's document entries: index 0 is the template, which is hidden at Open and
// always disabled, and the higher indices are the entries of open editors.
const QString kDocumentMenuItem = QStringLiteral("DocumentMenuItem");
const QString kEditorNotAvailable = QStringLiteral("The questionnaire editor is not available.");

// The item names the application binds a handler to.
const QStringList kApplicationCommands = {
    QStringLiteral("AppleAbout"), kDocumentMenuItem,          QStringLiteral("FileNew"),
    QStringLiteral("FileOpen"),   QStringLiteral("FileRun"),  QStringLiteral("FileViewData"),
    QStringLiteral("HelpOnline"), QStringLiteral("HelpWebsite"), QStringLiteral("WindowLauncher"),
    QStringLiteral("FileQuit")};

// The items the application's enabling pass enables, besides the document entries.
const QStringList kApplicationEnables = {
    QStringLiteral("AppleAbout"), QStringLiteral("FileNew"),        QStringLiteral("FileOpen"),
    QStringLiteral("FileRun"),    QStringLiteral("FileViewData"),   QStringLiteral("HelpOnline"),
    QStringLiteral("HelpWebsite"), QStringLiteral("WindowLauncher"), QStringLiteral("WindowForms")};

// The commands that start a run or open an editor: none while a run window is shown.
const QStringList kStartCommands = {QStringLiteral("FileNew"), QStringLiteral("FileOpen"), QStringLiteral("FileRun")};

// A file (not a folder) "form.qdx" lies in folder.
bool HoldsQuestionnaire(const FolderItem& folder) {
    // A nil child counts as no questionnaire, and so does a directory that happens to be named
    // form.qdx.
    const FolderItem form = folder.Child(kFormFile);
    return !form.IsNil() && form.Exists() && !form.IsDirectory();
}

// The path with every link resolved, so that two ways of naming one folder
// compare equal; the plain path when the folder is gone.
QString CanonicalPath(const FolderItem& item) {
    // A nil item maps to the empty string.
    if (item.IsNil()) return QString();
    // canonicalFilePath is empty for a path that no longer exists, so the stored path is compared
    // instead; a link /a/link pointing at /b/doc yields /b/doc, the same as /b/doc itself.
    const QString canonical = QFileInfo(item.Path()).canonicalFilePath();
    return canonical.isEmpty() ? item.Path() : canonical;
}

// A RuntimeException names its own class; any other exception gets its dynamic type from typeid,
// which is demangled when status is 0 and left mangled otherwise.
QString ClassNameOf(const std::exception& error) {
    if (const auto* runtime = dynamic_cast<const framework::RuntimeException*>(&error)) return runtime->ClassName();
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled != nullptr ? demangled : mangled);
    // __cxa_demangle allocates with malloc, so the buffer is released with free; after a failed
    // demangle the pointer is null and free does nothing.
    std::free(demangled);
    return name;
}

// An empty result leaves the report without the ": " part.
QString MessageOf(const std::exception& error) {
    if (const auto* runtime = dynamic_cast<const framework::RuntimeException*>(&error)) return runtime->Message;
    return QString::fromLocal8Bit(error.what());
}

// The frames of the exception's stack: the first, then every further one but the
// last (the process's entry), each after two spaces.
QString StackTextOf(const std::exception& error) {
    // Only a RuntimeException carries a stack; any other exception gives no stack text.
    const auto* runtime = dynamic_cast<const framework::RuntimeException*>(&error);
    if (runtime == nullptr) return QString();
    // Empty lines are dropped before counting, so a trailing newline does not create an empty last
    // frame.
    const QStringList frames = runtime->Stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (frames.isEmpty()) return QString();
    QString text = frames.first();
    // The loop runs while i + 1 < size: frames A, B, C give "A  B", two frames give only A, and
    // one frame gives just that frame.
    for (qsizetype i = 1; i + 1 < frames.size(); ++i) text += QStringLiteral("  ") + frames[i];
    return text;
}

} // namespace

bool HasApp() { return theApp != nullptr; }

// Throws instead of dereferencing null for code that runs before construction or after
// destruction; HasApp asks the same question without throwing.
QuandrixApp& App() {
    if (theApp == nullptr) throw framework::NilObjectException(QStringLiteral("There is no application object."));
    return *theApp;
}

QuandrixApp::QuandrixApp() {
    // Registered before the menus and handlers are installed, and left in place until the
    // destructor's last step.
    theApp = this;
    // Every document window shows the program's menus.
    framework::MenuBar::SetShared(&MenuBar());
    // Clipboard dies with this object, which is why the destructor installs null again.
    Scrap::Install(&Clipboard);
    // Exceptions that the framework catches go to the same dialog as those caught by RunEvent.
    framework::Application::SetUnhandledExceptionHandler(
        [this](const std::exception& error) { Event_UnhandledException(error); });
    // Every platform quit request passes QuitRequested, whose answer tells the framework whether
    // the quit goes ahead.
    framework::Application::SetQuitHandler([this] { return QuitRequested(); });
    AddMenuHandlers();
}

// Each CloseEditorWindow call shrinks editors_, so this loop ends. Leftover document entries are
// then removed from the end of the list, and after that the handlers and hooks the constructor
// installed are taken away, clearing theApp last.
QuandrixApp::~QuandrixApp() {
    while (!editors_.isEmpty()) CloseEditorWindow(editors_.first());
    // Entries whose windows did not hand them back.
    while (!DocumentsMenu.isEmpty()) RemoveDocumentMenuItem(DocumentsMenu.last());
    RemoveMenuHandlers();
    framework::MenuBar::SetShared(nullptr);
    // The run's bindings no longer reach this object.
    RuntimeHooks::SetBindingStore(nullptr, nullptr);
    Scrap::Install(nullptr);
    framework::Application::SetQuitHandler(nullptr);
    framework::Application::SetUnhandledExceptionHandler(nullptr);
    // Cleared only while it still names this object, so destroying an object that is no longer
    // registered leaves the current one in place.
    if (theApp == this) theApp = nullptr;
}

// ---- shared state ---------------------------------------------------------------

// The control bindings are in QuandrixAppBindings.cpp.

// ---- requests -------------------------------------------------------------------

void QuandrixApp::Open() {
    // Wrapped in RunEvent so that an exception from the start-up work is shown in the error
    // dialog.
    RunEvent([this] { Event_Open(); });
}

void QuandrixApp::NewDocument() {
    RunEvent([this] { Event_NewDocument(); });
}

void QuandrixApp::OpenDocument(const FolderItem& item) {
    // item is captured by value, so the handler does not refer to the caller's argument.
    RunEvent([this, item] { Event_OpenDocument(item); });
}

// Any std::exception is reported as it stands; anything else becomes a RuntimeException with a
// fixed message, so the report path always receives a std::exception. True only when the handler
// returned normally.
bool QuandrixApp::RunEvent(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        Event_UnhandledException(error);
    } catch (...) {
        Event_UnhandledException(framework::RuntimeException(QStringLiteral("An exception of unknown type.")));
    }
    return false;
}

// ---- events ---------------------------------------------------------------------

void QuandrixApp::Event_Open() {
    // Only starts the multimedia check; its answer may come later and does not hold up the steps
    // below.
    QuickTimeDialog();
    // Hiding index 0 leaves only real editor entries visible in the document list.
    if (framework::MenuItem* tmpl = MenuBar().FindItem(kDocumentMenuItem, 0)) tmpl->SetVisible(false);
    InitBindings();
}

void QuandrixApp::Event_NewDocument() {
    // A form.qdx beside the program takes precedence and shows the runtime start window. Otherwise
    // the first request shows the launcher and sets newDocumentEnabled_, and every later request
    // opens an untitled editor; an empty ShowLauncher slot still sets the flag.
    if (FoundLocalForm()) {
        if (ShowRuntimeStartWindow) ShowRuntimeStartWindow();
        return;
    }
    if (newDocumentEnabled_) {
        OpenEditorWindow([](QuestionnaireEditor& window) { window.NewDoc(); });
        return;
    }
    if (ShowLauncher) ShowLauncher();
    newDocumentEnabled_ = true;
}

void QuandrixApp::Event_OpenDocument(const FolderItem& item) {
    // A nil item is ignored without a message.
    if (item.IsNil()) return;
    const bool isFolder = item.IsDirectory();
    // A file item stands for its containing folder: /docs/Survey/form.qdx resolves to
    // /docs/Survey, the folder that the duplicate check, the form check and the lock all use.
    const FolderItem requested = isFolder ? item : item.Parent();

    // Checked before the name and form tests, so a request for a folder that is already open just
    // raises its editor.
    const QString requestedPath = CanonicalPath(requested);
    for (QuestionnaireEditor* window : editors_) {
        if (CanonicalPath(window->DocumentFolder()) == requestedPath) {
            BringToFront(window);
            return;
        }
    }

    // A file other than form.qdx is refused by its name; a folder skips this test and is checked
    // for its form below.
    if (!isFolder && item.Name() != kFormFile) {
        WindowUtils::NoteMsg(QStringLiteral("Cannot Open File"),
                             item.Name() + QStringLiteral(" is not a file Quandrix recognises."));
        return;
    }
    // A folder that holds no questionnaire is not opened: an editor on it would
    // show an empty document and could save one into a folder that is not ours.
    if (!HoldsQuestionnaire(requested)) {
        WindowUtils::NoteMsg(QStringLiteral("Cannot Open Folder"),
                             requested.Name() + QStringLiteral(" does not contain a Quandrix form.qdx file."));
        return;
    }
    // A questionnaire is edited in one copy of the program at a time. The lock
    // is held from here on, so that no other copy takes it meanwhile; the
    // editor shares it for as long as it has the folder open.
    const FolderLock::Result lock = FolderLock::Take(requested);
    // Only the HeldElsewhere outcome refuses the request; every other outcome goes on to open the
    // editor.
    if (lock.outcome == FolderLock::Outcome::HeldElsewhere) {
        // FolderLock builds the parts that say where the holder has the folder open and what to do
        // if that holder is gone.
        WindowUtils::NoteMsg(QStringLiteral("Questionnaire Already Open"),
                             QStringLiteral("“%1” is ").arg(requested.Path()) + FolderLock::WhereOpen(lock.holder)
                                 + QStringLiteral(". A questionnaire can be edited in only one copy at a time: "
                                                  "close it there first, then open it here.")
                                 + FolderLock::IfGoneThere(requested, lock.holder));
        return;
    }
    // If LoadDoc throws, OpenEditorWindow closes and forgets the new window and rethrows, so
    // RunEvent reports the failure.
    OpenEditorWindow([requested](QuestionnaireEditor& window) { window.LoadDoc(requested); });
}

void QuandrixApp::Event_EnableMenuItems() {
    framework::MenuBar& bar = MenuBar();
    // Read once, so the whole pass works from one answer.
    const bool running = QuestionnaireUtils::RunInProgress();
    for (const QString& name : kApplicationEnables) {
        // During a run, New, Open and Run are skipped by this pass and so never enabled by it.
        if (running && kStartCommands.contains(name)) continue;
        // A name the menu bar lacks is skipped.
        if (framework::MenuItem* item = bar.FindItem(name)) item->SetEnabled(true);
    }
    // The template is disabled explicitly, while every real entry in DocumentsMenu is enabled
    // after it.
    if (framework::MenuItem* tmpl = bar.FindItem(kDocumentMenuItem, 0)) tmpl->SetEnabled(false);
    for (framework::MenuItem* entry : DocumentsMenu) entry->SetEnabled(true);
}

// Showing the report inside try keeps an exception thrown while reporting from escaping this
// handler.
bool QuandrixApp::Event_UnhandledException(const std::exception& error) {
    try {
        // A failure the person can act on is told as it stands, not as a fault to report.
        if (const auto* plain = dynamic_cast<const framework::PlainError*>(&error))
            WindowUtils::ErrorMsg(plain->Heading, plain->Message);
        else
            WindowUtils::ErrorMsg(QStringLiteral("Unhandled Exception"), UnhandledExceptionReport(error));
    } catch (...) {
        // Nothing more can be told when the report itself fails.
    }
    return false;
}

QString QuandrixApp::UnhandledExceptionReport(const std::exception& error) {
    // The report text, two CRs, then the class name, then ": " and the message when there is one,
    // then CR and the stack text when there is any; a RuntimeException of class X with message m
    // and frames A, B, C ends "X: m\rA  B".
    const QString report = QStringLiteral("Something went wrong that Quandrix did not expect. Please report it, "
                                          "with the text below, to %1 at %2.")
                               .arg(QLatin1String(QuestionnaireDefaults::kMakerName),
                                    QLatin1String(QuestionnaireDefaults::kProductWebsite));
    QString text = report + QStringLiteral("\r\r") + ClassNameOf(error);
    const QString message = MessageOf(error);
    if (!message.isEmpty()) text += QStringLiteral(": ") + message;
    const QString stack = StackTextOf(error);
    if (!stack.isEmpty()) text += QLatin1Char('\r') + stack;
    return text;
}

void QuandrixApp::QuickTimeDialog() {
    // An empty slot means movies can be played, so nothing is asked.
    if (!CheckMultimedia) return;
    // The answer may arrive after this object is gone; the weak pointer expires with alive_, so a
    // late answer does nothing. The notice runs through RunEvent, so an exception it throws is
    // reported.
    CheckMultimedia([this, alive = std::weak_ptr<bool>(alive_)](bool usable) {
        if (!usable && !alive.expired()) RunEvent([] { wndQuickTime::ShowNotice(); });
    });
}

// ---- menu commands --------------------------------------------------------------

framework::MenuBar& QuandrixApp::MenuBar() { return MenuMain::Instance(); }

// Each handler receives the chosen item's index, but only the document entry uses it. The enabler
// makes Event_EnableMenuItems the application's enabling pass, and the event runner makes the
// dispatcher run its events through RunEvent.
void QuandrixApp::AddMenuHandlers() {
    framework::MenuDispatcher& dispatcher = MenuBar().Dispatcher();
    framework::MenuBindings& bindings = dispatcher.Application();
    bindings.Bind(QStringLiteral("AppleAbout"), [this](int) { return AppleAbout(); });
    bindings.Bind(kDocumentMenuItem, [this](int index) { return ChooseDocument(index); });
    bindings.Bind(QStringLiteral("FileNew"), [this](int) { return FileNew(); });
    bindings.Bind(QStringLiteral("FileOpen"), [this](int) { return FileOpen(); });
    bindings.Bind(QStringLiteral("FileRun"), [this](int) { return FileRun(); });
    bindings.Bind(QStringLiteral("FileViewData"), [this](int) { return FileViewData(); });
    bindings.Bind(QStringLiteral("HelpOnline"), [this](int) { return HelpOnline(); });
    bindings.Bind(QStringLiteral("HelpWebsite"), [this](int) { return HelpWebsite(); });
    bindings.Bind(QStringLiteral("WindowLauncher"), [this](int) { return WindowLauncher(); });
    bindings.Bind(QStringLiteral("FileQuit"), [this](int) { return FileQuit(); });
    bindings.SetEnabler([this](QWidget*) { Event_EnableMenuItems(); });
    dispatcher.SetEventRunner([this](const std::function<void()>& event) { RunEvent(event); });
}

// Unbinds each name in kApplicationCommands, which lists the same ten names that AddMenuHandlers
// binds.
void QuandrixApp::RemoveMenuHandlers() {
    framework::MenuDispatcher& dispatcher = MenuBar().Dispatcher();
    for (const QString& name : kApplicationCommands) dispatcher.Application().Unbind(name);
    dispatcher.Application().SetEnabler(nullptr);
    dispatcher.SetEventRunner(nullptr);
}

// Answers false, like every command here except FileQuit and the template entry.
bool QuandrixApp::AppleAbout() {
    if (ShowAbout) ShowAbout();
    return false;
}

bool QuandrixApp::ChooseDocument(int index) {
    // Index 0 is the template entry: it answers true without acting.
    if (index == 0) return true;
    const framework::MenuItem* entry = MenuBar().FindItem(kDocumentMenuItem, index);
    // An index the menu bar does not have is ignored.
    if (entry == nullptr) return false;
    // Titles are compared without regard to case, so every matching editor is raised, and the last
    // one matched ends up frontmost.
    const QString title = entry->Text();
    // A copy: bringing a window forward reorders the list.
    const QList<QuestionnaireEditor*> windows = editors_;
    for (QuestionnaireEditor* window : windows)
        if (window->Title().compare(title, Qt::CaseInsensitive) == 0) BringToFront(window);
    return false;
}

void QuandrixApp::AddDocumentMenuItem(framework::MenuItem* item) {
    // Null and entries already listed are ignored, keeping each entry listed once.
    if (item != nullptr && !DocumentsMenu.contains(item)) DocumentsMenu.append(item);
}

void QuandrixApp::RemoveDocumentMenuItem(framework::MenuItem* item) {
    // removeAll returns the number removed; zero means the item was not listed and it is not
    // closed, so removing the same entry twice does nothing.
    if (!DocumentsMenu.removeAll(item)) return;
    DocumentMenuItem::Close(item);
}

bool QuandrixApp::FileNew() {
    NewDocument();
    return false;
}

bool QuandrixApp::FileOpen() {
    DoOpenDocument();
    return false;
}

bool QuandrixApp::FileRun() {
    DoRunDocument();
    return false;
}

bool QuandrixApp::FileViewData() {
    DoViewData();
    return false;
}

bool QuandrixApp::WindowLauncher() {
    if (ShowLauncher) ShowLauncher();
    return false;
}

bool QuandrixApp::FileQuit() {
    // Answers true whatever QuitRequested returned.
    QuitRequested();
    return true;
}

bool QuandrixApp::HelpOnline() {
    // A missing page and a failed browser start get separate messages, and both name the file's
    // path.
    const FolderItem page = HelpPage();
    if (!page.Exists() || page.IsDirectory())
        WindowUtils::ErrorMsg(QStringLiteral("Online Help"),
                              QStringLiteral("The help page could not be shown: the file %1 is missing.").arg(page.Path()));
    else if (!framework::SystemSeam::Get().ShowURL(QUrl::fromLocalFile(page.Path()).toString()))
        WindowUtils::ErrorMsg(QStringLiteral("Online Help"),
                              QStringLiteral("The help page could not be shown: no web browser could be started to "
                                             "open it. The page is the file %1.")
                                  .arg(page.Path()));
    return false;
}

bool QuandrixApp::HelpWebsite() {
    const QString address = QLatin1String(QuestionnaireDefaults::kProductWebsite);
    // A false answer from ShowURL is taken to mean no browser could be started.
    if (!framework::SystemSeam::Get().ShowURL(address))
        WindowUtils::ErrorMsg(QStringLiteral("Quandrix Website"),
                              QStringLiteral("The web site could not be shown: no web browser could be started. "
                                             "Its address is %1.")
                                  .arg(address));
    return false;
}

FolderItem QuandrixApp::HelpPage() {
    // Resources/help/index.html; existence is checked by the caller, not here.
    return FolderItem::ResourcesFolder().Child(QStringLiteral("help")).Child(QStringLiteral("index.html"));
}

QDateTime QuandrixApp::BuildDate() const { return BuildMoment(); }

QDateTime QuandrixApp::BuildMoment() {
    // Parsed once into a function-local static on the first call; a macro value that is not valid
    // ISO 8601 gives a fixed fallback moment, so the result is always valid and the same
    // throughout a run.
    static const QDateTime built = [] {
        const QDateTime read = QDateTime::fromString(QStringLiteral(QUANDRIX_BUILD_DATE), Qt::ISODate);
        return read.isValid() ? read : QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    }();
    return built;
}

void QuandrixApp::DoOpenDocument() {
    const FolderItem folder = framework::ChooserSeam::Get().SelectFolder(QStringLiteral("Open Questionnaire"));
    // A nil folder ends the command without any message.
    if (folder.IsNil()) return;
    if (!HoldsQuestionnaire(folder)) {
        WindowUtils::ErrorMsg(QStringLiteral("Error"),
                              QStringLiteral("App DoOpenDocument: selected folder does not contain a Quandrix form.qdx file."));
        return;
    }
    // Goes through OpenDocument, and so through RunEvent, the check for an already open editor and
    // the folder lock.
    OpenDocument(folder);
}

void QuandrixApp::DoRunDocument() {
    const FolderItem folder = framework::ChooserSeam::Get().SelectFolder(QStringLiteral("Run Questionnaire"));
    if (folder.IsNil()) return;
    if (!HoldsQuestionnaire(folder)) {
        WindowUtils::ErrorMsg(QStringLiteral("Error"),
                              QStringLiteral("App DoRunDocument: selected folder does not contain a Quandrix form.qdx file."));
        return;
    }
    // With an empty RunQuestionnaire slot, the command does nothing after the check.
    if (RunQuestionnaire) RunQuestionnaire(folder);
}

void QuandrixApp::DoViewData() {
    const FolderItem folder = framework::ChooserSeam::Get().SelectFolder(QStringLiteral("View Data"));
    if (folder.IsNil()) return;
    // The folder is not checked for a questionnaire here; ViewData gets the subfolder name "Data"
    // and every session, not only completed ones.
    if (ViewData) ViewData(folder, QStringLiteral("Data"), false);
}

// ---- routing --------------------------------------------------------------------

bool QuandrixApp::FoundLocalForm() const { return HoldsQuestionnaire(FolderItem::ApplicationFolder()); }

// A window not in editors_ is ignored; otherwise it moves to index 0, so [A, B, C] with C becomes
// [C, A, B] before Show.
void QuandrixApp::BringToFront(QuestionnaireEditor* window) {
    const qsizetype at = editors_.indexOf(window);
    if (at < 0) return;
    editors_.move(at, 0);
    window->Show();
}

bool QuandrixApp::Quit() {
    // A second call made while the editors are being asked is refused.
    if (askingToQuit_) return false;
    askingToQuit_ = true;
    // Done's destructor resets askingToQuit_ on every exit, including the cancel return and an
    // exception thrown by CancelClose or Close.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{askingToQuit_};
    while (!editors_.isEmpty()) {
        QuestionnaireEditor* front = editors_.first();
        // The frontmost editor is asked first; when one cancels, the editors behind it stay open
        // and those already closed stay closed.
        if (front->CancelClose()) return false;
        CloseEditorWindow(front);
    }
    // Set before the platform quit, so that any later QuitRequested agrees at once without asking
    // the editors again.
    quitting_ = true;
    framework::SystemSeam::Get().Quit();
    return true;
}

void QuandrixApp::QuitWhenNoWindowShown() {
    // A window that is in the middle of closing may still count as shown;
    // QuitWhenNoWindowShownLater covers that case.
    if (framework::Application::AnyWindowShown()) return;
    RunEvent([this] { QuitRequested(); });
}

void QuandrixApp::QuitWhenNoWindowShownLater() {
    // Queued on qApp so it runs once control is back in the event loop; the weak pointer skips it
    // when this object has been destroyed before then.
    QMetaObject::invokeMethod(
        qApp,
        [alive = std::weak_ptr<bool>(alive_), this] {
            if (!alive.expired()) QuitWhenNoWindowShown();
        },
        Qt::QueuedConnection);
}

bool QuandrixApp::QuitRequested() {
    // Once Quit has succeeded, every later request agrees at once.
    if (quitting_) return true;
    // A run on screen ends first, its answers written; the quit path is taken
    // again once the run has returned, so that no editor (nor the document it
    // runs) is closed while the run still uses it.
    if (QuestionnaireUtils::LeaveRunToQuit()) return false;
    if (Quit()) return true;
    // When the quit was refused and no window is on screen, the launcher comes back so the program
    // is not left running with nothing shown.
    if (!framework::Application::AnyWindowShown() && ShowLauncher) RunEvent(ShowLauncher);
    return false;
}

void QuandrixApp::CloseEditorWindow(QuestionnaireEditor* window) {
    // A window not in editors_ is left alone, so a second call for the same window does nothing.
    const qsizetype at = editors_.indexOf(window);
    if (at < 0) return;
    // Removed from editors_ before Close runs; the unique_ptr taken from ownedEditors_ keeps the
    // window alive through Close and deletes it when this method returns.
    editors_.removeAt(at);
    // Owned until Close has returned, then deleted.
    std::unique_ptr<QuestionnaireEditor> owned;
    const auto it = std::find_if(ownedEditors_.begin(), ownedEditors_.end(),
                                 [window](const std::unique_ptr<QuestionnaireEditor>& own) { return own.get() == window; });
    if (it != ownedEditors_.end()) {
        owned = std::move(*it);
        ownedEditors_.erase(it);
    }
    window->Close();
}

QuestionnaireEditor* QuandrixApp::OpenEditorWindow(const std::function<void(QuestionnaireEditor&)>& fill) {
    // While a run window is shown the commands that open an editor are disabled;
    // a request that comes all the same opens none.
    if (QuestionnaireUtils::RunInProgress()) return nullptr;
    std::unique_ptr<QuestionnaireEditor> made;
    if (CreateEditorWindow) made = CreateEditorWindow();
    if (!made) {
        // A program put together without its editor: the author learns why
        // nothing opens, and the request goes no further.
        WindowUtils::ErrorMsg(QStringLiteral("Error"), kEditorNotAvailable);
        return nullptr;
    }
    QuestionnaireEditor* window = made.get();
    // Owned and listed frontmost before fill runs; if fill throws, CloseEditorWindow undoes both
    // and the exception goes on to the caller.
    ownedEditors_.push_back(std::move(made));
    editors_.prepend(window);
    try {
        fill(*window);
    } catch (...) {
        CloseEditorWindow(window);
        throw;
    }
    // Shown only after fill has succeeded.
    window->Show();
    return window;
}
