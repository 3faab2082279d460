#include "framework/MoviePlayer.h"

#include <QPainter>
#include <QPointer>

namespace framework {

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}

void MoviePlayer::SetMovieFile(const FolderItem& file) {
    movie_ = file;
    update();
}

void MoviePlayer::SetMovie(const Movie& movie) {
    if (movie.IsNil()) {
        SetMovieFile(FolderItem());
        return;
    }
    SetMovieFile(movie.File());
    QPointer<MoviePlayer> player(this);
    movie.WhenOpened([player](const Movie& opened) {
        if (player && opened.Failed() && player->MovieFile() == opened.File()) player->SetMovieFile(FolderItem());
    });
}

void MoviePlayer::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), QColor(40, 40, 40));
    g.setPen(Qt::white);
    if (!movie_.IsNil()) g.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, movie_.Name());
}

} // namespace framework
