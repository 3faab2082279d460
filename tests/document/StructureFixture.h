#pragma once

// A document built from a short layout text, and the same text read back, for the
// tests of structure edits and names.
//
// Layout: sections separated by spaces, or only by "|" when the layout holds one
// (so that names may hold spaces: "A:Untitled 1|"), each its title, "*" when it is disclosed,
// then optionally ":" and its items separated by ",". An item is its column name;
// "-" before the name makes an item that records no response (it shows as "-name").
// "P Q*:a,b R:-note" is three sections: P empty and collapsed, Q disclosed with
// items a and b, R collapsed with an item that records nothing.

#include <QStringList>
#include <memory>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Dictionary.h"
#include "framework/TestSeams.h"
#include "support/ShownReport.h"
#include "support/TestSupport.h"

namespace structuretest {

// The settings of an item labelled name (its text, shown as its description).
inline framework::DictionaryPtr ItemSettings(const QString& name, bool records = true) {
    framework::DictionaryPtr d = framework::NewDictionary();
    d->SetValue(QStringLiteral("ItemType"), QStringLiteral("Text"));
    d->SetValue(QStringLiteral("Text"), name);
    d->SetValue(QStringLiteral("RecordResponse"), records ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    d->SetValue(QStringLiteral("ColumnName"), name);
    return d;
}

// An item of section (not put into it) from its layout text.
inline qItemPtr MakeItem(qSection* section, const QString& part) {
    const bool records = !part.startsWith(QLatin1Char('-'));
    auto item = std::make_shared<qItem>(section);
    item->FromDictionary(ItemSettings(records ? part : part.mid(1), records));
    return item;
}

// A section of doc (not put into it) from its layout text.
inline qSectionPtr MakeSection(qDoc* doc, const QString& part) {
    QString title = part.section(QLatin1Char(':'), 0, 0);
    const QString items = part.section(QLatin1Char(':'), 1);
    const bool disclosed = title.endsWith(QLatin1Char('*'));
    if (disclosed) title.chop(1);
    auto section = std::make_shared<qSection>(doc);
    framework::DictionaryPtr d = framework::NewDictionary();
    d->SetValue(QStringLiteral("SectionName"), title);
    d->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
    if (disclosed) d->SetValue(QStringLiteral("disclosed"), QStringLiteral("TRUE"));
    section->FromDictionary(d);
    if (!items.isEmpty())
        for (const QString& item : items.split(QLatin1Char(',')))
            section->Items.append(MakeItem(section.get(), item));
    return section;
}

inline void Build(qDoc& doc, const QString& layout) {
    doc.Sections.clear();
    if (layout.isEmpty()) return;
    const QChar separator = layout.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(' ');
    for (const QString& part : layout.split(separator, Qt::SkipEmptyParts))
        doc.Sections.append(MakeSection(&doc, part));
    doc.Dirty = false;
}

inline QString ItemText(const qItem& item) {
    if (item.RecordResponse) return item.ColumnName;
    return QStringLiteral("-") + (item.GetSettings() ? item.GetSettings()->Lookup(QStringLiteral("Text")) : QString());
}

inline QString SectionText(const qSection& section) {
    QString s = section.Title + (section.IsDisclosed() ? QStringLiteral("*") : QString());
    QStringList items;
    for (const qItemPtr& item : section.Items) items.append(ItemText(*item));
    if (!items.isEmpty()) s += QStringLiteral(":") + items.join(QLatin1Char(','));
    return s;
}

inline QString Layout(const qDoc& doc) {
    QStringList sections;
    for (const qSectionPtr& section : doc.Sections) sections.append(SectionText(*section));
    return sections.join(QLatin1Char(' '));
}

// Every back reference points at the object that holds it.
inline bool BackReferencesHold(const qDoc& doc) {
    for (const qSectionPtr& section : doc.Sections) {
        if (section->MyDoc != &doc) return false;
        for (const qItemPtr& item : section->Items)
            if (item->MySection != section.get()) return false;
    }
    return true;
}

// The edits that may ask to rename columns, made as the editor's commands make
// them: the questions asked as one series of repeat-confirm questions, and what
// the edit reports shown as it returns.
inline void PasteScrap(qDoc& doc, qint32 section, qint32 item) {
    testsupport::ShownReport told;
    doc.PasteScrap(section, item, told.RepeatConfirming(), told);
}
inline void DuplicateSection(qDoc& doc, qint32 i) {
    testsupport::ShownReport told;
    doc.DuplicateSection(i, told.RepeatConfirming(), told);
}
inline void DuplicateItem(qSection& section, qint32 i) {
    testsupport::ShownReport told;
    section.DuplicateItem(i, told.RepeatConfirming(), told);
}
inline void MakeColumnNamesUnique(qDoc& doc, const QList<const qItem*>& copies = {}) {
    testsupport::ShownReport told;
    doc.MakeColumnNamesUnique(copies, told.RepeatConfirming(), told);
}

// A fixture with a document of its own, closed (and its temporary folder removed)
// after the test.
class DocumentTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        doc = std::make_unique<qDoc>(testsupport::ShownReport());
    }
    void TearDown() override {
        doc->Close();
        doc.reset();
        SeamTest::TearDown();
    }

    std::unique_ptr<qDoc> doc;
};

// The messages shown so far, each as heading and message joined by "|".
inline QStringList Shown() {
    QStringList out;
    for (const framework::MessageRequest& r : framework::TestMessages().Requests()) out.append(r.heading + "|" + r.message);
    return out;
}

} // namespace structuretest
