/*
 * Tests a MenuBar that holds trees of MenuItem entries. The fixture builds a fresh bar for each
 * test: a File menu with a nested Recent submenu of two indexed Doc entries, and an Edit menu. The
 * tests check lookup by name without regard to case and by array index, how AddArrayMember places
 * and numbers new members, how Remove detaches a whole subtree from the bar, how a hidden parent
 * hides its entries, and which changes observers hear. A separate test checks how shortcut strings
 * written in design terms become Qt key sequences.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <vector>

#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

// File (New, separator, Recent > [Doc 0, Doc 1]), Edit (Undo).
class MenuModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = bar.Append(std::make_unique<MenuItem>("FileMenu", "File"));
        file->Append(std::make_unique<MenuItem>("FileNew", "New", "Cmd+N"));
        file->Append(std::make_unique<MenuItem>("Sep", "-"));
        recent = file->Append(std::make_unique<MenuItem>("Recent", "Recent"));
        // The last two arguments are a false flag and an array index, so both Doc entries share
        // one name and differ only by index 0 and 1.
        recent->Append(std::make_unique<MenuItem>("Doc", "Doc 0", "", false, 0));
        recent->Append(std::make_unique<MenuItem>("Doc", "Doc 1", "", false, 1));
        edit = bar.Append(std::make_unique<MenuItem>("EditMenu", "Edit"));
        edit->Append(std::make_unique<MenuItem>("EditUndo", "Undo", "Cmd+Z"));
    }

    // Lists every item in the order AllItems walks the bar, which the expected list shows is depth
    // first. Array members get their index in brackets, so the second Recent entry reads Doc[1].
    QStringList Names() const {
        QStringList names;
        for (const MenuItem* item : bar.AllItems())
            names.append(item->Index() == kNoMenuIndex ? item->Name()
                                                       : item->Name() + '[' + QString::number(item->Index()) + ']');
        return names;
    }

    MenuBar bar;
    MenuItem* file = nullptr;
    MenuItem* recent = nullptr;
    MenuItem* edit = nullptr;
};

} // namespace

TEST_F(MenuModelTest, EntriesAreFoundByNameWithoutRegardToCaseAndArrayMembersByIndex) {
    EXPECT_EQ(bar.Menu("editmenu"), edit);
    EXPECT_EQ(bar.Menu("EditUndo"), nullptr); // Menu looks at the menus only
    EXPECT_EQ(bar.FindItem("EDITUNDO"), edit->Item(0));
    // Without an index, the member with index 0 is the one found.
    EXPECT_EQ(bar.FindItem("Doc"), recent->Item(0));
    EXPECT_EQ(bar.FindItem("doc", 1), recent->Item(1));
    EXPECT_EQ(bar.FindItem("Doc", 2), nullptr);
    EXPECT_EQ(bar.FindItem("FileNew", 0), nullptr); // not an array member
    EXPECT_EQ(bar.FindItem("Missing"), nullptr);
    EXPECT_EQ(recent->Child("Doc", 1)->Text(), "Doc 1");
    EXPECT_EQ(file->Child("Doc"), nullptr); // Child does not look into submenus
    EXPECT_EQ(recent->Item(0)->Bar(), &bar);
    // Item takes a position among the direct entries only. 2 is one past Recent's last entry and
    // -1 is below zero, so both give null.
    EXPECT_EQ(recent->Item(2), nullptr);
    EXPECT_EQ(recent->Item(-1), nullptr);
    EXPECT_TRUE(file->Item(1)->IsSeparator());
    EXPECT_FALSE(file->Item(0)->IsSeparator());
    EXPECT_EQ(Names(), QStringList({"FileMenu", "FileNew", "Sep", "Recent", "Doc[0]", "Doc[1]", "EditMenu", "EditUndo"}));
}

TEST_F(MenuModelTest, NewArrayMembersFollowTheLastMemberWithTheNextIndex) {
    // An ordinary entry placed after the members shows that the new member goes right after
    // Doc[1], not at the end of Recent.
    recent->Append(std::make_unique<MenuItem>("After", "After"));
    // The name matches the Doc members only when case is ignored, yet the new item joins them and
    // keeps its own spelling, as doc[2] in the list.
    MenuItem* added = bar.AddArrayMember(std::make_unique<MenuItem>("doc", "Doc 2"));
    EXPECT_EQ(added->Index(), 2);
    EXPECT_EQ(added->Parent(), recent);
    EXPECT_EQ(Names(),
              QStringList({"FileMenu", "FileNew", "Sep", "Recent", "Doc[0]", "Doc[1]", "doc[2]", "After", "EditMenu", "EditUndo"}));

    // After a member in the middle goes, the next one still gets a fresh index.
    recent->Remove(bar.FindItem("Doc", 1));
    // After Doc[1] is removed, the members are Doc[0] and doc[2]. The new member gets 3, one above
    // the highest index, and not 2, which is the number of members left.
    EXPECT_EQ(bar.AddArrayMember(std::make_unique<MenuItem>("Doc", "Doc 3"))->Index(), 3);

    // Throws when the name belongs to an entry that is not an array member, when it belongs to no
    // entry at all, or when the item is null.
    EXPECT_THROW(bar.AddArrayMember(std::make_unique<MenuItem>("FileNew", "Not an array")), NilObjectException);
    EXPECT_THROW(bar.AddArrayMember(std::make_unique<MenuItem>("Nowhere", "x")), NilObjectException);
    EXPECT_THROW(bar.AddArrayMember(nullptr), NilObjectException);
}

TEST_F(MenuModelTest, RemovedEntriesLeaveTheBarAndHiddenParentsHideTheirEntries) {
    // Remove hands ownership of the removed subtree back to the caller. The returned unique_ptr
    // keeps the pointer valid for the checks below.
    std::unique_ptr<MenuItem> removed = file->Remove(recent);
    ASSERT_EQ(removed.get(), recent);
    EXPECT_EQ(removed->Parent(), nullptr);
    // The child loses its bar too, so the whole subtree is detached and lookups through the bar no
    // longer reach Doc.
    EXPECT_EQ(removed->Item(0)->Bar(), nullptr);
    EXPECT_EQ(bar.FindItem("Doc"), nullptr);
    EXPECT_EQ(file->Remove(recent), nullptr); // no longer one of its entries

    MenuItem* undo = bar.FindItem("EditUndo");
    // ShownInBar needs both the item and its parent to be visible. Hiding Edit hides Undo, and
    // once Edit is shown again, hiding Undo itself still hides it.
    EXPECT_TRUE(undo->ShownInBar());
    edit->SetVisible(false);
    EXPECT_FALSE(undo->ShownInBar());
    edit->SetVisible(true);
    undo->SetVisible(false);
    EXPECT_FALSE(undo->ShownInBar());
}

TEST_F(MenuModelTest, ObserversHearEachRealChangeOnce) {
    std::vector<std::pair<MenuItem*, MenuChange>> heard;
    // The returned id is kept so the same callback can be taken off later. The lambda captures
    // heard by reference, so it must be removed before heard goes away.
    const int id = bar.AddObserver([&](MenuItem* item, MenuChange change) { heard.emplace_back(item, change); });
    MenuItem* undo = bar.FindItem("EditUndo");
    undo->SetText("Undo Typing");
    undo->SetText("Undo Typing"); // unchanged: nothing to tell
    undo->SetEnabled(false);
    undo->SetVisible(false);
    undo->SetKeyboardShortcut("Cmd+Shift+Z");
    edit->Append(std::make_unique<MenuItem>("EditRedo", "Redo"));
    // Text, enabled and visible changes each arrive as Property on the item, and the shortcut
    // arrives as Shortcut. Appending Redo arrives as Structure on its parent Edit, not on the new
    // item.
    const std::vector<std::pair<MenuItem*, MenuChange>> expected = {
        {undo, MenuChange::Property},  {undo, MenuChange::Property}, {undo, MenuChange::Property},
        {undo, MenuChange::Shortcut},  {edit, MenuChange::Structure}};
    EXPECT_EQ(heard, expected);

    bar.RemoveObserver(id);
    undo->SetText("Undo");
    // After RemoveObserver the further SetText is not heard, so the count stays at five.
    EXPECT_EQ(heard.size(), expected.size());
}

TEST(MenuItemShortcut, DesignKeyEquivalentsBecomeThisDesktopsKeys) {
    struct Case {
        const char* design;
        QKeySequence expected;
    };
    // Cmd maps to CTRL, Option to ALT and Ctrl to META. Modifier order and case do not matter. An
    // empty string, a missing key, an unknown modifier or an unknown key name each give an empty
    // sequence.
    const Case cases[] = {
        {"Cmd+N", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Cmd+Shift+P", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"Shift+Cmd+P", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {"cmd+shift+r", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        {"Cmd+[", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
        {"Cmd+Shift+]", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)},
        {"Cmd++", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"Option+X", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"Ctrl+X", QKeySequence(Qt::META | Qt::Key_X)},
        {"F5", QKeySequence(Qt::Key_F5)},
        {"", QKeySequence()},
        {"Cmd+", QKeySequence()},
        {"Hyper+X", QKeySequence()},
        {"Cmd+NoSuchKey", QKeySequence()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItem::KeySequenceOf(c.design), c.expected) << c.design;
}
