#include "document/Scrap.h"

#include "document/qItem.h"
#include "document/qSection.h"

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

Scrap& Scrap::Current() { return installed != nullptr ? *installed : ModuleScrap(); }

void Scrap::Install(Scrap* scrap) { installed = scrap; }
