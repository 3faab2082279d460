#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <memory>
#include <utility>

#include "ProgramFixture.h"
#include "ProgramWindows.h"
#include "framework/Control.h"
#include "framework/RuntimeException.h"
#include "framework/TabPanel.h"
#include "framework/Window.h"
#include "support/WindowChecks.h"

using framework::Control;
using framework::Window;

namespace {

// What the designs mean to do, which the checks below would take for faults.
struct Deliberate {
    const char* window;
    const char* control;
    const char* other;  // "" for a control that reaches beyond its window
};

const Deliberate kDeliberate[] = {
    // The square "+" and "-" buttons stand on the lower edge of their list,
    // sharing a border line with it and with each other.
    {"wndConditions", "lstConditions", "btnAdd"},
    {"wndConditions", "lstConditions", "btnRemove"},
    {"wndConditions", "btnAdd", "btnRemove"},
    {"wndSection", "Conditions", "btnAdd"},
    {"wndSection", "Conditions", "btnRemove"},
    {"wndSection", "btnAdd", "btnRemove"},
    {"wndTiming", "lstTimedEvents", "btnAdd"},
    {"wndTiming", "lstTimedEvents", "btnRemove"},
    {"wndTiming", "btnAdd", "btnRemove"},
    {"wndKeystroke", "lstOptions", "btnAdd"},
    {"wndKeystroke", "lstOptions", "btnRemove"},
    {"wndKeystroke", "btnAdd", "btnRemove"},
    // One pixel beyond the window's edges, so that their own borders do not
    // show beside the window's.
    {"wndOverview", "lstStructure", ""},
    {"wndQuestionnaire", "FormScroller", ""},
    {"wndQuestionnaire (test)", "FormScroller", ""},
};

bool IsDeliberate(const QString& window, const QString& control, const QString& other) {
    for (const Deliberate& d : kDeliberate)
        if (window == QLatin1String(d.window)
            && ((control == QLatin1String(d.control) && other == QLatin1String(d.other))
                || (control == QLatin1String(d.other) && other == QLatin1String(d.control))))
            return true;
    return false;
}

QString Name(const Control& c) { return c.Index() < 0 ? c.Name() : QStringLiteral("%1/%2").arg(c.Name()).arg(c.Index()); }

// Where a widget lies in its window's content.
QRect InWindow(const Window& w, const QWidget* widget) { return QRect(widget->mapTo(w.Content(), QPoint(0, 0)), widget->size()); }

// The control a widget belongs to: its own, or the nearest one around it.
Control* Owner(const QHash<QWidget*, Control*>& controls, QWidget* widget) {
    for (QWidget* p = widget; p != nullptr; p = p->parentWidget())
        if (Control* c = controls.value(p)) return c;
    return nullptr;
}

bool TakesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled();
}

// The widgets Tab visits, key by key, from the first in the window that takes
// the focus round to it again.
QList<QWidget*> TabCycle(Window& w, const QHash<QWidget*, Control*>& controls, QSet<QWidget*>& focusable) {
    focusable.clear();
    QWidget* first = nullptr;
    for (QWidget* x = w.nextInFocusChain(); x != &w; x = x->nextInFocusChain())
        if (TakesTab(x) && Owner(controls, x) != nullptr) {
            focusable.insert(x);
            if (first == nullptr) first = x;
        }
    QList<QWidget*> cycle;
    if (first == nullptr) return cycle;
    first->setFocus(Qt::TabFocusReason);
    for (int step = 0; step <= 2 * focusable.size(); ++step) {
        QWidget* now = w.focusWidget();
        if (now == nullptr || (!cycle.isEmpty() && now == cycle.first())) break;
        cycle.append(now);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(now, &tab);
    }
    return cycle;
}

// A step of Tab that goes back: to a control that lies wholly above and not
// wholly to the right (the top of the next column is no step back).
bool GoesBack(const QRect& from, const QRect& to) { return to.bottom() < from.top() && to.left() <= from.right(); }

class WindowLayout : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        UseDocument(std::make_unique<qDoc>());
    }
};

} // namespace

