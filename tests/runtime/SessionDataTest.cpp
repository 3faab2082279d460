/*
 * Tests the writer of a participant's session data. It turns a results dictionary into three
 * CR-ended, tab-separated lines and names the file from the clock and one random draw. It checks
 * that a session picks one file in the document's data folder and rewrites it on every save. Each
 * fixture test gets a fresh document and a test clock pinned to a fixed moment, and scripts the
 * random draws so that file names are known in advance. Saves go through a helper that turns a
 * thrown error into its message, so failures compare as plain strings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <iostream>
#include <memory>

#include "document/DocumentFolderFixture.h"
#include "framework/Random.h"
#include "framework/RuntimeException.h"
#include "runtime/SessionData.h"
#include "support/LeftTemporary.h"
#include "support/PermissionBits.h"

using framework::FolderItem;

namespace {

// A new (never saved) document, whose folder lies in the test's own temporary
// folder, at 3 February 2012, 9:05:07 on the virtual clock.
class SessionDataTest : public documenttest::DocumentFolderTest {
protected:
    // The base fixture must be set up before the document is made, since the document and the data
    // folders lie in its temporary folder; the clock is pinned so that file names built from it
    // are fixed.
    void SetUp() override {
        DocumentFolderTest::SetUp();
        doc_ = std::make_unique<qDoc>();
        framework::TestClock().SetNow(QDateTime(QDate(2012, 2, 3), QTime(9, 5, 7)));
    }
    void TearDown() override {
        // The document is closed before the base fixture's own teardown runs.
        doc_->Close();
        DocumentFolderTest::TearDown();
    }

    FolderItem DataFolder(bool testMode = false) const {
        // Runs and test runs get separate folders, chosen by the flag passed to DataFolderName.
        return doc_->location.Child(SessionData::DataFolderName(testMode));
    }

    static framework::Dictionary Results(std::initializer_list<std::pair<const char*, const char*>> entries) {
        // Entries are set in the order given, which is the column order that Content writes.
        framework::Dictionary d;
        for (const auto& [key, value] : entries) d.SetValue(testsupport::Q(key), testsupport::Q(value));
        return d;
    }

    // What a save of results throws: its message; "" when it wrote the file.
    QString Save(SessionData& session, const framework::Dictionary& results, bool testMode = false) {
        // Only RuntimeException is caught; any other exception escapes and fails the test.
        try {
            session.SaveData(results, *doc_, testMode);
            return QString();
        } catch (const framework::RuntimeException& e) {
            return e.Message;
        }
    }

    // Owned by the fixture and made anew in each SetUp.
    std::unique_ptr<qDoc> doc_;
};


} // namespace

// Each value is split at its first "=" into choice and value: "RANDOM=2" gives choice RANDOM and
// value 2, " =3" gives a space as choice, and "=12.35" gives an empty choice.
TEST(SessionDataContent, ThreeLinesOfColumnsChoicesAndEscapedValues) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> entries;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"four entries, in the dictionary's order",
         {{"group", "RANDOM=2"}, {"q1", " =3"}, {"time_intro", "=12.35"}, {"comment", "Text=a\tb"}},
         "Columns:\tgroup\tq1\ttime_intro\tcomment\r"
         "Choices:\tRANDOM\t \t\tText\r"
         "Values:\t2\t3\t12.35\ta\\tb\r"},
        {"no entries: the labels alone", {}, "Columns:\rChoices:\rValues:\r"},
        {"a value holding \"=\" is kept whole; an entry without \"=\" is all choice",
         {{"sum", "Text=a=b=c"}, {"bare", "only"}},
         "Columns:\tsum\tbare\rChoices:\tText\tonly\rValues:\ta=b=c\t\r"},
        {"TAB, CR and LF in keys and choices become spaces",
         {{"a\tb\rc\nd", "x\ty\r\nz=1"}},
         "Columns:\ta b c d\rChoices:\tx y  z\rValues:\t1\r"},
        {"escapes: tab, quote, backslash; CR LF is one escape, lone CR and LF one each",
         {{"t", "=1\t\"2\\3"}, {"n", "=a\r\nb\rc\nd"}},
         "Columns:\tt\tn\rChoices:\t\t\rValues:\t1\\t\\q2\\\\3\ta\\nb\\nc\\nd\r"},
        {"UTF-8 without a byte-order mark", {{"caf\xC3\xA9", "\xE2\x82\xAC=\xC3\xBC"}},
         "Columns:\tcaf\xC3\xA9\rChoices:\t\xE2\x82\xAC\rValues:\t\xC3\xBC\r"},
    };
    for (const Case& c : cases) {
        framework::Dictionary results;
        // The dictionary is built afresh for each case, so entries from one case never reach the
        // next.
        for (const auto& [key, value] : c.entries) results.SetValue(testsupport::Q(key), testsupport::Q(value));
        EXPECT_EQ(SessionData::Content(results), c.bytes) << c.what;
    }
}

// The draw gives four digits, cut rather than rounded and padded with zeros: 0.12349 × 10000 =
// 1234.9 gives 1234, 0.0003 gives 0003, and the largest double below 1 gives 9999, never 10000.
TEST(SessionDataName, TimeStampAndFourDigitsCutFromTheDraw) {
    const QDateTime when(QDate(2012, 2, 3), QTime(9, 5, 7));
    const struct {
        double r;
        const char* name;
    } cases[] = {
        {0.0421, "2012_2_3_9_5_7_0421.txt"},
        {0.0, "2012_2_3_9_5_7_0000.txt"},
        {0.0003, "2012_2_3_9_5_7_0003.txt"},
        {0.12349, "2012_2_3_9_5_7_1234.txt"},
        {0.99999, "2012_2_3_9_5_7_9999.txt"},
        {std::nextafter(1.0, 0.0), "2012_2_3_9_5_7_9999.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(SessionData::FileName(when, c.r), c.name) << c.r;
    // Date and time fields are not padded, and zero seconds are written as "0"; the draw 0.5 gives
    // 5000.
    EXPECT_EQ(SessionData::FileName(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)), 0.5), "1999_12_31_23_59_0_5000.txt");
}

TEST_F(SessionDataTest, ARunWritesDataATestRunTestDataAndEverySaveRewritesTheSameFile) {
    // The same scenario runs once as a run and once as a test run, each in its own data folder.
    for (const bool testMode : {false, true}) {
        SCOPED_TRACE(testMode ? "test run" : "run");
        // The clock is reset on each pass, because the first pass moved it forward and the name
        // comes from the clock at the first save.
        framework::TestClock().SetNow(QDateTime(QDate(2012, 2, 3), QTime(9, 5, 7)));
        SessionData session;
        // One draw per pass: 0.0421 gives the suffix 0421 and 0.5 gives 5000, as the expected
        // names below show.
        framework::Random::Get().Script({testMode ? 0.5 : 0.0421});
        framework::Dictionary results = Results({{"group", "RANDOM=2"}});

        ASSERT_EQ(Save(session, results, testMode), "");
        const QString name = testMode ? "2012_2_3_9_5_7_5000.txt" : "2012_2_3_9_5_7_0421.txt";
        EXPECT_EQ(session.DataFile().Path(), DataFolder(testMode).Child(name).Path());
        EXPECT_EQ(ReadBytes(session.DataFile()), "Columns:\tgroup\rChoices:\tRANDOM\rValues:\t2\r");

        // A later save, seconds later, rewrites that file whole.
        framework::TestClock().Advance(5'000'000);
        results.SetValue("q1", "=3");
        ASSERT_EQ(Save(session, results, testMode), "");
        // The path is unchanged although the clock has moved, so the name is chosen once per
        // session, at its first save.
        EXPECT_EQ(session.DataFile().Path(), DataFolder(testMode).Child(name).Path());
        EXPECT_EQ(ReadBytes(session.DataFile()), SessionData::Content(results));
        // No second file and no temporary file beside it.
        EXPECT_EQ(Names(DataFolder(testMode)), QStringList{name});
    }
    // Both folders exist after the loop, which shows that the test run did not write into the
    // run's folder.
    EXPECT_TRUE(DataFolder(false).IsDirectory());
    EXPECT_TRUE(DataFolder(true).IsDirectory());
}

TEST_F(SessionDataTest, ATakenNameIsDrawnAgainAndAFolderFullOfThemIsGivenUp) {
    const FolderItem folder = DataFolder();
    // A regular file takes the name that the first scripted draw yields.
    WriteBytes(folder.Child("2012_2_3_9_5_7_0421.txt"), "earlier run");
    // A dangling link takes its name too, and is not written through.
    ASSERT_TRUE(QFile::link(Root().Child("nowhere").Path(), folder.Child("2012_2_3_9_5_7_0422.txt").Path()));

    SessionData session;
    framework::Random::Get().Script({0.0421, 0.0422, 0.0423});
    // The draws go 0.0421 (taken by the file), 0.0422 (taken by the dangling link), then 0.0423,
    // which is free.
    session.SetupDataFile(*doc_, false);
    EXPECT_EQ(session.DataFile().Path(), folder.Child("2012_2_3_9_5_7_0423.txt").Path());
    // No draws are left, so exactly the three scripted draws were used.
    EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 0);
    session.SetupDataFile(*doc_, false);  // chosen once for the run
    // The earlier file is unchanged and the link's target was never made, so taken names were
    // neither overwritten nor followed.
    EXPECT_EQ(ReadBytes(folder.Child("2012_2_3_9_5_7_0421.txt")), "earlier run");
    EXPECT_FALSE(Root().Child("nowhere").Exists());

    // Every draw gives a taken name: the run gives up after a bounded number.
    SessionData unlucky;
    // Every scripted draw yields the same taken name, so each of the kMaxNameDraws tries collides.
    framework::Random::Get().Script(QList<double>(SessionData::kMaxNameDraws, 0.0421));
    EXPECT_EQ(Save(unlucky, Results({{"q1", "=1"}})), "No data file can be made in the folder “" + folder.Path()
                                                          + "”: every name drawn for a new file was taken.");
    // After the failure the session still has no file, and all kMaxNameDraws draws were used.
    EXPECT_TRUE(unlucky.DataFile().IsNil());
    EXPECT_EQ(framework::Random::Get().ScriptedLeft(), 0);
    EXPECT_EQ(ReadBytes(folder.Child("2012_2_3_9_5_7_0421.txt")), "earlier run");
}

TEST_F(SessionDataTest, ARunRemovesTheStaleTemporaryFilesOfDataFilesThatCrashesLeft) {
    const FolderItem folder = DataFolder();
    ASSERT_TRUE(folder.CreateAsFolder());
    // What runs' writes left, as the writer named them.
    const struct {
        const char* file;
        qint64 age;  // seconds since it was last written
        bool removed;
    } left[] = {
        {"2012_2_3_9_4_50_1234.txt", 3600, true},  // a run's write cut off an hour ago
        {"2012_2_3_9_4_50_1235.txt", 3600, true},
        {"2012_2_3_9_5_6_1234.txt", 30, false},  // perhaps still being written by another run
        {"notes.txt", 3600, false},              // not a data file's: someone else's
        {"2012_2_3_9_4_50_123.txt", 3600, false},
    };
    QList<FolderItem> temporaries;
    // Each entry's aged temporary file is made as the writer would name it for that data file.
    // Only the two hour-old ones with well-formed data names are expected to go; the 30-second one
    // is kept, and so are those beside "notes.txt" and the three-digit name.
    for (const auto& l : left) temporaries.append(testsupport::TemporaryLeftByACrash(folder.Child(l.file), l.age));
    // The user's own files beside the data files, however much they look like the writer's.
    const char* const users[] = {
        ".2012_2_3_9_4_50_1234.txt.backup.tmp",
        ".2012_2_3_9_4_50_1234.txt.old.tmp",
        ".2012_2_3_9_4_50_1234.txt.k3x9a.tmp",
        ".2012_2_3_9_4_50_1235.txt.a1.tmp",
        ".2012_2_3_9_4_50_1234.txt.bak",
        "2012_2_3_9_4_50_1234.txt",  // a session file itself
    };
    for (const char* name : users) {
        // These are aged an hour too, so age alone cannot spare them; only their names do.
        WriteBytes(folder.Child(QString::fromLatin1(name)), "Columns:\rChoices:\rValues:\r");
        testsupport::Age(folder.Child(QString::fromLatin1(name)), 3600);
    }
    SessionData session;
    framework::Random::Get().Script({0.0421});
    // Setting up the data file is what sweeps the stale temporaries.
    session.SetupDataFile(*doc_, false);
    ASSERT_FALSE(session.DataFile().IsNil());
    // The list and the table were built in the same order, so one index pairs each file with its
    // expectation.
    for (qsizetype i = 0; i < temporaries.size(); ++i)
        EXPECT_EQ(temporaries[i].Exists(), !left[i].removed) << temporaries[i].Name().toStdString();
    for (const char* name : users) EXPECT_TRUE(folder.Child(QString::fromLatin1(name)).Exists()) << name;
    // The sweep leaves no messages for the user.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(SessionDataTest, AFolderThatCannotBeUsedIsNamedWithTheReasonAtEverySaveUntilItCanBe) {
    const FolderItem outside = Root().Child("outside");
    ASSERT_TRUE(outside.CreateAsFolder());
    const QString taken = "its name is taken by something other than a folder";
    const struct {
        const char* what;
        std::function<bool()> block;  // false: this user may write anyway, skip
        std::function<void()> unblock;
        QString reason;
    } cases[] = {
        {"a document folder that cannot be written",
         [&] {
             // Owner read and execute only; CanCreateIn tells whether this user can still create
             // files there, which a privileged user may, and then the case is skipped.
             QFile::setPermissions(doc_->location.Path(), QFile::ReadOwner | QFile::ExeOwner);
             return !testsupport::PermissionBits::CanCreateIn(doc_->location.Path());
         },
         [&] { QFile::setPermissions(doc_->location.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); },
         "this user may not write there"},
        {"a file called Data",
         [&] {
             // A regular file sits where the Data folder should be.
             WriteBytes(DataFolder(), "not a folder");
             return true;
         },
         [&] { DataFolder().Delete(); }, taken},
        {"Data a link to a folder outside",
         [&] { return QFile::link(outside.Path(), DataFolder().Path()); }, [&] { DataFolder().Delete(); }, taken},
        {"Data a link to nowhere outside",
         [&] { return QFile::link(outside.Child("Data").Path(), DataFolder().Path()); },
         [&] { DataFolder().Delete(); }, taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Root too is held to the folders' permission bits.
        const testsupport::PermissionBits heldToPermissions;
        const bool blocked = c.block();
        // When the block has no effect for this user, it is undone and the case is skipped rather
        // than failed.
        if (!blocked) {
            c.unblock();
            std::cout << "[ SKIPPED  ] " << c.what << ": this user may write anyway\n";
            continue;
        }
        SessionData session;
        const framework::Dictionary results = Results({{"q1", "=1"}});
        const QString message =
            "No data file can be made in the folder “" + DataFolder().Path() + "”: " + c.reason + ".";
        // Both saves fail with the same message, so a failure is not remembered: every save tries
        // the folder again.
        EXPECT_EQ(Save(session, results), message);
        EXPECT_EQ(Save(session, results), message);
        EXPECT_TRUE(session.DataFile().IsNil());
        // Nothing was written through a link into the outside folder.
        EXPECT_EQ(Names(outside), QStringList());

        // Once the folder can be used, the next save chooses the file and writes it.
        c.unblock();
        // After unblocking, the same session chooses a file and writes it, since no file had been
        // fixed by the failed saves.
        ASSERT_EQ(Save(session, results), "");
        EXPECT_EQ(session.DataFile().Parent().Path(), DataFolder().Path());
        EXPECT_EQ(ReadBytes(session.DataFile()), SessionData::Content(results));
        // Data is removed so the next case starts with no folder there.
        QDir(DataFolder().Path()).removeRecursively();
    }
}

TEST_F(SessionDataTest, AFolderReplacedByALinkDuringTheRunIsNotWrittenThrough) {
    SessionData session;
    const framework::Dictionary results = Results({{"q1", "=1"}});
    // The first save fixes the session's data file inside the real Data folder.
    ASSERT_EQ(Save(session, results), "");
    const FolderItem outside = Root().Child("outside");
    ASSERT_TRUE(outside.CreateAsFolder());
    // The real folder is deleted and a link to the outside folder takes its place, after the file
    // was chosen.
    ASSERT_TRUE(QDir(DataFolder().Path()).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.Path(), DataFolder().Path()));

    // The save names the replaced folder instead of writing the file again through the link, and
    // the outside folder stays empty.
    EXPECT_EQ(Save(session, results), "The data file “" + session.DataFile().Path()
                                          + "” could not be written: its folder has been replaced by something other "
                                            "than a folder.");
    EXPECT_EQ(Names(outside), QStringList());
}
