#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Clock.h"
#include "framework/GroupBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ImageWell.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/ModalSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/RuntimeException.h"
#include "framework/TabPanel.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "framework/Window.h"
#include "support/TestSupport.h"
#include "support/WindowDriver.h"

using namespace framework;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

// A text field that keeps only digits, as a derived number field would.
class DigitsField : public TextField {
public:
    using TextField::TextField;
    QString unit;

protected:
    void ApplyDesign(const ControlRecord& record) override {
        TextField::ApplyDesign(record);
        unit = record.extra.value(QStringLiteral("unit")).toString();
    }
    bool Event_KeyDown(const QString& key) override { return !key.at(0).isDigit() && key.at(0).unicode() >= 32; }
};

WindowDesign TestDesign() {
    WindowDesign d;
    d.title = QStringLiteral("Test Window");
    d.width = 420;
    d.height = 320;
    d.resizable = true;
    d.controls = {
        Button(QStringLiteral("btnOK"), {330, 285, 72, 22}, QStringLiteral("Save")).Default().Locks(false, false, true, true),
        Button(QStringLiteral("btnDiscard"), {250, 285, 72, 22}, QStringLiteral("Cancel")).Cancel(),
        StaticText(QStringLiteral("lblName"), {10, 10, 80, 20}, QStringLiteral("Name:")),
        Field(QStringLiteral("edtName"), {100, 10, 200, 22}, QStringLiteral("untitled")).Help(QStringLiteral("The name")),
        Field(QStringLiteral("edtSecret"), {100, 40, 200, 22}).Masked(),
        Tabs(QStringLiteral("tabPages"), {10, 70, 400, 200}, {QStringLiteral("One"), QStringLiteral("Two")}),
        Check(QStringLiteral("chkFlag"), {20, 100, 100, 20}, QStringLiteral("Flag")).OnPage(QStringLiteral("tabPages"), 0),
        Popup(QStringLiteral("popKind"), {20, 130, 120, 22}, {QStringLiteral("Include"), QStringLiteral("Skip")})
            .OnPage(QStringLiteral("tabPages"), 0),
        Area(QStringLiteral("txtNotes"), {20, 100, 200, 80}, QStringLiteral("a\rb")).OnPage(QStringLiteral("tabPages"), 1),
        List(QStringLiteral("lstRows"), {230, 100, 160, 80}, 2).Headings({QStringLiteral("A"), QStringLiteral("B")})
            .Editable({1}).Rows({QStringLiteral("x\t1"), QStringLiteral("y\t2")}).OnPage(QStringLiteral("tabPages"), 1),
        Radio(QStringLiteral("radA"), {10, 280, 50, 20}, QStringLiteral("A")).Checked(),
        Radio(QStringLiteral("radB"), {60, 280, 50, 20}, QStringLiteral("B")),
        CanvasRecord(QStringLiteral("cnvPicture"), {300, 40, 40, 20}).Help(QStringLiteral("none.jpg")),
        MovieRecord(QStringLiteral("mpMovie"), {350, 40, 40, 20}),
        Group(QStringLiteral("grpBox"), {120, 280, 100, 30}, QStringLiteral("Group")),
        StaticText(QStringLiteral("lblItem"), {10, 40, 80, 20}, QStringLiteral("template")).Index(0).Hidden(),
        TimerRecord(QStringLiteral("tmrEnable"), 100, 2),
        Field(QStringLiteral("edtCount"), {300, 10, 60, 22}, QStringLiteral("3"))
            .Make([](QWidget* parent) { return new DigitsField(parent); })
            .Extra(QStringLiteral("unit"), QStringLiteral("items")),
    };
    return d;
}

// The test window: designed above; its buttons hide it, as a dialog's do.
class TestWindow : public Window {
public:
    TestWindow() : Window(QStringLiteral("wndTest"), TestDesign()) {
        Get<PushButton>(QStringLiteral("btnOK"))->Action = [this] { pushed += QStringLiteral("OK;"); Hide(); };
        Get<PushButton>(QStringLiteral("btnDiscard"))->Action = [this] { pushed += QStringLiteral("Cancel;"); Hide(); };
        Get<CheckBox>(QStringLiteral("chkFlag"))->Action = [this] { events += QStringLiteral("chkFlag;"); };
        Get<PopupMenu>(QStringLiteral("popKind"))->Change = [this] { events += QStringLiteral("popKind;"); };
        Get<TabPanel>(QStringLiteral("tabPages"))->Change = [this] { events += QStringLiteral("tabPages;"); };
        Get<Listbox>(QStringLiteral("lstRows"))->Change = [this] { events += QStringLiteral("lstRows;"); };
        Get<TextField>(QStringLiteral("edtName"))->TextChange = [this] { events += QStringLiteral("edtName;"); };
        Get<RadioButton>(QStringLiteral("radB"))->Action = [this] { events += QStringLiteral("radB;"); };
        Get<TimerControl>(QStringLiteral("tmrEnable"))->Action = [this] { ++ticks; };
    }
    QString pushed;
    QString events;
    int ticks = 0;
};

// Windows whose members are bound from their designs: a base class binds its
// own member, the subclass the rest, among them a member of a subclass of its
// record's kind and the members of a control array.
class BoundBase : public Window {
public:
    explicit BoundBase(const WindowDesign& d) : Window(QStringLiteral("wndBound"), d) { BindMembers(this); }
    PushButton* btnOK = nullptr;
};

class BoundWindow : public BoundBase {
public:
    explicit BoundWindow(bool bind = true) : BoundBase(Design()) {
        if (bind) BindMembers(this);
    }
    static WindowDesign Design() {
        WindowDesign d;
        d.controls = {
            Button(QStringLiteral("btnOK"), {10, 10, 72, 22}, QStringLiteral("OK")).Bind(&BoundWindow::btnOK).Default(),
            Field(QStringLiteral("edtCount"), {10, 40, 60, 22})
                .Bind(&BoundWindow::edtCount)
                .Make([](QWidget* parent) { return new DigitsField(parent); }),
            Popup(QStringLiteral("popRow"), {10, 70, 60, 22}, {QStringLiteral("b")}).Bind(&BoundWindow::popRows).Index(1),
            Popup(QStringLiteral("popRow"), {80, 70, 60, 22}, {QStringLiteral("a")}).Bind(&BoundWindow::popRows).Index(0),
            StaticText(QStringLiteral("lblItem"), {10, 100, 80, 20}, QString()).Bind(&BoundWindow::lblItem).Index(0).Hidden(),
            TimerRecord(QStringLiteral("tmrTick"), 100, 0).Bind(&BoundWindow::tmrTick),
            Record(ControlKind::Canvas, QStringLiteral("cnvAny"), {100, 10, 20, 20}).Bind(&BoundWindow::cnvAny),
            Field(QStringLiteral("edtFree"), {10, 130, 60, 22}),
        };
        return d;
    }
    DigitsField* edtCount = nullptr;
    QList<PopupMenu*> popRows;
    Label* lblItem = nullptr;
    TimerControl* tmrTick = nullptr;
    Control* cnvAny = nullptr;
};

