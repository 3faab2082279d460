#pragma once

#include <QWidget>

#include "framework/Control.h"
#include "framework/FolderItem.h"
#include "framework/Movie.h"

namespace framework {

// The place of a movie in a window: it holds the movie file it is given (its
// asset name usually travels in the help tag). Playing is left to subclasses,
// which override SetMovieFile; the player itself shows a dark frame with the
// file's name.
class MoviePlayer : public QWidget, public Control {
public:
    explicit MoviePlayer(QWidget* parent);

    QWidget* Widget() override { return this; }

    const FolderItem& MovieFile() const { return movie_; }
    // A nil item takes the movie away.
    virtual void SetMovieFile(const FolderItem& file);
    // The file of movie (a nil movie takes the movie away). A movie the engine is
    // still opening is shown at once and taken away again should the engine
    // answer that it cannot open it, unless another movie has been set meanwhile.
    void SetMovie(const Movie& movie);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FolderItem movie_;
};

} // namespace framework
