// A run killed at any instant leaves a complete data file holding every answer
// of the pages already left: a child process runs a questionnaire with a
// scripted participant and is killed at random moments. The delays before each
// kill come from a seed that the test prints; setting QUANDRIX_RUN_CRASH_SEED to
// it repeats the same delays.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <iostream>

#include "document/DocumentFolderFixture.h"
#include "framework/TextFile.h"

namespace {

quint32 RunCrashSeed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("QUANDRIX_RUN_CRASH_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

class RunCrashTest : public documenttest::DocumentFolderTest {};

} // namespace

TEST_F(RunCrashTest, AKilledRunLeavesACompleteDataFileWithTheAnswersOfThePagesLeft) {
    const framework::FolderItem folder = Root().Child(QStringLiteral("Study"));
    ASSERT_TRUE(folder.CreateAsFolder());
    framework::WriteTextAtomically(folder.Child(QStringLiteral("form.qdx")),
                                   QStringLiteral("FORM=encoding\x07utf8\n\nUndoCurrent\x07-1\n\r"
                                                  "SECTION=SectionName\x07One\n\nIncludeOrSkip\x07Include\n\r"));
    const framework::FolderItem data = folder.Child(QStringLiteral("Data"));

    const quint32 seed = RunCrashSeed();
    std::cout << "[ SEED     ] QUANDRIX_RUN_CRASH_SEED=" << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE(testing::Message() << "QUANDRIX_RUN_CRASH_SEED=" << seed);
    QRandomGenerator random(seed);

    int killedWhilePaging = 0;
    for (int round = 0; round < 100; ++round) {
        const QStringList before = Names(data);
        QProcess child;
        child.start(QStringLiteral(QUANDRIX_RUN_LOOP), {folder.Path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Half the rounds wait until pages are being left, then kill at a random
        // moment; the others kill at any moment from the start, the first
        // pages included.
        if (round % 2 == 0) {
            if (child.waitForReadyRead(10000)) ++killedWhilePaging;
            QThread::usleep(random.bounded(20000));
        } else {
            QThread::usleep(random.bounded(250000));
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);

        // The last page the child reported it had left.
        int left = 0;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) left = line.toInt();

        // The new data file; a temporary file a kill left behind is hidden.
        QStringList made = Names(data);
        for (const QString& name : before) made.removeOne(name);
        made.removeIf([](const QString& name) { return name.startsWith(QLatin1Char('.')); });
        if (left > 0) ASSERT_EQ(made.size(), 1) << "round " << round;
        for (const QString& name : made) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << name.toStdString() << ", page " << left);
            ASSERT_TRUE(name.endsWith(QStringLiteral(".txt")));
            const QByteArray bytes = ReadBytes(data.Child(name));
            // Three lines, each ended by CR, with as many fields each.
            ASSERT_TRUE(bytes.endsWith('\r'));
            const QList<QByteArray> lines = bytes.chopped(1).split('\r');
            ASSERT_EQ(lines.size(), 3);
            const QList<QByteArray> columns = lines[0].split('\t');
            const QList<QByteArray> values = lines[2].split('\t');
            ASSERT_EQ(columns.size(), lines[1].split('\t').size());
            ASSERT_EQ(columns.size(), values.size());
            // Every page left is there, with its answer.
            ASSERT_GE(columns.size() - 1, left);
            for (int page = 1; page <= left; ++page) {
                const qsizetype at = columns.indexOf("q" + QByteArray::number(page));
                ASSERT_GT(at, 0) << "page " << page;
                EXPECT_EQ(values[at], "answer " + QByteArray::number(page));
            }
        }
    }
    EXPECT_GT(killedWhilePaging, 40);
    // No temporary file is ever read as a data file: only complete files end in ".txt".
    for (const QString& name : Names(data))
        if (name.startsWith(QLatin1Char('.'))) EXPECT_FALSE(name.section(QLatin1Char('.'), 1, 1) == "txt") << name.toStdString();
}
