#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

// Base of the small dialogs built from a fixed design: controls placed at their
// designed pixel positions without layouts, labels and buttons in the system font
// at 12 points. Return pushes the default button. Escape pushes the cancel button
// and does nothing when there is none; a window-manager close calls
// ClosedWithoutButton, which hides the window unless a subclass answers otherwise.
class DesignedDialog : public QDialog {
public:
    // width x height; resizable dialogs start at that size, the others keep it.
    DesignedDialog(QWidget* parent, const QString& title, int width, int height, bool resizable,
                   Qt::WindowFlags buttons);

    // The control pushed by Escape; none until SetCancelButton.
    void SetCancelButton(QPushButton* button) { cancelButton_ = button; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    virtual void ClosedWithoutButton();

    QPushButton* AddButton(const QString& name, const QRect& place, const QString& caption);
    // A label, black and left-aligned; one line or wrapped over several.
    QLabel* AddLabel(const QString& name, const QRect& place, const QString& text, bool bold, bool wrapped);
    // A picture centred in its well; an empty well for a null picture.
    QLabel* AddImageWell(const QString& name, const QRect& place, const QPixmap& picture);

private:
    QPushButton* cancelButton_ = nullptr;
};
