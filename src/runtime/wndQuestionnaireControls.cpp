// The run window's control arrays: run-time members cloned from the templates,
// with their events hooked to the window's handlers.

#include <QApplication>
#include <typeinfo>
#include <utility>

#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/RadioButton.h"
#include "framework/Separator.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/wndQuestionnaire.h"

namespace {

// The run's HTML viewer that the Edit menu's commands reach: the one with the
// keyboard focus, else the last made; nullptr when the page shows none.
framework::HTMLViewer* EditTarget(const wndQuestionnaire& window) {
    framework::HTMLViewer* last = nullptr;
    const QWidget* focus = QApplication::focusWidget();
    for (framework::Control* member : window.Members(window.aHTMLview->Name())) {
        auto* viewer = dynamic_cast<framework::HTMLViewer*>(member);
        if (viewer == nullptr || member->Index() == 0) continue;
        if (focus != nullptr && (focus == viewer || viewer->isAncestorOf(focus))) return viewer;
        last = viewer;
    }
    return last;
}

// Binds the Edit menu's commands of the window to its HTML viewers.
void BindViewerEditCommands(wndQuestionnaire& window) {
    framework::MenuBar* bar = framework::MenuBar::Shared();
    if (bar == nullptr) return;
    using Command = void (framework::HTMLViewer::*)();
    const std::pair<QString, Command> commands[] = {
        {QStringLiteral("EditClear"), &framework::HTMLViewer::EditClear},
        {QStringLiteral("EditCopy"), &framework::HTMLViewer::EditCopy},
        {QStringLiteral("EditCut"), &framework::HTMLViewer::EditCut},
        {QStringLiteral("EditPaste"), &framework::HTMLViewer::EditPaste},
        {QStringLiteral("EditSelectAll"), &framework::HTMLViewer::EditSelectAll},
    };
    framework::MenuBindings& bindings = bar->Dispatcher().Window(&window);
    for (const auto& [name, command] : commands)
        bindings.Bind(name, [&window, command = command](int) {
            framework::HTMLViewer* viewer = EditTarget(window);
            if (viewer == nullptr) return false;
            (viewer->*command)();
            return true;
        });
}

// The member as a T. A member of one of the standard kinds' own classes is
// that kind and no other, none of them deriving from another: only a member of
// some other class has its classes searched.
template <class T>
T* MemberAs(framework::Control* member, const std::type_info& type, bool standard) {
    if (type == typeid(T)) return static_cast<T*>(member);
    return standard ? nullptr : dynamic_cast<T*>(member);
}

} // namespace

framework::Control* wndQuestionnaire::NewRunMember(const framework::Control* arrayTemplate) {
    return NewRunMember(arrayTemplate, nullptr);
}

framework::Control* wndQuestionnaire::NewRunMember(const framework::Control* arrayTemplate,
                                                   const std::function<void(framework::ControlRecord&)>& adjust) {
    framework::Control* member = adjust ? NewMember(arrayTemplate, adjust) : NewMember(arrayTemplate);
    // Labels and tick marks, most of a page, hear nothing.
    if (arrayTemplate == aLabel || arrayTemplate == aTickMark) return member;
    const std::type_info& type = typeid(*member);
    const bool standard = type == typeid(framework::Canvas) || type == typeid(framework::RadioButton)
                          || type == typeid(framework::CheckBox) || type == typeid(framework::TextField)
                          || type == typeid(framework::TextArea) || type == typeid(framework::HTMLViewer)
                          || type == typeid(framework::Label) || type == typeid(framework::Separator);
    if (auto* canvas = MemberAs<framework::Canvas>(member, type, standard)) {
        canvas->MouseDown = [this, canvas](int x, int y) { return aCanvas_MouseDown(canvas, x, y); };
        canvas->MouseUp = [this, canvas](int x, int y) { aCanvas_MouseUp(canvas, x, y); };
    } else if (auto* radio = MemberAs<framework::RadioButton>(member, type, standard)) {
        radio->Action = [this, radio] { aRadio_Action(radio); };
    } else if (auto* box = MemberAs<framework::CheckBox>(member, type, standard)) {
        box->Action = [this, box] { aCheckBox_Action(box); };
    } else if (auto* field = MemberAs<framework::TextField>(member, type, standard)) {
        field->TextChange = [this, field] { aTextResponse_TextChange(field); };
    } else if (auto* area = MemberAs<framework::TextArea>(member, type, standard)) {
        area->TextChange = [this, area] { aTextResponseMultiline_TextChange(area); };
    } else if (auto* player = MemberAs<TaggedPlayer>(member, type, standard);
               player != nullptr && arrayTemplate == aMovie) {
        // Only movies without a controller follow the movie rules.
        player->Open = [this, player] { aMovie_Open(player); };
        player->Play = [this, player] { aMovie_Play(player); };
        player->Stop = [this, player] { aMovie_Stop(player); };
        player->RaiseOpen();
    } else if (MemberAs<framework::HTMLViewer>(member, type, standard) != nullptr) {
        BindViewerEditCommands(*this);
    }
    return member;
}
