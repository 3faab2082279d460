/*
 * Works a framework window as a person would, by control name. Each action first goes through
 * Reach, which finds the control and makes sure a person could get to it. It then casts the
 * control to the kind the action needs, checks any row, page or cell number, and only then changes
 * it. Problems are reported with ADD_FAILURE, so the test goes on and the call still returns the
 * driver for chaining. The free functions click through the menu bar, click a list cell at its
 * centre, and queue driver scripts on the test modal seam.
 */
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuItem.h"
#include "framework/ModalSeam.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/Window.h"

using framework::Control;

namespace testsupport {

namespace {

// Builds the name used in failure messages: the window's class name, a dot and the control name,
// plus "/index" only when index is 0 or more. For example, class wndX, name OK and index 2 give
// "wndX.OK/2", and index -1 gives "wndX.OK".
std::string Describe(const framework::Window& w, const QString& name, int index) {
    return (w.ClassName() + QLatin1Char('.') + name + (index >= 0 ? QStringLiteral("/%1").arg(index) : QString()))
        .toStdString();
}

} // namespace

// The dynamic_cast gives null for any widget that is not a framework::Window. Throwing here means
// no method ever runs with a null window_.
WindowDriver::WindowDriver(QWidget& w) : window_(dynamic_cast<framework::Window*>(&w)) {
    if (window_ == nullptr) throw std::logic_error("WindowDriver needs a framework::Window");
}

Control* WindowDriver::Reach(const QString& name, int index) const {
    Control* c = window_->Find(name, index);
    if (c == nullptr) {
        ADD_FAILURE() << "No control " << Describe(*window_, name, index);
        return nullptr;
    }
    QWidget* w = c->Widget();
    // isVisibleTo is judged against the window, not the screen. A control in a hidden page or
    // parent is unreachable even before the window itself is shown.
    if (w == nullptr || !w->isEnabled() || !w->isVisibleTo(window_)) {
        ADD_FAILURE() << "Control " << Describe(*window_, name, index) << " cannot be reached (disabled or hidden)";
        return nullptr;
    }
    return c;
}

WindowDriver& WindowDriver::Type(const QString& name, const QString& text, int index) {
    Control* c = Reach(name, index);
    // After a failed Reach, c is null and every dynamic_cast gives null. The last branch tests c
    // != nullptr so that such a control is not reported a second time as the wrong kind.
    if (auto* field = dynamic_cast<framework::TextField*>(c)) {
        field->setFocus();
        field->SetText(text);
    } else if (auto* area = dynamic_cast<framework::TextArea*>(c)) {
        area->setFocus();
        area->SetText(text);
    } else if (c != nullptr) {
        ADD_FAILURE() << Describe(*window_, name, index) << " is no text field";
    }
    return *this;
}

WindowDriver& WindowDriver::Check(const QString& name, bool on, int index) {
    Control* c = Reach(name, index);
    if (auto* box = dynamic_cast<framework::CheckBox*>(c)) {
        // Clicks only when the box differs from the wanted value, because a click toggles it. The
        // click, unlike a direct set, raises the box's events as a person's click would.
        if (box->Value() != on) box->click();
    } else if (auto* radio = dynamic_cast<framework::RadioButton*>(c)) {
        // Clicking a radio button can only select it, so asking for false is reported rather than
        // tried.
        if (on)
            radio->click();
        else
            ADD_FAILURE() << "A radio button is cleared by selecting another: " << Describe(*window_, name, index);
    } else if (c != nullptr) {
        ADD_FAILURE() << Describe(*window_, name, index) << " is no check box or radio button";
    }
    return *this;
}

WindowDriver& WindowDriver::Choose(const QString& name, const QString& rowText, int index) {
    Control* c = Reach(name, index);
    auto* popup = dynamic_cast<framework::PopupMenu*>(c);
    if (popup == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no pop-up menu";
        return *this;
    }
    // Scans the rows in order, so when several rows share rowText the earliest one is chosen.
    for (int row = 0; row < popup->ListCount(); ++row)
        if (popup->List(row) == rowText) {
            popup->SetListIndex(row);
            return *this;
        }
    ADD_FAILURE() << Describe(*window_, name, index) << " has no row " << rowText.toStdString();
    return *this;
}

WindowDriver& WindowDriver::ChooseRow(const QString& name, int row, int index) {
    Control* c = Reach(name, index);
    auto* popup = dynamic_cast<framework::PopupMenu*>(c);
    if (popup == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no pop-up menu";
    } else if (row < 0 || row >= popup->ListCount()) {
        ADD_FAILURE() << Describe(*window_, name, index) << " has no row " << row;
    } else {
        popup->SetListIndex(row);
    }
    return *this;
}

WindowDriver& WindowDriver::Tab(const QString& name, int page, int index) {
    Control* c = Reach(name, index);
    auto* panel = dynamic_cast<framework::TabPanel*>(c);
    if (panel == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no tab panel";
    } else if (page < 0 || page >= panel->PageCount()) {
        ADD_FAILURE() << Describe(*window_, name, index) << " has no page " << page;
    } else {
        panel->SetValue(page);
    }
    return *this;
}

WindowDriver& WindowDriver::Select(const QString& name, int row, int index) {
    Control* c = Reach(name, index);
    auto* list = dynamic_cast<framework::Listbox*>(c);
    if (list == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no list";
    } else if (row < -1 || row >= list->ListCount()) {
        ADD_FAILURE() << Describe(*window_, name, index) << " has no row " << row;
    } else {
        list->SetListIndex(row);
    }
    return *this;
}

WindowDriver& WindowDriver::ClickCell(const QString& name, int row, int column, int index) {
    Control* c = Reach(name, index);
    auto* list = dynamic_cast<framework::Listbox*>(c);
    if (list == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no list";
    } else if (row < 0 || row >= list->ListCount() || column < 0 || column >= list->ColumnCount()) {
        ADD_FAILURE() << Describe(*window_, name, index) << " has no cell " << row << ", " << column;
    } else {
        testsupport::ClickCell(list, row, column);
    }
    return *this;
}

WindowDriver& WindowDriver::EditCell(const QString& name, int row, int column, const QString& text, int index) {
    Control* c = Reach(name, index);
    auto* list = dynamic_cast<framework::Listbox*>(c);
    if (list == nullptr) {
        if (c != nullptr) ADD_FAILURE() << Describe(*window_, name, index) << " is no list";
        return *this;
    }
    // Editability is checked before any click, so a read-only column is never clicked.
    if (!list->ColumnEditable(column)) {
        ADD_FAILURE() << Describe(*window_, name, index) << " column " << column << " is not editable";
        return *this;
    }
    // Goes through the by-name ClickCell, which reaches the list again and rejects a row or column
    // out of range.
    ClickCell(name, row, column, index);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, column)));
    // The editor must be the cell's index widget and must also hold the window's focus. TypeKeys
    // types into whatever has the focus, so without this check the text could land elsewhere.
    if (editor == nullptr || window_->focusWidget() != editor) {
        ADD_FAILURE() << Describe(*window_, name, index) << " opened no cell editor at " << row << ", " << column;
        return *this;
    }
    // What the cell held goes, as the author selects it all and deletes it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // The keys go to the open editor, and the cell stays open after typing.
    return TypeKeys(text);
}

