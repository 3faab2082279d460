/*
 * Sets up what the media editors share: it binds the load-by-name box and file name field,
 * installs the Save rule on the enabling timer, and removes refused copies from the asset folder,
 * showing the report.
 */
#include "item_editors/MediaItemEditor.h"

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/CheckBox.h"
#include "framework/Control.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/TextField.h"

MediaItemEditor::MediaItemEditor(ItemKindIndex kind, const framework::WindowDesign& design, const QString& assetFolder)
    : ItemEditorWindow(kind, design), assetFolder_(assetFolder) {
    BindMembers(this);
    // Both the enabling rule and the box action dereference these without checks.
    if (chkLoadFileByName_ == nullptr || edtFileName_ == nullptr)
        throw framework::NilObjectException(ClassName() + QStringLiteral(" binds no file name box or field"));
    OnEnablingTick([this] { tmrEnabler_Action(); });
    // Raised also when the dialog runner restores the box, so the field's
    // enabling always belongs to the box's value.
    chkLoadFileByName_->Action = [this] { chkLoadFileByName_Action(); };
}

void MediaItemEditor::tmrEnabler_Action() {
    const bool byName = chkLoadFileByName_->Value() && !edtFileName_->Text().isEmpty();
    // A non-empty preview help tag means a copy is chosen; otherwise Save needs the box checked
    // and a name typed.
    SaveButton()->SetEnabled(!preview_->HelpTag().isEmpty() || byName);
}

void MediaItemEditor::chkLoadFileByName_Action() { edtFileName_->SetEnabled(chkLoadFileByName_->Value()); }

void MediaItemEditor::RemoveRefusedCopy(const QString& name) {
    framework::Report report;
    MediaUtils::RemoveAsset(DictionaryUtils::DialogDoc(), assetFolder_, name, report);
    WindowUtils::ShowReport(report);
}
