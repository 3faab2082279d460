// The data viewer's table of sessions: which files of a data folder it reads,
// how their columns are matched, and the files it skips with their reasons.

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/DocumentFolderFixture.h"
#include "editor/DataTable.h"
#include "framework/Dictionary.h"
#include "runtime/SessionData.h"

namespace {

using framework::FolderItem;
using testsupport::Q;

// Tests DataTable against files written into the Data folder under the fixture's root, or fed to
// AddSession straight from memory.
class DataTableTest : public documenttest::DocumentFolderTest {
protected:
    FolderItem Data() const { return Root().Child(QStringLiteral("Data")); }
    void Put(const char* name, const QByteArray& bytes) const { WriteBytes(Data().Child(Q(name)), bytes); }

    // Every row of the table, its cells joined by "|".
    static QStringList Rows(const DataTable& table) {
        // Row 0 is the header and column 0 the file name, as in "Session File|a|b" followed by
        // "a.txt|1|2".
        QStringList rows;
        for (int r = 0; r < table.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table.ColumnCount(); ++c) cells << table.CellText(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList SkippedNames(const DataTable& table) {
        QStringList names;
        for (const auto& s : table.Skipped()) names << s.name;
        return names;
    }
};

TEST_F(DataTableTest, MatchesColumnsAcrossFilesByNameWithoutRegardToCase) {
    Put("a.txt", "Columns:\ta\tb\rChoices:\t\t\rValues:\t1\t2\r");
    Put("B.txt", "Columns:\tB\tc\tA\rChoices:\tx\ty\tz\rValues:\t3\t4\t5\r");
    // A name given twice keeps the later value; a column called like column 0 is its own.
    Put("c.txt", "Columns:\tc\tsession file\tC\rChoices:\t\t\t\rValues:\told\ts\tnew\r");
    // The first file's names again, after others; a name that is no UTF-8.
    Put("d.txt", "Columns:\ta\tb\rChoices:\t\t\rValues:\t7\t8\r");
    // The name is built from raw bytes and the file made with open(2), so the bytes reach the file
    // system exactly as written here.
    const QByteArray latin1Name = QFile::encodeName(Data().Path()) + "/e\xE9.txt";
    const int fd = ::open(latin1Name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const char content[] = "Columns:\tb\rChoices:\t\rValues:\t9\r";
    // sizeof counts the closing NUL, so one byte less is written and compared.
    const bool written = ::write(fd, content, sizeof content - 1) == ssize_t(sizeof content - 1);
    ::close(fd);
    // Asserted only after close, as a failing ASSERT leaves the test at once and would leave the
    // descriptor open.
    ASSERT_TRUE(written);
    DataTable table;
    // The result is checked after the unlink, so the file is removed even when loading fails.
    const bool loaded = table.Load(Data());
    // Qt could not remove a name that is no UTF-8 with the test's folder.
    ::unlink(latin1Name.constData());
    ASSERT_TRUE(loaded);
    // a.txt sets columns a and b; B.txt's B and A join them regardless of case, so 5 goes under a
    // and 3 under b, and c becomes column 3; c.txt gives c twice, the later "new" winning, and
    // "session file" becomes column 4 rather than filling column 0. B.txt standing between a.txt
    // and c.txt shows the rows are not in byte order.
    EXPECT_EQ(Rows(table), (QStringList{"Session File|a|b|c|session file", "a.txt|1|2||", "B.txt|5|3|4|",
                                        "c.txt|||new|s", "d.txt|7|8||", QFile::decodeName("e\xE9.txt") + "||9||"}));
    EXPECT_EQ(table.WhichColumn("SESSION FILE"), 4);
    EXPECT_EQ(table.WhichColumn("nothing"), -1);
    EXPECT_TRUE(table.Skipped().empty());
    EXPECT_TRUE(table.Created(1).isValid());
    // Outside the table every cell is empty.
    EXPECT_TRUE(table.Cell(5, 1).isEmpty());
    EXPECT_TRUE(table.Cell(0, 6).isEmpty());
    EXPECT_TRUE(table.Cell(-1, 0).isEmpty());
}

TEST_F(DataTableTest, ReadsWhatTheRuntimeWrites) {
    auto results = framework::NewDictionary();
    results->SetValue("group", "RANDOM=2");
    results->SetValue("comment", Q("Text=a\tb \"c\"\r\nd=e ü"));
    results->SetValue("empty", "");
    // SessionData::Content writes the dictionary's values as a run does, so this checks the reader
    // against the writer.
    Put("2012_2_3_9_5_7_0421.txt", SessionData::Content(*results));
    DataTable table;
    // In the expected row each value loses the text up to its first "=", the comment's TAB, quotes
    // and CR LF show as \t, \q and \n, and the empty value leaves the last cell empty.
    ASSERT_TRUE(table.Load(Data()));
    // Values stay escaped as the file holds them.
    EXPECT_EQ(Rows(table), (QStringList{"Session File|group|comment|empty",
                                        Q("2012_2_3_9_5_7_0421.txt|2|a\\tb \\qc\\q\\nd=e ü|")}));
}

struct LayoutCase {
    const char* what;
    QByteArray bytes;
    const char* row;     // the session's row, or nullptr when the file is skipped
    const char* reason;  // a part of the reason it is skipped
};

TEST_F(DataTableTest, ReadsBothLayoutsAnyLineEndsAndEncodingsAndSkipsDamagedFiles) {
    // With the "Columns:" label the third line holds the values and its first field is taken as a
    // label whatever it says, so "1\t2" there gives x = 2 and y empty; without the label the first
    // line holds the names, the second the values, and later lines are ignored.
    const LayoutCase cases[] = {
        {"three lines, CR", "Columns:\tx\ty\rChoices:\t\t\rValues:\t1\t2\r", "1|2", nullptr},
        {"three lines, LF", "Columns:\tx\ty\nChoices:\t\t\nValues:\t1\t2\n", "1|2", nullptr},
        {"three lines, CR LF", "Columns:\tx\ty\r\nChoices:\t\t\r\nValues:\t1\t2\r\n", "1|2", nullptr},
        {"mixed line ends", "Columns:\tx\ty\r\nChoices:\t\t\nValues:\t1\t2", "1|2", nullptr},
        {"label in capitals", "COLUMNS:\tx\ty\rC\rV\t1\t2\r", "1|2", nullptr},
        {"two lines", "x\ty\r1\t2\rignored\r", "1|2", nullptr},
        {"empty values", "x\ty\n\t\n", "|", nullptr},
        {"escapes kept", "Columns:\tx\ty\rChoices:\t\t\rValues:\ta\\nb\t\\\\\r", "a\\nb|\\\\", nullptr},
        {"byte-order mark", "\xEF\xBB\xBFx\ty\r\xC3\xA9\t2\r", "é|2", nullptr},
        {"MacRoman", "x\ty\r\x8E\t\xA5\r", "é|•", nullptr},
        {"no answers yet", "Columns:\rChoices:\rValues:\r", "", nullptr},
        // Name j takes value field j, whatever the number of fields.
        {"cut before its values", "Columns:\tx\ty\rChoices:\t\t\r", "|", nullptr},
        {"cut inside its values", "Columns:\tx\ty\rChoices:\t\t\rValues:\t1", "1|", nullptr},
        {"values without their label", "Columns:\tx\ty\rChoices:\t\t\r1\t2\r", "2|", nullptr},
        {"names only", "x\ty\r", "|", nullptr},
        {"names only, no line end", "x\ty", "|", nullptr},
        {"fewer values than names, CR LF", "x\ty\tz\r\n1\r\n", "1||", nullptr},
        {"more values than names", "x\ty\r1\t2\t3\r", "1|2", nullptr},
        {"more values than names, three lines", "Columns:\tx\rChoices:\t\rValues:\t1\t2\t\r", "1", nullptr},
        {"a TAB ending the names", "x\ty\t\r\n1\t2\r\n", "1|2|", nullptr},
        {"a TAB ending the values", "x\ty\r\n1\t2\t\r\n", "1|2", nullptr},
        {"line ends only", "\r\n\r\n", "", nullptr},
        {"empty", "", nullptr, "empty"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", nullptr, "empty"},
        {"binary", QByteArray("x\ty\r1\0\t2\r", 10), nullptr, "not a text file"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataTable table;
        QString reason;
        // Each case gets a fresh table and never touches the disk; reason is looked at only when
        // the bytes are refused.
        const bool taken = table.AddSession("s.txt", c.bytes, &reason);
        ASSERT_EQ(taken, c.row != nullptr) << reason.toStdString();
        if (!taken) {
            EXPECT_TRUE(reason.contains(Q(c.reason))) << reason.toStdString();
            // A refused file leaves only the header row and the file name column.
            EXPECT_EQ(table.RowCount(), 1);
            EXPECT_EQ(table.ColumnCount(), 1);
            continue;
        }
        QStringList values;
        // Values start at column 1, after the file name, and row 1 is the only session.
        for (int col = 1; col < table.ColumnCount(); ++col) values << table.CellText(col, 1);
        EXPECT_EQ(values.join(QLatin1Char('|')), Q(c.row));
        // Files with no names, such as "line ends only", give no column past column 0, so the
        // first name is checked only when there is one.
        if (table.ColumnCount() > 1) {
            EXPECT_EQ(table.ColumnName(1), "x");
        }
    }
}

TEST_F(DataTableTest, ReadsOnlyNamesWithTxtAsSecondField) {
    const struct {
        const char* name;
        bool all, completed;
    } cases[] = {
        {"notes.TXT", true, false},
        {"a.txt.bak", true, false},
        {"archive.2011.txt", false, false},
        {"noextension", false, false},
        {"s1_completed.txt", true, true},
        {"S1_COMPLETED.TXT", true, true},
        {"s1.txt", true, false},
        // The atomic writer's temporary file of a session file.
        {".2012_2_3_9_5_7_0421.txt.k3x9a.tmp", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second dot-separated field must be txt in any case: "archive.2011.txt" has 2011
        // there, and the temporary file's leading dot leaves its first field empty, putting the
        // session name second; true also needs the _completed ending.
        EXPECT_EQ(DataTable::IsSessionFileName(Q(c.name), false), c.all);
        EXPECT_EQ(DataTable::IsSessionFileName(Q(c.name), true), c.completed);
    }
    Put("s1.txt", "x\r1\r");
    Put("s1_completed.txt", "x\r2\r");
    Put("s1.csv", "x\r3\r");
    DataTable table;
    // Loading with true reads only the _completed file; s1.csv is never a session, and loading the
    // same table again with false replaces its rows instead of adding to them.
    ASSERT_TRUE(table.Load(Data(), true));
    EXPECT_EQ(Rows(table), (QStringList{"Session File|x", "s1_completed.txt|2"}));
    ASSERT_TRUE(table.Load(Data(), false));
    EXPECT_EQ(Rows(table), (QStringList{"Session File|x", "s1.txt|1", "s1_completed.txt|2"}));
}

TEST_F(DataTableTest, SkipsAndNamesWhatIsNoSessionFileWithoutTouchingAnything) {
    const QString data = Data().Path();
    Put("a.txt", "x\r1\r");
    Put("empty.txt", "");
    Put("half.txt", "Columns:\tx\rChoices:\t\r");
    Put("nul.txt", QByteArray("x\r\0\r", 4));
    WriteBytes(Root().Child("outside.txt"), "x\rsecret\r");
    // b_out.txt leads out of the data folder and c_in.txt to a file inside it: the first is
    // skipped, the second read like a.txt.
    ASSERT_TRUE(QFile::link(Root().Child("outside.txt").Path(), data + "/b_out.txt"));
    ASSERT_TRUE(QFile::link(data + "/a.txt", data + "/c_in.txt"));
    ASSERT_TRUE(QFile::link(data + "/missing", data + "/d_dangling.txt"));
    ASSERT_TRUE(QFile::link(data + "/e_pipe.txt", data + "/f_to_pipe.txt"));
    // The link to the pipe is made before mkfifo creates the pipe; a named pipe opened for reading
    // waits for a writer, so reading one could stall the load.
    ASSERT_EQ(::mkfifo(QFile::encodeName(data + "/e_pipe.txt").constData(), 0600), 0);
    ASSERT_TRUE(QDir(data).mkdir("folder.txt"));
    {
        QFile huge(data + "/huge.txt");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("x\r1\r");
        // The file ends one byte past kMaxSessionBytes, so its size alone decides the refusal.
        ASSERT_TRUE(huge.resize(DataTable::kMaxSessionBytes + 1));  // sparse
    }
    // /dev/zero lies outside the data folder and never ends; it is refused as leading outside.
    ASSERT_TRUE(QFile::link("/dev/zero", data + "/zero.txt"));
    QStringList before;
    // Name, size and modification time of every entry, the pipe included, taken before and after
    // loading to show nothing was changed.
    for (const QFileInfo& info : QDir(data).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        before << info.fileName() + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);

    DataTable table;
    ASSERT_TRUE(table.Load(Data()));
    // A file cut short is a session; an empty one is passed over unnamed.
    EXPECT_EQ(Rows(table), (QStringList{"Session File|x", "a.txt|1", "c_in.txt|1", "half.txt|"}));
    EXPECT_TRUE(table.FolderRefusal().isEmpty());
    // The expected entries are in name order; empty.txt is absent because an empty file is passed
    // over without a reason.
    const std::pair<const char*, const char*> expected[] = {
        {"b_out.txt", "outside the data folder"}, {"d_dangling.txt", "leads nowhere"},
        {"e_pipe.txt", "named pipe"},            {"f_to_pipe.txt", "named pipe"},
        {"folder.txt", "folder"},                {"huge.txt", "no session file larger than 64 MB"},
        {"nul.txt", "not a text file"},          {"zero.txt", "outside the data folder"},
    };
    // The count is asserted first so the loop never indexes past the end, and the names are
    // printed when it differs.
    ASSERT_EQ(table.Skipped().size(), std::size(expected)) << SkippedNames(table).join(", ").toStdString();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table.Skipped()[i].name, Q(expected[i].first));
        EXPECT_TRUE(table.Skipped()[i].reason.contains(Q(expected[i].second))) << table.Skipped()[i].reason.toStdString();
    }
    QStringList after;
    for (const QFileInfo& info : QDir(data).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        after << info.fileName() + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);
    EXPECT_EQ(after, before);
}

// A data folder that is a link could lead anywhere: it is not read, as a run
// does not write through it; nor is a file that stands in a folder's place.
TEST_F(DataTableTest, ReadsNoDataFolderThatIsALinkOrNoFolder) {
    WriteBytes(Root().Child("elsewhere").Child("s.txt"), "x\r1\r");
    ASSERT_TRUE(QFile::link(Root().Child("elsewhere").Path(), Root().Child("Test Data").Path()));
    // Data is a plain file and Test Data a link to elsewhere; the folder elsewhere and a missing
    // one load with no refusal.
    WriteBytes(Root().Child("Data"), "x\r1\r");
    const std::pair<const char*, const char*> cases[] = {
        {"Test Data", "is a link"},
        {"Data", "not a folder"},
        {"elsewhere", nullptr},
        {"missing", nullptr},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        DataTable table;
        // Load succeeds even for a refused folder: FolderRefusal carries the reason and the table
        // keeps only its header.
        ASSERT_TRUE(table.Load(Root().Child(Q(name))));
        if (reason == nullptr) {
            EXPECT_TRUE(table.FolderRefusal().isEmpty());
            continue;
        }
        EXPECT_TRUE(table.FolderRefusal().contains(Q(reason))) << table.FolderRefusal().toStdString();
        EXPECT_EQ(Rows(table), QStringList{"Session File"});
        EXPECT_TRUE(table.Skipped().empty());
    }
}

TEST_F(DataTableTest, ReportsProgressAndStopsWhenCancelled) {
    for (int i = 0; i < 5; ++i) WriteBytes(Data().Child(QStringLiteral("s%1.txt").arg(i)), "x\r1\r");
    Put("notes.doc", "x\r1\r");
    QList<std::pair<int, int>> calls;
    DataTable table;
    EXPECT_TRUE(table.Load(Data(), false, [&](int done, int total) {
        calls.append({done, total});
        return true;
    }));
    // notes.doc counts as an entry, so the callback runs six times ending with (6, 6), while only
    // the five .txt files become sessions.
    EXPECT_EQ(calls.size(), 6);
    EXPECT_EQ(calls.back(), std::make_pair(6, 6));
    EXPECT_EQ(table.SessionCount(), 5);

    // Stopped after the third entry (notes.doc, s0.txt, s1.txt): two sessions read.
    EXPECT_FALSE(table.Load(Data(), false, [](int done, int) { return done < 3; }));
    // Load returns false once the callback says stop, yet keeps the sessions read before it.
    EXPECT_EQ(Rows(table), (QStringList{"Session File|x", "s0.txt|1", "s1.txt|1"}));

    // A folder that is not there gives the empty table.
    EXPECT_TRUE(table.Load(Root().Child("none")));
    EXPECT_EQ(Rows(table), QStringList{"Session File"});
}

// A folder of many files is read by several threads; the table is the one that
// taking each file in listing order gives, also when loading is stopped part-way.
TEST_F(DataTableTest, ManyFilesGiveTheTableOfTakingThemOneByOne) {
    const QByteArray kinds[] = {
        "Columns:\ta\tb\tc\rChoices:\t\t\t\rValues:\t%1\tx\\ny\t\r",
        "Columns:\tA\tb\tc\rChoices:\t\t\t\rValues:\t%1\t\xEF\xBB\xBFz\t3\r\n",
        "b\td\te\r\n%1\t\xC3\xA9\t\xF0\x9F\x98\x80\r\n",
        "Columns:\tn\xE9\ta\rChoices:\t\t\rValues:\t%1\t\xA5\r",  // MacRoman
        "Columns:\ta\tb\rChoices:\t\t\rValues:\t%1\r",        // cut short
        "",
        QByteArray("a\r%1\0\r", 6),  // not text
    };
    std::vector<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < 400; ++i) {
        // i * 3 mod 7 visits all seven kinds, as 3 and 7 share no factor, and interleaves them:
        // files 0, 1, 2 take kinds 0, 3, 6; %1 becomes the file's number so every row differs.
        const QByteArray bytes = QByteArray(kinds[(i * 3) % std::size(kinds)]).replace("%1", QByteArray::number(i));
        files.emplace_back(QStringLiteral("s%1.txt").arg(i, 3, 10, QLatin1Char('0')), bytes);
        WriteBytes(Data().Child(files.back().first), bytes);
    }
    DataTable expected;
    QStringList expectedSkipped;
    for (const auto& [name, bytes] : files)
        if (!expected.AddSession(name, bytes) && !bytes.isEmpty()) expectedSkipped << name;
    ASSERT_FALSE(expectedSkipped.isEmpty());

    DataTable table;
    ASSERT_TRUE(table.Load(Data()));
    EXPECT_EQ(Rows(table), Rows(expected));
    EXPECT_EQ(SkippedNames(table), expectedSkipped);

    // Stopped after 150 entries: the first 150 files, whatever the threads read beyond.
    DataTable first;
    int taken = 0;
    // The first 150 files taken one by one give the table that a load stopped at 150 must equal,
    // however far the threads read ahead.
    for (int i = 0; i < 150; ++i) taken += first.AddSession(files[size_t(i)].first, files[size_t(i)].second) ? 1 : 0;
    EXPECT_FALSE(table.Load(Data(), false, [](int done, int) { return done < 150; }));
    EXPECT_EQ(table.SessionCount(), taken);
    EXPECT_EQ(Rows(table), Rows(first));

    // A copy of the table is the same table, and both can take more sessions.
    DataTable copy = table;
    copy.AddSession(QStringLiteral("x.txt"), "a\tq\r1\t2\r");
    table.AddSession(QStringLiteral("y.txt"), "a\r9\r");
    for (int r = 0; r < first.RowCount(); ++r)
        for (int c = 0; c < first.ColumnCount(); ++c) ASSERT_EQ(copy.Cell(c, r), first.Cell(c, r)) << c << "," << r;
    EXPECT_EQ(copy.CellText(copy.WhichColumn(QStringLiteral("q")), copy.RowCount() - 1), QStringLiteral("2"));
    EXPECT_EQ(table.CellText(1, table.RowCount() - 1), QStringLiteral("9"));
    EXPECT_EQ(copy.CellText(1, copy.RowCount() - 1), QStringLiteral("1"));
}

} // namespace
