#include "framework/MessageSeam.h"
#include "framework/SeamSlot.h"

#include "framework/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace framework {

namespace {

QStyle::StandardPixmap IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case MessageKind::Confirm:
    case MessageKind::RepeatConfirm:
    case MessageKind::SaveChanges: return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Note:
    case MessageKind::Other: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Where the line that starts at from ends, and where the next one starts (the
// text's size for the last line).
std::pair<qsizetype, qsizetype> LineAt(QStringView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsLineEnd(c)) continue;
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) return {i, i + 2};
        return {i, i + 1};
    }
    return {text.size(), text.size()};
}

// The lines of text from from on; an empty line after the last line end is
// not counted.
qsizetype LinesFrom(QStringView text, qsizetype from) {
    const QStringView rest = text.sliced(from);
    if (rest.isEmpty()) return 0;
    qsizetype ends = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (!IsLineEnd(rest[i])) continue;
        // CR LF ends one line, counted at its LF.
        if (rest[i] == QLatin1Char('\r') && i + 1 < rest.size() && rest[i + 1] == QLatin1Char('\n')) continue;
        ++ends;
    }
    return IsLineEnd(rest.back()) ? ends : ends + 1;
}

// The message of the plain dialog: this wide, and this many lines high at most
// (the rest scrolls).
constexpr int kPlainMessageWidth = 380;
constexpr int kPlainMessageLinesShown = 20;

// The lines text takes at width in font, broken between words where it can and
// anywhere else where it must.
int WrappedLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// The lines text shows at width in font, as ShownText says.
QStringList ShownLines(const QString& text, const QFont& font, int width, int maxLines) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringView all(text);
    QStringList lines;
    qsizetype lastStart = 0; // where the last line kept starts in text
    for (qsizetype at = 0;;) {
        const auto [end, next] = LineAt(all, at);
        const QString paragraph = all.sliced(at, end - at).toString();
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == maxLines) {
                // The last line shows what it can of the rest, on one line.
                QString rest = WithLineFeeds(all.sliced(lastStart).toString());
                rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
                lines.last() = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
                layout.endLayout();
                return lines;
            }
            // A line broken between words leaves its spaces at its end.
            QStringView shown = QStringView(paragraph).sliced(line.textStart(), line.textLength());
            while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
            lines.append(shown.toString());
            lastStart = at + line.textStart();
        }
        layout.endLayout();
        at = next;
        if (at >= text.size()) return lines;
    }
}

// Whether text, its lines ending in LF, shows in maxLines lines at most at
// width in font when its lines break only between words.
bool ShowsBetweenWords(const QString& text, const QFont& font, int width, int maxLines) {
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    int lines = 0;
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph.toString(), font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // A word wider than the line stands out of it.
            if (++lines > maxLines || line.naturalTextWidth() > width) {
                layout.endLayout();
                return false;
            }
        }
        layout.endLayout();
    }
    return true;
}

} // namespace

bool IsLineEnd(QChar c) {
    // Most characters lie between CR and NEL: they are told apart at once.
    const char16_t u = c.unicode();
    if (u > u'\r' && u < 0x85) return false;
    return u == u'\n' || u == u'\r' || u == 0x85 || u == QChar::LineSeparator || u == QChar::ParagraphSeparator;
}

QString WithLineFeeds(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return IsLineEnd(c) && c != QLatin1Char('\n'); }))
        return text;
    const QStringView all(text);
    QString lines;
    lines.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const auto [end, next] = LineAt(all, at);
        lines += all.sliced(at, end - at);
        if (next > end) lines += QLatin1Char('\n');
        at = next;
    }
    return lines;
}

QString ShownText(const QString& text, const QFont& font, int width, int maxLines) {
    maxLines = std::max(maxLines, 1);
    width = std::max(width, 1);
    const QString lines = WithLineFeeds(text);
    if (ShowsBetweenWords(lines, font, width, maxLines)) return lines;
    return ShownLines(text, font, width, maxLines).join(QLatin1Char('\n'));
}

