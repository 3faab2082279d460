// A questionnaire is edited in one copy of the program at a time: the editor
// holds its folder's lock while it has the folder open, Save As takes the lock
// along into the new folder, a lock no copy holds is taken over, and a run
// takes none. Another copy of the program is played by a lock file this
// process holds through a descriptor of its own, which the program does not
// know as its own.

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "document/FolderLock.h"
#include "editor/wndOverview.h"
#include "framework/FileLock.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/MenuItem.h"
#include "framework/TestSeams.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/ShellFixture.h"
#include "support/LockFiles.h"
#include "support/NameSwapper.h"
#include "support/PermissionBits.h"
#include "support/WindowDriver.h"

using framework::FolderItem;

namespace {

QString LockPath(const FolderItem& folder) { return folder.Child(FolderLock::kFileName).Path(); }

// What lies at path: nothing, a file, a folder, a link and where it leads, or
// something else.
QString EntryKind(const QString& path) {
    const QFileInfo entry(path);
    if (entry.isSymLink()) return "link to " + entry.symLinkTarget();
    if (!entry.exists()) return "nothing";
    if (entry.isDir()) return "folder";
    return entry.isFile() ? "file" : "something else";
}

void SetModified(const FolderItem& file, const QDateTime& when) {
    QFile f(file.Path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A lock file's text: the process, the program and the computer.
QByteArray LockText(qint64 pid, const QString& host) {
    return QByteArray::number(pid) + "\nquandrix\n" + host.toUtf8() + "\n";
}

// What this program writes in a lock file it holds.
QByteArray OwnLockText() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8()
           + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Another copy of the program, editing folder: it holds the folder's lock.
class AnotherCopy {
public:
    explicit AnotherCopy(const FolderItem& folder, const QByteArray& text = LockText(QCoreApplication::applicationPid(),
                                                                                       QSysInfo::machineHostName()))
        : path_(LockPath(folder)), text_(text) {}
    bool Open() {
        lock_ = std::make_unique<testsupport::HeldLockFile>(path_, text_);
        return lock_->Held();
    }
    bool Holds() const { return lock_ && lock_->Held() && testsupport::LockFileHeld(path_); }

private:
    QString path_;
    QByteArray text_;
    std::unique_ptr<testsupport::HeldLockFile> lock_;
};

// Whether another copy of the program could edit folder now: no process holds
// its lock file.
bool FreeForAnotherCopy(const FolderItem& folder) { return !testsupport::LockFileHeld(LockPath(folder)); }

// Whether an editor of this program holds folder's lock.
bool HeldHere(const FolderItem& folder) {
    FolderLock::Holder holder;
    return FolderLock::InUse(folder, &holder) && holder.thisProgram;
}

// Copies folder as a person does while it is open, with cp -a.
bool CopyWithCp(const FolderItem& folder, const FolderItem& copy) {
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), folder.Path(), copy.Path()});
    return cp.waitForFinished(60000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

QString OpenElsewhere(const FolderItem& folder, const QString& where) {
    return "Questionnaire Already Open | “" + folder.Path() + "” is open in another copy of Quandrix (" + where
           + "). A questionnaire can be edited in only one copy at a time: close it there first, then open it here.";
}

QString ThisComputer() {
    return QStringLiteral("process %1 on this computer").arg(QCoreApplication::applicationPid());
}

class FolderLockTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The real editor window and the real run, as the program has them.
        app_->CreateEditorWindow = []() -> std::unique_ptr<QuestionnaireEditor> { return std::make_unique<wndOverview>(); };
        app_->RunQuestionnaire = [](const FolderItem& folder) { QuestionnaireUtils::RunQuestionnaire(folder); };
    }

    wndOverview* Editor(const FolderItem& folder) {
        for (QuestionnaireEditor* window : app().EditorWindows())
            if (window->DocumentFolder() == folder) return dynamic_cast<wndOverview*>(window);
        return nullptr;
    }
    // The editor that opens on folder; nullptr (a failure) when none opens.
    wndOverview* Open(const FolderItem& folder) {
        app().OpenDocument(folder);
        wndOverview* window = Editor(folder);
        EXPECT_NE(window, nullptr) << folder.Path().toStdString();
        return window;
    }
    wndOverview* OpenNew() {
        if (!app().NewDocumentEnabled()) app().NewDocument();  // the launcher
        app().NewDocument();
        return dynamic_cast<wndOverview*>(app().EditorWindows().first());
    }

