#include "item_editors/ItemEditors.h"

#include <memory>

#include "framework/WindowFactory.h"
#include "item_editors/wndText.h"
#include "item_editors/wndPicture.h"
#include "item_editors/wndVideo.h"
#include "item_editors/wndMultiChoice.h"
#include "item_editors/wndPickAllThatApply.h"
#include "item_editors/wndRange.h"
#include "item_editors/wndPickImage.h"
#include "item_editors/wndTextResponse.h"
#include "item_editors/wndKeystroke.h"

void RegisterItemEditors() {
    framework::RegisterWindowClass(QStringLiteral("wndText"), [] { return std::make_unique<wndText>(); });
    framework::RegisterWindowClass(QStringLiteral("wndPicture"), [] { return std::make_unique<wndPicture>(); });
    framework::RegisterWindowClass(QStringLiteral("wndVideo"), [] { return std::make_unique<wndVideo>(); });
    framework::RegisterWindowClass(QStringLiteral("wndMultiChoice"), [] { return std::make_unique<wndMultiChoice>(); });
    framework::RegisterWindowClass(QStringLiteral("wndPickAllThatApply"), [] { return std::make_unique<wndPickAllThatApply>(); });
    framework::RegisterWindowClass(QStringLiteral("wndRange"), [] { return std::make_unique<wndRange>(); });
    framework::RegisterWindowClass(QStringLiteral("wndPickImage"), [] { return std::make_unique<wndPickImage>(); });
    framework::RegisterWindowClass(QStringLiteral("wndTextResponse"), [] { return std::make_unique<wndTextResponse>(); });
    framework::RegisterWindowClass(QStringLiteral("wndKeystroke"), [] { return std::make_unique<wndKeystroke>(); });
}
