// A lock file that one process at a time holds: the operating system's lock
// tells who holds it, the file's text only describes the holder. Another
// process is played by a descriptor of the test's own (HeldLockFile), which
// the system treats as another holder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <latch>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "framework/FileLock.h"
#include "support/FuseMount.h"
#include "support/LockFiles.h"
#include "support/NameSwapper.h"
#include "support/PermissionBits.h"

using framework::FileLock;
using Outcome = framework::FileLock::Outcome;
using testsupport::LockFileHeld;

namespace {

const QString kName = QStringLiteral(".form.qdx.lock");

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What lies at path, links not followed: nothing, a file (and its text), a
// folder, a pipe, a link and where it leads, or something else.
QString EntryKind(const QString& path) {
    struct stat st;
    if (::lstat(Native(path).constData(), &st) != 0) return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode)) return "link to " + QFile::symLinkTarget(path);
    if (S_ISREG(st.st_mode)) return "file: " + QString::fromUtf8(ReadBytes(path));
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("pipe");
    return QStringLiteral("something else");
}

// Whether this thread may write the file or pipe at path, tried by opening it
// so without waiting (access(2) asks for the real user).
bool Writable(const QString& path) {
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != EACCES && errno != EPERM;
    ::close(fd);
    return true;
}

// A file that a holder which has ended left at path: made, held, let go of.
void LeftBehind(const QString& path, const QByteArray& text) {
    testsupport::HeldLockFile holder(path, text);
    ASSERT_TRUE(holder.Held());
}

