/*
 * Tests Picture and Graphics together: opening image files by their content, nil pictures and size
 * limits, shared and cloned pixels, masks, drawing pictures and text, measuring text, and JPEG
 * export. The fixture writes small images into a temporary folder with QImageWriter and reads
 * pixels back through Picture::Image. Near compares colours with a tolerance for formats that lose
 * detail. The last test takes write permission from a folder to check that a failed export leaves
 * both the existing file and the folder as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/RuntimeException.h"
#include "support/PermissionBits.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

class PictureTest : public ::testing::Test {
protected:
    FolderItem File(const QString& name) const { return FolderItem(dir_.filePath(name)); }

    // A 6 by 4 picture, left half red, right half blue, written in format.
    FolderItem Write(const QString& name, const char* format) const {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // Columns 0 to 2 become red and 3 to 5 stay blue, so pixel (0,0) is red and (5,3) is blue.
        QPainter(&image).fillRect(0, 0, 3, 4, Qt::red);
        QImageWriter writer(dir_.filePath(name), format);
        // Prints the writer's own error when the format cannot be written.
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return File(name);
    }

    static QRgb Pixel(const Picture& p, int x, int y) { return p.Image().pixel(x, y); }

    QTemporaryDir dir_;
};

// Channels within a tolerance, for formats that lose a little.
::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance = 40) {
    // Takes the largest of the three channel differences and ignores alpha. For example, (230, 20,
    // 20) against pure red differs by at most 25 and passes the default tolerance of 40.
    const int d = std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                            std::abs(qBlue(actual) - qBlue(expected))});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
}

TEST_F(PictureTest, OpensTheFormatsTheProgramReadsByContent) {
    struct Case {
        const char* name;
        const char* format;
    };
    // The BMP is named ".png" on purpose: the content decides.
    for (const Case& c : {Case{"a.png", "png"}, Case{"a.jpg", "jpeg"}, Case{"a.tif", "tiff"}, Case{"bmp.png", "bmp"}}) {
        SCOPED_TRACE(c.name);
        const Picture p = Picture::Open(Write(QString::fromLatin1(c.name), c.format));
        ASSERT_FALSE(p.IsNil());
        EXPECT_EQ(p.Width(), 6);
        EXPECT_EQ(p.Height(), 4);
        // Near rather than an exact match, because the JPEG case changes colours slightly.
        EXPECT_TRUE(Near(Pixel(p, 0, 0), qRgb(255, 0, 0)));
        EXPECT_TRUE(Near(Pixel(p, 5, 3), qRgb(0, 0, 255)));
    }
    // Made by data/pictures/make_gif.py: rows red, green, blue; the last pixel transparent.
    const Picture gif = Picture::Open(FolderItem(testsupport::FixturePath(QStringLiteral("pictures/tiny.gif"))));
    ASSERT_FALSE(gif.IsNil());
    EXPECT_EQ(gif.Width(), 4);
    EXPECT_EQ(gif.Height(), 3);
    EXPECT_EQ(Pixel(gif, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(gif, 1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(Pixel(gif, 2, 2), qRgb(0, 0, 255));
    // The transparent last pixel is checked by its alpha only.
    EXPECT_EQ(qAlpha(Pixel(gif, 3, 2)), 0);
}

TEST_F(PictureTest, WhatIsNoPictureOpensAsNil) {
    QFile text(dir_.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    QFile empty(dir_.filePath(QStringLiteral("empty.jpg")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QDir(dir_.path()).mkdir(QStringLiteral("folder.png"));

    // Text content, an empty file, a folder, a missing file and an empty FolderItem each open as
    // nil rather than throwing.
    EXPECT_TRUE(Picture::Open(File(QStringLiteral("notes.png"))).IsNil());
    EXPECT_TRUE(Picture::Open(File(QStringLiteral("empty.jpg"))).IsNil());
    EXPECT_TRUE(Picture::Open(File(QStringLiteral("folder.png"))).IsNil());
    EXPECT_TRUE(Picture::Open(File(QStringLiteral("missing.png"))).IsNil());
    EXPECT_TRUE(Picture::Open(FolderItem()).IsNil());
    // Asking a nil picture for its width or a Graphics throws. A side of 0, or one above kMaxSide,
    // is out of bounds at construction.
    EXPECT_THROW(Picture().Width(), NilObjectException);
    EXPECT_THROW(Picture().Graphics(), NilObjectException);
    EXPECT_THROW(Picture(0, 10), OutOfBoundsException);
    EXPECT_THROW(Picture(10, Picture::kMaxSide + 1), OutOfBoundsException);
}

TEST_F(PictureTest, CopiesShareTheirPixelsAndACloneDoesNot) {
    Picture p(4, 4);
    const Picture same = p;
    const Picture clone = p.Clone();
    // Drawing on p after the copies shows which ones share its pixels: the plain copy sees the
    // green, and the clone stays white.
    Graphics g = p.Graphics();
    g.ForeColor = Color::FromRGB(0, 128, 0);
    g.FillRect(0, 0, 2, 2);
    EXPECT_EQ(Pixel(same, 1, 1), qRgb(0, 128, 0));
    EXPECT_EQ(Pixel(clone, 1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(p, 3, 3), qRgb(255, 255, 255)); // a new picture is white
    EXPECT_TRUE(same == p);
    EXPECT_FALSE(clone == p);
}

TEST_F(PictureTest, AMaskMakesWhiteTransparentAndBlackOpaque) {
    Picture p(3, 1);
    Graphics g = p.Graphics();
    g.ForeColor = Color::FromRGB(200, 10, 10);
    g.FillRect(0, 0, 3, 1);
    // A mask of half the resolution is stretched over the picture.
    QImage maskImage(3, 1, QImage::Format_RGB32);
    // Black, white and mid-grey mask pixels are expected to give alpha 255, 0 and about 127, that
    // is 255 minus 128.
    maskImage.setPixel(0, 0, qRgb(0, 0, 0));
    maskImage.setPixel(1, 0, qRgb(255, 255, 255));
    maskImage.setPixel(2, 0, qRgb(128, 128, 128));
    const Picture masked = p.WithMask(Picture::FromImage(maskImage));
    const QImage out = masked.Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
    EXPECT_EQ(qRed(out.pixel(0, 0)), 200);
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);
    EXPECT_NEAR(qAlpha(out.pixel(2, 0)), 127, 2);
    EXPECT_EQ(qAlpha(Pixel(p, 1, 0)), 255); // the original keeps its pixels
    // A nil mask leaves the pixels unchanged.
    EXPECT_EQ(p.WithMask(Picture()).Image(), p.Image());
}

TEST_F(PictureTest, DrawsPicturesUnscaledAndStretched) {
    Picture source(2, 2);
    Graphics s = source.Graphics();
    s.ForeColor = Color::FromRGB(255, 0, 0);
    // Column 0 becomes red and column 1 blue.
    s.FillRect(0, 0, 1, 2);
    s.ForeColor = Color::FromRGB(0, 0, 255);
    s.FillRect(1, 0, 1, 2);

    Picture target(10, 10);
    Graphics g = target.Graphics();
    // Drawn at its own size with its top left at (1,1), so it covers (1,1) to (2,2) and (3,3)
    // stays white.
    g.DrawPicture(source, 1, 1);
    EXPECT_EQ(Pixel(target, 1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(target, 2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(target, 3, 3), qRgb(255, 255, 255));
    // The right half of the source stretched to 4 by 4 at (5, 5).
    g.DrawPicture(source, 5, 5, 4, 4, 1, 0, 1, 2);
    EXPECT_EQ(Pixel(target, 5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(target, 8, 8), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(target, 9, 9), qRgb(255, 255, 255));
}

TEST_F(PictureTest, MeasuresAndWrapsText) {
    Picture p(300, 200);
    Graphics g = p.Graphics();
    const QString word = QStringLiteral("Questionnaire");
    const double one = g.StringWidth(word);
    EXPECT_GT(one, 20);
    // Widths add up: two copies of the word measure about twice one.
    EXPECT_NEAR(g.StringWidth(word + word), 2 * one, 1.0);
    g.TextSize = 24;
    EXPECT_GT(g.StringWidth(word), 1.5 * one);
    g.TextSize = 0;

    const double line = g.TextHeight();
    EXPECT_GT(line, 10);
    EXPECT_LT(g.TextAscent(), line);
    const QString sentence = QStringLiteral("one two three four five six seven eight nine ten");
    // A wrap width of 0 and one far wider than the sentence both keep it on one line.
    EXPECT_DOUBLE_EQ(g.StringHeight(sentence, 0), line);
    EXPECT_DOUBLE_EQ(g.StringHeight(sentence, 10000), line);
    // Wrapped at the width of three words, the ten words need several lines, and at least three
    // are asked for.
    EXPECT_GE(g.StringHeight(sentence, g.StringWidth(QStringLiteral("one two three"))), 3 * line);
    // A lone CR, a CRLF pair and a lone LF each end a line, so the CRLF counts once and the result
    // is four lines, not five.
    EXPECT_DOUBLE_EQ(g.StringHeight(QStringLiteral("a\rb\r\nc\nd"), 0), 4 * line);
    // A word wider than the wrap width is broken inside itself.
    EXPECT_GE(g.StringHeight(word, one / 3), 3 * line);
}

TEST_F(PictureTest, DrawsTextWithItsBaselineAtY) {
    Picture p(200, 60);
    Graphics g = p.Graphics();
    g.TextSize = 20;
    g.ForeColor = Color::FromRGB(0, 0, 0);
    g.DrawString(QStringLiteral("HHHH"), 10, 40);
    const QImage image = p.Image();
    // -1 marks that no dark pixel has been seen yet.
    int top = -1, bottom = -1, left = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
                if (left < 0 || x < left) left = x;
            }
    ASSERT_GE(top, 0) << "nothing drawn";
    EXPECT_NEAR(bottom, 39, 1); // capitals stand on the baseline
    // The tops of the glyphs stay within the ascent above the baseline at 40.
    EXPECT_GT(top, 40 - g.TextAscent() - 1);
    // The string starts at x 10, and the first ink is expected about a pixel to the right of that.
    EXPECT_NEAR(left, 11, 2);
}

TEST_F(PictureTest, JPEGExportWritesAFileOrSaysItCouldNot) {
    Picture p(8, 8);
    Graphics g = p.Graphics();
    g.ForeColor = Color::FromRGB(0, 0, 255);
    g.FillRect(0, 0, 8, 8);
    const FolderItem out = File(QStringLiteral("out.jpg"));
    ASSERT_TRUE(p.SaveAsJPEG(out, 75));
    QFile file(out.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checks the first three bytes of the written file against the ones the test expects.
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF"));
    file.close();
    EXPECT_TRUE(Near(Pixel(Picture::Open(out), 4, 4), qRgb(0, 0, 255)));

    // Transparent parts come out white.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(Picture::FromImage(clear).SaveAsJPEG(File(QStringLiteral("clear.jpg")), 90));
    // Uses a tolerance of 8 here instead of the default 40.
    EXPECT_TRUE(Near(Pixel(Picture::Open(File(QStringLiteral("clear.jpg"))), 2, 2), qRgb(255, 255, 255), 8));

    // Each failing save returns false rather than throwing. The nil picture also leaves no file
    // behind.
    EXPECT_FALSE(p.SaveAsJPEG(File(QStringLiteral("no/such/folder/x.jpg")), 75));
    EXPECT_FALSE(Picture().SaveAsJPEG(File(QStringLiteral("nil.jpg")), 75));
    EXPECT_FALSE(File(QStringLiteral("nil.jpg")).Exists());
    EXPECT_FALSE(p.SaveAsJPEG(File(QStringLiteral("out.jpg/inside.jpg")), 75)); // a file is no folder
}

TEST_F(PictureTest, AFailedJPEGExportLeavesTheOldFileAsItWas) {
    Picture p(8, 8);
    QDir(dir_.path()).mkdir(QStringLiteral("locked"));
    const FolderItem kept = File(QStringLiteral("locked/kept.jpg"));
    ASSERT_TRUE(p.SaveAsJPEG(kept, 75));
    // Reads the current bytes of kept.jpg, or gives empty bytes if the file cannot be opened.
    const auto bytes = [&] {
        QFile f(kept.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    // Leaves the owner read and search permission but no write permission, so no entry can be
    // created in or removed from the folder.
    QFile::setPermissions(dir_.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    bool locked = false;
    {
        // Held to the folder's bits, root as much as anyone.
        testsupport::PermissionBits bits;
        // The save is only checked when the bits really hold and a new file truly cannot be made.
        // Otherwise locked stays false and the check after the block reports it.
        locked = bits.Held() && !testsupport::PermissionBits::CanCreateIn(dir_.filePath(QStringLiteral("locked")));
        if (locked) EXPECT_FALSE(Picture(30, 30).SaveAsJPEG(kept, 75));
    }
    // Write permission is restored before the checks so that the temporary folder can delete
    // kept.jpg when it is removed.
    QFile::setPermissions(dir_.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(locked) << "a new file could be made in the locked folder";
    // The old bytes are unchanged and the folder holds only kept.jpg, so the failed save left no
    // other file beside it.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("locked"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept.jpg")});
}

} // namespace
