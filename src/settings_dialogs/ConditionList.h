#pragma once

#include <QStringList>
#include <memory>

#include "framework/Listbox.h"
#include "framework/MenuItem.h"

// The list in which an author writes the conditions that include or skip a
// section or an item: one row per condition, with the column title under which
// the tested answer is recorded, an operator and the value(s) to compare it with.
// Its table text (no heading row, no escaping) is what the runtime's condition
// test reads under "Conditions".
//
// The list makes its own three columns, "Column Title", "Condition" and
// "Value(s)", at 40%, 20% and 40% of its width. A click into a title or value
// cell opens it for typing; a click into an operator cell selects the row (the
// owner's Change runs) and pops up the six operators, of which the chosen one's
// symbol goes into the cell. The operator cell is never typed into. The owning
// window's "+" and "-" call AddCondition and RemoveCondition.
class ConditionList : public framework::Listbox {
public:
    explicit ConditionList(QWidget* parent);

    // The captions of the operator menu, in menu order; the stored operator is a
    // caption's text up to its first blank.
    static const QStringList& OperatorCaptions();

    // Sets the columns and headings and builds the operator menu.
    void Event_Open();
    // A click in a cell (x, y in the cell's pixels); false: the list's own
    // handling (selection, editing) goes on.
    bool Event_CellClick(int row, int column, int x, int y);
    // Appends "Edit column", "=", "Edit value"; the selection stays as it was.
    void AddCondition();
    // Removes the selected row, if any, and leaves no row selected.
    void RemoveCondition();
    // Pops up the operator menu at the mouse; a chosen operator goes into the
    // selected row. Dismissing the menu changes nothing.
    void ShowConditionMenu();

    // The operator menu, one entry per operator.
    const framework::MenuItem* ConditionMenu() const { return conditionMenu_.get(); }

protected:
    void ApplyDesign(const framework::ControlRecord& record) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpColumns();
    void ApplyColumnWidths();

    std::unique_ptr<framework::MenuItem> conditionMenu_;
};
