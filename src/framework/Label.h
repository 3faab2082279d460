#pragma once

#include <QLabel>

#include "framework/Control.h"

namespace framework {

// Static text, plain (never rich text); wrapped over several lines when multiline.
class Label : public QLabel, public Control {
public:
    explicit Label(QWidget* parent);

    QWidget* Widget() override { return this; }

    // Where the text's lines break. Texts the program composes (messages)
    // break at CR, LF and CR LF alike. Texts an author typed break only at CR,
    // the program's line end: an LF in them (from "&#10;" in an imported text,
    // say) is drawn as a no-break space, so the label's lines are the text's
    // CR-separated paragraphs, wrapped only at the spaces the text holds.
    enum class LineBreaks { AnyLineEnd, CarriageReturnOnly };
    void SetLineBreaks(LineBreaks breaks);

    // The text as it was set, line ends and all.
    QString Text() const;
    void SetText(const QString& t);
    // The text as it is drawn: '\n' where a line breaks.
    QString DrawnText() const { return text(); }
    bool Multiline() const { return wordWrap(); }
    void SetMultiline(bool on) { setWordWrap(on); }

    // Whether the label draws its text in color with the palette it inherits
    // (enabled, its window active or not), having none of its own. If so it
    // keeps that palette, sparing a palette of its own, and looks from then on
    // as if color were its own palette's text colour (WindowText, Text and
    // ButtonText in every group): when it is disabled, or inherits a palette
    // that draws in another colour, it takes that palette. A palette given to
    // it later replaces this one, as it would replace the other.
    bool InheritTextColor(const QColor& color);

protected:
    void ApplyDesign(const ControlRecord& record) override;
    void changeEvent(QEvent* event) override;

private:
    void Show();

    QString text_;   // as set
    QString drawn_;  // as handed to QLabel
    LineBreaks breaks_ = LineBreaks::AnyLineEnd;
    QColor inheritedText_; // the text colour the inherited palette must draw in
};

} // namespace framework
