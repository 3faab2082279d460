#pragma once

#include <functional>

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

// Empties every slot.
void Reset();

} // namespace DocumentHooks
