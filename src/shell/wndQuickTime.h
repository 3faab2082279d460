#pragma once

#include "framework/Window.h"

namespace framework {
class Canvas;
class Label;
class PushButton;
} // namespace framework
class urlText;

// The notice shown once at start-up when movies cannot be played on this
// computer: the multimedia back end (GStreamer, which Qt Multimedia plays
// through) is missing or does not work. Purely textual questionnaires still
// work. A plain box without a title bar, with a link to the back end's
// installation page and an OK button; only a click on OK closes it (the button
// is neither default nor cancel, so no key does).
class wndQuickTime : public framework::Window {
public:
    explicit wndQuickTime(QWidget* parent = nullptr);

    // The page the link opens: how to install the multimedia back end.
    static const char kInstallPage[];

    // Shows a new notice modally and returns when it has been closed.
    static void ShowNotice();

    // Controls, in creation order.
    framework::Label* StaticText1 = nullptr;
    framework::Label* StaticText2 = nullptr;
    urlText* StaticText3 = nullptr;
    framework::PushButton* BevelButton1 = nullptr;
    framework::Canvas* Canvas1 = nullptr;

    void BevelButton1_Action();
    // Opens the installation page; the click is dealt with.
    bool StaticText3_Action();
};
