#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "framework/Window.h"
#include "shell/EditableListbox.h"
#include "support/TestSupport.h"

namespace {

// The random-variable list of the questionnaire settings window: two columns,
// the second editable.
class EditableListboxTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        framework::WindowDesign design;
        design.title = "Variables";
        design.width = 320;
        design.height = 200;
        design.controls = {framework::List("RandomVariables", {10, 10, 300, 180}, 2)
                               .Editable({1})
                               .Make([](QWidget* parent) { return new EditableListbox(parent); })};
        window_ = std::make_unique<framework::Window>("wndVariables", design);
        list_ = window_->Get<EditableListbox>("RandomVariables");
        for (int row = 0; row < 5; ++row) list_->AddCells({QString("var%1").arg(row), QString::number(row)});
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        SeamTest::TearDown();
    }

    void ClickRow(int row, int column = 0) {
        const QRect cell = list_->visualRect(list_->model()->index(row, column));
        const QPoint at = cell.topLeft() + QPoint(3, 2);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), list_->viewport()->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list_->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), list_->viewport()->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list_->viewport(), &release);
    }

    // The colour in the middle of a row's second half, away from the text.
    QRgb RowColour(int row) {
        const QRect cell = list_->visualRect(list_->model()->index(row, 0));
        const QImage image = list_->viewport()->grab().toImage();
        return image.pixel(list_->viewport()->width() - 4, cell.center().y()) | 0xFF000000u;
    }

    std::unique_ptr<framework::Window> window_;
    EditableListbox* list_ = nullptr;
};

TEST_F(EditableListboxTest, AClickedRowBecomesMyIndexBeforeTheHandlerRuns) {
    EXPECT_EQ(list_->MyIndex, -1);
    QList<QList<int>> seen;
    list_->CellClick = [this, &seen](int row, int column, int x, int y) {
        seen.append({row, column, x, y, list_->MyIndex});
    };
    ClickRow(2);
    EXPECT_EQ(list_->MyIndex, 2);
    EXPECT_EQ(seen, (QList<QList<int>>{{2, 0, 3, 2, 2}}));
    // The list's own handling follows: the row is selected.
    EXPECT_EQ(list_->ListIndex(), 2);

    // Rows removed or added leave it alone.
    list_->RemoveRow(4);
    list_->AddCells({"extra", "9"});
    EXPECT_EQ(list_->MyIndex, 2);
}

TEST_F(EditableListboxTest, ACellTakingTheFocusBecomesMyIndex) {
    QList<QList<int>> seen;
    list_->CellGotFocus = [this, &seen](int row, int column) { seen.append({row, column, list_->MyIndex}); };
    list_->EditCell(3, 1);
    EXPECT_EQ(list_->MyIndex, 3);
    EXPECT_EQ(seen, (QList<QList<int>>{{3, 1, 3}}));
}

// A handler that changes the list commits the cell being edited; the cell that
// has just taken the focus opens again, so the author's keys go into it.
TEST_F(EditableListboxTest, ACellTakingTheFocusStaysOpenWhenItsHandlerChangesTheList) {
    list_->CellGotFocus = [this](int row, int) { list_->SetCell(row, 0, QStringLiteral("chosen")); };
    list_->EditCell(3, 1);
    EXPECT_TRUE(list_->Editing());
    QTest::keyClick(window_->focusWidget(), Qt::Key_7);
    EXPECT_EQ(list_->Row(3), QStringList({"chosen", "7"}));
    EXPECT_TRUE(list_->Editing());
}

TEST_F(EditableListboxTest, TheRowOfMyIndexIsTinted) {
    const QRgb tint = EditableListbox::kTint;
    for (int row = 0; row < 5; ++row) EXPECT_NE(RowColour(row), tint) << row;
    ClickRow(1);
    list_->SetListIndex(-1);  // away from the selection colour
    EXPECT_EQ(RowColour(1), tint);
    EXPECT_NE(RowColour(2), tint);
    ClickRow(3);
    list_->SetListIndex(-1);
    EXPECT_NE(RowColour(1), tint);
    EXPECT_EQ(RowColour(3), tint);
    // A MyIndex past the last row tints nothing.
    list_->DeleteAllRows();
    list_->AddCells({"only", "1"});
    EXPECT_NE(RowColour(0), tint);
}

} // namespace
