#include "item_editors/wndVideo.h"

#include "item_editors/ItemEditorDesign.h"

framework::WindowDesign wndVideo::Design() {
    using namespace framework;
    return ItemEditorDesign::Make(QStringLiteral("Video"), false, {
        MovieRecord(QStringLiteral("mpVideo"), {20, 20, 460, 320}),
    });
}

wndVideo::wndVideo() : DialogWindow(QStringLiteral("wndVideo"), Design()) {}
