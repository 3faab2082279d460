#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/Movie.h"
#include "framework/Picture.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/LeftTemporary.h"
#include "support/PermissionBits.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values) bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(MacRoman, RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = DecodeMacRoman(all);
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(text[b].unicode(), b) << "byte " << b;
    EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256) << "every byte its own character";
    EXPECT_EQ(EncodeMacRoman(text), all);
}

// The modern Apple table: 0xDB is the euro sign (older systems had the currency sign
// there), 0xBD the Greek capital omega.
TEST(MacRoman, MapsKnownPoints) {
    struct Case { int byte; char16_t unicode; };
    const Case cases[] = {
        {0x80, u'\u00C4'}, {0x8E, u'\u00E9'}, {0xA5, u'\u2022'}, {0xD0, u'\u2013'}, {0xDB, u'\u20AC'},
        {0xBD, u'\u03A9'}, {0xCA, u'\u00A0'}, {0xD2, u'\u201C'}, {0xF0, u'\uF8FF'}, {0xFF, u'\u02C7'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeMacRoman(Bytes({c.byte})), QString(QChar(c.unicode))) << std::hex << c.byte;
        EXPECT_EQ(EncodeMacRoman(QString(QChar(c.unicode))), Bytes({c.byte})) << std::hex << c.byte;
    }
}

TEST(MacRoman, WritesWhatItCannotHoldAsQuestionMark) {
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QString::fromUtf8("\xE6\x97\xA5"), "?"},                   // a CJK character
        {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b"},        // outside the BMP: one mark
        {QString::fromUtf8("\xC2\xA4"), "?"},                       // ¤ lost its place to €
        {QString::fromUtf8("e\xCC\x81"), Bytes({0x8E})},            // e + combining acute is é
        {QString::fromUtf8("\xCC\x81"), "?"},                       // a lone combining accent
        {QString::fromUtf8("\xE2\x84\xA6"), Bytes({0xBD})},         // the ohm sign is the omega
        {QString(QChar(0xD800)), "?"},                              // a lone surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeMacRoman(c.text), c.bytes) << c.text.toStdString();
}

