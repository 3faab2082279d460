#pragma once

#include <QString>
#include <functional>

namespace framework {
class Control;
class FolderItem;
} // namespace framework

// What a run needs of the application above it: the control bindings that tie a
// run-time answer control to its results column, and the data viewer. The
// program fills the slots at start-up; a run without them (a test that installs
// none) keeps its bindings in a store of its own, so the run works the same.
namespace RuntimeHooks {

// The binding section of the run window's controls.
inline const QString kBindingSection = QStringLiteral("wndQuestionnaire");

using GetBindingSlot = std::function<QString(const QString& key)>;
using SetBindingSlot = std::function<void(const QString& key, const QString& value)>;

void SetBindingStore(GetBindingSlot get, SetBindingSlot set);

// The binding key: the section, "|", the control's name and, for a member of a
// control array, "/" and its index ("wndQuestionnaire|aRadio/3").
QString BindingKey(const QString& section, const framework::Control& control);

// The value bound to a run-window control; "" when none.
QString GetBinding(const framework::Control& control);
void SetBinding(const framework::Control& control, const QString& value);
// Leaves the entry, with the empty text.
void ClearBinding(const framework::Control& control);

// Opens the data viewer on a data folder (only the files completed online when
// completedOnly); returns as soon as the viewer is open. Without a viewer the
// request is refused with an exception.
using DataViewerSlot = std::function<void(const framework::FolderItem& folder, bool completedOnly)>;
void SetDataViewer(DataViewerSlot viewer);
const DataViewerSlot& GetDataViewer();

// Empties the slots and the store of its own.
void Reset();

} // namespace RuntimeHooks
