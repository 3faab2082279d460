#pragma once

#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "framework/FolderItem.h"
#include "framework/MediaSeam.h"

namespace framework {

// A movie or sound file opened for playing: the file and what the media engine
// reports of it. The engine may answer after Open has returned (Open never keeps
// the interface waiting for it): until then the movie is opening and its size
// and length read 0. A reference: copies share the same movie.
// A default-constructed Movie is nil; every operation on a nil movie except
// IsNil and comparison throws NilObjectException. Movie players play the file.
class Movie {
public:
    Movie() = default;

    // The movie in file; nil when the file is missing or no regular file, or the
    // media engine has answered at once that it cannot open it (MediaSeam::OpenMovie).
    static Movie Open(const FolderItem& file);

    bool IsNil() const { return !data_; }
    // True until the engine has answered.
    bool IsOpening() const;
    // True when the engine answered after Open had returned that it cannot open
    // the file; the movie then stays without size and length.
    bool Failed() const;
    // Calls done with this movie once the engine has answered: at once when it
    // has, otherwise from the event loop when it does.
    void WhenOpened(std::function<void(const Movie&)> done) const;
    FolderItem File() const;
    QUrl Url() const;
    // The size the movie's pictures have; 0 by 0 for a sound.
    int NaturalWidth() const;
    int NaturalHeight() const;
    bool HasVideo() const;
    // A movie whose size the engine did not tell takes it from its first picture
    // shown; a size already known stays.
    void TakeNaturalSize(int width, int height) const;
    // The length in seconds; 0 when the engine cannot tell.
    double Duration() const;

    // The same movie (not merely the same file); nil equals nil.
    bool operator==(const Movie& other) const { return data_ == other.data_; }

private:
    enum class State { Opening, Open, Failed };
    struct Data {
        FolderItem file;
        MovieInfo info;
        State state = State::Opening;
        std::vector<std::function<void(const Movie&)>> waiting;
    };
    Data& Get() const;
    std::shared_ptr<Data> data_;
};

} // namespace framework
