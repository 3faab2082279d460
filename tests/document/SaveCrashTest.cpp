// A save killed at any instant leaves the old questionnaire file or the new one,
// never a mix: a child process saves in a loop and is killed at random moments.
// The delays before each kill come from a seed that the test prints; setting
// QUANDRIX_SAVE_CRASH_SEED to it repeats the same delays.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <iostream>

#include "DocumentFolderFixture.h"
#include "document/DictionaryUtils.h"
#include "framework/Dictionary.h"
#include "framework/TextFile.h"
#include "support/ShownReport.h"

using testsupport::ShownReport;

namespace documenttest {
namespace {

QString LargeQuestionnaireText(int sections, int items) {
    QString text = QStringLiteral("FORM=encoding\x07utf8\nFontSize\x07" "14\n\nUndoCurrent\x07-1\n\r");
    for (int s = 0; s < sections; ++s) {
        text += QStringLiteral("SECTION=SectionName\x07Section %1\n\nIncludeOrSkip\x07Include\n\r").arg(s + 1);
        for (int i = 0; i < items; ++i)
            text += QStringLiteral("ITEM=ItemType\x07Text-Response Question\n\nRecordResponse\x07TRUE\n\n"
                                   "ColumnName\x07q%1_%2\n\nQuestionText\x07What do you think of item %2 of section %1?\n\r")
                        .arg(s)
                        .arg(i);
    }
    return text;
}

// The file texts a save of the document now on disk can write.
QList<QByteArray> PossibleFiles(const framework::FolderItem& folder) {
    QList<QByteArray> texts;
    qDoc doc(folder, ShownReport());
    for (const char* marker : {"A", "B"}) {
        doc.Settings->SetValue(QStringLiteral("Marker"), QString::fromLatin1(marker));
        texts.append(doc.AsString().toUtf8());
    }
    return texts;
}

// The seed from QUANDRIX_SAVE_CRASH_SEED when it holds a number, else a fresh one.
quint32 SaveCrashSeed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("QUANDRIX_SAVE_CRASH_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

class SaveCrashTest : public DocumentFolderTest {};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    const framework::FolderItem folder = Root().Child(QStringLiteral("Killed"));
    ASSERT_TRUE(folder.CreateAsFolder());
    const framework::FolderItem form = folder.Child(QStringLiteral("form.qdx"));
    framework::WriteTextAtomically(form, LargeQuestionnaireText(120, 20));

    const quint32 seed = SaveCrashSeed();
    std::cout << "[ SEED     ] QUANDRIX_SAVE_CRASH_SEED=" << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE(testing::Message() << "QUANDRIX_SAVE_CRASH_SEED=" << seed);
    QRandomGenerator random(seed);

    int killedWhileSaving = 0;
    for (int round = 0; round < 100; ++round) {
        const QByteArray before = ReadBytes(form);
        const QList<QByteArray> after = PossibleFiles(folder);

        QProcess child;
        child.start(QStringLiteral(QUANDRIX_SAVE_LOOP), {folder.Path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Half the rounds wait until the saves are under way, then kill at a random moment.
        if (round % 2 == 0 && child.waitForReadyRead(10000)) ++killedWhileSaving;
        QThread::usleep(random.bounded(30000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);

        const QByteArray now = ReadBytes(form);
        ASSERT_TRUE(now == before || after.contains(now))
            << "round " << round << ": form.qdx is neither the old nor a new questionnaire (" << now.size() << " bytes)";
    }
    EXPECT_GT(killedWhileSaving, 25);

    // What is left opens whole, without a complaint.
    qDoc doc(folder, ShownReport());
    EXPECT_EQ(doc.Sections.size(), 120);
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

// Snapshots written in the background: a change killed at any instant leaves
// every snapshot file whole (the questionnaire with one of the two markers,
// recording its own number) or not there at all. A round killed once its
// first snapshot is on disk finds that very snapshot there, not one an earlier
// round left.
TEST_F(SaveCrashTest, AKilledChangeLeavesEverySnapshotWholeOrAbsent) {
    const framework::FolderItem folder = Root().Child(QStringLiteral("Snapshots"));
    ASSERT_TRUE(folder.CreateAsFolder());
    const framework::FolderItem form = folder.Child(QStringLiteral("form.qdx"));
    framework::WriteTextAtomically(form, LargeQuestionnaireText(120, 20));
    const QByteArray before = ReadBytes(form);

    const quint32 seed = SaveCrashSeed();
    std::cout << "[ SEED     ] QUANDRIX_SAVE_CRASH_SEED=" << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE(testing::Message() << "QUANDRIX_SAVE_CRASH_SEED=" << seed);
    QRandomGenerator random(seed);

    int killedWhileWriting = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess child;
        child.start(QStringLiteral(QUANDRIX_SAVE_LOOP), {folder.Path(), QStringLiteral("snapshots"), QString::number(round)});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Every other round is killed once the first snapshot is on disk.
        const bool written = round % 2 == 0 && child.waitForReadyRead(10000);
        if (written) ++killedWhileWriting;
        QThread::usleep(random.bounded(30000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);

        const framework::FolderItem undo = folder.Child(QStringLiteral("Undo Files"));
        QString firstRound;  // the round that wrote the first snapshot there
        for (const QString& name : undo.ChildNames()) {
            if (!name.startsWith(QLatin1String("undo_"))) continue;  // a temporary file a kill cut off
            const QByteArray bytes = ReadBytes(undo.Child(name));
            framework::Report report;
            qDoc snapshot(Root().Child(QStringLiteral("Empty")), report);
            ASSERT_TRUE(snapshot.LoadFromBytes(bytes, name, report))
                << "round " << round << ": " << name.toStdString() << " is not whole (" << bytes.size() << " bytes)";
            ASSERT_EQ(snapshot.Sections.size(), 120) << "round " << round << ": " << name.toStdString();
            const QString marker = snapshot.GetSetting(QStringLiteral("Marker"));
            ASSERT_TRUE(marker == QLatin1String("A") || marker == QLatin1String("B")) << name.toStdString();
            ASSERT_EQ(QStringLiteral("undo_%1.qdx").arg(snapshot.GetUndoCurrent()), name);
            // form.qdx records no place in the history (-1): each round's first snapshot is number 0.
            if (name == QLatin1String("undo_0.qdx")) firstRound = snapshot.GetSetting(QStringLiteral("Round"));
        }
        if (written)
            EXPECT_EQ(firstRound, QString::number(round)) << "round " << round << ": its first snapshot is not there";
        ASSERT_EQ(ReadBytes(form), before) << "snapshots leave the questionnaire file alone";
    }
    EXPECT_GT(killedWhileWriting, 12);
}

// A change made after stepping back from the saved place, killed as its
// snapshot is taken (once the snapshots it replaces are removed, or once it is
// written), leaves no history in which Undo from the saved file steps into the
// unsaved change. With few redo steps they are removed at once; with many,
// most are still being removed in the background when the kill comes.
TEST_F(SaveCrashTest, UndoFromTheSavedFileNeverStepsIntoAChangeKilledWhileItsSnapshotWasTaken) {
    // Snapshot or file of the saved history at place n.
    const auto state = [](int n) {
        return "FORM=encoding\autf8\nMarker\asaved " + QByteArray::number(n) + "\n\nUndoCurrent\a" + QByteArray::number(n)
               + "\n\rSECTION=SectionName\aS\n\nIncludeOrSkip\aInclude\n\r";
    };
    struct Case {
        const char* step;
        int redoSteps;  // the undo steps back from the saved place before the change
    };
    const Case cases[] = {{"removed", 3}, {"written", 3}, {"removed", 400}, {"written", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "killed once " << c.step << ", " << c.redoSteps << " redo steps");
        const int saved = 2 + c.redoSteps;  // the change is snapshot 3
        const framework::FolderItem folder = Root().Child(QStringLiteral("%1 %2").arg(c.step).arg(c.redoSteps));
        const framework::FolderItem undo = folder.Child(QStringLiteral("Undo Files"));
        for (int n = 0; n <= saved; ++n) WriteBytes(undo.Child(QStringLiteral("undo_%1.qdx").arg(n)), state(n));
        WriteBytes(folder.Child(QStringLiteral("form.qdx")), state(saved));

        QProcess child;
        child.start(QStringLiteral(QUANDRIX_SAVE_LOOP),
                    {folder.Path(), QStringLiteral("change"), QString::fromLatin1(c.step), QString::number(c.redoSteps)});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray said;
        while (!said.contains('\n') && child.waitForReadyRead(60000)) said += child.readAllStandardOutput();
        ASSERT_EQ(said, "stopped\n") << "the change did not reach its step";
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        // Killed where it says: the change's snapshot is there only once written.
        const QByteArray change = ReadBytes(undo.Child(QStringLiteral("undo_3.qdx")));
        EXPECT_EQ(change.contains("Marker\aunsaved\n"), qstrcmp(c.step, "written") == 0);

        qDoc doc(folder, ShownReport());
        EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
        ASSERT_EQ(doc.GetSetting(QStringLiteral("Marker")), QStringLiteral("saved %1").arg(saved));
        for (int step = saved - 1; doc.UndoAvailable(); --step) {
            framework::Report report;
            doc.Undo(report);
            ASSERT_TRUE(report.IsEmpty());
            ASSERT_EQ(doc.GetSetting(QStringLiteral("Marker")), QStringLiteral("saved %1").arg(step));
        }
        doc.Close();
    }
}

// The program's end waits for a snapshot still being written: it is on disk
// whole once the program has ended.
TEST_F(SaveCrashTest, TheProgramsEndFinishesTheSnapshotBeingWritten) {
    const framework::FolderItem folder = Root().Child(QStringLiteral("Ending"));
    ASSERT_TRUE(folder.CreateAsFolder());
    framework::WriteTextAtomically(folder.Child(QStringLiteral("form.qdx")), LargeQuestionnaireText(3, 2));
    QProcess child;
    child.start(QStringLiteral(QUANDRIX_SAVE_LOOP), {folder.Path(), QStringLiteral("exit")});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);
    const QString number = QString::fromLatin1(child.readAllStandardOutput()).trimmed();
    const framework::FolderItem snapshot =
        folder.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_%1.qdx").arg(number));
    ASSERT_TRUE(snapshot.Exists()) << snapshot.Path().toStdString();
    framework::Report report;
    qDoc read(Root().Child(QStringLiteral("Empty")), report);
    ASSERT_TRUE(read.LoadFromBytes(ReadBytes(snapshot), snapshot.Name(), report));
    EXPECT_EQ(read.GetSetting(QStringLiteral("Marker")), QStringLiteral("Exit"));
    EXPECT_EQ(read.Sections.size(), 3);
}

} // namespace
} // namespace documenttest
