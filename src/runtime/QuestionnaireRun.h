#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "runtime/KeystrokeResponse.h"
#include "runtime/SessionData.h"

class qDoc;
class qItem;
class qSection;
namespace framework {
class Report;
struct Failure;
} // namespace framework

// One run of a questionnaire, apart from any window: the document, the run's
// results, the section and iteration shown, the page's timed events and the
// keys it accepts, the page's clocks, the moves forward and back with the
// passwords they ask, the time spent in a section, the completion rule and the
// session data file.
//
// The run window drives it with plain calls (the forward or back button
// pressed, an answer given, a key pressed at a time, a tick of a clock) and
// shows what the run tells it through View: which iteration of which section to
// build, whether the forward button is enabled, which item to show or hide,
// what the person at the computer is to be told, the passwords to ask, and the
// end of the run. The run itself shows nothing. A test, or another front end,
// drives it the same way with a View of its own.
// Times are the framework clock's microseconds (framework::Clock), so that a
// test runs a questionnaire on virtual time.
//
// A move never starts while another is under way (a page being built, a
// password being asked) nor after the run has ended: a request that comes then,
// from a clock, a key or a button, is ignored.
class QuestionnaireRun {
public:
    // What the run asks of whatever shows it.
    class View {
    public:
        virtual ~View() = default;
        // Builds and shows the page of section CurrentSection at iteration. A
        // build calls, in this order: BeginPage; RemoveControls, which calls
        // ClearPage; AddSectionEvents; PlaceItem for every item of the section in
        // order; PageStands. A failure is shown there, never thrown.
        virtual void BuildSection(qint32 iteration) = 0;
        virtual void EnableForward(bool enabled) = 0;
        // A timed event shows or hides the item's controls; an index that names
        // no item of the page is ignored.
        virtual void ShowItem(qint32 item, bool visible) = 0;
        // The end of the run, in this order: the clocks stop; after the last
        // save the page's controls go (and ClearPage); then the window goes,
        // which ends its modal showing.
        virtual void StopClocks() = 0;
        virtual void RemoveControls() = 0;
        virtual void RunEnded() = 0;
        // What the person at the computer is to be told (a move or a save
        // that failed, a program that could not be started), in the order it
        // arose: shown before the run goes on, and report emptied.
        virtual void Tell(framework::Report& report) = 0;
        // Asks for the password of a section about to be entered: shows
        // message and allows tries attempts; true only when password was
        // typed within them.
        virtual bool AskPassword(const QString& message, const QString& password, int tries) = 0;
    };

    QuestionnaireRun(View& view, bool testMode);
    ~QuestionnaireRun();
    QuestionnaireRun(const QuestionnaireRun&) = delete;
    QuestionnaireRun& operator=(const QuestionnaireRun&) = delete;

    // ---- the state of the run
    // The document being run; set by AttachDoc.
    qDoc* MyDoc() const { return myDoc_; }
    // The section shown: entry CurrentSection of the document's Sections, set
    // when its page is begun.
    const std::shared_ptr<qSection>& MySection() const { return mySection_; }
    qint32 CurrentSection() const { return currentSection_; }
    // The iteration shown, from 0.
    qint32 CurrentIteration() const { return currentIteration_; }
    // The run's results; the document's Results too.
    const framework::DictionaryPtr& Results() const { return results_; }
    // The page's pending timed events: time, event and target, separated by a
    // tab ("p1.5\tNext\t-1").
    const QStringList& TimedEvents() const { return timedEvents_; }
    // The keys the page accepts.
    const QList<KeystrokeResponse>& KeystrokeResponseList() const { return keystrokeResponseList_; }
    // The clock when the page was complete; -1 while a page is being built.
    double TimeSectionStarted() const { return timeSectionStarted_; }
    // The clock at the forward request that started a pause; -1 when no pause runs.
    double TimeUserPressedContinue() const { return timeUserPressedContinue_; }
    // True while the run moves from one page to another (a password asked, a
    // page built).
    bool PageChanging() const { return pageChanging_; }

    // The section whose page the next build shows (the run's first, or the
    // one section of a single-section test); it becomes MySection at once
    // when the document has it.
    void StartAt(qint32 section);

    bool testMode() const { return testMode_; }
    // A test of one section: the first forward request ends the run, and the
    // page is always complete.
    void SetSingleSection() { singleSection_ = true; }
    bool SingleSection() const { return singleSection_; }
    // Whether Done has run.
    bool Finished() const { return finished_; }

    // Takes the document: a new results dictionary that becomes the document's
    // Results too, with the document's random variables drawn into it, and
    // each section's iteration order drawn afresh.
    void AttachDoc(qDoc* doc);

    // ---- the session data file (chosen once per run; rewritten whole)
    // Chooses the file; a failure is told to the view, naming the folder and
    // the reason ("The questionnaire cannot start"). True when it is chosen.
    bool SetupDataFile();
    // Writes the file with the results so far. The first save that fails ends
    // the run at once: the view is told, once, which file and why, and Done
    // follows; nothing is written after it. True when the file was written.
    bool SaveData();
    // Whether a save failed (and so ended the run).
    bool SaveFailed() const { return saveFailed_; }
    // The run's session data file; a nil item until it has been chosen.
    framework::FolderItem DataFile() const;

