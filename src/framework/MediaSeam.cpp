#include "framework/MediaSeam.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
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

void RealMedia::Probe() {
    probed_ = true;
    usable_ = false;
    QString program = program_;
    QStringList arguments = arguments_;
    if (program.isEmpty()) {
        program = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath() : QString();
        arguments = QStringList{QString::fromLatin1(kMultimediaProbeArgument)};
    }
    if (program.isEmpty()) {
        problem_ = QStringLiteral("The multimedia back end could not be checked.");
        return;
    }
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start();
    if (!child.waitForStarted(timeoutMs_)) {
        problem_ = QStringLiteral("The multimedia back end could not be checked.");
        return;
    }
    if (!child.waitForFinished(timeoutMs_)) {
        child.kill();
        child.waitForFinished(1000);
        problem_ = QStringLiteral("The multimedia back end did not answer.");
        return;
    }
    QString answer;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith(kAnswerPrefix)) answer = QString::fromUtf8(line.mid(int(std::strlen(kAnswerPrefix)))).trimmed();
    if (child.exitStatus() != QProcess::NormalExit) {
        problem_ = QStringLiteral("The multimedia back end crashed while it was loaded.");
    } else if (child.exitCode() == 0 && answer == QLatin1String(kUsableAnswer)) {
        usable_ = true;
        problem_.clear();
    } else {
        problem_ = answer.isEmpty() || answer == QLatin1String(kUsableAnswer)
                       ? QStringLiteral("The multimedia back end could not be loaded.")
                       : answer;
    }
}

bool RealMedia::MultimediaUsable() {
    if (!probed_) Probe();
    return usable_;
}

QString RealMedia::MultimediaProblem() {
    if (!probed_) Probe();
    return problem_;
}

std::optional<MovieInfo> RealMedia::OpenMovie(const FolderItem& file) {
    if (file.IsNil() || !file.Exists() || file.IsDirectory() || QCoreApplication::instance() == nullptr) return std::nullopt;
    // The engine's devices are set up on the program's own thread first.
    (void)QMediaDevices::audioOutputs();

    bool loaded = false;
    MovieInfo info;
    const QUrl url = QUrl::fromLocalFile(file.Path());
    // The player runs on its own thread with its own event loop, so that no event
    // of the program's windows or timers is handled while the file is read.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QMediaPlayer player;
        // Without an audio output a sound file is reported as broken.
        QAudioOutput audio;
        audio.setMuted(true);
        player.setAudioOutput(&audio);
        QEventLoop loop;
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia) {
                loaded = true;
                loop.quit();
            } else if (status == QMediaPlayer::InvalidMedia) {
                loop.quit();
            }
        });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
        QTimer::singleShot(kOpenTimeoutMs, &loop, &QEventLoop::quit);
        player.setSource(url);
        if (player.mediaStatus() != QMediaPlayer::LoadedMedia && player.error() == QMediaPlayer::NoError) loop.exec();
        else loaded = player.mediaStatus() == QMediaPlayer::LoadedMedia;
        if (!loaded) return;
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
    }));
    thread->start();
    thread->wait();
    if (!loaded) return std::nullopt;
    return info;
}

// ---- ScriptedMedia

bool ScriptedMedia::MultimediaUsable() {
    ++usableQuestions_;
    return usable_;
}

QString ScriptedMedia::MultimediaProblem() { return usable_ ? QString() : problem_; }

std::optional<MovieInfo> ScriptedMedia::OpenMovie(const FolderItem& file) {
    if (!file.IsNil()) {
        const auto found = described_.constFind(file.Path());
        if (found != described_.constEnd()) return *found;
    }
    return real_.OpenMovie(file);
}

void ScriptedMedia::SetUsable(bool usable, const QString& problem) {
    usable_ = usable;
    problem_ = problem;
}

void ScriptedMedia::DescribeMovie(const FolderItem& file, std::optional<MovieInfo> info) {
    if (!file.IsNil()) described_.insert(file.Path(), info);
}

} // namespace framework
