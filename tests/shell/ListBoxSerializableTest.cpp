/*
 * Tests of ListBoxSerializable and of the DictionaryUtils text round trip for lists. The
 * "SaveHeadings" and "VariableColumnCount" extras in a window design turn on the two flags of the
 * same names. With both flags on, ListBoxToString writes the headings as a first row, and
 * StringToListBox takes its headings and column count from that text. A plain Listbox instead
 * reads every line as data and keeps its own column count.
 */
#include <gtest/gtest.h>

#include "document/DictionaryUtils.h"
#include "framework/Window.h"
#include "shell/ListBoxSerializable.h"
#include "support/TestSupport.h"

namespace {

// Row separator in the written text.
const QString R = QString(QChar(5));
// Cell separator within a row.
const QString C = QString(QChar(4));

// A window holding the iteration-data list as the section editor designs it, and
// a plain list beside it.
framework::WindowDesign Design() {
    framework::WindowDesign design;
    design.title = "Lists";
    design.controls = {
        framework::List("lstIterationData", {10, 10, 300, 120}, 2)
            .Headings({"Word", "Colour"})
            .Extra("SaveHeadings", true)
            .Extra("VariableColumnCount", true)
            .Make([](QWidget* parent) { return new ListBoxSerializable(parent); }),
        framework::List("lstPlain", {10, 140, 300, 120}, 2),
    };
    return design;
}

TEST(ListBoxSerializable, TheDesignSetsBothFlags) {
    framework::Window window("wndLists", Design());
    const auto* list = window.Get<ListBoxSerializable>("lstIterationData");
    EXPECT_TRUE(list->SaveHeadings());
    EXPECT_TRUE(list->VariableColumnCount());
    // Built outside a design, the list has both flags off.
    ListBoxSerializable bare(nullptr);
    EXPECT_FALSE(bare.SaveHeadings());
    EXPECT_FALSE(bare.VariableColumnCount());
}

TEST(ListBoxSerializable, TableTextCarriesTheHeadingsAndTheColumnCount) {
    framework::Window window("wndLists", Design());
    auto* list = window.Get<ListBoxSerializable>("lstIterationData");
    list->SetColumnCount(3);
    list->SetHeading(0, "Word");
    list->SetHeading(1, "Colour");
    list->SetHeading(2, "Size");
    list->AddCells({"apple", "red", "small"});
    list->AddCells({"sky", "blue", "large"});
    const QString text = DictionaryUtils::ListBoxToString(list);
    // The heading row comes first, followed by one line per row, with no trailing separator.
    EXPECT_EQ(text, "Word" + C + "Colour" + C + "Size" + R + "apple" + C + "red" + C + "small" + R + "sky" + C + "blue" +
                        C + "large");

    // Read back into a list of another column count: the written count and headings return.
    framework::Window other("wndLists", Design());
    auto* target = other.Get<ListBoxSerializable>("lstIterationData");
    ASSERT_EQ(target->ColumnCount(), 2);
    // This stale row is replaced by the rows read in.
    target->AddCells({"stale", "row"});
    DictionaryUtils::StringToListBox(text, target);
    EXPECT_EQ(target->ColumnCount(), 3);
    // Only the two data rows count; the heading line becomes headings, not a row.
    EXPECT_EQ(target->ListCount(), 2);
    EXPECT_EQ(target->Heading(2), "Size");
    EXPECT_EQ(target->Row(1), (QStringList{"sky", "blue", "large"}));

    // A plain list writes no heading row and keeps its column count when read.
    auto* plain = other.Get<framework::Listbox>("lstPlain");
    DictionaryUtils::StringToListBox(text, plain);
    EXPECT_EQ(plain->ColumnCount(), 2);
    EXPECT_EQ(plain->ListCount(), 3);
    // The heading line is read as an ordinary first row, and its third cell is dropped to fit two
    // columns.
    EXPECT_EQ(plain->Row(0), (QStringList{"Word", "Colour"}));
    // Three rows and no heading row give exactly two row separators.
    EXPECT_EQ(DictionaryUtils::ListBoxToString(plain).count(R), 2);
}

} // namespace
