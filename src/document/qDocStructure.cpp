// Structure edits: moving, removing, duplicating and pasting sections and items,
// deep copies, focus flags, a section's position, and the search for the next or
// previous section a run admits. None of these takes an undo snapshot; the editor
// window does that after it has called them.

#include "document/Scrap.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

#include <utility>

using framework::DictionaryPtr;
using framework::Str;

namespace {

bool InRange(qsizetype index, qsizetype count) { return index >= 0 && index < count; }

// Throws the framework's out-of-bounds exception unless ok; the operations here
// test every index before they change anything.
void Require(bool ok) {
    if (!ok) throw framework::OutOfBoundsException(QStringLiteral("Index out of range."));
}

void AppendItemsOf(const qSection& section, QList<const qItem*>& items) {
    for (const qItemPtr& item : section.Items) items.append(item.get());
}

} // namespace

// ---- ownership ------------------------------------------------------------------------

void qDoc::InsertSection(qsizetype i, qSectionPtr section) {
    if (!section) throw framework::NilObjectException(QStringLiteral("No section to insert."));
    Require(i >= 0 && i <= Sections.size());
    section->MyDoc = this;
    Sections.insert(i, std::move(section));
}

qSectionPtr qDoc::TakeSection(qsizetype i) {
    Require(InRange(i, Sections.size()));
    qSectionPtr section = Sections.takeAt(i);
    if (section && section->MyDoc == this) section->MyDoc = nullptr;
    return section;
}

void qDoc::TakeAllSections() {
    const QList<qSectionPtr> sections = std::exchange(Sections, {});
    for (const qSectionPtr& section : sections)
        if (section && section->MyDoc == this) section->MyDoc = nullptr;
}

void qSection::InsertItem(qsizetype i, qItemPtr item) {
    if (!item) throw framework::NilObjectException(QStringLiteral("No item to insert."));
    Require(i >= 0 && i <= Items.size());
    item->MySection = this;
    Items.insert(i, std::move(item));
}

qItemPtr qSection::TakeItem(qsizetype i) {
    Require(InRange(i, Items.size()));
    qItemPtr item = Items.takeAt(i);
    if (item && item->MySection == this) item->MySection = nullptr;
    return item;
}

// ---- qDoc -----------------------------------------------------------------------------

void qDoc::Move(qint32 fromSection, qint32 fromItem, qint32 toSection, qint32 toItem, framework::Report& report) {
    // Every index is checked before anything is taken out, so a move that cannot be
    // done leaves the document as it was; should anything fail half-way, the lists
    // are put back.
    const QList<qSectionPtr> sectionsBefore = Sections;
    qSectionPtr source, target;
    QList<qItemPtr> sourceItemsBefore, targetItemsBefore;
    qItemPtr moved;
    const bool done = report.Catching("qDoc.Move: parameters are out of range.", [&] {
        const qsizetype count = Sections.size();
        if (fromItem < 0) {
            // A section: it ends at index toSection of the list without it.
            Require(InRange(fromSection, count) && InRange(toSection, count));
            Sections.move(fromSection, toSection);
            return;
        }

        Require(InRange(fromSection, count) && InRange(toSection, count));
        source = Sections[fromSection];
        target = Sections[toSection];
        sourceItemsBefore = source->Items;
        targetItemsBefore = target->Items;
        Require(InRange(fromItem, source->Items.size()));

        // The insertion index, worked out before the item is taken out. Dropped on a
        // heading, the item goes first into an open section and last into a closed
        // one; dropped on an item, it lands directly after that item.
        qsizetype at;
        if (toItem < 0)
            at = target->IsDisclosed() ? 0 : target->Items.size();
        else if (toSection == fromSection)
            at = toItem < fromItem ? qsizetype(toItem) + 1 : qsizetype(toItem);
        else
            at = qsizetype(toItem) + 1;
        const qsizetype room = target->Items.size() - (toSection == fromSection ? 1 : 0);
        Require(at >= 0 && at <= room);

        moved = source->TakeItem(fromItem);
        target->InsertItem(at, moved);
        target->Expand();
    });
    if (!done) {
        Sections = sectionsBefore;
        if (source) source->Items = sourceItemsBefore;
        if (target) target->Items = targetItemsBefore;
        if (moved) moved->MySection = source.get();
    }
}

