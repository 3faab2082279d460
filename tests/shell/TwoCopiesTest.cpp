// Two copies of the program started on one questionnaire folder, as a person
// starts them in two terminals ("quandrix Study"): the second says that the
// questionnaire is open in the first and opens no editor on it, and leaves the
// first's files alone, also when both start at the same moment; a copy that was
// killed leaves its lock to the next one; a copy of the folder made while it is
// open is another questionnaire, which the second copy edits.
// The copies tell what they show on their standard error: each message (the
// program's test hook QUANDRIX_MESSAGES_TO_STDERR, which answers it as if it
// were closed) and the moment their first window is on screen.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QMap>
#include <QProcess>

#include <QThread>

#include <csignal>
#include <sys/stat.h>

#include "document/DocumentFolderFixture.h"
#include "document/FolderLock.h"
#include "document/StructureFixture.h"
#include "support/FuseMount.h"
#include "support/LockFiles.h"
#include "support/OtherAccount.h"
#include "support/ShownDocument.h"

using framework::FolderItem;

namespace {

namespace shown = testsupport::shown;

// A minute: the program starts in well under a second, also under the sanitizers.
constexpr int kPatienceMs = 60000;

// Whether a process holds the lock of folder.
bool LockFileHeld(const FolderItem& folder) {
    return testsupport::LockFileHeld(folder.Child(FolderLock::kFileName).Path());
}

// Who starts a copy of the program: this account, or another one (whose
// program, home and files the test has made reachable to it); and the umask
// that person's set-up gives it.
struct Person {
    const testsupport::OtherAccount* account = nullptr;
    QString program = QStringLiteral(QUANDRIX_PROGRAM);
    QString home;  // another account's
    mode_t umask = 022;
};

// The program on a questionnaire folder, started from the folder that holds it
// with the folder's name, as typed in a terminal.
class Program {
public:
    explicit Program(const FolderItem& folder, const Person& person = Person()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUANDRIX_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUANDRIX_REPORT_FIRST_WINDOW"), QStringLiteral("1"));
        if (person.account != nullptr) {
            // Its own home and settings; the leak checker's suppressions in the
            // source tree may be out of its reach, and its leaks are not looked for here.
            for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                environment.insert(QString::fromLatin1(name), person.home);
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.remove(QStringLiteral("LSAN_OPTIONS"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            process_.setChildProcessModifier(person.account->Become(person.umask));
        } else {
            process_.setChildProcessModifier([mask = person.umask] { ::umask(mask); });
        }
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(folder.Parent().Path());
        process_.start(person.program, {folder.Name()});
        started_ = process_.waitForStarted(kPatienceMs);
        pid_ = process_.processId();
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) Kill();
    }

    bool Started() const { return started_; }
    qint64 Pid() const { return pid_; }
    bool Running() const { return process_.state() == QProcess::Running; }

    // Waits until its first window is on screen: false when it ended first.
    bool WaitForFirstWindow() {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!said_.contains("first window shown at")) {
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
            process_.waitForReadyRead(200);
            said_ += process_.readAllStandardError();
        }
        return true;
    }
    // Waits until it ends by itself: false when it is still running.
    bool WaitForEnd() {
        const bool ended = process_.waitForFinished(kPatienceMs);
        said_ += process_.readAllStandardError();
        return ended;
    }
    int ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    // Ends it at once, as kill -9 does: no chance to tidy up.
    void Kill() {
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        process_.waitForFinished(kPatienceMs);
    }
    // Kills it, and waits until what it held is let go of. A child it had
    // just started (the multimedia check's, which starts with the first
    // window) shares its open files until that child's own program runs, a
    // moment after the copy itself is gone.
    void KillAndWaitUntilLetGo(const FolderItem& folder) {
        Kill();
        const QDeadlineTimer deadline(kPatienceMs);
        while (LockFileHeld(folder) && !deadline.hasExpired()) QThread::msleep(5);
    }

    // The messages it has shown so far, as "heading | text".
    QStringList Messages() {
        said_ += process_.readAllStandardError();
        QStringList messages;
        for (const QByteArray& line : said_.split('\n'))
            if (line.startsWith("message: ")) messages << QString::fromUtf8(line.mid(9));
        return messages;
    }
    bool ShowedAWindow() const { return said_.contains("first window shown at"); }

private:
    QProcess process_;
    QByteArray said_;
    bool started_ = false;
    qint64 pid_ = 0;
};

// The process that the lock file of folder names; 0 when there is none.
qint64 LockNamed(const FolderItem& folder) {
    QFile file(folder.Child(FolderLock::kFileName).Path());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readLine().trimmed().toLongLong();
}

// The process that holds the lock of folder, as its lock file names it; 0 when
// no process holds it.
qint64 LockHolder(const FolderItem& folder) { return LockFileHeld(folder) ? LockNamed(folder) : 0; }

// The message a copy shows when folder is open in the copy with process pid.
QString OpenIn(const FolderItem& folder, qint64 pid) {
    return QStringLiteral("Questionnaire Already Open | “%1” is open in another copy of Quandrix "
                          "(process %2 on this computer). A questionnaire can be edited in only one "
                          "copy at a time: close it there first, then open it here.")
        .arg(folder.Path())
        .arg(pid);
}

class TwoCopiesOfTheProgram : public documenttest::DocumentFolderTest {
protected:
    // A questionnaire of four sections with an undo history of three snapshots,
    // in parent (the test's own folder when none).
    FolderItem MakeStudy(const FolderItem& parent = FolderItem()) {
        const FolderItem study = (parent.IsNil() ? Root() : parent).Child(QStringLiteral("Study"));
        const std::unique_ptr<qDoc> doc = shown::NewDocument();
        structuretest::Build(*doc, QStringLiteral("A B C D"));
        shown::UndoSave(*doc);
        structuretest::Build(*doc, QStringLiteral("A B C D E"));
        shown::UndoSave(*doc);
        framework::TestChooser().QueueFolder(study);
        EXPECT_TRUE(shown::SaveAs(*doc));
        doc->Close();
        return study;
    }