// Whether a record binds a member: checked when the program is built.
template <class Record, class Member>
concept Binds = requires(Record r, Member m) { r.Bind(m); };
static_assert(Binds<RecordOf<PushButton>, PushButton* BoundWindow::*>);
static_assert(Binds<RecordOf<PushButton>, Control* BoundWindow::*>);
static_assert(Binds<RecordOf<TextField>, DigitsField* BoundWindow::*>);
static_assert(Binds<RecordOf<PopupMenu>, QList<PopupMenu*> BoundWindow::*>);
static_assert(Binds<RecordOf<Control>, Label* BoundWindow::*>);
static_assert(!Binds<RecordOf<PushButton>, Label* BoundWindow::*>);
static_assert(!Binds<RecordOf<TextField>, TextArea* BoundWindow::*>);
static_assert(!Binds<RecordOf<Listbox>, QList<PopupMenu*> BoundWindow::*>);
static_assert(!Binds<RecordOf<Label>, QString BoundWindow::*>);
// A record past its setters is a plain record: the member is named first.
static_assert(!Binds<ControlRecord, PushButton* BoundWindow::*>);

class WindowTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        w = std::make_unique<TestWindow>();
    }
    std::unique_ptr<TestWindow> w;
};

} // namespace

TEST_F(WindowTest, TheDesignIsAppliedInOrderAndTheWindowStaysHidden) {
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Title(), QStringLiteral("Test Window"));
    EXPECT_EQ(w->ClassName(), QStringLiteral("wndTest"));

    QStringList names;
    for (Control* c : w->Controls()) names << c->Name() + (c->Index() >= 0 ? QStringLiteral("/%1").arg(c->Index()) : QString());
    EXPECT_EQ(names, QStringList({"btnOK", "btnDiscard", "lblName", "edtName", "edtSecret", "tabPages", "chkFlag", "popKind",
                                  "txtNotes", "lstRows", "radA", "radB", "cnvPicture", "mpMovie", "grpBox", "lblItem/0",
                                  "tmrEnable", "edtCount"}));
    EXPECT_EQ(w->ControlAt(3), w->Find(QStringLiteral("edtName")));
    EXPECT_THROW(w->ControlAt(18), OutOfBoundsException);
    EXPECT_EQ(w->Find(QStringLiteral("lblItem")), nullptr); // an array member needs its index
    EXPECT_THROW(w->Get<CheckBox>(QStringLiteral("edtName")), NilObjectException);

    auto* name = w->Get<TextField>(QStringLiteral("edtName"));
    EXPECT_EQ(name->Text(), QStringLiteral("untitled"));
    EXPECT_EQ(name->HelpTag(), QStringLiteral("The name"));
    EXPECT_TRUE(w->Get<TextField>(QStringLiteral("edtSecret"))->Masked());
    EXPECT_FALSE(name->Masked());
    EXPECT_EQ(w->DefaultButton(), w->Find(QStringLiteral("btnOK")));
    EXPECT_EQ(w->CancelButton(), w->Find(QStringLiteral("btnDiscard")));
    EXPECT_EQ(w->Get<PopupMenu>(QStringLiteral("popKind"))->Text(), QStringLiteral("Include"));
    EXPECT_TRUE(w->Get<RadioButton>(QStringLiteral("radA"))->Value());
    EXPECT_EQ(w->Get<Canvas>(QStringLiteral("cnvPicture"))->HelpTag(), QStringLiteral("none.jpg"));
    EXPECT_FALSE(w->Find(QStringLiteral("tmrEnable"))->IsVisual());
    EXPECT_FALSE(w->Find(QStringLiteral("lblItem"), 0)->Visible());
    EXPECT_TRUE(name->Visible());

    // Controls on a page are placed in window coordinates; only the chosen page shows.
    auto* notes = w->Get<TextArea>(QStringLiteral("txtNotes"));
    EXPECT_EQ(notes->Bounds(), QRect(20, 100, 200, 80));
    EXPECT_TRUE(notes->Visible());
    EXPECT_FALSE(notes->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Find(QStringLiteral("chkFlag"))->Widget()->isVisibleTo(w.get()));

    // Design values raised no handler.
    EXPECT_EQ(w->events, QString());
}

TEST_F(WindowTest, AMemberOfASubclassCountsAsItsKindAndReadsItsOwnDesign) {
    auto* count = dynamic_cast<DigitsField*>(w->Find(QStringLiteral("edtCount")));
    ASSERT_NE(count, nullptr);
    EXPECT_NE(dynamic_cast<TextField*>(w->Find(QStringLiteral("edtCount"))), nullptr);
    // Taken as a kind, as the subclass it is, and as no other kind.
    EXPECT_EQ(ControlAs<TextField>(w->Find(QStringLiteral("edtCount"))), count);
    EXPECT_EQ(ControlAs<DigitsField>(w->Find(QStringLiteral("edtCount"))), count);
    EXPECT_EQ(ControlAs<Label>(w->Find(QStringLiteral("edtCount"))), nullptr);
    EXPECT_EQ(ControlAs<TextField>(nullptr), nullptr);
    Control* item = w->Find(QStringLiteral("lblItem"), 0);
    EXPECT_EQ(ControlAs<Label>(item), dynamic_cast<Label*>(item));
    EXPECT_NE(ControlAs<Label>(item), nullptr);
    EXPECT_EQ(ControlAs<TextField>(item), nullptr);
    EXPECT_EQ(count->unit, QStringLiteral("items"));
    EXPECT_EQ(count->Text(), QStringLiteral("3"));
    count->setFocus();
    count->SelectAll();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(count, &letter);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(count, &digit);
    EXPECT_EQ(count->Text(), QStringLiteral("7"));
}

