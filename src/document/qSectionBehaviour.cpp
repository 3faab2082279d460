// What a section does with its settings: its summary, inclusion, disclosure and
// the reading of settings with variables filled in. The full behaviour (the
// inclusion rule, iterations, passwords) arrives with the section editing work;
// until then these are the plain forms the document model needs.

#include "document/DictionaryUtils.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "document/qSection.h"

// Minimal for now: the summary of the inclusion rule arrives with the section editing work.
void qSection::GetDescription() { Description.clear(); }

bool qSection::IsDisclosed() const {
    return Settings && Settings->HasKey(QStringLiteral("disclosed"))
           && Settings->Value(QStringLiteral("disclosed")) == QLatin1String("TRUE");
}

void qSection::Collapse() { Settings->SetValue(QStringLiteral("disclosed"), QStringLiteral("FALSE")); }

void qSection::Expand() { Settings->SetValue(QStringLiteral("disclosed"), QStringLiteral("TRUE")); }

// Minimal for now: the iteration row's cells join the references with the section editing work.
QString qSection::GetSetting(const QString& key) {
    const QString value = DictionaryUtils::GetValueSafely(Settings, key);
    const framework::DictionaryPtr results = MyDoc != nullptr ? MyDoc->Results : nullptr;
    return StringUtilities::InsertVariablesInString(value, results, QStringLiteral("<"), QStringLiteral(">"), false);
}

// Minimal for now: conditions are evaluated once the section editing work arrives.
bool qSection::Include(const framework::DictionaryPtr&) { return true; }
