#pragma once

#include <QList>
#include <QString>

#include "framework/Dictionary.h"
#include "shell/DialogWindow.h"

class EditableListbox;
class qDoc;
class QPainter;
namespace framework {
class Canvas;
class Label;
class Listbox;
class PopupMenu;
class PushButton;
class Rectangle;
class TabPanel;
class TextField;
class TimerControl;
} // namespace framework

// The questionnaire settings dialog, run on the document's settings under
// "wndPrefs". Its tab panel TabPanel1 holds four pages:
//  - "User Interface": the navigation and display aids of the run window;
//  - "Appearance": the font list with three font menus kept in step with it, the
//    text and caption sizes, four colours with swatches that open the colour
//    chooser, and a small preview in those colours and the first font;
//  - "Randomization": the random variables (RandomVariables: name and hidden
//    values text "value,weight;...") and the values of the variable last clicked
//    (lstValues, a working copy written back at every change);
//  - "Online": the online settings list, topped up with its default rows at
//    opening and at every change of tab.
// A window that is never shown gives a new questionnaire its settings: its
// design values are the document defaults.
class wndPrefs : public DialogWindow {
public:
    wndPrefs();

    static framework::WindowDesign Design();

    // The default rows of the online settings list, in their order; the footer
    // names the year of the program's clock at the moment of the call.
    struct OnlineSetting {
        QString name;
        QString value;
    };
    static QList<OnlineSetting> DefaultOnlineRows();

    // Re-entrancy guard of the font field and the font menus.
    bool BlockUpdates = false;

    // ---- handlers, in the order of the controls
    void TabPanel1_Change();
    void RandomVariables_CellClick(int row, int column, int x, int y);
    void btnAddVariable_Action();
    void btnDeleteVariable_Action();
    void lstValues_CellTextChange(int row, int column);
    void lstValues_CellClick(int row, int column, int x, int y);
    void btnAddValue_Action();
    void btnDeleteValue_Action();
    bool lstWebSettings_CellClick(int row, int column, int x, int y);
    void popFontOption_Change(int index);
    void edtFontOptions_TextChange();
    void edtColor_LostFocus(int index);
    void edtColor_TextChange(int index);
    void rectColor_MouseUp(int index);
    void cnvPreview_Paint(QPainter& g);
    void btnOK_Action() override;
    void valueEnabler_Action();

    // ---- methods
    void AddSetting(const QString& name, const QString& value);
    void DefaultOnlineSettings();
    void EditVariables();
    void MakeFontPopupMenu(framework::PopupMenu* popup);
    void SaveVariables();
    void UpdateFontSpec();

    // A colour as its colour fields write it: RRGGBB in upper-case hexadecimal digits.
    static QString ColorText(const QColor& color);

    // The program's use of the window, given to the document at start-up: the
    // questionnaire settings dialog run on doc's settings (true when saved), and
    // the settings of a new questionnaire, copied from a window never shown
    // (false, with nothing stored, when the window or the bindings are missing).
    static bool EditQuestionnaireSettings(qDoc& doc);
    static bool NewQuestionnaireSettings(qDoc& doc, const framework::DictionaryPtr& settings);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The font names of the font field: split at ",", blanks trimmed.
    QStringList FontNames() const;

    framework::TabPanel* TabPanel1 = nullptr;
    EditableListbox* RandomVariables = nullptr;
    EditableListbox* lstValues = nullptr;
    framework::PushButton* btnAddVariable = nullptr;
    framework::PushButton* btnDeleteVariable = nullptr;
    framework::PushButton* btnAddValue = nullptr;
    framework::PushButton* btnDeleteValue = nullptr;
    framework::Label* txtValues = nullptr;
    framework::Listbox* lstWebSettings = nullptr;
    framework::TextField* edtFontOptions = nullptr;
    QList<framework::PopupMenu*> popFontOption;
    QList<framework::TextField*> edtColor;
    QList<framework::Label*> txtColor;
    QList<framework::Rectangle*> rectColor;
    framework::Canvas* cnvPreview = nullptr;
    framework::TimerControl* valueEnabler = nullptr;
    // The variable whose values lstValues holds (-1: none); edits of the values go there.
    int valuesRow_ = -1;
    bool shownOnce_ = false;
};