TEST_F(WindowTest, ControlArraysCloneTheirTemplateWithTheNextIndex) {
    auto* first = w->NewMember<Label>(QStringLiteral("lblItem"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(first->Text(), QStringLiteral("template"));
    EXPECT_FALSE(first->Visible()); // as invisible as its template until shown
    EXPECT_EQ(first->Bounds(), QRect(10, 40, 80, 20));
    Control* second = w->NewMember(QStringLiteral("lblItem"));
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(w->Find(QStringLiteral("lblItem"), 2), second);
    EXPECT_EQ(w->Controls().last(), second);
    ASSERT_EQ(w->Members(QStringLiteral("lblItem")).size(), 3);

    w->RemoveControl(first);
    EXPECT_EQ(w->Find(QStringLiteral("lblItem"), 1), nullptr);
    EXPECT_EQ(w->NewMember(QStringLiteral("lblItem"))->Index(), 3);
    EXPECT_THROW(w->NewMember(QStringLiteral("edtName")), NilObjectException);

    // Made where the template lies, when the window has moved it onto a layer
    // of its content; placed, as every control, in the content's coordinates.
    auto* layer = new QWidget(w->Content());
    layer->setGeometry(5, 7, 100, 100);
    Control* templateItem = w->Members(QStringLiteral("lblItem")).first();
    templateItem->Widget()->setParent(layer);
    Control* onLayer = w->NewMember(QStringLiteral("lblItem"));
    EXPECT_EQ(onLayer->Widget()->parentWidget(), layer);
    EXPECT_EQ(onLayer->Bounds(), QRect(10, 40, 80, 20));
    EXPECT_EQ(onLayer->Widget()->geometry(), QRect(5, 33, 80, 20));
    EXPECT_EQ(w->NewMember(onLayer, [](ControlRecord&) {})->Widget()->parentWidget(), layer);
}

TEST_F(WindowTest, FindingMembersAndControlsFollowsEveryAddingAndRemoving) {
    const QString item = QStringLiteral("lblItem");
    QList<Control*> made;
    for (int i = 0; i < 5; ++i) made.append(w->NewMember(item));
    const qsizetype designed = w->ControlCount() - 5;
    // A member in the middle, then the last: the index after the highest left.
    w->RemoveControl(made[2]);
    w->RemoveControl(made[4]);
    EXPECT_EQ(w->Find(item, 3), nullptr);
    EXPECT_EQ(w->Find(item, 4), made[3]);
    EXPECT_EQ(w->Members(item), QList<Control*>({w->Find(item, 0), made[0], made[1], made[3]}));
    EXPECT_EQ(w->Controls().mid(designed), QList<Control*>({made[0], made[1], made[3]}));
    EXPECT_EQ(w->NewMember(item)->Index(), 5);
    // A new member of the array a control belongs to, found through the control.
    Control* sixth = w->NewMember(made[0]);
    EXPECT_EQ(sixth->Index(), 6);
    EXPECT_EQ(sixth->Name(), item);
    EXPECT_THROW(w->NewMember(w->Find(QStringLiteral("edtName"))), NilObjectException);
    EXPECT_THROW(w->NewMember(static_cast<const Control*>(nullptr)), NilObjectException);
    w->RemoveControl(sixth);
    // Removing a control the window no longer has changes nothing.
    w->RemoveControl(nullptr);
    EXPECT_EQ(w->ControlCount(), designed + 4);

    // Every member gone, the template too: no array is left to add to.
    for (Control* member : w->Members(item)) w->RemoveControl(member);
    EXPECT_TRUE(w->Members(item).isEmpty());
    EXPECT_EQ(w->Find(item, 0), nullptr);
    EXPECT_THROW(w->NewMember(item), NilObjectException);
    EXPECT_EQ(w->ControlCount(), designed - 1);

    // A control outside any array, removed, is found no more; the others are.
    Control* name = w->Find(QStringLiteral("edtName"));
    w->RemoveControl(name);
    EXPECT_EQ(w->Find(QStringLiteral("edtName")), nullptr);
    EXPECT_NE(w->Find(QStringLiteral("edtSecret")), nullptr);
    EXPECT_EQ(w->ControlAt(3), w->Find(QStringLiteral("edtSecret")));
}

TEST_F(WindowTest, EachClassBindsItsMembersFromTheirRecordsOnce) {
    BoundWindow window;
    EXPECT_EQ(window.btnOK, window.Find(QStringLiteral("btnOK")));
    EXPECT_EQ(window.edtCount, window.Find(QStringLiteral("edtCount")));
    EXPECT_EQ(window.popRows, QList<PopupMenu*>({window.Get<PopupMenu>(QStringLiteral("popRow"), 0),
                                                 window.Get<PopupMenu>(QStringLiteral("popRow"), 1)}));
    EXPECT_EQ(window.popRows[0]->Text(), QStringLiteral("a"));
    EXPECT_EQ(window.lblItem, window.Find(QStringLiteral("lblItem"), 0));
    EXPECT_EQ(window.tmrTick, window.Find(QStringLiteral("tmrTick")));
    EXPECT_EQ(window.cnvAny, window.Find(QStringLiteral("cnvAny")));
    EXPECT_TRUE(window.UnboundMembers().isEmpty());
    // A new member of an array binds nothing: the member keeps the template.
    Control* made = window.NewMember(QStringLiteral("lblItem"));
    EXPECT_EQ(window.lblItem, window.Find(QStringLiteral("lblItem"), 0));
    EXPECT_TRUE(made->Design().member.IsEmpty());
    window.BindMembers(&window);
    EXPECT_EQ(window.lblItem, window.Find(QStringLiteral("lblItem"), 0));

    // A constructor that binds nothing leaves its class's members unbound, and
    // the window names them; the base class's member is bound all the same.
    BoundWindow forgetful(false);
    EXPECT_EQ(forgetful.btnOK, forgetful.Find(QStringLiteral("btnOK")));
    EXPECT_EQ(forgetful.edtCount, nullptr);
    EXPECT_EQ(forgetful.UnboundMembers(),
              QStringList({"edtCount", "popRow/1", "popRow/0", "lblItem/0", "tmrTick", "cnvAny"}));
}

TEST_F(WindowTest, AControlNotOfItsMembersClassIsRefusedWhenItsWindowIsMade) {
    // The record makes a plain text field where the member holds a digits field.
    struct Mismatched : Window {
        static WindowDesign Design() {
            WindowDesign d;
            d.controls = {Field(QStringLiteral("edtCount"), {10, 40, 60, 22}).Bind(&Mismatched::edtCount)};
            return d;
        }
        Mismatched() : Window(QStringLiteral("wndMismatched"), Design()) { BindMembers(this); }
        DigitsField* edtCount = nullptr;
    };
    try {
        Mismatched window;
        ADD_FAILURE() << "made";
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message, QStringLiteral("wndMismatched: control edtCount is not of the class of the member bound to it"));
    }
    // An array's list takes only members of the array.
    struct Listed : Window {
        static WindowDesign Design() {
            WindowDesign d;
            d.controls = {Popup(QStringLiteral("popOne"), {10, 40, 60, 22}, {}).Bind(&Listed::popups)};
            return d;
        }
        Listed() : Window(QStringLiteral("wndListed"), Design()) { BindMembers(this); }
        QList<PopupMenu*> popups;
    };
    EXPECT_THROW(Listed(), NilObjectException);
}

TEST_F(WindowTest, ANameGivenTwiceFindsTheFirstMadeUntilItIsRemoved) {
    WindowDesign d;
    d.controls = {
        StaticText(QStringLiteral("lblTwice"), {0, 0, 10, 10}, QStringLiteral("first")),
        StaticText(QStringLiteral("lblTwice"), {0, 20, 10, 10}, QStringLiteral("second")),
        StaticText(QStringLiteral("lblRow"), {0, 40, 10, 10}, QStringLiteral("b")).Index(2),
        StaticText(QStringLiteral("lblRow"), {0, 60, 10, 10}, QStringLiteral("a")).Index(1),
        StaticText(QStringLiteral("lblRow"), {0, 80, 10, 10}, QStringLiteral("c")).Index(2),
    };
    Window window(QStringLiteral("wndTwice"), d);
    auto* first = window.Get<Label>(QStringLiteral("lblTwice"));
    EXPECT_EQ(first->Text(), QStringLiteral("first"));
    window.RemoveControl(first);
    EXPECT_EQ(window.Get<Label>(QStringLiteral("lblTwice"))->Text(), QStringLiteral("second"));

    // Members by increasing index, those of one index in design order; the
    // template is the one of lowest index.
    QStringList texts;
    for (Control* member : window.Members(QStringLiteral("lblRow"))) texts << dynamic_cast<Label*>(member)->Text();
    EXPECT_EQ(texts, QStringList({"a", "b", "c"}));
    EXPECT_EQ(window.Get<Label>(QStringLiteral("lblRow"), 2)->Text(), QStringLiteral("b"));
    auto* made = window.NewMember<Label>(QStringLiteral("lblRow"));
    EXPECT_EQ(made->Index(), 3);
    EXPECT_EQ(made->Text(), QStringLiteral("a"));
}

TEST_F(WindowTest, ValuesSetByCodeRaiseTheChangeEventsAsAPersonsChangeWould) {
    w->Get<CheckBox>(QStringLiteral("chkFlag"))->SetValue(true);
    w->Get<CheckBox>(QStringLiteral("chkFlag"))->SetValue(true); // no change, no event
    w->Get<PopupMenu>(QStringLiteral("popKind"))->SetListIndex(1);
    w->Get<TabPanel>(QStringLiteral("tabPages"))->SetValue(1);
    w->Get<Listbox>(QStringLiteral("lstRows"))->SetListIndex(0);
    w->Get<TextField>(QStringLiteral("edtName"))->SetText(QStringLiteral("x"));
    w->Get<RadioButton>(QStringLiteral("radB"))->SetValue(true);
    EXPECT_EQ(w->events, QStringLiteral("chkFlag;popKind;tabPages;lstRows;edtName;radB;"));
    EXPECT_FALSE(w->Get<RadioButton>(QStringLiteral("radA"))->Value());
    EXPECT_EQ(w->Get<PopupMenu>(QStringLiteral("popKind"))->Text(), QStringLiteral("Skip"));
    EXPECT_THROW(w->Get<PopupMenu>(QStringLiteral("popKind"))->SetListIndex(2), OutOfBoundsException);
}

TEST_F(WindowTest, TextAreasReadAndWriteCarriageReturns) {
    auto* notes = w->Get<TextArea>(QStringLiteral("txtNotes"));
    EXPECT_EQ(notes->document()->blockCount(), 2);
    EXPECT_EQ(notes->Text(), QStringLiteral("a\rb"));
    notes->SetText(QStringLiteral("one\r\ntwo\nthree\rfour"));
    EXPECT_EQ(notes->document()->blockCount(), 4);
    EXPECT_EQ(notes->Text(), QStringLiteral("one\rtwo\rthree\rfour"));
    notes->SetSelStart(4);
    notes->SetSelLength(5);
    EXPECT_EQ(notes->SelText(), QStringLiteral("two\rt"));
    notes->SelectAll();
    EXPECT_EQ(notes->SelLength(), 18);
}

TEST_F(WindowTest, TextFieldSelectionCountsFromZeroAndStaysInsideTheText) {
    auto* name = w->Get<TextField>(QStringLiteral("edtName"));
    name->SetText(QStringLiteral("abcdef"));
    name->SetSelStart(2);
    name->SetSelLength(3);
    EXPECT_EQ(name->SelStart(), 2);
    EXPECT_EQ(name->SelLength(), 3);
    EXPECT_EQ(name->SelText(), QStringLiteral("cde"));
    name->SetSelLength(100);
    EXPECT_EQ(name->SelLength(), 4);
    name->SelectAll();
    EXPECT_EQ(name->SelStart(), 0);
    EXPECT_EQ(name->SelLength(), 6);
}

TEST_F(WindowTest, ListsHoldCellsInRowsAndColumns) {
    auto* list = w->Get<Listbox>(QStringLiteral("lstRows"));
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Heading(1), QStringLiteral("B"));
    EXPECT_EQ(list->Row(1), QStringList({"y", "2"}));
    EXPECT_THROW(list->Cell(2, 0), OutOfBoundsException);
    EXPECT_THROW(list->Cell(0, 2), OutOfBoundsException);
    list->SetColumnCount(3);
    EXPECT_EQ(list->Cell(0, 2), QString());
    list->SetColumnCount(2);

    // Column 0 is not editable.
    list->EditCell(1, 0);
    EXPECT_FALSE(list->Editing());

    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
}