    static bool Choose(wndOverview& window, const QString& name) {
        return QuandrixApp::MenuBar().Dispatcher().Dispatch(&window, *QuandrixApp::MenuBar().FindItem(name));
    }
    static void Change(wndOverview& window) {
        window.MyDoc->Settings->SetValue(QStringLiteral("WindowTitle"), QStringLiteral("Changed"));
        window.MyDoc->Dirty = true;
    }
};

} // namespace

// ---- opening ----------------------------------------------------------------------------

TEST_F(FolderLockTest, AQuestionnaireOpenInAnotherCopyIsNotOpenedAndTheAuthorIsToldWhere) {
    struct Case {
        const char* name;
        // Makes another copy hold the folder's lock; what the message says of it.
        std::function<QString(const FolderItem& folder, std::unique_ptr<AnotherCopy>& copy)> hold;
        bool noLocksKept = false;  // on a file system that keeps no locks
    };
    const Case cases[] = {
        {"a copy on this computer",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>& copy) {
             copy = std::make_unique<AnotherCopy>(folder);
             EXPECT_TRUE(copy->Open());
             return OpenElsewhere(folder, ThisComputer());
         }},
        // A shared folder: a copy on another computer holds it, also when it
        // has had the folder open for hours.
        {"a copy on another computer",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>& copy) {
             copy = std::make_unique<AnotherCopy>(folder, "4242\nquandrix\nlab-pc-7\n");
             EXPECT_TRUE(copy->Open());
             SetModified(folder.Child(FolderLock::kFileName), QDateTime::currentDateTime().addSecs(-3 * 3600));
             return OpenElsewhere(folder, "process 4242 on the computer “lab-pc-7”")
                    + " If that copy has ended, delete the file “" + LockPath(folder)
                    + "” and try again.";
         }},
        // Held, with a text that names no process (a damaged file, one being
        // written): it is held all the same.
        {"a copy whose lock file names nothing",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>& copy) {
             copy = std::make_unique<AnotherCopy>(folder, "no process here");
             EXPECT_TRUE(copy->Open());
             return "Questionnaire Already Open | “" + folder.Path()
                    + "” is open in another copy of Quandrix. A questionnaire can be edited in only one copy at a "
                      "time: close it there first, then open it here.";
         }},
        // A synced folder, or a network mount that passes no locks: no one
        // holds the lock file on this computer, and it is held all the same.
        {"a copy on another computer, its lock not seen here",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>&) {
             WriteBytes(folder.Child(FolderLock::kFileName), LockText(4242, QStringLiteral("lab-pc-7")));
             return OpenElsewhere(folder, "process 4242 on the computer “lab-pc-7”")
                    + " If that copy has ended, delete the file “" + LockPath(folder) + "” and try again.";
         }},
        // Another account's, made with umask 077 (or left so by an earlier
        // copy): whether it is held cannot be told.
        {"a lock file this account cannot read",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>&) {
             const QByteArray path = QFile::encodeName(LockPath(folder));
             WriteBytes(folder.Child(FolderLock::kFileName), LockText(4242, QSysInfo::machineHostName()));
             if (::chown(path.constData(), 4321, 4321) != 0 || ::chmod(path.constData(), 0600) != 0) return QString();
             return "Questionnaire Already Open | “" + folder.Path()
                    + "” is open in another copy of Quandrix. A questionnaire can be edited in only one copy at a "
                      "time: close it there first, then open it here. If that copy has ended, delete the file “"
                    + LockPath(folder) + "” and try again.";
         }},
        // A network mount without a lock service: the file alone tells.
        {"a lock file where no locks are kept",
         [](const FolderItem& folder, std::unique_ptr<AnotherCopy>&) {
             WriteBytes(folder.Child(FolderLock::kFileName), LockText(4242, QSysInfo::machineHostName()));
             return OpenElsewhere(folder, "process 4242 on this computer") + " If that copy has ended, delete the file “"
                    + LockPath(folder) + "” and try again.";
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study%1").arg(++n));
        std::unique_ptr<AnotherCopy> copy;
        const QString expected = c.hold(folder, copy);
        if (expected.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": not made so here\n";
            continue;
        }
        const QStringList before = Names(folder);
        const QByteArray lock = ReadBytes(folder.Child(FolderLock::kFileName));
        {
            // Root too is held to the files' permission bits.
            testsupport::PermissionBits heldToPermissions;
            std::optional<testsupport::NoLocksKept> noLocks;
            if (c.noLocksKept) noLocks.emplace();
            app().OpenDocument(folder);
            // The launcher's Edit button goes the same way.
            framework::TestChooser().QueueSelectedFolder(folder);
            app().DoOpenDocument();
        }

        EXPECT_EQ(TakeMessages(), QStringList(2, expected));
        EXPECT_TRUE(app().EditorWindows().isEmpty());
        // Not a thing in the folder was made, moved or changed.
        EXPECT_EQ(Names(folder), before);
        EXPECT_EQ(ReadBytes(folder.Child(FolderLock::kFileName)), lock);
        if (copy) EXPECT_TRUE(copy->Holds());
    }
}

