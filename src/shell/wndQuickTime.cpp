#include "shell/wndQuickTime.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "framework/ModalSeam.h"
#include "framework/SystemSeam.h"
#include "shell/Pictures.h"
#include "shell/urlText.h"

const char wndQuickTime::kInstallPage[] = "https://gstreamer.freedesktop.org/documentation/installing/on-linux.html";

namespace {

// The texts are laid out in pixels for 12 pixel type, the old platform's 12 points.
QFont DesignFont(const QWidget& control) {
    QFont font = control.font();
    font.setPixelSize(12);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

void Design(QLabel* label, const QString& name, const QRect& place, const QString& text, bool wrapped) {
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(DesignFont(*label));
    label->setWordWrap(wrapped);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(place);
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

} // namespace

wndQuickTime::wndQuickTime(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("wndQuickTime"));
    setWindowTitle(QStringLiteral("Quandrix needs multimedia support"));
    setModal(true);
    setFixedSize(512, 385);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    StaticText1 = new QLabel(this);
    Design(StaticText1, QStringLiteral("StaticText1"), QRect(33, 212, 440, 67),
           QStringLiteral("Quandrix uses GStreamer, through Qt Multimedia, to play back digital video and sound. It "
                          "is missing or does not work on this computer.\n\nIf you only need to use text "
                          "functionality, you can ignore this message."),
           true);
    SetTextColour(StaticText1, Qt::black);

    StaticText2 = new QLabel(this);
    Design(StaticText2, QStringLiteral("StaticText2"), QRect(33, 174, 440, 20),
           QStringLiteral("THIS SOFTWARE REQUIRES GSTREAMER TO BE INSTALLED"), false);
    SetTextColour(StaticText2, Qt::black);

    StaticText3 = new urlText(this);
    Design(StaticText3, QStringLiteral("StaticText3"), QRect(36, 294, 440, 20),
           QStringLiteral("Get GStreamer from its website"), false);
    StaticText3->SetTextColor(framework::Color::FromRGB(64, 0, 128));
    StaticText3->HiliteColor = framework::Color::FromRGB(128, 0, 255);
    StaticText3->ActiveColor = framework::Color::FromRGB(255, 0, 0);
    StaticText3->InactiveColor = framework::Color::FromRGB(0, 0, 0);
    StaticText3->Action = [this] { return StaticText3_Action(); };
    StaticText3->Event_Open();

    BevelButton1 = new QPushButton(QStringLiteral("OK"), this);
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    BevelButton1->setFont(DesignFont(*BevelButton1));
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton1->setAutoDefault(false);
    BevelButton1->setDefault(false);
    BevelButton1->setGeometry(226, 342, 60, 22);
    SetTextColour(BevelButton1, Qt::black);
    connect(BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });

    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setPixmap(v3_icon_128x128());
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->setGeometry(189, 24, 128, 128);
}

void wndQuickTime::ShowNotice() {
    wndQuickTime notice;
    framework::ModalSeam::Get().RunModal(notice, QStringLiteral("wndQuickTime"));
}

void wndQuickTime::BevelButton1_Action() { hide(); }

bool wndQuickTime::StaticText3_Action() {
    framework::SystemSeam::Get().ShowURL(QLatin1String(kInstallPage));
    return true;
}

void wndQuickTime::reject() {}

void wndQuickTime::keyPressEvent(QKeyEvent* event) { event->accept(); }
