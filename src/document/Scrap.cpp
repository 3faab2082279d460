/*
 * Holds the editor's clipboard as lists of detached deep copies. Fill rebuilds it from the given
 * sections and items, and Current returns the installed clipboard or, when none is installed, a
 * function-local static one.
 */
#include "document/Scrap.h"

#include "document/qItem.h"
#include "document/qSection.h"

#include <utility>

namespace {

Scrap& ModuleScrap() {
    static Scrap scrap;
    return scrap;
}

Scrap* installed = nullptr;

} // namespace

void Scrap::Clear() {
    ScrapSections.clear();
    ScrapItems.clear();
}

void Scrap::Fill(const QList<const qSection*>& sections, const QList<const qItem*>& items, framework::Report& report) {
    Clear();
    // Null entries are passed over, and a copy that DeepClone returns as null is left out.
    for (const qSection* section : sections)
        if (section != nullptr)
            if (qSectionPtr copy = section->DeepClone(nullptr, report)) ScrapSections.append(std::move(copy));
    for (const qItem* item : items)
        if (item != nullptr)
            if (qItemPtr copy = item->DeepClone(nullptr, report)) ScrapItems.append(std::move(copy));
}

Scrap& Scrap::Current() { return installed != nullptr ? *installed : ModuleScrap(); }

void Scrap::Install(Scrap* scrap) { installed = scrap; }
