/*
 * Passes the framework player's start and stop notices, and RaiseOpen, to Play, Stop or Open; a
 * handler left unset is skipped.
 */
#include "runtime/TaggedPlayer.h"

TaggedPlayer::TaggedPlayer(QWidget* parent, bool withController) : framework::MoviePlayer(parent, withController) {}

void TaggedPlayer::PlaybackStarted() {
    if (Play) Play();
}

// Stop fires whether or not playback reached its end.
void TaggedPlayer::PlaybackStopped(bool) {
    if (Stop) Stop();
}

void TaggedPlayer::RaiseOpen() {
    if (Open) Open();
}
