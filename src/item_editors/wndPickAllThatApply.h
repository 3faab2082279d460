#pragma once

#include "item_editors/ItemEditorWindow.h"

namespace framework {
class Listbox;
class PushButton;
class TextArea;
class TextField;
} // namespace framework

// The item editor of a pick-all-that-apply question: its column title, question
// and options, each option recorded in a column of its own. A row of lstOptions
// holds the column title followed by "_" ("Base", shown only), the option's
// extension ("Extended", which joined to the column title names the option's
// column), the text beside the option's check box ("Item Text") and an empty,
// invisible fourth cell. Extension and text are edited in place; every change of
// the column title rewrites the Base cells. Bound under "wndPickAllThatApply".
//
// Every 100 ms ButtonPrimer enables Delete while a row is selected, and Save while
// the column title and the question are not empty and there is an option.
class wndPickAllThatApply : public ItemEditorWindow {
public:
    wndPickAllThatApply();

    static framework::WindowDesign Design();

    // Appends an option with the text "Enter item text here", its extension
    // numbered one above the largest.
    void btnAdd_Action();
    // Removes the selected option, if any.
    void btnDelete_Action();
    void edtColumnName_TextChange();
    // Every Base cell becomes the column title followed by "_".
    void UpdateColumnTitle();
    void ButtonPrimer_Action();

    static inline const QString kNewItemText = QStringLiteral("Enter item text here");

private:
    QString Base() const;
    // True while no two options share an extension (compared without regard to case).
    bool ExtensionsDistinct() const;

    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnDelete = nullptr;
    framework::TextField* edtColumnName = nullptr;
    framework::TextArea* edtQuestion = nullptr;
    framework::Listbox* lstOptions = nullptr;
};
