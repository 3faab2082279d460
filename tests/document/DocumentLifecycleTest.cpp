// A document's life: a new one in its temporary folder, its settings and their
// editing, its sections and items, and closing it.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentFolderFixture.h"
#include "document/DictionaryUtils.h"
#include "document/QuestionnaireDefaults.h"
#include "framework/Clock.h"
#include "framework/Dictionary.h"
#include "support/ShownDocument.h"

namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Lets a test see the font cache that Edit empties.
class PeekDoc : public qDoc {
public:
    using qDoc::qDoc;
    QString& FontCache() { return AvailableFont; }
};

using NewDocument = DocumentFolderTest;

TEST_F(NewDocument, TakesTheFirstFreeUntitledName) {
    const struct {
        QStringList existing;
        const char* expected;
    } cases[] = {
        {{}, "Untitled Questionnaire"},
        {{"Untitled Questionnaire"}, "Untitled Questionnaire 2"},
        {{"Untitled Questionnaire", "Untitled Questionnaire 2"}, "Untitled Questionnaire 3"},
        {{"Untitled Questionnaire 2"}, "Untitled Questionnaire"},
        {{"Untitled Questionnaire", "Untitled Questionnaire 1"}, "Untitled Questionnaire 2"},
        {{"Untitled Questionnaire", "Untitled Questionnaire 3"}, "Untitled Questionnaire 2"},
    };
    for (const auto& c : cases) {
        ClearTemp();
        const FolderItem here = FolderItem::PrivateTemporaryFolder();
        for (const QString& name : c.existing) QDir(here.Path()).mkdir(name);
        qDoc doc{ShownReport()};
        EXPECT_EQ(doc.location, here.Child(Q(c.expected))) << c.expected;
        EXPECT_TRUE(doc.location.IsDirectory());
    }
    // A plain file of the name is in the way just as a folder is.
    ClearTemp();
    WriteBytes(FolderItem::PrivateTemporaryFolder().Child(QStringLiteral("Untitled Questionnaire")), "x");
    qDoc doc{ShownReport()};
    EXPECT_EQ(doc.location.Name(), QStringLiteral("Untitled Questionnaire 2"));
}

