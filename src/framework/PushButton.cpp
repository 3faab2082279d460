/*
 * Adapts QPushButton as a Control. Every click, from the person or from Push, raises Action
 * through one connection. ApplyDesign takes the caption, the default flag and the cancel flag from
 * the design record.
 */
#include "framework/PushButton.h"

#include <QStyle>
#include <QStyleOptionButton>

#include "framework/ControlEvents.h"

namespace framework {

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    // Without this, a button with focus in a dialog would take Return as if it were the default.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(Action); });
}

void PushButton::Push() {
    // A disabled button does nothing here, and ChangeByCode is not entered.
    if (isEnabled()) ChangeByCode([this] { click(); });
}

int PushButton::WidthFor(const QString& caption) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = caption;
    if (isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    // What the frame takes off either side of the room for the caption.
    constexpr int kWide = 1000;
    option.rect = QRect(0, 0, kWide, height());
    // The contents rect of a 1000-pixel-wide button shows what the frame takes: a contents width
    // of 988 means 12 pixels of frame.
    const int frames = kWide - style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    // Measured as shown, so the & of a mnemonic is not counted.
    return fontMetrics().size(Qt::TextShowMnemonic, caption).width() + margin + frames;
}

void PushButton::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    setText(record.caption);
    setDefault(record.isDefault);
    cancel_ = record.isCancel;
}

} // namespace framework
