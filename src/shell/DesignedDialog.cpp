/*
 * Builds modal dialogs from a fixed design. The constructor sets the title, frame buttons and
 * size, and the Add helpers create children at absolute rectangles in a 12-point font. Escape is
 * routed to the registered cancel button, and reject to ClosedWithoutButton.
 */
#include "shell/DesignedDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QFont DesignFont(const QWidget& control, bool bold) {
    QFont font = control.font();
    // Always 12 points, whatever the control's own font size; the family stays the control's own.
    font.setPointSize(12);
    font.setBold(bold);
    return font;
}

} // namespace

DesignedDialog::DesignedDialog(QWidget* parent, const QString& title, int width, int height, bool resizable,
                               Qt::WindowFlags buttons)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons) {
    setWindowTitle(title);
    setModal(true);
    setSizeGripEnabled(false);
    if (resizable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void DesignedDialog::reject() { ClosedWithoutButton(); }

void DesignedDialog::ClosedWithoutButton() { hide(); }

void DesignedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ != nullptr && cancelButton_->isEnabled()) cancelButton_->click();
        // Accepted even with no enabled cancel button, so QDialog's own Escape handling never
        // rejects the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton* DesignedDialog::AddButton(const QString& name, const QRect& place, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setFont(DesignFont(*button, false));
    // Not auto-default, so focusing a button does not make it take Return.
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

QLabel* DesignedDialog::AddLabel(const QString& name, const QRect& place, const QString& text, bool bold,
                                 bool wrapped) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(DesignFont(*label, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setWordWrap(wrapped);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLabel* DesignedDialog::AddImageWell(const QString& name, const QRect& place, const QPixmap& picture) {
    auto* well = new QLabel(this);
    well->setObjectName(name);
    well->setAlignment(Qt::AlignCenter);
    well->setPixmap(picture);
    well->setGeometry(place);
    return well;
}