TEST(Utf8, ValidatesStrictly) {
    struct Case { QByteArray bytes; bool valid; };
    const Case cases[] = {
        {"", true}, {"plain", true}, {QByteArray("a\0b", 3), true}, {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true}, {"\xF4\x8F\xBF\xBF", true}, {"\xED\x9F\xBF", true},
        {"\x80", false}, {"\xC3", false}, {"\xC3\x28", false}, {"\xC0\xAF", false}, {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false}, {"\xED\xA0\x80", false}, {"\xF0\x8F\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false}, {"\xE2\x82", false}, {"\xFF", false},
        {"\xE2\x28\xAC", false}, {"\xF0\x9F\x98", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
}

// Built piece by piece, the bytes are those QString::toUtf8 gives for the whole
// (a lone half of a surrogate pair is "?").
TEST(Utf8Builder, GivesTheBytesOfTheWholeText) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString longAscii(20000, QLatin1Char('a'));
    const QList<QStringList> cases = {
        {},
        {QString()},
        {QStringLiteral("plain"), QStringLiteral("ASCII longer than eight units")},
        {QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94 \xE4\xB8\xAD"), pair + pair},
        {QString(QChar(0xD800)), QStringLiteral("y"), QString(QChar(0xDC00)) + QStringLiteral("z") + QChar(0xD83D)},
        {QStringLiteral("1234567") + QChar(0x7F) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF)},
        // Pieces of 8192 units: a pair, a lone half and a wide character at the seam.
        {QString(8191, QLatin1Char('x')) + pair + QStringLiteral("tail")},
        {QString(8191, QLatin1Char('x')) + QChar(0xD800) + QStringLiteral("tail")},
        {QString(8192, QChar(0x4E2D)) + longAscii + pair},
        // A wide character late in a run of sixteen units.
        {QString(15, QLatin1Char('a')) + QChar(0xE9) + QString(20, QLatin1Char('b')) + QChar(0xDC00)},
    };
    for (const QStringList& pieces : cases) {
        Utf8Builder builder(pieces.isEmpty() ? 0 : 16);
        QString whole;
        for (const QString& piece : pieces) {
            // Each piece alone, measured and written into a buffer of that size.
            QByteArray alone(framework::Utf8Size(piece), '\0');
            EXPECT_EQ(framework::EncodeUtf8(piece, alone.data()), alone.data() + alone.size());
            EXPECT_EQ(alone, piece.toUtf8());
            builder.Append(piece);
            builder.AppendAscii(QLatin1StringView("|"));
            builder.AppendAscii(u'\r');
            whole += piece + QStringLiteral("|\r");
        }
        EXPECT_EQ(builder.Size(), whole.toUtf8().size());
        EXPECT_EQ(builder.Take(), whole.toUtf8()) << whole.left(40).toStdString();
        EXPECT_EQ(builder.Take(), QByteArray());
    }
}

// A settings text's keys and values: BEL, LF and CR written as a space, in runs
// of ASCII and beside longer characters alike; everything else as Append writes it.
TEST(Utf8Builder, WritesASettingsBreaksAsSpaces) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QStringList cases = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("\a\n\r"),
        QStringLiteral("a run of sixteen\aunits and\nmore\r of them, \t and \x05 kept"),
        QString(15, QLatin1Char('x')) + QStringLiteral("\r") + QChar(0xE9) + QStringLiteral("\n") + pair + QStringLiteral("\a"),
        QString(9000, QLatin1Char('y')) + QStringLiteral("\n") + QChar(0xD800) + QString(20, QChar(0x4E2D)) + QStringLiteral("\a"),
    };
    for (const QString& text : cases) {
        Utf8Builder builder;
        builder.AppendAscii(u'[');
        builder.AppendSetting(text);
        builder.AppendAscii(u']');
        QString spaced = text;
        for (QChar& c : spaced)
            if (c == u'\a' || c == u'\n' || c == u'\r') c = u' ';
        EXPECT_EQ(builder.Take(), (QStringLiteral("[") + spaced + QStringLiteral("]")).toUtf8()) << text.left(30).toStdString();
    }
}

