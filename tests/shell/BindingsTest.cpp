/*
 * Checks how the program parses its control bindings text into a table keyed by section and key
 * joined with |, and looks a control's binding up by window, control name and array index.
 * Bindings come from ParseBindings or, on Event_Open, from Resources/field_bindings.txt beside the
 * program, and are read and written through GetBinding, SetBinding and ClearBinding on the app's
 * ControlBindings table. The file's text is kept across app objects, so the test that changes the
 * file forgets it with ForgetBindingsTextForTesting before and after.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/TextFile.h"
#include "framework/Window.h"
#include "shell/QuandrixApp.h"
#include "support/TestSupport.h"

namespace {

// The table as "key=value" texts in table order.
QStringList Entries(const framework::DictionaryPtr& table) {
    // ForEach gives the table order, so comparisons also check that a repeated key keeps its first
    // place.
    QStringList entries;
    table->ForEach([&](const QString& key, const QString& value) { entries << key + QLatin1Char('=') + value; });
    return entries;
}

} // namespace

TEST(ControlBindings, TheBindingsTextIsParsedLineByLine) {
    struct Case {
        const char* what;
        QString text;
        QStringList entries;
    };
    // Any of LF, CR LF or CR ends a line; a header runs to ] or to the line end, and a header line
    // never stores a value of its own.
    const QList<Case> cases = {
        {"LF line ends", "[wndText]\nedtText=Text\nchkRecordResponse=RecordResponse\n",
         {"wndText|edtText=Text", "wndText|chkRecordResponse=RecordResponse"}},
        {"CR LF line ends", "[wndText]\r\nedtText=Text\r\nchkRecordResponse=RecordResponse\r\n",
         {"wndText|edtText=Text", "wndText|chkRecordResponse=RecordResponse"}},
        {"CR line ends", "[wndText]\redtText=Text\rchkRecordResponse=RecordResponse",
         {"wndText|edtText=Text", "wndText|chkRecordResponse=RecordResponse"}},
        {"further = belong to the value", "[wndText]\na=b=c", {"wndText|a=b=c"}},
        {"an empty key or value, or no =, binds nothing", "[wndText]\na=\n=b\nplain line\n\n", {}},
        {"text after ] is ignored", "[wndSection] more = text\nx=y", {"wndSection|x=y"}},
        {"[] is the empty section", "[wndText]\n[]\nx=y", {"|x=y"}},
        {"lines before any header bind under the empty section", "x=y\n[wndText]\nx=z", {"|x=y", "wndText|x=z"}},
        {"a header without ] names the rest of its line", "[wndOdd\nx=y", {"wndOdd|x=y"}},
        {"a header line holding = stores nothing", "[wndA]=b\nx=y", {"wndA|x=y"}},
        {"the later of two equal keys wins; a repeated header continues its section",
         "[wndText]\nx=1\ny=2\n[wndRange]\nx=3\n[wndText]\nx=4", {"wndText|x=4", "wndText|y=2", "wndRange|x=3"}},
        {"spaces stay part of keys and values", "[wndText]\na = b", {"wndText|a = b"}},
        {"an empty text binds nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Entries(QuandrixApp::ParseBindings(c.text)), c.entries);
    }
}

TEST(ControlBindings, AControlIsLookedUpByWindowNameControlNameAndArrayIndex) {
    framework::WindowDesign design;
    // Two members of one control array, indexes 0 and 2, and a plain control of the same name with
    // no index.
    design.controls = {
        framework::Popup(QStringLiteral("popFontOption"), {0, 0, 10, 10}, {QStringLiteral("a")}).Index(0),
        framework::Popup(QStringLiteral("popFontOption"), {0, 0, 10, 10}, {QStringLiteral("a")}).Index(2),
        framework::Popup(QStringLiteral("popFontOption"), {0, 0, 10, 10}, {QStringLiteral("a")}),
    };
    framework::Window window(QStringLiteral("wndPrefs"), design);
    const framework::Control& member0 = *window.Find(QStringLiteral("popFontOption"), 0);
    const framework::Control& member2 = *window.Find(QStringLiteral("popFontOption"), 2);
    const framework::Control& single = *window.Find(QStringLiteral("popFontOption"));
    // An indexed member gets /index after its name; a control without index gets none.
    EXPECT_EQ(QuandrixApp::BindingKey(QStringLiteral("wndPrefs"), member0), QStringLiteral("wndPrefs|popFontOption/0"));
    EXPECT_EQ(QuandrixApp::BindingKey(QStringLiteral("wndPrefs"), member2), QStringLiteral("wndPrefs|popFontOption/2"));
    EXPECT_EQ(QuandrixApp::BindingKey(QStringLiteral("wndPrefs"), single), QStringLiteral("wndPrefs|popFontOption"));

    QuandrixApp app;
    app.ControlBindings = QuandrixApp::ParseBindings(
        QStringLiteral("[wndPrefs]\npopFontOption/0=FontA\npopFontOption=FontPlain\n"));
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndPrefs"), member0), QStringLiteral("FontA"));
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndPrefs"), single), QStringLiteral("FontPlain"));
    // Member 2 has no entry and does not fall back to the plain popFontOption entry; another
    // window's name finds nothing either.
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndPrefs"), member2), QString());
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndOther"), member0), QString());

    app.SetBinding(QStringLiteral("wndQuestionnaire"), member2, QStringLiteral("q1=choice"));
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndQuestionnaire"), member2), QStringLiteral("q1=choice"));
    app.ClearBinding(QStringLiteral("wndQuestionnaire"), member2);
    EXPECT_EQ(app.GetBinding(QStringLiteral("wndQuestionnaire"), member2), QString());
    // Clearing leaves the key in the table; only its value reads back empty.
    EXPECT_TRUE(app.ControlBindings->HasKey(QStringLiteral("wndQuestionnaire|popFontOption/2")));
}

TEST(ControlBindings, TheFileIsReadFromResourcesOnceAndAMissingFileBindsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const framework::FolderItem program(dir.path());
    ASSERT_TRUE(program.Child(QStringLiteral("Resources")).CreateAsFolder());
    const framework::FolderItem file = program.Child(QStringLiteral("Resources")).Child(QStringLiteral("field_bindings.txt"));
    framework::WriteTextAtomically(file, QStringLiteral("[wndText]\r\nedtText=Text\r\n"));
    // Points the program folder at the temporary one so Event_Open finds Resources there; the
    // empty path at the end resets it.
    framework::FolderItem::SetApplicationFolderForTesting(program.Path());
    // Drops any text an earlier test kept, so this app reads the file written above.
    QuandrixApp::ForgetBindingsTextForTesting();
    {
        QuandrixApp app;
        app.Event_Open();
        EXPECT_EQ(Entries(app.ControlBindings), QStringList({"wndText|edtText=Text"}));
        // Kept: a changed file counts from the next start.
        framework::WriteTextAtomically(file, QStringLiteral("[wndText]\nedtText=Other\n"));
        // Reading the bindings again after the file changed still gives the kept text.
        app.InitBindings();
        EXPECT_EQ(app.GetBinding(QStringLiteral("wndText|edtText")), QStringLiteral("Text"));
    }
    // Forgotten again so the next app, with the file deleted, reads afresh.
    QuandrixApp::ForgetBindingsTextForTesting();
    ASSERT_TRUE(file.Delete());
    {
        // Without the file (in a Resources folder beside the program) nothing is bound.
        QuandrixApp app;
        app.Event_Open();
        EXPECT_EQ(app.ControlBindings->Count(), 0);
    }
    framework::FolderItem::SetApplicationFolderForTesting(QString());
    QuandrixApp::ForgetBindingsTextForTesting();
}
