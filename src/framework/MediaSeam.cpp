#include "framework/MediaSeam.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QProcess>
#include <QSize>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/SeamSlot.h"

namespace framework {

namespace {

// The line of the child's output that carries its answer.
constexpr char kAnswerPrefix[] = "QUANDRIX MULTIMEDIA: ";
constexpr char kUsableAnswer[] = "usable";

// Without an application object, or a child that starts, the engine cannot be tried.
QString NotChecked() { return QStringLiteral("The multimedia back end could not be checked."); }

} // namespace

// ---- MediaSeam

MoviePlayback::~MoviePlayback() = default;

MediaSeam::~MediaSeam() = default;

void MediaSeam::CheckMultimediaUsable(std::function<void(bool usable)> answer) {
    if (answer) answer(MultimediaUsable());
}

MediaSeam& MediaSeam::Get() { return SeamSlot<MediaSeam, RealMedia>::Get(); }

void MediaSeam::Install(std::unique_ptr<MediaSeam> seam) { SeamSlot<MediaSeam, RealMedia>::Install(std::move(seam)); }

// ---- The child process of the usability check

void SelectMediaBackend() { qputenv("QT_MEDIA_BACKEND", "gstreamer"); }

void RunMultimediaProbeIfAsked(int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr || std::strcmp(argv[1], kMultimediaProbeArgument) != 0) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SelectMediaBackend();
    static int childArgc = 1;
    int code = 1;
    QString answer;
    // Never destroyed: the process ends below without running any destructor, so
    // that nothing the engine left behind can make the answer a crash.
    auto* app = new QGuiApplication(childArgc, argv);
    Q_UNUSED(app);
    {
        QMediaPlayer player;
        if (!player.isAvailable()) {
            answer = QStringLiteral("The GStreamer multimedia back end of Qt could not be loaded.");
        } else if (QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty()
                   || QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).isEmpty()) {
            answer = QStringLiteral("The GStreamer plug-ins that read video files are not installed.");
        } else {
            answer = QString::fromLatin1(kUsableAnswer);
            code = 0;
        }
    }
    std::fputs(kAnswerPrefix, stdout);
    std::fputs(answer.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::_Exit(code);
}

// ---- RealMedia

RealMedia::RealMedia(const QString& program, const QStringList& arguments, int timeoutMs)
    : program_(program), arguments_(arguments), timeoutMs_(timeoutMs) {}

RealMedia::~RealMedia() {
    // A check still running is given up: nobody is left to be answered.
    waiting_.clear();
    delete deadline_.data();
    if (child_) {
        child_->disconnect();
        child_->kill();
        child_->waitForFinished(1000);
        delete child_.data();
    }
}

void RealMedia::StartProbe() {
    if (probed_ || child_) return;
    QString program = program_;
    QStringList arguments = arguments_;
    if (program.isEmpty()) {
        program = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath() : QString();
        arguments = QStringList{QString::fromLatin1(kMultimediaProbeArgument)};
    }
    if (program.isEmpty() || QCoreApplication::instance() == nullptr) {
        ProbeFailed(NotChecked());
        return;
    }
    child_ = new QProcess(QCoreApplication::instance());
    child_->setProgram(program);
    child_->setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child_->setProcessEnvironment(environment);
    child_->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(child_, &QProcess::finished, child_, [this] { ProbeFinished(); });
    QObject::connect(child_, &QProcess::errorOccurred, child_, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ProbeFailed(NotChecked());
    });
    // The program ending first: the child is stopped with the application object
    // and its end then answers no one.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, child_, [child = child_.data()] {
        child->disconnect();
    });
    deadline_ = new QTimer(QCoreApplication::instance());
    deadline_->setSingleShot(true);
    QObject::connect(deadline_, &QTimer::timeout, deadline_,
                     [this] { ProbeFailed(QStringLiteral("The multimedia back end did not answer.")); });
    deadline_->start(timeoutMs_);
    child_->start();
}

void RealMedia::ProbeFinished() {
    if (!child_) return;
    QString answer;
    for (const QByteArray& line : child_->readAllStandardOutput().split('\n'))
        if (line.startsWith(kAnswerPrefix)) answer = QString::fromUtf8(line.mid(int(std::strlen(kAnswerPrefix)))).trimmed();
    usable_ = false;
    if (child_->exitStatus() != QProcess::NormalExit) {
        problem_ = QStringLiteral("The multimedia back end crashed while it was loaded.");
    } else if (child_->exitCode() == 0 && answer == QLatin1String(kUsableAnswer)) {
        usable_ = true;
        problem_.clear();
    } else {
        problem_ = answer.isEmpty() || answer == QLatin1String(kUsableAnswer)
                       ? QStringLiteral("The multimedia back end could not be loaded.")
                       : answer;
    }
    EndProbe();
}