    // ---- the run's part of building a page (see View::BuildSection)
    // Writes the data file with the results so far, begins the iteration with
    // no clock running and no pause, selects the section's data row for it and
    // starts the section's program. False, with nothing begun, when the save
    // failed and so ended the run: the page is not to be built. Throws when
    // there is no document, no such section or no such row.
    bool BeginPage(qint32 iteration);
    // Starts the program the section names, from the document folder: the
    // name exactly, else the first whose name begins with it. Only a regular
    // file inside the folder, none of the program's own; random variables and
    // the iteration's cells are filled into the name, never an answer. What
    // cannot be found or started is told.
    void LaunchProgram();
    // Empties the page's lists: timed events, keys, the items shown.
    void ClearPage();
    // The section's own timed events: its time limit, then its pause.
    void AddSectionEvents();
    // Whether item (an index into the section's items) takes part in the page.
    // When it does, its timed events and its keys join the page's lists and
    // layOut places its controls, returning whether it made any (without
    // layOut, an item of a kind that has controls counts as having made them).
    // An item left out keeps its place in the numbering.
    bool PlaceItem(qint32 item, const std::function<bool()>& layOut = {});
    // Lists the keys a Keystroke Response item accepts, one for each row of
    // its options, under its data column.
    void ListKeys(qItem& item);
    // The page stands: its clock starts.
    void PageStands();
    // Whether the back button may show: an earlier section is admitted and the
    // document enables the button.
    bool BackAvailable() const;
    // Whether the participant may enter the document's section: the view asks
    // for its password when it has one.
    bool AccessAllowed(qint32 section);

    // ---- moving on, moving back, the end of the run
    // The forward request: the section's pause first, when it has one.
    void doContinue();
    void goForward();
    void goBack();
    // The next iteration, else the next admitted section whose password is
    // given; the end of the run after the last.
    void NextSection();
    // The previous iteration, else the previous admitted section (at its last
    // iteration) whose password is given.
    void PreviousSection();
    // Ends the run: the clocks stop, the data file is written a last time
    // (unless a save has failed), the page goes and the window with it.
    void Done();
    // Adds the time since the page was complete to the section's time column.
    void RecordTimeInSection();
    // Whether every answer the page shows has an entry in the results.
    bool SectionComplete();

    // ---- answers, each recorded the moment it is given
    // A choice: binding is "column=value", recorded under column as caption,
    // "=" and the value. Nothing while a page is being built (its controls then
    // show the answers already recorded) or for an empty binding.
    void RecordChoice(const QString& binding, const QString& caption);
    // A box ticked or cleared: caption and "=1" or "=0" under column, with the
    // same exceptions.
    void RecordTick(const QString& column, const QString& caption, bool ticked);
    // A text response: "Text=" and the text as typed under column (nothing for
    // an empty column), also while a page is being built.
    void RecordText(const QString& column, const QString& text);
    // A key pressed at the clock reading now: recorded as "key:seconds;" under
    // the column of every row of the page's keys that answers it, then the run
    // continues once when one of those rows continues. True when it continued.
    // A key that comes while a page is being built, or that was pressed
    // before the page stood, is not counted.
    bool KeyPressed(const QString& key, qint64 now);

    // ---- the page's clocks (a failure is thrown to the caller)
    // The event clock's tick: carries out the page's due timed events (an item
    // shown or hidden, the time limit, the end of the pause), then continues
    // once the section's chosen column has an answer.
    void EventClockTick();
    // The button timer's tick: the forward button follows the completion rule
    // and the page's required movies (requiredMoviesEnded), and the run moves
    // on once the button is enabled and the page has movies that continue, all
    // ended (continuingMoviesEnded). Nothing changes while a pause runs.
    void ButtonTimerTick(bool requiredMoviesEnded, bool continuingMoviesEnded);

    // ---- for tests that set up a page's state without building it
    void SetKeysForTesting(QList<KeystrokeResponse> keys) { keystrokeResponseList_ = std::move(keys); }
    void AddTimedEventForTesting(const QString& event) { timedEvents_.append(event); }
    void SetPageChangingForTesting(bool changing) { pageChanging_ = changing; }
    void SetPauseStartForTesting(double time) { timeUserPressedContinue_ = time; }
    void SetPageStartForTesting(double time) { timeSectionStarted_ = time; }

private:
    // Runs body at one of the run's entry points: an exception that leaves it
    // is told to the view as failure says, and goes no further. True when body
    // ran to its end.
    template <class Body>
    bool Telling(const framework::Failure& failure, Body&& body);
    // Tells the view what report holds, if anything.
    void Tell(framework::Report& report);
    // Tells the view an error: the run's heading, and message.
    void TellError(const QString& message);
    // SectionComplete's test; throws what stops it.
    bool AnswersComplete() const;

    View& view_;
    bool testMode_;
    bool singleSection_ = false;
    bool finished_ = false;
    bool saveFailed_ = false;
    // The clock when the time in the section was last recorded.
    double timeRecorded_ = 0;
    // For each item of the page, in order: whether it is shown with a control
    // of its own and, for a question, something to answer with.
    QList<bool> itemShown_;
    SessionData data_;

    qDoc* myDoc_ = nullptr;
    std::shared_ptr<qSection> mySection_;
    qint32 currentSection_ = 0;
    qint32 currentIteration_ = 0;
    framework::DictionaryPtr results_;
    QStringList timedEvents_;
    QList<KeystrokeResponse> keystrokeResponseList_;
    double timeSectionStarted_ = 0;
    double timeUserPressedContinue_ = 0;
    bool pageChanging_ = false;
};
