/*
 * Stands in for the media engine: tests describe movies by path, and OpenMovie answers from those
 * descriptions, either at once or when AnswerWaitingMovies runs. Each playback from NewPlayback
 * registers itself in a State it shares with the double, so the Report calls can find every
 * playback of a file and drive its callbacks as the engine would. Playbacks answer by themselves
 * unless prompt is off, and append every request to the shared log. Callbacks may destroy a
 * playback, so methods that call out check a shared alive flag before touching members again.
 */
#include "framework/ScriptedMedia.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <algorithm>
#include <cstring>

#include "framework/TestFailure.h"

namespace framework {

namespace {

// Declared ahead so that State can list playbacks before the class is defined.
class ScriptedPlayback;

} // namespace

// What the media double and its playbacks share; playbacks outlive neither the
// double's answers nor each other's.
struct ScriptedMedia::State {
    // One movie's description: empty info means the movie cannot be played or read, and later
    // routes OpenMovie's answer through the waiting list.
    struct Description {
        std::optional<MovieInfo> info;
        bool later = false;
    };
    // Keyed by FolderItem::Path; describing the same path again replaces the earlier entry.
    QHash<QString, Description> described;
    bool prompt = true;
    QStringList requests;
    // Raw pointers, added by each playback's constructor and removed by its destructor, so only
    // live playbacks are listed.
    std::vector<ScriptedPlayback*> playbacks;
};

namespace {

class ScriptedPlayback : public MoviePlayback {
public:
    // Holding the shared State keeps it alive for as long as this playback, even after the media
    // double is gone.
    explicit ScriptedPlayback(std::shared_ptr<ScriptedMedia::State> state) : state_(std::move(state)) {
        state_->playbacks.push_back(this);
    }
    // Clearing the flag tells any method further up the stack, which kept its own copy of alive_
    // before calling out, that this object is gone.
    ~ScriptedPlayback() override {
        *alive_ = false;
        std::erase(state_->playbacks, this);
    }

    const FolderItem& File() const { return file_; }

    // A new source forgets everything about the old one. Only going from a movie to none records
    // close; switching from one movie to another records just open. An undescribed path is a test
    // failure plus a Failed callback, while a path described without info gives only the Failed
    // callback.
    void SetSource(const FolderItem& file) override {
        if (!file_.IsNil() && file.IsNil()) Record(QStringLiteral("close"));
        file_ = file;
        info_.reset();
        opened_ = running_ = wanted_ = failed_ = atEnd_ = false;
        positionMs_ = 0;
        if (file.IsNil()) return;
        Record(QStringLiteral("open"));
        const auto found = state_->described.constFind(file.Path());
        if (found == state_->described.constEnd()) {
            ReportTestFailure(QStringLiteral("Movie %1 played without a description").arg(file.Path()));
            Fail(QStringLiteral("The movie was not described."));
            return;
        }
        if (!found->info) {
            Fail(QStringLiteral("The movie cannot be played."));
            return;
        }
        info_ = found->info;
        if (state_->prompt) Open();
    }

    // Recorded even with no movie or after a failure; wanted_ keeps the wish, so an Open that
    // comes later in prompt mode starts the movie then.
    void Play() override {
        Record(QStringLiteral("play"));
        if (file_.IsNil() || failed_) return;
        wanted_ = true;
        if (state_->prompt && opened_) Start();
    }

    // Clears the wish even when prompt is off; Halt sends Paused only if the movie was running.
    void Pause() override {
        Record(QStringLiteral("pause"));
        wanted_ = false;
        if (state_->prompt) Halt();
    }

    // Clearing atEnd_ stops a later Start from rewinding: a movie that ended at 5000 and is then
    // moved to 1200 plays on from 1200.
    void SetPositionMs(qint64 positionMs) override {
        Record(QStringLiteral("seek %1").arg(positionMs));
        if (file_.IsNil() || failed_) return;
        atEnd_ = false;
        positionMs_ = positionMs;
        if (PositionChanged) PositionChanged(positionMs);
    }

    // Only changes are recorded; a fresh playback is not looping, so SetLooping(false) on it
    // records nothing.
    void SetLooping(bool on) override {
        if (on != looping_) Record(on ? QStringLiteral("loop on") : QStringLiteral("loop off"));
        looping_ = on;
    }

    // Volume starts at 1.0, so SetVolume(1.0) on a fresh playback records nothing and
    // SetVolume(0.5) records volume 0.5.
    void SetVolume(double volume) override {
        if (volume != volume_) Record(QStringLiteral("volume %1").arg(volume));
        volume_ = volume;
    }

