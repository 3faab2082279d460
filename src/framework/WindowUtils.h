#pragma once

#include <QString>

// The program's message functions. Every layer reports to the user through them;
// the dialogs themselves belong to the installed framework::MessageSeam.
namespace WindowUtils {

// The answer last given to RepeatConfirmMsg ("Yes", "No", "Yes to All" or
// "No to All"); empty until the first question after InitRepeatConfirm.
extern QString RepeatConfirmState;

// Title "Error", one button "OK".
void ErrorMsg(const QString& heading, const QString& message);
// Title "Note", one button "OK".
void NoteMsg(const QString& heading, const QString& message);
// Title "Confirm", buttons "Yes" (default) and "No" (cancel); true for "Yes".
bool ConfirmMsg(const QString& heading, const QString& message);
// A question asked about each of a series of things. Unless an earlier answer
// was "Yes to All" or "No to All" it asks, with buttons "Yes" (default), "No"
// (cancel), "Yes to All" and "No to All", and keeps the answer in
// RepeatConfirmState. True when that answer is "Yes" or "Yes to All".
bool RepeatConfirmMsg(const QString& heading, const QString& message);
// Starts a new series of RepeatConfirmMsg questions.
void InitRepeatConfirm();

} // namespace WindowUtils
