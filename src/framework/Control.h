#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <typeinfo>

#include "framework/ControlRecord.h"

class QWidget;

namespace framework {

class Window;

// What every control of a window has: its name, its index in a control array (-1
// outside any array), its window, a help tag, and for the visual controls a
// widget, bounds in window coordinates, visibility and enabling. Each control
// kind derives from its Qt widget and from this; a subclass of a kind (an
// IntegerField of TextField) counts as that kind wherever controls are walked by
// kind.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    int Index() const { return index_; }
    // The window the control belongs to; nullptr until the window has added it.
    framework::Window* ParentWindow() const { return window_; }

    // The widget of a visual control; nullptr for a non-visual one (a timer).
    virtual QWidget* Widget() = 0;
    const QWidget* Widget() const { return const_cast<Control*>(this)->Widget(); }
    bool IsVisual() const { return Widget() != nullptr; }

    QString HelpTag() const { return helpTag_; }
    // Also shown as the control's tool tip.
    virtual void SetHelpTag(const QString& tag);

    // The control's own visibility: false only when the control itself was hidden,
    // whether or not its window is shown.
    bool Visible() const;
    virtual void SetVisible(bool visible);
    bool Enabled() const;
    virtual void SetEnabled(bool enabled);

    // Bounds in window coordinates (also for controls on a tab panel's page).
    QRect Bounds() const;
    void SetBounds(const QRect& bounds);
    int Left() const { return Bounds().left(); }
    int Top() const { return Bounds().top(); }
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }

    // The record the control was built from (for a new array member, its template's
    // record with the member's index).
    const ControlRecord& Design() const { return design_; }

protected:
    Control() = default;
    // Gives the control the record's properties; called once, after the control is
    // placed in its window and before any handler is connected. Subclasses
    // apply their own properties and call the base.
    virtual void ApplyDesign(const ControlRecord& record);

private:
    friend class Window;
    QString name_;
    int index_ = -1;
    framework::Window* window_ = nullptr;
    // The members of the control's array, by increasing index, in its window;
    // nullptr outside any array.
    QList<Control*>* array_ = nullptr;
    // Marked while Window::RemoveControlList takes it out.
    bool leaving_ = false;
    QString helpTag_;
    ControlRecord design_;
};

// The control as a T, as dynamic_cast gives it; a control of class T itself,
// as most are, is known at once from its class, without a search.
template <class T>
T* ControlAs(Control* control) {
    if (control != nullptr && typeid(*control) == typeid(T)) return static_cast<T*>(control);
    return dynamic_cast<T*>(control);
}

} // namespace framework
