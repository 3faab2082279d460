#pragma once

#include "shell/DesignedDialog.h"

// The error and note dialog: a picture, a bold heading, a wrapped message and one
// button "OK" (the default button; Escape does nothing). Titled "Error" with the
// picture qdx_error by design; a note changes the title to "Note" and the picture
// to qdx_note.
class dlgError : public DesignedDialog {
public:
    explicit dlgError(QWidget* parent = nullptr);

    void btnOK_Action();

    // Controls, in creation and tab order.
    QPushButton* btnOK;
    QLabel* dialogIcon;
    QLabel* txtMessage;
    QLabel* txtHeading;
};