TEST_F(FolderLockTest, EachEditorHoldsItsFolderUntilItClosesOrTheProgramQuits) {
    const FolderItem first = MakeQuestionnaire(QStringLiteral("First"));
    const FolderItem second = MakeQuestionnaire(QStringLiteral("Second"));
    wndOverview* firstWindow = Open(first);
    ASSERT_NE(firstWindow, nullptr);
    Open(second);
    EXPECT_TRUE(HeldHere(first));
    EXPECT_TRUE(HeldHere(second));
    EXPECT_FALSE(FreeForAnotherCopy(first));
    EXPECT_FALSE(FreeForAnotherCopy(second));

    // File > Close Window.
    EXPECT_TRUE(Choose(*firstWindow, QStringLiteral("FileCloseWindow")));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(FreeForAnotherCopy(first));
    EXPECT_FALSE(FreeForAnotherCopy(second));
    EXPECT_FALSE(first.Child(FolderLock::kFileName).Exists());

    // Opened again here, it is held again.
    Open(first);
    EXPECT_FALSE(FreeForAnotherCopy(first));

    EXPECT_TRUE(app().Quit());
    EXPECT_TRUE(FreeForAnotherCopy(first));
    EXPECT_TRUE(FreeForAnotherCopy(second));
    EXPECT_EQ(Names(second), (QStringList{"form.qdx", "Undo Files"}));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(FolderLockTest, ALockNoCopyHoldsIsTakenOverWithoutAQuestionWhoeverMadeIt) {
    const QString host = QSysInfo::machineHostName();
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    struct Case {
        const char* name;
        QByteArray lock;
        // Makes it so, after it is written; false when it cannot be made so here.
        std::function<bool(const FolderItem& lock)> make = nullptr;
    };
    const Case cases[] = {
        {"a copy that ended", LockText(endedPid, host)},
        // As a copy of a folder open in this program carries it.
        {"naming this very program", OwnLockText()},
        // The process number is this test's own now: another program's.
        {"a process number now another program's", LockText(QCoreApplication::applicationPid(), host)},
        {"a lock file left empty, dated in the future", "",
         [](const FolderItem& lock) {
             SetModified(lock, QDateTime::currentDateTime().addSecs(3600));
             return true;
         }},
        {"a lock file this account cannot write", LockText(endedPid, host),
         [](const FolderItem& lock) {
             QFile::setPermissions(lock.Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return !QFile(lock.Path()).open(QIODevice::WriteOnly | QIODevice::Append);
         }},
        // As an administrator finds one another account left.
        {"another account's lock file", LockText(endedPid, host),
         [](const FolderItem& lock) {
             return ::chown(QFile::encodeName(lock.Path()).constData(), 4321, 4321) == 0
                    && !QFile(lock.Path()).open(QIODevice::WriteOnly | QIODevice::Append);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study%1").arg(++n));
        const FolderItem lock = folder.Child(FolderLock::kFileName);
        WriteBytes(lock, c.lock);
        // Root too is held to the files' permission bits.
        testsupport::PermissionBits heldToPermissions;
        if (c.make && !c.make(lock)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": not made so here\n";
            continue;
        }

        wndOverview* window = Open(folder);  // a failure when none opens
        if (window == nullptr) continue;

        EXPECT_TRUE(TakeMessages().isEmpty());
        EXPECT_EQ(window->Title(), folder.Name());
        EXPECT_TRUE(HeldHere(folder));
        EXPECT_FALSE(FreeForAnotherCopy(folder));
        // Another copy is told who has it now.
        EXPECT_EQ(ReadBytes(lock), OwnLockText());
        app().CloseEditorWindow(window);
        EXPECT_FALSE(lock.Exists());
    }
}

TEST_F(FolderLockTest, WhereNoLocksAreKeptTheLockFileAloneMarksTheFolderAsOpen) {
    const testsupport::NoLocksKept noLocks;
    const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study"));
    wndOverview* window = Open(folder);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(ReadBytes(folder.Child(FolderLock::kFileName)), OwnLockText());
    // Another copy of the program finds the file and cannot tell more.
    const framework::FileLock::Attempt another =
        framework::FileLock::Take(folder.Path(), FolderLock::kFileName, LockText(4242, QSysInfo::machineHostName()));
    EXPECT_EQ(another.outcome, framework::FileLock::Outcome::CannotTell);
    EXPECT_EQ(another.text, OwnLockText());

    // Saved into a new folder, the lock goes along and the old folder is free.
    const FolderItem chosen = Root().Child(QStringLiteral("Saved"));
    Change(*window);
    framework::TestChooser().QueueFolder(chosen);
    EXPECT_TRUE(Choose(*window, QStringLiteral("FileSaveAs")));
    EXPECT_TRUE(TakeMessages().isEmpty());
    ASSERT_EQ(window->DocumentFolder(), chosen);
    EXPECT_FALSE(folder.Child(FolderLock::kFileName).Exists());
    EXPECT_EQ(ReadBytes(chosen.Child(FolderLock::kFileName)), OwnLockText());
    EXPECT_TRUE(HeldHere(chosen));

    app().CloseEditorWindow(window);
    EXPECT_FALSE(chosen.Child(FolderLock::kFileName).Exists());
    EXPECT_EQ(Names(chosen), (QStringList{"form.qdx", "Undo Files"}));
}

TEST_F(FolderLockTest, AFolderCopiedWhileItIsOpenOpensLikeAnyFolder) {
    const FolderItem study = MakeQuestionnaire(QStringLiteral("Study"));
    const FolderItem copy = Root().Child(QStringLiteral("Copy of Study"));
    wndOverview* original = Open(study);
    ASSERT_NE(original, nullptr);
    ASSERT_TRUE(CopyWithCp(study, copy));
    ASSERT_TRUE(copy.Child(FolderLock::kFileName).Exists());

    wndOverview* copied = Open(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(copied->Title(), copy.Name());
    EXPECT_TRUE(HeldHere(study));
    EXPECT_TRUE(HeldHere(copy));

    // Each is held until its own editor closes.
    app().CloseEditorWindow(original);
    EXPECT_TRUE(FreeForAnotherCopy(study));
    EXPECT_FALSE(study.Child(FolderLock::kFileName).Exists());
    EXPECT_FALSE(FreeForAnotherCopy(copy));
    app().CloseEditorWindow(copied);
    EXPECT_FALSE(copy.Child(FolderLock::kFileName).Exists());

    // A copy made while it was open in another copy of the program, which
    // goes on editing it.
    AnotherCopy elsewhere(study);
    ASSERT_TRUE(elsewhere.Open());
    const FolderItem second = Root().Child(QStringLiteral("Second copy"));
    ASSERT_TRUE(CopyWithCp(study, second));
    EXPECT_NE(Open(second), nullptr);
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(elsewhere.Holds());
    EXPECT_TRUE(HeldHere(second));
}

TEST_F(FolderLockTest, WhatIsSwappedInAtTheLocksNameWhileItOpensIsNeitherFollowedNorWaitedOn) {
    testsupport::Watchdog watchdog(300);
    const FolderItem outside = Root().Child(QStringLiteral("outside.txt"));
    WriteBytes(outside, "not the program's");
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"a link to a file outside", [&](const QString& path) { return QFile::link(outside.Path(), path); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 40; ++round) {
            const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study%1").arg(++n));
            // A lock a copy that ended left, and beside it what is swapped in.
            WriteBytes(folder.Child(FolderLock::kFileName), LockText(999999, QSysInfo::machineHostName()));
            const QString other = folder.Child(QStringLiteral("other")).Path();
            ASSERT_TRUE(c.make(other));
            wndOverview* window = nullptr;
            {
                testsupport::NameSwapper swapper(LockPath(folder), other);
                ASSERT_FALSE(swapper.Failed());
                window = Open(folder);
            }
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(TakeMessages().isEmpty());
            app().CloseEditorWindow(window);
        }
    }
    EXPECT_EQ(ReadBytes(outside), "not the program's");
}

TEST_F(FolderLockTest, WhereNoLockCanBeMadeTheQuestionnaireOpensAndNothingThereIsFollowedOrReplaced) {
    const FolderItem outside = Root().Child(QStringLiteral("outside.txt"));
    WriteBytes(outside, "not the program's");
    struct Case {
        const char* name;
        // Puts something in the lock file's place of folder; false: this user may write anyway.
        std::function<bool(const FolderItem& folder)> make;
        bool locked;  // the editor holds the folder's lock
    };
    const Case cases[] = {
        {"nothing there", [](const FolderItem&) { return true; }, true},
        {"a link to a file outside",
         [&](const FolderItem& folder) { return QFile::link(outside.Path(), LockPath(folder)); }, false},
        {"a link that leads nowhere",
         [&](const FolderItem& folder) { return QFile::link(Root().Child("gone").Path(), LockPath(folder)); }, false},
        {"a folder", [](const FolderItem& folder) { return folder.Child(FolderLock::kFileName).CreateAsFolder(); }, false},
        {"a pipe", [](const FolderItem& folder) { return ::mkfifo(QFile::encodeName(LockPath(folder)).constData(), 0600) == 0; },
         false},
        // It cannot be saved there either.
        {"a folder that cannot be written",
         [](const FolderItem& folder) {
             QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::ExeOwner);
             return !testsupport::PermissionBits::CanCreateIn(folder.Path());
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study%1").arg(++n));
        ASSERT_TRUE(folder.Child(QStringLiteral("Undo Files")).CreateAsFolder());
        // Root too is held to the folder's permission bits.
        testsupport::PermissionBits heldToPermissions;
        if (!c.make(folder)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this user may write anyway\n";
            QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            continue;
        }
        const QString before = EntryKind(LockPath(folder));

        wndOverview* window = Open(folder);
        ASSERT_NE(window, nullptr);

        EXPECT_TRUE(TakeMessages().isEmpty());
        EXPECT_EQ(window->Title(), folder.Name());
        EXPECT_EQ(HeldHere(folder), c.locked);
        app().CloseEditorWindow(window);
        EXPECT_EQ(EntryKind(LockPath(folder)), before);
        heldToPermissions.Lift();
        QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ReadBytes(outside), "not the program's");
    EXPECT_FALSE(Root().Child(QStringLiteral("gone")).Exists());
}

// ---- saving into another folder -------------------------------------------------------------

TEST_F(FolderLockTest, SaveAsTakesTheLockIntoTheNewFolderAndLetsTheOldOneGo) {
    struct Case {
        const char* name;
        bool stored;
        const char* command;
    };
    const Case cases[] = {{"the first save of a new questionnaire", false, "FileSave"},
                          {"Save As of a stored one", true, "FileSaveAs"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        wndOverview* window = c.stored ? Open(MakeQuestionnaire(QStringLiteral("Doc%1").arg(n))) : OpenNew();
        ASSERT_NE(window, nullptr);
        const FolderItem before = window->DocumentFolder();
        const FolderItem chosen = Root().Child(QStringLiteral("Saved%1").arg(n));
        Change(*window);
        framework::TestChooser().QueueFolder(chosen);

        EXPECT_TRUE(Choose(*window, QString::fromLatin1(c.command)));

        ASSERT_EQ(window->DocumentFolder(), chosen);
        EXPECT_TRUE(HeldHere(chosen));
        EXPECT_FALSE(FreeForAnotherCopy(chosen));
        if (c.stored) {
            EXPECT_FALSE(HeldHere(before));
            EXPECT_TRUE(FreeForAnotherCopy(before));
        }
        // Another copy of the program now meets the new folder as open here.
        EXPECT_TRUE(TakeMessages().isEmpty());

        app().CloseEditorWindow(window);
        EXPECT_TRUE(FreeForAnotherCopy(chosen));
        EXPECT_FALSE(chosen.Child(FolderLock::kFileName).Exists());
    }
}

TEST_F(FolderLockTest, SaveAsDoesNotReplaceAFolderThatIsBeingEdited) {
    enum class By { AnotherCopy, AnotherWindow, AnotherComputer };
    struct Case {
        const char* name;
        By by;
        QString where;  // what the message says after "is open in"
    };
    const Case cases[] = {
        {"by another copy", By::AnotherCopy, "another copy of Quandrix (" + ThisComputer() + ")"},
        {"in another window", By::AnotherWindow, "another window of this copy of Quandrix"},
        {"on another computer, its lock not seen here", By::AnotherComputer,
         "another copy of Quandrix (process 4242 on the computer “lab-pc-7”)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const FolderItem target = MakeQuestionnaire(QStringLiteral("Taken%1").arg(n));
        const QByteArray form = ReadBytes(target.Child("form.qdx"));
        AnotherCopy copy(target);
        switch (c.by) {
        case By::AnotherCopy: ASSERT_TRUE(copy.Open()); break;
        case By::AnotherWindow: Open(target); break;
        case By::AnotherComputer:
            WriteBytes(target.Child(FolderLock::kFileName), LockText(4242, QStringLiteral("lab-pc-7")));
            break;
        }
        const FolderItem doc = MakeQuestionnaire(QStringLiteral("Doc%1").arg(n));
        wndOverview* window = Open(doc);
        ASSERT_NE(window, nullptr);
        Change(*window);
        framework::TestChooser().QueueFolder(target);

        EXPECT_TRUE(Choose(*window, QStringLiteral("FileSaveAs")));

        const QString ifGone = c.by == By::AnotherComputer
                                   ? " If that copy has ended, delete the file “" + LockPath(target) + "” and try again."
                                   : QString();
        EXPECT_EQ(TakeMessages(), QStringList{"Save As refused. | “" + target.Path() + "” is open in " + c.where
                                              + " and cannot be replaced. Choose another folder, or close it there "
                                                "first."
                                              + ifGone});
        EXPECT_EQ(ReadBytes(target.Child("form.qdx")), form);
        EXPECT_TRUE(Names(Trash()).isEmpty());
        EXPECT_EQ(window->DocumentFolder(), doc);
        EXPECT_TRUE(window->MyDoc->Dirty);
        EXPECT_TRUE(HeldHere(doc));
        if (c.by == By::AnotherCopy) EXPECT_TRUE(copy.Holds());
        if (c.by == By::AnotherWindow) EXPECT_TRUE(HeldHere(target));
        if (c.by == By::AnotherComputer)
            EXPECT_EQ(ReadBytes(target.Child(FolderLock::kFileName)), LockText(4242, QStringLiteral("lab-pc-7")));
    }
}

TEST_F(FolderLockTest, SaveAsOntoAFolderNoCopyEditsIsNotRefusedAsOpenElsewhere) {
    struct Case {
        const char* name;
        // Makes the folder chosen; false when it cannot be made so here.
        std::function<bool(const FolderItem& target)> make;
    };
    const Case cases[] = {
        {"a copy of a folder open here",
         [this](const FolderItem& target) {
             const FolderItem open = MakeQuestionnaire(QStringLiteral("Open"));
             return Open(open) != nullptr && CopyWithCp(open, target);
         }},
        {"a pipe at the lock's name",
         [this](const FolderItem& target) {
             const FolderItem made = MakeQuestionnaire(target.Name());
             return ::mkfifo(QFile::encodeName(LockPath(made)).constData(), 0600) == 0;
         }},
        // It cannot be replaced, and Save As says why.
        {"a copy of a folder open here that cannot be written",
         [this](const FolderItem& target) {
             const FolderItem open = MakeQuestionnaire(QStringLiteral("Open2"));
             if (Open(open) == nullptr || !CopyWithCp(open, target)) return false;
             QFile::setPermissions(target.Path(), QFile::ReadOwner | QFile::ExeOwner);
             return !testsupport::PermissionBits::CanCreateIn(target.Path());
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const FolderItem target = Root().Child(QStringLiteral("Target%1").arg(n));
        testsupport::PermissionBits heldToPermissions;
        if (!c.make(target)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": not made so here\n";
            continue;
        }
        const bool writable = testsupport::PermissionBits::CanCreateIn(target.Path());
        wndOverview* window = Open(MakeQuestionnaire(QStringLiteral("Doc%1").arg(n)));
        ASSERT_NE(window, nullptr);
        Change(*window);
        framework::TestChooser().QueueFolder(target);

        EXPECT_TRUE(Choose(*window, QStringLiteral("FileSaveAs")));

        const QStringList messages = TakeMessages();
        if (writable) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
            EXPECT_EQ(window->DocumentFolder(), target);
            EXPECT_TRUE(HeldHere(target));
        } else {
            // Not refused as being edited: it cannot be moved to the Trash.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_FALSE(messages[0].contains(QStringLiteral("open in"))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Save As failed."))) << messages[0].toStdString();
        }
        heldToPermissions.Lift();
        QFile::setPermissions(target.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        while (!app().EditorWindows().isEmpty()) app().CloseEditorWindow(app().EditorWindows().first());
    }
}

// ---- runs ----------------------------------------------------------------------------------------

TEST_F(FolderLockTest, ARunTakesNoLockAndIsNotRefusedWhileTheQuestionnaireIsBeingEdited) {
    // One questionnaire open in an editor here, one in another copy.
    const FolderItem here = MakeQuestionnaire(QStringLiteral("Here"));
    const FolderItem there = MakeQuestionnaire(QStringLiteral("There"));
    Open(here);
    ASSERT_TRUE(HeldHere(here));
    AnotherCopy copy(there);
    ASSERT_TRUE(copy.Open());
    const QByteArray theirLock = ReadBytes(there.Child(FolderLock::kFileName));

    for (const FolderItem& folder : {here, there}) {
        SCOPED_TRACE(folder.Name().toStdString());
        testsupport::ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](testsupport::WindowDriver& d) {
            // While the run goes on, the folder holds the lock it held before, and
            // the run made no history of its own.
            EXPECT_EQ(HeldHere(folder), folder == here);
            EXPECT_EQ(folder.Child("Undo Files").Exists(), folder == here);
            static_cast<wndQuestionnaire&>(d.Window()).Run().Done();
        });
        framework::TestChooser().QueueSelectedFolder(folder);

        app().DoRunDocument();

        EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
        framework::TestModal().Clear();
        EXPECT_TRUE(TakeMessages().isEmpty());
    }
    // Each lock is where it was.
    EXPECT_TRUE(HeldHere(here));
    EXPECT_TRUE(copy.Holds());
    EXPECT_EQ(ReadBytes(there.Child(FolderLock::kFileName)), theirLock);
    EXPECT_EQ(Names(there), (QStringList{FolderLock::kFileName, "Data", "form.qdx"}));
}

TEST_F(FolderLockTest, ARunOnAFolderNoOneEditsLeavesNoLockAndNeverStopsAnEditor) {
    const FolderItem folder = MakeQuestionnaire(QStringLiteral("Study"));
    testsupport::ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](testsupport::WindowDriver& d) {
        EXPECT_FALSE(folder.Child(FolderLock::kFileName).Exists());
        // Another copy of the program opens it for editing meanwhile, and
        // closes it again.
        {
            const framework::FileLock::Attempt editor =
                framework::FileLock::Take(folder.Path(), FolderLock::kFileName, LockText(4242, QSysInfo::machineHostName()));
            EXPECT_EQ(editor.outcome, framework::FileLock::Outcome::Held);
        }
        static_cast<wndQuestionnaire&>(d.Window()).Run().Done();
    });
    framework::TestChooser().QueueSelectedFolder(folder);

    app().DoRunDocument();

    EXPECT_EQ(framework::TestModal().Shown(), QStringList{"wndQuestionnaire"});
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(Names(folder), (QStringList{"Data", "form.qdx"}));
    // An editor of this program opens it too.
    EXPECT_NE(Open(folder), nullptr);
    EXPECT_TRUE(TakeMessages().isEmpty());
}
