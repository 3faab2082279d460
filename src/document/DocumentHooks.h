#pragma once

#include <QString>
#include <functional>

#include "framework/Dictionary.h"

class qDoc;

// Windows the document layer opens but cannot know: the windows fill these slots
// at start-up, and the document calls through them. An empty slot means the
// window is not there (as in tests that install none); each caller says what it
// does then.
namespace DocumentHooks {

// Shows the questionnaire settings dialog modally on doc.Settings, which it
// changes only when the author saves; returns whether the author saved.
using QuestionnaireSettingsDialog = std::function<bool(qDoc& doc)>;

void SetQuestionnaireSettingsDialog(QuestionnaireSettingsDialog dialog);
const QuestionnaireSettingsDialog& GetQuestionnaireSettingsDialog();

// Stores the settings of a new questionnaire into settings (for doc): the
// design values of the questionnaire settings dialog. False, with nothing
// stored, when it cannot; the document then uses its built-in copy of them.
using NewQuestionnaireSettings = std::function<bool(qDoc& doc, const framework::DictionaryPtr& settings)>;

void SetNewQuestionnaireSettings(NewQuestionnaireSettings defaults);
const NewQuestionnaireSettings& GetNewQuestionnaireSettings();

// Creates a new settings dialog of the window class windowClass ("wndSection",
// "wndConditions", "wndTiming", "wndText", "wndMultiChoice", ...), runs it
// modally on settings (edited in place; the binding section is the class name)
// for doc, closes it and returns whether the author saved. A class that has no
// window returns false and shows nothing.
using SettingsDialogRunner =
    std::function<bool(const QString& windowClass, const framework::DictionaryPtr& settings, qDoc* doc)>;

void SetSettingsDialogRunner(SettingsDialogRunner runner);
const SettingsDialogRunner& GetSettingsDialogRunner();

// Asks the participant for a section's password: shows message, allows tries
// attempts and returns true only when password was typed within them.
using PasswordCheck = std::function<bool(const QString& message, const QString& password, int tries)>;

void SetPasswordCheck(PasswordCheck check);
const PasswordCheck& GetPasswordCheck();

// Empties every slot.
void Reset();

} // namespace DocumentHooks
