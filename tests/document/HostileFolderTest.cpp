// Questionnaire folders from someone else: links in and as "Undo Files", named
// pipes, devices and huge files where the program expects its own files. In
// every case no byte outside the folder changes, nothing waits for ever, and
// the questionnaire file is not replaced unasked.

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/MessageSeam.h"
#include "framework/Picture.h"
#include "framework/TextFile.h"
#include "support/ShownDocument.h"
#include "support/ShownReport.h"

namespace shown = testsupport::shown;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;
using testsupport::Q;
using testsupport::ShownReport;

const QString kUndoFiles = QStringLiteral("Undo Files");

QByteArray Native(const FolderItem& item) { return QFile::encodeName(item.Path()); }

// Everything below folder, links not followed: names, kinds, link targets and
// the contents of files, as one checksum.
QByteArray Checksum(const FolderItem& folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::function<void(const FolderItem&, const QString&)> add = [&](const FolderItem& item, const QString& path) {
        struct stat st;
        if (::lstat(Native(item).constData(), &st) != 0) return;
        hash.addData(path.toUtf8() + '\0' + QByteArray::number(st.st_mode) + '\0');
        if (S_ISLNK(st.st_mode)) hash.addData(QFile::symLinkTarget(item.Path()).toUtf8());
        else if (S_ISREG(st.st_mode) && st.st_size > framework::kMaxReadBytes) hash.addData(QByteArray::number(st.st_size));
        else if (S_ISREG(st.st_mode)) hash.addData(framework::ReadAllBytes(item));
        else if (S_ISDIR(st.st_mode))
            for (const FolderItem& child : item.Children()) add(child, path + QLatin1Char('/') + child.Name());
    };
    add(folder, QString());
    return hash.result().toHex();
}

// Stops the test program, failing it, should a case wait for ever.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
};

class HostileFolder : public DocumentFolderTest {
public:
    // Public, for the cases' functions.
    FolderItem Study() const { return Root().Child(QStringLiteral("Study")); }
    FolderItem Outside() const { return Root().Child(QStringLiteral("Outside")); }

    static QByteArray File(int n) {
        return "FORM=encoding\autf8\nStep\a" + QByteArray::number(n) + "\n\nUndoCurrent\a" + QByteArray::number(n)
               + "\n\rSECTION=SectionName\aS" + QByteArray::number(n) + "\n\r";
    }

    static void Link(const FolderItem& link, const QByteArray& target) {
        QDir().mkpath(link.Parent().Path());
        ASSERT_EQ(::symlink(target.constData(), Native(link).constData()), 0) << link.Path().toStdString();
    }
    static void Fifo(const FolderItem& item) {
        QDir().mkpath(item.Parent().Path());
        ASSERT_EQ(::mkfifo(Native(item).constData(), 0600), 0) << item.Path().toStdString();
    }

    // A folder of the user's beside the questionnaire, with files a hostile
    // folder might aim at: snapshots among them.
    void MakeOutside() const {
        WriteBytes(Outside().Child(QStringLiteral("secret.txt")), "the user's own text");
        WriteBytes(Outside().Child(QStringLiteral("other.txt")), "more of it");
        for (int n = 0; n <= 3; ++n)
            WriteBytes(Outside().Child(QStringLiteral("History")).Child(QStringLiteral("undo_%1.qdx").arg(n)), File(50 + n));
    }
};

struct Case {
    const char* name;
    // Builds the hostile parts of Study (form.qdx is written first, recording UndoCurrent 1).
    std::function<void(HostileFolder&)> build;
    // The messages opening shows, each as "heading | start of the message".
    QStringList onOpening;
    // Whether the file could not be read, so that saving asks first.
    bool saveAsks = false;
    // What else must hold afterwards.
    std::function<void(HostileFolder&)> check = nullptr;
};

