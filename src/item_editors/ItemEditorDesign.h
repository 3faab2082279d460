#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "document/ItemKinds.h"
#include "framework/ControlRecord.h"

// What the nine item editors share in their designs.
//
// Every editor is a movable modal dialog without close box, titled after its
// kind, with Save and Cancel at the bottom right (DialogWindow::SaveAndCancel).
// The editors of a question carry the column title edtColumnName (label
// "Column Title") and, but for the keystroke editor, the question edtQuestion
// (label "Question"). The invisible box chkRecordResponse only carries whether
// an item of the kind records an answer into its settings and back. All but the
// text editor run an enabling timer every 100 ms that keeps Save in step with
// the completeness of the edited data.
namespace ItemEditorDesign {

// A window design of the kind's editor: its title, the given size, no close
// box, not resizable, opening with the focus in its first text that can be
// typed into. The caller appends the controls in design order.
framework::WindowDesign Window(ItemKindIndex kind, int width, int height);

// The invisible record-response box of the kind at place: captioned "RECORD"
// or "IGNORE", checked exactly for the kinds whose items record an answer.
framework::ControlRecord RecordResponseBox(ItemKindIndex kind, const QRect& place);

// The label "Column Title" (StaticText8) and the column title edtColumnName,
// bound to the editor's member field.
QList<framework::ControlRecord> ColumnTitle(framework::MemberOf<framework::TextField> field,
                                            const QRect& place = {117, 14, 263, 22});

// The label "Question" (StaticText1) and the multi-line question edtQuestion,
// starting with text, bound to the editor's member question.
QList<framework::ControlRecord> Question(framework::MemberOf<framework::TextArea> question,
                                         const QRect& area = {116, 51, 264, 84}, const QString& text = QString());

// The buttons of an option list: btnAdd ("Add") and btnDelete ("Delete"), 80 by
// 20 pixels side by side below the list, with their tops at top, bound to the
// editor's members add and remove.
QList<framework::ControlRecord> OptionButtons(int top, framework::MemberOf<framework::PushButton> add,
                                              framework::MemberOf<framework::PushButton> remove);

// The tab order of an editor of an option list: Save and Cancel, then the
// column title, the question and the option list, and the list's buttons below it.
QStringList OptionListTabOrder();

// The enabling timer: repeating every 100 ms from the window's creation, bound
// to the editor's (ItemEditorWindow::OnEnablingTick runs its rule).
// "ButtonPrimer" in most editors, "tmrEnabler" in the picture and video editors.
framework::ControlRecord EnablingTimer(const QString& name = QStringLiteral("ButtonPrimer"));

// The text of the record-response box of a kind.
QString RecordResponseCaption(ItemKindIndex kind);

} // namespace ItemEditorDesign