    // Every file below folder, hidden ones included, with its bytes.
    static QMap<QString, QByteArray> Contents(const FolderItem& folder) {
        QMap<QString, QByteArray> contents;
        QDirIterator it(folder.Path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            contents.insert(path.mid(folder.Path().size() + 1), ReadBytes(FolderItem(path)));
        }
        return contents;
    }
};

} // namespace

TEST_F(TwoCopiesOfTheProgram, TheSecondOnTheSameFolderSaysWhoHasItAndOpensNoEditor) {
    const FolderItem study = MakeStudy();
    ASSERT_TRUE(study.Child(QStringLiteral("Undo Files")).Child(QStringLiteral("undo_2.qdx")).Exists());

    Program first(study);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForFirstWindow());
    EXPECT_EQ(LockHolder(study), first.Pid());
    const QMap<QString, QByteArray> before = Contents(study);

    Program second(study);
    ASSERT_TRUE(second.Started());
    // With nothing to edit it has no window to wait in, and ends.
    ASSERT_TRUE(second.WaitForEnd()) << "the second copy opened a window and waits in it";
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_FALSE(second.ShowedAWindow());
    EXPECT_EQ(second.Messages(), QStringList{OpenIn(study, first.Pid())});

    // The first goes on editing its questionnaire, whose files the second left as they were.
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(Contents(study), before);
    EXPECT_EQ(LockHolder(study), first.Pid());
    EXPECT_TRUE(first.Messages().isEmpty());
}

TEST_F(TwoCopiesOfTheProgram, ALockLeftByAKilledCopyIsTakenOverWithoutAQuestion) {
    const FolderItem study = MakeStudy();
    Program killed(study);
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(killed.WaitForFirstWindow());
    killed.KillAndWaitUntilLetGo(study);
    // Its lock file stays, naming it, and no process holds it.
    ASSERT_EQ(LockNamed(study), killed.Pid());
    ASSERT_EQ(LockHolder(study), 0);

    Program next(study);
    ASSERT_TRUE(next.Started());
    ASSERT_TRUE(next.WaitForFirstWindow()) << next.Messages().join('\n').toStdString();
    EXPECT_TRUE(next.Messages().isEmpty());
    EXPECT_EQ(LockHolder(study), next.Pid());
    EXPECT_TRUE(next.Running());
}

TEST_F(TwoCopiesOfTheProgram, StartedAtTheSameMomentOnOneFolderOnlyOneEdits) {
    const FolderItem study = MakeStudy();
    Program one(study);
    Program other(study);
    ASSERT_TRUE(one.Started());
    ASSERT_TRUE(other.Started());

    // Each either opens its window or ends saying who has the folder.
    Program* copies[] = {&one, &other};
    for (Program* copy : copies)
        if (!copy->WaitForFirstWindow()) ASSERT_FALSE(copy->Running());
    Program* editing = one.ShowedAWindow() ? &one : &other;
    Program* told = editing == &one ? &other : &one;
    ASSERT_TRUE(editing->ShowedAWindow()) << "neither copy edits the folder";
    ASSERT_FALSE(told->ShowedAWindow()) << "both copies edit the folder";
    EXPECT_FALSE(told->Running());
    EXPECT_EQ(told->ExitCode(), 0);
    EXPECT_EQ(told->Messages(), QStringList{OpenIn(study, editing->Pid())});
    EXPECT_TRUE(editing->Messages().isEmpty());
    EXPECT_TRUE(editing->Running());
    EXPECT_EQ(LockHolder(study), editing->Pid());
}

