#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "framework/MediaSeam.h"

namespace framework {

// Usable unless a test says otherwise. Movies are reported as the test described
// them, without being read; opening a movie the test did not describe is a test
// failure and gives nothing (the real engine is never asked).
class ScriptedMedia : public MediaSeam {
public:
    bool MultimediaUsable() override;
    QString MultimediaProblem() override;
    void OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) override;

    void SetUsable(bool usable, const QString& problem = QString());
    // OpenMovie of file reports info (or nothing, for a file that cannot be
    // opened) before it returns.
    void DescribeMovie(const FolderItem& file, std::optional<MovieInfo> info);
    // The same, but the answer waits for AnswerWaitingMovies, as from an engine
    // that takes its time.
    void DescribeMovieLater(const FolderItem& file, std::optional<MovieInfo> info);
    // Gives every answer still waiting, in the order the movies were opened.
    void AnswerWaitingMovies();
    int WaitingMovies() const { return static_cast<int>(waiting_.size()); }
    int UsableQuestions() const { return usableQuestions_; }

private:
    struct Description {
        std::optional<MovieInfo> info;
        bool later = false;
    };
    bool usable_ = true;
    QString problem_;
    int usableQuestions_ = 0;
    QHash<QString, Description> described_;
    std::vector<std::function<void()>> waiting_;
};

} // namespace framework