TEST(DecodeText, DropsBomReadsUtf8AndFallsBackToMacRoman) {
    struct Case { QByteArray bytes; QString text; };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
        {"caf\xC3\xA9\r\n", QString::fromUtf8("caf\xC3\xA9\r\n")},
        {"caf\x8E", QString::fromUtf8("caf\xC3\xA9")},
        {"\xEF\xBB\xBF" "caf\x8E", QString::fromUtf8("caf\xC3\xA9")},
        {"\xEF\xBB\xBF", QString()},
        {"a\xEF\xBB\xBF", QString::fromUtf8("a\xEF\xBB\xBF")},  // only a leading mark is dropped
        {"\xA5 item", QString::fromUtf8("\xE2\x80\xA2 item")},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

class TextFileTest : public ::testing::Test {
protected:
    FolderItem Root() const { return FolderItem(dir_.path()); }

    static QByteArray Content(const FolderItem& file) {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    static void Put(const FolderItem& file, const QByteArray& bytes) {
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Everything in the folder, hidden entries included: no temporary file may stay.
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(TextFileTest, ReadsBytesAndText) {
    const FolderItem file = Root().Child("old.txt");
    Put(file, QByteArray("r\xE9sum\x8E\r", 7));
    EXPECT_EQ(ReadAllBytes(file), QByteArray("r\xE9sum\x8E\r", 7));
    EXPECT_EQ(ReadText(file), QString::fromUtf8("r\xC3\x88sum\xC3\xA9\r"));
    Put(Root().Child("empty"), QByteArray());
    EXPECT_EQ(ReadAllBytes(Root().Child("empty")).size(), 0);
}

TEST_F(TextFileTest, UnreadableFilesThrowNamingTheFile) {
    for (const FolderItem& item : {Root().Child("missing.txt"), Root()}) {
        try {
            ReadAllBytes(item);
            ADD_FAILURE() << "no exception for " << item.Path().toStdString();
        } catch (const RuntimeException& e) {
            EXPECT_TRUE(e.Message.contains(item.Path())) << e.Message.toStdString();
        }
    }
    EXPECT_THROW(ReadText(FolderItem()), NilObjectException);
}

TEST_F(TextFileTest, WritesBytesExactlyAndLeavesNoTemporaryFile) {
    const FolderItem file = Root().Child("form.qdx");
    const QByteArray bytes("CR\rLF\nCRLF\r\nNUL\0end\xFF", 21);
    WriteBytesAtomically(file, bytes);
    EXPECT_EQ(Content(file), bytes);
    EXPECT_EQ(Entries(), QStringList({"form.qdx"}));

    WriteTextAtomically(file, QString::fromUtf8("caf\xC3\xA9\r\nnext\r"));
    EXPECT_EQ(Content(file), "caf\xC3\xA9\r\nnext\r") << "UTF-8, no BOM, line ends untouched";
    WriteBytesAtomically(file, QByteArray());
    EXPECT_EQ(Content(file), "");
    EXPECT_EQ(Entries(), QStringList({"form.qdx"}));
}

TEST_F(TextFileTest, ReplacesAnExistingFileKeepingItsPermissions) {
    const FolderItem file = Root().Child("session.txt");
    Put(file, "a long old content that is longer than the new one");
    ASSERT_EQ(::chmod(QFile::encodeName(file.Path()).constData(), 0640), 0);
    WriteTextAtomically(file, "new");
    EXPECT_EQ(Content(file), "new");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file.Path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), QStringList({"session.txt"}));
}

TEST_F(TextFileTest, ReplacesALinkAndNeverWhatItLeadsTo) {
    // A link of the file's name, wherever it leads, is replaced by the file.
    Put(Root().Child("real.txt"), "old");
    ASSERT_TRUE(Root().Child("Folder").CreateAsFolder());
    const char* targets[] = {"real.txt", "Folder", "missing.txt"};
    for (const char* target : targets) {
        const FolderItem link = Root().Child(QStringLiteral("link.txt"));
        ASSERT_EQ(::symlink(target, QFile::encodeName(link.Path()).constData()), 0) << target;
        WriteTextAtomically(link, "new");
        EXPECT_FALSE(link.IsLink()) << target;
        EXPECT_EQ(Content(link), "new") << target;
        ASSERT_TRUE(link.Delete());
    }
    EXPECT_EQ(Content(Root().Child("real.txt")), "old");
    EXPECT_EQ(Root().Child("Folder").Count(), 0);
    EXPECT_FALSE(Root().Child("missing.txt").Exists());
    EXPECT_EQ(Entries(), QStringList({"Folder", "real.txt"}));
}

TEST_F(TextFileTest, CreatesANewFileWholeOnlyWhereTheNameIsFree) {
    const FolderItem file = Root().Child("2026_1_2_3_4_5_0001.txt");
    EXPECT_TRUE(CreateFileAtomically(file, "Columns:\rChoices:\rValues:\r"));
    EXPECT_EQ(Content(file), "Columns:\rChoices:\rValues:\r");
    // A name taken by a file, a folder or a link (even one leading nowhere) is left alone.
    EXPECT_FALSE(CreateFileAtomically(file, "other"));
    EXPECT_EQ(Content(file), "Columns:\rChoices:\rValues:\r");
    ASSERT_TRUE(Root().Child("Folder").CreateAsFolder());
    EXPECT_FALSE(CreateFileAtomically(Root().Child("Folder"), "other"));
    const FolderItem dangling = Root().Child("dangling.txt");
    ASSERT_EQ(::symlink("missing.txt", QFile::encodeName(dangling.Path()).constData()), 0);
    EXPECT_FALSE(CreateFileAtomically(dangling, "other"));
    EXPECT_TRUE(dangling.IsLink());
    EXPECT_FALSE(Root().Child("missing.txt").Exists());
    EXPECT_EQ(Entries(), QStringList({"2026_1_2_3_4_5_0001.txt", "Folder", "dangling.txt"}));
}

// Stops the test program, failing it, should a test wait for ever.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
};

TEST_F(TextFileTest, NoReaderWaitsForOrReadsWhatIsNotARegularFile) {
    Watchdog watchdog(30);
    const FolderItem pipe = Root().Child("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe.Path()).constData(), 0600), 0);
    const FolderItem zero = Root().Child("zero");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero.Path()).constData()), 0);
    const FolderItem pipeLink = Root().Child("pipe link");
    ASSERT_EQ(::symlink("pipe", QFile::encodeName(pipeLink.Path()).constData()), 0);
    struct Case {
        FolderItem item;
        const char* kind;
    };
    const Case cases[] = {
        {pipe, "a named pipe"},  // no writer: opening it for reading would wait for one
        {pipeLink, "a named pipe"},
        {zero, "a device"},  // never ends
        {FolderItem("/dev/null"), "a device"},
        {Root(), "a folder"},
    };
    for (const Case& c : cases) {
        const std::string name = c.item.Path().toStdString();
        try {
            ReadAllBytes(c.item);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const RuntimeException& e) {
            EXPECT_EQ(e.Message, QStringLiteral("Could not read “%1”: it is %2, not a file.").arg(c.item.Path(), c.kind));
        }
        EXPECT_FALSE(c.item.IsFile()) << name;
        EXPECT_TRUE(Picture::Open(c.item).IsNil()) << name;
        EXPECT_TRUE(Movie::Open(c.item).IsNil()) << name;
        // A copy takes a link as a link; anything else that is no file or folder is not copied.
        if (!c.item.IsLink() && !c.item.IsDirectory()) {
            EXPECT_FALSE(c.item.CopyFileTo(Root().Child("copy"))) << name;
            EXPECT_FALSE(Root().Child("copy").Exists()) << name;
        }
    }
}

