#pragma once

#include <QSize>
#include <QVideoFrame>
#include <QWidget>
#include <memory>

#include "framework/Control.h"
#include "framework/FolderItem.h"
#include "framework/Movie.h"

class QSlider;
class QToolButton;

namespace framework {

class MoviePlayback;

// The place of a movie in a window, which plays it through the media engine
// (MediaSeam::NewPlayback). Its asset name usually travels in the help tag.
// Without a controller it shows only the pictures and plays when told; with one,
// a bar along its bottom lets the person play and pause, move through the movie
// and set the volume. The pictures fill the place above the bottom
// kControllerHeight pixels, kept in proportion on a dark ground; until a picture
// comes, and for a movie the engine cannot play, the place stays dark. Without a
// controller nothing is drawn in those bottom pixels: what lies under the player
// shows there (on a run page, the top of the next item).
class MoviePlayer : public QWidget, public Control {
public:
    explicit MoviePlayer(QWidget* parent, bool withController = false);
    ~MoviePlayer() override;

    QWidget* Widget() override { return this; }

    // The height kept at the bottom for the controller, with or without one.
    static constexpr int kControllerHeight = 16;

    const FolderItem& MovieFile() const { return movie_; }
    // A nil item takes the movie away; nothing more is reported of it. Only a
    // regular file reaches the media engine.
    virtual void SetMovieFile(const FolderItem& file);
    // The file of movie (a nil movie takes the movie away). A movie the engine is
    // still opening is shown at once and taken away again should the engine
    // answer that it cannot open it, unless another movie has been set meanwhile.
    // Once a picture shows the movie's size, a movie that did not know it is told.
    void SetMovie(const Movie& movie);

    bool HasController() const { return controller_ != nullptr; }
    bool Looping() const { return looping_; }
    // A looping movie starts again at its end and never ends.
    void SetLooping(bool on);

    // Starts playing, or goes on from where the movie stands (from its start once
    // it has played to its end). Playing really starts when the engine is ready.
    // Nothing for a player without a movie or with one the engine cannot play.
    void StartPlaying();
    // Stops where the movie stands.
    void StopPlaying();
    // Moves to a point of the movie, in seconds (the engine is asked to follow
    // when it has the movie).
    void SetPosition(double seconds);
    // The length to go by, in seconds, until the engine tells its own (SetMovie
    // gives the one the engine reported when it opened the movie).
    void SetDuration(double seconds);

    // True while the movie really plays (from the engine's start to its stop).
    bool Playing() const { return playing_; }
    // 1 while it plays, 0 otherwise.
    double Rate() const { return playing_ ? 1.0 : 0.0; }
    // Where the movie stands and how long it is, in seconds; at its end the
    // position is the duration.
    double Position() const { return static_cast<double>(positionMs_) / 1000.0; }
    double Duration() const { return static_cast<double>(durationMs_) / 1000.0; }
    // True when the engine cannot play the movie; Problem says why.
    bool PlaybackFailed() const { return failed_; }
    const QString& Problem() const { return problem_; }
    // The size of the movie's pictures, known from the first one shown.
    QSize FrameSize() const { return frameSize_; }
    double Volume() const { return volume_; }
    void SetVolume(double volume);

protected:
    // What the engine reports, for the classes built on the player: the movie
    // really started; it stopped (atEnd: it played to its end). A subclass may
    // start or stop the movie, or take it away, from here.
    virtual void PlaybackStarted() {}
    virtual void PlaybackStopped(bool atEnd) { Q_UNUSED(atEnd); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Connect();
    void Failed(const QString& problem);
    void Started();
    void Stopped(bool atEnd);
    void Moved(qint64 positionMs);
    void FrameArrived(const QVideoFrame& frame);
    void UpdateController();
    QRect PictureArea() const;

    FolderItem movie_;
    Movie opened_;  // the movie SetMovie was given, told the size of its pictures
    std::unique_ptr<MoviePlayback> playback_;
    bool looping_ = false;
    bool wanted_ = false;    // asked to play and not asked to stop since
    bool playing_ = false;
    bool failed_ = false;
    bool atEnd_ = false;     // played to its end and not started or moved since
    QString problem_;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    double volume_ = 1.0;
    QSize frameSize_;
    QVideoFrame frame_;

    QWidget* controller_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QSlider* positionSlider_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
};

} // namespace framework