// A list as the author types into it: one click into an editable cell of a row
// not selected selects the row and opens the cell; code that reads the list
// meanwhile (an enabling timer, say) leaves the cell open and reads it as typed
// so far; changing the list, or taking it from view, commits the cell; a cell or
// row separator pasted into a cell arrives as a blank.
TEST_F(WindowTest, OneClickOpensAnEditableCellAndReadingTheListLeavesItOpen) {
    w->Show();
    WindowDriver d(*w);
    d.Tab(QStringLiteral("tabPages"), 1);
    auto* list = w->Get<Listbox>(QStringLiteral("lstRows"));
    QList<QPair<int, int>> actions;
    list->CellAction = [&](int row, int column) { actions.append({row, column}); };

    d.ClickCell(QStringLiteral("lstRows"), 1, 0);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_FALSE(list->Editing()); // column 0 is not editable
    d.ClickCell(QStringLiteral("lstRows"), 0, 1);
    ASSERT_TRUE(list->Editing());
    EXPECT_EQ(list->ListIndex(), 0);

    const QList<QPair<const char*, std::function<void()>>> reads = {
        {"ListCount", [&] { EXPECT_EQ(list->ListCount(), 2); }},
        {"ListIndex", [&] { EXPECT_EQ(list->ListIndex(), 0); }},
        {"Selected", [&] { EXPECT_TRUE(list->Selected(0)); }},
        {"SelCount", [&] { EXPECT_EQ(list->SelCount(), 1); }},
        {"ColumnCount", [&] { EXPECT_EQ(list->ColumnCount(), 2); }},
        {"Heading", [&] { EXPECT_EQ(list->Heading(1), QStringLiteral("B")); }},
        {"Cell", [&] { list->Cell(0, 1); }},
        {"Row", [&] { list->Row(0); }},
    };
    d.TypeKeys(QStringLiteral("typed"), [&] {
        for (const auto& [name, read] : reads) {
            read();
            EXPECT_TRUE(list->Editing()) << name;
        }
    });
    EXPECT_TRUE(list->Editing());
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("typed"));
    EXPECT_EQ(list->Row(0), QStringList({"x", "typed"}));
    EXPECT_TRUE(actions.isEmpty());

    list->AddRow(QStringLiteral("z"));
    EXPECT_FALSE(list->Editing());
    EXPECT_EQ(actions, (QList<QPair<int, int>>{{0, 1}}));
    EXPECT_EQ(list->Row(0), QStringList({"x", "typed"}));

    d.ClickCell(QStringLiteral("lstRows"), 1, 1);
    ASSERT_TRUE(list->Editing());
    d.Paste(QStringLiteral("Paper") + QChar(5) + "Screen" + QChar(4) + "Both");
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("Paper Screen Both"));
    d.Tab(QStringLiteral("tabPages"), 0);
    EXPECT_FALSE(list->Editing());
    EXPECT_EQ(list->Row(1), QStringList({"y", "Paper Screen Both"}));
}

