#pragma once

#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/FolderItem.h"

class QVideoFrame;

namespace framework {

// What the media engine reports of a movie or sound file it has opened.
struct MovieInfo {
    int width = 0;            // natural size; 0 by 0 for a sound, and for pictures
    int height = 0;           // whose size the engine could not tell
    qint64 durationMs = 0;    // 0 when the engine cannot tell
    bool hasVideo = false;    // the file has pictures, not only sound
};

// One movie being played for a movie player. The player asks; the engine
// answers through the callbacks, from the event loop or already within the call
// that asked. A callback may take the movie away or start it again; one left
// unset is not called.
class MoviePlayback {
public:
    virtual ~MoviePlayback();

    // The movie to play, not yet playing; a nil item takes the movie away, and
    // nothing more is reported of the one before.
    virtual void SetSource(const FolderItem& file) = 0;
    // Starts or goes on playing; from the start once the movie has played to its end.
    virtual void Play() = 0;
    // Stops where the movie stands.
    virtual void Pause() = 0;
    virtual void SetPositionMs(qint64 positionMs) = 0;
    // A looping movie starts again at its end without ending.
    virtual void SetLooping(bool on) = 0;
    // From 0 (silent) to 1.
    virtual void SetVolume(double volume) = 0;

    // The engine can play the movie; its length (0 when it cannot tell).
    std::function<void(qint64 durationMs)> Opened;
    // The engine found it longer or shorter than it first said.
    std::function<void(qint64 durationMs)> DurationChanged;
    // The movie cannot be played; nothing more is reported of it.
    std::function<void(const QString& problem)> Failed;
    // Pictures or sound are really coming: asked to play and the movie ready.
    std::function<void()> Started;
    // Stopped before its end, asked to or not.
    std::function<void()> Paused;
    // Played to its end and stopped there.
    std::function<void()> Ended;
    std::function<void(qint64 positionMs)> PositionChanged;
    // A picture to show.
    std::function<void(const QVideoFrame& frame)> Frame;
};

// The media engine (Qt Multimedia on its GStreamer back end) as the program
// asks it: whether movies can be played at all, and what a file holds.
class MediaSeam {
public:
    virtual ~MediaSeam();

    // True when the media engine works on this computer. Asking can never take
    // the program down: the real check runs in a child process.
    virtual bool MultimediaUsable() = 0;
    // The same without waiting for the answer: answer gets it at once when it is
    // known, otherwise from the event loop once the check is done. The default
    // answers at once with MultimediaUsable().
    virtual void CheckMultimediaUsable(std::function<void(bool usable)> answer);
    // Why it does not work, in a sentence for the user ("" while it works).
    virtual QString MultimediaProblem() = 0;
    // Opens a movie or sound file and gives answer what the engine reports of it,
    // or nothing when the file is missing or the engine cannot open it. The caller
    // never waits long: answer runs before OpenMovie returns when the engine has
    // answered within kOpenWaitMs, otherwise later from the event loop.
    virtual void OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) = 0;

    // A player of its own for one movie player. The real one plays nothing while
    // the engine is not usable: every movie it is given then fails.
    virtual std::unique_ptr<MoviePlayback> NewPlayback() = 0;

    // How long OpenMovie may keep its caller waiting for the engine.
    static constexpr int kOpenWaitMs = 100;

    // The installed seam; a RealMedia until another is installed.
    static MediaSeam& Get();
    // Replaces the installed seam; nullptr installs a RealMedia.
    static void Install(std::unique_ptr<MediaSeam> seam);
};

// The real engine. The usability check starts this program again with the
// argument kMultimediaProbeArgument (see RunMultimediaProbeIfAsked) and takes
// its answer once per run; a child that crashes, hangs or says no means "not
// usable". CheckMultimediaUsable starts the child and returns: its answer comes
// from the event loop, so that the program's first window need not wait for it;
// MultimediaUsable asked meanwhile waits for the same child. Each movie is
// opened on a thread of its own, so that nothing of the program's own runs
// inside the engine's event loop; its answer is waited for kOpenWaitMs at most
// and otherwise delivered from the program's event loop once the thread ends.
// The engine tells the size of some movies (those in AVI files, for one) only
// with their first picture: such a movie is given a sink for its pictures there
// and paused, unseen, until its first picture comes.
// Threads still opening when the application object ends are stopped with it.
class RealMedia : public MediaSeam {
public:
    RealMedia() = default;
    // For tests: the check runs program with arguments in place of this program
    // and waits at most timeoutMs for it.
    RealMedia(const QString& program, const QStringList& arguments, int timeoutMs);
    ~RealMedia() override;
    RealMedia(const RealMedia&) = delete;
    RealMedia& operator=(const RealMedia&) = delete;

    bool MultimediaUsable() override;
    void CheckMultimediaUsable(std::function<void(bool usable)> answer) override;
    QString MultimediaProblem() override;
    void OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) override;
    std::unique_ptr<MoviePlayback> NewPlayback() override;

    // How long the child may take, and how long the engine may take to open a movie.
    static constexpr int kProbeTimeoutMs = 20000;
    static constexpr int kOpenTimeoutMs = 10000;
    // How long the first picture of a movie whose size the engine does not report
    // at once is waited for; a movie that shows none by then is reported with
    // pictures of unknown size (0 by 0).
    static constexpr int kFirstPictureWaitMs = 5000;

private:
    // Starts the child unless it runs or has answered; false when it could not
    // be started (the check is then done: not usable).
    void StartProbe();
    // Takes the child's answer (or its failure), forgets the child and answers
    // every waiting caller.
    void ProbeFinished();
    void ProbeFailed(const QString& problem);
    void EndProbe();

    QString program_;
    QStringList arguments_;
    int timeoutMs_ = kProbeTimeoutMs;
    bool probed_ = false;
    bool usable_ = false;
    QString problem_;
    // The running child and the timer that gives it up; both belong to the
    // application object, so that neither outlives it.
    QPointer<QProcess> child_;
    QPointer<QTimer> deadline_;
    std::vector<std::function<void(bool)>> waiting_;
};

// The argument that makes the program check the media engine and end.
inline constexpr char kMultimediaProbeArgument[] = "--quandrix-multimedia-probe";

// Called at the very start of main(), before any application object exists:
// when the program was started as the usability check's child, runs the check,
// writes its answer to standard output and ends the process with 0 when the
// engine works; otherwise returns at once and changes nothing.
void RunMultimediaProbeIfAsked(int argc, char** argv);

// Chooses the GStreamer back end of Qt Multimedia for this process and the
// processes it starts (the FFmpeg one of Qt 6.4 crashes without a sound
// device). Called at the start of main(), before the application object exists.
void SelectMediaBackend();

} // namespace framework
