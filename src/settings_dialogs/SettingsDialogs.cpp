/*
 * Makes the four settings dialogs available to the window factory by class name, and gives
 * wndSection the import routine that its "Load Data..." uses.
 */
#include "settings_dialogs/SettingsDialogs.h"

#include <memory>

#include "framework/WindowFactory.h"
#include "framework/Listbox.h"
#include "settings_dialogs/IterationImport.h"
#include "settings_dialogs/wndConditions.h"
#include "settings_dialogs/wndPrefs.h"
#include "settings_dialogs/wndSection.h"
#include "settings_dialogs/wndTiming.h"

void RegisterSettingsDialogs() {
    framework::RegisterWindowClass(QStringLiteral("wndSection"), [] { return std::make_unique<wndSection>(); });
    // The lambda passes the section's Listbox to LoadInto as the ListBoxContent that it fills.
    wndSection::SetIterationLoader(
        [](framework::Listbox& data, bool headings) { return IterationImport::LoadInto(data, headings); });
    framework::RegisterWindowClass(QStringLiteral("wndConditions"), [] { return std::make_unique<wndConditions>(); });
    framework::RegisterWindowClass(QStringLiteral("wndTiming"), [] { return std::make_unique<wndTiming>(); });
    framework::RegisterWindowClass(QStringLiteral("wndPrefs"), [] { return std::make_unique<wndPrefs>(); });
}
