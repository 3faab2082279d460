/*
 * Builds the "Item Conditions" dialog from a design: include/skip and one/all pop-ups, a
 * ConditionList and square "+" and "-" buttons. The "+" appends a condition. The "-" removes the
 * selected one and is enabled only while a row is selected, which the list's Change handler keeps
 * up to date.
 */
#include "settings_dialogs/wndConditions.h"

#include "framework/PushButton.h"
#include "settings_dialogs/ConditionList.h"

namespace {

constexpr int kDesignWidth = 400;
constexpr int kDesignHeight = 308;
// 130 pixels below the design height of 308, so the window can be shrunk to shorten the list; it
// can never be narrower than the design.
constexpr int kMinimumHeight = 178;

} // namespace

framework::WindowDesign wndConditions::Design() {
    using namespace framework;
    WindowDesign d;
    d.title = QStringLiteral("Item Conditions");
    d.width = kDesignWidth;
    d.height = kDesignHeight;
    d.resizable = true;
    d.closeBox = false;
    d.minimizeBox = true;
    d.controls = SaveAndCancel(d.width, 272);
    d.controls += {
        List(QStringLiteral("lstConditions"), {20, 78, 360, 166}, 3)
            .Bind(&wndConditions::lstConditions)
            .Make([](QWidget* parent) { return new ConditionList(parent); })
            .Locks(true, true, true, true),
        Button(QStringLiteral("btnAdd"), {20, 243, 22, 22}, QStringLiteral("+"))
            .Bind(&wndConditions::btnAdd)
            .Locks(true, false, false, true),
        Button(QStringLiteral("btnRemove"), {41, 243, 22, 22}, QStringLiteral("-"))
            .Bind(&wndConditions::btnRemove)
            .Disabled()
            .Locks(true, false, false, true),
        Popup(QStringLiteral("popIncludeSkip"), {20, 14, 100, 20}, {QStringLiteral("Include"), QStringLiteral("Skip")}),
        StaticText(QStringLiteral("StaticText2"), {132, 14, 200, 20}, QStringLiteral("this item unless...")),
        StaticText(QStringLiteral("StaticText1"), {132, 46, 210, 20}, QStringLiteral("of the conditions below are met...")),
        Popup(QStringLiteral("popOneAll"), {20, 46, 100, 20}, {QStringLiteral("One"), QStringLiteral("All")})
            .Help(QStringLiteral("Do you want to make an exception if any or all of the conditions are met?")),
    };
    // The two pop-ups above the list they govern.
    d.tabOrder = {QStringLiteral("btnOK"), QStringLiteral("btnDiscard"), QStringLiteral("popIncludeSkip"),
                  QStringLiteral("popOneAll"), QStringLiteral("lstConditions")};
    return d;
}

wndConditions::wndConditions() : DialogWindow(QStringLiteral("wndConditions"), Design()) {
    setMinimumSize(kDesignWidth, kMinimumHeight);
    BindMembers(this);
    // The square "+" and "-" never take the keyboard focus.
    btnAdd->setFocusPolicy(Qt::NoFocus);
    btnRemove->setFocusPolicy(Qt::NoFocus);
    // ApplyColumnWidths divides the viewport's width. A vertical scrollbar that is always there
    // keeps that width from changing as rows are added. There is no horizontal scrollbar because
    // the columns fill the width exactly.
    lstConditions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstConditions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    btnAdd->Action = [this] { btnAdd_Action(); };
    btnRemove->Action = [this] { btnRemove_Action(); };
    lstConditions->Change = [this] { lstConditions_Change(); };
}

// The selection is not changed, so "-" keeps its state.
void wndConditions::btnAdd_Action() { lstConditions->AddCondition(); }

void wndConditions::btnRemove_Action() {
    lstConditions->RemoveCondition();
    // Called here so that "-" is disabled after the selection is cleared, whether or not clearing
    // it raised Change.
    lstConditions_Change();
}

void wndConditions::lstConditions_Change() { btnRemove->SetEnabled(lstConditions->ListIndex() >= 0); }