void qDoc::PasteScrap(qint32 section, qint32 item, const framework::Answerer& renameColumn, framework::Report& report) {
    const Scrap& scrap = Scrap::Current();
    if (scrap.IsEmpty()) {
        report.Error(QStringLiteral("Paste failed."), QStringLiteral("Nothing to paste."));
        return;
    }
    if (section < 0) {
        report.Error(QStringLiteral("Paste failed."), QStringLiteral("No section or item selected."));
        return;
    }

    bool changed = false;
    const bool done = report.Catching("qDoc.PasteScrap.", [&] {
        // Copies of the lists: the clipboard stays as it is, whatever pasting does.
        const QList<qItemPtr> scrapItems = scrap.ScrapItems;
        const QList<qSectionPtr> scrapSections = scrap.ScrapSections;

        Require(InRange(section, Sections.size()));
        const qSectionPtr target = Sections[section];
        const bool disclosed = target->IsDisclosed();
        if (!scrapItems.isEmpty() && disclosed) Require(item >= -1 && item < target->Items.size());

        QList<const qItem*> copies;

        // Items first: after item `item` of an open section (first when its heading is
        // selected), at the end of a closed one; always in clipboard order.
        if (!scrapItems.isEmpty()) {
            qsizetype at = disclosed ? qsizetype(item) + 1 : target->Items.size();
            for (const qItemPtr& original : scrapItems) {
                if (!original) continue;
                const qItemPtr copy = original->DeepClone(target.get(), report);
                if (!copy) continue;  // DeepClone has noted why
                target->InsertItem(at++, copy);
                copies.append(copy.get());
                changed = true;
            }
            target->Expand();
            changed = true;
        }

        // Then sections, after section `section`, in clipboard order.
        qsizetype at = qsizetype(section) + 1;
        for (const qSectionPtr& original : scrapSections) {
            if (!original) continue;
            const qSectionPtr copy = original->DeepClone(this, report);
            if (!copy) continue;
            InsertSection(at++, copy);
            AppendItemsOf(*copy, copies);
            changed = true;
        }

        MakeColumnNamesUnique(copies, renameColumn, report);
        Dirty = true;
    });
    // What went in stays in; the document must still count as changed.
    if (!done && changed) Dirty = true;
}

void qDoc::RemoveSection(qint32 i, framework::Report& report) {
    if (!InRange(i, Sections.size())) {
        report.Error(QStringLiteral("Cannot Remove Section"),
                     QStringLiteral("qDoc.RemoveSection Cannot delete section ") + Str(i));
        return;
    }
    TakeSection(i);
    Dirty = true;
}

void qDoc::RemoveItem(qint32 section, qint32 item, framework::Report& report) {
    if (!InRange(section, Sections.size())) {
        report.Error(QStringLiteral("Cannot delete section ") + Str(section), QStringLiteral("qDoc.RemoveItem #1"));
        return;
    }
    qSection& owner = *Sections[section];
    if (!InRange(item, owner.Items.size())) {
        report.Error(QStringLiteral("Cannot delete item ") + Str(item), QStringLiteral("qDoc.RemoveItem #2"));
        return;
    }
    owner.TakeItem(item);
    Dirty = true;
}

void qDoc::DuplicateSection(qint32 i, const framework::Answerer& renameColumn, framework::Report& report) {
    report.Catching("qDoc.DuplicateSection.", [&] {
        Require(InRange(i, Sections.size()));
        const qSectionPtr copy = Sections[i]->DeepClone(this, report);
        if (!copy) return;  // DeepClone has noted why
        // The copy goes in before the section it copies, but it is the copy whose
        // columns are renamed: the original may already have collected data.
        InsertSection(i, copy);
        QList<const qItem*> copies;
        AppendItemsOf(*copy, copies);
        MakeColumnNamesUnique(copies, renameColumn, report);
    });
}

