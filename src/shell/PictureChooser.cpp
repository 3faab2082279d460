/*
 * Passes the canvas size and the running dialog's document to the media utilities, then puts any
 * chosen picture and asset name on the canvas.
 */
#include "shell/PictureChooser.h"

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/Reporting.h"

namespace PictureChooser {

void GetPictureFile(framework::Canvas* c) {
    if (c == nullptr || DictionaryUtils::DialogDoc() == nullptr) return;
    framework::Report report;
    const std::optional<MediaUtils::PictureChoice> choice =
        MediaUtils::GetPictureFile(DictionaryUtils::DialogDoc(), c->width(), c->height(), report);
    // Shown before the choice is checked, so a refused file is still told.
    WindowUtils::ShowReport(report);
    if (!choice) return;
    c->SetHelpTag(choice->assetName);
    c->SetBackdrop(choice->picture.Image());
    c->update();
}

} // namespace PictureChooser
