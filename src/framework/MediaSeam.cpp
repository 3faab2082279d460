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
#include <QThread>
#include <QTimer>
#include <QUrl>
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

} // namespace

// ---- MediaSeam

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
        ProbeFailed(QStringLiteral("The multimedia back end could not be checked."));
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
        if (error == QProcess::FailedToStart) ProbeFailed(QStringLiteral("The multimedia back end could not be checked."));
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

// Reads what the engine reports of url; runs on the job's own thread.
void ReadMovie(const QUrl& url, OpenJob& job) {
    QMediaPlayer player;
    // Without an audio output a sound file is reported as broken.
    QAudioOutput audio;
    audio.setMuted(true);
    player.setAudioOutput(&audio);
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
        {
            const QMutexLocker lock(&job.mutex);
            if (job.cancelled) return;
            job.loop = &loop;
        }
        loop.exec();
        const QMutexLocker lock(&job.mutex);
        job.loop = nullptr;
        if (job.cancelled) return;
    } else {
        loaded = player.mediaStatus() == QMediaPlayer::LoadedMedia;
    }
    if (!loaded) return;
    MovieInfo info;
    info.durationMs = std::max<qint64>(0, player.duration());
    info.hasVideo = player.hasVideo();
    QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() || size.isEmpty()) {
        const QList<QMediaMetaData> tracks = player.videoTracks();
        if (!tracks.isEmpty()) size = tracks.first().value(QMediaMetaData::Resolution).toSize();
    }
    if (info.hasVideo && size.isValid() && !size.isEmpty()) {
        info.width = size.width();
        info.height = size.height();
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

} // namespace framework