TEST_F(TwoCopiesOfTheProgram, AFolderCopiedWhileItIsOpenIsEditedInTheSecond) {
    const FolderItem study = MakeStudy();
    const FolderItem copy = Root().Child(QStringLiteral("Copy"));
    Program first(study);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForFirstWindow());
    // As a person copies it: cp -a, a file manager, a backup.
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), study.Path(), copy.Path()});
    ASSERT_TRUE(cp.waitForFinished(kPatienceMs));
    ASSERT_EQ(cp.exitCode(), 0);
    ASSERT_TRUE(copy.Child(FolderLock::kFileName).Exists());

    Program second(copy);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForFirstWindow()) << second.Messages().join('\n').toStdString();
    EXPECT_TRUE(second.Messages().isEmpty());
    EXPECT_EQ(LockHolder(copy), second.Pid());
    // The original is still the first one's.
    EXPECT_EQ(LockHolder(study), first.Pid());
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(second.Running());
}

TEST_F(TwoCopiesOfTheProgram, AnotherAccountIsToldTheFolderIsOpenWhateverTheHoldersUmask) {
    const testsupport::OtherAccount nobody;
    if (!nobody.Available()) GTEST_SKIP() << "no second account here: " << nobody.Why();
    // A folder both may read: the study, and the second account's own home.
    const FolderItem shared = Root().Child(QStringLiteral("Shared"));
    ASSERT_TRUE(shared.CreateAsFolder());
    const FolderItem study = MakeStudy(shared);
    Person other{&nobody, QStringLiteral(QUANDRIX_PROGRAM), Root().Child(QStringLiteral("home")).Path()};
    ASSERT_TRUE(QDir().mkpath(other.home));
    ASSERT_EQ(::chown(QFile::encodeName(other.home).constData(), nobody.Uid(), nobody.Gid()), 0);
    for (const QString& path : {Root().Path(), shared.Path(), study.Path()})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    if (!nobody.MayRun(other.program)) {
        // A source tree out of its reach: a copy of the program where it can run it.
        other.program = Root().Child(QStringLiteral("quandrix")).Path();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUANDRIX_PROGRAM), other.program));
        if (!nobody.MayRun(other.program)) GTEST_SKIP() << "the second account may not run the program here";
    }
    const QString lockFile = study.Child(FolderLock::kFileName).Path();

    // Edited by a person whose files no one else may read.
    Person owner;
    owner.umask = 077;
    Program first(study, owner);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForFirstWindow());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    Program second(study, other);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForEnd()) << "the other account opened an editor on the folder";
    EXPECT_FALSE(second.ShowedAWindow());
    EXPECT_EQ(second.Messages(), QStringList{OpenIn(study, first.Pid())});
    EXPECT_EQ(LockHolder(study), first.Pid());

    // A lock file left so that the other account may not read it (by a copy
    // that ended, or one of an earlier kind): whether it is held cannot be
    // told, and it is not taken over.
    first.KillAndWaitUntilLetGo(study);
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0600), 0);
    const QByteArray left = ReadBytes(FolderItem(lockFile));
    Program third(study, other);
    ASSERT_TRUE(third.Started());
    ASSERT_TRUE(third.WaitForEnd()) << "the other account opened an editor on the folder";
    EXPECT_FALSE(third.ShowedAWindow());
    EXPECT_EQ(third.Messages(),
              QStringList{"Questionnaire Already Open | “" + study.Path()
                          + "” is open in another copy of Quandrix. A questionnaire can be edited in only one copy at "
                            "a time: close it there first, then open it here. If that copy has ended, delete the "
                            "file “"
                          + lockFile + "” and try again."});
    EXPECT_EQ(ReadBytes(FolderItem(lockFile)), left);
}

TEST_F(TwoCopiesOfTheProgram, OnAFuseMountTheSecondSaysWhoHasTheFolderWhicheverWayEachGoes) {
    const FolderItem source = Root().Child(QStringLiteral("source"));
    const FolderItem mounted = Root().Child(QStringLiteral("mounted"));
    ASSERT_TRUE(source.CreateAsFolder());
    MakeStudy(source);
    const testsupport::FuseMount mount(source.Path(), mounted.Path());
    if (!mount.Mounted()) GTEST_SKIP() << "no FUSE mount here: " << mount.Why();
    const FolderItem throughMount = mounted.Child(QStringLiteral("Study"));
    const FolderItem itself = source.Child(QStringLiteral("Study"));
    struct Case {
        const char* name;
        FolderItem first;
        FolderItem second;
    };
    const Case cases[] = {
        {"both through the mount", throughMount, throughMount},
        // The folder the mount shows, and the mount: locks taken through the
        // one do not reach the other.
        {"the first on the folder itself", itself, throughMount},
        {"the second on the folder itself", throughMount, itself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program first(c.first);
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(first.WaitForFirstWindow());
        EXPECT_EQ(LockHolder(c.first), first.Pid());

        Program second(c.second);
        ASSERT_TRUE(second.Started());
        ASSERT_TRUE(second.WaitForEnd()) << "the second copy opened an editor on the folder";
        EXPECT_FALSE(second.ShowedAWindow());
        EXPECT_EQ(second.Messages(), QStringList{OpenIn(c.second, first.Pid())});
        EXPECT_TRUE(first.Running());
        EXPECT_EQ(LockHolder(c.first), first.Pid());
        first.KillAndWaitUntilLetGo(c.first);
    }
}
