/*
 * Tests ListBoxTable, a grid of string cells whose rows are as wide as its column count. Rows can
 * be added whole or cell by cell: surplus cells are dropped and missing ones read as empty
 * strings. Cell access checks the row and the column, heading access checks the column, and any
 * index out of range throws OutOfBoundsException. The column count is kept between one and
 * kMaxListColumns, and headings survive both resizing and row deletion.
 */
#include <gtest/gtest.h>

#include "framework/ListBoxTable.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

using framework::ListBoxTable;

TEST(ListBoxTable, RowsHoldOneCellPerColumn) {
    ListBoxTable lb(3);
    EXPECT_EQ(lb.ColumnCount(), 3);
    EXPECT_EQ(lb.ListCount(), 0);
    EXPECT_FALSE(lb.SaveHeadings());
    EXPECT_FALSE(lb.VariableColumnCount());

    lb.AddRow("a");
    // Four cells go into a three-column table, so "surplus" is dropped and row 1 holds b, c and d.
    lb.AddCells({"b", "c", "d", "surplus"});
    lb.AddCells({"e"});
    ASSERT_EQ(lb.ListCount(), 3);
    EXPECT_EQ(lb.Cell(0, 0), "a");
    EXPECT_EQ(lb.Cell(0, 2), "");
    EXPECT_EQ(lb.Cell(1, 2), "d");
    EXPECT_EQ(lb.Cell(2, 1), "");
    lb.SetCell(2, 2, "f");
    lb.SetHeading(1, "H");
    EXPECT_EQ(lb.Cell(2, 2), "f");
    EXPECT_EQ(lb.Heading(1), "H");

    lb.SetColumnCount(2);
    EXPECT_EQ(lb.ColumnCount(), 2);
    EXPECT_THROW(lb.Cell(1, 2), framework::OutOfBoundsException);
    // Going from two columns back to four pads each row and the heading list with empty strings.
    // Headings below the cut, such as heading 1, keep their text.
    lb.SetColumnCount(4);
    EXPECT_EQ(lb.Cell(1, 2), "");    // cut cells do not come back
    EXPECT_EQ(lb.Heading(3), "");
    EXPECT_EQ(lb.Heading(1), "H");

    // DeleteAllRows clears only the rows. The column count and the headings set earlier stay.
    lb.DeleteAllRows();
    EXPECT_EQ(lb.ListCount(), 0);
    EXPECT_EQ(lb.ColumnCount(), 4);
    EXPECT_EQ(lb.Heading(1), "H");
}

TEST(ListBoxTable, IndexesOutsideTheListThrow) {
    ListBoxTable lb(2);
    lb.AddRow("x");
    EXPECT_THROW(lb.Cell(1, 0), framework::OutOfBoundsException);
    EXPECT_THROW(lb.Cell(-1, 0), framework::OutOfBoundsException);
    EXPECT_THROW(lb.Cell(0, 2), framework::OutOfBoundsException);
    EXPECT_THROW(lb.SetCell(0, -1, "y"), framework::OutOfBoundsException);
    EXPECT_THROW(lb.Heading(2), framework::OutOfBoundsException);
    EXPECT_THROW(lb.SetHeading(-1, "y"), framework::OutOfBoundsException);
}

TEST(ListBoxTable, ColumnCountStaysWithinBounds) {
    // A column count of zero is raised to one, the same floor that SetColumnCount applies to -5
    // below.
    ListBoxTable lb(0);
    EXPECT_EQ(lb.ColumnCount(), 1);
    lb.SetColumnCount(-5);
    EXPECT_EQ(lb.ColumnCount(), 1);
    lb.SetColumnCount(framework::kMaxListColumns + 1);
    EXPECT_EQ(lb.ColumnCount(), framework::kMaxListColumns);
    lb.SetSaveHeadings(true);
    lb.SetVariableColumnCount(true);
    EXPECT_TRUE(lb.SaveHeadings());
    EXPECT_TRUE(lb.VariableColumnCount());
}
