// The editor's structure list over a document: its rows, the expanded states it
// keeps in the document, the selection and its queries, the drags that reorder
// sections and items, and the list following the document's changes.

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <functional>

#include "document/StructureFixture.h"
#include "editor/StructureList.h"
#include "editor/StructureModel.h"
#include "framework/Window.h"
#include "support/ShownDocument.h"
#include "support/ShownReport.h"

namespace shown = testsupport::shown;

namespace {

using structuretest::Build;
using structuretest::Layout;
using structuretest::Shown;

class StructureListTest : public structuretest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(962, 481);
        list = new StructureList(host.get());
        list->setGeometry(0, 0, 962, 481);
        list->SetDocument(doc.get());
        list->Rebuilt = [this] { ++rebuilds; };
    }
    void TearDown() override {
        host.reset();
        DocumentTest::TearDown();
    }

    // A document of that layout (StructureFixture.h), focused nowhere, its
    // state taken as the latest undo snapshot, shown in the list.
    void Show(const QString& layout) {
        Build(*doc, layout);
        doc->FocusItem(-1, -1);
        shown::UndoSave(*doc);
        list->UpdateList();
    }

    // Each row on show: its key, then "+" for an expanded section row, "-" for a
    // collapsed one, then its first two columns.
    QStringList Rows() const {
        QStringList rows;
        for (int r = 0; r < list->ListCount(); ++r) {
            QString mark;
            if (list->RowIsFolder(r)) mark = list->Expanded(r) ? "+" : "-";
            rows << list->RowKey(r) + mark + " " + list->Cell(r, 0) + "|" + list->Cell(r, 1);
        }
        return rows;
    }

    std::unique_ptr<QWidget> host;
    StructureList* list = nullptr;
    int rebuilds = 0;
};

TEST_F(StructureListTest, RowsShowTheDocumentAsAnOutline) {
    Show("P Q*:a,b,-note R:c S*");
    EXPECT_EQ(Rows(), QStringList({"0- P|", "1+ Q|", "1,0 Text|a", "1,1 Text|b", "1,2 Text|", "2- R|", "3+ S|"}));
    // Descriptions are the document's; the headings are the list's.
    EXPECT_EQ(list->Cell(1, 2), doc->Sections[1]->Description);
    EXPECT_EQ(list->Cell(3, 2), doc->Sections[1]->Items[1]->Description);
    EXPECT_FALSE(doc->Sections[1]->Items[1]->Description.isEmpty());
    const QStringList headings = {"Item Type", "Column", "Description", "Info"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    EXPECT_TRUE(list->isColumnHidden(3));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(list->ListIndex(), -1);

    // A document without sections shows no rows, and is rebuilt all the same.
    Show("");
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(StructureListTest, ExpandingAndCollapsingKeepTheStateInTheDocumentWithoutChangingIt) {
    Show("A:a,b B*:c");
    const qint32 undo = doc->GetUndoCurrent();
    list->SetExpanded(0, true);
    EXPECT_TRUE(doc->Sections[0]->IsDisclosed());
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "0,0 Text|a", "0,1 Text|b", "1+ B|", "1,0 Text|c"}));
    list->SetListIndex(4);
    list->SetExpanded(3, false);
    EXPECT_EQ(doc->Sections[1]->GetSettings()->Lookup("disclosed"), "FALSE");
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "0,0 Text|a", "0,1 Text|b", "1- B|"}));
    // The hidden row is no longer selected.
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_FALSE(doc->Dirty);
    EXPECT_EQ(doc->GetUndoCurrent(), undo);

    // The state goes with the questionnaire and comes back with it.
    qDoc reopened;
    ASSERT_TRUE(shown::LoadFromBytes(reopened, doc->AsUtf8(), "form.qdx"));
    list->SetDocument(&reopened);
    list->UpdateList();
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "0,0 Text|a", "0,1 Text|b", "1- B|"}));
    list->SetDocument(doc.get());
    reopened.Close();
}

