// Moving through a run: forward and back through the iterations and sections,
// the pause before moving on, the time spent in a section, the completion test
// that holds the forward button back, and the end of the run.
//
// A move never starts while another is under way (a page being built, a
// password being asked) nor after the run has ended: a request that comes then,
// from a timer, a key or a button, is ignored.

#include <algorithm>
#include <utility>

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/TimerControl.h"
#include "framework/Yield.h"
#include "runtime/RunBasics.h"
#include "runtime/wndDebug.h"
#include "runtime/wndQuestionnaire.h"

namespace {

const QString kTrue = QStringLiteral("TRUE");

using RunBasics::IsTrue;

double Now() { return double(framework::Clock::Get().Microseconds()); }

// Sets the window's PageChanging for the length of a move and gives it back its
// earlier value afterwards, also when the move throws.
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

// Whether positions begin .. end - 1 of the window's control list hold a
// control other than the section heading.
bool HasControlOf(const wndQuestionnaire& window, qint32 begin, qint32 end) {
    const QList<framework::Control*>& controls = window.Controls();
    for (qint32 p = std::max(begin, 0); p < end && p < controls.size(); ++p)
        if (controls[p] != static_cast<const framework::Control*>(window.SectionHeading)) return true;
    return false;
}

} // namespace

// ---- forward and back ---------------------------------------------------------------

void wndQuestionnaire::doContinue() {
    if (PageChanging || finished_) return;
    const double pause = MySection ? framework::Val(MySection->GetSetting(QStringLiteral("PauseBeforeSubmit"))) : 0;
    if (pause > 0) {
        // The section's timed "Next" event moves on once the pause is over; a
        // further request restarts the pause from now.
        TimeUserPressedContinue = Now();
        btnForward->SetEnabled(false);
        return;
    }
    goForward();
}

void wndQuestionnaire::goForward() {
    if (PageChanging || finished_) return;
    RecordTimeInSection();
    if (!testMode() && MyDoc != nullptr
        && DictionaryUtils::MatchDictValue(MyDoc->Settings, QStringLiteral("ForwardEnabledOnCompletion"), kTrue))
        btnForward->SetEnabled(false); // until the page then shown is complete
    if (framework::EqualsNoCase(btnForward->Caption(), QStringLiteral("OK")))
        Done();
    else
        NextSection();
}

void wndQuestionnaire::goBack() {
    if (PageChanging || finished_) return;
    RecordTimeInSection();
    PreviousSection();
}

void wndQuestionnaire::NextSection() {
    if (finished_) return;
    PageChange change(PageChanging);
    WindowUtils::Reporting("wndQuestionnaire.NextSection.", [&] {
        if (MyDoc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.NextSection"));
        qDoc& doc = *MyDoc;
        if (CurrentSection < 0 || CurrentSection >= doc.Sections.size())
            throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.NextSection"));
        qSection& section = *doc.Sections[CurrentSection];
        if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && CurrentIteration < IterationCount(section) - 1) {
            BuildSection(CurrentIteration + 1);
            return;
        }
        const qint32 next = doc.NextAvailableSection(CurrentSection, Results);
        if (next < 0) {
            Done();
            return;
        }
        // A refused password keeps the participant on the page shown.
        if (!doc.Sections[next]->AccessAllowed()) return;
        CurrentSection = next;
        BuildSection(0);
    });
}

void wndQuestionnaire::PreviousSection() {
    if (finished_) return;
    PageChange change(PageChanging);
    WindowUtils::Reporting("wndQuestionnaire.PreviousSection.", [&] {
        if (MyDoc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.PreviousSection"));
        qDoc& doc = *MyDoc;
        if (CurrentSection < 0 || CurrentSection >= doc.Sections.size())
            throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.PreviousSection"));
        qSection& section = *doc.Sections[CurrentSection];
        if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && CurrentIteration > 0) {
            BuildSection(CurrentIteration - 1);
            return;
        }
        const qint32 previous = doc.PreviousAvailableSection(CurrentSection, Results);
        if (previous < 0) return;
        qSection& target = *doc.Sections[previous];
        if (!target.AccessAllowed()) return;
        CurrentSection = previous;
        // An iterating section is entered at its last iteration (at its first
        // when its count gives none).
        BuildSection(IsTrue(target.GetSetting(QStringLiteral("Iterate"))) ? std::max(IterationCount(target) - 1, 0) : 0);
    });
}

