// The run window's two clocks and its movie rules. Each tick goes to the run:
// the event clock (every 50 ms) fires the page's timed events and continues on
// an answered column; the button timer (every 100 ms) tells the run whether the
// page's movies have ended, and the run sets the forward button and moves on
// once the movies that continue have ended. A movie shown without a controller
// plays through once: the tags its handlers keep stop it from being stopped or
// replayed.
//
// An error in a clock's tick is shown in a plain message and switches that
// clock off; the run then ends.

#include <QCoreApplication>

#include "framework/MessageSeam.h"
#include "framework/TimerControl.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/wndQuestionnaire.h"

namespace {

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

// ---- the clocks --------------------------------------------------------------------------

void wndQuestionnaire::EventTimer_Action() {
    try {
        run_->EventClockTick();
    } catch (...) {
        TimerFailed(*this, EventTimer, QStringLiteral("A serious error occured in the EventTimer."));
    }
}

void wndQuestionnaire::ButtonPrimer_Action() {
    try {
        bool continuingEnded = !MoviesThatContinue.isEmpty();
        for (const framework::MoviePlayer* movie : std::as_const(MoviesThatContinue))
            if (!MovieFinished(movie)) continuingEnded = false;
        bool requiredEnded = true;
        for (const framework::MoviePlayer* movie : std::as_const(MoviesRequired))
            if (!MovieFinished(movie)) requiredEnded = false;
        run_->ButtonTimerTick(requiredEnded, continuingEnded);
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
    if (player->tag == QLatin1String("stopped") || run_->PageChanging() || run_->Finished()) return;
    if (player->Position() < player->Duration() || player->Looping()) {
        // Stopped before its end (or looping): it plays on from where it stood.
        player->tag = QStringLiteral("interrupted");
        player->StartPlaying();
    }
}