TEST_F(NewDocument, HoldsTheDefaultSettingsOneSectionAndTheFirstSnapshot) {
    framework::TestClock().SetNow(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)));
    qDoc doc{ShownReport()};
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_TRUE(doc.IsTempFolder());
    EXPECT_FALSE(doc.Dirty);
    EXPECT_EQ(doc.Results, nullptr);

    // Exactly the settings window's design values, then the snapshot's number.
    QStringList keys;
    for (const QuestionnaireDefaults::Setting& s : QuestionnaireDefaults::Settings()) {
        keys.append(s.key);
        EXPECT_EQ(doc.Settings->Value(s.key), s.value) << s.key.toStdString();
    }
    keys.append(QStringLiteral("UndoCurrent"));
    EXPECT_EQ(doc.Settings->Keys(), keys);
    EXPECT_EQ(keys.mid(0, 6), QStringList({"WindowTitle", "BackButtonEnabled", "ForwardEnabledOnCompletion",
                                           "ShowSection", "ShowProgress", "ShowRangeValues"}));
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"WindowTitle", "Questionnaire Preferences"},
        {"ShowSection", "TRUE"},
        {"ShowProgress", "TRUE"},
        {"ShowRangeValues", "TRUE"},
        {"BackButtonEnabled", "FALSE"},
        {"ForwardEnabledOnCompletion", "TRUE"},
        {"FontOptions", "Palatino, Times, serif"},
        {"FontSize", "14"},
        {"FontCaptionSize", "13"},
        {"ColorBackground", "FFFFFF"},
        {"ColorHeader", "CCCCCC"},
        {"ColorText", "000000"},
        {"ColorAlert", "FFAAAA"},
        {"RandomVariables", ""},
        {"UndoCurrent", "0"},
    };
    for (const auto& e : expected) EXPECT_EQ(doc.GetSetting(Q(e.key)), Q(e.value)) << e.key;

    // The online settings: 25 rows of name and value, without a heading row.
    const QString online = doc.Settings->Value(QStringLiteral("OnlineSettings"));
    ASSERT_EQ(DictionaryUtils::ListBoxRowCount(online), 25);
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 1, 1), Q("DEBUG"));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 1, 2), Q("false"));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 17, 1), Q("HEADING_ANSWERHILITED"));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 17, 2),
              Q("Please answer <font color=\"#FF0000\">hilited</font> questions before proceeding..."));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 19, 2), Q("Quandrix Runtime"));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 20, 1), Q("FORM_FOOTER"));
    const QString footer = DictionaryUtils::ListBoxCell(online, 20, 2);
    EXPECT_TRUE(footer.contains(Q(">Quandrix</a> Runtime,"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains(Q("2031"))) << footer.toStdString();
    EXPECT_EQ(footer.count(Q("target=\"_blank\"")), 2);
    EXPECT_TRUE(footer.endsWith(Q("</font>")));
    EXPECT_EQ(DictionaryUtils::ListBoxCell(online, 25, 1), Q("REDIRECT_ON_COMPLETION_MESSAGE"));

    ASSERT_EQ(doc.Sections.size(), 1);
    EXPECT_EQ(doc.Sections[0]->Title, Q("Section 1"));
    EXPECT_EQ(doc.Sections[0]->GetSetting(QStringLiteral("IncludeOrSkip")), Q("Include"));
    EXPECT_TRUE(doc.Sections[0]->Focus);
    EXPECT_EQ(doc.Sections[0]->MyDoc, &doc);

    EXPECT_EQ(doc.undoLocation, doc.location.Child(QStringLiteral("Undo Files")));
    EXPECT_EQ(Names(doc.location), QStringList({"Undo Files"}));
    EXPECT_EQ(Names(doc.undoLocation), QStringList({"undo_0.qdx"}));
    EXPECT_EQ(ReadBytes(doc.undoLocation.Child(QStringLiteral("undo_0.qdx"))), doc.AsString().toUtf8());
    EXPECT_EQ(doc.undoLocation.Child(QStringLiteral("undo_0.qdx")).MacCreator(), Q("QdX3"));
    EXPECT_EQ(doc.undoLocation.Child(QStringLiteral("undo_0.qdx")).MacType(), Q("Qdr1"));
    EXPECT_EQ(doc.GetUndoCurrent(), 0);
    EXPECT_EQ(doc.GetUndoMax(), 0);
    doc.Close();
}

TEST_F(NewDocument, SectionsAndItemsTakeTheFocusAlone) {
    qDoc doc{ShownReport()};
    doc.Sections[0]->GetSettings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Section 3"));
    doc.Sections[0]->FromDictionary(nullptr);
    auto first = std::make_shared<qSection>(&doc);
    doc.Sections.prepend(first);
    EXPECT_EQ(first->Title, Q("Section 1"));
    auto second = std::make_shared<qSection>(&doc);
    EXPECT_EQ(second->Title, Q("Section 2"));
    EXPECT_TRUE(second->Focus);
    EXPECT_FALSE(first->Focus);
    doc.Sections.append(second);

    auto item = std::make_shared<qItem>(first.get());
    EXPECT_TRUE(item->Focus);
    ASSERT_NE(item->GetSettings(), nullptr);
    EXPECT_EQ(item->GetSettings()->Count(), 0);
    EXPECT_EQ(item->MySection, first.get());
    for (const qSectionPtr& s : doc.Sections) EXPECT_FALSE(s->Focus) << s->Title.toStdString();

    // An item of no section is made all the same, without the focus.
    qItem loose(nullptr);
    EXPECT_FALSE(loose.Focus);
    EXPECT_TRUE(TakeMessages().isEmpty());
    doc.Close();
}

TEST_F(NewDocument, SettingsReadDecodedAndWithVariablesInSectionsAndItems) {
    qDoc doc{ShownReport()};
    doc.Settings->SetValue(QStringLiteral("Escaped"), QStringLiteral("a\\tb <name>"));
    EXPECT_EQ(doc.GetSetting(QStringLiteral("Escaped")), Q("a\tb <name>"));  // the document fills in nothing
    EXPECT_EQ(doc.GetSetting(QStringLiteral("absent")), QString());

    const qSectionPtr section = doc.Sections[0];
    section->GetSettings()->SetValue(QStringLiteral("Greeting"), QStringLiteral("Hi <name>, <missing>\\q"));
    auto item = std::make_shared<qItem>(section.get());
    EXPECT_EQ(item->GetSetting(QStringLiteral("Text")), QString());  // empty settings yet
    item->FromDictionary(DictionaryUtils::StringToDictionary(Q("ItemType\aText\nRecordResponse\aFALSE\nText\a<name>!\n")));
    EXPECT_EQ(section->GetSetting(QStringLiteral("Greeting")), Q("Hi <name>, <missing>\""));  // no run: no results

    doc.Results = framework::NewDictionary();
    doc.Results->SetValue(QStringLiteral("name"), QStringLiteral("Text=Ann"));
    EXPECT_EQ(section->GetSetting(QStringLiteral("Greeting")), Q("Hi Ann, <missing>\""));
    EXPECT_EQ(item->GetSetting(QStringLiteral("Text")), Q("Ann!"));
    EXPECT_EQ(section->GetSetting(QStringLiteral("absent")), QString());
    EXPECT_TRUE(section->Include(doc.Results));
    EXPECT_TRUE(item->Include(doc.Results));
    doc.Close();
}

TEST_F(NewDocument, DisclosureIsTheSectionsSetting) {
    qDoc doc{ShownReport()};
    const qSectionPtr section = doc.Sections[0];
    EXPECT_FALSE(section->IsDisclosed());
    section->Expand();
    EXPECT_TRUE(section->IsDisclosed());
    EXPECT_EQ(section->GetSettings()->Value(QStringLiteral("disclosed")), Q("TRUE"));
    section->Collapse();
    EXPECT_FALSE(section->IsDisclosed());
    EXPECT_EQ(section->GetSettings()->Value(QStringLiteral("disclosed")), Q("FALSE"));
    section->GetSettings()->SetValue(QStringLiteral("disclosed"), QStringLiteral("yes"));
    EXPECT_FALSE(section->IsDisclosed());
    EXPECT_FALSE(doc.Dirty);
    doc.Close();
}

TEST_F(NewDocument, EditRunsTheInstalledSettingsDialog) {
    PeekDoc doc;
    const framework::Dictionary before = *doc.Settings;

    // No dialog installed: nothing happens.
    doc.FontCache() = QStringLiteral("Palatino");
    EXPECT_FALSE(doc.Edit());
    EXPECT_EQ(*doc.Settings, before);
    EXPECT_FALSE(doc.Dirty);

    // Cancelled: settings and Dirty as they were, the font chosen again next time.
    int shown = 0;
    DocumentHooks::SetQuestionnaireSettingsDialog([&](qDoc& edited) {
        ++shown;
        EXPECT_EQ(&edited, &doc);
        return false;
    });
    EXPECT_FALSE(doc.Edit());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(*doc.Settings, before);
    EXPECT_FALSE(doc.Dirty);
    EXPECT_EQ(doc.FontCache(), QString());

    // Saved, even without a change: the document is changed.
    DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc&) { return true; });
    EXPECT_TRUE(doc.Edit());
    EXPECT_TRUE(doc.Dirty);
    EXPECT_EQ(*doc.Settings, before);
    doc.Close();
}

