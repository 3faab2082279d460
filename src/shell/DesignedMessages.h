#pragma once

#include "framework/MessageSeam.h"

// Shows every message and question in the program's designed dialogs, each
// through the modal seam under its class name: errors and notes in dlgError,
// confirmations in dlgConfirmation, series questions in dlgRepeatConfirmation,
// the save-changes question in wndSaveChanges. Other requests get the plain dialog.
class DesignedMessages : public framework::MessageSeam {
protected:
    QString Show(const framework::MessageRequest& request) override;
};

// Makes the designed dialogs the program's message seam.
void InstallDesignedMessageDialogs();

// The question asked before an editor window with unsaved changes closes:
// "Do you want to save the changes to <windowTitle>?", answered "Save", "Cancel"
// or "Don't Save". Escape, or closing the question without an answer, is
// "Cancel"; only "Don't Save" discards. Asked through the message seam, which
// shows it in the save-changes sheet.
QString SaveChangesQuestion(const QString& windowTitle);