void RealMedia::ProbeFailed(const QString& problem) {
    usable_ = false;
    problem_ = problem;
    EndProbe();
}

void RealMedia::EndProbe() {
    probed_ = true;
    if (deadline_) {
        deadline_->stop();
        deadline_->deleteLater();
    }
    deadline_ = nullptr;
    if (QProcess* child = child_.data()) {
        child_ = nullptr;
        child->disconnect();
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(1000);
        }
        child->deleteLater();
    }
    // Answers may ask again or start a modal window: the list is taken first.
    std::vector<std::function<void(bool)>> waiting;
    waiting.swap(waiting_);
    for (const auto& answer : waiting) answer(usable_);
}

void RealMedia::CheckMultimediaUsable(std::function<void(bool usable)> answer) {
    if (!answer) return;
    if (probed_) {
        answer(usable_);
        return;
    }
    waiting_.push_back(std::move(answer));
    StartProbe();
}

bool RealMedia::MultimediaUsable() {
    StartProbe();
    // Asked while the child runs: its answer is waited for here.
    if (child_ && !child_->waitForFinished(std::max(0, int(deadline_ ? deadline_->remainingTime() : 0)))) {
        if (child_) ProbeFailed(QStringLiteral("The multimedia back end did not answer."));
    }
    return usable_;
}

QString RealMedia::MultimediaProblem() {
    MultimediaUsable();
    return problem_;
}

namespace {

// One movie being opened on a thread of its own. The thread's event loop is
// known here while it runs, so that the end of the program can stop it.
struct OpenJob {
    QMutex mutex;
    QEventLoop* loop = nullptr;
    bool cancelled = false;
    bool answered = false;
    bool loaded = false;
    MovieInfo info;
};

struct RunningOpen {
    QThread* thread;
    std::shared_ptr<OpenJob> job;
};

// The threads whose answers are delivered later; used on the program's thread only.
std::vector<RunningOpen>& RunningOpens() {
    static std::vector<RunningOpen> running;
    return running;
}

// Run as the application object ends: every thread still opening a movie quits
// its event loop and is waited for, so that none outlives the application.
void StopRunningOpens() {
    std::vector<RunningOpen> running;
    running.swap(RunningOpens());
    for (const RunningOpen& open : running) {
        {
            const QMutexLocker lock(&open.job->mutex);
            open.job->cancelled = true;
            open.job->answered = true;
            if (open.job->loop != nullptr)
                QMetaObject::invokeMethod(open.job->loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        open.thread->wait();
        delete open.thread;
    }
}

// The size of the movie's pictures as the engine reports it before playing; an
// invalid size when it does not say (a movie in an AVI file, for one).
QSize ReportedSize(const QMediaPlayer& player) {
    QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() || size.isEmpty()) {
        const QList<QMediaMetaData> tracks = player.videoTracks();
        if (!tracks.isEmpty()) size = tracks.first().value(QMediaMetaData::Resolution).toSize();
    }
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

// Runs loop until it is quit, unless the job was given up; false when it was.
bool RunUnlessCancelled(OpenJob& job, QEventLoop& loop) {
    {
        const QMutexLocker lock(&job.mutex);
        if (job.cancelled) return false;
        job.loop = &loop;
    }
    loop.exec();
    const QMutexLocker lock(&job.mutex);
    job.loop = nullptr;
    return !job.cancelled;
}

// The sink that receives a movie's pictures while it is read, and the size of
// the first. Made before the player, so that it outlives whatever the player's
// threads still tell.
struct FirstPicture {
    QVideoSink sink;
    QMutex mutex;
    QSize size;                  // the first picture's size; invalid until one came
    QEventLoop* waiting = nullptr;  // the loop that waits for it, while one does

    FirstPicture() {
        // Told from whichever thread the engine tells it in. The size is read from
        // the picture itself: asking the sink from within its own signal would
        // wait for ever on the sink's lock.
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame& frame) {
            const QSize frameSize = frame.size();
            if (!frameSize.isValid() || frameSize.isEmpty()) return;
            const QMutexLocker lock(&mutex);
            if (size.isValid()) return;
            size = frameSize;
            if (waiting != nullptr) QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }, Qt::DirectConnection);
    }
};

// The size of the first picture of a movie whose size the engine did not report:
// paused, the movie shows its first picture without playing; it is waited for
// until it arrives, the movie ends or fails, or RealMedia::kFirstPictureWaitMs
// have passed. An invalid size when no picture came. Returns false when the job
// was given up meanwhile.
bool FirstPictureSize(QMediaPlayer& player, FirstPicture& first, OpenJob& job, QSize& size) {
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(RealMedia::kFirstPictureWaitMs, &loop, &QEventLoop::quit);
    bool goOn = true;
    {
        QMutexLocker lock(&first.mutex);
        if (!first.size.isValid()) {
            first.waiting = &loop;
            lock.unlock();
            player.pause();
            goOn = RunUnlessCancelled(job, loop);
            lock.relock();
            first.waiting = nullptr;
        }
        size = first.size;
    }
    player.stop();
    return goOn;
}

// Reads what the engine reports of url; runs on the job's own thread.
void ReadMovie(const QUrl& url, OpenJob& job) {
    FirstPicture first;
    QMediaPlayer player;
    // Without an audio output a sound file is reported as broken.
    QAudioOutput audio;
    audio.setMuted(true);
    player.setAudioOutput(&audio);
    // The pictures go to the sink from the start: given one only once the movie
    // is open, the engine would have to rebuild its pipeline.
    player.setVideoSink(&first.sink);
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia) {
            loaded = true;
            loop.quit();
        } else if (status == QMediaPlayer::InvalidMedia) {
            loop.quit();
        }
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(RealMedia::kOpenTimeoutMs, &loop, &QEventLoop::quit);
    player.setSource(url);
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia && player.error() == QMediaPlayer::NoError) {
        if (!RunUnlessCancelled(job, loop)) return;
    } else {
        loaded = player.mediaStatus() == QMediaPlayer::LoadedMedia;
    }
    if (!loaded) return;
    player.disconnect(&loop);
    MovieInfo info;
    info.durationMs = std::max<qint64>(0, player.duration());
    info.hasVideo = player.hasVideo();
    if (info.hasVideo) {
        // The engine may know the size only once a picture has been decoded.
        QSize size = ReportedSize(player);
        if (!size.isValid() && !FirstPictureSize(player, first, job, size)) return;
        if (size.isValid()) {
            info.width = size.width();
            info.height = size.height();
        }
    }
    const QMutexLocker lock(&job.mutex);
    job.info = info;
    job.loaded = true;
}