TEST_F(TextFileTest, AFileAboveTheLimitIsRefusedBeforeItIsRead) {
    const FolderItem file = Root().Child("form.qdx");
    Put(file, QByteArray(100, 'x'));
    EXPECT_EQ(ReadAllBytes(file, 100).size(), 100);
    try {
        ReadAllBytes(file, 99);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Could not read “%1”: it holds 100 bytes; no file larger than 99 bytes is read.")
                                 .arg(file.Path()));
    }
    // The real limit, on a file that holds no data but says it is larger: were
    // it read, the test would need more than a gigabyte of memory.
    ASSERT_EQ(::truncate(QFile::encodeName(file.Path()).constData(), kMaxReadBytes + 1), 0);
    try {
        ReadText(file);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Could not read “%1”: it holds %2 bytes; no file larger than 1 GB is read.")
                                 .arg(file.Path())
                                 .arg(kMaxReadBytes + 1));
    }
}

TEST_F(TextFileTest, RemovesOnlyStaleTemporaryFilesOfItsOwnNaming) {
    ASSERT_TRUE(Root().Child("Outside").CreateAsFolder());
    Put(Root().Child("Outside").Child("keep.txt"), "keep");
    const FolderItem folder = Root().Child("Study");
    ASSERT_TRUE(folder.CreateAsFolder());
    const qint64 stale = kStaleTemporarySeconds + 60;
    const auto age = [&](const QString& name) { testsupport::Age(folder.Child(name), stale); };
    // What writes of form.qdx that crashes cut off left: the writer's own files.
    QStringList left;
    for (int i = 0; i < 3; ++i) {
        const FolderItem file = testsupport::TemporaryLeftByACrash(folder.Child("form.qdx"), stale);
        ASSERT_FALSE(file.IsNil());
        left.append(file.Name());
    }
    const QString own = left.first();  // ".form.qdx." random ".tmp"
    const QString random = own.mid(10, own.size() - 14);
    // A user's own files of much the same look stay, however old.
    const char* const alike[] = {
        ".form.qdx.old.tmp",
        ".form.qdx.backup.tmp",
        ".form.qdx.previous.tmp",
        ".form.qdx.k3x9a.tmp",
        ".form.qdx.0.tmp",
        ".form.qdx.zzzzzzzz.tmp",
        ".form.qdx.abcdefghijk.tmp",    // one character short of the writer's
        ".form.qdx.abcdefghijklm.tmp",  // one too many
        ".form.qdx.ABCDEFGHIJKL.tmp",
        ".form.qdx.abcdef-hijkl.tmp",
        ".form.qdx..tmp",
        ".form.qdx.tmp",
        "form.qdx",
    };
    QStringList kept;
    for (const char* name : alike) kept.append(QString::fromLatin1(name));
    // Names the writer's own vary to look alike: upper case, not hidden, another
    // ending, another file's.
    kept << QStringLiteral(".form.qdx.%1.tmp").arg(random.toUpper()) << own.mid(1) << own + QStringLiteral("~")
         << QStringLiteral(".other.qdx.%1.tmp").arg(random);
    for (const QString& name : kept) {
        Put(folder.Child(name), "x");
        age(name);
    }
    // One being written right now.
    const FolderItem fresh = testsupport::TemporaryLeftByACrash(folder.Child("form.qdx"), 0);
    // A folder and links of the writer's naming stay, and so does what the links lead to.
    const QString dir = TemporaryName(u"form.qdx"), link = TemporaryName(u"form.qdx"), dangle = TemporaryName(u"form.qdx");
    ASSERT_TRUE(folder.Child(dir).CreateAsFolder());
    age(dir);
    for (const auto& [name, target] : {std::pair{link, QFile::encodeName(Root().Child("Outside").Child("keep.txt").Path())},
                                       std::pair{dangle, QByteArray("nowhere")}}) {
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(folder.Child(name).Path()).constData()), 0);
        age(name);
    }

    EXPECT_EQ(RemoveStaleTemporaryFiles(folder, QStringLiteral("form.qdx")), 3);
    for (const QString& name : left) EXPECT_FALSE(folder.Child(name).Exists()) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(folder.Child(name).Exists()) << name.toStdString();
    for (const QString& name : {fresh.Name(), dir, link, dangle})
        EXPECT_TRUE(folder.Child(name).Exists()) << name.toStdString();
    EXPECT_EQ(Content(Root().Child("Outside").Child("keep.txt")), "keep");

    // A test on the name the file was for; nothing but what it accepts goes.
    EXPECT_EQ(TemporaryFileTarget(QStringLiteral(".undo_12.qdx.a1b2c3d4e5f6.tmp")), QStringLiteral("undo_12.qdx"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder, [](const QString& name) { return name.startsWith(QLatin1String("other")); }), 1);
    EXPECT_FALSE(folder.Child(QStringLiteral(".other.qdx.%1.tmp").arg(random)).Exists());
    // A folder that is a link is not looked into.
    ASSERT_EQ(::symlink(QFile::encodeName(folder.Path()).constData(), QFile::encodeName(Root().Child("Linked").Path()).constData()), 0);
    testsupport::Age(fresh, stale);
    EXPECT_EQ(RemoveStaleTemporaryFiles(Root().Child("Linked"), QStringLiteral("form.qdx")), 0);
    EXPECT_TRUE(fresh.Exists());
}

