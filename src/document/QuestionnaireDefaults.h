#pragma once

#include <QList>
#include <QString>

#include "framework/Dictionary.h"

// The settings of a new questionnaire: the design values of the bound controls of
// the questionnaire settings window. The window takes its design values from this
// table, and a new document copies them, so the two cannot differ.
namespace QuestionnaireDefaults {

inline constexpr char kProductName[] = "Quandrix";
inline constexpr char kProductWebsite[] = "https://quandrix.org/";
inline constexpr char kMakerName[] = "the Quandrix project";
inline constexpr char kMakerWebsite[] = "https://quandrix.org/about/";

// The title of the questionnaire settings window, which the dialog transfer
// stores under "WindowTitle".
inline constexpr char kWindowTitle[] = "Questionnaire Preferences";

// One bound control: its name (with "/" and the index for a member of a control
// array), the settings key it is stored under and its design value, in stored form.
struct Setting {
    QString control;
    QString key;
    QString value;
};

// "WindowTitle" (written first, by the window itself, control ""), then every
// bound control in the window's control order: the "User Interface" tab, the
// "Appearance" tab in focus order, the random variables and the online settings.
QList<Setting> Settings();

// One row of the online settings list: the setting's name and its default value.
struct OnlineSetting {
    QString name;
    QString value;
};

// The 25 default rows of the online settings list, in their fixed order. The
// footer names the current year of the program's clock.
QList<OnlineSetting> OnlineSettings();

// The online settings as stored: table text of the rows, without a heading row.
QString OnlineSettingsText();

// Stores every entry of Settings() into d, in that order.
void Apply(framework::Dictionary& d);

} // namespace QuestionnaireDefaults
