#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "editor/StructureList.h"

namespace editortest {

// Selects the rows of those keys ("1", "1,2"), the first one current, as the
// author's clicks do (a press records the selection in the focus flags).
inline void SelectRows(StructureList& list, const QStringList& keys) {
    list.SetListIndex(-1);
    for (const QString& key : keys) {
        int row = 0;
        while (row < list.ListCount() && list.RowKey(row) != key) ++row;
        ASSERT_LT(row, list.ListCount()) << key.toStdString();
        list.SetSelected(row, true);
    }
    list.MouseDown();
}

} // namespace editortest
