#pragma once

#include <QString>

#include "framework/FolderItem.h"

// What the application object needs of a questionnaire editor window (not an
// item editor): one per open questionnaire, each owning its document. The
// application keeps the open ones in front-to-back order and routes New and
// Open requests to them.
class QuestionnaireEditor {
public:
    virtual ~QuestionnaireEditor() = default;

    // Gives the window a new, untitled questionnaire.
    virtual void NewDoc() = 0;
    // Gives the window the questionnaire of a document folder.
    virtual void LoadDoc(const framework::FolderItem& folder) = 0;
    // The folder of the window's document; nil before NewDoc or LoadDoc.
    virtual framework::FolderItem DocumentFolder() const = 0;
    // The name of the document folder, as the window shows it.
    virtual QString Title() const = 0;
    // Brings the window to the front.
    virtual void Show() = 0;
    // Asked before the window closes: with unsaved changes the author chooses to
    // save them, to keep the window or to discard them. True keeps the window open.
    virtual bool CancelClose() = 0;
    // Lets go of the document (a never-saved one is removed with its folder).
    virtual void Close() = 0;
};