TEST_F(HostileFolder, NothingOutsideChangesNothingWaitsAndNothingIsReplacedUnasked) {
    Watchdog watchdog(120);
    const QString study = Study().Path();
    const QString formPath = Study().Child(QStringLiteral("form.qdx")).Path();
    const Case cases[] = {
        {"Undo Files is a link to a folder of the user's",
         [](HostileFolder& t) {
             Link(t.Study().Child(kUndoFiles), Native(t.Outside().Child(QStringLiteral("History"))));
             // A loose snapshot is not moved into it.
             WriteBytes(t.Study().Child(QStringLiteral("undo_9.qdx")), File(9));
         },
         {Q("Undo Files refused. | “Undo Files” in “") + study + Q("” is a link to another place.")},
         false,
         [](HostileFolder& t) {
             EXPECT_TRUE(t.Study().Child(kUndoFiles).IsLink());
             EXPECT_EQ(ReadBytes(t.Study().Child(QStringLiteral("undo_9.qdx"))), File(9));
         }},
        {"Undo Files is a link that leads nowhere",
         [](HostileFolder& t) { Link(t.Study().Child(kUndoFiles), "missing folder"); },
         {Q("Undo Files refused. | “Undo Files” in “") + study + Q("” is a link to another place.")}},
        {"snapshots in Undo Files are links to the user's files",
         [](HostileFolder& t) {
             const FolderItem undo = t.Study().Child(kUndoFiles);
             WriteBytes(undo.Child(QStringLiteral("undo_1.qdx")), File(1));
             // The next snapshot and a redo step: replaced and dropped, never written through.
             Link(undo.Child(QStringLiteral("undo_2.qdx")), Native(t.Outside().Child(QStringLiteral("secret.txt"))));
             Link(undo.Child(QStringLiteral("undo_3.qdx")), Native(t.Outside().Child(QStringLiteral("other.txt"))));
             // The step before: never read through the link.
             Link(undo.Child(QStringLiteral("undo_0.qdx")), Native(t.Outside().Child(QStringLiteral("History")).Child(QStringLiteral("undo_0.qdx"))));
         },
         {},
         false,
         [](HostileFolder& t) {
             const FolderItem undo = t.Study().Child(kUndoFiles);
             for (const char* name : {"undo_1.qdx", "undo_2.qdx", "undo_3.qdx"})
                 EXPECT_TRUE(undo.Child(QString::fromLatin1(name)).IsFile() && !undo.Child(QString::fromLatin1(name)).IsLink()) << name;
             EXPECT_TRUE(undo.Child(QStringLiteral("undo_0.qdx")).IsLink());
         }},
        {"the snapshot at the file's place is a link to a snapshot of the user's",
         [](HostileFolder& t) {
             Link(t.Study().Child(kUndoFiles).Child(QStringLiteral("undo_1.qdx")),
                  Native(t.Outside().Child(QStringLiteral("History")).Child(QStringLiteral("undo_1.qdx"))));
         },
         {},
         false,
         [](HostileFolder& t) {
             // Not followed: the history began afresh, and its first change
             // left a gap where the link stood, removing the link alone.
             EXPECT_FALSE(t.Study().Child(kUndoFiles).Child(QStringLiteral("undo_1.qdx")).Exists());
         }},
        {"a loose snapshot is a link to a file of the user's",
         [](HostileFolder& t) {
             Link(t.Study().Child(QStringLiteral("undo_7.qdx")), Native(t.Outside().Child(QStringLiteral("secret.txt"))));
         },
         {},
         false,
         [](HostileFolder& t) {
             EXPECT_TRUE(t.Study().Child(QStringLiteral("undo_7.qdx")).IsLink());
             EXPECT_FALSE(t.Study().Child(kUndoFiles).Child(QStringLiteral("undo_7.qdx")).Exists());
         }},
        {"a snapshot is a named pipe",
         [](HostileFolder& t) {
             WriteBytes(t.Study().Child(kUndoFiles).Child(QStringLiteral("undo_1.qdx")), File(1));
             Fifo(t.Study().Child(kUndoFiles).Child(QStringLiteral("undo_0.qdx")));
         },
         {}},
        {"form.qdx is a named pipe without a writer",
         [](HostileFolder& t) {
             t.Study().Child(QStringLiteral("form.qdx")).Delete();
             Fifo(t.Study().Child(QStringLiteral("form.qdx")));
         },
         {Q("Load failed. | Could not read “") + formPath + Q("”: it is a named pipe, not a file.")},
         true},
        {"form.qdx is a link to /dev/zero",
         [](HostileFolder& t) {
             t.Study().Child(QStringLiteral("form.qdx")).Delete();
             Link(t.Study().Child(QStringLiteral("form.qdx")), "/dev/zero");
         },
         {Q("Load failed. | Could not read “") + formPath + Q("”: it is a device, not a file.")},
         true},
        {"form.qdx is larger than a gigabyte",
         [](HostileFolder& t) {
             // Sparse: it says it is that large and holds nothing.
             ASSERT_EQ(::truncate(Native(t.Study().Child(QStringLiteral("form.qdx"))).constData(),
                                  framework::kMaxReadBytes + 1),
                       0);
         },
         {Q("Load failed. | Could not read “") + formPath + Q("”: it holds %1 bytes; no file larger than 1 GB is read.")
                                                             .arg(framework::kMaxReadBytes + 1)},
         true},
        {"a picture and a movie are named pipes",
         [](HostileFolder& t) {
             Fifo(t.Study().Child(QStringLiteral("Images")).Child(QStringLiteral("cat.jpg")));
             Fifo(t.Study().Child(QStringLiteral("Videos")).Child(QStringLiteral("clip.mov")));
         },
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Study().Path()).removeRecursively();
        QDir(Outside().Path()).removeRecursively();
        MakeOutside();
        WriteBytes(Study().Child(QStringLiteral("form.qdx")), File(1));
        c.build(*this);
        const QByteArray outside = Checksum(Outside());
        const QByteArray form = Checksum(Study().Child(QStringLiteral("form.qdx")));

        {
            qDoc doc(Study(), ShownReport());
            const QStringList messages = TakeMessages();
            ASSERT_EQ(messages.size(), c.onOpening.size()) << messages.join(QLatin1Char('\n')).toStdString();
            for (qsizetype i = 0; i < messages.size(); ++i)
                EXPECT_TRUE(messages[i].startsWith(c.onOpening[i])) << messages[i].toStdString();

            // Editing: changes, undo and redo (Undo of a snapshot that cannot be
            // read says so and changes nothing).
            for (int step = 1; step <= 2; ++step) {
                doc.Settings->SetValue(QStringLiteral("Step"), QString::number(100 + step));
                doc.Dirty = true;
                shown::UndoSave(doc);
            }
            shown::Undo(doc);
            shown::Undo(doc);
            shown::Undo(doc);
            shown::UndoRedo(doc);
            for (const QString& message : TakeMessages())
                EXPECT_TRUE(message.startsWith(QStringLiteral("Load failed. | Could not read “"))) << message.toStdString();

            // Media: what is no regular file is missing.
            EXPECT_EQ(MediaUtils::LoadImage(&doc, QStringLiteral("cat.jpg"), ShownReport()).Image(),
                      MediaUtils::ErrorPicture(QStringLiteral("Error: cat.jpg not found")).Image());
            EXPECT_TRUE(MediaUtils::LoadVideo(&doc, QStringLiteral("clip.mov"), ShownReport()).IsNil());

            // Saving: a file that could not be read is replaced only when the author agrees.
            if (c.saveAsks) framework::TestMessages().QueueAnswer(QStringLiteral("No"));
            EXPECT_EQ(shown::Save(doc), !c.saveAsks);
            const QStringList asked = TakeMessages();
            EXPECT_EQ(asked.size(), c.saveAsks ? 1 : 0) << asked.join(QLatin1Char('\n')).toStdString();
            doc.Close();
        }
        // Reopened, it behaves the same and still touches nothing outside.
        {
            qDoc doc(Study(), ShownReport());
            TakeMessages();
            doc.Settings->SetValue(QStringLiteral("Step"), QStringLiteral("200"));
            shown::UndoSave(doc);
            TakeMessages();
        }
        FolderItem::WaitForBackgroundDeletions();

        EXPECT_EQ(Checksum(Outside()), outside);
        // A file that could not be read is exactly as it was, whatever it is.
        if (c.saveAsks) {
            EXPECT_EQ(Checksum(Study().Child(QStringLiteral("form.qdx"))), form);
        }
        if (c.check) c.check(*this);
    }
}

} // namespace
