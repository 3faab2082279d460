#include "settings_dialogs/wndTiming.h"

framework::WindowDesign wndTiming::Design() {
    using namespace framework;
    WindowDesign d;
    d.title = QStringLiteral("Item Timings");
    d.width = 440;
    d.height = 320;
    d.controls = {
        Popup(QStringLiteral("popInitialState"), {20, 20, 160, 22},
              {QStringLiteral("Initially Visible"), QStringLiteral("Initially Hidden")}),
        List(QStringLiteral("lstTimedEvents"), {20, 56, 400, 200}, 2)
            .Headings({QStringLiteral("Time"), QStringLiteral("Event")}),
    };
    AddSaveAndCancel(d);
    return d;
}

wndTiming::wndTiming() : DialogWindow(QStringLiteral("wndTiming"), Design()) {}