TEST_F(WindowTest, ReturnPushesTheDefaultButtonEscapeAndTheCloseBoxTheCancelButton) {
    struct Case {
        const char* what;
        std::function<void(WindowDriver&)> act;
        QString pushed;
    };
    const QList<Case> cases = {
        {"Return in a text field", [](WindowDriver& d) { d.Window().Find("edtName")->Widget()->setFocus(); d.PressReturn(); }, "OK;"},
        {"Escape", [](WindowDriver& d) { d.PressEscape(); }, "Cancel;"},
        {"close box", [](WindowDriver& d) { d.CloseBox(); }, "Cancel;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow window;
        ScriptWindow(QStringLiteral("wndTest"), c.act);
        window.ShowModal();
        EXPECT_EQ(window.pushed, c.pushed);
        EXPECT_FALSE(window.isVisible());
    }
}

// Every kind of window is built from the same design: a dialog with or without
// a frame, a document window whose controls lie below the shared menu bar, and a
// full-screen window that takes its screen's geometry when shown. The keys and
// the close box work alike in each; text is sized in design points as pixels.
TEST_F(WindowTest, EachKindOfWindowTakesItsFrameMenuBarAndPlaceAndAnswersTheSameKeys) {
    MenuBar menus;
    menus.Append(std::make_unique<MenuItem>("FileMenu", "File"))
        ->Append(std::make_unique<MenuItem>("FileOpen", "Open", "Cmd+O"));
    MenuBar::SetShared(&menus);
    struct Case {
        const char* what;
        WindowKind kind;
        bool frameless;
        Qt::WindowType type;
        bool menuBar;
        bool fullScreen;
    };
    const Case cases[] = {
        {"dialog", WindowKind::Dialog, false, Qt::Dialog, false, false},
        {"frameless dialog", WindowKind::Dialog, true, Qt::Dialog, false, false},
        {"document window", WindowKind::Document, false, Qt::Window, true, false},
        {"full-screen window", WindowKind::FullScreen, false, Qt::Window, false, true},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowDesign d;
        d.kind = c.kind;
        d.title = QStringLiteral("Kind");
        d.width = 300;
        d.height = 200;
        d.frameless = c.frameless;
        d.background = QColor(229, 229, 229);
        d.controls = {
            Button(QStringLiteral("btnOK"), {210, 170, 72, 22}, QStringLiteral("OK")).Default(),
            Button(QStringLiteral("btnCancel"), {130, 170, 72, 22}, QStringLiteral("Cancel")).Cancel(),
            StaticText(QStringLiteral("lblBig"), {10, 10, 200, 24}, QStringLiteral("Big")).Size(18),
            Well(QStringLiteral("imgWell"), {10, 40, 64, 64}),
        };
        Window window(QStringLiteral("wndKind"), d);
        QString pushed;
        window.Get<PushButton>(QStringLiteral("btnOK"))->Action = [&] { pushed += "OK;"; };
        window.Get<PushButton>(QStringLiteral("btnCancel"))->Action = [&] { pushed += "Cancel;"; };

        EXPECT_EQ(window.windowType(), c.type);
        EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless || c.fullScreen);
        EXPECT_EQ(MenuBarView::Of(&window) != nullptr, c.menuBar);
        EXPECT_EQ(window.Content() != &window, c.menuBar);
        EXPECT_EQ(window.Content()->palette().color(QPalette::Window), QColor(229, 229, 229));
        EXPECT_EQ(window.Get<Label>(QStringLiteral("lblBig"))->font().pixelSize(), 18);
        EXPECT_EQ(window.Get<PushButton>(QStringLiteral("btnOK"))->font().pixelSize(), 12);
        auto* well = window.Get<ImageWell>(QStringLiteral("imgWell"));
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        well->SetPicture(picture);
        EXPECT_EQ(well->Picture().size(), QSize(16, 16));

        window.Show();
        EXPECT_TRUE(window.isVisible());
        if (c.fullScreen) {
            EXPECT_EQ(window.geometry(), screen);
            EXPECT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));
        } else {
            EXPECT_EQ(window.Content()->size(), QSize(300, 200));
        }
        if (c.menuBar) {
            const QWidget* bar = window.layout()->menuBar();
            ASSERT_NE(bar, nullptr);
            EXPECT_GT(bar->height(), 0);
            EXPECT_GE(window.Content()->y(), bar->geometry().bottom());
            EXPECT_EQ(window.size(), QSize(300, 200 + window.Content()->y()));
        }
        // Positions are the design's within the content, whatever lies above it.
        EXPECT_EQ(window.Find(QStringLiteral("lblBig"))->Bounds(), QRect(10, 10, 200, 24));
        EXPECT_EQ(window.Find(QStringLiteral("lblBig"))->Widget()->parentWidget(), window.Content());

        WindowDriver driver(window);
        driver.PressReturn();
        driver.PressEscape();
        EXPECT_EQ(pushed, "OK;Cancel;");
        // The close box is Cancel, except in a document window, which closes.
        driver.CloseBox();
        EXPECT_EQ(pushed, c.menuBar ? "OK;Cancel;" : "OK;Cancel;Cancel;");
        EXPECT_EQ(window.isVisible(), !c.menuBar); // the buttons here hide nothing
        window.Close();
        EXPECT_FALSE(window.isVisible());
    }
    MenuBar::SetShared(nullptr);
}

TEST_F(WindowTest, ReturnInATextAreaTypesALineBreak) {
    ScriptWindow(QStringLiteral("wndTest"), [](WindowDriver& d) {
        d.Tab(QStringLiteral("tabPages"), 1);
        auto* notes = d.Window().Get<TextArea>(QStringLiteral("txtNotes"));
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        d.PressReturn();
        EXPECT_EQ(notes->Text(), QStringLiteral("a\rb\r"));
        d.Push(QStringLiteral("btnDiscard"));
    });
    w->ShowModal();
    EXPECT_EQ(w->pushed, QStringLiteral("Cancel;"));
}

TEST_F(WindowTest, WithoutACancelButtonEscapeDoesNothingAndTheCloseBoxHides) {
    WindowDesign d;
    d.title = QStringLiteral("Plain");
    d.controls = {Button(QStringLiteral("btnOK"), {10, 10, 72, 22}, QStringLiteral("OK"))};
    Window plain(QStringLiteral("wndPlain"), d);
    plain.Show();
    WindowDriver driver(plain);
    driver.PressEscape();
    EXPECT_TRUE(plain.isVisible());
    driver.PressReturn(); // no default button either
    EXPECT_TRUE(plain.isVisible());
    driver.CloseBox();
    EXPECT_FALSE(plain.isVisible());
}

