#pragma once

// The documents the run tests run: the table texts of settings, items added to
// a section of a document, and a document of sections to run. Nothing here
// needs a window.

#include <QChar>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"

namespace runtest {

// Cells of a table row are separated by chr(4), rows by chr(5).
inline const QString kCell = QString(QChar(4));
inline const QString kRow = QString(QChar(5));

inline QString Table(std::initializer_list<QStringList> rows) {
    QStringList out;
    for (const QStringList& row : rows) out.append(row.join(kCell));
    return out.join(kRow);
}

using Settings = std::initializer_list<std::pair<QString, QString>>;

// A new item of kind at the end of the section, recording into column.
inline std::shared_ptr<qItem> AddItem(qDoc& doc, int section, const QString& kind, const QString& column,
                                      Settings settings = {}) {
    qSection* s = doc.Sections[section].get();
    auto item = std::make_shared<qItem>(s);
    item->ItemType = kind;
    item->GetSettings()->SetValue(QStringLiteral("ItemType"), kind);
    item->SetColumnName(column);
    for (const auto& [key, value] : settings) item->GetSettings()->SetValue(key, value);
    s->InsertItem(s->Items.size(), item);
    return item;
}

// A document of n empty sections in its own folder, with a random variable whose
// only value is "A", so that every run's results start with group = RANDOM=A.
inline std::unique_ptr<qDoc> RunDocument(int sections) {
    auto doc = std::make_unique<qDoc>();
    doc->TakeAllSections();
    for (int i = 0; i < sections; ++i) doc->InsertSection(i, std::make_shared<qSection>(doc.get()));
    doc->Settings->SetValue(QStringLiteral("RandomVariables"), QStringLiteral("group") + kCell + QStringLiteral("A,1"));
    return doc;
}

} // namespace runtest
