/*
 * Maps item kinds to editor window classes through one fixed table. ItemKinds builds its name list
 * from the table once, and EditorWindowClass walks the table in order, where the first
 * case-ignoring match wins.
 */
#include "document/ItemEditorClasses.h"

#include <array>
#include <utility>

#include "framework/Strings.h"

namespace QuestionnaireUtils {

namespace {
struct KindRow {
    const char* kind;
    const char* windowClass;
};
// The row order is both the order ItemKinds lists and the order EditorWindowClass tries.
constexpr std::array<KindRow, 9> kKinds{{
    {"Text", "wndText"},
    {"Picture", "wndPicture"},
    {"Video", "wndVideo"},
    {"Multiple-Choice Question", "wndMultiChoice"},
    {"Pick All That Apply Question", "wndPickAllThatApply"},
    {"Range-Response Question", "wndRange"},
    {"Pick Image Question", "wndPickImage"},
    {"Text-Response Question", "wndTextResponse"},
    {"Keystroke Response", "wndKeystroke"},
}};
} // namespace

const QStringList& ItemKinds() {
    // Built on the first call and kept, so every later call returns the same list.
    static const QStringList kinds = [] {
        QStringList list;
        for (const KindRow& row : kKinds) list << QString::fromLatin1(row.kind);
        return list;
    }();
    return kinds;
}

QString EditorWindowClass(const QString& itemType) {
    for (const KindRow& row : kKinds)
        if (framework::EqualsNoCase(itemType, QString::fromLatin1(row.kind))) return QString::fromLatin1(row.windowClass);
    return QString();
}

} // namespace QuestionnaireUtils
