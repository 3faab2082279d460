// Runs the questionnaire in the folder given on the command line with a scripted
// participant who answers page after page without end, each change of page
// writing the run's data file, until it is killed. After each page it prints the
// page's number. The crash test kills it at random moments and checks the data
// file left behind.
#include <QApplication>

#include <cstdio>

#include "document/qDoc.h"
#include "framework/FolderItem.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
    qDoc doc{framework::FolderItem(QString::fromLocal8Bit(argv[1]))};
    framework::TestModal().Script(QStringLiteral("wndQuestionnaire"), [](QWidget& window) {
        auto& run = static_cast<wndQuestionnaire&>(window);
        for (int page = 1;; ++page) {
            // The answer of this page, then the move to the next, which writes the file.
            run.Run().Results()->SetValue(QStringLiteral("q%1").arg(page), QStringLiteral("Text=answer %1").arg(page));
            run.BuildSection(0);
            std::printf("%d\n", page);
            std::fflush(stdout);
        }
    });
    QuestionnaireUtils::RunQuestionnaire(doc);
    return 1;
}
