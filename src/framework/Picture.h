#pragma once

#include <QImage>
#include <memory>

#include "framework/FolderItem.h"

namespace framework {

class Graphics;

// A picture in memory with 32-bit pixels (red, green, blue and alpha). A Picture
// is a reference: copies share the same pixels, so what is drawn through one
// copy's Graphics shows in every copy (a window that draws into a picture it
// handed out updates every holder).
// A default-constructed Picture is nil; every operation on a nil picture except
// IsNil, comparison and Image throws NilObjectException.
class Picture {
public:
    Picture() = default;
    // A new picture of that size, opaque white. A width or height below 1 throws
    // OutOfBoundsException; one above kMaxSide too.
    Picture(int width, int height);

    // Wider or higher pictures are refused: they could not be held in memory.
    static constexpr int kMaxSide = 32767;

    // The picture that image shows (converted to 32 bits); nil for a null image.
    static Picture FromImage(const QImage& image);
    // The picture in a file of a format the program reads (PNG, JPEG, GIF, TIFF,
    // BMP and what else the installed image plug-ins read), found by content and
    // not by name; nil when the file is missing, is a folder or cannot be read.
    static Picture Open(const FolderItem& file);

    bool IsNil() const { return !image_; }
    int Width() const;
    int Height() const;

    // A drawing context on this picture.
    framework::Graphics Graphics() const;

    // A new picture with a copy of these pixels.
    Picture Clone() const;
    // A new picture: this one with its transparency taken from a mask picture of
    // the same size (a mask of another size is stretched to fit). Black in the
    // mask is opaque, white transparent, greys lie between. A nil mask gives a copy.
    Picture WithMask(const Picture& mask) const;

    // Writes the picture as a JPEG file (quality 0 to 100), atomically: the file
    // holds its old content or the whole new picture. Transparent parts are laid
    // on white. False when nothing could be written (a nil picture included).
    bool SaveAsJPEG(const FolderItem& file, int quality) const;

    // The pixels as an image (shared until either side changes); a null image for nil.
    QImage Image() const;

    // The same picture (not merely the same pixels); nil equals nil.
    bool operator==(const Picture& other) const { return image_ == other.image_; }

private:
    friend class Graphics;
    void RequireNotNil() const;

    std::shared_ptr<QImage> image_;
};

} // namespace framework