    // The engine's own answers.
    void Open() {
        if (file_.IsNil() || failed_ || opened_ || !info_) return;
        opened_ = true;
        // Opened may destroy this playback, so a copy of the flag is kept to check before reading
        // wanted_ afterwards.
        const std::shared_ptr<bool> alive = alive_;
        if (Opened) Opened(info_->durationMs);
        // Without prompt, opening never starts the movie; a ReportStarted must follow.
        if (*alive && wanted_ && state_->prompt) Start();
    }

    void Start() {
        if (file_.IsNil() || failed_ || running_) return;
        // Open can itself call Start when play is wanted, so after it returns, a playback that is
        // running, has failed or was destroyed by a callback must not be started a second time.
        if (!opened_) {
            const std::shared_ptr<bool> alive = alive_;
            Open();
            if (!*alive || running_ || failed_) return;
        }
        // Starting after an end rewinds to 0 and reports that position before Started.
        if (atEnd_) {
            atEnd_ = false;
            positionMs_ = 0;
            const std::shared_ptr<bool> alive = alive_;
            if (PositionChanged) PositionChanged(0);
            if (!*alive) return;
        }
        running_ = true;
        if (Started) Started();
    }

    void Halt() {
        if (!running_) return;
        running_ = false;
        if (Paused) Paused();
    }

    void Move(qint64 positionMs) {
        if (file_.IsNil() || failed_) return;
        positionMs_ = positionMs;
        if (PositionChanged) PositionChanged(positionMs);
    }

    // Does nothing unless running, so ending a paused movie is ignored. The length is the
    // described duration, or the current position when there is none.
    void End() {
        if (!running_) return;
        const qint64 length = info_ ? info_->durationMs : positionMs_;
        const std::shared_ptr<bool> alive = alive_;
        // A looping movie reports 0 and stays running, without Ended.
        if (looping_) {
            positionMs_ = 0;
            if (PositionChanged) PositionChanged(0);
            return;
        }
        positionMs_ = length;
        if (PositionChanged) PositionChanged(length);
        // The PositionChanged callback may have destroyed or paused the playback; then no Ended is
        // sent.
        if (!*alive || !running_) return;
        running_ = false;
        atEnd_ = true;
        if (Ended) Ended();
    }

    // failed_ blocks play, seek, open, start, moves and frames until SetSource gives a new source.
    void Fail(const QString& problem) {
        if (file_.IsNil() || failed_) return;
        failed_ = true;
        running_ = false;
        if (Failed) Failed(problem);
    }

    // Frames go only to a playback that has a movie, has not failed and has a Frame callback.
    void ShowFrame(QSize size) {
        if (file_.IsNil() || failed_ || !Frame) return;
        QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
        if (frame.map(QVideoFrame::WriteOnly)) {
            const quint32 grey = 0xFF808080;
            // Only whole 4-byte pixels are written, so the loop never runs past the mapped bytes;
            // if mapping fails, the frame is sent unfilled.
            for (int i = 0; i + 4 <= frame.mappedBytes(0); i += 4) std::memcpy(frame.bits(0) + i, &grey, 4);
            frame.unmap();
        }
        Frame(frame);
    }

private:
    // A playback with no movie records as (none), as in (none): play.
    void Record(const QString& request) {
        state_->requests << QStringLiteral("%1: %2").arg(file_.IsNil() ? QStringLiteral("(none)") : file_.Name(), request);
    }

