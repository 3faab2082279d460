#include "framework/ScriptedMedia.h"

#include "framework/TestFailure.h"

namespace framework {

bool ScriptedMedia::MultimediaUsable() {
    ++usableQuestions_;
    return usable_;
}

QString ScriptedMedia::MultimediaProblem() { return usable_ ? QString() : problem_; }

void ScriptedMedia::OpenMovie(const FolderItem& file, std::function<void(std::optional<MovieInfo>)> answer) {
    if (!answer) return;
    const auto found = file.IsNil() ? described_.constEnd() : described_.constFind(file.Path());
    if (found == described_.constEnd()) {
        ReportTestFailure(QStringLiteral("Movie %1 opened without a description")
                              .arg(file.IsNil() ? QStringLiteral("(nil)") : file.Path()));
        answer(std::nullopt);
        return;
    }
    if (!found->later) {
        answer(found->info);
        return;
    }
    waiting_.push_back([answer = std::move(answer), info = found->info] { answer(info); });
}

void ScriptedMedia::SetUsable(bool usable, const QString& problem) {
    usable_ = usable;
    problem_ = problem;
}

void ScriptedMedia::DescribeMovie(const FolderItem& file, std::optional<MovieInfo> info) {
    if (!file.IsNil()) described_.insert(file.Path(), {info, false});
}

void ScriptedMedia::DescribeMovieLater(const FolderItem& file, std::optional<MovieInfo> info) {
    if (!file.IsNil()) described_.insert(file.Path(), {info, true});
}

void ScriptedMedia::AnswerWaitingMovies() {
    // Taken first: an answer may open another movie.
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    for (const auto& answer : waiting) answer();
}

} // namespace framework
