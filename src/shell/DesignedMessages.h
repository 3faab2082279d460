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