    std::shared_ptr<ScriptedMedia::State> state_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    FolderItem file_;
    std::optional<MovieInfo> info_;
    bool opened_ = false;
    bool running_ = false;
    bool wanted_ = false;
    bool failed_ = false;
    bool atEnd_ = false;
    bool looping_ = false;
    double volume_ = 1.0;
    qint64 positionMs_ = 0;
};

// Calls report for every playback of file, also when a report ends another one.
void ForEachPlaying(ScriptedMedia::State& state, const FolderItem& file,
                    const std::function<void(ScriptedPlayback&)>& report) {
    // Iterates a copy, since a report can destroy playbacks (the destructor erases them from the
    // list) or create new ones. A copied pointer that is no longer listed is skipped, and
    // playbacks added during the loop are not reported. A nil file matches no playback.
    const std::vector<ScriptedPlayback*> playbacks = state.playbacks;
    for (ScriptedPlayback* playback : playbacks) {
        if (std::find(state.playbacks.begin(), state.playbacks.end(), playback) == state.playbacks.end()) continue;
        if (!file.IsNil() && playback->File() == file) report(*playback);
    }
}

} // namespace

ScriptedMedia::ScriptedMedia() : state_(std::make_shared<State>()) {}

ScriptedMedia::~ScriptedMedia() = default;

// Counts each question, so a test can check how often usability was asked; MultimediaProblem is
// not counted.
bool ScriptedMedia::MultimediaUsable() {
    ++usableQuestions_;
    return usable_;
}

QString ScriptedMedia::MultimediaProblem() { return usable_ ? QString() : problem_; }

void ScriptedMedia::OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) {
    // With no callback nothing happens, not even a failure report.
    if (!answer) return;
    const auto found = file.IsNil() ? state_->described.constEnd() : state_->described.constFind(file.Path());
    // A nil or undescribed file is a test failure and is answered at once with nothing.
    if (found == state_->described.constEnd()) {
        ReportTestFailure(QStringLiteral("Movie %1 opened without a description")
                              .arg(file.IsNil() ? QStringLiteral("(nil)") : file.Path()));
        answer(std::nullopt);
        return;
    }
    if (!found->later) {
        answer(found->info);
        return;
    }
    // The lambda keeps its own copy of info, so describing the file again does not change an
    // answer already waiting.
    waiting_.push_back([answer = std::move(answer), info = found->info] { answer(info); });
}

std::unique_ptr<MoviePlayback> ScriptedMedia::NewPlayback() { return std::make_unique<ScriptedPlayback>(state_); }

void ScriptedMedia::SetUsable(bool usable, const QString& problem) {
    usable_ = usable;
    problem_ = problem;
}

void ScriptedMedia::DescribeMovie(const FolderItem& file, std::optional<MovieInfo> info) {
    if (!file.IsNil()) state_->described.insert(file.Path(), {info, false});
}

void ScriptedMedia::DescribeMovieLater(const FolderItem& file, std::optional<MovieInfo> info) {
    if (!file.IsNil()) state_->described.insert(file.Path(), {info, true});
}

void ScriptedMedia::AnswerWaitingMovies() {
    // Taken first: an answer may open another movie.
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    for (const auto& answer : waiting) answer();
}

void ScriptedMedia::SetPromptPlayback(bool prompt) { state_->prompt = prompt; }

QStringList ScriptedMedia::PlaybackRequests() const { return state_->requests; }

void ScriptedMedia::ClearPlaybackRequests() { state_->requests.clear(); }

int ScriptedMedia::Playbacks() const { return static_cast<int>(state_->playbacks.size()); }

// Counts registered playbacks whose source is not nil.
int ScriptedMedia::PlaybacksWithMovie() const {
    return static_cast<int>(std::count_if(state_->playbacks.begin(), state_->playbacks.end(),
                                          [](const ScriptedPlayback* p) { return !p->File().IsNil(); }));
}

// Each Report call reaches only playbacks whose current file equals file, and each playback's own
// guards decide whether anything happens.
void ScriptedMedia::ReportOpened(const FolderItem& file) {
    ForEachPlaying(*state_, file, [](ScriptedPlayback& p) { p.Open(); });
}

void ScriptedMedia::ReportStarted(const FolderItem& file) {
    ForEachPlaying(*state_, file, [](ScriptedPlayback& p) { p.Start(); });
}

void ScriptedMedia::ReportPaused(const FolderItem& file) {
    ForEachPlaying(*state_, file, [](ScriptedPlayback& p) { p.Halt(); });
}

void ScriptedMedia::ReportPosition(const FolderItem& file, qint64 positionMs) {
    ForEachPlaying(*state_, file, [positionMs](ScriptedPlayback& p) { p.Move(positionMs); });
}

void ScriptedMedia::ReportEnded(const FolderItem& file) {
    ForEachPlaying(*state_, file, [](ScriptedPlayback& p) { p.End(); });
}

void ScriptedMedia::ReportFailure(const FolderItem& file, const QString& problem) {
    ForEachPlaying(*state_, file, [&problem](ScriptedPlayback& p) { p.Fail(problem); });
}

void ScriptedMedia::ReportFrame(const FolderItem& file, QSize size) {
    ForEachPlaying(*state_, file, [size](ScriptedPlayback& p) { p.ShowFrame(size); });
}

} // namespace framework
