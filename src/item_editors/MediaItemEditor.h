#pragma once

#include <QColor>
#include <QStringList>

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class CheckBox;
class Control;
class TextField;
} // namespace framework

// An item editor that copies a chosen media file at once into a folder of the
// edited document ("Images", "Videos"); the help tag of its preview control
// names the copy the item keeps. Leaving the window settles the copies made
// during this editing: Save stores the item first and then removes those it
// does not keep, Cancel removes them all (a file that the document still names
// elsewhere stays).
//
// Instead of a copy, the author may name a file of the folder to be loaded when
// the questionnaire runs: the box chkLoadFileByName enables the field
// edtFileName. The enabling timer tmrEnabler turns Save on exactly while a file
// is chosen, or a file name is given with its box checked.
class MediaItemEditor : public ItemEditorWindow {
public:
    MediaItemEditor(ItemKindIndex kind, const framework::WindowDesign& design, const QString& assetFolder,
                    const QString& preview);

    void btnOK_Action() override;
    void btnDiscard_Action() override;
    void tmrEnabler_Action();
    void chkLoadFileByName_Action();

    // The colour of the preview while it shows nothing.
    static inline const QColor kEmptyPreview{192, 192, 192};

    // The asset names copied during this editing, in order.
    const QStringList& CopiesMade() const { return copiesMade_; }

protected:
    void NoteCopy(const QString& name) { copiesMade_.append(name); }
    // Removes a copy of this editing at once: its choice has been taken back.
    void RemoveCopy(const QString& name);

private:
    // Removes the copies of this editing except keep.
    void RemoveCopies(const QString& keep);

    QString assetFolder_;
    framework::Control* preview_;
    framework::CheckBox* chkLoadFileByName_;
    framework::TextField* edtFileName_;
    QStringList copiesMade_;
};
