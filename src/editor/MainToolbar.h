#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Control.h"
#include "framework/ControlRecord.h"

class QToolButton;
class RunCommands;

// How a tool item shows and acts: a push button; a separator; a drop-down,
// whose press opens its menu; a button with a drop-down, which acts when
// pressed and opens its menu from a separate arrow.
enum class ToolStyle { PushButton, Separator, DropDown, ButtonWithDropDown };

// A drop-down menu of a tool item: its own caption and its entries in order
// (an entry "-" is a separator line).
struct ToolMenu {
    QString Caption;
    QStringList Entries;
};

// One item of a toolbar. Set once when the toolbar is built; only the
// drop-down menu is attached later (MainToolbar::AttachDropDownMenus).
struct ToolItem {
    QString Name;     // the key a press is recognised by
    QString Caption;  // shown under the icon
    QString HelpTag;  // the tool tip
    QPixmap Icon;     // masked; none for a separator
    ToolStyle Style = ToolStyle::PushButton;
    bool Enabled = true;
    std::shared_ptr<const ToolMenu> DropDownMenu;
};

// The editor window's toolbar: settings, a new section, eight of the item
// kinds (not Keystroke Response), timing, delete, and the Run and Data items
// with their drop-down menus. It only builds its items; what a press or a
// menu choice does is up to the handlers of its events (MainToolbarCommands
// below gives the editor's). Every item is enabled, always: each command deals
// with a missing selection itself.
class MainToolbar : public QToolBar, public framework::Control {
public:
    explicit MainToolbar(QWidget* parent);
    ~MainToolbar() override;

    // The toolbar's design record: a Custom record that makes a MainToolbar,
    // kept along the window's top edge and as wide as the window.
    static framework::RecordOf<MainToolbar> Record(const QString& name, const QRect& place);

    QWidget* Widget() override { return this; }

    // ---- items, counted from 0, separators included -------------------------
    int Count() const { return int(items_.size()); }
    // Throws OutOfBoundsException outside 0 .. Count()-1.
    const ToolItem& Item(int position) const;

    // The items, in toolbar order.
    const ToolItem* tbSettings = nullptr;
    const ToolItem* ToolItem4 = nullptr;
    const ToolItem* tbSection = nullptr;
    const ToolItem* ToolItem5 = nullptr;
    const ToolItem* tbText = nullptr;
    const ToolItem* tbImage = nullptr;
    const ToolItem* tbVideo = nullptr;
    const ToolItem* ToolItem8 = nullptr;
    const ToolItem* tbCategorical = nullptr;
    const ToolItem* tbContinuous = nullptr;
    const ToolItem* tbPickAll = nullptr;
    const ToolItem* tbTextResponse = nullptr;
    const ToolItem* tbPickImage = nullptr;
    const ToolItem* ToolItem14 = nullptr;
    const ToolItem* tbTiming = nullptr;
    const ToolItem* tbDelete = nullptr;
    const ToolItem* ToolItem16 = nullptr;
    const ToolItem* tbRun = nullptr;
    const ToolItem* tbData = nullptr;

    // Attaches "Run Menu" to the item at position 17 and "Data Menu" to the one
    // at 18 (tbRun and tbData), once; later calls change nothing.
    void AttachDropDownMenus();

    // ---- the widgets a person presses ------------------------------------------
    // The button of a non-separator item; nullptr for none.
    QToolButton* Button(const QString& name) const;
    // The arrow that opens the menu of a button with a drop-down; nullptr for others.
    QToolButton* Arrow(const QString& name) const;

    // ---- events -------------------------------------------------------------------
    // Raised once, when the toolbar is first shown (its window opening).
    std::function<void(MainToolbar&)> Open;
    // An item was pressed.
    std::function<void(MainToolbar&, const ToolItem&)> Action;
    // An entry of an item's drop-down menu was chosen (its caption).
    std::function<void(MainToolbar&, const ToolItem&, const QString& entry)> DropDownMenuAction;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Append(std::unique_ptr<ToolItem> item);
    void Pressed(const ToolItem& item);
    // Opens the item's menu below the widget through the chooser seam.
    void OpenMenu(const ToolItem& item, QWidget* below);

    std::vector<std::unique_ptr<ToolItem>> items_;
    std::vector<QToolButton*> buttons_;  // by position; nullptr for separators
    std::vector<QToolButton*> arrows_;   // by position; nullptr for items without one
    bool opened_ = false;
};

// What the editor window's toolbar does: presses dispatched by the item's name,
// menu choices by the entry's caption, both without regard to case. A command
// left empty does nothing. Only Delete asks first: "Delete" unless the Shift
// key is down while the press is handled.
struct MainToolbarCommands {
    std::function<void()> EditSettings;                   // tbSettings
    std::function<void()> AddSection;                     // tbSection
    std::function<void(const QString& itemType)> AddItem; // the item kind's type name
    std::function<void()> EditTiming;                     // tbTiming
    std::function<void()> DeleteSelection;                // tbDelete, once confirmed
    std::function<void()> TestSection;                    // "Test Section"
    std::function<void()> TestAll;                        // tbRun, "Test All"
    std::function<void()> RunQuestionnaire;               // "Run Questionnaire"
    std::function<void()> ViewTestData;                   // tbData, "View Test Data"
    std::function<void()> ViewActualData;                 // "View Actual Data"
    std::function<void()> ViewCompletedWebData;           // "View Completed Web Data"
    std::function<void()> ClearTestData;                  // "Clear Test Data"
    // Whether the Shift key is down; empty: the keyboard's state at that moment.
    std::function<bool()> ShiftDown;

    // Fills the run, test and data commands from run.
    void Use(RunCommands& run);

    // A press of the item called name; another name (a separator's) does nothing.
    void Press(const QString& name) const;
    // A choice of a drop-down entry, whichever menu it comes from.
    void Choose(const QString& caption) const;
    // Handles the toolbar's events with (a copy of) these commands: its Open
    // attaches the drop-down menus.
    void ConnectTo(MainToolbar& toolbar) const;
};
