#include "shell/wndLauncher.h"

#include <QPointer>

#include "framework/Label.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "shell/CustBevelButton.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"

namespace {

QPointer<wndLauncher> theLauncher;

const QString kCloseWindow = QStringLiteral("FileCloseWindow");

using framework::ControlRecord;

// A picture button of the launcher: its picture on the button colour, no
// caption (the label beneath names it).
ControlRecord LauncherButton(const QString& name, const QRect& place, QPixmap (*picture)()) {
    return framework::Record(framework::ControlKind::Custom, name, place).Make([picture](QWidget* parent) {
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
    design.controls = {
        StaticText(QStringLiteral("StaticText1"), {20, 154, 128, 20}, QStringLiteral("New Form")).TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText2"), {160, 154, 128, 20}, QStringLiteral("Edit Form")).TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText3"), {300, 154, 128, 20}, QStringLiteral("Run Form")).TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        StaticText(QStringLiteral("StaticText4"), {440, 154, 128, 20}, QStringLiteral("View Data")).TextColor(Qt::black).Align(Qt::AlignHCenter | Qt::AlignTop),
        LauncherButton(QStringLiteral("btnNewDoc"), {20, 14, 128, 128}, &Pictures::NewIcon),
        LauncherButton(QStringLiteral("btnEditDoc"), {160, 14, 128, 128}, &Pictures::EditIcon),
        LauncherButton(QStringLiteral("btnRunDoc"), {300, 14, 128, 128}, &Pictures::RunIcon),
        LauncherButton(QStringLiteral("btnViewData"), {440, 14, 128, 128}, &Pictures::ViewIcon),
    };
    return design;
}

// The button's face is built from its picture at its designed size; then its
// handler is hooked.
CustBevelButton* Opened(CustBevelButton* button, std::function<void()> action) {
    button->Event_Open();
    button->Action = std::move(action);
    return button;
}

} // namespace

wndLauncher* wndLauncher::Instance() {
    if (!theLauncher) theLauncher = new wndLauncher();
    return theLauncher;
}

bool wndLauncher::IsOpen() { return !theLauncher.isNull(); }

void wndLauncher::ShowLauncher() {
    wndLauncher* launcher = Instance();
    launcher->setWindowState(launcher->windowState() & ~Qt::WindowMinimized);
    launcher->Show();
}

wndLauncher::wndLauncher() : framework::Window(QStringLiteral("wndLauncher"), Design()) {
    setAttribute(Qt::WA_DeleteOnClose);
    StaticText1 = Get<framework::Label>(QStringLiteral("StaticText1"));
    StaticText2 = Get<framework::Label>(QStringLiteral("StaticText2"));
    StaticText3 = Get<framework::Label>(QStringLiteral("StaticText3"));
    StaticText4 = Get<framework::Label>(QStringLiteral("StaticText4"));

    btnNewDoc = Opened(Get<CustBevelButton>(QStringLiteral("btnNewDoc")), [this] { btnNewDoc_Action(); });
    btnEditDoc = Opened(Get<CustBevelButton>(QStringLiteral("btnEditDoc")), [this] { btnEditDoc_Action(); });
    btnRunDoc = Opened(Get<CustBevelButton>(QStringLiteral("btnRunDoc")), [this] { btnRunDoc_Action(); });
    btnViewData = Opened(Get<CustBevelButton>(QStringLiteral("btnViewData")), [this] { btnViewData_Action(); });

    // Close Window closes the launcher while it is in front.
    framework::MenuBindings& bindings = QuandrixApp::MenuBar().Dispatcher().Window(this);
    bindings.Bind(kCloseWindow, [this](int) {
        close();
        return true;
    });
    bindings.SetEnabler([](QWidget*) {
        if (framework::MenuItem* item = QuandrixApp::MenuBar().FindItem(kCloseWindow)) item->SetEnabled(true);
    });
}

wndLauncher::~wndLauncher() = default;

bool wndLauncher::Event_CancelClose() {
    if (theLauncher == this) theLauncher = nullptr;
    return false;
}

// The requests go to the application; the launcher stays open whatever they do.
void wndLauncher::btnNewDoc_Action() { App().NewDocument(); }

void wndLauncher::btnEditDoc_Action() { App().DoOpenDocument(); }

void wndLauncher::btnRunDoc_Action() { App().DoRunDocument(); }

void wndLauncher::btnViewData_Action() { App().DoViewData(); }