// The job's answer, given once: true when it was not given before.
bool TakeAnswer(OpenJob& job, std::optional<MovieInfo>& result) {
    const QMutexLocker lock(&job.mutex);
    if (job.answered) return false;
    job.answered = true;
    if (job.loaded) result = job.info;
    return true;
}

} // namespace

void RealMedia::OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) {
    if (!answer) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (file.IsNil() || !file.Exists() || file.IsDirectory() || app == nullptr) {
        answer(std::nullopt);
        return;
    }
    static const bool stopsWithTheApplication = (qAddPostRoutine(StopRunningOpens), true);
    Q_UNUSED(stopsWithTheApplication);
    // The engine's devices are set up on the program's own thread first.
    (void)QMediaDevices::audioOutputs();

    auto job = std::make_shared<OpenJob>();
    const QUrl url = QUrl::fromLocalFile(file.Path());
    QThread* thread = QThread::create([job, url] { ReadMovie(url, *job); });
    // An answer not given below is given from the event loop when the thread ends.
    QObject::connect(thread, &QThread::finished, app, [thread, job, answer] {
        auto& running = RunningOpens();
        std::erase_if(running, [thread](const RunningOpen& open) { return open.thread == thread; });
        thread->deleteLater();
        std::optional<MovieInfo> result;
        if (TakeAnswer(*job, result)) answer(result);
    });
    thread->start();
    RunningOpens().push_back({thread, job});
    if (thread->wait(kOpenWaitMs)) {
        std::optional<MovieInfo> result;
        if (TakeAnswer(*job, result)) answer(result);
    }
}

