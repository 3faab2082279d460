#include "runtime/QuestionnaireRun.h"

#include <algorithm>
#include <utility>

#include "document/DictionaryUtils.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/RuntimeException.h"
#include "framework/Report.h"
#include "framework/Strings.h"
#include "runtime/RunBasics.h"

namespace {

const QString kTrue = QStringLiteral("TRUE");
const QString kTab = QStringLiteral("\t");

using RunBasics::IsTrue;

double Now() { return double(framework::Clock::Get().Microseconds()); }

// Sets PageChanging for the length of a move and gives it back its earlier
// value afterwards, also when the move throws.
class PageChange {
public:
    explicit PageChange(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~PageChange() { flag_ = was_; }
    PageChange(const PageChange&) = delete;
    PageChange& operator=(const PageChange&) = delete;

private:
    bool& flag_;
    bool was_;
};

// The number of iterations of an iterating section, as a whole number: the
// count its iteration order is drawn with.
qint32 IterationCount(qSection& section) {
    return framework::ValInt32(section.GetSetting(QStringLiteral("NumberOfIterations")));
}

// A timed-events entry: time, event and target, separated by a tab.
QString TimedEvent(const QString& time, const QString& event, const QString& target) {
    return time + QLatin1Char('\t') + event + QLatin1Char('\t') + target;
}

// Whether an item offers the participant anything to answer with, its settings
// read as the page shows them (answers and the data row filled in): a
// multiple-choice or pick-image question at least one option, a Keystroke
// Response item at least one key. An item of any other kind offers what its
// controls do.
bool OffersAnswer(qItem& item, const ItemKind* kind) {
    if (kind == nullptr) return true;
    switch (kind->index) {
    case ItemKindIndex::MultipleChoice:
    case ItemKindIndex::PickImage:
        return DictionaryUtils::ListBoxRowCount(item.GetSetting(QStringLiteral("Options"))) > 0;
    case ItemKindIndex::Keystroke: {
        const QString options = item.GetSetting(QStringLiteral("Options"));
        const qint32 rows = DictionaryUtils::ListBoxRowCount(options);
        for (qint32 r = 1; r <= rows; ++r)
            if (!DictionaryUtils::ListBoxCell(options, r, 1).isEmpty()) return true;
        return false;
    }
    default: return true;
    }
}

} // namespace

QuestionnaireRun::QuestionnaireRun(View& view, bool testMode) : view_(view), testMode_(testMode) {}

QuestionnaireRun::~QuestionnaireRun() = default;

template <class Body>
bool QuestionnaireRun::Telling(const framework::Failure& failure, Body&& body) {
    framework::Report report;
    const bool done = report.Catching(failure, std::forward<Body>(body));
    Tell(report);
    return done;
}

void QuestionnaireRun::Tell(framework::Report& report) {
    if (!report.IsEmpty()) view_.Tell(report);
}

void QuestionnaireRun::TellError(const QString& message) {
    framework::Report report;
    report.Error(QStringLiteral("Error"), message);
    Tell(report);
}

void QuestionnaireRun::StartAt(qint32 section) {
    currentSection_ = section;
    if (myDoc_ != nullptr && section >= 0 && section < myDoc_->Sections.size()) mySection_ = myDoc_->Sections[section];
}

void QuestionnaireRun::AttachDoc(qDoc* doc) {
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.AttachDoc"));
    myDoc_ = doc;
    results_ = framework::NewDictionary();
    myDoc_->Results = results_;
    myDoc_->SetRandomVariables(results_);
    // Every run draws its own iteration orders, with its random variables at
    // hand: one drawn when the document was opened or a section edited is
    // never run twice.
    for (const qSectionPtr& section : myDoc_->Sections)
        if (section) section->DrawIterationOrder();
}

// ---- the session data file -----------------------------------------------------------

bool QuestionnaireRun::SetupDataFile() {
    if (myDoc_ == nullptr) return false;
    try {
        data_.SetupDataFile(*myDoc_, testMode_);
        return true;
    } catch (const std::exception& e) {
        TellError(framework::ExceptionText(e) + QStringLiteral("\nThe questionnaire cannot start."));
    }
    return false;
}

bool QuestionnaireRun::SaveData() {
    // Nothing is written after a save that failed: the run has ended there.
    if (saveFailed_ || myDoc_ == nullptr || !results_) return false;
    const bool chosen = !data_.DataFile().IsNil();
    try {
        data_.SaveData(*results_, *myDoc_, testMode_);
        return true;
    } catch (const std::exception& e) {
        saveFailed_ = true;
        // The file chosen earlier holds what was saved before, as long as it
        // is still there: its folder may have gone, or something else taken
        // its place.
        const framework::FolderItem file = data_.DataFile();
        const bool kept = chosen && file.IsFile() && !file.IsLink();
        QString after = QStringLiteral("\nThe questionnaire cannot start.");
        if (chosen) after = QStringLiteral("\nThe questionnaire has ended.");
        if (kept) after += QStringLiteral(" The file keeps the answers as they were last saved.");
        TellError(framework::ExceptionText(e) + after);
    }
    // No page is shown whose answers cannot be stored.
    Done();
    return false;
}

framework::FolderItem QuestionnaireRun::DataFile() const { return data_.DataFile(); }

// ---- building a page ----------------------------------------------------------------------

bool QuestionnaireRun::BeginPage(qint32 iteration) {
    if (myDoc_ == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection"));
    qDoc& doc = *myDoc_;
    if (!SaveData()) return false;
    // No event of the page on screen fires from here on, and no pause runs.
    currentIteration_ = iteration;
    timeSectionStarted_ = -1;
    timeUserPressedContinue_ = -1;
    if (currentSection_ < 0 || currentSection_ >= doc.Sections.size())
        throw framework::OutOfBoundsException(
            QStringLiteral("wndQuestionnaire.BuildSection: no section %1").arg(currentSection_));
    mySection_ = doc.Sections[currentSection_];
    // Selects the iteration's data row: its cells reach every setting read
    // below, and the items' data columns carry its number. A row that does not
    // exist ends the build here, with the previous page still shown.
    mySection_->setCurrentIterationRow(iteration);
    LaunchProgram();
    return true;
}

void QuestionnaireRun::ClearPage() {
    timedEvents_.clear();
    keystrokeResponseList_.clear();
    itemShown_.clear();
}

void QuestionnaireRun::AddSectionEvents() {
    if (!mySection_) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection"));
    qSection& section = *mySection_;
    if (IsTrue(section.GetSetting(QStringLiteral("AdvanceAfterTimeLimit"))))
        timedEvents_.append(TimedEvent(section.GetSetting(QStringLiteral("TimeLimitSeconds")),
                                       QStringLiteral("Continue"), QStringLiteral("-1")));
    const QString pause = section.GetSetting(QStringLiteral("PauseBeforeSubmit"));
    if (framework::Val(pause) > 0)
        timedEvents_.append(TimedEvent(QStringLiteral("p") + pause, QStringLiteral("Next"), QStringLiteral("-1")));
}

bool QuestionnaireRun::PlaceItem(qint32 index, const std::function<bool()>& layOut) {
    if (!mySection_) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection"));
    const QList<qItemPtr> items = mySection_->Items;
    if (index < 0 || index >= items.size())
        throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.BuildSection: no item %1").arg(index));
    const qItemPtr& item = items[index];
    if (!item) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection: item"));
    if (!item->Include(results_)) {
        itemShown_.append(false);
        return false;
    }
    const QString timing = item->GetSetting(QStringLiteral("TimingEvents"));
    const qint32 rows = DictionaryUtils::ListBoxRowCount(timing);
    for (qint32 r = 1; r <= rows; ++r)
        timedEvents_.append(TimedEvent(DictionaryUtils::ListBoxCell(timing, r, 2),
                                       DictionaryUtils::ListBoxCell(timing, r, 1), QString::number(index)));
    const ItemKind* kind = ItemKinds::Find(item->ItemType);
    const bool keys = kind != nullptr && kind->index == ItemKindIndex::Keystroke;
    if (keys) ListKeys(*item);
    // Without a window, an item of a kind that has controls counts as shown.
    const bool placed = layOut ? layOut() : kind != nullptr && !keys;
    // A question without options shows its text alone: nothing to answer.
    itemShown_.append(placed && OffersAnswer(*item, kind));
    return true;
}

void QuestionnaireRun::ListKeys(qItem& item) {
    const QString options = item.GetSetting(QStringLiteral("Options"));
    const QString column = item.GetColumnName();
    const bool continues = IsTrue(item.GetSetting(QStringLiteral("ContinueOnKeystroke")));
    const qint32 rows = DictionaryUtils::ListBoxRowCount(options);
    for (qint32 r = 1; r <= rows; ++r)
        keystrokeResponseList_.append(KeystrokeResponse(DictionaryUtils::ListBoxCell(options, r, 1),
                                                        DictionaryUtils::ListBoxCell(options, r, 2), column, continues));
}

void QuestionnaireRun::PageStands() { timeSectionStarted_ = Now(); }

bool QuestionnaireRun::BackAvailable() const {
    if (myDoc_ == nullptr) return false;
    return myDoc_->PreviousAvailableSection(currentSection_, results_) >= 0
           && IsTrue(myDoc_->GetSetting(QStringLiteral("BackButtonEnabled")));
}

bool QuestionnaireRun::AccessAllowed(qint32 section) {
    if (myDoc_ == nullptr || section < 0 || section >= myDoc_->Sections.size()) return false;
    return myDoc_->Sections[section]->AccessAllowed(
        [this](const QString& message, const QString& password, int tries) {
            return view_.AskPassword(message, password, tries);
        });
}

// ---- forward and back ---------------------------------------------------------------

void QuestionnaireRun::doContinue() {
    if (pageChanging_ || finished_) return;
    const double pause = mySection_ ? framework::Val(mySection_->GetSetting(QStringLiteral("PauseBeforeSubmit"))) : 0;
    if (pause > 0) {
        // The section's timed "Next" event moves on once the pause is over; a
        // further request restarts the pause from now.
        timeUserPressedContinue_ = Now();
        view_.EnableForward(false);
        return;
    }
    goForward();
}

void QuestionnaireRun::goForward() {
    if (pageChanging_ || finished_) return;
    RecordTimeInSection();
    if (!testMode_ && myDoc_ != nullptr
        && DictionaryUtils::MatchDictValue(myDoc_->Settings, QStringLiteral("ForwardEnabledOnCompletion"), kTrue))
        view_.EnableForward(false); // until the page then shown is complete
    if (singleSection_)
        Done();
    else
        NextSection();
}

void QuestionnaireRun::goBack() {
    if (pageChanging_ || finished_) return;
    RecordTimeInSection();
    PreviousSection();
}

void QuestionnaireRun::NextSection() {
    if (finished_) return;
    PageChange change(pageChanging_);
    Telling("wndQuestionnaire.NextSection.", [&] {
        if (myDoc_ == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.NextSection"));
        qDoc& doc = *myDoc_;
        if (currentSection_ < 0 || currentSection_ >= doc.Sections.size())
            throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.NextSection"));
        qSection& section = *doc.Sections[currentSection_];
        if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && currentIteration_ < IterationCount(section) - 1) {
            view_.BuildSection(currentIteration_ + 1);
            return;
        }
        const qint32 next = doc.NextAvailableSection(currentSection_, results_);
        if (next < 0) {
            Done();
            return;
        }
        // A refused password keeps the participant on the page shown.
        if (!AccessAllowed(next)) return;
        currentSection_ = next;
        view_.BuildSection(0);
    });
}

void QuestionnaireRun::PreviousSection() {
    if (finished_) return;
    PageChange change(pageChanging_);
    Telling("wndQuestionnaire.PreviousSection.", [&] {
        if (myDoc_ == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.PreviousSection"));
        qDoc& doc = *myDoc_;
        if (currentSection_ < 0 || currentSection_ >= doc.Sections.size())
            throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.PreviousSection"));
        qSection& section = *doc.Sections[currentSection_];
        if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && currentIteration_ > 0) {
            view_.BuildSection(currentIteration_ - 1);
            return;
        }
        const qint32 previous = doc.PreviousAvailableSection(currentSection_, results_);
        if (previous < 0) return;
        qSection& target = *doc.Sections[previous];
        if (!AccessAllowed(previous)) return;
        currentSection_ = previous;
        // An iterating section is entered at its last iteration (at its first
        // when its count gives none).
        view_.BuildSection(IsTrue(target.GetSetting(QStringLiteral("Iterate"))) ? std::max(IterationCount(target) - 1, 0)
                                                                                : 0);
    });
}

// ---- the end of the run ---------------------------------------------------------------

void QuestionnaireRun::Done() {
    if (finished_) return;
    finished_ = true;
    Telling("wndQuestionnaire.Done.", [&] {
        // Neither clock acts on a finished run.
        view_.StopClocks();
        SaveData();
        view_.RemoveControls();
    });
    // Ended whatever failed above: the run is over and its modal showing ends.
    view_.RunEnded();
}

// ---- the time in a section ----------------------------------------------------------------

void QuestionnaireRun::RecordTimeInSection() {
    if (myDoc_ == nullptr || currentSection_ < 0 || currentSection_ >= myDoc_->Sections.size()) return;
    qSection& section = *myDoc_->Sections[currentSection_];
    if (!IsTrue(section.GetSetting(QStringLiteral("TimerEnabled")))) return;
    // No page stands while it is being built, or when its build failed.
    if (timeSectionStarted_ <= 0) return;
    // Time already recorded for this page (a move that a refused password
    // stopped) is not counted twice.
    const double now = Now();
    const double since = std::max(timeSectionStarted_, timeRecorded_);
    timeRecorded_ = now;
    double seconds = (now - since) * 0.000001;
    QString column = section.GetSetting(QStringLiteral("TimerColumnName"));
    if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && mySection_)
        column += QLatin1Char('_') + QString::number(mySection_->currentIterationRow());
    const QString old = DictionaryUtils::GetValueSafely(results_, column);
    if (!old.isEmpty()) seconds += framework::Val(framework::NthField(old, QStringLiteral("="), 2));
    results_->SetValue(column, QLatin1Char('=') + framework::Format(seconds, QStringLiteral("0.00")));
}

// ---- the completion test ---------------------------------------------------------------------

bool QuestionnaireRun::SectionComplete() {
    if (singleSection_) return true;
    bool complete = false;
    Telling("wndQuestionnaire.SectionComplete.", [&] { complete = AnswersComplete(); });
    return complete;
}

bool QuestionnaireRun::AnswersComplete() const {
    if (myDoc_ == nullptr || currentSection_ < 0 || currentSection_ >= myDoc_->Sections.size()) return true;
    if (!results_) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.SectionComplete"));
    const QList<qItemPtr> items = myDoc_->Sections[currentSection_]->Items;
    // The page tells which items it shows: an item with controls of its own
    // (the heading is no control of the first item's), or one whose keys the
    // page accepts. An item that an answer on this page brought in after the
    // build has no control to answer with, and does not hold the page back;
    // nor does one that offers nothing to answer with (a question without
    // options, a Keystroke Response item whose keys are all empty, which no
    // key pressed can match). Without a page of this section's items, the
    // items' conditions and settings are asked.
    const bool built = itemShown_.size() == items.size();
    for (qsizetype i = 0; i < items.size(); ++i) {
        qItem& item = *items[i];
        const QString column = item.GetColumnName();
        if (column.isEmpty()) continue;
        if (framework::EqualsNoCase(item.ItemType, QStringLiteral("Pick All That Apply Question"))) continue;
        bool shown;
        if (built) {
            shown = itemShown_[i]
                    || std::any_of(keystrokeResponseList_.cbegin(), keystrokeResponseList_.cend(),
                                   [&](const KeystrokeResponse& k) {
                                       return !k.key.isEmpty() && framework::EqualsNoCase(k.columnTitle, column);
                                   });
        } else {
            shown = item.Include(results_) && OffersAnswer(item, ItemKinds::Find(item.ItemType));
        }
        if (shown && !results_->HasKey(column)) return false;
    }
    return true;
}

// ---- answers ---------------------------------------------------------------------------------

namespace {

framework::Dictionary& ResultsOf(const framework::DictionaryPtr& results, const char* where) {
    if (!results) throw framework::NilObjectException(QString::fromLatin1(where));
    return *results;
}

} // namespace

void QuestionnaireRun::RecordChoice(const QString& binding, const QString& caption) {
    // While a page is being built its buttons show the answers already recorded.
    if (timeSectionStarted_ < 0 || binding.isEmpty()) return;
    const auto [column, value] = RunBasics::SplitBinding(binding);
    ResultsOf(results_, "wndQuestionnaire.aRadio_Action").SetValue(column, caption + QLatin1Char('=') + value);
}

void QuestionnaireRun::RecordTick(const QString& column, const QString& caption, bool ticked) {
    if (timeSectionStarted_ < 0 || column.isEmpty()) return;
    ResultsOf(results_, "wndQuestionnaire.aCheckBox_Action")
        .SetValue(column, caption + (ticked ? QStringLiteral("=1") : QStringLiteral("=0")));
}

void QuestionnaireRun::RecordText(const QString& column, const QString& text) {
    if (column.isEmpty()) return;
    // As typed: line ends and any "=" included.
    ResultsOf(results_, "wndQuestionnaire.StoreEditField").SetValue(column, QStringLiteral("Text=") + text);
}

// The run is continued only after the whole list has been gone through, so
// that every item answering the key records it against the page it was pressed
// on, and the rows of a page built by that continuing are never compared with
// it. The page on screen while one is being built is going, and the new one has
// not started its clock; a key pressed before the page stood is no answer of it.
bool QuestionnaireRun::KeyPressed(const QString& key, qint64 now) {
    if (key.isEmpty() || timeSectionStarted_ < 0 || double(now) < timeSectionStarted_ || finished_) return false;
    // Seconds since the page was shown, six decimals, rounded to the nearest.
    const double seconds = (double(now) - timeSectionStarted_) * 0.000001;
    const QString record = key + QLatin1Char(':') + QString::number(seconds, 'f', 6) + QLatin1Char(';');
    bool continues = false;
    const QList<KeystrokeResponse> rows = keystrokeResponseList_;
    for (const KeystrokeResponse& row : rows) {
        if (key.compare(row.key, Qt::CaseInsensitive) != 0) continue;
        framework::Dictionary& results = ResultsOf(results_, "wndQuestionnaire.Event_KeyDown");
        // The records so far, as they were written (they were never encoded).
        QString old = results.HasKey(row.columnTitle) ? results.Value(row.columnTitle) : QString();
        if (old.isEmpty()) old = QStringLiteral("=");
        results.SetValue(row.columnTitle, old + record);
        continues = continues || row.autoContinue;
    }
    // A page that is already changing (or asking a password) is not changed again.
    if (!continues || pageChanging_) return false;
    doContinue();
    return true;
}

// ---- the page's clocks -------------------------------------------------------------------------

void QuestionnaireRun::EventClockTick() {
    // No page stands (one is being built or changed), or the run is over.
    if (pageChanging_ || finished_ || timeSectionStarted_ < 0 || myDoc_ == nullptr) return;
    const double now = Now();
    const double elapsed = (now - timeSectionStarted_) * 0.000001;
    const bool pausing = timeUserPressedContinue_ >= 0;
    const double paused = pausing ? (now - timeUserPressedContinue_) * 0.000001 : -1;

    bool next = false;
    bool carryOn = false;
    // The list is read afresh at every step: a due entry is removed and the
    // entry after it takes its place.
    qsizetype position = 0;
    while (position < timedEvents_.size()) {
        const QString entry = timedEvents_[position];
        const QString time = framework::NthField(entry, kTab, 1);
        bool due;
        if (time.startsWith(QLatin1Char('p'), Qt::CaseInsensitive))
            // Counted from the start of the pause; never due while none runs,
            // whatever its time (a negative one included).
            due = pausing && framework::Val(time.mid(1)) < paused;
        else
            due = framework::Val(time) < elapsed;
        if (!due) {
            ++position;
            continue;
        }
        timedEvents_.removeAt(position);
        const QString kind = framework::NthField(entry, kTab, 2);
        const bool show = framework::EqualsNoCase(kind, QStringLiteral("Show"));
        if (show || framework::EqualsNoCase(kind, QStringLiteral("Hide")))
            view_.ShowItem(framework::ValInt32(framework::NthField(entry, kTab, 3)), show);
        else if (framework::EqualsNoCase(kind, QStringLiteral("Continue")))
            carryOn = true;
        else if (framework::EqualsNoCase(kind, QStringLiteral("Next")))
            next = true;
    }

    // Continue as soon as the chosen column has an answer, unless a pause runs.
    if (!pausing && mySection_ && IsTrue(mySection_->GetSetting(QStringLiteral("ContinueOnColumn")))) {
        QString column = mySection_->GetSetting(QStringLiteral("ContinueColumnName"));
        if (IsTrue(mySection_->GetSetting(QStringLiteral("Iterate"))))
            column += QLatin1Char('_') + QString::number(mySection_->currentIterationRow());
        if (myDoc_->Results && myDoc_->Results->HasKey(column)) carryOn = true;
    }

    // Moving on comes last: it may build a new page and refill the list.
    if (next)
        goForward();
    else if (carryOn)
        doContinue();
}

void QuestionnaireRun::ButtonTimerTick(bool requiredMoviesEnded, bool continuingMoviesEnded) {
    if (pageChanging_ || finished_ || myDoc_ == nullptr) return;
    // A pause runs: the button stays disabled and nothing moves on.
    if (timeUserPressedContinue_ > 0) return;
    bool enabled = true;
    // A test run's forward button is always enabled.
    if (!testMode_ && DictionaryUtils::MatchDictValue(myDoc_->Settings, QStringLiteral("ForwardEnabledOnCompletion"), kTrue))
        enabled = SectionComplete() && requiredMoviesEnded;
    view_.EnableForward(enabled);
    // Also when the button is hidden.
    if (enabled && continuingMoviesEnded) goForward();
}
