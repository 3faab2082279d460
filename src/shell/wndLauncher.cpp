/*
 * Runs the program's single start window: four picture buttons with a label under each, whose
 * clicks go to the application object. Design describes the layout, and the constructor binds its
 * controls to the members, then hooks the buttons and the Close Window command. One guarded
 * pointer holds the launcher for Instance, IsOpen and ShowLauncher. Closing clears that pointer
 * before the window is deleted, so the next request makes a new launcher.
 */
#include "shell/wndLauncher.h"

#include <QCloseEvent>
#include <QPointer>

#include "framework/Label.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "shell/CustBevelButton.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"

namespace {

// QPointer turns null by itself once the launcher is deleted, and Event_CancelClose clears it
// earlier, at the close.
QPointer<wndLauncher> theLauncher;

const QString kCloseWindow = QStringLiteral("FileCloseWindow");

// A picture button of the launcher: its picture on the button colour, no
// caption (the label beneath names it).
framework::RecordOf<CustBevelButton> LauncherButton(const QString& name, const QRect& place, QPixmap (*picture)()) {
    // The record only describes the button; the lambda given to Make builds it later with its
    // parent, and calls picture only then.
    framework::RecordOf<CustBevelButton> record(framework::ControlKind::Custom, name, place);
    record.Make([picture](QWidget* parent) {
        auto* button = new CustBevelButton(parent);
        button->SetBackdrop(picture().toImage());
        button->BackgroundColor = framework::Color::FromRGB(204, 204, 204);
        button->Caption.clear();
        button->CaptionBold = true;
        button->CaptionColor = framework::Color::FromRGB(255, 255, 255);
        button->CaptionFont = QStringLiteral("System");
        button->CaptionShadow = true;
        button->CaptionSize = 12;
        button->Active = false;
        return button;
    });
    return record;
}

framework::WindowDesign Design() {
    using framework::StaticText;
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Document;
    design.title = QStringLiteral("Quandrix");
    design.width = 588;
    design.height = 192;
    design.resizable = false;
    design.closeBox = true;
    design.minimizeBox = true;
    design.background = QColor(229, 229, 229);
    // Buttons are 128 pixels square and 140 apart, at x 20, 160, 300 and 440. Each label shares
    // its button's x and width and sits at y 154, 12 below the button's bottom at 14 + 128. The
    // width of 588 is the last right edge, 568, plus a 20 margin.
    design.controls = {
        StaticText(QStringLiteral("StaticText1"), {20, 154, 128, 20}, QStringLiteral("New Form"))
            .Bind(&wndLauncher::StaticText1)
            .TextColor(Qt::black)
            .Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText2"), {160, 154, 128, 20}, QStringLiteral("Edit Form"))
            .Bind(&wndLauncher::StaticText2)
            .TextColor(Qt::black)
            .Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText3"), {300, 154, 128, 20}, QStringLiteral("Run Form"))
            .Bind(&wndLauncher::StaticText3)
            .TextColor(Qt::black)
            .Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText4"), {440, 154, 128, 20}, QStringLiteral("View Data"))
            .Bind(&wndLauncher::StaticText4)
            .TextColor(Qt::black)
            .Align(Qt::AlignHCenter | Qt::AlignTop),
        LauncherButton(QStringLiteral("btnNewDoc"), {20, 14, 128, 128}, &Pictures::NewIcon).Bind(&wndLauncher::btnNewDoc),
        LauncherButton(QStringLiteral("btnEditDoc"), {160, 14, 128, 128}, &Pictures::EditIcon).Bind(&wndLauncher::btnEditDoc),
        LauncherButton(QStringLiteral("btnRunDoc"), {300, 14, 128, 128}, &Pictures::RunIcon).Bind(&wndLauncher::btnRunDoc),
        LauncherButton(QStringLiteral("btnViewData"), {440, 14, 128, 128}, &Pictures::ViewIcon).Bind(&wndLauncher::btnViewData),
    };
    return design;
}

// The button's face is built from its picture at its designed size; then its
// handler is hooked.
void Opened(CustBevelButton* button, std::function<void()> action) {
    button->Event_Open();
    button->Action = std::move(action);
}

} // namespace

wndLauncher* wndLauncher::Instance() {
    if (!theLauncher) theLauncher = new wndLauncher();
    return theLauncher;
}

bool wndLauncher::IsOpen() { return !theLauncher.isNull(); }

void wndLauncher::ShowLauncher() {
    wndLauncher* launcher = Instance();
    // Clearing only the minimized bit restores a minimized launcher while keeping any other state
    // flag it has.
    launcher->setWindowState(launcher->windowState() & ~Qt::WindowMinimized);
    launcher->Show();
}

wndLauncher::wndLauncher() : framework::Window(QStringLiteral("wndLauncher"), Design()) {
    // With this attribute Qt deletes the launcher after an accepted close, which also nulls
    // theLauncher.
    setAttribute(Qt::WA_DeleteOnClose);
    // BindMembers fills the control members from the design's Bind calls. It must run before the
    // Opened calls below, which dereference pointers that are null until then.
    BindMembers(this);
    Opened(btnNewDoc, [this] { btnNewDoc_Action(); });
    Opened(btnEditDoc, [this] { btnEditDoc_Action(); });
    Opened(btnRunDoc, [this] { btnRunDoc_Action(); });
    Opened(btnViewData, [this] { btnViewData_Action(); });

    // Close Window closes the launcher while it is in front.
    framework::MenuBindings& bindings = QuandrixApp::MenuBar().Dispatcher().Window(this);
    bindings.Bind(kCloseWindow, [this](int) {
        close();
        return true;
    });
    // FindItem can return null, so the item is touched only when the menu bar has it.
    bindings.SetEnabler([](QWidget*) {
        if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(kCloseWindow)) item->SetEnabled(true);
    });
}

wndLauncher::~wndLauncher() = default;

bool wndLauncher::Event_CancelClose() {
    // The check keeps a closing older launcher from clearing a newer one that Instance may already
    // have made.
    if (theLauncher == this) theLauncher = nullptr;
    return false;
}

void wndLauncher::closeEvent(QCloseEvent* event) {
    framework::Window::closeEvent(event);
    // The base class decides first whether the close goes ahead. A refused close, or no
    // application object, leaves the program running as it is.
    if (!event->isAccepted() || !HasApp()) return;
    App().QuitWhenNoWindowShownLater();
}

// The requests go to the application; the launcher stays open whatever they do.
void wndLauncher::btnNewDoc_Action() { App().NewDocument(); }

void wndLauncher::btnEditDoc_Action() { App().DoOpenDocument(); }

void wndLauncher::btnRunDoc_Action() { App().DoRunDocument(); }

void wndLauncher::btnViewData_Action() { App().DoViewData(); }