TEST_F(WindowTest, TheDriverRefusesWhatAPersonCouldNotReach) {
    w->Find(QStringLiteral("btnOK"))->SetEnabled(false);
    ScriptWindow(QStringLiteral("wndTest"), [](WindowDriver& d) {
        EXPECT_NONFATAL_FAILURE(d.Push(QStringLiteral("btnOK")), "cannot be reached");
        EXPECT_NONFATAL_FAILURE(d.Type(QStringLiteral("txtNotes"), QStringLiteral("x")), "cannot be reached");
        EXPECT_NONFATAL_FAILURE(d.Choose(QStringLiteral("popKind"), QStringLiteral("Never")), "has no row");
        EXPECT_NONFATAL_FAILURE(d.Push(QStringLiteral("btnNone")), "No control");
        d.PressReturn(); // the disabled default button is not pushed
        EXPECT_TRUE(d.Window().isVisible());
        d.Check(QStringLiteral("chkFlag"), true).Choose(QStringLiteral("popKind"), QStringLiteral("Skip"));
        d.Push(QStringLiteral("btnDiscard"));
    });
    w->ShowModal();
    EXPECT_EQ(w->pushed, QStringLiteral("Cancel;"));
    EXPECT_EQ(w->events, QStringLiteral("chkFlag;popKind;"));
}

TEST_F(WindowTest, TimersRunOnVirtualTimeAndStopWhenTheWindowCloses) {
    TestClock().AdvanceMilliseconds(350);
    EXPECT_EQ(w->ticks, 3);
    w->Close();
    EXPECT_TRUE(w->Closed());
    TestClock().AdvanceMilliseconds(500);
    EXPECT_EQ(w->ticks, 3);
}

TEST_F(WindowTest, LockedControlsFollowTheRightAndBottomEdges) {
    w->Show();
    w->resize(520, 400);
    EXPECT_EQ(w->Find(QStringLiteral("btnOK"))->Bounds(), QRect(430, 365, 72, 22));
    EXPECT_EQ(w->Find(QStringLiteral("btnDiscard"))->Bounds(), QRect(250, 285, 72, 22));
    // Moved by code, then resized: it keeps its distance from the corner it was given.
    w->Find(QStringLiteral("btnOK"))->SetBounds(QRect(400, 300, 72, 22));
    w->resize(500, 380);
    EXPECT_EQ(w->Find(QStringLiteral("btnOK"))->Bounds(), QRect(380, 280, 72, 22));
}

// Tab visits the controls in the design's tab order where it names them, the
// bar of a tab panel and the controls on its page on view among them, and
// those it does not name where the design put them.
TEST_F(WindowTest, TabFollowsTheDesignsTabOrder) {
    WindowDesign d;
    d.width = 300;
    d.height = 200;
    d.controls = {
        Button(QStringLiteral("btnOK"), {220, 170, 72, 22}, QStringLiteral("Save")).Default(),
        Field(QStringLiteral("edtSecond"), {10, 40, 100, 22}),
        Tabs(QStringLiteral("tabPages"), {10, 70, 280, 90}, {QStringLiteral("One"), QStringLiteral("Two")}),
        Check(QStringLiteral("chkOnTwo"), {20, 100, 100, 20}, QStringLiteral("Two")).OnPage(QStringLiteral("tabPages"), 1),
        Check(QStringLiteral("chkOnOne"), {20, 100, 100, 20}, QStringLiteral("One")).OnPage(QStringLiteral("tabPages"), 0),
        Field(QStringLiteral("edtFirst"), {10, 10, 100, 22}),
        Field(QStringLiteral("edtItem"), {150, 10, 60, 22}).Index(0),
    };
    d.tabOrder = {QStringLiteral("btnOK"), QStringLiteral("edtFirst"), QStringLiteral("edtItem/0"), QStringLiteral("edtSecond"),
                  QStringLiteral("tabPages"), QStringLiteral("chkOnOne"), QStringLiteral("chkOnTwo")};
    Window window(QStringLiteral("wndOrder"), d);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto visits = [&window] {
        QStringList names;
        window.Find(QStringLiteral("btnOK"))->Widget()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 6; ++i) {
            QWidget* focus = QApplication::focusWidget();
            names.append(focus == nullptr ? QString() : focus->objectName().isEmpty() ? QStringLiteral("bar") : focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return names;
    };
    EXPECT_EQ(visits(), QStringList({"btnOK", "edtFirst", "edtItem/0", "edtSecond", "bar", "chkOnOne"}));
    window.Get<TabPanel>(QStringLiteral("tabPages"))->SetValue(1);
    EXPECT_EQ(visits(), QStringList({"btnOK", "edtFirst", "edtItem/0", "edtSecond", "bar", "chkOnTwo"}));

    d.tabOrder = {QStringLiteral("btnOK"), QStringLiteral("edtNone")};
    EXPECT_THROW(Window(QStringLiteral("wndOrder"), d), NilObjectException);
}

// A window so designed opens with the keyboard in the first text of its tab
// order that a person can type into, passing over texts disabled, read-only,
// hidden or on a tab page not shown (the page set before the window is shown
// counts); otherwise the toolkit's choice holds: the default button that comes
// first.
TEST_F(WindowTest, AWindowSoDesignedOpensWithTheKeyboardInItsFirstTextThatTakesTyping) {
    WindowDesign d;
    d.width = 300;
    d.height = 240;
    d.controls = {
        Button(QStringLiteral("btnOK"), {220, 210, 72, 22}, QStringLiteral("Save")).Default(),
        Button(QStringLiteral("btnDiscard"), {140, 210, 72, 22}, QStringLiteral("Cancel")).Cancel(),
        Tabs(QStringLiteral("tabPages"), {10, 100, 280, 100}, {QStringLiteral("One"), QStringLiteral("Two")}),
        Check(QStringLiteral("chkOnOne"), {20, 130, 100, 20}, QStringLiteral("One")).OnPage(QStringLiteral("tabPages"), 0),
        Field(QStringLiteral("edtOnTwo"), {20, 130, 100, 22}).OnPage(QStringLiteral("tabPages"), 1),
        Field(QStringLiteral("edtDisabled"), {10, 10, 100, 22}).Disabled(),
        Area(QStringLiteral("txtReadOnly"), {120, 10, 100, 40}).ReadOnly(),
        Field(QStringLiteral("edtHidden"), {230, 10, 60, 22}).Hidden(),
        Field(QStringLiteral("edtTyped"), {10, 60, 100, 22}),
    };
    d.tabOrder = {QStringLiteral("btnOK"),       QStringLiteral("btnDiscard"), QStringLiteral("tabPages"),
                  QStringLiteral("chkOnOne"),    QStringLiteral("edtOnTwo"),   QStringLiteral("edtDisabled"),
                  QStringLiteral("txtReadOnly"), QStringLiteral("edtHidden"),  QStringLiteral("edtTyped")};
    struct Case {
        bool focusFirstText;
        int page;
        const char* typedInto;
    };
    for (const Case& c : {Case{false, 0, "btnOK"}, Case{true, 0, "edtTyped"}, Case{true, 1, "edtOnTwo"}}) {
        SCOPED_TRACE(c.typedInto);
        d.focusFirstText = c.focusFirstText;
        Window window(QStringLiteral("wndFocus"), d);
        window.Get<TabPanel>(QStringLiteral("tabPages"))->SetValue(c.page);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus == nullptr ? QString() : focus->objectName(), c.typedInto);
    }
}

