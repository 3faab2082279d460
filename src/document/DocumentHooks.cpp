/*
 * Keeps each of the four hooks in its own function-local static slot. A setter moves the callable
 * into its slot, and a getter returns a reference to that same slot. Reset assigns nullptr to all
 * four, which leaves each std::function empty.
 */
#include "document/DocumentHooks.h"

namespace DocumentHooks {

namespace {
// A function-local static is built on first use, so a hook set while another static object is
// being built still finds its slot constructed.
QuestionnaireSettingsDialog& SettingsDialogSlot() {
    static QuestionnaireSettingsDialog slot;
    return slot;
}
NewQuestionnaireSettings& DefaultsSlot() {
    static NewQuestionnaireSettings slot;
    return slot;
}
SettingsDialogRunner& RunnerSlot() {
    static SettingsDialogRunner slot;
    return slot;
}
PasswordCheck& PasswordSlot() {
    static PasswordCheck slot;
    return slot;
}
} // namespace

void SetQuestionnaireSettingsDialog(QuestionnaireSettingsDialog dialog) { SettingsDialogSlot() = std::move(dialog); }

// The reference points at the slot itself, so a later Set or Reset changes what a caller holding
// it will call.
const QuestionnaireSettingsDialog& GetQuestionnaireSettingsDialog() { return SettingsDialogSlot(); }

void SetNewQuestionnaireSettings(NewQuestionnaireSettings defaults) { DefaultsSlot() = std::move(defaults); }

const NewQuestionnaireSettings& GetNewQuestionnaireSettings() { return DefaultsSlot(); }

void SetSettingsDialogRunner(SettingsDialogRunner runner) { RunnerSlot() = std::move(runner); }

const SettingsDialogRunner& GetSettingsDialogRunner() { return RunnerSlot(); }

void SetPasswordCheck(PasswordCheck check) { PasswordSlot() = std::move(check); }

const PasswordCheck& GetPasswordCheck() { return PasswordSlot(); }

void Reset() {
    SettingsDialogSlot() = nullptr;
    DefaultsSlot() = nullptr;
    RunnerSlot() = nullptr;
    PasswordSlot() = nullptr;
}

} // namespace DocumentHooks
