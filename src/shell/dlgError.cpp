#include "shell/dlgError.h"

#include <algorithm>

#include <QScrollBar>

#include "shell/Pictures.h"

namespace {

constexpr int kWidth = 408;
constexpr int kHeight = 204;
const QRect kHeadingPlace(176, 14, 212, 20);
const QRect kMessagePlace(176, 46, 212, 112);
const QRect kButtonPlace(316, 170, 72, 20);

framework::WindowDesign Design() {
    using namespace framework;
    WindowDesign design;
    design.title = QStringLiteral("Error");
    design.width = kWidth;
    design.height = kHeight;
    design.closeBox = false;
    design.minimizeBox = true;
    design.controls = {
        Button(QStringLiteral("btnOK"), kButtonPlace, QStringLiteral("OK")).Default(),
        Well(QStringLiteral("dialogIcon"), {20, 14, 144, 144}),
        Area(QStringLiteral("txtMessage"), kMessagePlace).ReadOnly().TextColor(Qt::black),
        StaticText(QStringLiteral("txtHeading"), kHeadingPlace, QString()).Bold().Multiline().TextColor(Qt::black),
    };
    return design;
}

// The message with LF line ends.
QString ShownMessage(const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

dlgError::dlgError(QWidget* parent) : framework::Window(QStringLiteral("dlgError"), Design(), parent) {
    btnOK = Get<framework::PushButton>(QStringLiteral("btnOK"));
    dialogIcon = Get<framework::ImageWell>(QStringLiteral("dialogIcon"));
    txtMessage = Get<framework::TextArea>(QStringLiteral("txtMessage"));
    txtHeading = Get<framework::Label>(QStringLiteral("txtHeading"));

    dialogIcon->SetPicture(Pictures::qdx_error());

    // Drawn as a label (black on the window, no frame), but it scrolls and its
    // text can be selected and copied.
    txtMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtMessage->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtMessage->document()->setDocumentMargin(0);
    txtMessage->setUndoRedoEnabled(false);
    QPalette palette = txtMessage->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    txtMessage->setPalette(palette);

    btnOK->Action = [this] { btnOK_Action(); };
}

void dlgError::btnOK_Action() { Hide(); }

void dlgError::SetTexts(const QString& heading, const QString& message) {
    txtHeading->SetText(heading);
    // The lines the heading takes at its width, by the font's measure.
    const int needed = heading.isEmpty() ? 0 : txtHeading->heightForWidth(kHeadingPlace.width());
    const int extra = std::max(0, needed - kHeadingPlace.height());
    txtHeading->SetBounds(kHeadingPlace.adjusted(0, 0, 0, extra));
    txtMessage->SetBounds(kMessagePlace.translated(0, extra));
    btnOK->SetBounds(kButtonPlace.translated(0, extra));
    setFixedSize(kWidth, kHeight + extra);

    txtMessage->SetText(ShownMessage(message));
    txtMessage->verticalScrollBar()->setValue(0);
}

QString dlgError::Message() const { return txtMessage->toPlainText(); }