TEST_F(WindowTest, AnExceptionOfAHandlerReachesTheCodeThatChangedTheValueOrElseTheUnhandledReport) {
    auto* flag = w->Get<CheckBox>(QStringLiteral("chkFlag"));
    auto* kind = w->Get<PopupMenu>(QStringLiteral("popKind"));
    int after = 0;
    flag->Action = [] { throw KeyNotFoundException(QStringLiteral("Key not found: x")); };
    kind->Change = [&] { throw OutOfBoundsException(QStringLiteral("row")); };
    w->Get<TabPanel>(QStringLiteral("tabPages"))->Change = [&] { ++after; };
    EXPECT_THROW(flag->SetValue(true), KeyNotFoundException);
    EXPECT_TRUE(flag->Value());
    EXPECT_THROW(kind->SetListIndex(1), OutOfBoundsException);
    w->Get<TabPanel>(QStringLiteral("tabPages"))->SetValue(1); // nothing left pending
    EXPECT_EQ(after, 1);

    // A person's click: the exception is reported, and the click returns normally.
    QStringList reported;
    Application::SetUnhandledExceptionHandler([&](const std::exception& e) { reported << QString::fromUtf8(e.what()); });
    flag->click();
    Application::SetUnhandledExceptionHandler(nullptr);
    EXPECT_FALSE(flag->Value());
    EXPECT_EQ(reported.size(), 1);
}

namespace {

// A window whose page of controls is made on a layer of its content, from
// templates lying there, as a run's page is.
struct PageWindow {
    PageWindow() : window(QStringLiteral("wndPage"), Design()), layer(new QWidget(window.Content())) {
        layer->resize(300, 200);
        for (const QString& name : {QStringLiteral("lblItem"), QStringLiteral("edtItem"), QStringLiteral("radItem")})
            window.Find(name, 0)->Widget()->setParent(layer);
        window.SetSpareParent(layer);
    }
    static WindowDesign Design() {
        WindowDesign d;
        d.width = 300;
        d.height = 200;
        d.controls = {
            Button(QStringLiteral("btnOK"), {220, 170, 72, 22}, QStringLiteral("Save")).Default(),
            StaticText(QStringLiteral("lblItem"), {10, 10, 80, 20}, QStringLiteral("template")).Index(0).Hidden(),
            Field(QStringLiteral("edtItem"), {10, 40, 80, 22}, QStringLiteral("typed")).Index(0).Hidden(),
            Radio(QStringLiteral("radItem"), {10, 70, 80, 20}, QStringLiteral("choice")).Index(0).Hidden(),
        };
        return d;
    }
    // A page of members of these arrays, made in this order.
    QList<Control*> Make(const QStringList& arrays) {
        QList<Control*> page;
        for (const QString& name : arrays) page.append(window.NewMember(name));
        return page;
    }
    // The widgets of the layer, from the lowest, and of the window's focus chain, among these.
    QList<QWidget*> Stacked(const QList<QWidget*>& among) const {
        QList<QWidget*> order;
        for (QObject* child : layer->children())
            if (among.contains(child)) order.append(static_cast<QWidget*>(child));
        return order;
    }
    QList<QWidget*> Chained(const QList<QWidget*>& among) {
        QList<QWidget*> order;
        for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (among.contains(w)) order.append(w);
        return order;
    }
    // The hidden widgets of the layer that are no control of the window.
    QList<QWidget*> Spares() {
        QList<QWidget*> spares;
        for (QObject* child : layer->children())
            if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !window.Controls().contains(dynamic_cast<Control*>(w)))
                spares.append(w);
        return spares;
    }
    Window window;
    QWidget* layer;
};

QList<QWidget*> WidgetsOf(const QList<Control*>& controls) {
    QList<QWidget*> widgets;
    for (Control* c : controls) widgets.append(c->Widget());
    return widgets;
}

} // namespace

TEST_F(WindowTest, SparesMadeAheadAreTakenInTheirOrderAndStandWhereNewControlsWould) {
    PageWindow page;
    const QString label = QStringLiteral("lblItem"), field = QStringLiteral("edtItem"), radio = QStringLiteral("radItem");
    const QList<Control*> first = page.Make({label, field, label, radio});
    EXPECT_EQ(page.window.SpareCount(), 0);
    page.window.MakeSpares();
    const QList<QWidget*> spares = page.Spares();
    ASSERT_EQ(spares.size(), 4);
    EXPECT_EQ(page.window.SpareCount(), 4);
    for (QWidget* spare : spares) EXPECT_TRUE(spare->isHidden());

    // The next page: the first label and the field from spares; the second
    // label passes over the field's spare, so the radio button's is behind
    // the field, and the button is made anew.
    page.window.RemoveControlList(first);
    const QList<Control*> next = page.Make({label, label, field, radio});
    EXPECT_EQ(page.window.SparesTaken(), 2);
    EXPECT_EQ(next[0]->Widget(), spares[0]);
    EXPECT_EQ(next[1]->Widget(), spares[2]);
    EXPECT_FALSE(spares.contains(next[2]->Widget()));
    EXPECT_FALSE(spares.contains(next[3]->Widget()));
    // Each is as a new member: index, name, design, place and text...
    EXPECT_EQ(next[1]->Index(), 2);
    for (int i = 0; i < next.size(); ++i) {
        EXPECT_EQ(page.window.Find(next[i]->Name(), next[i]->Index()), next[i]);
        EXPECT_EQ(next[i]->Widget()->objectName(), next[i]->Name() + QStringLiteral("/%1").arg(next[i]->Index()));
        EXPECT_EQ(next[i]->Bounds(), page.window.Find(next[i]->Name(), 0)->Bounds());
        EXPECT_TRUE(next[i]->Widget()->isHidden());
    }
    EXPECT_EQ(dynamic_cast<Label*>(next[1])->Text(), QStringLiteral("template"));
    EXPECT_EQ(dynamic_cast<TextField*>(next[2])->Text(), QStringLiteral("typed"));
    // ... and they stand, one above the other and in the focus chain, in the
    // order made, the spares passed over among them, hidden.
    const QList<QWidget*> made = WidgetsOf(next);
    const QList<QWidget*> inOrder{spares[0], spares[1], spares[2], spares[3], made[2], made[3]};
    EXPECT_EQ(page.Stacked(made + spares), inOrder);
    EXPECT_EQ(page.Chained(made + spares), inOrder);

    // Spares for the page just made; those passed over go.
    page.window.MakeSpares();
    EXPECT_EQ(page.window.SpareCount(), 4);
    EXPECT_EQ(page.Spares().size(), 4);
    // A widget made anywhere in the window meanwhile comes after every spare
    // in the focus chain: no spare is taken after it.
    page.window.RemoveControlList(next);
    auto* elsewhere = new QLineEdit(page.window.Content());
    const qint64 taken = page.window.SparesTaken();
    const QList<Control*> third = page.Make({label, label});
    EXPECT_EQ(page.window.SparesTaken(), taken);
    EXPECT_EQ(page.Chained(WidgetsOf(third) << elsewhere), (QList<QWidget*>{elsewhere} + WidgetsOf(third)));

    // Nor after a widget put on the layer, above every spare.
    page.window.MakeSpares();
    page.window.RemoveControlList(third);
    elsewhere->setParent(page.layer);
    const QList<Control*> fourth = page.Make({label});
    EXPECT_EQ(page.window.SparesTaken(), taken);
    EXPECT_EQ(page.Stacked(WidgetsOf(fourth) << elsewhere), (QList<QWidget*>{elsewhere} + WidgetsOf(fourth)));
}

