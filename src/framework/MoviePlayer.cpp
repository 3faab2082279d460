/*
 * Plays a movie file in a widget through a MoviePlayback from MediaSeam. SetMovieFile clears all
 * state and hands a regular file to the engine, whose reports (length, start, pause, end,
 * position, failure, pictures) are wired once by Connect and update the player's fields. Nearly
 * every change ends in UpdateController, which keeps the optional controller bar in step, and
 * paintEvent draws the latest picture above the bottom strip. Subclasses hear real starts and
 * stops through PlaybackStarted and PlaybackStopped.
 */
#include "framework/MoviePlayer.h"

#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/MediaSeam.h"

namespace framework {

namespace {

const QColor kDark(40, 40, 40);
constexpr int kVolumeWidth = 48;

// Seconds as whole milliseconds, 0 to a million years.
qint64 Milliseconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // 3.2e13 seconds is 3.2e16 milliseconds, well within qint64; for example 2.5 gives 2500 and -3
    // gives 0.
    return std::llround(std::clamp(seconds, 0.0, 3.2e13) * 1000.0);
}

} // namespace

MoviePlayer::MoviePlayer(QWidget* parent, bool withController) : QWidget(parent) {
    // Without a controller all its widgets stay null; UpdateController and resizeEvent check
    // controller_ first.
    if (!withController) return;
    controller_ = new QWidget(this);
    controller_->setAutoFillBackground(true);
    playButton_ = new QToolButton(controller_);
    playButton_->setAutoRaise(true);
    playButton_->setFocusPolicy(Qt::NoFocus);
    positionSlider_ = new QSlider(Qt::Horizontal, controller_);
    positionSlider_->setFocusPolicy(Qt::NoFocus);
    volumeSlider_ = new QSlider(Qt::Horizontal, controller_);
    volumeSlider_->setFocusPolicy(Qt::NoFocus);
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setValue(100);
    QObject::connect(playButton_, &QToolButton::clicked, this, [this] {
        // Deciding on wanted_ as well lets a second click pause a movie asked to play that the
        // engine has not started yet.
        if (wanted_ || playing_)
            StopPlaying();
        else
            StartPlaying();
    });
    // The slider counts milliseconds; sliderMoved comes only from dragging it.
    QObject::connect(positionSlider_, &QSlider::sliderMoved, this, [this](int ms) { SetPosition(ms / 1000.0); });
    // The slider's 0 to 100 become a volume of 0 to 1.
    QObject::connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) { SetVolume(value / 100.0); });
    UpdateController();
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::SetMovieFile(const FolderItem& file) {
    movie_ = file;
    opened_ = Movie();
    wanted_ = playing_ = failed_ = atEnd_ = false;
    problem_.clear();
    positionMs_ = durationMs_ = 0;
    frame_ = QVideoFrame();
    frameSize_ = QSize();
    // The old source is dropped before a new one is set, or none when the file is nil or not a
    // regular file.
    if (playback_) playback_->SetSource(FolderItem());
    if (!file.IsNil()) {
        // A named pipe or a device would keep the engine waiting or reading for ever.
        if (!file.IsFile()) {
            failed_ = true;
            problem_ = QStringLiteral("%1 is not a movie file that can be read.").arg(file.Name());
        } else {
            // The playback is made once, for the first regular file, and kept for later ones;
            // looping and volume set before then are passed on here.
            if (!playback_) {
                playback_ = MediaSeam::Get().NewPlayback();
                Connect();
                playback_->SetLooping(looping_);
                playback_->SetVolume(volume_);
            }
            playback_->SetSource(file);
        }
    }
    UpdateController();
    update();
}

void MoviePlayer::SetMovie(const Movie& movie) {
    if (movie.IsNil()) {
        SetMovieFile(FolderItem());
        return;
    }
    SetMovieFile(movie.File());
    // Set after SetMovieFile, which clears it.
    opened_ = movie;
    QPointer<MoviePlayer> player(this);
    movie.WhenOpened([player](const Movie& opened) {
        // The answer may come later: the player may be gone, or another movie set meanwhile, which
        // the identity check against opened_ catches. A length the engine already gave is kept.
        if (!player || !(player->opened_ == opened)) return;
        if (opened.Failed())
            player->SetMovieFile(FolderItem());
        else if (player->durationMs_ == 0)
            player->SetDuration(opened.Duration());
    });
}

void MoviePlayer::Connect() {
    // Opening the movie, and finding it longer or shorter later, tell its length.
    const auto length = [this](qint64 durationMs) {
        if (durationMs > 0) durationMs_ = durationMs;
        UpdateController();
    };
    playback_->Opened = length;
    playback_->DurationChanged = length;
    playback_->Failed = [this](const QString& problem) { Failed(problem); };
    playback_->Started = [this] { Started(); };
    playback_->Paused = [this] { Stopped(false); };
    playback_->Ended = [this] { Stopped(true); };
    playback_->PositionChanged = [this](qint64 positionMs) { Moved(positionMs); };
    playback_->Frame = [this](const QVideoFrame& frame) { FrameArrived(frame); };
}

void MoviePlayer::SetLooping(bool on) {
    looping_ = on;
    if (playback_) playback_->SetLooping(on);
}

void MoviePlayer::StartPlaying() {
    if (!playback_ || movie_.IsNil() || failed_) return;
    // Set before Play so the button shows pause at once, though the engine starts later.
    wanted_ = true;
    atEnd_ = false;
    UpdateController();
    playback_->Play();
}