namespace {

// Plays nothing: every movie it is given fails (the engine is not usable).
class DeadPlayback : public MoviePlayback {
public:
    explicit DeadPlayback(QString problem) : problem_(std::move(problem)) {}
    void SetSource(const FolderItem& file) override {
        if (!file.IsNil() && Failed) Failed(problem_);
    }
    void Play() override {}
    void Pause() override {}
    void SetPositionMs(qint64) override {}
    void SetLooping(bool) override {}
    void SetVolume(double) override {}

private:
    QString problem_;
};

// A QMediaPlayer with its sound output and a sink for its pictures, on the
// program's thread. The player says "playing" as soon as it is asked to play,
// before the movie is ready, and stops at the end of a movie before it says the
// end has come: Started waits until the movie is also ready, and a stop nobody
// asked for is taken as the end when the end is said right after it.
class RealPlayback : public QObject, public MoviePlayback {
public:
    RealPlayback() {
        player_ = new QMediaPlayer();
        audio_ = new QAudioOutput(player_);
        sink_ = new QVideoSink(player_);
        player_->setAudioOutput(audio_);
        player_->setVideoSink(sink_);
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, this,
                         [this](QMediaPlayer::MediaStatus status) { StatusChanged(status); });
        QObject::connect(player_, &QMediaPlayer::playbackStateChanged, this,
                         [this](QMediaPlayer::PlaybackState state) { StateChanged(state); });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error, const QString& message) { Fail(message); });
        QObject::connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
            if (opened_ && !failed_ && DurationChanged) DurationChanged(std::max<qint64>(0, duration));
        });
        QObject::connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            if (!source_.IsNil() && !failed_ && PositionChanged) PositionChanged(std::max<qint64>(0, position));
        });
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!source_.IsNil() && !failed_ && frame.isValid() && Frame) Frame(frame);
        });
    }

    ~RealPlayback() override {
        *alive_ = false;
        // Possibly within one of the player's own signals: it is let go of from
        // the event loop, silent and without a movie.
        player_->disconnect(this);
        sink_->disconnect(this);
        player_->setSource(QUrl());
        player_->deleteLater();
    }

    void SetSource(const FolderItem& file) override {
        source_ = FolderItem();
        opened_ = failed_ = running_ = halted_ = false;
        player_->setSource(QUrl());
        if (file.IsNil()) return;
        source_ = file;
        player_->setSource(QUrl::fromLocalFile(file.Path()));
    }

    void Play() override {
        if (source_.IsNil() || failed_) return;
        halted_ = false;
        player_->play();
    }

    void Pause() override {
        if (source_.IsNil() || failed_) return;
        halted_ = true;
        player_->pause();
    }

    void SetPositionMs(qint64 positionMs) override {
        if (!source_.IsNil() && !failed_) player_->setPosition(std::max<qint64>(0, positionMs));
    }

    void SetLooping(bool on) override { player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once); }

    void SetVolume(double volume) override { audio_->setVolume(float(std::clamp(volume, 0.0, 1.0))); }

private:
    static bool Ready(QMediaPlayer::MediaStatus status) {
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
               || status == QMediaPlayer::BufferedMedia;
    }

    void StatusChanged(QMediaPlayer::MediaStatus status) {
        if (source_.IsNil() || failed_) return;
        if (status == QMediaPlayer::InvalidMedia) {
            Fail(player_->errorString());
        } else if (status == QMediaPlayer::EndOfMedia) {
            if (running_) {
                running_ = false;
                if (Ended) Ended();
            }
        } else if (Ready(status)) {
            if (!opened_) {
                opened_ = true;
                const FolderItem source = source_;
                const std::shared_ptr<bool> alive = alive_;
                if (Opened) Opened(std::max<qint64>(0, player_->duration()));
                // Opened may have ended this playback or given it another movie.
                if (!*alive || !(source_ == source) || failed_) return;
            }
            if (player_->playbackState() == QMediaPlayer::PlayingState) Start();
        }
    }

    void StateChanged(QMediaPlayer::PlaybackState state) {
        if (source_.IsNil() || failed_) return;
        if (state == QMediaPlayer::PlayingState) {
            if (opened_ && Ready(player_->mediaStatus())) Start();
            return;
        }
        if (!running_) return;
        if (halted_) {
            running_ = false;
            if (Paused) Paused();
            return;
        }
        // Stopped by the engine: the end, when it says so right after.
        const FolderItem source = source_;
        QTimer::singleShot(0, this, [this, source] {
            if (!running_ || !(source_ == source) || failed_ || player_->playbackState() == QMediaPlayer::PlayingState)
                return;
            running_ = false;
            if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
                if (Ended) Ended();
            } else if (Paused) {
                Paused();
            }
        });
    }

    void Start() {
        if (running_) return;
        running_ = true;
        if (Started) Started();
    }

    void Fail(const QString& message) {
        if (source_.IsNil() || failed_) return;
        failed_ = true;
        running_ = false;
        player_->stop();
        if (Failed)
            Failed(message.trimmed().isEmpty() ? QStringLiteral("The movie cannot be played.") : message.trimmed());
    }

    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QVideoSink* sink_;
    FolderItem source_;
    bool opened_ = false;
    bool failed_ = false;
    // Started was reported and neither Paused, Ended nor Failed since.
    bool running_ = false;
    // The last request was to pause.
    bool halted_ = false;
    // False once this playback is gone, for code that runs on after a callback.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<MoviePlayback> RealMedia::NewPlayback() {
    if (QCoreApplication::instance() == nullptr) return std::make_unique<DeadPlayback>(NotChecked());
    if (!MultimediaUsable()) return std::make_unique<DeadPlayback>(MultimediaProblem());
    return std::make_unique<RealPlayback>();
}

} // namespace framework
