/*
 * Styles and fills the shared parts of a message dialog: ShowAsLabel sets up the text area once,
 * and Fill lays out the heading, message and buttons from their design places. Fill always starts
 * from the design places and designSize, so a second call with a shorter heading shrinks the
 * dialog back rather than adding to the earlier growth.
 */
#include "shell/MessageTexts.h"

#include <QScrollBar>
#include <algorithm>

#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

namespace MessageTexts {

void ShowAsLabel(framework::TextArea& message) {
    message.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    message.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    message.setFrameShape(QFrame::NoFrame);
    message.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    message.document()->setDocumentMargin(0);
    message.setUndoRedoEnabled(false);
    QPalette palette = message.palette();
    // Base is the colour behind a text area's text; giving it the window's colour makes the area
    // blend in as a label does.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    message.setPalette(palette);
}

void Fill(framework::Window& dialog, framework::Label& heading, framework::TextArea& message,
          const QString& headingText, const QString& messageText, const QList<framework::PushButton*>& buttons,
          const QSize& designSize) {
    const QRect headingPlace = heading.Design().place;
    heading.setWordWrap(true);
    heading.SetText(headingText);
    // The lines the heading takes at its width, by the font's measure.
    const int needed = headingText.isEmpty() ? 0 : heading.heightForWidth(headingPlace.width());
    // Only growth counts: a needed height of 30 in a place of 48 gives 0 extra, and 70 gives 22,
    // which everything below moves down.
    const int extra = std::max(0, needed - headingPlace.height());
    heading.SetBounds(headingPlace.adjusted(0, 0, 0, extra));
    message.SetBounds(message.Design().place.translated(0, extra));
    for (framework::PushButton* button : buttons) button->SetBounds(button->Design().place.translated(0, extra));
    const QSize size(designSize.width(), designSize.height() + extra);
    // Equal minimum and maximum mean a fixed size, which would clamp resize, so the fixed size
    // itself is reset.
    if (dialog.minimumSize() == dialog.maximumSize())
        dialog.setFixedSize(size);
    else
        dialog.resize(size);

    message.SetText(messageText);
    message.verticalScrollBar()->setValue(0);
}

} // namespace MessageTexts
