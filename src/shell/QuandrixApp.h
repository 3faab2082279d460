#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "document/Scrap.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "shell/QuestionnaireEditor.h"

namespace framework {
class Control;
class MenuBar;
class MenuItem;
} // namespace framework

// The application object: the state that outlives every window (control
// bindings, the editor's in-memory clipboard, whether New has shown the launcher)
// and the events of the application, through which every New, Open and Run
// request is routed. Exactly one exists while the program runs; App() returns it.
class QuandrixApp {
public:
    QuandrixApp();
    ~QuandrixApp();
    QuandrixApp(const QuandrixApp&) = delete;
    QuandrixApp& operator=(const QuandrixApp&) = delete;

    // ---- shared state ---------------------------------------------------------
    // The control-bindings table: window name, "|" and control name to settings key.
    framework::DictionaryPtr ControlBindings;
    // The editor's in-memory clipboard, installed as the current one while the
    // application object exists.
    Scrap Clipboard;
    // The Window-menu entries of the open editor windows, in the order they were
    // added; each is listed at most once. The menu bar owns the entries.
    QList<framework::MenuItem*> DocumentsMenu;

    // ---- control bindings -------------------------------------------------------
    // The binding key of a control: section, "|", the control's name and, for a
    // member of a control array, "/" and its index ("wndPrefs|popFontOption/2").
    static QString BindingKey(const QString& section, const framework::Control& control);
    // Builds ControlBindings afresh from the bindings text (field_bindings).
    void InitBindings();
    // The value bound to a control under section; "" when none.
    QString GetBinding(const QString& section, const framework::Control& control) const;
    void SetBinding(const QString& section, const framework::Control& control, const QString& value);
    // Leaves the entry, with the empty text.
    void ClearBinding(const QString& section, const framework::Control& control);
    // The same by binding key.
    QString GetBinding(const QString& key) const;
    void SetBinding(const QString& key, const QString& value);
    void ClearBinding(const QString& key);

    // The text of "field_bindings.txt" in the Resources folder, read at the first
    // call and kept ("" when there is no such file, and then kept too).
    static QString field_bindings();
    // Makes the next field_bindings read the file again.
    static void ForgetBindingsTextForTesting();
    // The bindings table of a bindings text: lines end with LF, CR or CR LF; a line
    // beginning with "[" names the section up to its first "]"; any other line
    // holding "=" binds section "|" the text before the first "=" to the text after
    // it (spaces kept) when neither is empty; other lines are ignored.
    static framework::DictionaryPtr ParseBindings(const QString& text);

    // ---- requests, as the platform delivers them ---------------------------------
    // Each runs its event through RunEvent, so that nothing escapes into the loop.
    void Open();
    void NewDocument();
    void OpenDocument(const framework::FolderItem& item);

    // Runs an event handler; an exception that escapes it is reported through
    // Event_UnhandledException. False when one escaped.
    bool RunEvent(const std::function<void()>& handler);

    // ---- events ---------------------------------------------------------------
    // Starts the check whether movies can be played (QuickTimeDialog), which
    // tells the user once when they cannot, without waiting for it; hides the
    // template entry of the Window menu's document list and loads the control
    // bindings.
    void Event_Open();
    // The runtime start window when a questionnaire lies beside the program; the
    // launcher at the first request; a new untitled editor afterwards.
    void Event_NewDocument();
    // Raises the editor already open on the request's folder, or opens one on a
    // document folder (item is the folder or its "form.qdx").
    void Event_OpenDocument(const framework::FolderItem& item);
    // Enabling pass of the application's menu items: About, New, Open, Run, View
    // Data, Online Help, the web site, Launcher, Forms and every document entry;
    // the template document entry stays disabled. While a run window is shown,
    // New, Open and Run stay disabled: nothing starts another run or an editor.
    void Event_EnableMenuItems();
    // Shows the exception's class, message and stack in the error dialog, heading
    // "Unhandled Exception"; a framework::PlainError is shown as it stands,
    // under its own heading. False: the exception counts as not handled.
    bool Event_UnhandledException(const std::exception& error);

    // ---- menu commands --------------------------------------------------------
    // The application's menu bar: the program's one MenuMain.
    static framework::MenuBar& MenuBar();
    // The handlers of the application's menu items, bound by item name to the
    // menu bar while the application object exists; each answers false (the
    // command goes on to no one else anyway), except choosing the template
    // document entry.
    // About Quandrix...: the about window, shown modally.
    bool AppleAbout();
    // New Questionnaire (and the launcher's New button).
    bool FileNew();
    bool FileOpen();
    bool FileRun();
    bool FileViewData();
    bool WindowLauncher();
    // The help page shipped in the Resources folder, in the browser; when it
    // cannot be shown (no browser could be started, no page) the author is told.
    bool HelpOnline();
    // Quit: QuitRequested; answers true.
    bool FileQuit();
    // The product's web site, in the browser; the author is told when no
    // browser could be started.
    bool HelpWebsite();
    // A document entry of the Window menu, by its index: brings to the front every
    // editor window whose title is the entry's text (without regard to case) and
    // answers false; the template, index 0, does nothing and answers true.
    bool ChooseDocument(int index);

