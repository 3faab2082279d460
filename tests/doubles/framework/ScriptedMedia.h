#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/MediaSeam.h"

namespace framework {

// Usable unless a test says otherwise. Movies are reported as the test described
// them, without being read; opening or playing a movie the test did not describe
// is a test failure and gives nothing (the real engine is never asked).
//
// Players get scripted playbacks. By default the scripted engine answers at once,
// as a quick engine would: a described movie opens as soon as a player is given
// it, starts as soon as it is asked to play (once open) and stops as soon as it
// is asked to; it ends only when a test says so (ReportEnded). With
// SetPromptPlayback(false) only the Report calls answer. Every request is recorded.
class ScriptedMedia : public MediaSeam {
public:
    ScriptedMedia();
    ~ScriptedMedia() override;

    bool MultimediaUsable() override;
    QString MultimediaProblem() override;
    void OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) override;
    std::unique_ptr<MoviePlayback> NewPlayback() override;

    void SetUsable(bool usable, const QString& problem = QString());
    // OpenMovie of file reports info (or nothing, for a file that cannot be
    // opened) before it returns; a player given file can play it when info is set.
    void DescribeMovie(const FolderItem& file, std::optional<MovieInfo> info);
    // The same, but the answer to OpenMovie waits for AnswerWaitingMovies, as from
    // an engine that takes its time.
    void DescribeMovieLater(const FolderItem& file, std::optional<MovieInfo> info);
    // Gives every answer still waiting, in the order the movies were opened.
    void AnswerWaitingMovies();
    int WaitingMovies() const { return static_cast<int>(waiting_.size()); }
    int UsableQuestions() const { return usableQuestions_; }

    void SetPromptPlayback(bool prompt);
    // What players asked, in order, by file name: "clip.mov: open", "clip.mov: play",
    // "clip.mov: pause", "clip.mov: seek 1500", "clip.mov: loop on", "clip.mov: loop off",
    // "clip.mov: volume 0.5", "clip.mov: close" (looping off and full volume, which
    // every playback starts with, are recorded only as changes).
    QStringList PlaybackRequests() const;
    void ClearPlaybackRequests();
    // The playbacks that exist, and those of them that have a movie.
    int Playbacks() const;
    int PlaybacksWithMovie() const;

    // The engine's answers to every player that plays file:
    void ReportOpened(const FolderItem& file);
    void ReportStarted(const FolderItem& file);
    void ReportPaused(const FolderItem& file);
    void ReportPosition(const FolderItem& file, qint64 positionMs);
    // At its end: stopped at its length; a looping movie starts again instead.
    void ReportEnded(const FolderItem& file);
    void ReportFailure(const FolderItem& file, const QString& problem);
    // A grey picture of the size.
    void ReportFrame(const FolderItem& file, QSize size);

    struct State;

private:
    bool usable_ = true;
    QString problem_;
    int usableQuestions_ = 0;
    std::vector<std::function<void()>> waiting_;
    std::shared_ptr<State> state_;
};

} // namespace framework
