#include "framework/ImageWell.h"

namespace framework {

ImageWell::ImageWell(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

void ImageWell::SetPicture(const QPixmap& picture) {
    if (picture.isNull())
        clear();
    else
        setPixmap(picture);
}

} // namespace framework