QString BoundedText(const QString& text, int maxLines, int maxCharacters) {
    maxLines = std::max(maxLines, 2);
    // Room for the last line that counts what was left out.
    constexpr int kNoteRoom = 40;
    maxCharacters = std::max(maxCharacters, 2 * kNoteRoom);
    if (text.size() <= maxCharacters && LinesFrom(text, 0) <= maxLines) return text;

    const QStringView all(text);
    const qsizetype room = maxCharacters - kNoteRoom;
    QString shown;
    qsizetype at = 0;
    bool cut = false;
    // Whole lines with their line ends while both limits leave room for the
    // last line; a line too long for the room is cut short.
    for (int lines = 0; lines < maxLines - 1 && at < text.size(); ++lines) {
        const auto [end, next] = LineAt(all, at);
        if (shown.size() + (end - at) > room) {
            qsizetype kept = std::max<qsizetype>(0, room - shown.size());
            // Never the first half of a character without its second.
            if (kept > 0 && all[at + kept - 1].isHighSurrogate()) --kept;
            shown += all.sliced(at, kept);
            shown += QChar(0x2026);
            cut = true;
            at = next;
            break;
        }
        shown += all.sliced(at, next - at);
        at = next;
    }
    const qsizetype left = LinesFrom(all, at);
    if (left == 0) return shown;
    if (cut) shown += QLatin1Char('\n');
    return shown + (left == 1 ? QStringLiteral("\u2026 and 1 more line.") : QStringLiteral("\u2026 and %1 more lines.").arg(left));
}

MessageRequest BoundedRequest(const MessageRequest& request) {
    MessageRequest bounded = request;
    bounded.heading = BoundedText(request.heading, kHeadingLines, kHeadingCharacters);
    bounded.message = BoundedText(request.message, kMessageLines, kMessageCharacters);
    return bounded;
}

void ShowAsMessageText(QPlainTextEdit& text) {
    text.setReadOnly(true);
    text.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setFrameShape(QFrame::NoFrame);
    text.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text.document()->setDocumentMargin(0);
    text.setUndoRedoEnabled(false);
    QPalette palette = text.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    text.setPalette(palette);
}

QString MessageRequest::ClosedAnswer() const {
    if (cancelButton >= 0 && cancelButton < buttons.size()) return buttons[cancelButton];
    if (defaultButton >= 0 && defaultButton < buttons.size()) return buttons[defaultButton];
    return QString();
}

// ---- MessageSeam

MessageSeam::~MessageSeam() = default;

QString MessageSeam::Ask(const MessageRequest& request) { return Show(BoundedRequest(request)); }

MessageSeam& MessageSeam::Get() { return SeamSlot<MessageSeam, RealMessages>::Get(); }

void MessageSeam::Install(std::unique_ptr<MessageSeam> seam) { SeamSlot<MessageSeam, RealMessages>::Install(std::move(seam)); }

// ---- RealMessages

QString RealMessages::Show(const MessageRequest& request) {
    const KeepFrontWindow front;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setModal(true);

    auto* body = new QHBoxLayout;
    auto* icon = new QLabel;
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(IconOf(request.kind), nullptr, &dialog).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    body->addWidget(icon);

    auto* texts = new QVBoxLayout;
    if (!request.heading.isEmpty()) {
        // As wide as the message, and a few lines high at most.
        auto* heading = new QLabel;
        heading->setFixedWidth(kPlainMessageWidth);
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setText(ShownText(request.heading, bold, kPlainMessageWidth, kHeadingLines));
        texts->addWidget(heading);
    }
    if (!request.message.isEmpty()) {
        // Drawn as a label, but a line without spaces wraps too, and the text
        // scrolls and can be selected and copied.
        const QString text = WithLineFeeds(request.message);
        auto* message = new QPlainTextEdit;
        ShowAsMessageText(*message);
        message->setPlainText(text);
        const int lines = std::min(WrappedLines(text, message->font(), kPlainMessageWidth), kPlainMessageLinesShown);
        message->setVerticalScrollBarPolicy(lines < kPlainMessageLinesShown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        message->setFixedSize(kPlainMessageWidth, lines * QFontMetrics(message->font()).lineSpacing() + 4);
        texts->addWidget(message);
    }
    texts->addStretch();
    body->addLayout(texts, 1);

    QString answer;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < request.buttons.size(); ++i) {
        const QString caption = request.buttons[i];
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        if (i == request.defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        QObject::connect(button, &QPushButton::clicked, &dialog, [&answer, &dialog, caption] {
            answer = caption;
            dialog.accept();
        });
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Escape and the window manager's close button reject the dialog.
    if (dialog.exec() != QDialog::Accepted) answer = request.ClosedAnswer();
    return answer;
}

} // namespace framework
