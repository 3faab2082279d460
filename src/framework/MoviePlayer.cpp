#include "framework/MoviePlayer.h"

#include <QPainter>

namespace framework {

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}

void MoviePlayer::SetMovieFile(const FolderItem& file) {
    movie_ = file;
    update();
}

void MoviePlayer::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), QColor(40, 40, 40));
    g.setPen(Qt::white);
    if (!movie_.IsNil()) g.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, movie_.Name());
}

} // namespace framework
