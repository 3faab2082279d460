#pragma once

#include <QLabel>

#include "framework/Control.h"

namespace framework {

// Static text, plain (never rich text); wrapped over several lines when multiline.
class Label : public QLabel, public Control {
public:
    explicit Label(QWidget* parent);

    QWidget* Widget() override { return this; }

    // CR line ends, as the program's texts have them.
    QString Text() const;
    void SetText(const QString& t);
    bool Multiline() const { return wordWrap(); }
    void SetMultiline(bool on) { setWordWrap(on); }

protected:
    void ApplyDesign(const ControlRecord& record) override;
};

} // namespace framework
