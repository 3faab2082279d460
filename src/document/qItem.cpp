#include "document/qItem.h"

#include "document/DictionaryUtils.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

#include <utility>

namespace {

// An item's kind as stored; one of the program's own kinds shares the
// program's text of it.
QString KindText(QStringView stored) {
    for (const ItemKind& kind : ItemKinds::All())
        if (kind.name == stored) return kind.name;
    return stored.toString();
}

} // namespace

// An item always has its settings dictionary: one without it could only be
// written as a record that reads back as damage. What fails here reaches the
// caller, which reports it.
qItem::qItem(qSection* section) : MySection(section), Settings(framework::NewDictionary()) {
    if (section != nullptr) {
        if (section->MyDoc != nullptr) section->MyDoc->FocusItem(-1, -1);
        Focus = true;
    }
}

qItem::qItem(qSection* section, framework::DictionaryPtr settings, ForLoading)
    : MySection(section), Settings(std::move(settings)) {
    if (!Settings) throw framework::NilObjectException(QStringLiteral("An item needs its settings."));
}

qItem::~qItem() = default;

QString qItem::AsString() const { return DictionaryUtils::DictionaryToString(Settings); }

void qItem::FromDictionary(const framework::DictionaryPtr& d) {
    settingsTakenWhole = nullptr;
    if (d) Settings = d;
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The item has no settings."));
    ItemType = KindText(Settings->ValueViewOf(QStringLiteral("ItemType")));
    RecordResponse = Settings->ValueViewOf(QStringLiteral("RecordResponse"))
                         .compare(QLatin1StringView("TRUE"), Qt::CaseInsensitive) == 0;
    ColumnName = RecordResponse ? Settings->Value(QStringLiteral("ColumnName")) : QString();
    // Every key a record needs is there.
    settingsTakenWhole = Settings.get();
    // Last, so that the summary sees the fields it may show.
    GetDescription();
}

void qItem::FromString(const QString& s) { FromDictionary(DictionaryUtils::StringToDictionary(s)); }