TEST_F(TextFileTest, AStaleTemporaryFileThatAWriterStillHoldsStays) {
    const FolderItem folder = Root().Child("Study");
    ASSERT_TRUE(folder.CreateAsFolder());
    const FolderItem file = folder.Child(TemporaryName(u"form.qdx"));
    Put(file, "being written");
    const QByteArray path = QFile::encodeName(file.Path());
    const struct timespec old[2] = {{::time(nullptr) - kStaleTemporarySeconds - 60, 0},
                                    {::time(nullptr) - kStaleTemporarySeconds - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), old, 0), 0);
    // A writer that has not touched it for long (cut off from its disk, say)
    // still holds it as WriteBytesAtomically holds its temporary file.
    const int writer = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder, QStringLiteral("form.qdx")), 0);
    EXPECT_TRUE(file.Exists());
    // Once the writer is gone, it is a leftover like any other.
    ::close(writer);
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder, QStringLiteral("form.qdx")), 1);
    EXPECT_FALSE(file.Exists());
}

// A failed save throws a message naming the file, keeps the old file and leaves no
// temporary file behind.
class FailedWriteTest : public TextFileTest {
protected:
    void ExpectCleanFailure(const FolderItem& file, const QByteArray& bytes) {
        const QStringList before = Entries();
        try {
            WriteBytesAtomically(file, bytes);
            ADD_FAILURE() << "no exception for " << file.Path().toStdString();
        } catch (const RuntimeException& e) {
            EXPECT_TRUE(e.Message.contains(file.Path())) << e.Message.toStdString();
        }
        EXPECT_EQ(Entries(), before);
    }
};

