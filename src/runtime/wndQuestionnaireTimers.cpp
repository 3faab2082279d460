// The run window's two clocks and its movie rules. The event clock (every 50 ms)
// fires the page's timed events and continues on an answered column; the button
// timer (every 100 ms) keeps the forward button enabled or disabled by the
// completion rule and the required movies, and moves on once the movies that
// continue have ended. A movie shown without a controller plays through once:
// the tags its handlers keep stop it from being stopped or replayed.
//
// Neither clock acts while a page is being changed (a password asked, a page
// built) or after the run has ended. An error in a clock's tick is shown in a
// plain message and switches that clock off; the run then ends.

#include <QCoreApplication>

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/MessageSeam.h"
#include "framework/PushButton.h"
#include "framework/Strings.h"
#include "framework/TimerControl.h"
#include "runtime/RunBasics.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/wndQuestionnaire.h"

namespace {

const QString kTrue = QStringLiteral("TRUE");
const QString kTab = QStringLiteral("\t");

using RunBasics::IsTrue;

double Now() { return double(framework::Clock::Get().Microseconds()); }

// A movie has finished once it stands at 95 % of its length or beyond and no
// longer plays. A movie whose length the engine has not told yet (it is still
// opening it) has not finished; a player without a movie, or with one the
// engine cannot play, holds nothing back.
bool MovieFinished(const framework::MoviePlayer* movie) {
    if (movie == nullptr || movie->Playing()) return false;
    if (movie->MovieFile().IsNil() || movie->PlaybackFailed()) return true;
    return movie->Duration() > 0 && movie->Position() >= 0.95 * movie->Duration();
}

// The platform's plain message box: the text and an "OK" button.
void PlainMessage(const QString& text) {
    framework::MessageRequest request;
    request.message = text;
    request.buttons = {QStringLiteral("OK")};
    framework::MessageSeam::Get().Ask(request);
}

// A clock whose tick failed: switched off first, so that it cannot tick again
// while its message is up. The run then ends, keeping what it has written (and
// the page on screen), and the program quits through its quit path, which asks
// about every unsaved document.
void TimerFailed(wndQuestionnaire& window, framework::TimerControl* timer, const QString& message) {
    timer->SetMode(framework::TimerMode::Off);
    PlainMessage(message);
    if (window.Run().Finished()) return;
    window.Run().Done();
    QCoreApplication::quit();
}

} // namespace

// ---- the event clock ---------------------------------------------------------------------

void wndQuestionnaire::EventTimer_Action() {
    try {
        // No page stands (one is being built or changed), or the run is over.
        if (run_->PageChanging || run_->Finished() || run_->TimeSectionStarted < 0 || run_->MyDoc == nullptr) return;
        const double now = Now();
        const double elapsed = (now - run_->TimeSectionStarted) * 0.000001;
        const bool pausing = run_->TimeUserPressedContinue >= 0;
        const double paused = pausing ? (now - run_->TimeUserPressedContinue) * 0.000001 : -1;

        bool next = false;
        bool carryOn = false;
        // The list is read afresh at every step: a due entry is removed and the
        // entry after it takes its place.
        qsizetype position = 0;
        while (position < run_->TimedEvents.size()) {
            const QString entry = run_->TimedEvents[position];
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
            run_->TimedEvents.removeAt(position);
            const QString kind = framework::NthField(entry, kTab, 2);
            const bool show = framework::EqualsNoCase(kind, QStringLiteral("Show"));
            if (show || framework::EqualsNoCase(kind, QStringLiteral("Hide"))) {
                // An index that names no item of the page is ignored.
                const qint32 item = framework::ValInt32(framework::NthField(entry, kTab, 3));
                if (item >= 0 && item + 1 < ItemRangeStarts.size()) ShowItem(item, show);
            } else if (framework::EqualsNoCase(kind, QStringLiteral("Continue"))) {
                carryOn = true;
            } else if (framework::EqualsNoCase(kind, QStringLiteral("Next"))) {
                next = true;
            }
        }

        // Continue as soon as the chosen column has an answer, unless a pause runs.
        if (!pausing && run_->MySection && IsTrue(run_->MySection->GetSetting(QStringLiteral("ContinueOnColumn")))) {
            QString column = run_->MySection->GetSetting(QStringLiteral("ContinueColumnName"));
            if (IsTrue(run_->MySection->GetSetting(QStringLiteral("Iterate"))))
                column += QLatin1Char('_') + QString::number(run_->MySection->currentIterationRow());
            if (run_->MyDoc->Results && run_->MyDoc->Results->HasKey(column)) carryOn = true;
        }

        // Moving on comes last: it may build a new page and refill the list.
        if (next)
            run_->goForward();
        else if (carryOn)
            run_->doContinue();
    } catch (...) {
        TimerFailed(*this, EventTimer, QStringLiteral("A serious error occured in the EventTimer."));
    }
}