// Whether an account other than the user's can enter a folder: its own
// permissions, a link or another owner.
bool OthersMayEnter(const FolderItem& folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder.Path()).constData(), &info) != 0) return true;
    return !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0;
}

// An unsaved questionnaire lies in a folder of the temporary folder that only
// the user can enter, so no other account can read what is written into it;
// once saved, the questionnaire's folder has the permissions of any other.
TEST_F(NewDocument, LiesWhereNoOtherAccountCanReadIt) {
    qDoc doc{ShownReport()};
    const FolderItem privateFolder = doc.location.Parent();
    EXPECT_EQ(privateFolder.Parent(), Temp());
    EXPECT_FALSE(OthersMayEnter(privateFolder));
    WriteBytes(doc.location.Child(QStringLiteral("Images")).Child(QStringLiteral("cat.jpg")), "picture");
    QStringList files;
    for (QDirIterator it(doc.location.Path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    EXPECT_EQ(files.size(), 2);  // the first snapshot and the picture
    for (const QString& file : files) EXPECT_TRUE(file.startsWith(privateFolder.Path() + QLatin1Char('/'))) << file.toStdString();

    // A second questionnaire goes beside the first.
    qDoc second{ShownReport()};
    EXPECT_EQ(second.location.Parent(), privateFolder);
    second.Close();

    // A folder that others may enter after all, or that is gone, is not used again.
    ASSERT_EQ(::chmod(QFile::encodeName(privateFolder.Path()).constData(), 0755), 0);
    qDoc third{ShownReport()};
    EXPECT_NE(third.location.Parent(), privateFolder);
    EXPECT_FALSE(OthersMayEnter(third.location.Parent()));
    third.Close();

    // Saved, the questionnaire leaves the private folder, with the permissions a
    // folder made here has.
    framework::TestChooser().QueueFolder(Root().Child(QStringLiteral("Saved")));
    ASSERT_TRUE(shown::Save(doc));
    ASSERT_TRUE(QDir(Root().Path()).mkdir(QStringLiteral("Plain")));
    EXPECT_EQ(QFileInfo(Root().Child(QStringLiteral("Saved")).Path()).permissions(),
              QFileInfo(Root().Child(QStringLiteral("Plain")).Path()).permissions());
    doc.Close();
}

// Sets environment variables while it lives, and gives them their old values back.
class Environment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->second.isNull()) qunsetenv(it->first);
            else qputenv(it->first, it->second);
        }
    }
    void Set(const char* name, const FolderItem& folder) {
        Save(name);
        qputenv(name, QFile::encodeName(folder.Path()));
    }
    void Unset(const char* name) {
        Save(name);
        qunsetenv(name);
    }

