/*
 * Edits a pick-image item. The author adds pictures, and each is copied into the document's image
 * store and listed as a row of asset name, value and caption. ThumbnailDelegate draws the
 * asset-name column as a picture, taking it from the window's Thumbnail, which builds and caches
 * one scaled image per asset name. Add and Delete do not remove assets at once: they record the
 * names in two lists. btnOK_Action stores the window and then removes the assets of deleted rows,
 * while btnDiscard_Action removes those added during this editing. ButtonPrimer_Action, run on the
 * enabling timer, keeps Delete and Save in step with the list and fields.
 */
#include "item_editors/wndPickImage.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPointer>

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/ChooserSeam.h"
#include "framework/Listbox.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"
#include "shell/DialogTransfer.h"
#include "framework/WindowUtils.h"

namespace {

// Draws the picture of the image column in place of its text, at the cell's top
// left at the thumbnail's own size; every row is kRowHeight pixels high.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(wndPickImage* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}

    // The cell's text is the asset name and is never drawn, because the base class paint is not
    // called. A null thumbnail therefore leaves the cell blank.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!window_) return;
        const QImage thumbnail = window_->Thumbnail(index.data(Qt::DisplayRole).toString(), option.rect.size());
        if (!thumbnail.isNull()) painter->drawImage(option.rect.topLeft(), thumbnail);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Keeps the width the base class proposes but fixes the height at kRowHeight, 80 pixels,
        // matching the uniform row heights set in the constructor.
        return {QStyledItemDelegate::sizeHint(option, index).width(), wndPickImage::kRowHeight};
    }

private:
    // Held through a QPointer, so once the window is destroyed paint finds null and draws nothing
    // instead of calling into it.
    QPointer<wndPickImage> window_;
};

} // namespace

framework::WindowDesign wndPickImage::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::PickImage, 400, 502);
    d.controls = DialogWindow::SaveAndCancel(d.width, 461);
    d.controls += {
        Button(QStringLiteral("btnAdd"), {114, 419, 80, 20}, QStringLiteral("Add...")).Bind(&wndPickImage::btnAdd),
        Button(QStringLiteral("btnDelete"), {206, 419, 80, 20}, QStringLiteral("Delete")).Bind(&wndPickImage::btnDelete),
        StaticText(QStringLiteral("StaticText1"), {20, 52, 84, 20}, QStringLiteral("Question")),
        Field(QStringLiteral("edtColumnName"), {117, 14, 263, 22}).Bind(&wndPickImage::edtColumnName),
        // Carries "TRUE" into the settings: the chosen option is recorded.
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::PickImage, {20, 460, 83, 22}),
        StaticText(QStringLiteral("StaticText8"), {20, 15, 84, 20}, QStringLiteral("Column Title")),
        Area(QStringLiteral("edtQuestion"), {116, 51, 264, 84}).Bind(&wndPickImage::edtQuestion),
        // Widths 50%, 20% and the rest of 360.
        List(QStringLiteral("lstOptions"), {20, 147, 360, 260}, 3)
            .Bind(&wndPickImage::lstOptions)
            .Headings({QStringLiteral("Image"), QStringLiteral("Value"), QStringLiteral("Caption")})
            .Widths({180, 72, 0})
            .Editable({1, 2}),
        ItemEditorDesign::EnablingTimer(),
    };
    d.tabOrder = ItemEditorDesign::OptionListTabOrder();
    return d;
}

wndPickImage::wndPickImage() : ItemEditorWindow(ItemKindIndex::PickImage, Design()) {
    using namespace framework;
    BindMembers(this);

    // The delegate is parented to the list, which then owns and deletes it. It serves only column
    // 0, the asset name.
    lstOptions->setItemDelegateForColumn(0, new ThumbnailDelegate(this, lstOptions));
    lstOptions->setUniformRowHeights(true);
    lstOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstOptions->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The sections have fixed sizes, so the stretched last section is what gives the caption
    // column whatever width is left after the first two columns.
    lstOptions->header()->setStretchLastSection(true);
    lstOptions->header()->setSectionsMovable(false);

    btnAdd->Action = [this] { btnAdd_Action(); };
    btnDelete->Action = [this] { btnDelete_Action(); };
    OnEnablingTick([this] { ButtonPrimer_Action(); });
}

