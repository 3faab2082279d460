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
#include <sys/resource.h>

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

// Run as a person runs the program under a limit on the size of its files
// (ulimit -f), the program is not ended by the limit's signal: the write that
// reaches the limit fails, and the run ends with its one message, as on a full
// disk. A limit of 0 stops the run before its first page; a larger one after
// the pages whose answers fit. No temporary file, empty or partial, is left.
TEST_F(RunCrashTest, UnderAFileSizeLimitTheRunEndsWithItsMessageAndNotByASignal) {
    struct Case {
        const char* name;
        rlim_t bytes;
        bool started;  // whether the data file could be made
    };
    const Case cases[] = {{"ulimit -f 0", 0, false}, {"a limit of 1 KB", 1024, true}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const framework::FolderItem folder = Root().Child(QStringLiteral("Study%1").arg(++round));
        ASSERT_TRUE(folder.CreateAsFolder());
        framework::WriteTextAtomically(folder.Child(QStringLiteral("form.qdx")),
                                       QStringLiteral("FORM=encoding\x07utf8\n\nUndoCurrent\x07-1\n\r"
                                                      "SECTION=SectionName\x07One\n\nIncludeOrSkip\x07Include\n\r"));
        const framework::FolderItem data = folder.Child(QStringLiteral("Data"));

        QProcess child;
        const rlim_t bytes = c.bytes;
        // As a shell starts a program after "ulimit -f": the limit set, the
        // signal's handling the system's own.
        child.setChildProcessModifier([bytes] {
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            ::sigaction(SIGXFSZ, &standard, nullptr);
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(QStringLiteral(QUANDRIX_RUN_LOOP), {folder.Path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by signal " << child.exitCode();
        EXPECT_EQ(child.exitCode(), 0);

        int left = 0;  // the last page whose answer was written
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) left = line.toInt();
        QStringList messages;
        for (const QByteArray& line : child.readAllStandardError().split('\n'))
            if (line.startsWith("message: ")) messages << QString::fromUtf8(line.mid(9));

        const QStringList files = Names(data);
        for (const QString& name : files) EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        const QString reason = QStringLiteral("the file would be larger than this system allows.");
        if (!c.started) {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(files, QStringList());
            EXPECT_EQ(messages, QStringList{"Error | No data file can be made in the folder “" + data.Path() + "”: "
                                            + reason + "\\nThe questionnaire cannot start."});
            continue;
        }
        ASSERT_EQ(files.size(), 1);
        const framework::FolderItem file = data.Child(files[0]);
        EXPECT_EQ(messages, QStringList{"Error | The data file “" + file.Path() + "” could not be written: " + reason
                                        + "\\nThe questionnaire has ended. The file keeps the answers as they were "
                                          "last saved."});
        // Whole, within the limit, with the answers of every page written.
        const QByteArray bytesKept = ReadBytes(file);
        EXPECT_LE(bytesKept.size(), 1024);
        EXPECT_GT(left, 1);
        EXPECT_EQ(bytesKept.count('\r'), 3);
        EXPECT_TRUE(bytesKept.endsWith('\r'));
        for (int page = 1; page <= left + 1; ++page)
            EXPECT_EQ(bytesKept.contains("\tanswer " + QByteArray::number(page) + "\t")
                          || bytesKept.endsWith("\tanswer " + QByteArray::number(page) + "\r"),
                      page <= left)
                << page;
    }
}