TEST_F(FailedWriteTest, InAReadOnlyFolder) {
    const FolderItem file = Root().Child("form.qdx");
    Put(file, "old");
    const QByteArray folder = QFile::encodeName(dir_.path());
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    bool readOnly = false;
    {
        // Held to the folder's bits, root as much as anyone.
        testsupport::PermissionBits bits;
        readOnly = bits.Held() && !testsupport::PermissionBits::CanCreateIn(dir_.path());
        if (readOnly) ExpectCleanFailure(file, "new");
    }
    ::chmod(folder.constData(), 0755);
    EXPECT_TRUE(readOnly) << "a new file could be made in the read-only folder";
    EXPECT_EQ(Content(file), "old");
}

TEST_F(FailedWriteTest, WhenTheDiskRefusesMoreBytes) {
    const FolderItem file = Root().Child("form.qdx");
    Put(file, "old");
    // A file size limit makes write(2) fail part way, as a full disk would.
    testsupport::FileSizeLimit limit;
    ASSERT_TRUE(limit.Held());
    ExpectCleanFailure(file, QByteArray(4096, 'n'));
    limit.Lift();
    EXPECT_EQ(Content(file), "old");
}

TEST_F(FailedWriteTest, WhenTheTargetCannotBeReplaced) {
    ASSERT_TRUE(Root().Child("folder").CreateAsFolder());
    ExpectCleanFailure(Root().Child("folder"), "new");
    ExpectCleanFailure(Root().Child("missing").Child("form.qdx"), "new");
    EXPECT_TRUE(Root().Child("folder").IsDirectory());
}

TEST_F(TextFileTest, AFileReadInPiecesIsItsWholeBytes) {
    const FolderItem file = Root().Child("form.qdx");
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) bytes.append(char(i * 7));
    Put(file, bytes);
    for (const qsizetype piece : {1, 3, 4096, 65536, 1 << 20}) {
        FileReader reader(file);
        EXPECT_EQ(reader.Size(), bytes.size());
        QByteArray read(piece, '\0'), all;
        while (const qsizetype n = reader.Read(read.data(), piece)) all.append(read.constData(), n);
        EXPECT_EQ(all, bytes) << "pieces of " << piece;
    }
    // The limit holds for what is read, as for the whole file.
    EXPECT_THROW(FileReader(file, 100), RuntimeException);
}