void MoviePlayer::StopPlaying() {
    if (!playback_ || movie_.IsNil() || failed_) return;
    wanted_ = false;
    UpdateController();
    playback_->Pause();
}

void MoviePlayer::SetPosition(double seconds) {
    if (!std::isfinite(seconds)) return;
    // A known length caps the position: with a length of 10000 ms, 12 seconds becomes 10000.
    const qint64 ms = durationMs_ > 0 ? std::min(Milliseconds(seconds), durationMs_) : Milliseconds(seconds);
    // Clearing atEnd_ lets Moved take the engine's positions again.
    atEnd_ = false;
    positionMs_ = ms;
    UpdateController();
    if (playback_ && !movie_.IsNil() && !failed_) playback_->SetPositionMs(ms);
}

void MoviePlayer::SetDuration(double seconds) {
    durationMs_ = Milliseconds(seconds);
    UpdateController();
}

void MoviePlayer::SetVolume(double volume) {
    // A volume that is not a number becomes 1; 1.5 becomes 1 and -0.2 becomes 0.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (playback_) playback_->SetVolume(volume_);
}

void MoviePlayer::Failed(const QString& problem) {
    // Taken before playing_ is cleared: subclasses hear of a stop only when the movie really
    // played.
    const bool wasPlaying = playing_;
    failed_ = true;
    problem_ = problem;
    wanted_ = playing_ = false;
    frame_ = QVideoFrame();
    UpdateController();
    update();
    if (wasPlaying) PlaybackStopped(false);
}

void MoviePlayer::Started() {
    playing_ = true;
    wanted_ = true;
    atEnd_ = false;
    UpdateController();
    PlaybackStarted();
}

void MoviePlayer::Stopped(bool atEnd) {
    playing_ = false;
    wanted_ = false;
    if (atEnd) {
        // At its end the movie stands at its length, whatever the engine reports
        // afterwards; an engine that could not tell the length learns it here.
        atEnd_ = true;
        // With no length known (0) and the position at 7300 ms, the length becomes 7300.
        durationMs_ = std::max(durationMs_, positionMs_);
        positionMs_ = durationMs_;
    }
    UpdateController();
    PlaybackStopped(atEnd);
}

void MoviePlayer::Moved(qint64 positionMs) {
    // After the end, later positions from the engine are ignored, so the position stays at the
    // length.
    if (atEnd_) return;
    positionMs_ = std::max<qint64>(0, positionMs);
    UpdateController();
}

void MoviePlayer::FrameArrived(const QVideoFrame& frame) {
    frame_ = frame;
    // Only the first picture of a valid, non-empty size sets frameSize_; SetMovieFile clears it
    // for the next movie.
    if (!frameSize_.isValid() && frame.size().isValid() && !frame.size().isEmpty()) {
        frameSize_ = frame.size();
        // The Movie is told only while it still belongs to the file being played.
        if (!opened_.IsNil() && opened_.File() == movie_)
            opened_.TakeNaturalSize(frameSize_.width(), frameSize_.height());
    }
    update();
}

QRect MoviePlayer::PictureArea() const {
    return QRect(0, 0, width(), std::max(0, height() - kControllerHeight));
}

void MoviePlayer::UpdateController() {
    if (controller_ == nullptr) return;
    // Without a playback, a movie, or with a failed one, every control is disabled.
    const bool usable = playback_ != nullptr && !movie_.IsNil() && !failed_;
    playButton_->setEnabled(usable);
    playButton_->setIcon(style()->standardIcon(wanted_ || playing_ ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    positionSlider_->setEnabled(usable && durationMs_ > 0);
    const QSignalBlocker block(positionSlider_);
    // The slider holds an int, so a length above the int range is pinned at its top.
    const int length = int(std::min<qint64>(durationMs_, std::numeric_limits<int>::max()));
    positionSlider_->setRange(0, length);
    // While the person drags the slider, its value is left where they hold it.
    if (!positionSlider_->isSliderDown())
        positionSlider_->setValue(int(std::min<qint64>(positionMs_, std::numeric_limits<int>::max())));
    volumeSlider_->setEnabled(usable);
}

void MoviePlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (controller_ == nullptr) return;
    // The bar takes kControllerHeight pixels, or the whole height of a shorter player.
    const int h = std::min(height(), kControllerHeight);
    controller_->setGeometry(0, height() - h, width(), h);
    // Width 100 and height 16 give a volume slider 48 wide, and a position slider 30 wide from x
    // 18.
    const int volume = std::min(kVolumeWidth, std::max(0, width() - 2 * h));
    playButton_->setGeometry(0, 0, h, h);
    volumeSlider_->setGeometry(width() - volume, 0, volume, h);
    positionSlider_->setGeometry(h + 2, 0, std::max(0, width() - volume - h - 6), h);
}

void MoviePlayer::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Without a controller its strip is left to what lies under it: a run page
    // places the next item where the pictures end, over that strip.
    g.fillRect(HasController() ? rect() : PictureArea(), kDark);
    // Until a picture arrives, or after a failure clears it, only the dark ground shows.
    if (!frame_.isValid()) return;
    QVideoFrame frame = frame_;
    QVideoFrame::PaintOptions options;
    options.backgroundColor = kDark;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    frame.paint(&g, PictureArea(), options);
}

} // namespace framework