private:
    void Save(const char* name) { saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()}); }
    QList<std::pair<const char*, QByteArray>> saved_;
};

// The path of the folder as it is reached without links; "" when there is none.
QString Resolved(const FolderItem& folder) { return QFileInfo(folder.Path()).canonicalFilePath(); }

// A folder made with the given mode (umask or not) and owner.
FolderItem MakeFolder(const FolderItem& folder, mode_t mode, uid_t owner = ::getuid()) {
    const QByteArray path = QFile::encodeName(folder.Path());
    EXPECT_EQ(::mkdir(path.constData(), 0700), 0) << path.constData();
    EXPECT_EQ(::chown(path.constData(), owner, static_cast<gid_t>(-1)), 0) << path.constData();
    EXPECT_EQ(::chmod(path.constData(), mode), 0) << path.constData();
    return folder;
}

// The temporary folder (TMPDIR) may be one where another account can rename
// what the program makes there and put a link of its own in its place: then
// a new questionnaire is made in a private folder of the user's runtime folder
// instead, or else of the user's cache folder. A temporary folder that no one
// else can move anything of ours in, such as the system's /tmp, is used as ever.
TEST_F(NewDocument, IsMadeWhereNoOtherAccountCanMoveIt) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    Environment environment;
    const FolderItem runtime = MakeFolder(Root().Child(QStringLiteral("runtime")), 0700);
    const FolderItem home = MakeFolder(Root().Child(QStringLiteral("home")), 0755);
    environment.Set("XDG_RUNTIME_DIR", runtime);
    environment.Set("HOME", home);
    environment.Unset("XDG_CACHE_HOME");

    // Where the private folder lies, through the folder TMPDIR names.
    const struct {
        const char* what;
        std::function<FolderItem()> make;  // the temporary folder; nil: not here
        bool used;
    } cases[] = {
        {"another account's, open to all and sticky, as the attacker's was",
         [&] {
             return root ? MakeFolder(Root().Child(QStringLiteral("theirs")), 01777, kNobody) : FolderItem();
         },
         false},
        {"a sticky folder of the user's in another account's folder",
         [&] {
             if (!root) return FolderItem();
             const FolderItem outer = MakeFolder(Root().Child(QStringLiteral("theirs outer")), 0755, kNobody);
             return MakeFolder(outer.Child(QStringLiteral("tmp")), 01777);
         },
         false},
        {"open to all, not sticky", [&] { return MakeFolder(Root().Child(QStringLiteral("open")), 0777); }, false},
        {"open to the group, not sticky", [&] { return MakeFolder(Root().Child(QStringLiteral("group")), 0770); }, false},
        {"open to all and sticky, the user's (or root's) own, as /tmp is",
         [&] { return MakeFolder(Root().Child(QStringLiteral("sticky")), 01777); }, true},
        {"a link to such a folder",
         [&] {
             const FolderItem link = Root().Child(QStringLiteral("link to sticky"));
             EXPECT_TRUE(QFile::link(Root().Child(QStringLiteral("sticky")).Path(), link.Path()));
             return link;
         },
         true},
        {"the user's own, closed to others", [&] { return Temp(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderItem temporary = c.make();
        if (temporary.IsNil()) continue;  // only root can give a folder to another account
        qputenv("TMPDIR", QFile::encodeName(temporary.Path()));
        qDoc doc{ShownReport()};
        const FolderItem privateFolder = doc.location.Parent();
        EXPECT_FALSE(OthersMayEnter(privateFolder));
        EXPECT_TRUE(privateFolder.Name().startsWith(QStringLiteral("Quandrix-")));
        EXPECT_EQ(privateFolder.Parent().Path(), Resolved(c.used ? temporary : runtime));
        if (!c.used) EXPECT_EQ(Names(temporary), QStringList());
        doc.Close();
    }

    // With no private runtime folder, the cache folder, made for the user alone.
    const FolderItem open = Root().Child(QStringLiteral("open"));
    qputenv("TMPDIR", QFile::encodeName(open.Path()));
    const FolderItem cache = home.Child(QStringLiteral(".cache"));
    const struct {
        const char* what;
        std::function<void()> take;
        FolderItem where;
    } fallbacks[] = {
        {"a runtime folder that others may enter",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(runtime.Path()).constData(), 0755), 0); }, cache},
        {"no runtime folder", [&] { environment.Unset("XDG_RUNTIME_DIR"); }, cache},
        {"a cache folder of the user's choice, missing with the folder it is in",
         [&] { environment.Set("XDG_CACHE_HOME", Root().Child(QStringLiteral("mine")).Child(QStringLiteral("cache"))); },
         Root().Child(QStringLiteral("mine")).Child(QStringLiteral("cache"))},
    };
    for (const auto& f : fallbacks) {
        SCOPED_TRACE(f.what);
        f.take();
        qDoc doc{ShownReport()};
        const FolderItem privateFolder = doc.location.Parent();
        EXPECT_FALSE(OthersMayEnter(privateFolder));
        EXPECT_EQ(privateFolder.Parent().Path(), Resolved(f.where));
        EXPECT_FALSE(OthersMayEnter(f.where));
        EXPECT_EQ(Names(open), QStringList());
        doc.Close();
    }
    EXPECT_FALSE(OthersMayEnter(Root().Child(QStringLiteral("mine"))));
}

using Closing = DocumentFolderTest;

TEST_F(Closing, RemovesOnlyATemporaryFolder) {
    qDoc fresh{ShownReport()};
    const FolderItem temporary = fresh.location;
    fresh.Close();
    EXPECT_FALSE(temporary.Exists());
    EXPECT_TRUE(Temp().Exists());

    const FolderItem folder = MakeDocumentFolder(QStringLiteral("Kept"), "FORM=encoding\autf8\n\r");
    qDoc opened(folder, ShownReport());
    opened.Close();
    EXPECT_EQ(Names(folder), QStringList({"form.qdx", "Undo Files"}));

    qDoc saved{ShownReport()};
    framework::TestChooser().QueueFolder(Root().Child(QStringLiteral("Saved")));
    ASSERT_TRUE(shown::Save(saved));
    saved.Close();
    EXPECT_TRUE(Root().Child(QStringLiteral("Saved")).Child(QStringLiteral("form.qdx")).Exists());
}

} // namespace
