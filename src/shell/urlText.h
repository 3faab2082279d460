#pragma once

#include <functional>

#include "framework/Color.h"
#include "framework/Label.h"

// A label that works as a link. It rests in its text colour, shows HiliteColor
// while the pointer is over it and ActiveColor while it is pressed; a press
// released inside raises Action, and when nothing handles the click (no handler,
// or the handler answers false) the label's text is opened as a web address.
// In a window design it is a Label record made with Make; the window's code sets
// its colours and then opens it.
class urlText : public framework::Label {
public:
    explicit urlText(QWidget* parent = nullptr);

    framework::Color ActiveColor = framework::Color::FromRGB(255, 0, 0);
    framework::Color HiliteColor = framework::Color::FromRGB(0, 0, 255);
    // Replaced by the text colour when the label opens.
    framework::Color InactiveColor = framework::Color::FromRGB(128, 128, 128);

    // True: the click was dealt with, nothing is opened.
    std::function<bool()> Action;

    // The colour the text is drawn in now.
    framework::Color TextColor() const;
    void SetTextColor(framework::Color colour);

    // ---- events, in the label's own pixels -----------------------------------
    // Takes the text colour as the resting colour; only the first call does
    // anything. Runs by itself when the label is first shown.
    void Event_Open();
    // Always takes the press.
    bool Event_MouseDown(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_MouseUp(int x, int y);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool beingClicked = false;
    bool opened_ = false;
    // Where the pointer is as far as this label has been told, so that a press
    // dragged out and back in gets its exit and enter once each.
    bool pointerInside_ = false;
};