// The selection queries, for the selections the commands meet.
TEST_F(StructureListTest, SelectionQueriesReadTheCurrentRow) {
    Show("A B C*:p,q D*:r,s,t");  // rows: A B C p q D r s t
    struct Case {
        QList<int> rows;  // selected rows, the first made current
        int section, item;
        bool sectionSelected;
        QString currentSection, currentItem;  // titles and column names, "" for nil
    } cases[] = {
        {{}, -1, -1, false, "", ""},
        {{5}, 3, -1, true, "D", ""},
        {{8}, 3, 2, false, "D", "t"},
        {{4, 7}, 2, -1, false, "C", ""},
        {{7, 4}, 2, -1, false, "C", ""},  // the current row is the first selected, not the first clicked
    };
    for (const Case& c : cases) {
        list->SetListIndex(-1);
        for (int row : c.rows) list->SetSelected(row, true);
        SCOPED_TRACE(testing::Message() << "first selected " << (c.rows.isEmpty() ? -1 : c.rows.first()));
        EXPECT_EQ(list->SelCount(), c.rows.size());
        EXPECT_EQ(list->CurrentSectionIndex(), c.section);
        EXPECT_EQ(list->CurrentItemIndex(), c.item);
        EXPECT_EQ(list->IsSectionSelected(), c.sectionSelected);
        EXPECT_EQ(list->CurrentSection() ? list->CurrentSection()->Title : QString(), c.currentSection);
        EXPECT_EQ(list->CurrentItem() ? list->CurrentItem()->ColumnName : QString(), c.currentItem);
    }
}

// A mouse press records the selection in the focus flags; each rebuild selects
// the focused row again when it is on show.
TEST_F(StructureListTest, FocusCarriesTheSelectionAcrossRebuilds) {
    Show("A B C*:p,q D:r,s,t");  // rows: A B C p q D
    struct Case {
        QList<int> rows;
        QString selectedKey;  // after the press and a rebuild; "" for none
    } cases[] = {{{4}, "2,1"}, {{1}, "1"}, {{3, 4}, "2"}, {{}, ""}};
    for (const Case& c : cases) {
        list->SetListIndex(-1);
        for (int row : c.rows) list->SetSelected(row, true);
        list->MouseDown();
        list->UpdateList();
        EXPECT_EQ(list->ListIndex() < 0 ? QString() : list->RowKey(list->ListIndex()), c.selectedKey);
        EXPECT_LE(list->SelCount(), 1);
    }

    // A focused item in a collapsed section leaves the rebuilt list without a
    // selection until the author opens that section.
    doc->FocusItem(3, 2);
    list->UpdateList();
    EXPECT_EQ(list->ListIndex(), -1);
    list->SetExpanded(5, true);
    EXPECT_EQ(list->RowKey(list->ListIndex()), "3,2");
    EXPECT_EQ(list->SelCount(), 1);
}

