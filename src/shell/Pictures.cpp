/*
 * Keeps one heap-held pixmap per picture accessor, made at that accessor's first call and listed
 * so the test hook can empty them all. Every accessor, defined by one of the two macros, goes
 * through Fill, which reads the file only while its cache is null; a masked accessor also applies
 * its mask, read through the mask's own accessor, in the call that filled the cache.
 */
#include "shell/Pictures.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>

#include "framework/FolderItem.h"

namespace {

// Every cache, so that a test can empty them all.
QList<QPixmap*>& Caches() {
    // A function-local static, so the list exists before the first cache is appended, whatever
    // order the accessors are first called in.
    static QList<QPixmap*> caches;
    return caches;
}

QPixmap* NewCache() {
    auto* cache = new QPixmap();  // lives for the rest of the run
    Caches().append(cache);
    return cache;
}

// Reads Resources/fileName into an empty cache. True when this call filled it.
bool Fill(QPixmap& cache, const QString& fileName) {
    // Returning false for a filled cache is what stops Masked from masking the same picture a
    // second time.
    if (!cache.isNull()) return false;
    const framework::FolderItem resources = framework::FolderItem::ResourcesFolder();
    if (resources.IsNil() || !resources.IsDirectory()) return false;
    const framework::FolderItem file = resources.Child(fileName);
    if (file.IsNil() || !file.Exists() || file.IsDirectory()) return false;
    // Read in the format its name gives, so that only that format's reader is
    // loaded (guessing the format loads every image plug-in, which slows the
    // start-up); a file whose name lies about its format is read all the same.
    QImageReader reader(file.Path(), QFileInfo(file.Path()).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) image = QImage(file.Path());
    if (image.isNull()) return false;
    cache = QPixmap::fromImage(std::move(image));
    return true;
}

QPixmap Plain(QPixmap& cache, const QString& fileName) {
    Fill(cache, fileName);
    return cache;
}

// The mask goes on only in the call that read the picture.
QPixmap Masked(QPixmap& cache, const QString& fileName, QPixmap (*mask)()) {
    // The mask accessor is called only on a fresh fill; if the mask is null, ApplyMask returns the
    // picture unchanged and the cache keeps it unmasked for good, since later calls find it
    // filled.
    if (Fill(cache, fileName)) cache = Pictures::ApplyMask(cache, mask());
    return cache;
}

} // namespace

