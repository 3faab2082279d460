#include "framework/Movie.h"

#include "framework/RuntimeException.h"

namespace framework {

Movie Movie::Open(const FolderItem& file) {
    Movie movie;
    // Only a regular file is handed to the media engine: a named pipe or a
    // device would keep it waiting or reading for ever.
    if (file.IsNil() || !file.IsFile()) return movie;
    const std::optional<MovieInfo> info = MediaSeam::Get().OpenMovie(file);
    if (info) movie.data_ = std::make_shared<const Data>(Data{file, *info});
    return movie;
}

const Movie::Data& Movie::Get() const {
    if (!data_) throw NilObjectException(QStringLiteral("The movie is nil"));
    return *data_;
}

FolderItem Movie::File() const { return Get().file; }

QUrl Movie::Url() const { return QUrl::fromLocalFile(Get().file.Path()); }

int Movie::NaturalWidth() const { return Get().info.width; }

int Movie::NaturalHeight() const { return Get().info.height; }

bool Movie::HasVideo() const { return Get().info.hasVideo; }

double Movie::Duration() const { return static_cast<double>(Get().info.durationMs) / 1000.0; }

} // namespace framework