// The gestures as a person makes them: a press into the list, a click on the
// edit icon, a double click, backspace.
TEST_F(StructureListTest, ClicksAndKeysRaiseTheWindowsCommands) {
    host->show();
    Show("A*:a,b B");
    QStringList raised;
    list->EditSelected = [&] { raised << "edit " + list->RowKey(list->ListIndex()); };
    list->DeleteSelection = [&](bool shift) {
        raised << "delete " + QString::number(list->SelCount()) + (shift ? " shift" : "");
    };
    auto press = [&](int row, int x, QEvent::Type type = QEvent::MouseButtonPress) {
        const QRect rect = list->visualRect(list->model()->index(0, 0));
        const int y = rect.center().y() + row * rect.height();
        QMouseEvent event(type, QPointF(x, y), list->viewport()->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), list->viewport()->mapToGlobal(QPointF(x, y)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    };
    const int iconX = list->columnWidth(0) - 5;
    const int textX = list->columnWidth(0) - 40;

    press(1, textX);  // selects row 1 only
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_TRUE(raised.isEmpty());
    press(2, iconX);  // the edit icon of another row: it becomes the selection, then is edited
    EXPECT_EQ(raised, QStringList({"edit 0,1"}));
    // Each press first recorded the selection as it stood.
    EXPECT_TRUE(doc->Sections[0]->Items[0]->Focus);
    press(3, textX);
    EXPECT_TRUE(doc->Sections[0]->Items[1]->Focus);
    press(3, textX, QEvent::MouseButtonDblClick);
    EXPECT_EQ(raised.last(), "edit 1");

    // Keys: forward delete does nothing; backspace (with or without Shift, which
    // the window reads to skip its question) deletes; Return edits the selected row.
    raised.clear();
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Backspace, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(raised, QStringList({"delete 1", "delete 1 shift", "edit 1", "edit 1"}));
    // Return with no row selected edits nothing.
    raised.clear();
    list->SetListIndex(-1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(StructureListTest, RowsArePaintedInTheirColours) {
    Show("A B C D E");
    list->SetListIndex(3);
    list->SetSelected(1, true);
    const QColor current(80, 80, 80), selected(120, 120, 120), even(255, 255, 255), odd(240, 240, 255);
    // Row 1 is current: the first selected row.
    EXPECT_EQ(list->RowColor(1), current);
    EXPECT_EQ(list->RowColor(3), selected);
    EXPECT_EQ(list->RowColor(0), even);
    EXPECT_EQ(list->RowColor(2), even);
    EXPECT_EQ(list->RowColor(4), even);
    list->SetSelected(1, false);
    list->SetSelected(3, false);
    EXPECT_EQ(list->RowColor(3), odd);
    EXPECT_EQ(list->RowTextColor(3), QColor(0, 0, 0));
    list->SetSelected(3, true);
    EXPECT_EQ(list->RowTextColor(3), QColor(255, 255, 255));

    // On screen, in the description column, clear of any text.
    host->show();
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    list->viewport()->render(&image);
    const int x = list->viewport()->width() - 3;
    for (int row : {0, 3, 4}) {
        const QRect rect = list->visualRect(list->model()->index(row, 2));
        EXPECT_EQ(QColor(image.pixel(x, rect.center().y())), row == 3 ? current : row % 2 ? odd : even) << row;
    }
}

// Each drop: the layout before, the row dragged, the gap it is dropped into
// (0: above the first row, the number of rows: below the last) and the layout
// the document has afterwards.
TEST_F(StructureListTest, DroppingARowMovesItInTheDocumentWithOneSnapshot) {
    struct Case {
        const char* before;
        int row, gap;
        const char* after;
    } cases[] = {
        {"A*:a,b,c,d", 4, 1, "A*:d,a,b,c"},               // an item to just below its section: first
        {"A*:a,b,c,d", 1, 4, "A*:b,c,a,d"},               // an item down: after the row above the drop
        {"A*:a,b B*:x,y", 1, 5, "A*:b B*:x,a,y"},         // into another section, after the item above
        {"A*:a B:x", 1, 3, "A* B*:x,a"},                  // onto a collapsed section: last, and it opens
        {"A*:a,b B*:x,y", 4, 0, "A*:x,a,b B*:y"},         // at the very top: first of the first section
        {"A B C", 2, 0, "C A B"},                         // the last section to the top
        {"A B C", 0, 2, "B A C"},                         // a section down: after the row above
        {"A B C", 0, 3, "B C A"},                         // below the last row
        {"A B*:x,y C", 4, 1, "A C B*:x,y"},               // a section up past an open one
        {"A*:a,b B", 0, 2, "A*:a,b B"},                   // a section onto its own items: stays
        {"A*:a,b", 1, 1, "A*:a,b"},                       // an item in place
        {"A*:a,b", 2, 3, "A*:a,b"},                       // an item just below itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " row " << c.row << " gap " << c.gap);
        Show(c.before);
        const qint32 undo = doc->GetUndoCurrent();
        const int rebuildsBefore = rebuilds;
        list->SetListIndex(c.row);
        ASSERT_TRUE(list->DragRow(c.row));
        list->DropAtGap(c.gap);
        EXPECT_EQ(Layout(*doc), c.after);
        EXPECT_TRUE(structuretest::BackReferencesHold(*doc));
        // Marked changed, rebuilt once, one snapshot that undo steps back over.
        EXPECT_TRUE(doc->Dirty);
        EXPECT_EQ(rebuilds, rebuildsBefore + 1);
        EXPECT_EQ(doc->GetUndoCurrent(), undo + 1);
        for (int r = 0; r < list->ListCount(); ++r) {
            int s = list->RowKey(r).section(',', 0, 0).toInt();
            ASSERT_LT(s, doc->Sections.size());
        }
        shown::Undo(*doc);
        EXPECT_EQ(Layout(*doc), c.before);
        shown::UndoRedo(*doc);
        EXPECT_EQ(Layout(*doc), c.after);
        EXPECT_TRUE(Shown().isEmpty());
    }
}

TEST_F(StructureListTest, RefusedDragsAndDropsChangeNothing) {
    Show("A*:a,b B");
    // Several rows, or none, are never dragged.
    list->RowBeingDragged = 7;
    list->SetListIndex(1);
    list->SetSelected(2, true);
    EXPECT_FALSE(list->DragRow(1));
    list->SetListIndex(-1);
    EXPECT_FALSE(list->DragRow(0));
    EXPECT_EQ(list->RowBeingDragged, 7);

    // A drop that did not start in this list is refused.
    list->SetListIndex(1);
    ASSERT_TRUE(list->DragRow(1));
    QMimeData data;
    data.setData(StructureModel::kMimeType, "0,0;");
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(Layout(*doc), "A*:a,b B");
    EXPECT_FALSE(doc->Dirty);

    // Rows that no longer match the document (it changed without a rebuild):
    // the move is refused with a message and the document stays as it was.
    const qint32 undo = doc->GetUndoCurrent();
    doc->Sections[0]->TakeItem(1);
    doc->Sections[0]->TakeItem(0);
    list->SetListIndex(2);
    ASSERT_TRUE(list->DragRow(2));
    list->DropAtGap(4);
    EXPECT_EQ(Shown(), QStringList({"Exception|qDoc.Move: parameters are out of range."}));
    EXPECT_EQ(Layout(*doc), "A* B");
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "1- B|"}));
    // As every drop, it still counts as a change with its snapshot.
    EXPECT_TRUE(doc->Dirty);
    EXPECT_EQ(doc->GetUndoCurrent(), undo + 1);

    // A snapshot that cannot be written: the move stands and the author is told.
    Show("A*:a,b B");
    doc->Sections[0]->Items[0]->GetSettings()->Remove("ColumnName");
    framework::TestMessages().ClearRecorded();
    list->SetListIndex(3);
    ASSERT_TRUE(list->DragRow(3));
    EXPECT_NO_THROW(list->DropAtGap(0));
    EXPECT_EQ(Layout(*doc), "B A*:a,b");
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith("Exception|qDoc.UndoSave.\n")) << Shown()[0].toStdString();
    EXPECT_TRUE(Shown()[0].endsWith("This change cannot be undone."));
    EXPECT_TRUE(doc->Dirty);
}

