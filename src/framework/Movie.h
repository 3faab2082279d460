#pragma once

#include <QUrl>
#include <memory>

#include "framework/FolderItem.h"
#include "framework/MediaSeam.h"

namespace framework {

// A movie or sound file opened for playing: the file and what the media engine
// reported of it when it was opened. A reference: copies share the same movie.
// A default-constructed Movie is nil; every operation on a nil movie except
// IsNil and comparison throws NilObjectException. Movie players play the file.
class Movie {
public:
    Movie() = default;

    // The movie in file; nil when the file is missing, is a folder, or the media
    // engine cannot open it (MediaSeam::OpenMovie).
    static Movie Open(const FolderItem& file);

    bool IsNil() const { return !data_; }
    FolderItem File() const;
    QUrl Url() const;
    // The size the movie's pictures have; 0 by 0 for a sound.
    int NaturalWidth() const;
    int NaturalHeight() const;
    bool HasVideo() const;
    // The length in seconds; 0 when the engine cannot tell.
    double Duration() const;

    // The same movie (not merely the same file); nil equals nil.
    bool operator==(const Movie& other) const { return data_ == other.data_; }

private:
    struct Data {
        FolderItem file;
        MovieInfo info;
    };
    const Data& Get() const;
    std::shared_ptr<const Data> data_;
};

} // namespace framework