void qDoc::FocusItem(qint32 section, qint32 item) {
    for (qsizetype s = 0; s < Sections.size(); ++s) {
        qSection& current = *Sections[s];
        current.Focus = s == section && item == -1;
        for (qsizetype i = 0; i < current.Items.size(); ++i) current.Items[i]->Focus = s == section && i == item;
    }
}

qint32 qDoc::NextAvailableSection(qint32 i, const DictionaryPtr& results) {
    // From -1 the search finds the first admitted section; an index outside the
    // list finds none.
    const qsizetype count = Sections.size();
    if (i < -1 || i >= count) return -1;
    for (qsizetype k = qsizetype(i) + 1; k < count; ++k) {
        if (Sections[k]->Include(results)) return qint32(k);
    }
    return -1;
}

qint32 qDoc::PreviousAvailableSection(qint32 i, const DictionaryPtr& results) {
    // From the number of sections the search starts at the last one; an index
    // further out finds none.
    const qsizetype count = Sections.size();
    if (i < 0 || i > count) return -1;
    for (qsizetype k = qsizetype(i) - 1; k >= 0; --k) {
        if (Sections[k]->Include(results)) return qint32(k);
    }
    return -1;
}

// ---- qSection ----------------------------------------------------------------------------

qSectionPtr qSection::DeepClone(qDoc* doc, framework::Report& report) const {
    qSectionPtr made;
    report.Catching("qSection.DeepClone.", [&] {
        if (!Settings) throw framework::NilObjectException(QStringLiteral("The section has no settings to copy."));
        // Made for doc but not put into it; the caller decides where it goes.
        // Without a document the copy is made apart from every document, so
        // copying changes nothing (no focus moves) and keeps no reference into
        // the document it came from.
        const qSectionPtr copy = doc != nullptr ? std::make_shared<qSection>(doc)
                                                : std::shared_ptr<qSection>(new qSection(Detached{}));
        copy->FromString(AsString());
        // The section's constructor has cleared every focus of doc; its items'
        // copies find nothing more to clear there.
        for (const qItemPtr& item : Items) {
            if (!item) continue;
            qItemPtr itemCopy;
            report.Catching("qItem.DeepClone.", [&] { itemCopy = item->Clone(copy.get(), doc == nullptr); });
            if (itemCopy) copy->InsertItem(copy->Items.size(), itemCopy);
        }
        made = copy;
    });
    return made;
}

void qSection::DuplicateItem(qint32 i, const framework::Answerer& renameColumn, framework::Report& report) {
    report.Catching("qSection.DuplicateItem.", [&] {
        Require(InRange(i, Items.size()));
        const qItemPtr copy = Items[i]->DeepClone(this, report);
        if (!copy) return;  // DeepClone has noted why
        // As with sections: the copy goes first, the copy is renamed.
        InsertItem(i, copy);
        if (MyDoc != nullptr) MyDoc->MakeColumnNamesUnique(QList<const qItem*>{copy.get()}, renameColumn, report);
    });
}

qint32 qSection::MyIndex() const {
    if (MyDoc == nullptr) return -1;
    for (qsizetype i = 0; i < MyDoc->Sections.size(); ++i)
        if (MyDoc->Sections[i].get() == this) return qint32(i);
    return -1;
}

// ---- qItem ----------------------------------------------------------------------------------

qItemPtr qItem::DeepClone(qSection* section, framework::Report& report) const {
    qItemPtr made;
    report.Catching("qItem.DeepClone.", [&] { made = Clone(section, true); });
    return made;
}

qItemPtr qItem::Clone(qSection* section, bool clearDocumentFocus) const {
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The item has no settings to copy."));
    // Made for section but not put into it, focused as the item constructor
    // focuses a new item.
    qItemPtr copy;
    if (clearDocumentFocus) {
        copy = std::make_shared<qItem>(section);
    } else {
        copy = std::make_shared<qItem>(section, framework::NewDictionary(), ForLoading{});
        copy->Focus = section != nullptr;
    }
    copy->FromString(AsString());
    return copy;
}
