#pragma once

class QWidget;

namespace framework {

// A text control shows its selection only while it has the focus; without it the
// selected text is drawn as the rest of its text. This desktop's style would
// highlight a selection everywhere, so a field whose text the dialog selected
// looked like the field receiving the keys while another one had them.
// Called with whether the control has the focus now: on focus in and out, and
// after any change of its colours (the text colour of a selection follows them).
void ShowSelectionOnlyWithFocus(QWidget& control, bool focused);

} // namespace framework
