// The data viewer's text export: the bytes written for each line end, the columns
// chosen, the file replaced whole, and the text read back by Python's csv module.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "document/DocumentFolderFixture.h"
#include "editor/DataExport.h"
#include "editor/DataTable.h"
#include "framework/RuntimeException.h"
#include "support/LeftTemporary.h"

namespace {

using DataExport::LineEnd;
using framework::FolderItem;
using testsupport::Q;

class DataExportTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        // Two sessions: the second lacks "note", the first "city"; "age" matched
        // across spellings; an escaped line break and a non-ASCII value.
        WriteBytes(Data().Child("s1.txt"), "Columns:\tage\tsex\tnote\rChoices:\t\t\t\rValues:\t34\tf\ta\\nb\r");
        WriteBytes(Data().Child("s2.txt"), Q("Columns:\tsex\tAGE\tcity\r\nChoices:\t\t\t\r\nValues:\tm\t51\tZürich\r\n").toUtf8());
        ASSERT_TRUE(table.Load(Data()));
        ASSERT_EQ(table.ColumnCount(), 5);
    }
    FolderItem Data() const { return Root().Child(QStringLiteral("Data")); }
    static std::vector<int> All(const DataTable& t) {
        std::vector<int> columns;
        for (int c = 0; c < t.ColumnCount(); ++c) columns.push_back(c);
        return columns;
    }
    DataTable table;
};

TEST_F(DataExportTest, WritesEveryRowWithTheChosenLineEnd) {
    EXPECT_EQ(DataExport::ExportText(table, All(table), LineEnd::DosWindows), Fixture("export_dos.txt"));
    EXPECT_EQ(DataExport::ExportText(table, All(table), LineEnd::Macintosh), Fixture("export_mac.txt"));
}

