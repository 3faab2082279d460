#include "runtime/TaggedPlayer.h"

TaggedPlayer::TaggedPlayer(QWidget* parent, bool withController)
    : framework::MoviePlayer(parent), withController_(withController) {}

void TaggedPlayer::StartPlaying() {
    if (playing_) return;
    playing_ = true;
    if (Play) Play();
}

void TaggedPlayer::StopPlaying() {
    if (!playing_) return;
    playing_ = false;
    if (Stop) Stop();
}

void TaggedPlayer::RaiseOpen() {
    if (Open) Open();
}
