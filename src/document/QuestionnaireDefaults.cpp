#include "document/QuestionnaireDefaults.h"

#include "document/DictionaryUtils.h"
#include "framework/Clock.h"
#include "framework/ListBoxTable.h"

namespace QuestionnaireDefaults {

QList<OnlineSetting> OnlineSettings() {
    const QString year = QString::number(framework::Clock::Get().Now().date().year());
    const QString footer =
        QStringLiteral("<font size=\"-1\">Presented with <a href=\"%1\" target=\"_blank\">%2 Runtime</a>, "
                       "&copy; %3 <a href=\"%4\" target=\"_blank\">%5</a></font>")
            .arg(QLatin1String(kProductWebsite), QLatin1String(kProductName), year, QLatin1String(kMakerWebsite),
                 QLatin1String(kMakerName));
    const QString f = QStringLiteral("false");
    return {
        {QStringLiteral("DEBUG"), f},
        {QStringLiteral("DEBUG_RESULTS"), f},
        {QStringLiteral("DEBUG_FORMPREFS"), f},
        {QStringLiteral("DEBUG_SERVER"), f},
        {QStringLiteral("DEBUG_VERIFY"), f},
        {QStringLiteral("DEBUG_ITEMS"), f},
        {QStringLiteral("DEBUG_RANDOMVARIABLES"), f},
        {QStringLiteral("DEBUG_CONDITIONALSECTIONS"), f},
        {QStringLiteral("DEBUG_ITERATING_SECTIONS"), f},
        {QStringLiteral("DATA_PATH"), QStringLiteral("Data/")},
        {QStringLiteral("VIDEO_PATH"), QStringLiteral("Videos/")},
        {QStringLiteral("IMAGE_PATH"), QStringLiteral("Images/")},
        {QStringLiteral("FORM_WIDTH"), QStringLiteral("1000px")},
        {QStringLiteral("ITEM_ALIGN"), QStringLiteral("left")},
        {QStringLiteral("HEADING_DONE"), QStringLiteral("Form Completed")},
        {QStringLiteral("HEADING_ANSWERALL"), QStringLiteral("Please answer all questions before proceeding...")},
        {QStringLiteral("HEADING_ANSWERHILITED"),
         QStringLiteral("Please answer <font color=\"#FF0000\">hilited</font> questions before proceeding...")},
        {QStringLiteral("MESSAGE_THANKS"), QStringLiteral("Thank you for completing this form.")},
        {QStringLiteral("FORM_NAME"), QStringLiteral("Quandrix Runtime")},
        {QStringLiteral("FORM_FOOTER"), footer},
        {QStringLiteral("BUTTON_CONTINUE_NAME"), QStringLiteral("Continue")},
        {QStringLiteral("BUTTON_BACK_NAME"), QStringLiteral("Back")},
        {QStringLiteral("REDIRECT_ON_COMPLETION"), f},
        {QStringLiteral("REDIRECT_ON_COMPLETION_URL"), QStringLiteral("thankyou.html")},
        {QStringLiteral("REDIRECT_ON_COMPLETION_MESSAGE"),
         QStringLiteral("Please click here if your browser does not proceed within a few seconds.")},
    };
}

QString OnlineSettingsText() {
    framework::ListBoxTable list(2);
    for (const OnlineSetting& row : OnlineSettings()) list.AddCells({row.name, row.value});
    return DictionaryUtils::ListBoxToString(&list);
}

QList<Setting> Settings() {
    const QString yes = QStringLiteral("TRUE");
    const QString no = QStringLiteral("FALSE");
    return {
        {QString(), QStringLiteral("WindowTitle"), QLatin1String(kWindowTitle)},
        // "User Interface"
        {QStringLiteral("chkBackEnabled"), QStringLiteral("BackButtonEnabled"), no},
        {QStringLiteral("chkForwardOnComplete"), QStringLiteral("ForwardEnabledOnCompletion"), yes},
        {QStringLiteral("chkShowSectionName"), QStringLiteral("ShowSection"), yes},
        {QStringLiteral("chkShowProgress"), QStringLiteral("ShowProgress"), yes},
        {QStringLiteral("chkShowRangeValues"), QStringLiteral("ShowRangeValues"), yes},
        // "Appearance": the font field, the four colour fields, the two size menus
        {QStringLiteral("edtFontOptions"), QStringLiteral("FontOptions"), QStringLiteral("Palatino, Times, serif")},
        {QStringLiteral("edtColor/0"), QStringLiteral("ColorBackground"), QStringLiteral("FFFFFF")},
        {QStringLiteral("edtColor/1"), QStringLiteral("ColorHeader"), QStringLiteral("CCCCCC")},
        {QStringLiteral("edtColor/2"), QStringLiteral("ColorText"), QStringLiteral("000000")},
        {QStringLiteral("edtColor/3"), QStringLiteral("ColorAlert"), QStringLiteral("FFAAAA")},
        {QStringLiteral("popFontSize"), QStringLiteral("FontSize"), QStringLiteral("14")},
        {QStringLiteral("popFontCaptionSize"), QStringLiteral("FontCaptionSize"), QStringLiteral("13")},
        // "Randomization"
        {QStringLiteral("RandomVariables"), QStringLiteral("RandomVariables"), QString()},
        // "Online"
        {QStringLiteral("lstWebSettings"), QStringLiteral("OnlineSettings"), OnlineSettingsText()},
    };
}

void Apply(framework::Dictionary& d) {
    for (const Setting& setting : Settings()) d.SetValue(setting.key, setting.value);
}

} // namespace QuestionnaireDefaults
