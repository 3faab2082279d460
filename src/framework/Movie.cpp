#include "framework/Movie.h"

#include "framework/RuntimeException.h"

namespace framework {

Movie Movie::Open(const FolderItem& file) {
    Movie movie;
    // Only a regular file is handed to the media engine: a named pipe or a
    // device would keep it waiting or reading for ever.
    if (file.IsNil() || !file.IsFile()) return movie;
    auto data = std::make_shared<Data>();
    data->file = file;
    MediaSeam::Get().OpenMovie(file, [data](std::optional<MovieInfo> info) {
        if (data->state != State::Opening) return;
        if (info) data->info = *info;
        data->state = info ? State::Open : State::Failed;
        // Taken first: a caller may ask to be told again while it is told.
        std::vector<std::function<void(const Movie&)>> waiting;
        waiting.swap(data->waiting);
        Movie opened;
        opened.data_ = data;
        for (const auto& done : waiting) done(opened);
    });
    if (data->state != State::Failed) movie.data_ = std::move(data);
    return movie;
}

bool Movie::IsOpening() const { return Get().state == State::Opening; }

bool Movie::Failed() const { return Get().state == State::Failed; }

void Movie::WhenOpened(std::function<void(const Movie&)> done) const {
    Data& data = Get();
    if (!done) return;
    if (data.state == State::Opening)
        data.waiting.push_back(std::move(done));
    else
        done(*this);
}

Movie::Data& Movie::Get() const {
    if (!data_) throw NilObjectException(QStringLiteral("The movie is nil"));
    return *data_;
}

FolderItem Movie::File() const { return Get().file; }

QUrl Movie::Url() const { return QUrl::fromLocalFile(Get().file.Path()); }

int Movie::NaturalWidth() const { return Get().info.width; }

int Movie::NaturalHeight() const { return Get().info.height; }

void Movie::TakeNaturalSize(int width, int height) const {
    Data& data = Get();
    if (data.info.width > 0 && data.info.height > 0) return;
    if (width <= 0 || height <= 0) return;
    data.info.width = width;
    data.info.height = height;
    data.info.hasVideo = true;
}

bool Movie::HasVideo() const { return Get().info.hasVideo; }

double Movie::Duration() const { return static_cast<double>(Get().info.durationMs) / 1000.0; }

} // namespace framework
