#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace framework {
class Label;
class PushButton;
class TextArea;
class Window;
} // namespace framework

// What the message dialogs share: a heading and a message that can be read
// whatever their length (the message seam has bounded both before they come here).
namespace MessageTexts {

// Makes a read-only text area look like a label: black on the window's colour,
// without a frame. It wraps between words where it can and anywhere where it
// must, scrolls up and down, and its text can be selected and copied.
void ShowAsLabel(framework::TextArea& message);

// Fills a dialog designed at designSize. The heading wraps at the width
// of its place; when its lines need more height than the place has, the message
// and the buttons move down by as much and the dialog grows by as much. The
// message (CR, LF or CR LF line ends) shows from its first line.
void Fill(framework::Window& dialog, framework::Label& heading, framework::TextArea& message,
          const QString& headingText, const QString& messageText, const QList<framework::PushButton*>& buttons,
          const QSize& designSize);

} // namespace MessageTexts