class FileLockTest : public ::testing::Test {
protected:
    QString Folder() const { return dir_.filePath(QStringLiteral("Study")); }
    QString LockPath() const { return Folder() + QLatin1Char('/') + kName; }
    QString Outside() const { return dir_.filePath(QStringLiteral("outside.txt")); }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        WriteBytes(Outside(), "the user's own text");
    }
    void TearDown() override { QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    // Empties the folder for the next case.
    void Reset() {
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    QStringList Names() const { return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

    FileLock::Attempt Take(const QByteArray& text = "me",
                           const FileLock::HeldBeyondSight& heldBeyondSight = nullptr) const {
        return FileLock::Take(Folder(), kName, text, heldBeyondSight);
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(FileLockTest, OneHolderAtATimeWhoseFileGoesWithIt) {
    FileLock::Attempt first = Take("4242\nfirst\n");
    ASSERT_EQ(first.outcome, Outcome::Held);
    EXPECT_EQ(ReadBytes(LockPath()), "4242\nfirst\n");
    EXPECT_TRUE(LockFileHeld(LockPath()));
    EXPECT_EQ(Names(), QStringList{kName});

    // Another asks, in this process too: told who holds it, and nothing changes.
    FileLock::Attempt second = Take("second");
    EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_EQ(second.text, "4242\nfirst\n");
    EXPECT_EQ(ReadBytes(LockPath()), "4242\nfirst\n");

    first.lock.reset();
    EXPECT_EQ(EntryKind(LockPath()), "nothing");
    EXPECT_EQ(Take("third").outcome, Outcome::Held);
    // ... and let go of at once.
    EXPECT_EQ(EntryKind(LockPath()), "nothing");

    // A holder elsewhere with a long text: only its start is read.
    const QByteArray longText(3 * FileLock::kMaxTextBytes, 'x');
    testsupport::HeldLockFile elsewhere(LockPath(), longText);
    ASSERT_TRUE(elsewhere.Held());
    const FileLock::Attempt told = Take();
    EXPECT_EQ(told.outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(told.text, longText.left(FileLock::kMaxTextBytes));
    EXPECT_EQ(ReadBytes(LockPath()), longText);
}

TEST_F(FileLockTest, AFileNoOneHoldsIsTakenOverWhoeverMadeIt) {
    struct Case {
        const char* name;
        // Leaves a file at path; false when this account may write it all the same.
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"left by a holder that ended", [](const QString& path) { LeftBehind(path, "999999\nended\n"); return true; }},
        // As a copy of a folder carries it: the text names this very process.
        {"naming a live process",
         [](const QString& path) {
             WriteBytes(path, QByteArray::number(::getpid()) + "\ncopied\n");
             return true;
         }},
        {"empty and dated in the future",
         [](const QString& path) {
             WriteBytes(path, "");
             const struct timespec later[2] = {{::time(nullptr) + 86400, 0}, {::time(nullptr) + 86400, 0}};
             return ::utimensat(AT_FDCWD, Native(path).constData(), later, 0) == 0;
         }},
        {"that this account cannot write",
         [](const QString& path) {
             WriteBytes(path, "999999\nread-only\n");
             return ::chmod(Native(path).constData(), 0444) == 0 && !Writable(path);
         }},
        // An administrator's test gives the file to another account.
        {"another account's",
         [](const QString& path) {
             WriteBytes(path, "999999\nanother account\n");
             return ::chown(Native(path).constData(), 4321, 4321) == 0 && !Writable(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Root too is held to the files' permission bits.
        testsupport::PermissionBits heldToPermissions;
        if (!c.make(LockPath())) {
            std::cout << "[ SKIPPED  ] " << c.name << ": not made so here\n";
            continue;
        }
        {
            FileLock::Attempt taken = Take("4242\nnew\n");
            ASSERT_EQ(taken.outcome, Outcome::Held);
            EXPECT_TRUE(LockFileHeld(LockPath()));
            EXPECT_EQ(EntryKind(LockPath()), "file: 4242\nnew\n");
            EXPECT_EQ(Names(), QStringList{kName});
        }
        EXPECT_EQ(Names(), QStringList());
    }

    // A second name of a file outside the folder: the name is replaced, the
    // file is not written.
    Reset();
    ASSERT_EQ(::link(Native(Outside()).constData(), Native(LockPath()).constData()), 0);
    {
        const FileLock::Attempt taken = Take("4242\nnew\n");
        EXPECT_EQ(taken.outcome, Outcome::Held);
        EXPECT_EQ(EntryKind(LockPath()), "file: 4242\nnew\n");
    }
    EXPECT_EQ(ReadBytes(Outside()), "the user's own text");
    EXPECT_EQ(QFileInfo(Outside()).isFile(), true);
}

TEST_F(FileLockTest, WhereTheFolderLetsNothingBeReplacedTheFileIsHeldAsItIs) {
    LeftBehind(LockPath(), "999999\nended\n");
    testsupport::PermissionBits heldToPermissions;
    ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner));
    if (testsupport::PermissionBits::CanCreateIn(Folder())) GTEST_SKIP() << "this user may write anyway";
    {
        const FileLock::Attempt taken = Take("4242\nnew\n");
        ASSERT_EQ(taken.outcome, Outcome::Held);
        EXPECT_TRUE(LockFileHeld(LockPath()));
        EXPECT_EQ(EntryKind(LockPath()), "file: 999999\nended\n");
        // Another asks meanwhile.
        EXPECT_EQ(Take().outcome, Outcome::HeldElsewhere);
    }
    EXPECT_EQ(EntryKind(LockPath()), "file: 999999\nended\n");
    EXPECT_FALSE(LockFileHeld(LockPath()));
}

TEST_F(FileLockTest, NothingButAPlainFileAtTheNameIsFollowedWaitedOnOrReplaced) {
    testsupport::Watchdog watchdog(120);
    struct Case {
        const char* name;
        // Puts it at path; false: this account may write anyway.
        std::function<bool(const QString& path)> make;
    };
    const QString outside = Outside();
    const Case cases[] = {
        {"a link to a file outside", [&](const QString& path) { return QFile::link(outside, path); }},
        {"a link to a lock file outside",
         [&](const QString& path) {
             const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere.lock"));
             LeftBehind(elsewhere, "999999\nended\n");
             return QFile::link(elsewhere, path);
         }},
        {"a link to /dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"a link that leads nowhere",
         [&](const QString& path) { return QFile::link(dir_.filePath(QStringLiteral("gone")), path); }},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
        {"a pipe", [](const QString& path) { return ::mkfifo(Native(path).constData(), 0600) == 0; }},
        // Opened only for reading, which would wait for a writer.
        {"a pipe this account cannot write",
         [](const QString& path) { return ::mkfifo(Native(path).constData(), 0400) == 0 && !Writable(path); }},
        {"nothing, in a folder that cannot be written",
         [this](const QString&) {
             QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
             return !testsupport::PermissionBits::CanCreateIn(Folder());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        testsupport::PermissionBits heldToPermissions;
        if (!c.make(LockPath())) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this user may write anyway\n";
            continue;
        }
        const QString before = EntryKind(LockPath());
        const QStringList names = Names();

        const FileLock::Attempt attempt = Take();
        EXPECT_EQ(attempt.outcome, Outcome::Unavailable);
        EXPECT_EQ(attempt.lock, nullptr);
        EXPECT_FALSE(FileLock::RemoveIfUnheld(Folder(), kName));

        EXPECT_EQ(EntryKind(LockPath()), before);
        EXPECT_EQ(Names(), names);
    }
    EXPECT_EQ(ReadBytes(Outside()), "the user's own text");
    EXPECT_EQ(EntryKind(dir_.filePath(QStringLiteral("elsewhere.lock"))), "file: 999999\nended\n");
    EXPECT_EQ(EntryKind(dir_.filePath(QStringLiteral("gone"))), "nothing");
}

TEST_F(FileLockTest, WhatIsSwappedInAtTheNameWhileItIsTakenIsNeverFollowedNorWaitedOn) {
    testsupport::Watchdog watchdog(300);
    const QString other = Folder() + QStringLiteral("/other");
    const QString outside = Outside();
    struct Case {
        const char* name;
        std::function<bool()> make;  // puts it at other
    };
    const Case cases[] = {
        {"a pipe", [&] { return ::mkfifo(Native(other).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), other); }},
        {"a link to a file outside", [&] { return QFile::link(outside, other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 40; ++round) {
            Reset();
            LeftBehind(LockPath(), "999999\nended\n");
            ASSERT_TRUE(c.make());
            FileLock::Attempt attempt;
            {
                testsupport::NameSwapper swapper(LockPath(), other);
                ASSERT_FALSE(swapper.Failed());
                attempt = Take("4242\nnew\n");
            }
            EXPECT_NE(attempt.outcome, Outcome::HeldElsewhere);
        }
    }
    EXPECT_EQ(ReadBytes(Outside()), "the user's own text");
}

TEST_F(FileLockTest, OfManyTakingItAtOnceExactlyOneHoldsIt) {
    constexpr int kTakers = 4;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Every other round, a file no one holds is there already.
        if (round % 2 == 1) LeftBehind(LockPath(), "999999\nended\n");
        std::vector<FileLock::Attempt> attempts(kTakers);
        std::latch start(kTakers);
        std::vector<std::thread> takers;
        for (int i = 0; i < kTakers; ++i)
            takers.emplace_back([&, i] {
                start.arrive_and_wait();
                attempts[i] = Take(QByteArray::number(i));
            });
        for (std::thread& taker : takers) taker.join();

        int holder = -1;
        for (int i = 0; i < kTakers; ++i) {
            if (attempts[i].outcome != Outcome::Held) continue;
            EXPECT_EQ(holder, -1) << "held by " << holder << " and " << i;
            holder = i;
        }
        ASSERT_NE(holder, -1);
        EXPECT_EQ(ReadBytes(LockPath()), QByteArray::number(holder));
        for (int i = 0; i < kTakers; ++i) {
            if (i == holder) continue;
            EXPECT_EQ(attempts[i].outcome, Outcome::HeldElsewhere);
            // A file found unheld (one left behind, or one another taker has
            // just made) is held for the moment it takes to replace it: one
            // that asks just then is told what that file says, and the taker
            // whose new file it was, nothing.
            if (round % 2 == 1 && attempts[i].text == "999999\nended\n") continue;
            if (attempts[i].text.isEmpty()) continue;
            const int told = attempts[i].text.toInt();
            EXPECT_TRUE(told >= 0 && told < kTakers && told != i && attempts[i].text == QByteArray::number(told))
                << attempts[i].text.toStdString();
        }
        attempts.clear();
        EXPECT_EQ(Names(), QStringList());
    }
}

TEST_F(FileLockTest, AProgramStartedWhileItIsHeldDoesNotKeepIt) {
    FileLock::Attempt taken = Take();
    ASSERT_EQ(taken.outcome, Outcome::Held);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted(60000));
    // The file as it was held, looked at once it is let go of.
    const int fd = ::open(Native(LockPath()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    taken.lock.reset();

    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the program started keeps it";
    ::close(fd);
    child.kill();
    child.waitForFinished(60000);
}

TEST_F(FileLockTest, OnlyAFileNoOneHoldsIsRemovedAsLeftBehind) {
    LeftBehind(LockPath(), "999999\nended\n");
    EXPECT_TRUE(FileLock::RemoveIfUnheld(Folder(), kName));
    EXPECT_EQ(EntryKind(LockPath()), "nothing");
    EXPECT_FALSE(FileLock::RemoveIfUnheld(Folder(), kName));

    testsupport::HeldLockFile holder(LockPath(), "4242\nheld\n");
    ASSERT_TRUE(holder.Held());
    EXPECT_FALSE(FileLock::RemoveIfUnheld(Folder(), kName));
    EXPECT_EQ(EntryKind(LockPath()), "file: 4242\nheld\n");
    EXPECT_TRUE(LockFileHeld(LockPath()));
}

TEST_F(FileLockTest, EveryAccountThatMayReadTheFolderCanTellThatItIsHeld) {
    // Made by a holder whose umask lets no one else read what it makes, and
    // made anew in place of one left behind so.
    const mode_t umask = ::umask(077);
    {
        const FileLock::Attempt made = Take("4242\nnew\n");
        ASSERT_EQ(made.outcome, Outcome::Held);
        struct stat st;
        ASSERT_EQ(::stat(Native(LockPath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    LeftBehind(LockPath(), "999999\nended\n");
    ASSERT_EQ(::chmod(Native(LockPath()).constData(), 0600), 0);
    {
        const FileLock::Attempt taken = Take("4242\nnew\n");
        ASSERT_EQ(taken.outcome, Outcome::Held);
        struct stat st;
        ASSERT_EQ(::stat(Native(LockPath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(EntryKind(LockPath()), "file: 4242\nnew\n");
    }
    ::umask(umask);

    // A file this account may not open cannot tell whether it is held: it
    // counts as held, and stays as it is.
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    const Case cases[] = {
        {"another account's, made with umask 077", 4321, 0600},
        {"this account's, readable by no one", ::geteuid(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LeftBehind(LockPath(), "999999\nunseen\n");
        if (c.owner != ::geteuid() && ::chown(Native(LockPath()).constData(), c.owner, c.owner) != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": only root may give a file away\n";
            continue;
        }
        ASSERT_EQ(::chmod(Native(LockPath()).constData(), c.mode), 0);
        testsupport::PermissionBits heldToPermissions;
        if (ReadBytes(LockPath()) != "<unreadable>") {
            std::cout << "[ SKIPPED  ] " << c.name << ": this user may read it anyway\n";
            continue;
        }
        const FileLock::Attempt attempt = Take("4242\nnew\n");
        EXPECT_EQ(attempt.outcome, Outcome::CannotTell);
        EXPECT_EQ(attempt.lock, nullptr);
        EXPECT_FALSE(FileLock::RemoveIfUnheld(Folder(), kName));
        EXPECT_EQ(Names(), QStringList{kName});
        heldToPermissions.Lift();
        EXPECT_EQ(EntryKind(LockPath()), "file: 999999\nunseen\n");
    }
}

TEST_F(FileLockTest, AFileNoOneHereHoldsIsHeldWhereItsTextSaysItsHolderIsOutOfSight) {
    const auto farAway = [](const FileLock::Unheld& found) { return found.text.startsWith("far"); };
    LeftBehind(LockPath(), "far: lab-pc-7\n");
    const FileLock::Attempt attempt = Take("4242\nnew\n", farAway);
    EXPECT_EQ(attempt.outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(attempt.text, "far: lab-pc-7\n");
    EXPECT_EQ(attempt.lock, nullptr);
    EXPECT_EQ(EntryKind(LockPath()), "file: far: lab-pc-7\n");
    EXPECT_FALSE(LockFileHeld(LockPath()));

    // Any other text left behind is taken over.
    Reset();
    LeftBehind(LockPath(), "near\n");
    EXPECT_EQ(Take("4242\nnew\n", farAway).outcome, Outcome::Held);
}

namespace {

// Runs what it is given once, at the first step of a lock's taking called
// step, and lets the taking go on afterwards.
class AtStep {
public:
    AtStep(const char* step, std::function<void()> what) : step_(step), what_(std::move(what)) {
        current_ = this;
        FileLock::stepProbeForTesting = [](const char* step) {
            AtStep* at = current_;
            if (at == nullptr || at->done_ || std::strcmp(step, at->step_) != 0) return;
            at->done_ = true;
            at->what_();
        };
    }
    ~AtStep() {
        FileLock::stepProbeForTesting = nullptr;
        current_ = nullptr;
    }
    AtStep(const AtStep&) = delete;
    AtStep& operator=(const AtStep&) = delete;

    bool Done() const { return done_; }

private:
    static inline AtStep* current_ = nullptr;
    const char* step_;
    std::function<void()> what_;
    bool done_ = false;
};

} // namespace

TEST_F(FileLockTest, WhoeverTakesItBetweenItsOpeningAndItsLockingHoldsItAlone) {
    struct Case {
        const char* name;
        const char* step;  // where the first taker is overtaken
        bool heldBefore;   // a holder is there, which lets go at that step
    };
    const Case cases[] = {
        // The first makes a new file at the name, and before it locks it
        // another finds it unheld and takes it over.
        {"a file just made", "made", false},
        // The first opens the file a holder has, which lets go before the
        // first locks it; another takes it meanwhile.
        {"a file let go of", "opened", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        FileLock::Attempt before;
        if (c.heldBefore) {
            before = Take("before");
            ASSERT_EQ(before.outcome, Outcome::Held);
        }
        FileLock::Attempt other;
        FileLock::Attempt first;
        {
            AtStep overtaken(c.step, [&] {
                before.lock.reset();
                other = Take("other");
            });
            first = Take("first");
            ASSERT_TRUE(overtaken.Done());
        }
        EXPECT_EQ(other.outcome, Outcome::Held);
        EXPECT_EQ(first.outcome, Outcome::HeldElsewhere);
        EXPECT_EQ(first.lock, nullptr);
        EXPECT_EQ(first.text, "other");
        EXPECT_EQ(EntryKind(LockPath()), "file: other");
        EXPECT_TRUE(LockFileHeld(LockPath()));
        EXPECT_EQ(Names(), QStringList{kName});
        other.lock.reset();
        EXPECT_EQ(Names(), QStringList());
    }
}

TEST_F(FileLockTest, OnAFuseMountTheLockHoldsForEveryoneWhoGoesByTheFilesName) {
    const QString source = dir_.filePath(QStringLiteral("source"));
    const QString mounted = dir_.filePath(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir().mkpath(source));
    const testsupport::FuseMount mount(source, mounted);
    if (!mount.Mounted()) GTEST_SKIP() << "no FUSE mount here: " << mount.Why();
    // What is in source, but for the hidden names under which the mount keeps
    // a removed file until its last user lets go of it, which it does a moment later.
    const auto namesInSource = [&source] {
        QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral(".fuse_hidden")); });
        return names;
    };

    for (const bool leftBehind : {false, true}) {
        SCOPED_TRACE(leftBehind ? "a file left behind there" : "no file there");
        if (leftBehind) LeftBehind(mounted + QLatin1Char('/') + kName, "999999\nended\n");
        FileLock::Attempt first = FileLock::Take(mounted, kName, "first");
        ASSERT_EQ(first.outcome, Outcome::Held);
        const FileLock::Attempt second = FileLock::Take(mounted, kName, "second");
        EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
        EXPECT_EQ(second.text, "first");
        EXPECT_TRUE(LockFileHeld(mounted + QLatin1Char('/') + kName));
        first.lock.reset();
        EXPECT_EQ(namesInSource(), QStringList());
    }

    // Through the mount and through the folder it shows, the same file is two
    // files to the locks: who holds the one is found in the system's table.
    const auto thisProcess = [](const FileLock::Unheld& found) {
        return FileLock::HeldThroughAnotherMount(::getpid(), found);
    };
    for (const bool firstThroughMount : {true, false}) {
        SCOPED_TRACE(firstThroughMount ? "held through the mount" : "held through the folder itself");
        const QString held = firstThroughMount ? mounted : source;
        const QString asked = firstThroughMount ? source : mounted;
        FileLock::Attempt first = FileLock::Take(held, kName, "first");
        ASSERT_EQ(first.outcome, Outcome::Held);
        struct stat st;
        ASSERT_EQ(::stat(Native(asked + QLatin1Char('/') + kName).constData(), &st), 0);
        const FileLock::Unheld found{"first", st.st_dev, st.st_ino};
        EXPECT_TRUE(FileLock::HeldThroughAnotherMount(::getpid(), found));
        EXPECT_FALSE(FileLock::HeldThroughAnotherMount(::getppid(), found));

        const FileLock::Attempt second = FileLock::Take(asked, kName, "second", thisProcess);
        EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
        EXPECT_EQ(second.text, "first");
        EXPECT_TRUE(LockFileHeld(held + QLatin1Char('/') + kName));
        first.lock.reset();
    }
    // A copy of the file, which has a number of its own, is no one's.
    FileLock::Attempt original = FileLock::Take(source, kName, "original");
    ASSERT_EQ(original.outcome, Outcome::Held);
    ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + kName, Folder() + QLatin1Char('/') + kName));
    EXPECT_EQ(Take("copy's", thisProcess).outcome, Outcome::Held);
}

TEST_F(FileLockTest, WhereNoLocksAreKeptTheFileAloneMarksTheLock) {
    const testsupport::NoLocksKept noLocks;
    {
        const FileLock::Attempt first = Take("4242\nfirst\n");
        ASSERT_EQ(first.outcome, Outcome::Held);
        EXPECT_EQ(EntryKind(LockPath()), "file: 4242\nfirst\n");
        // Whoever finds it cannot tell whether it is still held: as far as
        // can be told, it is.
        const FileLock::Attempt second = Take("second");
        EXPECT_EQ(second.outcome, Outcome::CannotTell);
        EXPECT_EQ(second.text, "4242\nfirst\n");
        EXPECT_EQ(second.lock, nullptr);
        EXPECT_EQ(Names(), QStringList{kName});
    }
    EXPECT_EQ(Names(), QStringList());

    // One its maker left: it stays until someone removes it.
    WriteBytes(LockPath(), "999999\nended\n");
    EXPECT_EQ(Take("new").outcome, Outcome::CannotTell);
    EXPECT_EQ(EntryKind(LockPath()), "file: 999999\nended\n");
    // A copy a program has just made of it goes when that program says so.
    EXPECT_TRUE(FileLock::RemoveIfUnheld(Folder(), kName));
    EXPECT_EQ(Names(), QStringList());
}
