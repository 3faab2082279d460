#include "shell/wndLauncher.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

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
        StaticText(QStringLiteral("StaticText1"), {20, 154, 128, 20}, QStringLiteral("New Form")),
        StaticText(QStringLiteral("StaticText2"), {160, 154, 128, 20}, QStringLiteral("Edit Form")),
        StaticText(QStringLiteral("StaticText3"), {300, 154, 128, 20}, QStringLiteral("Run Form")),
        StaticText(QStringLiteral("StaticText4"), {440, 154, 128, 20}, QStringLiteral("View Data")),
        LauncherButton(QStringLiteral("btnNewDoc"), {20, 14, 128, 128}, &Pictures::NewIcon),
        LauncherButton(QStringLiteral("btnEditDoc"), {160, 14, 128, 128}, &Pictures::EditIcon),
        LauncherButton(QStringLiteral("btnRunDoc"), {300, 14, 128, 128}, &Pictures::RunIcon),
        LauncherButton(QStringLiteral("btnViewData"), {440, 14, 128, 128}, &Pictures::ViewIcon),
    };
    return design;
}

// Black, centred on its button's column.
framework::Label* StyledLabel(framework::Label* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// The button's face is built from its picture at its designed size; then its
// handler is hooked.
CustBevelButton* Opened(CustBevelButton* button, std::function<void()> action) {
    button->Event_Open();
    button->Action = std::move(action);
    return button;
}

// Whether a window other than except is on screen that keeps the program
// running when the last one closes: a top-level window of its own (no dialog of
// another window, no menu or tool tip).
bool AnotherMainWindowShown(const QWidget* except) {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget != except && widget->isVisible() && widget->parentWidget() == nullptr &&
            widget->testAttribute(Qt::WA_QuitOnClose))
            return true;
    return false;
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
    StaticText1 = StyledLabel(Get<framework::Label>(QStringLiteral("StaticText1")));
    StaticText2 = StyledLabel(Get<framework::Label>(QStringLiteral("StaticText2")));
    StaticText3 = StyledLabel(Get<framework::Label>(QStringLiteral("StaticText3")));
    StaticText4 = StyledLabel(Get<framework::Label>(QStringLiteral("StaticText4")));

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

void wndLauncher::Event_CancelClose() {
    if (theLauncher == this) theLauncher = nullptr;
    const bool wasShown = isVisible();
    Close();
    // As when any last window closes: with no other window left on screen, the
    // program takes its quit path once control is back in the event loop. The
    // request goes with the launcher, should that be deleted first (the loop
    // ended meanwhile), so no stale quit reaches a later loop.
    if (wasShown && QGuiApplication::quitOnLastWindowClosed() && QThread::currentThread()->loopLevel() > 0 &&
        !AnotherMainWindowShown(this))
        QMetaObject::invokeMethod(this, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    deleteLater();
}

// The requests go to the application; the launcher stays open whatever they do.
void wndLauncher::btnNewDoc_Action() { App().NewDocument(); }

void wndLauncher::btnEditDoc_Action() { App().DoOpenDocument(); }

void wndLauncher::btnRunDoc_Action() { App().DoRunDocument(); }

void wndLauncher::btnViewData_Action() { App().DoViewData(); }
