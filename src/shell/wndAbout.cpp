#include "shell/wndAbout.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "document/QuestionnaireDefaults.h"
#include "framework/Label.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"
#include "shell/urlText.h"

namespace {

// The labels are laid out for a picture of this size.
constexpr int kDesignWidth = 512;
constexpr int kDesignHeight = 384;
// The year the project began.
constexpr int kFirstYear = 2026;

QDateTime BuildMoment() { return HasApp() ? App().BuildDate() : QuandrixApp::BuildMoment(); }

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("About Quandrix, by ") + QLatin1String(QuestionnaireDefaults::kMakerName);
    design.width = kDesignWidth;
    design.height = kDesignHeight;
    // A picture without frame or title bar; the title is never seen.
    design.frameless = true;
    design.closeBox = false;
    // The lines are placed on the picture in pixels and sized in design points,
    // which are pixels too: they keep their room on the picture on any screen.
    // White over the picture, with no background of their own.
    design.controls = {
        StaticText(QStringLiteral("copyright_notice"), {0, 362, 512, 18}, QString())
            .Bind(&wndAbout::copyright_notice)
            .TextColor(Qt::white)
            .Align(Qt::AlignHCenter | Qt::AlignVCenter),
        StaticText(QStringLiteral("VersionInfo"), {379, 344, 122, 15}, QString())
            .Bind(&wndAbout::VersionInfo)
            .Size(11)
            .TextColor(Qt::white)
            .Align(Qt::AlignLeft | Qt::AlignVCenter),
        StaticText(QStringLiteral("homepage"), {326, 236, 186, 17}, QLatin1String(QuestionnaireDefaults::kProductWebsite))
            .Bind(&wndAbout::homepage)
            .Size(11)
            .Multiline()
            .TextColor(Qt::white)
            .Align(Qt::AlignHCenter | Qt::AlignVCenter)
            .Make([](QWidget* parent) { return new urlText(parent); }),
    };
    return design;
}

// The about picture with its mask applied; without the picture, a plain panel
// of the design size, so the lines stay readable.
QPixmap AboutPicture() {
    const QPixmap picture = Pictures::aboutbox();
    if (picture.isNull()) {
        QPixmap panel(kDesignWidth, kDesignHeight);
        panel.fill(QColor(22, 45, 71));
        return panel;
    }
    return Pictures::ApplyMask(picture, Pictures::aboutbox_mask());
}

} // namespace

wndAbout::wndAbout(QWidget* parent) : framework::Window(QStringLiteral("wndAbout"), Design(), parent) {
    BindMembers(this);
    copyright_notice->SetText(CopyrightLine());
    VersionInfo->SetText(VersionLine());

    homepage->ActiveColor = framework::Color::FromRGB(255, 255, 102);
    homepage->HiliteColor = framework::Color::FromRGB(255, 255, 0);
    homepage->InactiveColor = framework::Color::FromRGB(0, 0, 0);
    homepage->Event_Open();
    homepage->Action = [this] { return homepage_Action(); };

    // Opening: the picture gives the size and, through its mask, the shape.
    setAttribute(Qt::WA_TranslucentBackground);
    pic_ = AboutPicture();
    setFixedSize(pic_.size());
    if (pic_.hasAlphaChannel()) setMask(pic_.mask());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(kDesignWidth, kDesignHeight);
    move((screenSize.width() - width()) / 2, (screenSize.height() - height()) / 3);
}

void wndAbout::ShowAbout() {
    wndAbout box;
    box.ShowModal();
}

QString wndAbout::CopyrightLine() {
    const int built = BuildMoment().date().year();
    const QString years = built > kFirstYear ? QStringLiteral("%1-%2").arg(kFirstYear).arg(built) : QString::number(kFirstYear);
    return QStringLiteral("Copyright \u00A9 %1 %2").arg(years, QLatin1String(QuestionnaireDefaults::kMakerName));
}

QString wndAbout::VersionLine() {
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QStringLiteral(QUANDRIX_SHORT_VERSION);
    return version + QStringLiteral(", ") + QLocale::system().toString(BuildMoment().date(), QLocale::ShortFormat);
}

bool wndAbout::homepage_Action() {
    hide();
    return false;
}

void wndAbout::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(rect(), Qt::transparent);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    g.drawPixmap(0, 0, pic_);
}

void wndAbout::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

// Released anywhere after a press on the box: it closes.
void wndAbout::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_) return;
    pressed_ = false;
    hide();
}
