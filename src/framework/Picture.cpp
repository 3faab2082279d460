/*
 * Makes, loads, masks and saves pictures whose pixels sit in a shared QImage kept in one
 * premultiplied 32-bit format. Each way in (the size constructor, FromImage, Open) ends either
 * with image_ set in that format or with it left empty, which is what nil means. The accessors
 * check for nil through RequireNotNil before they touch pixels. Clone and WithMask give a Picture
 * with its own QImage, so changes through them never reach the original, while plain copies of a
 * Picture share image_. SaveAsJPEG encodes in memory and only then writes the file.
 */
#include "framework/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "framework/Graphics.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

// Every picture of the program holds its pixels in this format.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

} // namespace

Picture::Picture(int width, int height) {
    // The bounds are checked before allocating, but even 32767 by 32767 at four bytes a pixel is
    // about 4.3 billion bytes, so allocation can still fail.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw OutOfBoundsException(QStringLiteral("A picture cannot be %1 by %2 pixels").arg(width).arg(height));
    image_ = std::make_shared<QImage>(width, height, kFormat);
    // QImage reports a failed allocation as a null image rather than by throwing, so the null
    // check turns it into an exception.
    if (image_->isNull()) throw RuntimeException(QStringLiteral("Not enough memory for a picture of %1 by %2 pixels").arg(width).arg(height));
    // New pixels hold no set values; the fill gives the opaque white a new picture must have.
    image_->fill(Qt::white);
}

Picture Picture::FromImage(const QImage& image) {
    Picture out;
    if (image.isNull()) return out;
    // An image already in kFormat is taken as it is, so it shares pixel data with the caller's
    // QImage until either side writes.
    out.image_ = std::make_shared<QImage>(image.format() == kFormat ? image : image.convertToFormat(kFormat));
    // A conversion that fails gives a null image; resetting makes the result nil rather than a
    // picture around a null image.
    if (out.image_->isNull()) out.image_.reset();
    return out;
}

Picture Picture::Open(const FolderItem& file) {
    // A nil item, or one that is not a file, gives nil without touching the file system.
    if (file.IsNil() || !file.IsFile()) return Picture();
    // Opened without waiting and read only when what was opened is a regular
    // file: a named pipe or a device in its place would block or never end.
    const int fd = ::open(QFile::encodeName(file.Path()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Picture();
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Picture();
    }
    QFile device;
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return Picture();
    QImageReader reader(&device);
    // Decides the format from the file's content, so a PNG named .jpg still reads.
    reader.setDecideFormatFromContent(true);
    // Where the format allows, size() reads only the header, so an oversized picture is refused
    // before any pixels are decoded.
    const QSize size = reader.size();
    // An invalid size lets read() go on; a 40000 by 10 picture is refused here.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return Picture();
    return FromImage(reader.read());
}

void Picture::RequireNotNil() const {
    if (!image_) throw NilObjectException(QStringLiteral("The picture is nil"));
}

int Picture::Width() const {
    RequireNotNil();
    return image_->width();
}

int Picture::Height() const {
    RequireNotNil();
    return image_->height();
}

framework::Graphics Picture::Graphics() const {
    RequireNotNil();
    return framework::Graphics(*this);
}

Picture Picture::Clone() const {
    RequireNotNil();
    Picture out;
    // copy() makes pixels of the clone's own, so drawing on either picture leaves the other alone.
    out.image_ = std::make_shared<QImage>(image_->copy());
    return out;
}

Picture Picture::WithMask(const Picture& mask) const {
    // On a nil picture, Clone throws NilObjectException before the mask is looked at.
    Picture out = Clone();
    if (mask.IsNil()) return out;
    QImage alpha = mask.image_->size() == image_->size()
                       ? *mask.image_
                       : mask.image_->scaled(image_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // One byte a pixel: 0 for black through 255 for white.
    alpha = alpha.convertToFormat(QImage::Format_Grayscale8);
    QImage& pixels = *out.image_;
    // Unpremultiplied, so only alpha needs scaling; in kFormat the colour channels would have to
    // be scaled too.
    pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        const uchar* maskLine = alpha.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Black keeps the pixel, white takes it away.
            const int opacity = 255 - maskLine[x];
            // A mask grey of 64 gives opacity 191: alpha 255 becomes 191, and alpha 128 becomes
            // 128*191/255 = 95 by integer division.
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * opacity / 255);
        }
    }
    // Back to kFormat, which every picture holds.
    pixels = pixels.convertToFormat(kFormat);
    return out;
}

bool Picture::SaveAsJPEG(const FolderItem& file, int quality) const {
    // A nil picture or a nil file gives false rather than throwing.
    if (!image_ || file.IsNil()) return false;
    // JPEG has no transparency: lay the picture on white first.
    QImage flat(image_->size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        // The block ends the painter before the writer reads flat.
        painter.drawImage(0, 0, *image_);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into memory first means a failed encode leaves the file as it was.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Out-of-range qualities are pulled in: 150 becomes 100, -5 becomes 0.
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(flat)) return false;
    try {
        // Only a RuntimeException from the write becomes false; any other exception reaches the
        // caller.
        WriteBytesAtomically(file, bytes);
    } catch (const RuntimeException&) {
        return false;
    }
    return true;
}

QImage Picture::Image() const { return image_ ? *image_ : QImage(); }

} // namespace framework
