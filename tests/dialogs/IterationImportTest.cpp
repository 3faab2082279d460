/*
 * Tests IterationImport: Parse splits tab-separated text into headings and rows, ToTableText joins
 * a parsed table into table text, and LoadInto asks the scripted chooser for a file and fills a
 * list from it. The parse tests run tables of cases under SCOPED_TRACE so that a failing case
 * reports its own name. The load fixture writes files into a temporary folder, queues each one as
 * the chooser's next answer, and reads the list back through Contents. The test seams record
 * chooser requests and messages, so the tests can check that a load asks for plain text and that
 * only refused files raise an error message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "framework/FolderItem.h"
#include "framework/ListBoxTable.h"
#include "framework/Listbox.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "settings_dialogs/IterationImport.h"
#include "support/TestSupport.h"

using framework::FolderItem;
using testsupport::Q;

namespace {

using Rows = QList<QStringList>;

// Headings "Column 0" to "Column n-1", as Parse gives when headingsOnFirstRow is false;
// Numbered(3) is Column 0, Column 1, Column 2.
QStringList Numbered(int columns) {
    QStringList headings;
    for (int c = 0; c < columns; ++c) headings.append(QStringLiteral("Column %1").arg(c));
    return headings;
}

struct ParseCase {
    const char* name;
    QString text;
    bool headingsOnFirstRow;
    QStringList headings;
    Rows rows;
};

TEST(IterationImportParse, RowsColumnsAndHeadings) {
    // The empty line is dropped and every row is padded to the widest row's three columns, so
    // "a\tb" becomes a, b and "". With headings from the first row, the data is the other two
    // rows.
    const QString crlf = Q("a\tb\r\n1\t2\r\n\r\n3\t4\t5\r\n");
    const Rows data = {{"1", "2", ""}, {"3", "4", "5"}};
    const Rows allRows = {{"a", "b", ""}, {"1", "2", ""}, {"3", "4", "5"}};
    const QList<ParseCase> cases = {
        {"headings from the first row", crlf, true, {"a", "b", ""}, data},
        {"numbered headings", crlf, false, Numbered(3), allRows},
        {"CR line ends", Q("a\tb\r1\t2\r\r3\t4\t5"), true, {"a", "b", ""}, data},
        {"LF line ends", Q("a\tb\n1\t2\n\n3\t4\t5\n"), true, {"a", "b", ""}, data},
        {"mixed line ends, several empty lines", Q("a\tb\n\r\n\r1\t2\r\n\n\n3\t4\t5\n\n"), true, {"a", "b", ""}, data},
        {"a line of one blank is a row", Q("x\n \n"), false, Numbered(1), {{"x"}, {" "}}},
        {"a line of one TAB is two empty cells", Q("x\n\t\n"), false, Numbered(2), {{"x", ""}, {"", ""}}},
        {"nothing trimmed or unquoted", Q("\"q\" \t b \t\n"), false, Numbered(3), {{"\"q\" ", " b ", ""}}},
        {"headings wider than the data", Q("h1\th2\th3\nv\n"), true, {"h1", "h2", "h3"}, {{"v", "", ""}}},
        {"empty text, numbered", QString(), false, Numbered(1), {}},
        {"empty text, headings from a first row that is not there", Q("\r\n\n"), true, {""}, {}},
        {"headings only", Q("a\tb\n"), true, {"a", "b"}, {}},
        {"separators of table text become spaces", Q("h\x04x\tk\nv\x05w\t\x04\n"), true, {"h x", "k"}, {{"v w", " "}}},
        {"so does the end of a stored setting", Q("h\ak\na\a\a\n"), true, {"h k"}, {{"a  "}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IterationImport::Table table = IterationImport::Parse(c.text, c.headingsOnFirstRow);
        EXPECT_EQ(table.headings, c.headings);
        EXPECT_EQ(table.rows, c.rows);
    }
}

TEST(IterationImportParse, TablesBeyondWhatAListHoldsAreRefused) {
    const auto repeat = [](const QString& piece, qint64 n) { return piece.repeated(n); };
    // kMaxListColumns - 1 tabs and a final "x" make exactly kMaxListColumns cells.
    const QString widest = repeat(Q("x\t"), framework::kMaxListColumns - 1) + Q("x\n");
    const QString rowsAtLimit = repeat(Q("x\n"), IterationImport::kMaxRows);
    // 256 columns by 3907 rows is just over a million cells.
    const QString cellsOver = repeat(widest, IterationImport::kMaxCells / framework::kMaxListColumns + 1);
    struct Case {
        const char* name;
        QString text;
        bool headingsOnFirstRow;
        bool refused;
    };
    // The case with a heading row shows that the heading row does not count toward kMaxRows.
    const QList<Case> cases = {
        {"as many columns as a list has", widest, false, false},
        {"one column more", Q("x\t") + widest, false, true},
        {"the most rows", rowsAtLimit, false, false},
        {"the most rows under a heading row", Q("h\n") + rowsAtLimit, true, false},
        {"one row more", Q("x\n") + rowsAtLimit, false, true},
        {"too many cells", cellsOver, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused table throws RuntimeException rather than returning a cut-down table.
        if (c.refused)
            EXPECT_THROW(IterationImport::Parse(c.text, c.headingsOnFirstRow), framework::RuntimeException);
        else
            EXPECT_NO_THROW(IterationImport::Parse(c.text, c.headingsOnFirstRow));
    }
}

// The short row "3" is padded to two cells, so its table text ends with a cell separator after "3"
// and an empty cell.
TEST(IterationImportParse, TableTextHasTheHeadingRowFirst) {
    const struct {
        const char* text;
        bool headingsOnFirstRow;
        const char* tableText;
    } cases[] = {
        {"a\tb\n1\t2\n3\n", true, "a\x04" "b\x05" "1\x04" "2\x05" "3\x04"},
        {"1\t2\n", false, "Column 0\x04" "Column 1\x05" "1\x04" "2"},
        // No trailing row separator, so reading it back gives no empty data row.
        {"a\tb\n", true, "a\x04" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IterationImport::ToTableText(IterationImport::Parse(Q(c.text), c.headingsOnFirstRow)), Q(c.tableText));
    }
}

// Files chosen through the scripted chooser, read into a list of the section editor's kind.
class IterationImportLoad : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        // Write needs a valid folder, so setup stops here if the temporary folder could not be
        // made.
        ASSERT_TRUE(dir_.isValid());
    }

    // The QFile closes when it leaves scope on return, so the bytes are on disk before Load hands
    // the file to the chooser.
    FolderItem Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return FolderItem(f.fileName());
    }

    // The list's headings followed by its rows, each row's cells joined by "|".
    static QStringList Contents(const framework::ListBoxContent& list) {
        QStringList out;
        QStringList headings;
        for (int c = 0; c < list.ColumnCount(); ++c) headings.append(list.Heading(c));
        out.append(headings.join(QLatin1Char('|')));
        for (int r = 0; r < list.ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.ColumnCount(); ++c) cells.append(list.Cell(r, c));
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    // Each call queues one chooser answer, and LoadInto takes that answer, so every Load reads the
    // file passed to it.
    bool Load(framework::ListBoxContent& list, const FolderItem& file, bool headingsOnFirstRow = true) {
        framework::TestChooser().QueueOpenFile(file);
        return IterationImport::LoadInto(list, headingsOnFirstRow);
    }

    QTemporaryDir dir_;
};

TEST_F(IterationImportLoad, ReplacesTheWholeListAndAsksForPlainText) {
    framework::Listbox list(nullptr);
    list.SetHasHeading(true);
    // The last row "4" is padded to the three columns of the widest row and reads "4||".
    ASSERT_TRUE(Load(list, Write(Q("wide.txt"), "a\tb\tc\r\n1\t2\t3\r\n4\r\n")));
    EXPECT_EQ(Contents(list), QStringList({"a|b|c", "1|2|3", "4||"}));
    // One load makes one chooser request, and that request asks for plain text.
    ASSERT_EQ(framework::TestChooser().Requests().size(), 1);
    EXPECT_EQ(framework::TestChooser().Requests()[0].fileTypes, Q("text/plain"));

    // A narrower second file replaces rows, columns and headings completely.
    ASSERT_TRUE(Load(list, Write(Q("narrow.txt"), "x\ny\n"), false));
    // With headingsOnFirstRow false, the one-column file gets a numbered heading, and both lines
    // become data rows.
    EXPECT_EQ(Contents(list), QStringList({"Column 0", "x", "y"}));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(IterationImportLoad, TextEncodings) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* cell;
    } cases[] = {
        {"UTF-8", "h\ncaf\xC3\xA9\n", "café"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFh\ncaf\xC3\xA9\n", "café"},
        {"MacRoman", "h\ncaf\x8E\n", "café"},
    };
    // The third case's byte is not valid UTF-8, so its expected cell shows the file read as
    // MacRoman instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        framework::ListBoxTable list;
        ASSERT_TRUE(Load(list, Write(Q("enc.txt"), c.bytes)));
        EXPECT_EQ(Contents(list), QStringList({"h", Q(c.cell)}));
    }
}

TEST_F(IterationImportLoad, CancelChangesNothing) {
    framework::ListBoxTable list(2);
    list.AddCells({"old", "row"});
    // A cancel queued in place of a file makes LoadInto return false before it touches the list.
    framework::TestChooser().QueueCancel(framework::ChooserKind::OpenFile);
    EXPECT_FALSE(IterationImport::LoadInto(list, true));
    // The empty headings of the two-column table read "|", and the old row is still there.
    EXPECT_EQ(Contents(list), QStringList({"|", "old|row"}));
    EXPECT_TRUE(framework::TestMessages().Requests().isEmpty());
}

TEST_F(IterationImportLoad, AFileThatCannotBeTakenLeavesTheListAndSaysWhy) {
    const QString fifo = dir_.filePath(Q("pipe.txt"));
    // A named pipe is not a regular file, so LoadInto has to refuse it without reading it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(Q("folder.txt")));
    // Sparse: larger than the limit without being written out.
    QFile huge(dir_.filePath(Q("huge.txt")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over kMaxFileBytes is enough to be refused.
    ASSERT_TRUE(huge.resize(IterationImport::kMaxFileBytes + 1));
    huge.close();
    const struct {
        const char* name;
        FolderItem file;
        const char* reason;
    } cases[] = {
        {"a folder", FolderItem(dir_.filePath(Q("folder.txt"))), "folder"},
        {"a named pipe", FolderItem(fifo), "pipe"},
        {"a missing file", FolderItem(dir_.filePath(Q("gone.txt"))), "gone.txt"},
        {"a file too large", FolderItem(huge.fileName()), "huge.txt"},
        {"too many columns", Write(Q("wide.txt"), QByteArray("x\t").repeated(framework::kMaxListColumns) + "x\n"),
         "columns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        framework::ListBoxTable list(2);
        list.SetHeading(0, Q("kept"));
        list.AddCells({"old", "row"});
        // Messages are cleared for every case, so the count of one below belongs only to this
        // case's load.
        framework::TestMessages().ClearRecorded();
        EXPECT_FALSE(Load(list, c.file));
        // The kept heading and the old row show that a refused file leaves headings and rows
        // untouched.
        EXPECT_EQ(Contents(list), QStringList({"kept|", "old|row"}));
        const auto& messages = framework::TestMessages().Requests();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, framework::MessageKind::Error);
        EXPECT_TRUE(messages[0].message.contains(Q(c.reason))) << messages[0].message.toStdString();
    }
}

} // namespace
