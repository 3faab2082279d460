#pragma once

// Gestures the dialog tests make as a person would (a click into a list cell,
// from support/WindowDriver.h, a condition added through a condition list's
// "+"), what a run window shows of an item, and what a test run wrote to its
// session file.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "framework/Canvas.h"
#include "framework/ChooserSeam.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MoviePlayer.h"
#include "framework/TestSeams.h"
#include "runtime/wndQuestionnaire.h"
#include "settings_dialogs/ConditionList.h"
#include "support/WindowDriver.h"

namespace dialogtest {

using testsupport::ClickCell;

// A list's rows, each as the texts of its cells.
inline QList<QStringList> Rows(const framework::Listbox* list) {
    QList<QStringList> rows;
    for (int r = 0; r < list->ListCount(); ++r) rows << list->Row(r);
    return rows;
}

// Adds a condition with the dialog's "+", types its title and value and picks
// its operator (op, as "<=") from the cell's menu.
inline void AddCondition(testsupport::WindowDriver& d, const QString& list, const QString& title, const QString& op,
                         const QString& value) {
    auto* conditions = d.Window().Get<framework::Listbox>(list);
    d.Push(QStringLiteral("btnAdd"));
    const int row = conditions->ListCount() - 1;
    d.EditCell(list, row, 0, title).EditCell(list, row, 2, value);
    for (const QString& caption : ConditionList::OperatorCaptions())
        if (caption.section(QLatin1Char(' '), 0, 0) == op) framework::TestChooser().QueuePopupChoice(caption);
    ClickCell(conditions, row, 1);
}

// Item item (from 0) of the page has controls: its conditions let it in.
inline bool Included(const wndQuestionnaire& run, int item) {
    return run.ItemRangeStarts[item + 1] > run.ItemRangeStarts[item];
}
// The first control of item item is visible.
inline bool Visible(const wndQuestionnaire& run, int item) {
    return run.ControlAt(run.ItemRangeStarts[item])->Visible();
}

inline // What a page of the run shows: labels' texts, pictures' sizes and clips' names.
QStringList Shown(const wndQuestionnaire& w) {
    QStringList shown;
    for (framework::Control* c : w.TempControls) {
        if (auto* label = dynamic_cast<framework::Label*>(c)) shown << "label " + label->Text();
        if (auto* canvas = dynamic_cast<framework::Canvas*>(c); canvas && !canvas->Backdrop().isNull())
            shown << QStringLiteral("picture %1x%2").arg(canvas->Backdrop().width()).arg(canvas->Backdrop().height());
        if (auto* player = dynamic_cast<framework::MoviePlayer*>(c)) shown << "movie " + player->MovieFile().Name();
    }
    return shown;
}

// A session file: its lines, separated by CR, and the fields of its three lines,
// separated by TAB: "Columns:" and the columns, "Choices:", and "Values:".
struct Session {
    QList<QByteArray> lines;
    QList<QByteArray> columns, choices, values;

    // Where column stands among the fields of a line, or -1.
    qsizetype Column(const char* column) const { return columns.indexOf(QByteArray(column)); }
    // The value of column, or "<no column>".
    QByteArray Value(const char* column) const {
        const qsizetype at = Column(column);
        return at < 0 ? QByteArray("<no column>") : values.value(at);
    }
};

inline Session ReadSession(const QByteArray& bytes) {
    Session s;
    s.lines = bytes.split('\r');
    if (s.lines.size() > 0) s.columns = s.lines[0].split('\t');
    if (s.lines.size() > 1) s.choices = s.lines[1].split('\t');
    if (s.lines.size() > 2) s.values = s.lines[2].split('\t');
    return s;
}

} // namespace dialogtest
