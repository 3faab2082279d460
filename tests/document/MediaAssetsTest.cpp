/*
 * Exercises MediaUtils against real files: it copies pictures, movies and sounds into a document's
 * Images or Videos folder, cleans their names, and loads them back by bare name. It also covers
 * removing assets that nothing in the document names, scaling pictures, and writing JPEGs. Each
 * test gets a fresh qDoc, built after the folder fixture's SetUp and dropped before its TearDown,
 * so every asset lands below a new location. Helpers write red/blue PNGs and plain text files
 * below the root and add text items to the first section. Failures are read back through
 * TakeMessages, which each test expects to be empty unless a call was meant to fail.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/Graphics.h"
#include "framework/MediaSeam.h"
#include "framework/Movie.h"
#include "support/ShownReport.h"

using framework::FolderItem;
using framework::Picture;
using testsupport::ShownReport;

namespace {

// Decodes as UTF-8, so non-ASCII names such as the cleanup cases keep their characters.
QString Q(const char* s) { return QString::fromUtf8(s); }

class MediaAssets : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        // Creating the document must report nothing, so every test starts with no leftover
        // messages.
        doc_ = std::make_unique<qDoc>(ShownReport());
        ASSERT_TRUE(TakeMessages().isEmpty());
    }
    void TearDown() override {
        // The document goes first, so it no longer exists when the folder fixture tears down.
        doc_.reset();
        DocumentFolderTest::TearDown();
    }

    // A PNG picture of width by height below the root, left half red, right half blue.
    FolderItem PngFile(const QString& name, int width = 80, int height = 60) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // Example: at the default 80 by 60, columns 0 to 39 are red and 40 to 79 are blue; the
        // first test samples x 10 and x 70.
        QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
        const FolderItem file = Root().Child(name);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(QImageWriter(file.Path(), "png").write(image));
        return file;
    }
    FolderItem TextFile(const QString& name) const {
        const FolderItem file = Root().Child(name);
        // The callers name these files .png or .mp4, so their contents contradict their names; the
        // failure cases depend on that.
        WriteBytes(file, "This is no picture and no movie.\n");
        return file;
    }
    // Both media folders hang off the document's location, not the root, and neither helper
    // creates them.
    FolderItem Images() const { return doc_->location.Child(QStringLiteral("Images")); }
    FolderItem Videos() const { return doc_->location.Child(QStringLiteral("Videos")); }

    // An item of the first section with these settings.
    void AddItem(const QString& key, const QString& value) {
        // The note fields make a non-recording text item; the given key is set last, so it adds a
        // setting or replaces one of these (Text, for example).
        const qSectionPtr& section = doc_->Sections.first();
        framework::DictionaryPtr d = framework::NewDictionary();
        d->SetValue(QStringLiteral("ItemType"), QStringLiteral("Text"));
        d->SetValue(QStringLiteral("Text"), QStringLiteral("note"));
        d->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("FALSE"));
        d->SetValue(QStringLiteral("ColumnName"), QStringLiteral("Note1"));
        d->SetValue(key, value);
        // The item is owned by the section and appended to it, so the removal test finds its
        // settings when looking for mentions.
        auto item = std::make_shared<qItem>(section.get());
        item->FromDictionary(d);
        section->Items.append(item);
    }

    // Looks only at a fixed prefix; broken.jpg later carries the same prefix followed by junk, so
    // passing here proves nothing about decoding.
    static bool IsJPEG(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }

    // The placeholder: grey at its corner, with white and black text in it.
    static bool IsPlaceholder(const Picture& p) {
        // Anything nil or not exactly 240 by 160 is rejected before a pixel is read.
        if (p.IsNil() || p.Width() != 240 || p.Height() != 160) return false;
        const QImage image = p.Image();
        bool white = false, black = false;
        // One pass over every pixel; a single pure white and a single pure black pixel anywhere
        // are enough to count as the text.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                white = white || image.pixel(x, y) == qRgb(255, 255, 255);
                black = black || image.pixel(x, y) == qRgb(0, 0, 0);
            }
        // The corner sample at (2, 2) must be exactly this grey.
        return image.pixel(2, 2) == qRgb(160, 160, 160) && white && black;
    }

    std::unique_ptr<qDoc> doc_;
};

TEST_F(MediaAssets, APictureChosenTwiceGetsACleanNameAndThenAFreeOneBothAsJPEG) {
    const FolderItem source = PngFile(Q("My Photo.PNG"));
    // "My Photo.PNG" cleans to my_photo, and the PNG is re-encoded under .jpg; the second call
    // finds my_photo.jpg taken and gets the suffix _2.
    const FolderItem first = MediaUtils::AcquireAsset(doc_.get(), source, Q("Images"), QString(), ShownReport());
    const FolderItem second = MediaUtils::AcquireAsset(doc_.get(), source, Q("Images"), QString(), ShownReport());
    EXPECT_EQ(first, Images().Child(Q("my_photo.jpg")));
    EXPECT_EQ(second, Images().Child(Q("my_photo_2.jpg")));
    for (const FolderItem& f : {first, second}) {
        EXPECT_TRUE(IsJPEG(ReadBytes(f))) << f.Path().toStdString();
        // Each copy gets Mac type JPEG and creator prvw.
        EXPECT_EQ(f.MacType(), "JPEG");
        EXPECT_EQ(f.MacCreator(), "prvw");
    }
    // Loading goes by bare name inside Images; red on the left and blue on the right after
    // re-encoding show the picture was converted, not renamed.
    const Picture copy = MediaUtils::LoadImage(doc_.get(), Q("my_photo_2.jpg"), ShownReport());
    ASSERT_FALSE(copy.IsNil());
    EXPECT_EQ(copy.Width(), 80);
    EXPECT_EQ(copy.Height(), 60);
    EXPECT_GT(qRed(copy.Image().pixel(10, 30)), 200);
    EXPECT_GT(qBlue(copy.Image().pixel(70, 30)), 200);
    // Exactly two files, so the second acquire never overwrote the first.
    EXPECT_EQ(Names(Images()), QStringList({"my_photo.jpg", "my_photo_2.jpg"}));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaAssets, ThePictureChooserCopiesTheChoiceInAndGivesItScaled) {
    const FolderItem source = PngFile(Q("Beach 2024.png"), 800, 600);
    framework::TestChooser().QueueOpenFile(source);
    // The chooser holds one queued file. It is copied in like AcquireAsset and comes back scaled
    // to fit 400 by 400: 800 by 600 scales by 0.5 to 400 by 300.
    const std::optional<MediaUtils::PictureChoice> choice =
        MediaUtils::GetPictureFile(doc_.get(), 400, 400, ShownReport());
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->assetName, "beach_2024.jpg");
    EXPECT_EQ(choice->picture.Width(), 400);
    EXPECT_EQ(choice->picture.Height(), 300);
    EXPECT_TRUE(IsJPEG(ReadBytes(Images().Child(Q("beach_2024.jpg")))));
    // Exactly one open-file request is recorded, carrying the list of picture types it offered.
    ASSERT_EQ(framework::TestChooser().Requests().size(), 1);
    EXPECT_EQ(framework::TestChooser().Requests()[0].kind, framework::ChooserKind::OpenFile);
    EXPECT_EQ(framework::TestChooser().Requests()[0].fileTypes,
              "image/any; image/tiff; image/jpeg; image/pict; image/png; image/gif");

    // Cancelled, gone meanwhile, or no picture: nothing is copied.
    framework::TestChooser().QueueCancel(framework::ChooserKind::OpenFile);
    framework::TestChooser().QueueOpenFile(Root().Child(Q("gone.png")));
    framework::TestChooser().QueueOpenFile(TextFile(Q("notes.png")));
    // The three queued answers are used in order: cancel, a file that does not exist, then a text
    // file.
    EXPECT_FALSE(MediaUtils::GetPictureFile(doc_.get(), 400, 400, ShownReport()).has_value());
    EXPECT_FALSE(MediaUtils::GetPictureFile(doc_.get(), 400, 400, ShownReport()).has_value());
    EXPECT_FALSE(MediaUtils::GetPictureFile(doc_.get(), 400, 400, ShownReport()).has_value());
    // Only the unreadable text file reports, and through the report; cancelling and the absent
    // file are silent.
    EXPECT_EQ(TakeMessages(),
              QStringList({"Cannot Open Picture | Error attempting to open the image file: notes.png"}));
    // No message box was raised for any of the three.
    EXPECT_EQ(framework::TestMessages().Requests().size(), 0);
    EXPECT_EQ(Names(Images()), QStringList({"beach_2024.jpg"}));
}

TEST_F(MediaAssets, NamesAreCleanedAndSplitAtTheLastDot) {
    // In these cases, each character other than an ASCII letter, digit, hyphen or underscore
    // becomes one underscore, and letters are lowercased. è, û and é each give a single
    // underscore.
    EXPECT_EQ(MediaUtils::CleanupFileName(Q("My Photo (1)")), "my_photo__1_");
    EXPECT_EQ(MediaUtils::CleanupFileName(Q("Crème-brûlée_2")), "cr_me-br_l_e_2");
    EXPECT_EQ(MediaUtils::CleanupFileName(Q("a.b/c\\d")), "a_b_c_d");
    EXPECT_EQ(MediaUtils::CleanupFileName(QString()), "");
    struct Case {
        const char* name;
        const char* extension;
        const char* base;
    };
    // The extension runs from the last dot and keeps it. With no dot it is empty and the base is
    // the whole name; a leading dot makes the whole name the extension with an empty base.
    for (const Case& c : {Case{"archive.tar.gz", ".gz", "archive.tar"}, Case{"README", "", "README"},
                          Case{"ends.", ".", "ends"}, Case{".hidden", ".hidden", ""}}) {
        const FolderItem f = Root().Child(Q(c.name));
        EXPECT_EQ(MediaUtils::Extension(f), Q(c.extension)) << c.name;
        EXPECT_EQ(MediaUtils::FileNameWithoutExtension(f), Q(c.base)) << c.name;
    }
}

TEST_F(MediaAssets, MoviesAndSoundsAreCopiedUnchangedUnderTheirStoredExtension) {
    struct Case {
        const char* source;
        const char* asset;
    };
    // Bytes are copied unchanged; only the extension may change. .aiff and .AIFF become .aif, and
    // .mp4, .avi or no extension become .mov. .WAV, .mp3, .aac, .aif and .mov are kept as written,
    // letter case included.
    const Case cases[] = {
        {"Theme.aiff", "theme.aif"}, {"clip.mp4", "clip.mov"},   {"Take 1", "take_1.mov"},
        {"Song.WAV", "song.WAV"},    {"voice.mp3", "voice.mp3"}, {"a.aac", "a.aac"},
        {"b.aif", "b.aif"},          {"old.mov", "old.mov"},     {"x.AIFF", "x.aif"},
        {"film.avi", "film.mov"},
    };
    for (const Case& c : cases) {
        const FolderItem source = Root().Child(Q(c.source));
        // Each file's contents name its source, so one comparison can tell the copies apart.
        const QByteArray bytes = QByteArray("bytes of ") + c.source;
        WriteBytes(source, bytes);
        const FolderItem asset = MediaUtils::AcquireAsset(doc_.get(), source, Q("Videos"), QString(), ShownReport());
        EXPECT_EQ(asset, Videos().Child(Q(c.asset))) << c.source;
        EXPECT_EQ(ReadBytes(asset), bytes) << c.source;
    }
    // An empty extension maps to .mov; an accepted one is returned as written, so .Mp3 keeps its
    // mixed case.
    EXPECT_EQ(MediaUtils::VideoExtension(QString()), ".mov");
    EXPECT_EQ(MediaUtils::VideoExtension(Q(".Mp3")), ".Mp3");
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaAssets, WhatCannotBeAcquiredLeavesNothingAndSaysSo) {
    // Another kind: nothing, silently.
    EXPECT_TRUE(
        MediaUtils::AcquireAsset(doc_.get(), PngFile(Q("a.png")), Q("Sounds"), QString(), ShownReport()).IsNil());
    // Asking for Sounds gives nil and reports nothing.
    EXPECT_TRUE(TakeMessages().isEmpty());
    // A file that is no picture gives no asset (and no name of a file that is not there).
    EXPECT_TRUE(
        MediaUtils::AcquireAsset(doc_.get(), TextFile(Q("notes.png")), Q("Images"), QString(), ShownReport()).IsNil());
    // A source that does not exist fails and reports exactly as an unreadable one does.
    EXPECT_TRUE(MediaUtils::AcquireAsset(doc_.get(), Root().Child(Q("gone.mov")), Q("Videos"), QString(), ShownReport())
                    .IsNil());
    // Messages come in call order and name the source file, not an asset path.
    EXPECT_EQ(TakeMessages(), QStringList({"Cannot acquire asset: notes.png | MediaUtils AcquireAsset",
                                           "Cannot acquire asset: gone.mov | MediaUtils AcquireAsset"}));
    // Holds whether Images was never made or is empty: a failed conversion leaves no partial file.
    EXPECT_FALSE(Images().Exists() && !Names(Images()).isEmpty());

    // A file in the way of the media folder.
    WriteBytes(Videos(), "a file called Videos");
    // A plain file named Videos blocks the folder. Acquiring then reports twice, once for the
    // folder and once for the asset; LoadVideo reports the folder failure alone.
    EXPECT_TRUE(
        MediaUtils::AcquireAsset(doc_.get(), TextFile(Q("clip.mp4")), Q("Videos"), QString(), ShownReport()).IsNil());
    EXPECT_TRUE(MediaUtils::LoadVideo(doc_.get(), Q("clip.mov"), ShownReport()).IsNil());
    EXPECT_EQ(TakeMessages(),
              QStringList({"MediaFolder failed | MediaUtils MediaFolder: Videos could not be created. A file of that "
                           "name already exists.",
                           "Cannot acquire asset: clip.mp4 | MediaUtils AcquireAsset",
                           "MediaFolder failed | MediaUtils MediaFolder: Videos could not be created. A file of that "
                           "name already exists."}));
    // The blocking file keeps its contents.
    EXPECT_EQ(ReadBytes(Videos()), "a file called Videos");

    // No document at all.
    EXPECT_TRUE(MediaUtils::MediaFolder(nullptr, Q("Images"), ShownReport()).IsNil());
    EXPECT_EQ(TakeMessages(), QStringList({"Exception | MediaUtils MediaFolder."}));
}

TEST_F(MediaAssets, AMissingOrUnreadablePictureShowsThePlaceholder) {
    // Images starts out absent; LoadImage must create it on the way to the placeholder.
    ASSERT_FALSE(Images().Exists());
    const Picture missing = MediaUtils::LoadImage(doc_.get(), Q("cat.jpg"), ShownReport());
    EXPECT_TRUE(IsPlaceholder(missing));
    EXPECT_TRUE(Images().IsDirectory()); // made on the way

    // The right leading bytes followed by junk still fail to decode, and the result is the
    // placeholder, not a message.
    WriteBytes(Images().Child(Q("broken.jpg")), "\xFF\xD8\xFF truncated");
    EXPECT_TRUE(IsPlaceholder(MediaUtils::LoadImage(doc_.get(), Q("broken.jpg"), ShownReport())));
    EXPECT_TRUE(TakeMessages().isEmpty());

    // The placeholder reads its message: the same message draws the same picture.
    EXPECT_EQ(missing.Image(), MediaUtils::ErrorPicture(Q("Error: cat.jpg not found")).Image());
    EXPECT_NE(missing.Image(), MediaUtils::ErrorPicture(Q("Error: dog.jpg not found")).Image());
}

TEST_F(MediaAssets, NamesFromSettingsNeverReachOutsideTheMediaFolder) {
    const FolderItem outside = PngFile(Q("secret.png"), 10, 10);
    ASSERT_TRUE(Images().CreateAsFolder());
    PngFile(Q("inner.png"), 12, 12).CopyFileTo(Images().Child(Q("real.jpg")));
    // Four links: an absolute one out of the folder, a relative one out, one to real.jpg inside,
    // and one to nothing.
    ASSERT_TRUE(QFile::link(outside.Path(), Images().Child(Q("evil.jpg")).Path()));
    ASSERT_TRUE(QFile::link(Q("../../secret.png"), Images().Child(Q("relative.jpg")).Path()));
    ASSERT_TRUE(QFile::link(Images().Child(Q("real.jpg")).Path(), Images().Child(Q("alias.jpg")).Path()));
    ASSERT_TRUE(QFile::link(Q("nowhere.jpg"), Images().Child(Q("dangling.jpg")).Path()));
    // form.qdx exists, so ../form.qdx would reach a real file if it were followed.
    WriteBytes(doc_->location.Child(Q("form.qdx")), "FORM=");

    // The refused names include a..b.jpg, so a name with two dots in a row is refused even with no
    // slash.
    const char* refused[] = {"", "/etc/passwd", "../form.qdx", "..", ".", "sub/real.jpg", "a..b.jpg",
                             "evil.jpg", "relative.jpg", "dangling.jpg"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // Each refused name fails at every entry point: LoadAsset gives nil, LoadImage the
        // placeholder, RemoveAsset deletes nothing, and LoadVideo gives nil. None of them reports.
        EXPECT_TRUE(MediaUtils::LoadAsset(doc_.get(), Q("Images"), Q(name), ShownReport()).IsNil());
        EXPECT_TRUE(IsPlaceholder(MediaUtils::LoadImage(doc_.get(), Q(name), ShownReport())));
        MediaUtils::RemoveAsset(doc_.get(), Q("Images"), Q(name), ShownReport());
        EXPECT_TRUE(MediaUtils::LoadVideo(doc_.get(), Q(name), ShownReport()).IsNil());
    }
    // The outside file, the form file and the link itself all survive the removals.
    EXPECT_TRUE(outside.Exists());
    EXPECT_TRUE(doc_->location.Child(Q("form.qdx")).Exists());
    EXPECT_TRUE(QFileInfo(Images().Child(Q("evil.jpg")).Path()).isSymLink());

    // A link that stays inside the folder is followed.
    EXPECT_EQ(MediaUtils::LoadImage(doc_.get(), Q("alias.jpg"), ShownReport()).Width(), 12);
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaAssets, AMediaFolderThatIsALinkIsNotUsed) {
    const FolderItem elsewhere = Root().Child(Q("elsewhere"));
    ASSERT_TRUE(elsewhere.CreateAsFolder());
    PngFile(Q("p.png"), 10, 10).CopyFileTo(elsewhere.Child(Q("cat.jpg")));
    // Images is itself a link to a folder that does hold cat.jpg.
    ASSERT_TRUE(QFile::link(elsewhere.Path(), Images().Path()));

    EXPECT_TRUE(IsPlaceholder(MediaUtils::LoadImage(doc_.get(), Q("cat.jpg"), ShownReport())));
    MediaUtils::RemoveAsset(doc_.get(), Q("Images"), Q("cat.jpg"), ShownReport());
    EXPECT_TRUE(
        MediaUtils::AcquireAsset(doc_.get(), PngFile(Q("new.png")), Q("Images"), QString(), ShownReport()).IsNil());
    EXPECT_TRUE(elsewhere.Child(Q("cat.jpg")).Exists());
    EXPECT_EQ(Names(elsewhere), QStringList({"cat.jpg"}));
    const QStringList messages = TakeMessages();
    // Load, remove and acquire each report the refused folder, and acquire adds its own failure;
    // only the first and last messages are pinned.
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], "MediaFolder failed | MediaUtils MediaFolder: Images is a link to another place. Media are "
                           "kept only in a folder of the questionnaire itself.");
    EXPECT_EQ(messages[3], "Cannot acquire asset: new.png | MediaUtils AcquireAsset");
}

TEST_F(MediaAssets, APictureIsRemovedOnlyWhenNothingOfTheDocumentNamesIt) {
    auto add = [&](const QString& name) {
        // Copies a 4 by 4 PNG under the given .jpg name; only whether the file exists matters
        // here.
        PngFile(Q("p.png"), 4, 4).CopyFileTo(Images().Child(name));
        return Images().Child(name);
    };
    ASSERT_TRUE(Images().CreateAsFolder());
    const FolderItem unused = add(Q("cat.jpg"));
    const FolderItem inItem = add(Q("dog.jpg"));
    const FolderItem inTable = add(Q("owl.jpg"));
    const FolderItem inSnapshot = add(Q("fox.jpg"));
    const FolderItem inForm = add(Q("emu.jpg"));
    const FolderItem inHtml = add(Q("elk.jpg"));
    // Five kinds of mention: an item setting, a pick-image option cell, an HTML img source, an
    // undo snapshot file and the saved form file.
    AddItem(Q("picture"), Q("dog.jpg"));
    // A pick-image item's options: one row a cell per column.
    AddItem(Q("Options"), Q("1\x04" "Owl\x04" "owl.jpg\x05" "2\x04" "Bat\x04" "bigcat.jpg"));
    AddItem(Q("Text"), Q("<img src=\"Images/elk.jpg\">"));
    // Files in the undo location and the form file count as mentions as well as the items in
    // memory.
    WriteBytes(doc_->undoLocation.Child(Q("undo_7.qdx")), "ITEM=picture\x07" "fox.jpg\n\r");
    WriteBytes(doc_->location.Child(Q("form.qdx")), "ITEM=picture\x07" "emu.jpg\n\r");

    // gone.jpg names no file, and removing it must pass without a message.
    for (const QString& name : {Q("cat.jpg"), Q("dog.jpg"), Q("owl.jpg"), Q("fox.jpg"), Q("emu.jpg"), Q("elk.jpg"),
                                Q("gone.jpg")})
        MediaUtils::RemoveAsset(doc_.get(), Q("Images"), name, ShownReport());
    EXPECT_FALSE(unused.Exists()); // "bigcat.jpg" does not name it
    for (const FolderItem& kept : {inItem, inTable, inSnapshot, inForm, inHtml})
        EXPECT_TRUE(kept.Exists()) << kept.Name().toStdString();

    // Once the last mention is gone, so is the file.
    doc_->Sections.first()->Items.clear();
    // Clearing the first section's items drops the picture setting, so dog.jpg now goes.
    MediaUtils::RemoveAsset(doc_.get(), Q("Images"), Q("dog.jpg"), ShownReport());
    EXPECT_FALSE(inItem.Exists());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaAssets, PicturesAreScaledToFitAndNeverEnlarged) {
    struct Case {
        int width, height, w, h, expectedWidth, expectedHeight;
    };
    // The factor is the smaller of w/width and h/height, capped at 1, with each side kept at least
    // 1 pixel. Examples: 1000 by 500 into 200 by 200 scales by 0.2 to 200 by 100; 100 by 50 stays;
    // 3 by 1000 into 10 by 10 gives 0.03, kept at 1, by 10.
    const Case cases[] = {
        {1000, 500, 200, 200, 200, 100}, {100, 50, 200, 200, 100, 50}, {300, 300, 300, 100, 100, 100},
        {800, 600, 400, 400, 400, 300},  {640, 480, 320, 10000, 320, 240}, {1000, 1, 10, 10, 10, 1},
        {3, 1000, 10, 10, 1, 10},        {10, 10, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.w << "x" << c.h);
        const Picture source(c.width, c.height);
        const Picture scaled = MediaUtils::ScaledImage(source, c.w, c.h);
        ASSERT_FALSE(scaled.IsNil());
        EXPECT_EQ(scaled.Width(), c.expectedWidth);
        EXPECT_EQ(scaled.Height(), c.expectedHeight);
        // Even the 10 by 10 case, which keeps its size, returns a new picture.
        EXPECT_FALSE(scaled == source); // always a new picture
    }
    // A nil source, or a bound of zero or less, gives nil.
    EXPECT_TRUE(MediaUtils::ScaledImage(Picture(), 100, 100).IsNil());
    EXPECT_TRUE(MediaUtils::ScaledImage(Picture(10, 10), 0, 100).IsNil());
    EXPECT_TRUE(MediaUtils::ScaledImage(Picture(10, 10), 100, -5).IsNil());
}

TEST_F(MediaAssets, AFailedJPEGExportIsReported) {
    Picture p(4, 4);
    EXPECT_TRUE(MediaUtils::SaveJPEG(Root().Child(Q("ok.jpg")), p, ShownReport()));
    // ok.jpg is a file, so nothing can be written below it.
    EXPECT_FALSE(MediaUtils::SaveJPEG(Root().Child(Q("ok.jpg")).Child(Q("inside.jpg")), p, ShownReport()));
    EXPECT_FALSE(MediaUtils::SaveJPEG(Root().Child(Q("nil.jpg")), Picture(), ShownReport()));
    // Each failure reports once, and the nil picture leaves no file.
    EXPECT_EQ(TakeMessages(), QStringList({"Exception | MediaUtils SaveJPEG", "Exception | MediaUtils SaveJPEG"}));
    EXPECT_FALSE(Root().Child(Q("nil.jpg")).Exists());
}

TEST_F(MediaAssets, RealMoviesAndSoundsReportTheirSizeAndLength) {
    // The real engine replaces the seam for this test; the test is skipped where the platform
    // cannot play media.
    framework::MediaSeam::Install(std::make_unique<framework::RealMedia>());
    framework::MediaSeam& engine = framework::MediaSeam::Get();
    if (!engine.MultimediaUsable())
        GTEST_SKIP() << "the media engine is not usable here, so no movie can be read: "
                     << engine.MultimediaProblem().toStdString();
    // The engine may answer after the movie is opened.
    const auto opened = [](const framework::Movie& movie) {
        // Pumps events in 20 ms slices until the open callback fires or twice the engine's open
        // timeout passes. A nil movie counts as done, since no callback can come.
        bool told = false;
        if (!movie.IsNil()) movie.WhenOpened([&](const framework::Movie&) { told = true; });
        QElapsedTimer waited;
        waited.start();
        while (!movie.IsNil() && !told && waited.elapsed() < 2 * framework::RealMedia::kOpenTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return movie.IsNil() || told;
    };
    // See data/media/README.md for how the two files were made.
    const FolderItem clip = MediaUtils::AcquireAsset(
        doc_.get(), FolderItem(testsupport::FixturePath(Q("media/tiny.mp4"))), Q("Videos"), QString(), ShownReport());
    const FolderItem sound = MediaUtils::AcquireAsset(
        doc_.get(), FolderItem(testsupport::FixturePath(Q("media/beep.wav"))), Q("Videos"), QString(), ShownReport());
    ASSERT_EQ(clip.Name(), "tiny.mov");
    ASSERT_EQ(sound.Name(), "beep.wav");

    const framework::Movie movie = MediaUtils::LoadVideo(doc_.get(), Q("tiny.mov"), ShownReport());
    ASSERT_FALSE(movie.IsNil());
    ASSERT_TRUE(opened(movie));
    EXPECT_FALSE(movie.Failed());
    EXPECT_TRUE(movie.HasVideo());
    // The size and length the engine reads from the fixture clip.
    EXPECT_EQ(movie.NaturalWidth(), 64);
    EXPECT_EQ(movie.NaturalHeight(), 48);
    EXPECT_NEAR(movie.Duration(), 2.0, 0.05);
    EXPECT_EQ(movie.File(), clip);

    const framework::Movie beep = MediaUtils::LoadVideo(doc_.get(), Q("beep.wav"), ShownReport());
    ASSERT_FALSE(beep.IsNil());
    ASSERT_TRUE(opened(beep));
    EXPECT_FALSE(beep.Failed());
    EXPECT_FALSE(beep.HasVideo());
    EXPECT_EQ(beep.NaturalWidth(), 0);
    EXPECT_NEAR(beep.Duration(), 0.5, 0.05);

    // A movie that does not exist gives nil without a message.
    EXPECT_TRUE(MediaUtils::LoadVideo(doc_.get(), Q("missing.mov"), ShownReport()).IsNil());
    WriteBytes(Videos().Child(Q("notes.mov")), "This is no movie.\n");
    const framework::Movie notes = MediaUtils::LoadVideo(doc_.get(), Q("notes.mov"), ShownReport());
    ASSERT_TRUE(opened(notes));
    // A file that is no movie may come back nil, or open and then fail; either is accepted, and
    // nothing is reported.
    EXPECT_TRUE(notes.IsNil() || notes.Failed());
    EXPECT_TRUE(TakeMessages().isEmpty());
}

} // namespace
