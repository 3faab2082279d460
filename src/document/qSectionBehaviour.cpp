// What a section does with its settings beyond storing them: reading them with
// variables filled in, whether it takes part in a run, whether the participant may
// enter it, its one-line summary, its outline state, and editing it in the
// section settings dialog.

#include "document/DictionaryUtils.h"
#include "document/DocumentHooks.h"
#include "document/QuestionnaireConditions.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/Strings.h"

namespace {

const QString kTrue = QStringLiteral("TRUE");

} // namespace

QString qSection::GetSetting(const QString& key) {
    QString value = DictionaryUtils::GetValueSafely(Settings, key);
    if (MyDoc != nullptr && MyDoc->Results)
        value = StringUtilities::InsertVariablesInString(value, MyDoc->Results, QStringLiteral("<"),
                                                         QStringLiteral(">"), false);
    // "Iterate" is read as stored: reading it through GetSetting would substitute into it.
    const framework::DictionaryPtr row = iterationRow();
    if (row && framework::EqualsNoCase(DictionaryUtils::GetValueSafely(Settings, QStringLiteral("Iterate")), kTrue))
        value = StringUtilities::InsertVariablesInString(value, row, QStringLiteral("<"), QStringLiteral(">"), true);
    return value;
}

bool qSection::Include(const framework::DictionaryPtr& results) {
    return QuestionnaireUtils::IncludeConditionally(results, Settings);
}

bool qSection::AccessAllowed(const PasswordAsker& ask) {
    if (!framework::EqualsNoCase(GetSetting(QStringLiteral("PasswordRequired")), kTrue)) return true;
    // Without a prompt to ask through, a protected section stays closed.
    if (!ask) return false;
    return ask(GetSetting(QStringLiteral("SectionName")) + QStringLiteral(" requires a password."),
               GetSetting(QStringLiteral("Password")), 5);
}

bool qSection::AccessAllowed() { return AccessAllowed(DocumentHooks::GetPasswordCheck()); }

// "Include UNLESS age < 18 OR consent = no": the inclusion, then the conditions
// with their rows joined by OR (one is enough) or AND (all of them) and their
// cells by a space.
void qSection::GetDescription() {
    QString d = GetSetting(QStringLiteral("IncludeOrSkip"));
    const QString conditions = GetSetting(QStringLiteral("Conditions"));
    if (!conditions.isEmpty()) {
        const QString joiner = framework::EqualsNoCase(GetSetting(QStringLiteral("OneOrAll")), QStringLiteral("One"))
                                   ? QStringLiteral(" OR ")
                                   : QStringLiteral(" AND ");
        QString text = conditions;
        text.replace(QChar(5), joiner);
        text.replace(QChar(4), QLatin1Char(' '));
        d += QStringLiteral(" UNLESS ") + text;
    }
    Description = d;
}

bool qSection::IsDisclosed() const {
    return Settings && Settings->HasKey(QStringLiteral("disclosed"))
           && Settings->Value(QStringLiteral("disclosed")) == kTrue;
}

void qSection::Collapse() { Settings->SetValue(QStringLiteral("disclosed"), QStringLiteral("FALSE")); }

void qSection::Expand() { Settings->SetValue(QStringLiteral("disclosed"), kTrue); }

// The dialog edits the section's own settings. When the caches cannot be rebuilt
// from what was saved (an iteration order that cannot be drawn), the exception
// reaches the caller with the settings already changed and Dirty as it was.
bool qSection::Edit() {
    const DocumentHooks::SettingsDialogRunner& run = DocumentHooks::GetSettingsDialogRunner();
    if (!run) return false;
    if (!run(QStringLiteral("wndSection"), Settings, MyDoc)) return false;
    FromDictionary(nullptr);
    if (MyDoc != nullptr) MyDoc->Dirty = true;
    return true;
}

// The tab chosen stays stored even when the author cancels.
bool qSection::EditConditions() {
    Settings->SetValue(QStringLiteral("CurrentTab"), QStringLiteral("0"));
    return Edit();
}

bool qSection::EditTiming() {
    Settings->SetValue(QStringLiteral("CurrentTab"), QStringLiteral("1"));
    return Edit();
}