// The list shows the document as of its last rebuild, and follows each change
// at the next.
TEST_F(StructureListTest, TheListFollowsTheDocumentAtEachRebuild) {
    Show("A*:a,b B C");
    doc->RemoveSection(1, testsupport::ShownReport());
    doc->Sections[0]->Items[0]->SetColumnName("renamed");
    EXPECT_EQ(list->ListCount(), 5);
    EXPECT_EQ(list->Cell(1, 1), "a");
    list->UpdateList();
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "0,0 Text|renamed", "0,1 Text|b", "1- C|"}));

    // An undo replaces every section and item: the rows follow.
    shown::UndoSave(*doc);
    shown::Undo(*doc);
    list->UpdateList();
    EXPECT_EQ(Rows(), QStringList({"0+ A|", "0,0 Text|a", "0,1 Text|b", "1- B|", "2- C|"}));

    // Nothing is read from a document that is gone.
    list->SetDocument(nullptr);
    list->UpdateList();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->CurrentSection(), nullptr);
}

// A rebuild over as many sections and items as the rows stand for takes their
// texts again in place, without throwing the rows away; opening or closing
// many sections makes the rows again. Either way the list shows what a list
// built afresh shows.
TEST_F(StructureListTest, ARebuildOfTheSameShapeShowsWhatAFreshListShows) {
    QString layout;
    for (int s = 0; s < 40; ++s) layout += QStringLiteral("S%1%2:a%1,b%1 ").arg(s).arg(s % 3 == 0 ? "*" : "");
    Show(layout.trimmed());
    const struct {
        const char* name;
        std::function<void(qDoc&)> edit;
        int resets;
    } cases[] = {
        {"texts",
         [](qDoc& d) {
             d.Sections[3]->Items[1]->SetColumnName("renamed");
             d.Sections[4]->GetSettings()->SetValue("SectionName", "Retitled");
             d.Sections[4]->FromDictionary(nullptr);
             d.FocusItem(3, 1);
         },
         0},
        {"a few sections opened and closed",
         [](qDoc& d) {
             d.Sections[0]->Collapse();
             d.Sections[1]->Expand();
             d.Sections[38]->Expand();
             d.FocusItem(1, 0);
         },
         0},
        {"many sections opened and closed",
         [](qDoc& d) {
             for (const qSectionPtr& section : d.Sections)
                 if (section->IsDisclosed()) section->Collapse();
                 else section->Expand();
             d.FocusItem(5, -1);
         },
         1},
        {"focus in a closed section", [](qDoc& d) { d.Sections[1]->Collapse(), d.FocusItem(1, 1); }, 0},
    };
    for (const auto& c : cases) {
        c.edit(*doc);
        QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
        list->UpdateList();
        EXPECT_EQ(resets.size(), c.resets) << c.name;
        StructureList fresh(host.get());
        fresh.SetDocument(doc.get());
        fresh.UpdateList();
        QStringList freshRows;
        for (int r = 0; r < fresh.ListCount(); ++r) {
            QString mark;
            if (fresh.RowIsFolder(r)) mark = fresh.Expanded(r) ? "+" : "-";
            freshRows << fresh.RowKey(r) + mark + " " + fresh.Cell(r, 0) + "|" + fresh.Cell(r, 1);
        }
        EXPECT_EQ(Rows(), freshRows) << c.name;
        EXPECT_EQ(list->ListIndex(), fresh.ListIndex()) << c.name;
        EXPECT_EQ(list->SelCount(), fresh.SelCount()) << c.name;
    }
}

// The list is a control of a window design, found by name.
TEST_F(StructureListTest, IsBuiltFromAWindowDesign) {
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Dialog;
    design.width = 960;
    design.height = 480;
    design.resizable = true;
    design.controls = {StructureList::Record("lstStructure", {-1, 0, 962, 481})};
    framework::Window window("wndOverview", design);
    auto* found = window.Get<StructureList>("lstStructure");
    EXPECT_EQ(found->HelpTag(), StructureList::kHelpTag);
    EXPECT_EQ(found->Bounds(), QRect(-1, 0, 962, 481));
    EXPECT_TRUE(found->Design().lockRight && found->Design().lockBottom);
    EXPECT_EQ(found->columnWidth(0), 220);
    EXPECT_EQ(found->columnWidth(1), 80);
    EXPECT_EQ(found->selectionMode(), QAbstractItemView::ExtendedSelection);
    window.Close();
}

} // namespace
