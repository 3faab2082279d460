#pragma once

#include <QString>
#include <functional>

class QAbstractItemView;
class QWidget;
namespace framework {
class Window;
class Control;
} // namespace framework

namespace testsupport {

// Works a framework window as a person would, by control name: types into text
// fields, ticks boxes, chooses pop-up rows, tabs and list rows, and pushes
// buttons. Changes raise the controls' events as a person's would. A control
// that is missing, of another kind, disabled or hidden (a person could not reach
// it) fails the test and is left alone.
class WindowDriver {
public:
    // w must be a framework::Window (the widget a modal script is given).
    explicit WindowDriver(QWidget& w);

    framework::Window& Window() const { return *window_; }

    // Replaces the text of a text field or text area (CR line ends in an area).
    WindowDriver& Type(const QString& name, const QString& text, int index = -1);
    // Sets a check box, or selects a radio button (true).
    WindowDriver& Check(const QString& name, bool on, int index = -1);
    // Chooses the first pop-up row whose text equals rowText.
    WindowDriver& Choose(const QString& name, const QString& rowText, int index = -1);
    WindowDriver& ChooseRow(const QString& name, int row, int index = -1);
    WindowDriver& Tab(const QString& name, int page, int index = -1);
    // Selects a list row (-1: none).
    WindowDriver& Select(const QString& name, int row, int index = -1);
    // Clicks a list cell with the mouse, scrolled into view first.
    WindowDriver& ClickCell(const QString& name, int row, int column, int index = -1);
    // Clicks a list cell, which opens its editor, and types text into the editor
    // key by key in place of what the cell held. The cell stays open: changing the
    // list, saving the window or leaving the cell commits it; code reading the
    // cell meanwhile sees what was typed.
    WindowDriver& EditCell(const QString& name, int row, int column, const QString& text, int index = -1);
    // Types text key by key into the widget that has the focus; between runs
    // after each key (the clock moving on, say).
    WindowDriver& TypeKeys(const QString& text, const std::function<void()>& between = {});
    // Puts text on the clipboard and pastes it with Ctrl+V into the widget that
    // has the focus.
    WindowDriver& Paste(const QString& text);
    // Pushes a button.
    void Push(const QString& name, int index = -1);
    // Return and Escape as typed into the window.
    void PressReturn();
    void PressEscape();
    // A close through the window manager's close box.
    void CloseBox();

private:
    framework::Control* Reach(const QString& name, int index) const;

    framework::Window* window_;
};

// A click of the left button into the middle of a list cell, scrolled into view
// first, delivered as the mouse delivers it (the focus follows the click).
void ClickCell(QAbstractItemView* list, int row, int column);

// A person chooses an entry of the shared menu bar (by name, and index for a
// member of an item array) in window's own menu bar with the mouse: a click on
// its menu in the bar, on each submenu on the way, then on the entry. The
// click does not make the window the active one (a window manager may).
void ChooseFromMenuBar(QWidget& window, const QString& name, int index = -1);

// Queues a script for the next modal showing of a window of className on the
// test modal seam.
void ScriptWindow(const QString& className, std::function<void(WindowDriver&)> script);

} // namespace testsupport