    // An editor window's Window-menu entry, added when the window opens; listed
    // at most once.
    void AddDocumentMenuItem(framework::MenuItem* item);
    // Called when an editor window closes: takes item out of DocumentsMenu and out
    // of the menu bar (deleting it). An item not in the list is left alone.
    void RemoveDocumentMenuItem(framework::MenuItem* item);

    // Asks for a document folder and opens it when it holds a questionnaire.
    void DoOpenDocument();
    // Asks for a document folder and runs it for a participant when it holds a questionnaire.
    void DoRunDocument();
    // Asks for a document folder and shows the data of its real runs.
    void DoViewData();

    // Asks for a protected section's password in the password window, showing
    // message, and allows tries entries; each wrong one is followed by the note
    // "Incorrect Password". True only when password was typed within the tries
    // (letter case ignored); false on Cancel, when the tries are used up, and at
    // once when tries is 0 or less. Needs no application object.
    static bool CheckPassword(const QString& message, const QString& password, qint32 tries);

    // Asks CheckMultimedia and returns at once; the multimedia notice follows,
    // shown modally, when the answer says movies cannot be played here.
    void QuickTimeDialog();

    // The moment this version of the program was made: the date of the commit it
    // was built from, the same in every run and in every build of that commit.
    QDateTime BuildDate() const;
    // The same, without an application object.
    static QDateTime BuildMoment();
    // The help page Online Help opens.
    static framework::FolderItem HelpPage();

    // ---- routing --------------------------------------------------------------
    // A file "form.qdx", not a folder, lies in the folder that holds the program.
    bool FoundLocalForm() const;
    // A New request has shown the launcher; later ones open an editor.
    bool NewDocumentEnabled() const { return newDocumentEnabled_; }

    // Where requests go. The windows they reach are made by the layers above the
    // shell, which fill these in at start-up; an empty slot shows nothing.
    std::function<void()> ShowRuntimeStartWindow;
    std::function<void()> ShowLauncher;
    // The about window, shown modally.
    std::function<void()> ShowAbout;
    // Asks whether movies can be played on this computer and hands the answer to
    // answer, at once or later from the event loop; empty: they can.
    std::function<void(std::function<void(bool usable)> answer)> CheckMultimedia;
    // Runs the questionnaire of a document folder for a participant.
    std::function<void(const framework::FolderItem& folder)> RunQuestionnaire;
    // The data viewer on the subfolder name of folder (only the completed
    // sessions when completedOnly), or the note that there is none.
    std::function<void(const framework::FolderItem& folder, const QString& name, bool completedOnly)> ViewData;
    // Makes a new editor window, not yet given a document; the application owns
    // it from then until it closes. Empty, or making none: a request that needs
    // an editor shows the error "The questionnaire editor is not available." and
    // opens nothing.
    std::function<std::unique_ptr<QuestionnaireEditor>()> CreateEditorWindow;

    // The open editor windows, the frontmost first (the application owns them).
    const QList<QuestionnaireEditor*>& EditorWindows() const { return editors_; }
    // Makes window the frontmost editor and shows it.
    void BringToFront(QuestionnaireEditor* window);
    // The program's way out: asks every editor window, the frontmost first, about
    // its unsaved changes; when one stays open nothing more is closed and the
    // program goes on (false). Otherwise closes them all and quits (true).
    bool Quit();
    // Every way out of the program ends here (File > Quit and its shortcut, the
    // last window closing, the loop's quit, a logout): Quit, unless a quit is
    // already agreed. A run on screen is ended first (its data file written once
    // more) and the program goes on until the run has returned, when the run
    // takes this way out again. When the program goes on and no window is left
    // on screen, the launcher comes back, so that the author can reach the program.
    bool QuitRequested();
    // A window has closed: with no window left on screen, the program ends as
    // when it quits. Only the program's own windows count this way: a dialog's
    // closing never ends the program.
    void QuitWhenNoWindowShown();
    // The same once control is back in the event loop (a window that is closing
    // is still shown), when this application object still exists.
    void QuitWhenNoWindowShownLater();
    // Quit has closed every editor and ended the program.
    bool Quitting() const { return quitting_; }
    // Called when an editor window closes: lets it close its document, forgets it
    // and deletes it.
    void CloseEditorWindow(QuestionnaireEditor* window);

    // The text shown by Event_UnhandledException.
    static QString UnhandledExceptionReport(const std::exception& error);

private:
    // Binds the menu handlers, the enabling pass and the event runner to the menu
    // bar; the destructor takes them away again.
    void AddMenuHandlers();
    void RemoveMenuHandlers();

    // A new editor window, the frontmost; it is forgotten again if fill throws.
    QuestionnaireEditor* OpenEditorWindow(const std::function<void(QuestionnaireEditor&)>& fill);

    bool newDocumentEnabled_ = false;
    // Ends with the application object: an answer that comes later finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool quitting_ = false;
    // Quit is asking the editors: a second request meanwhile is refused.
    bool askingToQuit_ = false;
    // The open editor windows, the frontmost first, and the same windows as owned.
    QList<QuestionnaireEditor*> editors_;
    std::vector<std::unique_ptr<QuestionnaireEditor>> ownedEditors_;
};

// The application object.
QuandrixApp& App();
// Whether an application object exists.
bool HasApp();
