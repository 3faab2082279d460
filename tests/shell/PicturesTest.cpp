/*
 * Tests the Pictures accessors, which read named picture files from the program's Resources
 * folder, keep each successful read in a cache and apply a grey mask picture to the toolbar
 * pictures. The fixture empties the caches before and after each test. A test that needs its own
 * files points the application folder at a temporary program folder, and TearDown clears that
 * again. The tests check the size of every shipped picture, that a read is cached and shared, that
 * missing or unreadable files are retried, that file names match exactly, how mask greys become
 * transparency, and that the help page is shipped.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "framework/FolderItem.h"
#include "shell/Pictures.h"

namespace {

using namespace Pictures;
using Accessor = QPixmap (*)();

// Every test starts with empty caches and ends with the real Resources folder.
class PicturesTest : public ::testing::Test {
protected:
    // Without this, a picture cached by an earlier test would hide the files this test writes.
    void SetUp() override { Pictures::ForgetAllForTesting(); }
    void TearDown() override {
        // The folder is cleared before the caches, so nothing read from the temporary folder can
        // survive into the next test.
        framework::FolderItem::SetApplicationFolderForTesting(QString());
        Pictures::ForgetAllForTesting();
    }

    // Makes a program folder of its own with an empty Resources folder.
    QString UseOwnResources() {
        EXPECT_TRUE(QDir(program_.path()).mkdir("Resources"));
        framework::FolderItem::SetApplicationFolderForTesting(program_.path());
        // The returned path ends in a slash so callers can append bare file names.
        return program_.path() + "/Resources/";
    }

    // QTemporaryDir removes its folder when the fixture is destroyed, so each test's Resources
    // folder disappears with it.
    QTemporaryDir program_;
};

QImage Solid(int size, QColor colour) {
    // Format_RGB32 has no alpha, so any transparency in a result can only come from masking.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A grey mask: white (transparent) left half, black (opaque) right half.
QImage HalfMask(int size) {
    QImage mask(size, size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size / 2; ++x) mask.setPixel(x, y, qRgb(255, 255, 255));
    return mask;
}

int AlphaAt(const QPixmap& picture, int x, int y) { return qAlpha(picture.toImage().pixel(x, y)); }

struct Shipped {
    const char* name;
    Accessor accessor;
    int width;
    int height;
    // Set only for toolbar pictures that should come out partly transparent; the mask pictures
    // themselves are plain greys and stay false.
    bool masked;
};

TEST_F(PicturesTest, EveryShippedPictureIsReadAtItsSize) {
    const Shipped pictures[] = {
        {"EditIcon", EditIcon, 128, 128, false},                 {"NewIcon", NewIcon, 128, 128, false},
        {"RunIcon", RunIcon, 128, 128, false},                   {"ViewIcon", ViewIcon, 128, 128, false},
        {"qdx_note", qdx_note, 144, 144, false},                 {"qdx_error", qdx_error, 144, 144, false},
        {"qdx_query", qdx_query, 144, 144, false},               {"EditRowIcon", EditRowIcon, 12, 12, false},
        {"EditSelectedIcon", EditSelectedIcon, 12, 12, false},   {"EditAltRowIcon", EditAltRowIcon, 12, 12, false},
        {"SettingsIcon", SettingsIcon, 32, 32, true},            {"NewSectionIcon", NewSectionIcon, 32, 32, true},
        {"TextPromptIcon", TextPromptIcon, 32, 32, true},        {"ImagePromptIcon", ImagePromptIcon, 32, 32, true},
        {"VideoPromptIcon", VideoPromptIcon, 32, 32, true},      {"CategoricalIcon", CategoricalIcon, 32, 32, true},
        {"ContinuousIcon", ContinuousIcon, 32, 32, true},        {"PickAllIcon", PickAllIcon, 32, 32, true},
        {"TextResponseIcon", TextResponseIcon, 32, 32, true},    {"PickImageIcon", PickImageIcon, 32, 32, true},
        {"ItemTimingIcon", ItemTimingIcon, 32, 32, true},        {"DeleteIcon", DeleteIcon, 32, 32, true},
        {"RunQuestionnaireIcon", RunQuestionnaireIcon, 32, 32, true}, {"ViewDataIcon", ViewDataIcon, 32, 32, true},
        {"aboutbox", aboutbox, 512, 384, false},                 {"aboutbox_mask", aboutbox_mask, 512, 384, false},
        {"v3_icon_128x128", v3_icon_128x128, 128, 128, false},   {"settings_mask", settings_mask, 32, 32, false},
        {"newsection_mask", newsection_mask, 32, 32, false},     {"prompt_mask", prompt_mask, 32, 32, false},
        {"categorical_mask", categorical_mask, 32, 32, false},   {"continuous_mask", continuous_mask, 32, 32, false},
        {"pickall_mask", pickall_mask, 32, 32, false},           {"textresponse_mask", textresponse_mask, 32, 32, false},
        {"pickimage_mask", pickimage_mask, 32, 32, false},       {"item_timing_mask", item_timing_mask, 32, 32, false},
        {"delete_mask", delete_mask, 32, 32, false},             {"runquestionnaire_mask", runquestionnaire_mask, 32, 32, false},
        {"ViewData_mask", ViewData_mask, 32, 32, false},
    };
    // Pins the table's length so that an entry dropped or added by mistake shows up.
    EXPECT_EQ(std::size(pictures), 39u);
    for (const Shipped& shipped : pictures) {
        SCOPED_TRACE(shipped.name);
        const QPixmap picture = shipped.accessor();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(shipped.width, shipped.height));
        if (shipped.masked) {
            // Every toolbar picture is see-through somewhere and solid somewhere.
            const QImage image = picture.toImage();
            int clear = 0, solid = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    clear += qAlpha(image.pixel(x, y)) == 0;
                    solid += qAlpha(image.pixel(x, y)) == 255;
                }
            // Out of the 1024 pixels of a 32 by 32 picture, more than 20 must be fully clear and
            // more than 200 fully solid.
            EXPECT_GT(clear, 20);
            EXPECT_GT(solid, 200);
        }
    }
    // The about box is shaped: its top corners lie outside the mask.
    EXPECT_EQ(qGray(aboutbox_mask().toImage().pixel(0, 0)), 255);
    // White at a corner and black near the middle: the mask's white is cut away and its black is
    // kept.
    EXPECT_EQ(qGray(aboutbox_mask().toImage().pixel(256, 200)), 0);
}

TEST_F(PicturesTest, APictureIsReadOnceAndSharedByEveryCaller) {
    const QString resources = UseOwnResources();
    ASSERT_TRUE(Solid(128, QColor(10, 120, 200)).save(resources + "New_Icon.png"));
    const QPixmap first = NewIcon();
    ASSERT_FALSE(first.isNull());
    // Changed on disk while the program runs: the first contents stay.
    ASSERT_TRUE(Solid(128, QColor(250, 0, 0)).save(resources + "New_Icon.png"));
    const QPixmap second = NewIcon();
    // An equal cacheKey shows both calls returned the same shared pixmap, not a second read.
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.toImage().pixel(5, 5), qRgb(10, 120, 200));
}

TEST_F(PicturesTest, AMissingPictureIsTriedAgainAtTheNextCall) {
    const QString resources = UseOwnResources();
    // The empty Resources folder has no picture, so the result is null and is not kept in the
    // cache.
    EXPECT_TRUE(RunIcon().isNull());
    // A file that is not a picture counts as missing as well.
    {
        QFile garbage(resources + "Run_Icon.png");
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture");
    }
    // Unreadable contents also give a null result, and again nothing is cached.
    EXPECT_TRUE(RunIcon().isNull());
    ASSERT_TRUE(QFile::remove(resources + "Run_Icon.png"));
    ASSERT_TRUE(Solid(128, Qt::green).save(resources + "Run_Icon.png"));
    // Only once a real picture is in place does the call succeed, which proves each earlier
    // failure was retried.
    EXPECT_FALSE(RunIcon().isNull());
}

TEST_F(PicturesTest, FileNamesMustMatchExactly) {
    const QString resources = UseOwnResources();
    ASSERT_TRUE(Solid(32, Qt::red).save(resources + "delete.png"));       // "Delete.png"
    ASSERT_TRUE(Solid(32, Qt::red).save(resources + "viewdata.png"));     // "View Data.png"
    ASSERT_TRUE(Solid(12, Qt::red).save(resources + "Edit_Row.png"));     // "edit_row.png"
    // Each file differs from the expected name only in spelling or letter case, and none of them
    // is found.
    EXPECT_TRUE(DeleteIcon().isNull());
    EXPECT_TRUE(ViewDataIcon().isNull());
    EXPECT_TRUE(EditRowIcon().isNull());
}

TEST_F(PicturesTest, AToolbarPictureIsMaskedOnceWithItsMaskPicture) {
    const QString resources = UseOwnResources();
    // Both prompt pictures share the one prompt_mask.png.
    ASSERT_TRUE(Solid(32, Qt::blue).save(resources + "text prompt.png"));
    ASSERT_TRUE(Solid(32, Qt::blue).save(resources + "image prompt.png"));
    ASSERT_TRUE(HalfMask(32).save(resources + "prompt_mask.png"));

    const QPixmap text = TextPromptIcon();
    // (3,3) lies in the white half of the mask and becomes clear; (30,3) lies in the black half
    // and stays solid.
    EXPECT_EQ(AlphaAt(text, 3, 3), 0);
    EXPECT_EQ(AlphaAt(text, 30, 3), 255);
    // Asked again: the same picture, not masked a second time.
    EXPECT_EQ(TextPromptIcon().cacheKey(), text.cacheKey());

    // The shared mask was read once: a changed file does not reach the next picture.
    ASSERT_TRUE(Solid(32, Qt::black).save(resources + "prompt_mask.png"));
    const QPixmap image = ImagePromptIcon();
    // Had the now all-black file been read again, (3,3) would be solid. It is still clear, so the
    // half mask read for the first picture was reused.
    EXPECT_EQ(AlphaAt(image, 3, 3), 0);
    // The mask accessor returns one cached pixmap on every call.
    EXPECT_EQ(prompt_mask().cacheKey(), prompt_mask().cacheKey());
}

TEST_F(PicturesTest, WithoutItsMaskAToolbarPictureStaysWhole) {
    const QString resources = UseOwnResources();
    ASSERT_TRUE(Solid(32, Qt::blue).save(resources + "settings.png"));
    const QPixmap picture = SettingsIcon();
    ASSERT_FALSE(picture.isNull());
    // With no settings_mask.png in the folder, the picture is returned unmasked and fully opaque.
    EXPECT_EQ(AlphaAt(picture, 3, 3), 255);
}

TEST_F(PicturesTest, MaskGreysGiveShadesOfTransparency) {
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(128, 128, 128));
    mask.setPixel(2, 0, qRgb(255, 255, 255));
    mask.setPixel(3, 0, qRgb(255, 255, 255));
    // A picture larger than its mask keeps what the mask does not cover.
    const QPixmap picture = QPixmap::fromImage(Solid(6, Qt::red));
    const QImage masked = Pictures::ApplyMask(picture, QPixmap::fromImage(mask)).toImage();
    // Alpha is 255 minus the mask's grey: black gives 255, grey 128 gives 127, and white gives 0.
    // EXPECT_NEAR allows one step for rounding.
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 255);
    EXPECT_NEAR(qAlpha(masked.pixel(1, 0)), 127, 1);
    EXPECT_EQ(qAlpha(masked.pixel(2, 0)), 0);
    // The picture is 6 by 6 and the mask is 4 by 1, so (5,0) and (0,3) lie outside the mask and
    // stay solid.
    EXPECT_EQ(qAlpha(masked.pixel(5, 0)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(0, 3)), 255);
    // Masking changes only alpha, so the red channel stays 255 where the mask is solid.
    EXPECT_EQ(qRed(masked.pixel(0, 0)), 255);
}

} // namespace

namespace {

// Online Help opens a page shipped in Resources, not one on the network.
TEST(ShippedResources, TheHelpPageIsShipped) {
    // The page is looked up as help/index.html under the real Resources folder, since no test
    // folder is set here.
    const framework::FolderItem page =
        framework::FolderItem::ResourcesFolder().Child("help").Child("index.html");
    ASSERT_TRUE(page.Exists());
    QFile file(page.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<title>Quandrix Help</title>"));
    // Checks the page's title and that it mentions form.qdx.
    EXPECT_TRUE(html.contains("form.qdx"));
}

} // namespace
