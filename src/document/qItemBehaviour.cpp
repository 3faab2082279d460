// What an item does with its settings: its summary, inclusion and the reading of
// settings with variables filled in. The full behaviour arrives with the item
// editing work; until then these are the plain forms the document model needs.

#include "document/DictionaryUtils.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"

// Minimal for now: the one-line summary of each item kind arrives with the item editing work.
void qItem::GetDescription() { Description.clear(); }

// Minimal for now: the section's iteration row joins the references with the item editing work.
QString qItem::GetSetting(const QString& key) {
    if (!Settings) return QString();
    const QString value = DictionaryUtils::GetValueSafely(Settings, key);
    const framework::DictionaryPtr results =
        MySection != nullptr && MySection->MyDoc != nullptr ? MySection->MyDoc->Results : nullptr;
    return StringUtilities::InsertVariablesInString(value, results, QStringLiteral("<"), QStringLiteral(">"), false);
}

// Minimal for now: conditions are evaluated once the item editing work arrives.
bool qItem::Include(const framework::DictionaryPtr&) { return true; }