WindowDriver& WindowDriver::TypeKeys(const QString& text, const std::function<void()>& between) {
    for (const QChar key : text) {
        // The target is looked up again for each key, since a key may move the focus. With no
        // focus widget the window itself gets the key.
        QWidget* target = window_->focusWidget() != nullptr ? window_->focusWidget() : window_;
        // Only printable ASCII from 0x20 to 0x7E goes as a real key click. Any other character,
        // including a tab (0x09) or a newline, goes as Key_unknown carrying the character as its
        // text.
        if (key.unicode() >= 0x20 && key.unicode() < 0x7f)
            QTest::keyClick(target, char(key.unicode()));
        else // a character without a key of its own, as an input method sends it
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        // between runs after every key, including the last one.
        if (between) between();
    }
    return *this;
}

WindowDriver& WindowDriver::Paste(const QString& text) {
    // Replaces whatever the application clipboard held.
    QApplication::clipboard()->setText(text);
    QWidget* target = window_->focusWidget() != nullptr ? window_->focusWidget() : window_;
    // QKeySequence::Paste is turned into the platform's own paste binding.
    QTest::keySequence(target, QKeySequence::Paste);
    return *this;
}

void WindowDriver::Push(const QString& name, int index) {
    Control* c = Reach(name, index);
    if (auto* button = dynamic_cast<framework::PushButton*>(c))
        button->Push();
    else if (c != nullptr)
        ADD_FAILURE() << Describe(*window_, name, index) << " is no push button";
}

