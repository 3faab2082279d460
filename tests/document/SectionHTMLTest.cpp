/*
 * Checks how a section's HTML page is made from the "section.html" template in the program's
 * Templates folder. Each %Name% placeholder, matched in any letter case, is replaced by a value
 * from the document or the section, and the ShowSection and ShowProgress settings decide whether
 * the name and the progress appear. The fixture gives each test a temporary program folder holding
 * an empty Templates folder and points FolderItem's application folder at it until TearDown. Other
 * tests cover LoadTemplate's messages when the folder is wrong, its refusal of names that leave
 * the folder, the template shipped with the program, and ReplaceInTemplate on its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "document/MediaUtils.h"
#include "document/StructureFixture.h"
#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"
#include "support/ShownReport.h"

namespace {

using framework::FolderItem;
using framework::TestMessages;
using structuretest::Build;
using testsupport::ShownReport;

// ASSERT_TRUE here returns from this helper only, so a failed open writes nothing and the calling
// test goes on, failed, to its later checks.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The program's folder is a temporary one holding "Templates".
class SectionHTML : public structuretest::DocumentTest {
protected:
    // The base setup runs first, and the Templates folder must exist before the temporary folder
    // is made the application folder, since AsHTML and the two-argument LoadTemplate read
    // section.html from there in these tests.
    void SetUp() override {
        DocumentTest::SetUp();
        ASSERT_TRUE(app.isValid());
        ASSERT_TRUE(QDir(app.path()).mkdir("Templates"));
        FolderItem::SetApplicationFolderForTesting(app.path());
    }
    // The override is cleared before the base teardown, so it never outlives app's temporary
    // folder, which is removed with the fixture.
    void TearDown() override {
        FolderItem::SetApplicationFolderForTesting(QString());
        DocumentTest::TearDown();
    }
    // Overwrites section.html on each call, so each case of a loop sees only its own template.
    void SetTemplate(const QByteArray& text) { WriteFile(app.path() + "/Templates/section.html", text); }

    QTemporaryDir app;
};

// ShowSection "FALSE" empties %SectionName% and an absent ShowProgress empties %Progress%, while
// "true" counts like "TRUE". The name is put in h3 tags. Unknown placeholders such as %Date% and
// lone percent signs stay. %Items% gives one CR for each of Middle's three items and nothing for
// End.
TEST_F(SectionHTML, PlaceholdersAreFilledFromTheDocumentAndTheSection) {
    const struct {
        const char* tmpl;
        const char* showSection;   // nullptr: the setting is absent
        const char* showProgress;
        int section;               // of "Intro:a Middle:b,c,d End"
        const char* page;
    } cases[] = {
        {"%SectionName% %Progress%", "TRUE", "TRUE", 1, "<h3>Middle</h3> 2/3"},
        {"[%SectionName%][%Progress%]", "FALSE", nullptr, 1, "[][]"},
        {"%SectionNumber%|%Progress%", "TRUE", "true", 0, "0|1/3"},
        {"%SectionNumber%|%Progress%", "TRUE", "TRUE", 2, "2|3/3"},
        {"%SectionNumber% %SectionNumber% %Date% 100% %%", nullptr, nullptr, 2, "2 2 %Date% 100% %%"},
        {"<ul>%Items%</ul>", nullptr, nullptr, 1, "<ul>\r\r\r</ul>"},
        {"<ul>%Items%</ul>", nullptr, nullptr, 2, "<ul></ul>"},
        {"%sectionname%%PROGRESS%", "TRUE", "TRUE", 0, "<h3>Intro</h3>1/3"},  // any letter case
        {"", "TRUE", "TRUE", 0, ""},
    };
    // Three sections: Intro with one item, Middle with three and End with none. %Progress% is the
    // section's index plus one over three, so section 1 gives "2/3", and %SectionNumber% is the
    // index itself.
    Build(*doc, "Intro:a Middle:b,c,d End");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        // Each case sets both settings from scratch. A null value removes the key, checked with
        // HasKey first, so no setting from the case before carries over.
        for (const auto& [key, value] : {std::pair{"ShowSection", c.showSection}, {"ShowProgress", c.showProgress}}) {
            if (value != nullptr) doc->Settings->SetValue(key, value);
            else if (doc->Settings->HasKey(key)) doc->Settings->Remove(key);
        }
        SetTemplate(c.tmpl);
        // The same document gives each case's expected page, so AsHTML reads the template file
        // anew on every call.
        EXPECT_EQ(doc->Sections[c.section]->AsHTML(ShownReport()), c.page);
    }
    // No case, not even the empty template, makes a message request.
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

TEST_F(SectionHTML, NamesAreWrittenAsTextAndNeverTakenForPlaceholders) {
    // Build names two sections here, "A & <b>" and "50%Items%", and neither has items. Their names
    // are escaped for HTML, with each percent sign written as &#37;, so the second name is not
    // taken for %Items% once it is inserted.
    Build(*doc, "A & <b>|50%Items%");
    doc->Settings->SetValue("ShowSection", "TRUE");
    doc->Settings->SetValue("ShowProgress", "TRUE");
    // The template is written as UTF-8 bytes and é comes back unchanged, so the file is read as
    // UTF-8.
    SetTemplate(QString::fromUtf8("<title>%DocumentTitle%</title>%SectionName%|%Items%|é").toUtf8());
    // %DocumentTitle% is filled with the name of the document's folder.
    const QString folder = doc->location.Name();
    EXPECT_EQ(doc->Sections[0]->AsHTML(ShownReport()),
              "<title>" + folder + QString::fromUtf8("</title><h3>A &amp; &lt;b&gt;</h3>||é"));
    EXPECT_EQ(doc->Sections[1]->AsHTML(ShownReport()),
              "<title>" + folder + QString::fromUtf8("</title><h3>50&#37;Items&#37;</h3>||é"));
}

TEST_F(SectionHTML, AMissingTemplateGivesAnEmptyPage) {
    Build(*doc, "Intro:a");
    // No "section.html": an empty page and no message.
    EXPECT_EQ(doc->Sections[0]->AsHTML(ShownReport()), "");
    EXPECT_TRUE(TestMessages().Requests().isEmpty());

    // No "Templates" folder, a file in its place, no folder at all: the author is told.
    const struct {
        FolderItem folder;
        const char* message;
    } cases[] = {
        {FolderItem(app.path()).Child("Elsewhere"), "MediaUtils LoadTemplate: folder does not exist. "},
        {FolderItem(app.path()).Child("Templates").Child("section.html"),
         "MediaUtils LoadTemplate: folder does not exist. "},
        {FolderItem(), "MediaUtils LoadTemplate nil folderitem."},
    };
    // section.html now exists, so the second case finds a file where the folder should be, and the
    // read at the end of the test has something to return.
    SetTemplate("page");
    for (const auto& c : cases) {
        // Cleared on each pass so that exactly one message is counted per case.
        TestMessages().ClearRecorded();
        EXPECT_EQ(MediaUtils::LoadTemplate("section.html", c.folder, ShownReport()), "");
        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "LoadTemplate failed.");
        EXPECT_EQ(TestMessages().Requests()[0].message, c.message);
    }

    // A name that would leave the folder reads nothing.
    TestMessages().ClearRecorded();
    // secret.html sits in the program folder itself, one level above Templates, which is where
    // "../secret.html" would reach.
    WriteFile(app.path() + "/secret.html", "secret");
    for (const char* name : {"../secret.html", "", "..", "/etc/passwd"})
        EXPECT_EQ(MediaUtils::LoadTemplate(name, ShownReport()), "") << name;
    // The plain name still reads, and neither the refused names nor this read make a message.
    EXPECT_EQ(MediaUtils::LoadTemplate("section.html", ShownReport()), "page");
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// Not a fixture test, so no application folder is set for testing and the template read is the
// program's own. It must hold all five placeholders and declare UTF-8.
TEST(SectionHTMLTemplate, TheShippedTemplateHoldsEveryPlaceholder) {
    const QString page = MediaUtils::LoadTemplate("section.html", ShownReport());
    for (const char* key : {"%DocumentTitle%", "%SectionNumber%", "%SectionName%", "%Progress%", "%Items%"})
        EXPECT_TRUE(page.contains(key)) << key;
    EXPECT_TRUE(page.contains("charset=\"utf-8\"", Qt::CaseInsensitive));
}

// Replacement is one pass over the text: text put in is not scanned again, "%Key %" does not
// match, and in "100%Key%%" only "%Key%" is replaced, which leaves the last percent sign.
TEST(SectionHTMLTemplate, ReplacingChangesEveryOccurrenceOnce) {
    QString t = "%Key% and %key% but not %Key %; 100%Key%%";
    // Replacing with "%Key%" itself turns "%key%" into "%Key%" and changes nothing else, which
    // shows the name matches in any letter case.
    MediaUtils::ReplaceInTemplate(t, "Key", "%Key%");
    EXPECT_EQ(t, "%Key% and %Key% but not %Key %; 100%Key%%");
    MediaUtils::ReplaceInTemplate(t, "Key", "v");
    EXPECT_EQ(t, "v and v but not %Key %; 100v%");
}

} // namespace
