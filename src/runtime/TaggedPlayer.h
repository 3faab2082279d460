#pragma once

#include <QString>
#include <functional>

#include "framework/MoviePlayer.h"

// The run window's movie player: a framework player with a text tag that the
// window's movie handlers keep ("ready", "played", "stopped", "interrupted"),
// and the events those handlers hang on. Open is raised once the window has
// hooked the events, Play when the movie really starts playing, Stop when it
// really stops: at its end, or stopped before it. One with the controller lets
// the participant pause and replay freely; the window hooks no events of it.
class TaggedPlayer : public framework::MoviePlayer {
public:
    explicit TaggedPlayer(QWidget* parent, bool withController = false);

    QString tag;

    // Raises Open: the window calls it once it has hooked the player's events.
    void RaiseOpen();

    std::function<void()> Open;
    std::function<void()> Play;
    std::function<void()> Stop;

protected:
    void PlaybackStarted() override;
    void PlaybackStopped(bool atEnd) override;
};
