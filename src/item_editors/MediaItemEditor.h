#pragma once

#include <QColor>
#include <QString>

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class CheckBox;
class Control;
class TextField;
} // namespace framework

// An item editor that copies a chosen media file at once into a folder of the
// edited document ("Images", "Videos"); the help tag of its preview control
// names the copy the item keeps. Every copy stays in the folder, whether the
// author chooses another file, saves or cancels: nothing the author chose is
// deleted.
//
// Instead of a copy, the author may name a file of the folder to be loaded when
// the questionnaire runs: the box chkLoadFileByName enables the field
// edtFileName. The enabling timer tmrEnabler turns Save on exactly while a file
// is chosen, or a file name is given with its box checked.
class MediaItemEditor : public ItemEditorWindow {
public:
    MediaItemEditor(ItemKindIndex kind, const framework::WindowDesign& design, const QString& assetFolder);

    void tmrEnabler_Action();
    void chkLoadFileByName_Action();

    // The colour of the preview while it shows nothing.
    static inline const QColor kEmptyPreview{192, 192, 192};

protected:
    // Removes the copy of a file that turned out not to be one the editor can
    // take (the media engine refused it after it was copied), so that a refused
    // file leaves no copy behind.
    void RemoveRefusedCopy(const QString& name);

    // The preview control, which the subclass sets as it is made.
    framework::Control* preview_ = nullptr;
    // Bound by the subclass's design.
    framework::CheckBox* chkLoadFileByName_ = nullptr;
    framework::TextField* edtFileName_ = nullptr;

private:
    QString assetFolder_;
};
