// Only the text control that has the focus shows its selection: the dialogs select
// the whole text of every field they fill, and a highlighted field that does not
// receive the keys made the author type into nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

class TextSelectionTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        window.resize(300, 200);
        first = new TextField(&window);
        first->setGeometry(10, 10, 200, 24);
        second = new TextField(&window);
        second->setGeometry(10, 44, 200, 24);
        area = new TextArea(&window);
        area->setGeometry(10, 78, 200, 80);
        for (TextField* field : {first, second}) {
            field->SetText(QStringLiteral("WWWWWWWWWW"));
            field->SelectAll();
        }
        area->SetText(QStringLiteral("WWWWWWWWWW\rWWWWWWWWWW"));
        area->SelectAll();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Whether the control shows any pixel of colour.
    static bool Shows(QWidget* control, const QColor& colour) {
        const QImage image = control->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }
    // Whether the control shows any pixel of the desktop's selection colour.
    static bool Highlighted(QWidget* control) {
        return Shows(control, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    }

    QWidget window;
    TextField* first = nullptr;
    TextField* second = nullptr;
    TextArea* area = nullptr;
};

} // namespace

TEST_F(TextSelectionTest, OnlyTheControlWithTheFocusShowsItsSelection) {
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    EXPECT_TRUE(Highlighted(first));
    // Still selected, as the dialog left it, but not shown so.
    EXPECT_EQ(second->SelLength(), 10);
    EXPECT_FALSE(Highlighted(second));
    EXPECT_FALSE(Highlighted(area));

    // Tab by Tab, as the author moves on: the highlight goes with the keys.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(Highlighted(first));
    EXPECT_TRUE(Highlighted(second));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(area->hasFocus());
    area->SelectAll();
    EXPECT_FALSE(Highlighted(second));
    EXPECT_TRUE(Highlighted(area));
}

TEST_F(TextSelectionTest, AnUnfocusedSelectionIsDrawnInTheFieldsOwnTextColour) {
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    second->SetTextColor(QColor(200, 0, 0));
    EXPECT_TRUE(Shows(second, QColor(200, 0, 0)));
    EXPECT_FALSE(Highlighted(second));
    // Nor does a disabled field show its selection: it looks as it would with
    // nothing selected.
    second->setEnabled(false);
    const QImage selected = second->grab().toImage();
    second->SetSelLength(0);
    EXPECT_EQ(second->grab().toImage(), selected);
}
