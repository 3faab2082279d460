#pragma once

#include <QString>
#include <QStringList>

namespace QuestionnaireUtils {

// The nine item kinds, in the order in which they are looked up.
const QStringList& ItemKinds();

// The class name of the editor window of an item kind, compared without regard to
// case ("keystroke response" finds "wndKeystroke"); the class name is also the
// binding section the window is run with. The empty text for any other kind.
QString EditorWindowClass(const QString& itemType);

} // namespace QuestionnaireUtils
