#include "document/qItem.h"

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/WindowUtils.h"

qItem::qItem(qSection* section) : MySection(section) {
    try {
        if (section != nullptr) {
            if (section->MyDoc != nullptr) section->MyDoc->FocusItem(-1, -1);
            Focus = true;
        }
    } catch (...) {
        WindowUtils::ErrorMsg(QStringLiteral("Exception"), QStringLiteral("qItem.qItem."));
    }
}

qItem::qItem(qSection* section, ForLoading) : MySection(section) {}

qItem::~qItem() = default;

QString qItem::AsString() const { return DictionaryUtils::DictionaryToString(Settings); }

void qItem::FromDictionary(const framework::DictionaryPtr& d) {
    if (d) Settings = d;
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The item has no settings."));
    ItemType = Settings->Value(QStringLiteral("ItemType"));
    RecordResponse = framework::EqualsNoCase(Settings->Value(QStringLiteral("RecordResponse")), QStringLiteral("TRUE"));
    ColumnName = RecordResponse ? Settings->Value(QStringLiteral("ColumnName")) : QString();
    // Last, so that the summary sees the fields it may show.
    GetDescription();
}

void qItem::FromString(const QString& s) { FromDictionary(DictionaryUtils::StringToDictionary(s)); }