// ---- the end of the run ---------------------------------------------------------------

void wndQuestionnaire::Done() {
    if (finished_) return;
    finished_ = true;
    WindowUtils::Reporting("wndQuestionnaire.Done.", [&] {
        // Neither timer acts on a finished run.
        ButtonPrimer->SetMode(framework::TimerMode::Off);
        EventTimer->SetMode(framework::TimerMode::Off);
        SaveData();
        RemoveControls();
    });
    // Hidden whatever failed above: the run is over and its modal showing ends.
    wndDebug::HideMonitor();
    Hide();
}

// ---- the time in a section ----------------------------------------------------------------

void wndQuestionnaire::RecordTimeInSection() {
    if (MyDoc == nullptr || CurrentSection < 0 || CurrentSection >= MyDoc->Sections.size()) return;
    qSection& section = *MyDoc->Sections[CurrentSection];
    if (!IsTrue(section.GetSetting(QStringLiteral("TimerEnabled")))) return;
    // No page stands while it is being built, or when its build failed.
    if (TimeSectionStarted <= 0) return;
    // Time already recorded for this page (a move that a refused password
    // stopped) is not counted twice.
    const double now = Now();
    const double since = std::max(TimeSectionStarted, timeRecorded_);
    timeRecorded_ = now;
    double seconds = (now - since) * 0.000001;
    QString column = section.GetSetting(QStringLiteral("TimerColumnName"));
    if (IsTrue(section.GetSetting(QStringLiteral("Iterate"))) && MySection)
        column += QLatin1Char('_') + QString::number(MySection->currentIterationRow());
    const QString old = DictionaryUtils::GetValueSafely(Results, column);
    if (!old.isEmpty()) seconds += framework::Val(framework::NthField(old, QStringLiteral("="), 2));
    Results->SetValue(column, QLatin1Char('=') + framework::Format(seconds, QStringLiteral("0.00")));
}

// ---- the completion test ---------------------------------------------------------------------

bool wndQuestionnaire::SectionComplete() {
    if (framework::EqualsNoCase(btnForward->Caption(), QStringLiteral("OK"))) return true;
    return WindowUtils::Reporting("wndQuestionnaire.SectionComplete.", false, [&] {
        if (MyDoc == nullptr || CurrentSection < 0 || CurrentSection >= MyDoc->Sections.size()) return true;
        if (!Results) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.SectionComplete"));
        const QList<qItemPtr> items = MyDoc->Sections[CurrentSection]->Items;
        // The page's control ranges tell which items it shows: an item with
        // controls of its own (the heading joins the first item's range without
        // being its control), or a keystroke item whose keys the page accepts. An
        // item that an answer on this page brought in after the build has no
        // control to answer with, and does not hold the page back. Without ranges
        // for every item, the items' conditions are asked.
        const bool ranges = ItemRangeStarts.size() == items.size() + 1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            qItem& item = *items[i];
            const QString column = item.GetColumnName();
            if (column.isEmpty()) continue;
            if (framework::EqualsNoCase(item.ItemType, QStringLiteral("Pick All That Apply Question"))) continue;
            bool shown;
            if (ranges) {
                shown = HasControlOf(*this, ItemRangeStarts[i], ItemRangeStarts[i + 1])
                        || std::any_of(KeystrokeResponseList.cbegin(), KeystrokeResponseList.cend(),
                                       [&](const KeystrokeResponse& k) {
                                           return framework::EqualsNoCase(k.columnTitle, column);
                                       });
            } else {
                shown = item.Include(Results);
            }
            if (shown && !Results->HasKey(column)) return false;
            framework::YieldToBackgroundTasks();
        }
        return true;
    });
}

// ---- the buttons -------------------------------------------------------------------------------

void wndQuestionnaire::btnExit_Action() { Done(); }

void wndQuestionnaire::btnBack_Action() { goBack(); }

void wndQuestionnaire::btnForward_Action() { doContinue(); }
