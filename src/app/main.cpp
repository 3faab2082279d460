#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quandrix"));
    // Until the launcher exists the program opens its application object and closes it cleanly.
    return 0;
}