void WindowDriver::PressReturn() {
    // Only a press is sent, with no release. sendEvent delivers it at once, before this function
    // returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QWidget* target = window_->focusWidget() != nullptr ? window_->focusWidget() : window_;
    QApplication::sendEvent(target, &press);
}

void WindowDriver::PressEscape() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QWidget* target = window_->focusWidget() != nullptr ? window_->focusWidget() : window_;
    QApplication::sendEvent(target, &press);
}

void WindowDriver::CloseBox() {
    // As the window manager's close does: the window closes unless its close
    // event is ignored.
    window_->close();
}

// The ASSERT_ macros return from this void function at the first failed check, so nothing after
// that point is clicked.
void ChooseFromMenuBar(QWidget& window, const QString& name, int index) {
    framework::MenuBarView* view = framework::MenuBarView::Of(&window);
    ASSERT_NE(view, nullptr) << "the window shows no menu bar";
    ASSERT_NE(view->Model(), nullptr);
    // A negative index looks the entry up by name alone.
    const framework::MenuItem* item = index < 0 ? view->Model()->FindItem(name) : view->Model()->FindItem(name, index);
    ASSERT_NE(item, nullptr) << "no menu entry " << name.toStdString();
    // The way from the bar down to the entry.
    std::vector<const framework::MenuItem*> way;
    // Walks from the entry up to the model, without the model itself, putting each step at the
    // front. File > Export > PDF gives way = {File, Export, PDF}. A top-level menu alone gives a
    // single step, so only the bar is clicked.
    for (const framework::MenuItem* step = item; step != nullptr && step != view->Model(); step = step->Parent())
        way.insert(way.begin(), step);
    QMenuBar* bar = view->Widget();
    QAction* menuAction = view->ActionOf(way.front());
    ASSERT_NE(menuAction, nullptr);
    ASSERT_TRUE(menuAction->isVisible()) << name.toStdString() << "'s menu is not shown";
    // Clicks the centre of the menu's place in the bar, which opens its menu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    for (std::size_t step = 1; step < way.size(); ++step) {
        // This is the menu of the item clicked last: the bar's menu on the first pass, then each
        // submenu in turn.
        QMenu* menu = menuAction->menu();
        // Waits until the menu is shown (qWaitFor's default timeout) before clicking into it.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "a menu did not open";
        QAction* action = view->ActionOf(way[step]);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isVisible() && action->isEnabled())
            << way[step]->Text().toStdString() << " cannot be chosen";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        menuAction = action;
    }
}

void ClickCell(QAbstractItemView* list, int row, int column) {
    const QModelIndex cell = list->model()->index(row, column);
    // Scrolls before reading visualRect, so the rectangle describes where the cell now sits in the
    // viewport.
    list->scrollTo(cell);
    const QRect place = list->visualRect(cell);
    // A cell counts as on screen only when its centre lies inside the viewport. A column wider
    // than the view can still fail this check after scrolling.
    if (!place.isValid() || !list->viewport()->rect().contains(place.center())) {
        ADD_FAILURE() << "row " << row << " column " << column << " is not on screen";
        return;
    }
    // The click goes to the viewport, which is where an item view receives mouse events, at
    // viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void ScriptWindow(const QString& className, std::function<void(WindowDriver&)> script) {
    // The script is moved into the queued lambda. The WindowDriver built there throws if the
    // widget the seam hands over is not a framework::Window.
    framework::TestModal().Script(className, [script = std::move(script)](QWidget& w) {
        WindowDriver driver(w);
        script(driver);
    });
}

} // namespace testsupport