TEST_F(DataExportTest, WritesTheMarkedColumnsInTheOrderShown) {
    const struct {
        const char* what;
        std::vector<int> order;
        std::vector<bool> marks;
        const char* text;
    } cases[] = {
        {"session file cleared", {0, 1, 2, 3, 4}, {false, true, true, true, true},
         "age\tsex\tnote\tcity\r34\tf\ta\\nb\t\r51\tm\t\tZürich\r"},
        {"one column: no TAB", {0, 1, 2, 3, 4}, {false, false, true, false, false}, "sex\rf\rm\r"},
        {"rows dragged", {2, 1, 0, 3, 4}, {true, true, true, false, false},
         "sex\tage\tSession File\rf\t34\ts1.txt\rm\t51\ts2.txt\r"},
        {"marks past the table ignored", {4, 9, -1}, {false, false, false, false, true}, "city\r\rZürich\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> columns = DataExport::MarkedColumns(c.order, c.marks);
        EXPECT_EQ(QString::fromUtf8(DataExport::ExportText(table, columns, LineEnd::Macintosh)), Q(c.text));
    }
    EXPECT_TRUE(DataExport::MarkedColumns({0, 1, 2}, {false, false, false}).empty());
}

TEST_F(DataExportTest, ReplacesTheFileWholeAndNeverWritesThroughALink) {
    const FolderItem target = Root().Child("export.txt");
    WriteBytes(target, "old content that is longer than the export will be, by far, so nothing of it may stay");
    DataExport::WriteExport(target, table, All(table), LineEnd::DosWindows);
    EXPECT_EQ(ReadBytes(target), Fixture("export_dos.txt"));

    // A link of the chosen name is replaced; what it leads to stays as it was.
    const FolderItem elsewhere = Root().Child("elsewhere.txt");
    WriteBytes(elsewhere, "keep");
    const FolderItem link = Root().Child("link.txt");
    ASSERT_TRUE(QFile::link(elsewhere.Path(), link.Path()));
    DataExport::WriteExport(link, table, All(table), LineEnd::Macintosh);
    EXPECT_FALSE(link.IsLink());
    EXPECT_EQ(ReadBytes(link), Fixture("export_mac.txt"));
    EXPECT_EQ(ReadBytes(elsewhere), "keep");

    // A file that cannot be written is reported; a folder of that name stays.
    ASSERT_TRUE(QDir(Root().Path()).mkpath("folder.txt/inside"));
    EXPECT_THROW(DataExport::WriteExport(Root().Child("folder.txt"), table, All(table), LineEnd::Macintosh),
                 framework::RuntimeException);
    EXPECT_TRUE(QFileInfo(Root().Path() + "/folder.txt/inside").isDir());
    EXPECT_THROW(DataExport::WriteExport(Root().Child("none").Child("x.txt"), table, All(table), LineEnd::Macintosh),
                 framework::RuntimeException);
    // No temporary file is left beside the exports.
    EXPECT_EQ(QDir(Root().Path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
}

TEST_F(DataExportTest, AnExportRemovesWhatExportsToTheSameFileLeftWhenCutOff) {
    const FolderItem folder = Root().Child("Exports");
    ASSERT_TRUE(folder.CreateAsFolder());
    const FolderItem results = folder.Child("results.txt");
    // Exports killed an hour ago, and one perhaps still being written.
    const FolderItem killed = testsupport::TemporaryLeftByACrash(results, 3600);
    const FolderItem killedToo = testsupport::TemporaryLeftByACrash(results, 3600);
    const FolderItem recent = testsupport::TemporaryLeftByACrash(results, 30);
    const FolderItem otherFile = testsupport::TemporaryLeftByACrash(folder.Child("results.csv"), 3600);
    // The user's own files, much like them and just as old.
    QStringList users = {".results.txt.old.tmp", ".results.txt.backup.tmp", ".results.txt.k3x9a.tmp",
                         ".results.txt.0.tmp"};
    users << killed.Name() + QStringLiteral(".keep") << killed.Name().mid(1);
    for (const QString& name : users) {
        WriteBytes(folder.Child(name), "the user's own");
        testsupport::Age(folder.Child(name), 3600);
    }
    DataExport::WriteExport(results, table, All(table), LineEnd::Macintosh);
    EXPECT_EQ(ReadBytes(results), Fixture("export_mac.txt"));
    EXPECT_FALSE(killed.Exists());
    EXPECT_FALSE(killedToo.Exists());
    EXPECT_TRUE(recent.Exists());
    EXPECT_TRUE(otherFile.Exists());
    for (const QString& name : users) EXPECT_EQ(ReadBytes(folder.Child(name)), "the user's own") << name.toStdString();
}

// A folder chosen in the save dialog may be a link's name: the export is written
// there, and what exports left there goes. Nothing else is followed: the file's
// own name being a link, or a link named like a left temporary file.
TEST_F(DataExportTest, AnExportIntoAFolderReachedThroughALinkRemovesWhatExportsLeftThereAndNothingElse) {
    const FolderItem folder = Root().Child("Exports");
    const FolderItem elsewhere = Root().Child("Elsewhere");
    ASSERT_TRUE(folder.CreateAsFolder());
    ASSERT_TRUE(elsewhere.CreateAsFolder());
    const FolderItem linked = Root().Child("Linked");
    ASSERT_TRUE(QFile::link(folder.Path(), linked.Path()));

    const FolderItem killed = testsupport::TemporaryLeftByACrash(folder.Child("results.txt"), 3600);
    WriteBytes(folder.Child(".results.txt.old.tmp"), "the user's own");
    testsupport::Age(folder.Child(".results.txt.old.tmp"), 3600);
    // A link of the temporary files' naming, to a file outside, that is as old.
    WriteBytes(elsewhere.Child("keep.txt"), "keep");
    const FolderItem planted = folder.Child(framework::TemporaryName(u"results.txt"));
    ASSERT_TRUE(QFile::link(elsewhere.Child("keep.txt").Path(), planted.Path()));
    testsupport::Age(planted, 3600);

    DataExport::WriteExport(linked.Child("results.txt"), table, All(table), LineEnd::Macintosh);
    EXPECT_EQ(ReadBytes(folder.Child("results.txt")), Fixture("export_mac.txt"));
    EXPECT_FALSE(killed.Exists());
    EXPECT_EQ(ReadBytes(folder.Child(".results.txt.old.tmp")), "the user's own");
    EXPECT_TRUE(planted.IsLink());
    EXPECT_EQ(ReadBytes(elsewhere.Child("keep.txt")), "keep");

    // The file chosen is a link into another folder: that folder is not cleaned,
    // neither of the temporary files of the link's name nor of its target's.
    WriteBytes(elsewhere.Child("real.txt"), "real");
    const FolderItem link = folder.Child("link.txt");
    ASSERT_TRUE(QFile::link(elsewhere.Child("real.txt").Path(), link.Path()));
    const FolderItem ofTheTarget = testsupport::TemporaryLeftByACrash(elsewhere.Child("real.txt"), 3600);
    const FolderItem ofTheName = testsupport::TemporaryLeftByACrash(elsewhere.Child("link.txt"), 3600);
    const FolderItem beside = testsupport::TemporaryLeftByACrash(link, 3600);
    DataExport::WriteExport(linked.Child("link.txt"), table, All(table), LineEnd::Macintosh);
    EXPECT_FALSE(link.IsLink());
    EXPECT_EQ(ReadBytes(link), Fixture("export_mac.txt"));
    EXPECT_EQ(ReadBytes(elsewhere.Child("real.txt")), "real");
    EXPECT_TRUE(ofTheTarget.Exists());
    EXPECT_TRUE(ofTheName.Exists());
    EXPECT_FALSE(beside.Exists());
}

// Python's csv module, reading with TAB as delimiter and no quoting, finds every
// value of the table; Macintosh text is split into lines at CR first.
TEST_F(DataExportTest, PythonCsvReadsEveryValueBack) {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed, so the export cannot be read back with csv";
    // A foreign two-line file whose values hold a quote and an apostrophe.
    WriteBytes(Data().Child("s3.txt"), "age\tcity\r\"7\tO'Hare \"x\"\r");
    ASSERT_TRUE(table.Load(Data()));
    ASSERT_EQ(table.SessionCount(), 3);
    const char* script = R"(
import csv, io, json, sys
text = open(sys.argv[1], 'rb').read().decode('utf-8')
if sys.argv[2] == 'mac':
    assert '\n' not in text and text.endswith('\r')
    lines = text.split('\r')[:-1]
else:
    assert text.count('\r') == text.count('\r\n') == text.count('\n') and text.endswith('\r\n')
    lines = io.StringIO(text, newline='')
sys.stdout.write(json.dumps(list(csv.reader(lines, delimiter='\t', quoting=csv.QUOTE_NONE))))
)";
    for (const auto& [lineEnd, kind] : {std::pair{LineEnd::DosWindows, "dos"}, std::pair{LineEnd::Macintosh, "mac"}}) {
        SCOPED_TRACE(kind);
        const FolderItem file = Root().Child(QStringLiteral("export_%1.txt").arg(kind));
        DataExport::WriteExport(file, table, All(table), lineEnd);
        QProcess process;
        process.start(python, {"-c", script, file.Path(), kind});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QJsonArray rows = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        ASSERT_EQ(rows.size(), table.RowCount());
        for (int r = 0; r < table.RowCount(); ++r) {
            const QJsonArray cells = rows[r].toArray();
            ASSERT_EQ(cells.size(), table.ColumnCount()) << "row " << r;
            for (int c = 0; c < table.ColumnCount(); ++c)
                EXPECT_EQ(cells[c].toString(), table.CellText(c, r)) << "row " << r << ", column " << c;
        }
    }
}

} // namespace
