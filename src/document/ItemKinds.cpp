#include "document/ItemKinds.h"

#include "framework/Strings.h"

namespace ItemKinds {

namespace {

struct Row {
    ItemKindIndex index;
    const char* name;
    const char* editorClass;
    const char* descriptionKey; // "" for none
    bool recordsResponse;
    bool addItemAutoEnable;
    const char* editorTitle = nullptr;    // the name when not given
    const char* addItemCaption = nullptr; // the name when not given
};

QString Text(const char* text) { return QString::fromUtf8(text); }

ItemKind Kind(const Row& r) {
    return ItemKind{r.index,
                    Text(r.name),
                    Text(r.editorClass),
                    Text(r.editorTitle != nullptr ? r.editorTitle : r.name),
                    Text(r.descriptionKey),
                    r.recordsResponse,
                    Text(r.addItemCaption != nullptr ? r.addItemCaption : r.name),
                    r.addItemAutoEnable};
}

} // namespace

const std::array<ItemKind, kCount>& All() {
    using I = ItemKindIndex;
    constexpr bool records = true;
    constexpr bool AE = true;
    // kind, editor class, description key, records a response, Add Item entry
    // enabled by itself, and where they differ from the kind: editor title, Add Item caption
    static const std::array<ItemKind, kCount> kinds{{
        Kind({I::Text, "Text", "wndText", "Text", !records, !AE, "Text Message"}),
        Kind({I::Picture, "Picture", "wndPicture", "Picture", !records, !AE}),
        Kind({I::Video, "Video", "wndVideo", "Video", !records, !AE, nullptr, "Video / Audio"}),
        Kind({I::MultipleChoice, "Multiple-Choice Question", "wndMultiChoice", "QuestionText", records, !AE}),
        Kind({I::PickAllThatApply, "Pick All That Apply Question", "wndPickAllThatApply", "QuestionText", records, !AE}),
        Kind({I::RangeResponse, "Range-Response Question", "wndRange", "QuestionText", records, !AE}),
        Kind({I::PickImage, "Pick Image Question", "wndPickImage", "QuestionText", records, !AE}),
        Kind({I::TextResponse, "Text-Response Question", "wndTextResponse", "QuestionText", records, AE}),
        Kind({I::Keystroke, "Keystroke Response", "wndKeystroke", "", records, AE}),
    }};
    return kinds;
}

const ItemKind& Of(ItemKindIndex index) { return All()[static_cast<size_t>(index)]; }

// A loaded item's kind usually shares the table's text (see qItem), so most
// comparisons end at the first check.
const ItemKind* Find(const QString& itemType) {
    for (const ItemKind& kind : All())
        if (framework::EqualsNoCase(itemType, kind.name)) return &kind;
    return nullptr;
}

QString EditorClass(const QString& itemType) {
    const ItemKind* kind = Find(itemType);
    return kind != nullptr ? kind->editorClass : QString();
}

} // namespace ItemKinds
