#pragma once

#include <QComboBox>
#include <functional>

#include "framework/Control.h"

namespace framework {

// A pop-up menu of text rows; ListIndex is the chosen row (-1 none) and Text its
// text. Change is raised whenever the choice changes, by the author or by code.
// Rows count from 0; indexes outside the list throw OutOfBoundsException.
class PopupMenu : public QComboBox, public Control {
public:
    explicit PopupMenu(QWidget* parent);

    QWidget* Widget() override { return this; }

    int ListCount() const { return count(); }
    QString List(int row) const;
    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();

    int ListIndex() const { return currentIndex(); }
    // -1 clears the choice; other rows outside the list throw.
    void SetListIndex(int row);
    // The chosen row's text; empty without a choice.
    QString Text() const { return currentIndex() < 0 ? QString() : itemText(currentIndex()); }

    std::function<void()> Change;

protected:
    void ApplyDesign(const ControlRecord& record) override;
};

} // namespace framework
