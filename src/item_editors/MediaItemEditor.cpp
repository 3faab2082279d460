#include "item_editors/MediaItemEditor.h"

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/Control.h"
#include "shell/DialogTransfer.h"

MediaItemEditor::MediaItemEditor(ItemKindIndex kind, const framework::WindowDesign& design, const QString& assetFolder,
                                 const QString& preview)
    : ItemEditorWindow(kind, design), assetFolder_(assetFolder), preview_(Get<framework::Control>(preview)) {}

void MediaItemEditor::btnOK_Action() {
    DictionaryUtils::WindowToDictionary(this, ClassName());
    RemoveCopies(preview_->HelpTag());
    Hide();
}

void MediaItemEditor::btnDiscard_Action() {
    RemoveCopies(QString());
    Hide();
}

void MediaItemEditor::RemoveCopy(const QString& name) {
    copiesMade_.removeAll(name);
    MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), assetFolder_, name);
}

void MediaItemEditor::RemoveCopies(const QString& keep) {
    for (const QString& name : std::as_const(copiesMade_))
        if (name != keep) MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), assetFolder_, name);
    copiesMade_.clear();
}
