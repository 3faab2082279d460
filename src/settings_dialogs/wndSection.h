#pragma once

#include <functional>

#include "shell/DialogWindow.h"

class ConditionList;
class QPainter;
namespace framework {
class Canvas;
class CheckBox;
class Listbox;
class PopupMenu;
class PushButton;
class TabPanel;
class TextField;
class TimerControl;
} // namespace framework

// The section settings dialog: the section's name, and on the tab panel
// tabPropertySet ("Conditional", "Timing", "Iteration", "Advanced") whether and
// when it is included, how its time is recorded and limited, its repetition over
// the rows of a data table, its password, a program launched when it begins and
// a background picture. All its state lives in its controls; every control that
// carries a setting is bound under "wndSection".
//
// The timer Enabler keeps the controls consistent every 100 ms: the password
// fields and Save follow "Required" and the verification; the time-limit,
// continue-column and "No Continue Button" controls follow their boxes; and while
// the section repeats the number of iterations follows the data rows (once per
// row), is never negative, and for the orders that take each row at most once may
// not exceed the rows (Save stays off and the count shows in red). A section
// stored without the limit ("LimitIterations") whose count is not its number of
// data rows opens on "Iterate fixed number of times", so that its count is kept.
class wndSection : public DialogWindow {
public:
    wndSection();

    static framework::WindowDesign Design();

    // Fills the iteration-data list from a file the author chooses: the rows and
    // headings are replaced only when the file was read (true). Set at start-up;
    // without it "Load Data..." does nothing.
    using IterationLoader = std::function<bool(framework::Listbox& data, bool firstRowHoldsHeadings)>;
    static void SetIterationLoader(IterationLoader loader);

    // The window's handlers.
    void edtSection_TextChange();
    void Enabler_Action();
    void chkRecordTime_Action();
    void chkIterate_Action();
    void btnLoadData_Action();
    void Conditions_Change();
    void btnPicture_Action();
    void bgPicture_Paint(QPainter& g);
    void popLimitIterations_Change();
    void btnRemove_Action();
    void btnAdd_Action();
    void Event_SettingsLoaded(const framework::Dictionary& settings) override;

    // The suffix of the suggested iteration-order column name.
    static inline const QString kOrderColumnSuffix = QStringLiteral("_iteration_order");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The enabling rules for the number of iterations; false when the count asks
    // for more rows than the chosen order can give.
    bool ApplyIterationRules();

    framework::TextField* edtSection = nullptr;
    framework::TabPanel* tabPropertySet = nullptr;
    framework::TimerControl* Enabler = nullptr;
    ConditionList* Conditions = nullptr;
    framework::PushButton* btnAdd = nullptr;
    framework::PushButton* btnRemove = nullptr;
    framework::CheckBox* chkRecordTime = nullptr;
    framework::TextField* edtTimerColumnName = nullptr;
    framework::CheckBox* chkLimitTimeInSection = nullptr;
    framework::TextField* edtTimeLimit = nullptr;
    framework::CheckBox* chkAutoContinueOnColumn = nullptr;
    framework::TextField* edtAutoContinueColumnName = nullptr;
    framework::CheckBox* chkSuppressContinueButton = nullptr;
    framework::CheckBox* chkIterate = nullptr;
    framework::PopupMenu* popIterationOrder = nullptr;
    framework::PopupMenu* popLimitIterations = nullptr;
    framework::TextField* edtNumberOfIterations = nullptr;
    framework::TextField* edtIterationOrderColumn = nullptr;
    framework::Listbox* lstIterationData = nullptr;
    framework::PushButton* btnLoadData = nullptr;
    framework::CheckBox* chkHeadingsOnLineOne = nullptr;
    framework::CheckBox* chkRequirePassword = nullptr;
    framework::TextField* edtPassword = nullptr;
    framework::TextField* edtPasswordVerify = nullptr;
    framework::PushButton* btnPicture = nullptr;
    framework::Canvas* bgPicture = nullptr;

    // The order-column name last suggested from the section name: the column
    // follows the name only while it still holds this suggestion.
    QString suggestedOrderColumn_;
};
