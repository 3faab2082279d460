/*
 * Reads the two table-text options from the list's design record after the base design is applied;
 * a record without them leaves both off.
 */
#include "shell/ListBoxSerializable.h"

ListBoxSerializable::ListBoxSerializable(QWidget* parent) : framework::Listbox(parent) {}

void ListBoxSerializable::ApplyDesign(const framework::ControlRecord& record) {
    framework::Listbox::ApplyDesign(record);
    saveHeadings_ = record.extra.value(QStringLiteral("SaveHeadings"), false).toBool();
    variableColumnCount_ = record.extra.value(QStringLiteral("VariableColumnCount"), false).toBool();
}
