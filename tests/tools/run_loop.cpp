// Runs the questionnaire in the folder given on the command line, in the program
// as its start-up installs it, with a scripted participant who answers page
// after page, each change of page writing the run's data file, for as long as
// the run goes on: until it is killed, or until a failure ends the run. After
// each page whose answer was written it prints the page's number. When the run
// has ended, each message shown is written to standard error on a line of its
// own ("message: " heading " | " text, a line break in the text as "\n"), and
// the program ends with status 0.
//
// The crash test kills it at random moments and checks the data file left
// behind; the file-size test runs it under a limit on the size of its files.
#include <QApplication>

#include <cstdio>

#include "app/Install.h"
#include "document/qDoc.h"
#include "framework/FolderItem.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/QuandrixApp.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    if (argc < 2) return 2;
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
    QuandrixApp app;
    InstallProgram(app, ProgramSeams::Test);
    qDoc doc{framework::FolderItem(QString::fromLocal8Bit(argv[1]))};
    framework::TestModal().Script(QStringLiteral("wndQuestionnaire"), [](QWidget& window) {
        auto& run = static_cast<wndQuestionnaire&>(window);
        for (int page = 1; !run.Run().Finished(); ++page) {
            // The answer of this page, then the move to the next, which writes the file.
            run.Run().Results()->SetValue(QStringLiteral("q%1").arg(page), QStringLiteral("Text=answer %1").arg(page));
            run.BuildSection(0);
            if (run.Run().Finished()) break;
            std::printf("%d\n", page);
            std::fflush(stdout);
        }
    });
    QuestionnaireUtils::RunQuestionnaire(doc);
    for (const framework::MessageRequest& shown : framework::TestMessages().Requests()) {
        const QString line = shown.heading + QStringLiteral(" | ") + QString(shown.message).replace('\n', "\\n");
        std::fprintf(stderr, "message: %s\n", line.toUtf8().constData());
    }
    std::fflush(stderr);
    return 0;
}
