#pragma once

#include <QList>
#include <QString>

#include "framework/Dictionary.h"

namespace QuestionnaireDefaults {

inline constexpr char kProductName[] = "Quandrix";
inline constexpr char kProductWebsite[] = "https://quandrix.org/";
inline constexpr char kMakerName[] = "the Quandrix project";
inline constexpr char kMakerWebsite[] = "https://quandrix.org/about/";

// The title of the questionnaire settings window, which the dialog transfer
// stores under "WindowTitle".
inline constexpr char kWindowTitle[] = "Questionnaire Preferences";

// A new questionnaire takes its settings from the questionnaire settings window
// (the design values of its bound controls), which the program gives the
// document at start-up. Without the program (the document used on its own) the
// document falls back on the copy below: the window's values, in its order,
// generated from the window itself into QuestionnaireDefaultsData.inc, never
// written by hand. In the generated texts kYear stands for the current year.
inline constexpr char kYear[] = "{YEAR}";

struct Setting {
    QString key;
    QString value;
};

// The copy, with the year of the program's clock in place of kYear.
QList<Setting> Settings();

// Stores every entry of Settings() into d, in that order.
void Apply(framework::Dictionary& d);

} // namespace QuestionnaireDefaults
