#include "shell/wndLauncher.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>

#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "shell/CustBevelButton.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"

namespace {

QPointer<wndLauncher> theLauncher;

constexpr int kWidth = 588;
constexpr int kHeight = 192;

const QString kCloseWindow = QStringLiteral("FileCloseWindow");

QLabel* AddLabel(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

CustBevelButton* AddButton(QWidget* parent, const QString& name, const QRect& place, const QPixmap& icon) {
    auto* button = new CustBevelButton(parent);
    button->setObjectName(name);
    button->SetBackdrop(icon.toImage());
    button->setGeometry(place);
    button->BackgroundColor = framework::Color::FromRGB(204, 204, 204);
    button->Caption.clear();
    button->CaptionBold = true;
    button->CaptionColor = framework::Color::FromRGB(255, 255, 255);
    button->CaptionFont = QStringLiteral("System");
    button->CaptionShadow = true;
    button->CaptionSize = 12;
    button->Active = false;
    button->Event_Open();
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
    launcher->show();
    launcher->raise();
    launcher->activateWindow();
}

wndLauncher::wndLauncher()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wndLauncher"));
    framework::MenuBarView::Install(this, QuandrixApp::MenuBar());
    setWindowTitle(QStringLiteral("Quandrix"));

    content_ = new QWidget(this);
    content_->setFixedSize(kWidth, kHeight);
    content_->setAutoFillBackground(true);
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, QColor(229, 229, 229));
    content_->setPalette(palette);
    setCentralWidget(content_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    StaticText1 = AddLabel(content_, QStringLiteral("StaticText1"), QRect(20, 154, 128, 20), QStringLiteral("New Form"));
    StaticText2 = AddLabel(content_, QStringLiteral("StaticText2"), QRect(160, 154, 128, 20), QStringLiteral("Edit Form"));
    StaticText3 = AddLabel(content_, QStringLiteral("StaticText3"), QRect(300, 154, 128, 20), QStringLiteral("Run Form"));
    StaticText4 = AddLabel(content_, QStringLiteral("StaticText4"), QRect(440, 154, 128, 20), QStringLiteral("View Data"));
    btnNewDoc = AddButton(content_, QStringLiteral("btnNewDoc"), QRect(20, 14, 128, 128), Pictures::NewIcon());
    btnNewDoc->Action = [this] { btnNewDoc_Action(); };
    btnEditDoc = AddButton(content_, QStringLiteral("btnEditDoc"), QRect(160, 14, 128, 128), Pictures::EditIcon());
    btnEditDoc->Action = [this] { btnEditDoc_Action(); };
    btnRunDoc = AddButton(content_, QStringLiteral("btnRunDoc"), QRect(300, 14, 128, 128), Pictures::RunIcon());
    btnRunDoc->Action = [this] { btnRunDoc_Action(); };
    btnViewData = AddButton(content_, QStringLiteral("btnViewData"), QRect(440, 14, 128, 128), Pictures::ViewIcon());
    btnViewData->Action = [this] { btnViewData_Action(); };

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

void wndLauncher::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && theLauncher == this) theLauncher = nullptr;
}

// The requests go to the application; the launcher stays open whatever they do.
void wndLauncher::btnNewDoc_Action() { App().NewDocument(); }

void wndLauncher::btnEditDoc_Action() { App().DoOpenDocument(); }

void wndLauncher::btnRunDoc_Action() { App().DoRunDocument(); }

void wndLauncher::btnViewData_Action() { App().DoViewData(); }
