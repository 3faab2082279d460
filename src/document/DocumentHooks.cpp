#include "document/DocumentHooks.h"

namespace DocumentHooks {

namespace {
QuestionnaireSettingsDialog& SettingsDialogSlot() {
    static QuestionnaireSettingsDialog slot;
    return slot;
}
} // namespace

void SetQuestionnaireSettingsDialog(QuestionnaireSettingsDialog dialog) { SettingsDialogSlot() = std::move(dialog); }

const QuestionnaireSettingsDialog& GetQuestionnaireSettingsDialog() { return SettingsDialogSlot(); }

void Reset() { SettingsDialogSlot() = nullptr; }

} // namespace DocumentHooks
