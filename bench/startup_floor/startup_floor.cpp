// The floor that bench/startup_time.sh compares the program's start-up with: the
// least a Qt Widgets program does to put a window like the launcher on screen.
// One application object, one window of the launcher's size (588 by 192) with a
// menu bar of the program's six menus above its contents, shown; then the event
// loop. With QUANDRIX_REPORT_FIRST_WINDOW set it writes "first window shown at"
// and the wall-clock time in seconds to standard error when its window is first
// exposed, as the program does.
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace {

class FirstWindowReport : public QObject {
public:
    using QObject::QObject;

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
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUANDRIX_REPORT_FIRST_WINDOW")) app.installEventFilter(new FirstWindowReport(&app));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&window);
    for (const char* title : {"File", "Edit", "Window", "Questionnaire", "Data", "Help"}) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Item"));
    }
    layout->setMenuBar(bar);
    layout->addStretch();
    window.resize(588, 192 + bar->sizeHint().height());
    window.show();
    return app.exec();
}
