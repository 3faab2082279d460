#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class Listbox;
class PushButton;
class TextArea;
class TextField;
} // namespace framework

// The item editor of a pick-image question: its column title, its question and
// its options in lstOptions, one row per option with the cells asset name (a
// picture of the document's "Images", shown as a thumbnail), value and caption;
// the value and caption are edited in place. Bound under "wndPickImage".
//
// Add copies a chosen picture into "Images" at once and appends its row, with a
// value one above the largest number among the values and the asset name without
// ".jpg" as caption. Delete takes the selected row out and queues its picture.
// Leaving the window settles the pictures: Save removes those of the deleted rows,
// Cancel those added in this editing; a picture that the document still names
// anywhere else (another item, a snapshot, the saved form) stays.
//
// The timer ButtonPrimer keeps, every 100 ms, Delete enabled exactly while a row
// is selected and Save exactly while there are two options, a column title and
// a question.
class wndPickImage : public ItemEditorWindow {
public:
    wndPickImage();

    static framework::WindowDesign Design();

    void btnOK_Action() override;
    void btnDiscard_Action() override;
    void btnAdd_Action();
    void btnDelete_Action();
    void ButtonPrimer_Action();

    // The thumbnail of a row's picture, made from its asset at the first call for
    // that asset and kept for the window's life.
    QImage Thumbnail(const QString& assetName, const QSize& cell);
    // The thumbnails made so far, by asset name.
    const QHash<QString, QImage>& ImageChoices() const { return imageChoices_; }
    const QStringList& ImagesToDeleteOnCancel() const { return imagesToDeleteOnCancel_; }
    const QStringList& ImagesToDeleteOnSave() const { return imagesToDeleteOnSave_; }

    // The height of an option's row, in pixels.
    static constexpr int kRowHeight = 80;

private:
    void RemoveAll(const QStringList& names);

    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnDelete = nullptr;
    framework::TextField* edtColumnName = nullptr;
    framework::TextArea* edtQuestion = nullptr;
    framework::Listbox* lstOptions = nullptr;

    QHash<QString, QImage> imageChoices_;
    QStringList imagesToDeleteOnCancel_;
    QStringList imagesToDeleteOnSave_;
};