// A file written a piece at a time is in place only when the writer finishes:
// until then the old file stays and the temporary file is beside it; a writer
// dropped before it finishes leaves the old file and nothing else.
TEST_F(TextFileTest, AFileWrittenInPiecesReplacesTheOldOneWhenFinished) {
    const FolderItem file = Root().Child("form.qdx");
    Put(file, "old");
    {
        AtomicFileWriter writer(file);
        writer.Write("new ");
        writer.Write(QByteArray(100000, 'n'));
        EXPECT_EQ(Content(file), "old");
        EXPECT_EQ(Entries().size(), 2);
        EXPECT_TRUE(writer.Finish());
    }
    EXPECT_EQ(Content(file), "new " + QByteArray(100000, 'n'));
    EXPECT_EQ(Entries(), QStringList({"form.qdx"}));
    {
        AtomicFileWriter dropped(file);
        dropped.Write("never");
    }
    EXPECT_EQ(Content(file), "new " + QByteArray(100000, 'n'));
    EXPECT_EQ(Entries(), QStringList({"form.qdx"}));

    // Made only where the name is free.
    AtomicFileWriter taken(file, AtomicFileWriter::Mode::CreateOnly);
    EXPECT_TRUE(taken.NameTaken());
    taken.Write("x");
    EXPECT_FALSE(taken.Finish());
    AtomicFileWriter free(Root().Child("data.txt"), AtomicFileWriter::Mode::CreateOnly);
    EXPECT_FALSE(free.NameTaken());
    free.Write("data");
    EXPECT_TRUE(free.Finish());
    EXPECT_EQ(Content(Root().Child("data.txt")), "data");
    EXPECT_EQ(Entries(), QStringList({"data.txt", "form.qdx"}));
}

// Files written in the background: each in place whole, one after the other in
// the order given, waited for one by one or all together. What stops the
// temporary file's making is thrown at once; what fails on the writing thread
// is told by the write, with the old file left as it was.
class BackgroundWriteTest : public TextFileTest {
protected:
    void TearDown() override {
        WaitForBackgroundWrites();
        SetBackgroundWriteProbeForTesting(nullptr);
    }
    static inline QStringList written;
};

TEST_F(BackgroundWriteTest, InTheOrderGivenEachWholeWhenWaitedFor) {
    written.clear();
    // The name of each file as it is about to be put in place.
    SetBackgroundWriteProbeForTesting([](const QString& path) { written.append(QFileInfo(path).fileName()); });
    const FolderItem a = Root().Child("undo_1.qdx"), b = Root().Child("undo_2.qdx");
    Put(a, "old");
    std::vector<std::shared_ptr<const BackgroundWrite>> writes;
    for (int round = 0; round < 20; ++round) {
        writes.push_back(WriteBytesAtomicallyInBackground(round % 2 == 0 ? a : b, QByteArray::number(round)));
    }
    writes[5]->Wait();
    EXPECT_TRUE(writes[5]->Finished());
    EXPECT_EQ(writes[5]->File(), b);
    EXPECT_TRUE(writes[4]->Finished()) << "the writes before it are done first";
    WaitForBackgroundWrites();
    for (const auto& write : writes) {
        EXPECT_TRUE(write->Finished());
        EXPECT_EQ(write->Error(), QString());
    }
    EXPECT_EQ(Content(a), "18");
    EXPECT_EQ(Content(b), "19");
    QStringList order;
    for (int round = 0; round < 20; ++round) order << (round % 2 == 0 ? "undo_1.qdx" : "undo_2.qdx");
    EXPECT_EQ(written, order);
    EXPECT_EQ(Entries(), QStringList({"undo_1.qdx", "undo_2.qdx"}));
}

TEST_F(BackgroundWriteTest, AFailureIsToldByItsWriteAndLeavesTheOldFile) {
    // Where a folder stands in the way, the write is refused at once.
    ASSERT_TRUE(Root().Child("folder").CreateAsFolder());
    EXPECT_THROW(WriteBytesAtomicallyInBackground(Root().Child("folder"), "new"), RuntimeException);
    EXPECT_THROW(WriteBytesAtomicallyInBackground(Root().Child("missing").Child("undo_1.qdx"), "new"), RuntimeException);

    // A file size limit makes the writing thread's write(2) fail part way, as a
    // full disk would.
    const FolderItem file = Root().Child("undo_1.qdx");
    Put(file, "old");
    testsupport::FileSizeLimit limit;
    ASSERT_TRUE(limit.Held());
    const auto write = WriteBytesAtomicallyInBackground(file, QByteArray(4096, 'n'));
    write->Wait();
    limit.Lift();
    EXPECT_TRUE(write->Error().contains(file.Path())) << write->Error().toStdString();
    EXPECT_EQ(Content(file), "old");
    EXPECT_EQ(Entries(), QStringList({"folder", "undo_1.qdx"}));
}

} // namespace
