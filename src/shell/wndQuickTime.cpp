/*
 * Defines the notice shown when media playback is unavailable: a frameless white window of text,
 * an icon, a link to the back end's installation page and an OK button. The constructor binds the
 * controls, styles the link and takes keyboard focus away from the button and the picture.
 * ShowNotice runs a notice modally on the stack, and the notice is gone once that call returns.
 */
#include "shell/wndQuickTime.h"


#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/SystemSeam.h"
#include "shell/Pictures.h"
#include "shell/urlText.h"

// The address that StaticText3_Action hands to the system.
const char wndQuickTime::kInstallPage[] = "https://gstreamer.freedesktop.org/documentation/installing/on-linux.html";

namespace {

using namespace framework;

WindowDesign Design() {
    WindowDesign design;
    design.title = QStringLiteral("Quandrix needs multimedia support");
    design.width = 512;
    design.height = 385;
    // A plain white box without title bar. Its texts are sized in design
    // points, which are pixels: type 12 pixels high fits their places on any
    // screen.
    design.frameless = true;
    design.background = Qt::white;
    design.controls = {
        StaticText(QStringLiteral("StaticText1"), {33, 212, 440, 67},
                   QStringLiteral("Quandrix uses GStreamer, through Qt Multimedia, to play back digital video and sound. "
                                  "It is missing or does not work on this computer.\r\rIf you only need to use text "
                                  "functionality, you can ignore this message."))
            .Bind(&wndQuickTime::StaticText1)
            .Multiline()
            .TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText2"), {33, 174, 440, 20},
                   QStringLiteral("THIS SOFTWARE REQUIRES GSTREAMER TO BE INSTALLED"))
            .Bind(&wndQuickTime::StaticText2)
            .TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText3"), {36, 294, 440, 20}, QStringLiteral("Get GStreamer from its website"))
            .Bind(&wndQuickTime::StaticText3)
            .Align(Qt::AlignHCenter | Qt::AlignTop)
            .Make([](QWidget* parent) { return new urlText(parent); }),
        Button(QStringLiteral("BevelButton1"), {226, 342, 60, 22}, QStringLiteral("OK"))
            .Bind(&wndQuickTime::BevelButton1)
            .TextColor(Qt::black),
        CanvasRecord(QStringLiteral("Canvas1"), {189, 24, 128, 128}).Bind(&wndQuickTime::Canvas1),
    };
    return design;
}

} // namespace

wndQuickTime::wndQuickTime(QWidget* parent) : framework::Window(QStringLiteral("wndQuickTime"), Design(), parent) {
    BindMembers(this);
    // All four link colours are assigned before the link's Event_Open runs.
    StaticText3->SetTextColor(Color::FromRGB(64, 0, 128));
    StaticText3->HiliteColor = Color::FromRGB(128, 0, 255);
    StaticText3->ActiveColor = Color::FromRGB(255, 0, 0);
    StaticText3->InactiveColor = Color::FromRGB(0, 0, 0);
    StaticText3->Event_Open();

    // With no focus the button never takes keystrokes itself. Turning off auto-default keeps it
    // from becoming a default button that Return would push.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton1->setAutoDefault(false);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->SetBackdrop(Pictures::v3_icon_128x128().toImage());

    StaticText3->Action = [this] { return StaticText3_Action(); };
    BevelButton1->Action = [this] { BevelButton1_Action(); };
}

void wndQuickTime::ShowNotice() {
    // The notice lives on the stack and is destroyed when ShowModal returns, so each call makes
    // and discards a new one.
    wndQuickTime notice;
    notice.ShowModal();
}

void wndQuickTime::BevelButton1_Action() { hide(); }

bool wndQuickTime::StaticText3_Action() {
    // True is returned without checking the outcome of ShowURL.
    framework::SystemSeam::Get().ShowURL(QLatin1String(kInstallPage));
    return true;
}
