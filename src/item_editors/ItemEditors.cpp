/*
 * Registers one maker per entry of the kinds table with the window factory, under that kind's
 * editor class. Each maker maps the kind's index to the matching editor type and builds a fresh
 * window on every call.
 */
#include "item_editors/ItemEditors.h"

#include <memory>

#include "document/ItemKinds.h"
#include "framework/WindowFactory.h"
#include "item_editors/wndText.h"
#include "item_editors/wndPicture.h"
#include "item_editors/wndVideo.h"
#include "item_editors/wndMultiChoice.h"
#include "item_editors/wndPickAllThatApply.h"
#include "item_editors/wndRange.h"
#include "item_editors/wndPickImage.h"
#include "item_editors/wndTextResponse.h"
#include "item_editors/wndKeystroke.h"

namespace {

// A new editor window of a kind. A kind added to the table without a case here
// is a compiler warning.
std::unique_ptr<framework::Window> NewEditor(ItemKindIndex kind) {
    switch (kind) {
    case ItemKindIndex::Text: return std::make_unique<wndText>();
    case ItemKindIndex::Picture: return std::make_unique<wndPicture>();
    case ItemKindIndex::Video: return std::make_unique<wndVideo>();
    case ItemKindIndex::MultipleChoice: return std::make_unique<wndMultiChoice>();
    case ItemKindIndex::PickAllThatApply: return std::make_unique<wndPickAllThatApply>();
    case ItemKindIndex::RangeResponse: return std::make_unique<wndRange>();
    case ItemKindIndex::PickImage: return std::make_unique<wndPickImage>();
    case ItemKindIndex::TextResponse: return std::make_unique<wndTextResponse>();
    case ItemKindIndex::Keystroke: return std::make_unique<wndKeystroke>();
    }
    // Reached only for an index outside the listed enumerators; NewWindow then passes this nullptr
    // on, as it does for an unknown class.
    return nullptr;
}

} // namespace

void RegisterItemEditors() {
    for (const ItemKind& kind : ItemKinds::All()) {
        // The index is captured by value, so each maker keeps its own kind after the loop moves
        // on.
        const ItemKindIndex index = kind.index;
        framework::RegisterWindowClass(kind.editorClass, [index] { return NewEditor(index); });
    }
}
