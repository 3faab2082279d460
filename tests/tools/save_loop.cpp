// Saves the questionnaire in the folder given on the command line over and over,
// switching a setting between two values, until it is killed. The crash test
// kills it at random moments and checks what is left on disk. With the second
// argument "snapshots" it takes undo snapshots instead, each written in the
// background and marked with the third argument (the round), stepping back and
// forth now and then ("saving" is written once the first is on disk); with
// "exit" it takes one and ends at once, the snapshot still being written. With
// "change STEP UNDOS" it undoes UNDOS times and makes one change, which stops
// at STEP of taking its snapshot ("removed" or "written"): it writes "stopped"
// there and waits to be killed.
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "document/qDoc.h"
#include "framework/FolderItem.h"
#include "framework/Report.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "framework/TextFile.h"

namespace {

// The step of the change's snapshot at which the program waits to be killed.
const char* stopAt = "";

void StopAt(const char* step) {
    if (qstrcmp(step, stopAt) != 0) return;
    std::puts("stopped");
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
    qDoc doc{framework::FolderItem(QString::fromLocal8Bit(argv[1]))};
    if (argc > 2 && qstrcmp(argv[2], "exit") == 0) {
        // One change whose snapshot, written in the background and held up
        // there, is still being written when the program ends.
        qDoc::backgroundSnapshotBytes = 0;
        framework::SetBackgroundWriteProbeForTesting([](const QString&) { QThread::msleep(300); });
        doc.Settings->SetValue(QStringLiteral("Marker"), QStringLiteral("Exit"));
        framework::Report report;
        doc.UndoSave(report);
        std::printf("%d\n", doc.GetUndoCurrent());
        std::fflush(stdout);
        std::exit(report.IsEmpty() ? 0 : 1);
    }
    if (argc > 4 && qstrcmp(argv[2], "change") == 0) {
        stopAt = argv[3];
        qDoc::snapshotProbeForTesting = &StopAt;
        framework::Report report;
        for (int undo = std::atoi(argv[4]); undo > 0; --undo) doc.Undo(report);
        doc.Settings->SetValue(QStringLiteral("Marker"), QStringLiteral("unsaved"));
        doc.UndoSave(report);
        return 3;  // not stopped
    }
    if (argc > 2 && qstrcmp(argv[2], "snapshots") == 0) {
        qDoc::backgroundSnapshotBytes = 0;
        if (argc > 3) doc.Settings->SetValue(QStringLiteral("Round"), QString::fromLatin1(argv[3]));
        for (int round = 0;; ++round) {
            doc.Settings->SetValue(QStringLiteral("Marker"), round % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
            framework::Report report;
            doc.UndoSave(report);
            if (round % 5 == 4) {
                doc.Undo(report);
                doc.UndoRedo(report);
            }
            if (!report.IsEmpty()) return 1;
            // Once the second snapshot is under way, the first is on disk
            // whole, and stays there: no later step removes it.
            if (round == 1) {
                std::puts("saving");
                std::fflush(stdout);
            }
        }
    }
    for (int round = 0;; ++round) {
        doc.Settings->SetValue(QStringLiteral("Marker"), round % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        // Asked nothing, as a batch job: the file it opened was whole.
        framework::Report report;
        if (!doc.Save(framework::Answerer(), report)) return 1;
        if (round == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