TEST_F(WindowTest, RetiredControlsAreGoneForTheWindowAndThePersonUntilMakingSparesDeletesThemFirst) {
    PageWindow page;
    page.window.show();
    const QList<Control*> made = page.Make({QStringLiteral("lblItem"), QStringLiteral("radItem"), QStringLiteral("edtItem")});
    auto* radio = dynamic_cast<RadioButton*>(made[1]);
    int actions = 0;
    radio->Action = [&actions] { ++actions; };
    for (Control* c : made) c->SetVisible(true);
    // A control lying elsewhere goes at once, as with RemoveControlList.
    Control* elsewhere = page.window.NewMember(QStringLiteral("lblItem"));
    elsewhere->Widget()->setParent(page.window.Content());
    QList<QPointer<QWidget>> widgets;
    for (Control* c : made + QList<Control*>{elsewhere}) widgets.append(c->Widget());
    made[2]->Widget()->setFocus();
    ASSERT_EQ(page.window.focusWidget(), made[2]->Widget());

    page.window.RetireControlList(made + QList<Control*>{elsewhere});
    // Nor does one keep the focus, even for when the window is active again.
    EXPECT_EQ(page.window.focusWidget(), nullptr);
    EXPECT_TRUE(widgets[3].isNull());
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(widgets[i].isNull());
        EXPECT_TRUE(widgets[i]->isHidden());
        EXPECT_TRUE(Window::Retired(widgets[i]));
        EXPECT_FALSE(page.window.Controls().contains(made[i]));
    }
    EXPECT_EQ(page.window.Find(QStringLiteral("radItem"), 1), nullptr);
    EXPECT_EQ(page.window.Members(QStringLiteral("lblItem")).size(), 1);
    // Silent: a change that reaches it raises nothing.
    radio->setChecked(true);
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(Window::Retired(page.window.Find(QStringLiteral("btnOK"))->Widget()));

    // Making spares deletes them first, as many as it may do at a call.
    EXPECT_TRUE(page.window.MakeSpares(2));
    EXPECT_TRUE(widgets[0].isNull() && widgets[1].isNull());
    EXPECT_FALSE(widgets[2].isNull());
    EXPECT_FALSE(page.window.MakeSpares(1));
    EXPECT_TRUE(widgets[2].isNull());
    EXPECT_EQ(page.window.SpareCount(), 0);
}

TEST_F(WindowTest, APageTurnedStaysOnItsHiddenLayerUntilDeletedAndTheNextIsBuiltFromSparesOnTheOther) {
    PageWindow page;
    auto* other = new QWidget(page.window.Content());
    other->resize(300, 200);
    other->hide();
    page.window.SetPageLayers(page.layer, other);
    page.window.show();
    const QStringList kinds{QStringLiteral("lblItem"), QStringLiteral("radItem"), QStringLiteral("edtItem")};
    const auto onOther = [&] {
        QList<QWidget*> spares;
        for (QObject* child : other->children())
            if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !page.window.Controls().contains(dynamic_cast<Control*>(w)))
                spares.append(w);
        return spares;
    };
    const auto widgets = [](const QList<Control*>& controls) {
        QList<QPointer<QWidget>> list;
        for (Control* c : controls) list.append(c->Widget());
        return list;
    };

    const QList<Control*> first = page.Make(kinds);
    for (Control* c : first) {
        EXPECT_EQ(c->Widget()->parentWidget(), page.layer);
        c->SetVisible(true);
    }
    // The next page's spares are made on the layer not shown.
    page.window.MakeSpares();
    ASSERT_EQ(onOther().size(), 3);
    for (QWidget* spare : onOther()) EXPECT_TRUE(spare->isHidden());
    int actions = 0;
    dynamic_cast<RadioButton*>(first[1])->Action = [&actions] { ++actions; };
    first[2]->Widget()->setFocus();
    const QList<QPointer<QWidget>> left = widgets(first);

    page.window.TurnPage(first);
    // The page left is out of the window, out of sight with its layer, silent
    // and without the focus; the other layer is the page's, shown as it was.
    EXPECT_TRUE(page.layer->isHidden());
    EXPECT_EQ(page.window.focusWidget(), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(left[i].isNull());
        EXPECT_FALSE(left[i]->isVisible());
        EXPECT_TRUE(Window::Retired(left[i]));
        EXPECT_FALSE(page.window.Controls().contains(first[i]));
    }
    dynamic_cast<QRadioButton*>(left[1].data())->setChecked(true);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(page.window.PageLayer(), other);
    EXPECT_TRUE(other->isVisible());
    // Members of arrays whose templates lie on the first layer are made on the
    // page's, from the spares.
    const QList<Control*> next = page.Make(kinds);
    EXPECT_EQ(page.window.SparesTaken(), 3);
    for (Control* c : next) EXPECT_EQ(c->Widget()->parentWidget(), other);

    // Making spares deletes the page left first, then makes the next page's on its layer.
    EXPECT_FALSE(page.window.MakeSpares());
    for (const QPointer<QWidget>& w : left) EXPECT_TRUE(w.isNull());
    EXPECT_EQ(page.Spares().size(), 3);

    // Turned twice before any spare is made again: the page left on the layer
    // turned to goes before the layer is shown, and the page is made anew.
    page.window.TurnPage(next);
    EXPECT_EQ(page.window.PageLayer(), page.layer);
    const QList<Control*> third = page.Make(kinds);
    EXPECT_EQ(page.window.SparesTaken(), 6);
    const QList<QPointer<QWidget>> second = widgets(next);
    page.window.TurnPage(third);
    for (const QPointer<QWidget>& w : second) EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(other->isVisible());
    const QList<Control*> fourth = page.Make(kinds);
    EXPECT_EQ(page.window.SparesTaken(), 6);
    for (Control* c : fourth) EXPECT_EQ(c->Widget()->parentWidget(), other);
}
