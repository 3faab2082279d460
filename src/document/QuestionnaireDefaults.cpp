/*
 * Builds the fallback questionnaire settings from the generated table, putting the clock's current
 * year in place of kYear; Apply stores them into a dictionary in table order.
 */
#include "document/QuestionnaireDefaults.h"

#include "framework/Clock.h"

namespace QuestionnaireDefaults {

namespace {

struct GeneratedSetting {
    const char16_t* key;
    const char16_t* value;
};

const GeneratedSetting kGenerated[] = {
#include "document/QuestionnaireDefaultsData.inc"
};

} // namespace

QList<Setting> Settings() {
    const QString year = QString::number(framework::Clock::Get().Now().date().year());
    QList<Setting> settings;
    for (const GeneratedSetting& s : kGenerated)
        settings.append({QString::fromUtf16(s.key), QString::fromUtf16(s.value).replace(QLatin1String(kYear), year)});
    return settings;
}

void Apply(framework::Dictionary& d) {
    for (const Setting& setting : Settings()) d.SetValue(setting.key, setting.value);
}

} // namespace QuestionnaireDefaults
