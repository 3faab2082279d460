#pragma once

#include <QString>
#include <array>

// The nine kinds of item a questionnaire holds, in one table that every layer
// reads: the document (creating, editing and describing items), the item
// editors (one window class each), the menu bar's Add Item entries, and later
// the run window's layouts and the editor's toolbar. The table's order is the
// order in which kinds are looked up and listed; a kind's index is its place in
// it. Nothing here knows a window: the window layers register against the rows.
enum class ItemKindIndex : int {
    Text,
    Picture,
    Video,
    MultipleChoice,
    PickAllThatApply,
    RangeResponse,
    PickImage,
    TextResponse,
    Keystroke,
};

struct ItemKind {
    ItemKindIndex index;
    // The kind as stored under "ItemType".
    QString name;
    // The class of its editor window, which is also the binding section the
    // editor is run with.
    QString editorClass;
    // The editor window's title.
    QString editorTitle;
    // The setting an item's description is read from; empty for a kind whose
    // description is left as it is.
    QString descriptionKey;
    // Whether an item of the kind records an answer (its editor's hidden
    // record-response box is checked in the design).
    bool recordsResponse;
    // Its entry in the menu bar's Add Item submenu.
    QString addItemCaption;
    bool addItemAutoEnable;

    int Index() const { return static_cast<int>(index); }
};

namespace ItemKinds {

inline constexpr int kCount = 9;

// Every kind, in table order: All()[i].Index() == i.
const std::array<ItemKind, kCount>& All();

// The row of a kind.
const ItemKind& Of(ItemKindIndex index);

// The row whose name equals itemType without regard to case; nullptr for any other text.
const ItemKind* Find(const QString& itemType);

// The editor window class (and binding section) of an item kind, found as Find
// finds it; the empty text for any other kind.
QString EditorClass(const QString& itemType);

} // namespace ItemKinds
