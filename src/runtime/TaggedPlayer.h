#pragma once

#include <QString>
#include <functional>

#include "framework/MoviePlayer.h"

// The run window's movie player: a framework player with a text tag that the
// window's movie handlers keep ("ready", "played", "stopped", "interrupted"),
// and the events those handlers hang on. A player shown without a controller
// raises Open once it is made, Play when it starts and Stop when it stops; one
// with the controller lets the participant pause and replay freely.
//
// Showing the movie's pictures is the framework player's; starting and stopping
// here keep the player's state and raise the events.
class TaggedPlayer : public framework::MoviePlayer {
public:
    explicit TaggedPlayer(QWidget* parent, bool withController = false);

    QString tag;

    bool HasController() const { return withController_; }
    bool Looping() const { return looping_; }
    void SetLooping(bool on) { looping_ = on; }
    bool Playing() const { return playing_; }
    // Where the movie stands and how long it is, in the engine's own units (only
    // their ratio counts); 0 until known.
    double Position() const { return position_; }
    void SetPosition(double position) { position_ = position; }
    double Duration() const { return duration_; }
    void SetDuration(double duration) { duration_ = duration; }

    // Starts playing and raises Play; nothing when it plays already.
    void StartPlaying();
    // Stops playing and raises Stop; nothing when it does not play.
    void StopPlaying();
    // Raises Open: the window calls it once it has hooked the player's events.
    void RaiseOpen();

    std::function<void()> Open;
    std::function<void()> Play;
    std::function<void()> Stop;

private:
    bool withController_;
    bool looping_ = false;
    bool playing_ = false;
    double position_ = 0;
    double duration_ = 0;
};
