#include "shell/wndAbout.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "document/QuestionnaireDefaults.h"
#include "framework/ModalSeam.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"
#include "shell/urlText.h"

namespace {

// The labels are laid out for a picture of this size.
constexpr int kDesignWidth = 512;
constexpr int kDesignHeight = 384;
constexpr int kFirstYear = 2005;

QDateTime BuildMoment() {
    return HasApp() ? App().BuildDate() : QDateTime(QDate(2011, 8, 11), QTime(10, 38, 13));
}

// The lines are laid out on the picture in pixels: a size in the old platform's
// points is as many pixels.
void Design(QLabel* label, const QString& name, const QRect& place, int pixelSize, Qt::Alignment alignment) {
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(place);
}

// The about picture with its mask applied; without the picture, a plain panel
// of the design size, so the lines stay readable.
QPixmap AboutPicture() {
    const QPixmap picture = aboutbox();
    if (picture.isNull()) {
        QPixmap panel(kDesignWidth, kDesignHeight);
        panel.fill(QColor(22, 45, 71));
        return panel;
    }
    return Pictures::ApplyMask(picture, aboutbox_mask());
}

} // namespace

wndAbout::wndAbout(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("wndAbout"));
    setWindowTitle(QStringLiteral("About Quandrix, by ") + QLatin1String(QuestionnaireDefaults::kMakerName));
    resize(kDesignWidth, kDesignHeight);

    copyright_notice = new QLabel(this);
    Design(copyright_notice, QStringLiteral("copyright_notice"), QRect(0, 362, 512, 18), 12, Qt::AlignHCenter);
    copyright_notice->setText(CopyrightLine());

    VersionInfo = new QLabel(this);
    Design(VersionInfo, QStringLiteral("VersionInfo"), QRect(379, 344, 122, 15), 11, Qt::AlignLeft);
    VersionInfo->setText(VersionLine());

    homepage = new urlText(this);
    Design(homepage, QStringLiteral("homepage"), QRect(326, 236, 186, 17), 11, Qt::AlignHCenter);
    homepage->setWordWrap(true);
    homepage->setText(QLatin1String(QuestionnaireDefaults::kProductWebsite));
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
    framework::ModalSeam::Get().RunModal(box, QStringLiteral("wndAbout"));
}

QString wndAbout::CopyrightLine() {
    return QStringLiteral("Copyright \u00A9 %1-%2 %3")
        .arg(kFirstYear)
        .arg(BuildMoment().date().year())
        .arg(QLatin1String(QuestionnaireDefaults::kMakerName));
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

void wndAbout::keyPressEvent(QKeyEvent* event) { event->accept(); }
