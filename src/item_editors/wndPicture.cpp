/*
 * Edits a picture item. btnSelect hands the canvas to PictureChooser to choose a file, the canvas
 * serves as the preview of MediaItemEditor, and the paint handler fills the canvas with
 * kEmptyPreview while no picture is set.
 */
#include "item_editors/wndPicture.h"

#include <QPainter>

#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/PushButton.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"
#include "shell/PictureChooser.h"

framework::WindowDesign wndPicture::Design() {
    using namespace framework;
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::Picture, 400, 337);
    d.controls = DialogWindow::SaveAndCancel(d.width, 301, false);
    // The record box sits at x 479, past the 400-pixel window width, so it lies outside the
    // visible area. The file-name field starts disabled.
    d.controls += {
        Button(QStringLiteral("btnSelect"), {20, 301, 140, 20}, QStringLiteral("Select Picture File..."))
            .Bind(&wndPicture::btnSelect),
        // Carries "FALSE" into the settings: a picture records nothing.
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::Picture, {479, 297, 80, 20}),
        CanvasRecord(QStringLiteral("thePicture"), {20, 14, 360, 234}).Bind(&wndPicture::thePicture),
        ItemEditorDesign::EnablingTimer(QStringLiteral("tmrEnabler")),
        Check(QStringLiteral("chkLoadFileByName"), {20, 260, 198, 20}, QStringLiteral("Load image file by name:"))
            .Bind(&wndPicture::chkLoadFileByName_),
        Field(QStringLiteral("edtFileName"), {230, 259, 150, 22}).Bind(&wndPicture::edtFileName_).Disabled(),
    };
    return d;
}

wndPicture::wndPicture()
    : MediaItemEditor(ItemKindIndex::Picture, Design(), MediaUtils::kImages) {
    BindMembers(this);
    // preview_, a member of MediaItemEditor, is pointed at this canvas so that the base class's
    // code works on it.
    preview_ = thePicture;
    // Taking no focus keeps the canvas out of the tab chain.
    thePicture->setFocusPolicy(Qt::NoFocus);

    btnSelect->Action = [this] { btnSelect_Action(); };
    thePicture->Paint = [this](QPainter& g) { thePicture_Paint(g); };
}

void wndPicture::btnSelect_Action() { PictureChooser::GetPictureFile(thePicture); }

void wndPicture::thePicture_Paint(QPainter& g) {
    // Only an empty canvas is filled; once a backdrop is set, the handler draws nothing over it.
    if (thePicture->Backdrop().isNull()) g.fillRect(0, 0, thePicture->width(), thePicture->height(), kEmptyPreview);
}
