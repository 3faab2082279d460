#include "runtime/RunDriver.h"

#include <QCoreApplication>
#include <QPointer>

#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/FolderItem.h"
#include "framework/MenuBar.h"
#include "framework/Reporting.h"
#include "framework/WindowUtils.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

namespace QuestionnaireUtils {

using WindowUtils::Reporting;

namespace {

// The window of the run in progress; nullptr between runs.
wndQuestionnaire* running = nullptr;
// The run in progress was left for the program's way out.
bool leftToQuit = false;

// The program's way out, taken once the run has returned to whoever started it
// (an editor's command, the start window): the quit may close that editor and
// its document, which must no longer be in use below.
void QuitOnceReturned() {
    static QPointer<QObject> context;
    if (!context) context = new QObject(QCoreApplication::instance());
    QMetaObject::invokeMethod(context, [] { framework::MenuBar::ChooseQuit(); }, Qt::QueuedConnection);
}

// Whether every section the run may enter (only section, in a single-section
// test) can serve its iterations; the first that cannot is named.
bool IterationsServed(qDoc& doc, qint32 section) {
    for (qint32 i = 0; i < doc.Sections.size(); ++i) {
        if (section >= 0 && i != section) continue;
        qSection& s = *doc.Sections[i];
        if (s.IterationProblem().isEmpty()) continue;
        WindowUtils::ErrorMsg(QStringLiteral("Error"),
                              QStringLiteral("The questionnaire cannot start: the section \"%1\" asks for more "
                                             "iterations than its iteration data can serve.")
                                  .arg(s.GetSetting(QStringLiteral("SectionName"))));
        return false;
    }
    return true;
}

} // namespace

void RunQuestionnaire(const framework::FolderItem& folder) {
    if (RunInProgress()) return;
    std::unique_ptr<qDoc> doc;
    if (!Reporting("QuestionnaireUtils RunQuestionnaire.", [&](framework::Report& report) {
            doc = std::make_unique<qDoc>(folder, report, qDoc::Opening::ForRun);
        }))
        return;
    DoQuestionnaire(doc.get(), -1, false);
    Reporting(QStringLiteral("QuestionnaireUtils RunQuestionnaire."), [&] {
        doc->Close();
        doc.reset();
    });
}

void RunQuestionnaire(qDoc& doc) { DoQuestionnaire(&doc, -1, false); }

void TestQuestionnaire(qDoc& doc, qint32 section) { DoQuestionnaire(&doc, section, true); }

void ViewData(const framework::FolderItem& folder, const QString& name, bool completedOnly) {
    Reporting(QStringLiteral("QuestionnaireUtils ViewData."), [&] {
        const framework::FolderItem data = folder.Child(name);
        if (!data.Exists()) {
            WindowUtils::NoteMsg(QStringLiteral("No Data Found"), QStringLiteral("There is no data to view!"));
            return;
        }
        const RuntimeHooks::DataViewerSlot& viewer = RuntimeHooks::GetDataViewer();
        if (!viewer) throw framework::NilObjectException(QStringLiteral("no data viewer"));
        viewer(data, completedOnly);
    });
}

bool RunInProgress() { return running != nullptr; }

bool LeaveRunToQuit() {
    if (running == nullptr) return false;
    leftToQuit = true;
    running->Leave();
    return true;
}

void DoQuestionnaire(qDoc* doc, qint32 section, bool testMode) {
    // Two run windows would share the control bindings and the live-data
    // monitor: while one exists, the commands that start a run are disabled,
    // and whatever asks all the same starts nothing.
    if (running != nullptr) return;
    if (doc == nullptr) {
        WindowUtils::ErrorMsg(QStringLiteral("Error"), QStringLiteral("QuestionnaireUtils DoQuestionnaire: nil document."));
        return;
    }
    if (doc->Sections.isEmpty()) {
        WindowUtils::ErrorMsg(QStringLiteral("Error"),
                              QStringLiteral("QuestionnaireUtils DoQuestionnaire: document has no sections!"));
        return;
    }
    std::unique_ptr<wndQuestionnaire> window;
    leftToQuit = false;
    const bool ended = Reporting(QStringLiteral("QuestionnaireUtils DoQuestionnaire."), [&] {
        window = std::make_unique<wndQuestionnaire>(testMode);
        running = window.get();
        window->AttachDoc(doc);
        QuestionnaireRun& run = window->Run();
        qint32 first = section;
        if (section < 0) {
            first = doc->NextAvailableSection(-1, run.Results());
        } else {
            window->SetSingleSectionTest();
            run.StartAt(section);
        }
        if (first < 0 || first >= doc->Sections.size()) {
            if (first < 0)
                WindowUtils::NoteMsg(QStringLiteral("Empty Questionnaire"),
                                     QStringLiteral("The questionnaire has no sections to complete."));
            return;
        }
        // A section that cannot serve its iterations would end the run in its
        // middle: the run does not start. A single-section test runs only its own.
        if (!IterationsServed(*doc, section)) return;
        // The password asked is the one of the section entered first.
        if (!run.AccessAllowed(first)) return;
        // The program's way out was taken while the password was asked: the run
        // does not begin.
        if (leftToQuit) return;
        // A run whose answers cannot be kept ends before its first page: the
        // data file is made now, and a folder it cannot be made in has been
        // named, with the reason, in the one message the participant sees.
        if (!run.SetupDataFile()) return;
        run.StartAt(first);
        window->BuildSection(0);
        // Its first save may already have failed, and ended the run.
        if (!leftToQuit && !run.Finished()) window->ShowModal();
        // Left otherwise than through Done (the program quitting): the answers
        // of the page on screen are written too.
        if (!run.Finished()) run.SaveData();
    });
    bool saveFailed = false;
    if (window) {
        QuestionnaireRun& run = window->Run();
        if (!ended && run.DataFile().Exists() && !run.Finished()) run.SaveData();
        saveFailed = run.SaveFailed();
        window->Close();
        window.reset();
    }
    running = nullptr;
    // An error ends the run (a data file that could not be written among
    // them), and so does the way out; the program then quits through its quit
    // path, which asks about every unsaved document.
    const bool quit = !ended || leftToQuit || saveFailed;
    leftToQuit = false;
    if (quit) QuitOnceReturned();
}

} // namespace QuestionnaireUtils
