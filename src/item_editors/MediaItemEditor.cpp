#include "item_editors/MediaItemEditor.h"

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/CheckBox.h"
#include "framework/Control.h"
#include "framework/PushButton.h"
#include "framework/TextField.h"
#include "shell/DialogTransfer.h"

MediaItemEditor::MediaItemEditor(ItemKindIndex kind, const framework::WindowDesign& design, const QString& assetFolder,
                                 const QString& preview)
    : ItemEditorWindow(kind, design),
      assetFolder_(assetFolder),
      preview_(Get<framework::Control>(preview)),
      chkLoadFileByName_(Get<framework::CheckBox>(QStringLiteral("chkLoadFileByName"))),
      edtFileName_(Get<framework::TextField>(QStringLiteral("edtFileName"))) {
    OnEnablingTick([this] { tmrEnabler_Action(); });
    // Raised also when the dialog runner restores the box, so the field's
    // enabling always belongs to the box's value.
    chkLoadFileByName_->Action = [this] { chkLoadFileByName_Action(); };
}

void MediaItemEditor::btnOK_Action() {
    DictionaryUtils::WindowToDictionary(this, ClassName());
    RemoveCopies(preview_->HelpTag());
    Hide();
}

void MediaItemEditor::btnDiscard_Action() {
    RemoveCopies(QString());
    Hide();
}

void MediaItemEditor::tmrEnabler_Action() {
    const bool byName = chkLoadFileByName_->Value() && !edtFileName_->Text().isEmpty();
    SaveButton()->SetEnabled(!preview_->HelpTag().isEmpty() || byName);
}

void MediaItemEditor::chkLoadFileByName_Action() { edtFileName_->SetEnabled(chkLoadFileByName_->Value()); }

void MediaItemEditor::RemoveCopy(const QString& name) {
    copiesMade_.removeAll(name);
    MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), assetFolder_, name);
}

void MediaItemEditor::RemoveCopies(const QString& keep) {
    for (const QString& name : std::as_const(copiesMade_))
        if (name != keep) MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), assetFolder_, name);
    copiesMade_.clear();
}
