#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Install.h"
#include "framework/Application.h"
#include "framework/FolderItem.h"
#include "framework/MediaSeam.h"
#include "framework/MessageSeam.h"
#include "framework/TextFile.h"
#include "shell/Pictures.h"
#include "shell/QuandrixApp.h"

namespace {

// With QUANDRIX_REPORT_FIRST_WINDOW set, the moment the first window is on
// screen (exposed) is written to standard error as "first window shown at"
// and the wall-clock time in seconds; bench/startup_time.sh measures start-up
// with it.
class FirstWindowReport : public QObject {
public:
    static void InstallIfAsked(QCoreApplication& app) {
        if (qEnvironmentVariableIsSet("QUANDRIX_REPORT_FIRST_WINDOW")) app.installEventFilter(new FirstWindowReport(&app));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            std::fprintf(stderr, "first window shown at %lld.%06lld\n", static_cast<long long>(now / 1000000),
                         static_cast<long long>(now % 1000000));
            std::fflush(stderr);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    explicit FirstWindowReport(QObject* parent) : QObject(parent) {}
};

// With QUANDRIX_MESSAGES_TO_STDERR set, every message the program has for the
// person is written to standard error instead of being shown, on a line of its
// own ("message: " heading " | " text, a line break in the text as "\n"), and
// is answered as if its window had been closed. Tests that start the program
// read what it said there.
class MessagesToStandardError : public framework::MessageSeam {
public:
    static void InstallIfAsked() {
        if (qEnvironmentVariableIsSet("QUANDRIX_MESSAGES_TO_STDERR"))
            framework::MessageSeam::Install(std::make_unique<MessagesToStandardError>());
    }

protected:
    QString Show(const framework::MessageRequest& request) override {
        const QString text = framework::WithLineFeeds(request.message).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        std::fprintf(stderr, "message: %s | %s\n", request.heading.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stderr);
        return request.ClosedAnswer();
    }
};

// The desktop's style, except for the arrow a menu bar shows when its menus do
// not fit. The desktop style reads that arrow from a file whose format it finds
// by asking every image plug-in, which loads them all while the first window is
// being built; this arrow is drawn.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        QPixmap arrow(16, 16);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        if (which == SP_ToolBarVerticalExtensionButton) { // pointing down
            painter.rotate(90);
            painter.translate(0, -16);
        }
        for (const int x : {4, 9}) painter.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
        painter.end();
        return QIcon(arrow);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Before anything is written, a log line to a file included: a write past
    // the file-size limit fails, and is told as a failure, instead of ending
    // the program.
    framework::TreatFileSizeLimitAsWriteFailure();
    // Started again as the check of the media engine: answer and end.
    framework::RunMultimediaProbeIfAsked(argc, argv);
    framework::SelectMediaBackend();
    framework::Application qtApp(argc, argv);
    FirstWindowReport::InstallIfAsked(qtApp);
    QApplication::setApplicationName(QStringLiteral("Quandrix"));
    QApplication::setStyle(new ProgramStyle);
    // Every window shows the menus in its own menu bar. This also spares the
    // start-up a search of the session bus for a desktop-wide menu bar.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setWindowIcon(QIcon(Pictures::v3_icon_128x128()));

    QuandrixApp app;
    InstallProgram(app, ProgramSeams::Real);
    MessagesToStandardError::InstallIfAsked();

    app.Open();
    // Each argument is a document to open (how the desktop hands one over);
    // without any the program starts as for a new document.
    const QStringList documents = QApplication::arguments().mid(1);
    if (documents.isEmpty()) {
        app.NewDocument();
    } else {
        for (const QString& path : documents) app.OpenDocument(framework::FolderItem(path));
    }

    // Nothing to wait for when no window came up; but an editor open without a
    // window of its own must stay reachable (and be asked before the end).
    if (!framework::Application::AnyWindowShown()) {
        if (app.EditorWindows().isEmpty()) return 0;
        app.WindowLauncher();
    }
    // However the loop ends, the editors are asked about their changes first.
    return framework::Application::Exec();
}
