#pragma once

#include <QList>
#include <QString>

#include "document/ItemKinds.h"
#include "framework/ControlRecord.h"

// What the nine item editors share in their designs.
namespace ItemEditorDesign {

// The design of a kind's editor: the kind's editor title and the editor's own
// controls, then the invisible check box chkRecordResponse (checked for a kind
// whose items record a response) and Save and Cancel.
framework::WindowDesign Make(ItemKindIndex kind, const QList<framework::ControlRecord>& controls);

// The question text txtQuestion and the data column edtColumnName of the
// question editors, at the top of the window.
QList<framework::ControlRecord> QuestionControls();

// The list of options lstOptions with columns of the given headings, editable,
// below the question.
framework::ControlRecord OptionsList(const QStringList& headings);

} // namespace ItemEditorDesign