// Every window of the program, as the program's font draws it on this desktop:
// every control lies inside its window and clear of the others, every caption
// shows whole in its control, and Tab reaches every control that takes the
// keyboard, going back up the window only once, from the last control to the
// first (on each page of a tab panel).
TEST_F(WindowLayout, EveryWindowShowsItsControlsWholeApartAndTabsThroughThemInTheirOrder) {
    SCOPED_TRACE("font " + QFontInfo(QApplication::font()).family().toStdString() + ", style "
                 + QApplication::style()->name().toStdString());
    const QStringList classes = dialogtest::ProgramWindowClasses();
    EXPECT_EQ(classes.size(), 27);
    for (const QString& className : classes) {
        SCOPED_TRACE(className.toStdString());
        QPointer<Window> window = dialogtest::MakeProgramWindow(className);
        ASSERT_FALSE(window.isNull());
        window->Show();
        QApplication::setActiveWindow(window);
        QHash<QWidget*, Control*> widgets;
        for (Control* c : window->Controls())
            if (QWidget* widget = c->Widget()) {
                widgets.insert(widget, c);
                // What the program enables later must fit in the tab order too.
                widget->setEnabled(true);
            }

        // The window as it opens, then each other page of its tab panels.
        QList<std::pair<framework::TabPanel*, int>> views = {{nullptr, 0}};
        for (Control* c : window->Controls())
            if (auto* panel = dynamic_cast<framework::TabPanel*>(c))
                for (int page = 1; page < panel->PageCount(); ++page) views.append({panel, page});
        for (const auto& [panel, page] : views) {
            if (panel != nullptr) panel->SetValue(page);
            SCOPED_TRACE(panel == nullptr ? std::string("as it opens") : "page " + std::to_string(page));

            QList<Control*> shown;
            for (Control* c : window->Controls())
                if (c->Widget() != nullptr && c->Widget()->isVisible()) shown.append(c);
            for (int i = 0; i < shown.size(); ++i) {
                QWidget* a = shown[i]->Widget();
                if (!a->parentWidget()->rect().contains(a->geometry()) && !IsDeliberate(className, Name(*shown[i]), QString()))
                    ADD_FAILURE() << Name(*shown[i]).toStdString() << " reaches beyond its window";
                for (const QString& problem : testsupport::CaptionProblems(*shown[i]) + testsupport::ColumnProblems(*shown[i]))
                    ADD_FAILURE() << Name(*shown[i]).toStdString() << ": " << problem.toStdString();
                for (int j = i + 1; j < shown.size(); ++j) {
                    QWidget* b = shown[j]->Widget();
                    if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
                    if (InWindow(*window, a).intersects(InWindow(*window, b))
                        && !IsDeliberate(className, Name(*shown[i]), Name(*shown[j])))
                        ADD_FAILURE() << Name(*shown[i]).toStdString() << " and " << Name(*shown[j]).toStdString()
                                      << " overlap";
                }
            }

            QSet<QWidget*> focusable;
            const QList<QWidget*> cycle = TabCycle(*window, widgets, focusable);
            for (QWidget* f : focusable)
                if (!cycle.contains(f)) ADD_FAILURE() << Name(*Owner(widgets, f)).toStdString() << " is not reached by Tab";
            QStringList order;
            int back = 0;
            for (int i = 0; i < cycle.size(); ++i) {
                order.append(Name(*Owner(widgets, cycle[i])));
                if (GoesBack(InWindow(*window, cycle[i]), InWindow(*window, cycle[(i + 1) % cycle.size()]))) {
                    ++back;
                    order.last() += QStringLiteral(" ^");
                }
            }
            EXPECT_LE(back, 1) << "Tab goes back up the window (^) more than once: "
                               << order.join(QStringLiteral(", ")).toStdString();
        }
        delete window.data();
    }
}

// Every window of the program binds each member its design names to the
// control made from that record: a constructor that binds none leaves them
// named here, and a control not of its member's class stops the window from
// being made at all.
TEST_F(WindowLayout, EveryWindowIsMadeWithEachMemberItsDesignBindsBound) {
    for (const QString& className : dialogtest::ProgramWindowClasses()) {
        SCOPED_TRACE(className.toStdString());
        std::unique_ptr<Window> window;
        try {
            window.reset(dialogtest::MakeProgramWindow(className));
        } catch (const framework::RuntimeException& e) {
            ADD_FAILURE() << e.Message.toStdString();
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->UnboundMembers(), QStringList());
    }
}
