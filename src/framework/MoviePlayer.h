#pragma once

#include <QWidget>

#include "framework/Control.h"
#include "framework/FolderItem.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FolderItem movie_;
};

} // namespace framework