namespace Pictures {

// Each expansion defines an accessor with its own static pointer, initialised once by NewCache, as
// C++ guarantees for local statics.
#define QDX_PLAIN_PICTURE(accessor, file)                                   \
    QPixmap accessor() {                                                    \
        static QPixmap* const cache = NewCache();                           \
        return Plain(*cache, QStringLiteral(file));                         \
    }

// The mask argument names another accessor, passed as a function pointer so the mask is only read
// when a fill happens.
#define QDX_MASKED_PICTURE(accessor, file, mask)                            \
    QPixmap accessor() {                                                    \
        static QPixmap* const cache = NewCache();                           \
        return Masked(*cache, QStringLiteral(file), &mask);                 \
    }

QDX_PLAIN_PICTURE(EditIcon, "Edit_Icon.png")
QDX_PLAIN_PICTURE(NewIcon, "New_Icon.png")
QDX_PLAIN_PICTURE(RunIcon, "Run_Icon.png")
QDX_PLAIN_PICTURE(ViewIcon, "View_Icon.png")
QDX_PLAIN_PICTURE(qdx_note, "qdx_note.png")
QDX_PLAIN_PICTURE(qdx_error, "qdx_error.png")
QDX_PLAIN_PICTURE(qdx_query, "qdx_query.png")
QDX_PLAIN_PICTURE(EditRowIcon, "edit_row.png")
QDX_PLAIN_PICTURE(EditSelectedIcon, "edit_selected.png")
QDX_PLAIN_PICTURE(EditAltRowIcon, "edit_altrow.png")
QDX_PLAIN_PICTURE(aboutbox, "aboutbox.png")
QDX_PLAIN_PICTURE(aboutbox_mask, "aboutbox_mask.png")
QDX_PLAIN_PICTURE(v3_icon_128x128, "v3_icon_128x128.png")

QDX_PLAIN_PICTURE(settings_mask, "settings_mask.png")
QDX_PLAIN_PICTURE(newsection_mask, "new section_mask.png")
QDX_PLAIN_PICTURE(prompt_mask, "prompt_mask.png")
QDX_PLAIN_PICTURE(categorical_mask, "categorical_mask.png")
QDX_PLAIN_PICTURE(continuous_mask, "continuous_mask.png")
QDX_PLAIN_PICTURE(pickall_mask, "pick all_mask.png")
QDX_PLAIN_PICTURE(textresponse_mask, "text response_mask.png")
QDX_PLAIN_PICTURE(pickimage_mask, "pick image_mask.png")
QDX_PLAIN_PICTURE(item_timing_mask, "item_timing_mask.png")
QDX_PLAIN_PICTURE(delete_mask, "delete_mask.png")
QDX_PLAIN_PICTURE(runquestionnaire_mask, "run questionnaire_mask.png")
QDX_PLAIN_PICTURE(ViewData_mask, "View Data_mask.png")

QDX_MASKED_PICTURE(SettingsIcon, "settings.png", settings_mask)
QDX_MASKED_PICTURE(NewSectionIcon, "new section.png", newsection_mask)
QDX_MASKED_PICTURE(TextPromptIcon, "text prompt.png", prompt_mask)
QDX_MASKED_PICTURE(ImagePromptIcon, "image prompt.png", prompt_mask)
QDX_MASKED_PICTURE(VideoPromptIcon, "video prompt.png", prompt_mask)
QDX_MASKED_PICTURE(CategoricalIcon, "categorical.png", categorical_mask)
QDX_MASKED_PICTURE(ContinuousIcon, "continuous.png", continuous_mask)
QDX_MASKED_PICTURE(PickAllIcon, "pick all.png", pickall_mask)
QDX_MASKED_PICTURE(TextResponseIcon, "text response.png", textresponse_mask)
QDX_MASKED_PICTURE(PickImageIcon, "pick image.png", pickimage_mask)
QDX_MASKED_PICTURE(ItemTimingIcon, "item_timing.png", item_timing_mask)
QDX_MASKED_PICTURE(DeleteIcon, "Delete.png", delete_mask)
QDX_MASKED_PICTURE(RunQuestionnaireIcon, "run questionnaire.png", runquestionnaire_mask)
QDX_MASKED_PICTURE(ViewDataIcon, "View Data.png", ViewData_mask)

#undef QDX_PLAIN_PICTURE
#undef QDX_MASKED_PICTURE

QPixmap ApplyMask(const QPixmap& picture, const QPixmap& mask) {
    if (picture.isNull() || mask.isNull()) return picture;
    // ARGB32 gives every pixel a non-premultiplied alpha byte to scale, whatever the picture's own
    // format, and one QRgb per pixel for the row pointer below.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.toImage().convertToFormat(QImage::Format_Grayscale8);
    // Only the overlap is touched: a smaller mask leaves the rest of the picture as it was, a
    // larger one is cut off.
    const int width = qMin(image.width(), grey.width());
    const int height = qMin(image.height(), grey.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* shade = grey.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Shade 0 (black) gives opacity 255 and keeps the alpha; shade 255 (white) gives 0;
            // shade 128 turns alpha 255 into 255 * 127 / 255 = 127. Alpha is scaled, not replaced,
            // so transparency the picture already had stays.
            const int opacity = 255 - shade[x];
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qAlpha(row[x]) * opacity / 255);
        }
    }
    return QPixmap::fromImage(image);
}

void ForgetAllForTesting() {
    // The pixmaps are reset rather than deleted, because each accessor's static pointer still
    // points at its own cache.
    for (QPixmap* cache : Caches()) *cache = QPixmap();
}

} // namespace Pictures