void wndPickImage::ButtonPrimer_Action() {
    btnDelete->SetEnabled(lstOptions->ListIndex() >= 0);
    // At least two options are needed: with a single row Save stays off even when the column title
    // and question are filled.
    SaveButton()->SetEnabled(lstOptions->ListCount() >= 2 && !edtColumnName->Text().isEmpty() && !edtQuestion->Text().isEmpty());
}

void wndPickImage::btnAdd_Action() {
    const framework::FolderItem file =
        framework::ChooserSeam::Get().OpenFile(QStringLiteral("Choose a Picture"), MediaUtils::kPictureFileTypes);
    // If the chooser is cancelled or the file no longer exists, the method returns quietly, with
    // no report and no new row.
    if (file.IsNil() || !file.Exists()) return;
    // A file that cannot be copied as a picture (none at all, say) is reported by
    // the copy and adds no row.
    framework::Report report;
    const framework::FolderItem asset =
        MediaUtils::AcquireAsset(DictionaryUtils::DialogDoc(), file, MediaUtils::kImages, QString(), report);
    WindowUtils::ShowReport(report);
    // The report is shown before this check, so its messages appear even when the error box
    // follows.
    if (asset.IsNil()) {
        WindowUtils::ErrorMsg(QStringLiteral("Exception"), QStringLiteral("wndPickImage.btnAdd.Action"));
        return;
    }
    const QString name = asset.Name();
    // Queued for Cancel as soon as it is copied. If this row is deleted later, its name is also
    // queued for Save, so the picture ends up in both lists.
    imagesToDeleteOnCancel_.append(name);
    // The caption is the name up to its first dot: "cat.jpg" gives "cat", and "my.cat.jpg" gives
    // "my". The value is numbered from column 1.
    lstOptions->AddCells({name, NextOptionNumber(*lstOptions, 1), name.section(QLatin1Char('.'), 0, 0)});
}

void wndPickImage::btnDelete_Action() {
    const int row = lstOptions->ListIndex();
    // ListIndex is -1 when no row is selected; the upper bound guards against an index past the
    // last row.
    if (row < 0 || row >= lstOptions->ListCount()) return;
    imagesToDeleteOnSave_.append(lstOptions->Cell(row, 0));
    lstOptions->RemoveRow(row);
    // Clearing the selection leaves nothing for a repeated click to remove, and Delete turns off
    // at the next tick.
    lstOptions->SetListIndex(-1);
}

void wndPickImage::btnOK_Action() {
    // Stored first, so that the pictures of the deleted rows are no longer named by
    // the item's own settings when they are removed.
    DictionaryUtils::WindowToDictionary(this, ClassName());
    RemoveAll(imagesToDeleteOnSave_);
    Hide();
}

void wndPickImage::btnDiscard_Action() {
    RemoveAll(imagesToDeleteOnCancel_);
    Hide();
}

void wndPickImage::RemoveAll(const QStringList& names) {
    framework::Report report;
    // One report serves the whole loop and is shown again after each removal.
    for (const QString& name : names) {
        MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), MediaUtils::kImages, name, report);
        WindowUtils::ShowReport(report);
    }
}

QImage wndPickImage::Thumbnail(const QString& assetName, const QSize& cell) {
    auto found = imageChoices_.constFind(assetName);
    // The cache is keyed by asset name alone, so the size of the first cell asked for fixes the
    // thumbnail's size for every later paint.
    if (found != imageChoices_.constEnd()) return found.value();
    // Without a running dialog's document there is no picture to show yet.
    if (DictionaryUtils::DialogDoc() == nullptr) return QImage();
    // The early return above caches nothing, so a later paint, once a document exists, loads the
    // picture.
    framework::Report report;
    const framework::Picture picture = MediaUtils::LoadImage(DictionaryUtils::DialogDoc(), assetName, report);
    WindowUtils::ShowReport(report);
    // The picture is scaled to the cell's width and height, and whatever comes back is cached, a
    // null image included.
    const QImage thumbnail = MediaUtils::ScaledImage(picture, cell.width(), cell.height()).Image();
    imageChoices_.insert(assetName, thumbnail);
    return thumbnail;
}
