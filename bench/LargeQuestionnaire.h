#pragma once

// The large questionnaire the editor's benchmarks work on: 1,000 sections (or
// as many as asked for) of 20 text items, each item recording a column of its own.

#include <QString>
#include <memory>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Dictionary.h"

namespace bench {

inline constexpr int kSections = 1000;
inline constexpr int kItemsPerSection = 20;

// Replaces doc's sections with the large questionnaire's, of `sections`
// sections; every section shown expanded when disclosed.
inline void FillLargeQuestionnaire(qDoc& doc, bool disclosed, int sections = kSections) {
    doc.TakeAllSections();
    for (int s = 0; s < sections; ++s) {
        auto section = std::make_shared<qSection>(&doc, qSection::ForLoading{});
        auto settings = framework::NewDictionary();
        settings->SetValue(QStringLiteral("SectionName"), QStringLiteral("Section %1").arg(s + 1));
        settings->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
        settings->SetValue(QStringLiteral("disclosed"), disclosed ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        section->FromDictionary(settings);
        for (int i = 0; i < kItemsPerSection; ++i) {
            auto d = framework::NewDictionary();
            d->SetValue(QStringLiteral("ItemType"), QStringLiteral("Text"));
            d->SetValue(QStringLiteral("Text"), QStringLiteral("Statement %1 of section %2").arg(i).arg(s));
            d->SetValue(QStringLiteral("ColumnName"), QStringLiteral("q%1_%2").arg(s).arg(i));
            d->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("TRUE"));
            auto item = std::make_shared<qItem>(section.get(), d, qItem::ForLoading{});
            item->FromDictionary(nullptr);
            section->InsertItem(i, item);
        }
        doc.InsertSection(s, section);
    }
}

} // namespace bench
