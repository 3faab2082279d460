// What an item does beyond storing its settings: being created and edited in its
// kind's editor window and in the item conditions and timings dialogs, its
// one-line summary, reading its settings with variables filled in, whether it
// takes part in a run and whether it is shown when its section opens.

#include "document/DictionaryUtils.h"
#include "document/DocumentHooks.h"
#include "document/ItemKinds.h"
#include "document/QuestionnaireConditions.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace {

qDoc* DocumentOf(const qItem& item) { return item.MySection != nullptr ? item.MySection->MyDoc : nullptr; }

// Runs the dialog of windowClass on the item's own settings; saved, the caches
// are rebuilt and the document marked changed. An empty class, or no dialog
// runner, shows nothing and counts as not saved.
bool RunOn(qItem& item, const QString& windowClass, const framework::DictionaryPtr& settings) {
    const DocumentHooks::SettingsDialogRunner& run = DocumentHooks::GetSettingsDialogRunner();
    if (windowClass.isEmpty() || !run) return false;
    qDoc* doc = DocumentOf(item);
    if (!run(windowClass, settings, doc)) return false;
    item.FromDictionary(nullptr);
    if (doc != nullptr) doc->Dirty = true;
    return true;
}

} // namespace

bool qItem::Create(const QString& itemType) {
    ItemType = itemType;
    const QString windowClass = ItemKinds::EditorClass(ItemType);
    if (windowClass.isEmpty()) return false;
    qDoc* doc = DocumentOf(*this);
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("A new item needs a section of a document."));
    settingsTakenWhole = nullptr;
    Settings = framework::NewDictionary();
    Settings->SetValue(QStringLiteral("ItemType"), ItemType);
    Settings->SetValue(QStringLiteral("ColumnName"), doc->UniqueColumnName());
    return RunOn(*this, windowClass, Settings);
}

bool qItem::Edit() { return RunOn(*this, ItemKinds::EditorClass(ItemType), Settings); }

bool qItem::EditConditions() { return RunOn(*this, QStringLiteral("wndConditions"), Settings); }

bool qItem::EditTiming() { return RunOn(*this, QStringLiteral("wndTiming"), Settings); }

// The description is the kind's main setting exactly as stored (escaped, without
// variables); empty when the item has no such setting, so that an item saved
// without it reads back as it was written instead of as damage. A keystroke
// item, and any other kind, keep the description they have.
void qItem::GetDescription() {
    const ItemKind* kind = ItemKinds::Find(ItemType);
    if (kind == nullptr || kind->descriptionKey.isEmpty()) return;
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The item has no settings."));
    Description = Settings->Lookup(kind->descriptionKey);
}

// Answers first, keeping what they cannot fill; in an iterating section the
// current row's cells next, and whatever is still unfilled then disappears.
QString qItem::GetSetting(const QString& key) {
    if (!Settings) return QString();
    QString value = DictionaryUtils::GetValueSafely(Settings, key);
    const qDoc* doc = DocumentOf(*this);
    if (doc != nullptr && doc->Results)
        value = StringUtilities::InsertVariablesInString(value, doc->Results, QStringLiteral("<"), QStringLiteral(">"),
                                                         false);
    if (MySection != nullptr
        && framework::EqualsNoCase(MySection->GetSetting(QStringLiteral("Iterate")), QStringLiteral("TRUE")))
        value = StringUtilities::InsertVariablesInString(value, MySection->iterationRow(), QStringLiteral("<"),
                                                         QStringLiteral(">"), true);
    return value;
}

bool qItem::Include(const framework::DictionaryPtr& results) {
    return QuestionnaireUtils::IncludeConditionally(results, Settings);
}

bool qItem::initiallyVisible() {
    return !framework::EqualsNoCase(GetSetting(QStringLiteral("TimingInitialState")),
                                    QStringLiteral("Initially Hidden"));
}