// ---- the button timer --------------------------------------------------------------------

void wndQuestionnaire::ButtonPrimer_Action() {
    try {
        if (run_->PageChanging || run_->Finished() || run_->MyDoc == nullptr) return;
        // A pause runs: the button stays disabled and nothing moves on.
        if (run_->TimeUserPressedContinue > 0) return;

        bool continueReady = !MoviesThatContinue.isEmpty();
        for (const framework::MoviePlayer* movie : std::as_const(MoviesThatContinue))
            if (!MovieFinished(movie)) continueReady = false;
        bool requiredDone = true;
        for (const framework::MoviePlayer* movie : std::as_const(MoviesRequired))
            if (!MovieFinished(movie)) requiredDone = false;

        bool enabled = true;
        // A test run's forward button is always enabled (its window has its close
        // box from the start).
        if (!testMode_ && DictionaryUtils::MatchDictValue(run_->MyDoc->Settings, QStringLiteral("ForwardEnabledOnCompletion"),
                                                          kTrue))
            enabled = run_->SectionComplete() && requiredDone;
        btnForward->SetEnabled(enabled);

        // Also when the button is hidden.
        if (enabled && continueReady) run_->goForward();
    } catch (...) {
        TimerFailed(*this, ButtonPrimer, QStringLiteral("A serious error occured in the ButtonPrimer."));
    }
}

// ---- movies without a controller -----------------------------------------------------------

void wndQuestionnaire::aMovie_Open(framework::MoviePlayer* control) {
    auto* player = dynamic_cast<TaggedPlayer*>(control);
    if (player == nullptr) return;
    player->tag = QStringLiteral("ready");
}

void wndQuestionnaire::aMovie_Play(framework::MoviePlayer* control) {
    auto* player = dynamic_cast<TaggedPlayer*>(control);
    if (player == nullptr) return;
    if (player->tag == QLatin1String("stopped")) {
        player->StopPlaying();
        return;
    }
    const double position = player->Position();
    if (player->tag == QLatin1String("played") && (position == 0 || position > 0.95 * player->Duration())) {
        // Played through once: started again from its start or its end, it stops
        // for good. The tag comes first, so that the stop it raises is let be.
        player->tag = QStringLiteral("stopped");
        player->StopPlaying();
        return;
    }
    player->tag = QStringLiteral("played");
}

void wndQuestionnaire::aMovie_Stop(framework::MoviePlayer* control) {
    auto* player = dynamic_cast<TaggedPlayer*>(control);
    if (player == nullptr) return;
    // A movie that goes with its page, or with the run, is let go.
    if (player->tag == QLatin1String("stopped") || run_->PageChanging || run_->Finished()) return;
    if (player->Position() < player->Duration() || player->Looping()) {
        // Stopped before its end (or looping): it plays on from where it stood.
        player->tag = QStringLiteral("interrupted");
        player->StartPlaying();
    }
}
