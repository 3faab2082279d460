#include "shell/dlgError.h"

#include <algorithm>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "shell/Pictures.h"

namespace {

constexpr int kWidth = 408;
constexpr int kHeight = 204;
const QRect kHeadingPlace(176, 14, 212, 20);
const QRect kMessagePlace(176, 46, 212, 112);
const QRect kButtonPlace(316, 170, 72, 20);

// How much of a message the text holds: enough to read through, little enough
// to show at once (a damaged file can list a problem for each of its records).
constexpr qsizetype kShownLines = 2000;
constexpr qsizetype kShownLineLength = 2000;

// The message with LF line ends: its first kShownLines lines, each cut after
// kShownLineLength characters, and a last line that counts the lines left out.
QString ShownMessage(const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString shown;
    qsizetype start = 0;
    for (qsizetype line = 0; line < kShownLines; ++line) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const QStringView whole = QStringView(text).sliced(start, (end < 0 ? text.size() : end) - start);
        if (line > 0) shown += QLatin1Char('\n');
        if (whole.size() > kShownLineLength) {
            shown += whole.first(kShownLineLength);
            shown += QChar(0x2026);
        } else {
            shown += whole;
        }
        if (end < 0) return shown;
        start = end + 1;
    }
    if (start >= text.size()) return shown;
    const qsizetype left = QStringView(text).sliced(start).count(QLatin1Char('\n')) + 1;
    return shown + (left == 1 ? QStringLiteral("\n\u2026 and 1 more line.")
                              : QStringLiteral("\n\u2026 and %1 more lines.").arg(left));
}

} // namespace

dlgError::dlgError(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("Error"), kWidth, kHeight, false, Qt::WindowMinimizeButtonHint) {
    btnOK = AddButton(QStringLiteral("btnOK"), kButtonPlace, QStringLiteral("OK"));
    btnOK->setDefault(true);
    dialogIcon = AddImageWell(QStringLiteral("dialogIcon"), QRect(20, 14, 144, 144), Pictures::qdx_error());

    // Drawn as a label (black on the window, no frame), but it scrolls and its
    // text can be selected and copied.
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    QFont font = txtMessage->font();
    font.setPointSize(12);
    txtMessage->setFont(font);
    txtMessage->setReadOnly(true);
    txtMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtMessage->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtMessage->document()->setDocumentMargin(0);
    txtMessage->setUndoRedoEnabled(false);
    QPalette palette = txtMessage->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    txtMessage->setPalette(palette);
    txtMessage->setGeometry(kMessagePlace);

    txtHeading = AddLabel(QStringLiteral("txtHeading"), kHeadingPlace, QString(), true, true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Action(); });
}

void dlgError::btnOK_Action() { hide(); }

void dlgError::SetTexts(const QString& heading, const QString& message) {
    txtHeading->setText(heading);
    // The lines the heading takes at its width, by the font's measure.
    const int needed = heading.isEmpty() ? 0 : txtHeading->heightForWidth(kHeadingPlace.width());
    const int extra = std::max(0, needed - kHeadingPlace.height());
    txtHeading->setGeometry(kHeadingPlace.adjusted(0, 0, 0, extra));
    txtMessage->setGeometry(kMessagePlace.translated(0, extra));
    btnOK->setGeometry(kButtonPlace.translated(0, extra));
    setFixedSize(kWidth, kHeight + extra);

    txtMessage->setPlainText(ShownMessage(message));
    txtMessage->verticalScrollBar()->setValue(0);
}

QString dlgError::Message() const { return txtMessage->toPlainText(); }
