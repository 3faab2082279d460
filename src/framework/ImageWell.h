#pragma once

#include <QLabel>
#include <QPixmap>

#include "framework/Control.h"

namespace framework {

// A picture centred in its place, neither scaled nor framed; an empty well for a
// null picture.
class ImageWell : public QLabel, public Control {
public:
    explicit ImageWell(QWidget* parent);

    QWidget* Widget() override { return this; }

    QPixmap Picture() const { return pixmap(); }
    void SetPicture(const QPixmap& picture);
};

} // namespace framework
