// The run window's section controls: recording them, removing them before the
// next section, showing and hiding them by item, and placing and scrolling the
// column they form.

#include <QButtonGroup>
#include <QImage>
#include <QHash>
#include <algorithm>
#include <limits>
#include <typeinfo>
#include <utility>

#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/MoviePlayer.h"
#include "framework/RadioButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/ScrollBar.h"
#include "framework/Separator.h"
#include "framework/TextField.h"
#include "framework/WindowUtils.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

namespace {

// Positions are computed wide and brought back into Int32, saturating.
qint32 Saturate(qint64 v) {
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// A control's top after a move: far outside any screen, but never where its
// bottom edge would overflow.
constexpr qint64 kFarthestTop = qint64(1) << 24;

qint32 MovedTop(qint32 top, qint64 offset) { return qint32(std::clamp(qint64(top) + offset, -kFarthestTop, kFarthestTop)); }

} // namespace

namespace {

// The button group of a question's group canvas, made with the first radio
// button that joins it; it goes with its canvas.
QButtonGroup* GroupOf(QWidget* canvas) {
    auto* group = canvas->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    return group != nullptr ? group : new QButtonGroup(canvas);
}

} // namespace

void wndQuestionnaire::JoinGroup(framework::Control* choice, framework::Control* group) {
    auto* radio = framework::ControlAs<framework::RadioButton>(choice);
    if (radio == nullptr || group == nullptr || group->Widget() == nullptr || group->Widget() == radio) return;
    GroupOf(group->Widget())->addButton(radio);
}

// Every recorded control lies directly on the page, in window coordinates. A
// check box or radio button put on its question's group canvas is lifted onto
// the page where it stands; radio buttons of one canvas join that canvas's
// button group, so choosing one clears only the radio buttons of the same
// question. (The builders make them on the page and have them join the group
// at once.)
void wndQuestionnaire::AddRectControl(framework::Control* control) {
    TempControls.append(control);
    if (control == nullptr) return;
    QWidget* w = control->Widget();
    if (w == nullptr) return;
    QWidget* parent = w->parentWidget();
    if (parent == nullptr || parent == Page()) return;
    const QRect place = Content()->isAncestorOf(w) ? control->Bounds() : w->geometry();
    if (auto* radio = framework::ControlAs<framework::RadioButton>(control)) GroupOf(parent)->addButton(radio);
    const bool hidden = w->isHidden();
    w->setParent(Page());
    control->SetBounds(place);
    w->setVisible(!hidden);
}

void wndQuestionnaire::RemoveControls() {
    WindowUtils::Reporting("wndQuestionnaire.RemoveControls.", [&] {
        MoviesRequired.clear();
        MoviesThatContinue.clear();
        if (ItemRangeStarts.size() > 1) ItemRangeStarts.resize(1);
        run_->ClearPage();
        // From the last to the first, each control lets go of its movie or
        // picture and of its binding.
        for (qsizetype i = TempControls.size() - 1; i >= 0; --i) {
            framework::Control* control = TempControls[i];
            if (control == nullptr) {
                WindowUtils::ErrorMsg(QStringLiteral("RemoveControls failed."),
                                      QStringLiteral("wndQuestionnaire.RemoveControls: nil control!"));
                continue;
            }
            // A label, most of a page, has none of them: no builder binds one.
            // Choices, tick marks and fields, most of the rest, are known by
            // their class to hold no movie or picture.
            const std::type_info& type = typeid(*control);
            if (type == typeid(framework::Label)) continue;
            const bool holdsNone = type == typeid(framework::RadioButton) || type == typeid(framework::CheckBox)
                                   || type == typeid(framework::Separator) || type == typeid(framework::TextField);
            if (type == typeid(framework::Canvas)) {
                static_cast<framework::Canvas*>(control)->SetBackdrop(QImage());
            } else if (!holdsNone) {
                if (auto* player = dynamic_cast<framework::MoviePlayer*>(control))
                    player->SetMovieFile(framework::FolderItem());
                else if (auto* canvas = dynamic_cast<framework::Canvas*>(control))
                    canvas->SetBackdrop(QImage());
            }
            RuntimeHooks::ClearBinding(*control);
        }
        // Then they go, in the order of the layer's widgets: with the templates
        // moved behind them, each is found, and taken out, at once at the front
        // of those. Any lying elsewhere follow in the order made. The list is
        // empty before the first goes, so that it never holds a deleted
        // control. Those the window can delete later, once the next page is
        // on the screen, are only retired now: silent, on their layer, which
        // is hidden as the page turns to the other.
        for (QWidget* t : std::as_const(pageTemplates_)) t->raise();
        // (A control given twice, or without a widget, is passed over by the
        // removal when it comes again.)
        const QList<framework::Control*> leaving = std::exchange(TempControls, {});
        QHash<const QObject*, framework::Control*> byWidget;
        byWidget.reserve(leaving.size());
        for (framework::Control* control : leaving)
            if (control != nullptr && control->Widget() != nullptr) byWidget.insert(control->Widget(), control);
        QList<framework::Control*> ordered;
        ordered.reserve(leaving.size());
        for (QObject* child : Page()->children())
            if (framework::Control* control = byWidget.take(child)) ordered.append(control);
        for (framework::Control* control : leaving)
            if (control != nullptr && (control->Widget() == nullptr || byWidget.remove(control->Widget())))
                ordered.append(control);
        TurnPage(ordered);
        if (ItemRangeStarts.isEmpty())
            ItemRangeStarts.append(ControlCount());
        else
            ItemRangeStarts[0] = ControlCount();
    });
}

void wndQuestionnaire::InitializeControls() {
    if (!run_->MySection()) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.InitializeControls"));
    const auto items = run_->MySection()->Items;
    for (qint32 i = 0; i < items.size(); ++i) ShowItem(i, items[i]->initiallyVisible());
}

void wndQuestionnaire::ShowItem(qint32 item, bool visible) {
    if (item < 0 || item + 1 >= ItemRangeStarts.size())
        throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.ShowItem: no item %1").arg(item));
    for (qint32 c = ItemRangeStarts[item]; c < ItemRangeStarts[item + 1]; ++c) {
        framework::Control* control = ControlAt(c);
        if (control->IsVisual()) control->SetVisible(visible);
    }
}

void wndQuestionnaire::VerticallyCentreControls(qint32 windowHeight) {
    WindowUtils::Reporting("wndQuestionnaire.VerticallyCentreControls.", [&] {
        qint64 top = 10000;
        qint64 bottom = -10000;
        for (framework::Control* control : std::as_const(TempControls)) {
            if (control == nullptr) continue;
            const QRect place = control->Bounds();
            top = std::min<qint64>(top, place.top());
            bottom = std::max<qint64>(bottom, qint64(place.top()) + place.height());
        }
        // The column is aligned to the top, 20 pixels down.
        const qint32 offset = Saturate(20 - top);
        OffsetTempControls(offset);
        // LastScrollValue first: the change the reset raises then moves nothing.
        LastScrollValue = 0;
        FormScroller->SetValue(0);
        const qint64 columnBottom = bottom + offset;
        const qint64 room = qint64(windowHeight) - 20;
        if (columnBottom > room) {
            const qint32 page = Saturate(std::max<qint64>(0, qint64(windowHeight) - 40));
            FormScroller->SetMaximum(Saturate(columnBottom - room));
            FormScroller->SetPageStep(page);
            FormScroller->SetLineStep(page / 3);
            FormScroller->SetEnabled(true);
            FormScroller->SetVisible(true);
        } else {
            FormScroller->SetMaximum(0);
            FormScroller->SetEnabled(false);
            FormScroller->SetVisible(false);
        }
    });
}

void wndQuestionnaire::OffsetTempControls(qint32 offset) {
    WindowUtils::Reporting("wndQuestionnaire.OffsetTempControls.", [&] {
        for (qsizetype i = TempControls.size() - 1; i >= 0; --i) {
            framework::Control* control = TempControls[i];
            if (control == nullptr || control->Widget() == nullptr) continue;
            const QWidget* parent = control->Widget()->parentWidget();
            // A control kept on another control moves with it.
            if (parent != nullptr && parent != Page()) continue;
            QRect place = control->Bounds();
            place.moveTop(MovedTop(place.top(), offset));
            control->SetBounds(place);
        }
        UpdateHeader();
    });
}

void wndQuestionnaire::FormScroller_ValueChanged() {
    const qint32 value = FormScroller->Value();
    OffsetTempControls(Saturate(qint64(LastScrollValue) - value));
    LastScrollValue = value;
}
