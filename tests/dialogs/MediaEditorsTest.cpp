// The picture, pick-image and video item editors: their designs, enabling rules,
// the media they copy into the document and keep, Save and Cancel, and
// items made in them shown by a test run.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QImage>
#include <QTest>
#include <memory>

#include "ItemEditorFixture.h"
#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "document/qItem.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MoviePlayer.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "item_editors/wndPickImage.h"
#include "item_editors/wndPicture.h"
#include "item_editors/wndVideo.h"
#include "runtime/RunDriver.h"
#include "runtime/wndQuestionnaire.h"
#include "shell/IntegerField.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"

using framework::Control;
using framework::DictionaryPtr;
using framework::FolderItem;
using framework::MovieInfo;
using framework::TestChooser;
using framework::TestMedia;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;
using namespace itemeditortest;
using testsupport::ShownReport;

namespace {

const QString kPicture = QStringLiteral("Picture");
const QString kVideo = QStringLiteral("Video");
const QString kPickImage = QStringLiteral("Pick Image Question");

// Clicks into a text field, selects its text and types text in its place, key by key.
void Retype(framework::TextField* field, const QString& text) {
    // The click gives the field focus, and Ctrl+A selects its whole text, so the typed keys
    // replace it instead of adding to it. keyClicks sends each character as its own key event, so
    // the field's own key handling sees every key, as an author's typing would.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The program with a document of one section in a folder "Survey"; the pictures
// and clips the author chooses lie in a folder "chosen" beside it.
class MediaEditors : public WithChosenMedia<ItemEditorTest> {
protected:
    // The folders in the document's location where the editors put their copies; tests list them
    // with Names to see which copies were made or removed.
    FolderItem Images() const { return doc->location.Child(MediaUtils::kImages); }
    FolderItem Videos() const { return doc->location.Child(MediaUtils::kVideos); }

    // Creates an item of the kind in its editor run by script.
    bool Create(const QString& kind, std::function<void(WindowDriver&)> script) {
        // The script is registered for the editor's class before item->Create opens that editor,
        // so the script runs inside it. The bool is what Create reports: the tests expect true
        // after Save or Return and false after Cancel or Escape.
        ScriptWindow(ItemKinds::EditorClass(kind), std::move(script));
        // Each call replaces the fixture's item with a new one built for the section but not
        // inserted into it; a test that needs the item in the section inserts it itself.
        item = std::make_shared<qItem>(section.get());
        return item->Create(kind);
    }
    // Edits item in its editor run by script.
    bool Edit(std::function<void(WindowDriver&)> script) {
        // The editor class comes from the item's own ItemType, so a stored Picture, Video or Pick
        // Image item gets its matching editor and script.
        ScriptWindow(ItemKinds::EditorClass(item->ItemType), std::move(script));
        return item->Edit();
    }
    // An item of the kind with these settings, in the section.
    // Keys an item always holds are added when settings lack them.
    void Stored(const QString& kind, const DictionaryPtr& settings) {
        // ItemType is written into the caller's dictionary itself, not a copy, before
        // FromDictionary reads it, so the new item takes the kind from its settings.
        settings->SetValue(QStringLiteral("ItemType"), kind);
        const bool question = kind == kPickImage;
        // The key that holds each kind's description: "picture" for a Picture, "video" for a
        // Video, and "QuestionText" for any other kind, which here means a Pick Image Question.
        const QString description = kind == kPicture ? QStringLiteral("picture") : kind == kVideo ? QStringLiteral("video") : QStringLiteral("QuestionText");
        // Only missing keys are filled, so values the caller gave win. For example,
        // Stored(kPicture, {picture: old.jpg, LoadFileByName, FileName}) gains RecordResponse
        // FALSE and ColumnName "c" and keeps old.jpg; only a Pick Image Question gets
        // RecordResponse TRUE.
        for (const auto& [key, value] : {std::pair{description, QString()},
                                         {QStringLiteral("RecordResponse"), question ? QStringLiteral("TRUE") : QStringLiteral("FALSE")},
                                         {QStringLiteral("ColumnName"), QStringLiteral("c")}})
            if (!settings->HasKey(key)) settings->SetValue(key, value);
        item = std::make_shared<qItem>(section.get());
        item->FromDictionary(settings);
        // Inserting at Items.size() appends the item after any items already in the section.
        section->InsertItem(section->Items.size(), item);
    }

    // The current item's live settings; tests copy them by value before editing, so they can
    // compare the result after Save or Cancel.
    const DictionaryPtr& Settings() const { return item->GetSettings(); }

    // The item made by the last Create or Stored; Edit and Settings always act on this one.
    std::shared_ptr<qItem> item;
};

// ---- Designs ---------------------------------------------------------------------------

// Where the controls lie and whether their captions show whole: the window
// layout test.
TEST_F(MediaEditors, EachWindowIsBuiltAsDesigned) {
    // One control's expected state in a freshly built window, found by its object name.
    struct Place {
        const char* name;
        const char* caption; // buttons and check boxes; nullptr: no caption to check
        bool enabled;
        bool visible;
        // Compared only when the control is a check box; other controls ignore it.
        bool checked; // check boxes
    };
    struct Case {
        // A factory, so each case builds its own window, which the unique_ptr destroys when that
        // case's loop pass ends.
        std::function<std::unique_ptr<framework::Window>()> make;
        const char* title;
        QList<Place> places;
    };
    // Save starts disabled in the Picture and Video designs but enabled in the Pick Image design.
    // chkRecordResponse is hidden in all three, and only its caption and its initial value differ
    // between them.
    const QList<Case> cases = {
        {[] { return std::make_unique<wndPicture>(); }, "Picture",
         {{"btnOK", "Save", false, true, false},
          {"btnDiscard", "Cancel", true, true, false},
          {"btnSelect", "Select Picture File...", true, true, false},
          {"chkRecordResponse", "RECORD", true, false, false},
          {"thePicture", nullptr, true, true, false},
          {"chkLoadFileByName", "Load image file by name:", true, true, false},
          {"edtFileName", nullptr, false, true, false}}},
        {[] { return std::make_unique<wndVideo>(); }, "Video",
         {{"btnOK", "Save", false, true, false},
          {"btnDiscard", "Cancel", true, true, false},
          {"btnSelect", "Select Media File...", true, true, false},
          {"theMovie", nullptr, true, true, false},
          {"chkPlayAuto", "Play automatically", true, true, true},
          {"chkShowControls", "Show controls", true, true, false},
          {"chkLoop", "Loop", true, true, false},
          {"chkRecordResponse", "IGNORE", true, false, false},
          {"edtHeight", nullptr, true, true, false},
          {"edtWidth", nullptr, true, true, false},
          {"chkRequired", "Required for completion", true, true, false},
          {"chkContinue", "Continue after playing", true, true, false},
          {"chkAudioOnly", "Audio Only", true, true, false},
          {"edtFileName", nullptr, false, true, false},
          {"chkLoadFileByName", "Load media file by name:", true, true, false}}},
        {[] { return std::make_unique<wndPickImage>(); }, "Pick Image Question",
         {{"btnOK", "Save", true, true, false},
          {"btnDiscard", "Cancel", true, true, false},
          {"btnAdd", "Add...", true, true, false},
          {"btnDelete", "Delete", true, true, false},
          {"edtColumnName", nullptr, true, true, false},
          {"chkRecordResponse", "RECORD", true, false, true},
          {"edtQuestion", nullptr, true, true, false},
          {"lstOptions", nullptr, true, true, false}}},
    };
    // SCOPED_TRACE labels each failure with the window title, and inside it with the control name,
    // so a failing row in the table can be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<framework::Window> w = c.make();
        EXPECT_EQ(w->Title(), QString::fromLatin1(c.title));
        for (const Place& p : c.places) {
            SCOPED_TRACE(p.name);
            Control* control = w->Find(QString::fromLatin1(p.name));
            // ASSERT_NE ends the whole test, not just this case, so if one control is missing, the
            // windows after it are not checked.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Enabled(), p.enabled);
            // This checks the visibility flag in the design rather than whether the control shows
            // on screen; the window built here is never shown.
            EXPECT_EQ(control->Design().visible, p.visible);
            // Caption and check state are read only for push buttons and check boxes; controls of
            // other classes skip both checks, so their nullptr captions are never read.
            if (auto* b = dynamic_cast<framework::PushButton*>(control)) EXPECT_EQ(b->Caption(), QString::fromLatin1(p.caption));
            if (auto* b = dynamic_cast<framework::CheckBox*>(control)) {
                EXPECT_EQ(b->Caption(), QString::fromLatin1(p.caption));
                EXPECT_EQ(b->Value(), p.checked);
            }
        }
    }
    // Defaults the table cannot express: the width field is an IntegerField, the size starts at
    // 320 by 240, and the preview player has a controller.
    wndVideo video;
    EXPECT_NE(dynamic_cast<IntegerField*>(video.Find(QStringLiteral("edtWidth"))), nullptr);
    EXPECT_EQ(video.Get<framework::TextField>(QStringLiteral("edtWidth"))->Text(), QStringLiteral("320"));
    EXPECT_EQ(video.Get<framework::TextField>(QStringLiteral("edtHeight"))->Text(), QStringLiteral("240"));
    EXPECT_TRUE(video.Get<framework::MoviePlayer>(QStringLiteral("theMovie"))->HasController());
    wndPickImage pick;
    auto* options = pick.Get<framework::Listbox>(QStringLiteral("lstOptions"));
    // The option list has three columns, and only the Image column can't be edited in place; its
    // cells come only from Add.
    EXPECT_EQ(options->ColumnCount(), 3);
    EXPECT_EQ(QStringList({options->Heading(0), options->Heading(1), options->Heading(2)}),
              QStringList({"Image", "Value", "Caption"}));
    EXPECT_EQ(QList<bool>({options->ColumnEditable(0), options->ColumnEditable(1), options->ColumnEditable(2)}),
              QList<bool>({false, true, true}));
}

// ---- Picture ----------------------------------------------------------------------------

TEST_F(MediaEditors, PictureSaveFollowsThePictureOrANameWithItsBox) {
    // choose queues a picture and pushes Select; byName is the final state of the box; fileName is
    // typed while the box is on; saveEnabled is the expected state of Save after a tick.
    struct Case {
        const char* name;
        bool choose;
        bool byName;
        const char* fileName;
        bool saveEnabled;
    };
    // Save needs either a chosen picture, or the box together with a non-empty name. In the case
    // "a name without its box", the name is typed while the box is on and the box is then cleared:
    // the disabled field keeps cat.jpg, but Save stays off.
    const Case cases[] = {
        {"nothing", false, false, "", false},
        {"box without a name", false, true, "", false},
        {"box and a name", false, true, "cat.jpg", true},
        {"a name without its box", false, false, "cat.jpg", false},
        {"a picture", true, false, "", true},
    };
    const FolderItem file = PictureFile(QStringLiteral("cat.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queued file is taken by the chooser only when Select is pushed, so it is queued only
        // in the case that pushes Select.
        if (c.choose) TestChooser().QueueOpenFile(file);
        ASSERT_FALSE(Create(kPicture, [&](WindowDriver& d) {
            EXPECT_FALSE(Enabled(d, "btnOK"));
            Tick();
            EXPECT_FALSE(Enabled(d, "btnOK"));
            if (c.choose) d.Push("btnSelect");
            // The name field starts disabled in the design, so the box is turned on first to allow
            // typing; the box is set to the case's state afterwards.
            d.Check("chkLoadFileByName", true);
            EXPECT_TRUE(Enabled(d, "edtFileName"));
            d.Type("edtFileName", QString::fromLatin1(c.fileName));
            d.Check("chkLoadFileByName", c.byName);
            EXPECT_EQ(Enabled(d, "edtFileName"), c.byName);
            // The field keeps its text when clearing the box disables it.
            EXPECT_EQ(Get<framework::TextField>(d, "edtFileName")->Text(), QString::fromLatin1(c.fileName));
            // The enabling rule is checked only after a tick, when Save has been updated to match
            // the controls.
            Tick();
            EXPECT_EQ(Enabled(d, "btnOK"), c.saveEnabled);
            // Cancel makes Create return false, which the ASSERT_FALSE around it expects for every
            // case, even those that could save.
            d.Push("btnDiscard");
        }));
    }
}

TEST_F(MediaEditors, AChosenPictureIsCopiedAsJpegAndPreviewedAndEveryCopyStays) {
    // The copy's name is lowercased, a space becomes an underscore and the extension becomes .jpg,
    // so "Red Car.png" gives red_car.jpg. "Red-car.png" keeps its hyphen and gives red-car.jpg, a
    // different name, so no number is added.
    const FolderItem big = PictureFile(QStringLiteral("Red Car.png"), 720, 300, Qt::red);
    const FolderItem small = PictureFile(QStringLiteral("Red-car.png"), 100, 50);
    TestChooser().QueueOpenFile(big);
    TestChooser().QueueOpenFile(small);
    ASSERT_TRUE(Create(kPicture, [&](WindowDriver& d) {
        auto* canvas = Get<framework::Canvas>(d, "thePicture");
        d.Push("btnSelect");
        EXPECT_EQ(canvas->HelpTag(), QStringLiteral("red_car.jpg"));
        // The preview halves the 720 by 300 picture to 360 by 150, keeping its proportions, while
        // the stored copy keeps its full size. The 100 by 50 picture is shown at its own size.
        EXPECT_EQ(canvas->Backdrop().size(), QSize(360, 150));
        EXPECT_TRUE(Images().Child("red_car.jpg").Exists());
        EXPECT_EQ(QImage(Images().Child("red_car.jpg").Path(), "JPEG").size(), QSize(720, 300));
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        d.Push("btnSelect");
        EXPECT_EQ(canvas->HelpTag(), QStringLiteral("red-car.jpg"));
        EXPECT_EQ(canvas->Backdrop().size(), QSize(100, 50));
        // Return acts as Save, so Create returns true and the item names the second copy.
        d.PressReturn();
    }));
    EXPECT_EQ(Settings()->Value("picture"), QStringLiteral("red-car.jpg"));
    EXPECT_EQ(Settings()->Value("LoadFileByName"), QStringLiteral("FALSE"));
    EXPECT_EQ(Settings()->Value("FileName"), QString());
    EXPECT_EQ(Settings()->Value("RecordResponse"), QStringLiteral("FALSE"));
    EXPECT_EQ(item->Description, QStringLiteral("red-car.jpg"));
    // The first copy stays, though nothing names it.
    EXPECT_EQ(Names(Images()), QStringList({"red-car.jpg", "red_car.jpg"}));
    // Neither choice raised a message.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaEditors, PictureCancelKeepsItsCopiesAndAFileThatIsNoPictureChangesNothing) {
    // Messages from this setup go into its own Report, so TakeMessages afterwards holds only what
    // the editor raised.
    framework::Report setup;
    const FolderItem old = PictureFile(QStringLiteral("old.png"));
    // A nil FolderItem from AcquireAsset means nothing was copied; otherwise old.png is copied in
    // as old.jpg, so choosing old.png again in the editor must take a new name.
    ASSERT_FALSE(MediaUtils::AcquireAsset(doc.get(), old, MediaUtils::kImages, QString(), setup).IsNil());
    Stored(kPicture, testsupport::Dict({{"picture", "old.jpg"}, {"LoadFileByName", "FALSE"}, {"FileName", ""}}));
    const framework::Dictionary before = *Settings();
    const FolderItem text = Chosen("notes.png");
    // A file with a picture's extension that holds text, so the editor's attempt to open it as an
    // image fails.
    WriteBytes(text, "not a picture");
    // The chooser hands the queued files out in order: old.png to the first Select, notes.png to
    // the second.
    TestChooser().QueueOpenFile(old);
    TestChooser().QueueOpenFile(text);
    ASSERT_FALSE(Edit([&](WindowDriver& d) {
        auto* canvas = Get<framework::Canvas>(d, "thePicture");
        EXPECT_EQ(canvas->HelpTag(), QStringLiteral("old.jpg"));
        d.Push("btnSelect");
        // old.jpg is taken, so the new copy is numbered old_2.jpg.
        EXPECT_EQ(canvas->HelpTag(), QStringLiteral("old_2.jpg"));
        // The preview is kept so the check after the failed second choice can show that the
        // picture on screen did not change.
        const QImage shown = canvas->Backdrop();
        d.Push("btnSelect");
        EXPECT_EQ(canvas->HelpTag(), QStringLiteral("old_2.jpg"));
        EXPECT_EQ(canvas->Backdrop(), shown);
        // Escape cancels, so Edit returns false.
        d.PressEscape();
    }));
    // One message, written as title and text joined by " | ", for the file that is no picture.
    EXPECT_EQ(TakeMessages(), QStringList({"Cannot Open Picture | Error attempting to open the image file: notes.png"}));
    // Cancel leaves the settings as stored, although the preview had moved to old_2.jpg.
    EXPECT_EQ(*Settings(), before);
    // The copy made during the cancelled editing stays, and the file that is no picture left no
    // copy.
    EXPECT_EQ(Names(Images()), QStringList({"old.jpg", "old_2.jpg"}));
    // Neither the choice nor Cancel marked the document as changed.
    EXPECT_FALSE(doc->Dirty);
}

TEST_F(MediaEditors, APictureItemOpensAsStoredAndSavesUnchangedByteForByte) {
    struct Case {
        const char* name;
        DictionaryPtr settings;
        bool fieldEnabled;
        // 240 by 160 is the placeholder for a copy that is missing; {0, 0} means the preview shows
        // no picture at all.
        QSize preview; // the missing picture's placeholder, or nothing
    };
    // "by name" has an empty picture but the box on, so its field is enabled and Save is allowed.
    // "a copy that has gone" names gone.jpg, which is not in Images, so the preview shows the
    // placeholder; it also keeps a FileName with the box off.
    const Case cases[] = {
        {"by name", testsupport::Dict({{"picture", ""}, {"LoadFileByName", "TRUE"}, {"FileName", "<row.pic>\\t.jpg"},
                                        {"RecordResponse", "FALSE"}, {"WindowTitle", "Picture"}}),
         true, {0, 0}},
        {"a copy that has gone", testsupport::Dict({{"picture", "gone.jpg"}, {"LoadFileByName", "FALSE"},
                                                     {"FileName", "x.jpg"}, {"RecordResponse", "FALSE"}}),
         false, {240, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored(kPicture, c.settings);
        const framework::Dictionary before = *Settings();
        ASSERT_TRUE(Edit([&](WindowDriver& d) {
            EXPECT_EQ(Enabled(d, "edtFileName"), c.fieldEnabled);
            EXPECT_EQ(Get<framework::Canvas>(d, "thePicture")->Backdrop().size(), c.preview);
            Tick();
            EXPECT_TRUE(Enabled(d, "btnOK"));
            d.Push("btnOK");
        }));
        // Save writes WindowTitle "Picture": the first case already holds it, and the second gains
        // it. Every other key keeps its stored value.
        framework::Dictionary expected = before;
        expected.SetValue(QStringLiteral("WindowTitle"), QStringLiteral("Picture"));
        EXPECT_EQ(*Settings(), expected);
        // Keys are compared as well, so the stored keys must keep their order.
        EXPECT_EQ(Settings()->Keys(), expected.Keys());
    }
    // Opening and saving a stored item made no copy: Images is either absent or empty.
    EXPECT_FALSE(Images().Exists() && !Names(Images()).isEmpty());
}

// ---- Video ------------------------------------------------------------------------------

TEST_F(MediaEditors, VideoPlaybackBoxesNeverBothOffAndLoopReachesThePreview) {
    // Sets one playback box and then gives the expected state of both boxes afterwards.
    struct Step {
        const char* box;
        bool on;
        bool playAuto, showControls;
    };
    // Tracing from the design (Play on, Controls off): Play off turns Controls on; Play on leaves
    // both on; Controls off gives Play on and Controls off; Play off turns Controls back on;
    // Controls off turns Play back on. Clearing one box turns the other on whenever both would be
    // off.
    const Step steps[] = {
        {"chkPlayAuto", false, false, true}, {"chkPlayAuto", true, true, true},  {"chkShowControls", false, true, false},
        {"chkPlayAuto", false, false, true}, {"chkShowControls", false, true, false},
    };
    const FolderItem clip = ClipFile(QStringLiteral("clip.avi"), MovieInfo{640, 480, 5000, true});
    TestChooser().QueueOpenFile(clip);
    ASSERT_FALSE(Create(kVideo, [&](WindowDriver& d) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.box) + (s.on ? " on" : " off"));
            d.Check(QString::fromLatin1(s.box), s.on);
            EXPECT_EQ(Get<framework::CheckBox>(d, "chkPlayAuto")->Value(), s.playAuto);
            EXPECT_EQ(Get<framework::CheckBox>(d, "chkShowControls")->Value(), s.showControls);
        }
        // The clip is chosen only after the boxes, so the Loop box is tried on a player that has a
        // movie loaded.
        d.Push("btnSelect");
        auto* player = Get<framework::MoviePlayer>(d, "theMovie");
        d.Check("chkLoop", true);
        EXPECT_TRUE(player->Looping());
        // Check returns the driver, so these three calls chain.
        d.Check("chkRequired", true).Check("chkContinue", true).Check("chkAudioOnly", true);
        d.Check("chkLoop", false);
        EXPECT_FALSE(player->Looping());
        // The preview is not playing here, although Play automatically is still on.
        EXPECT_FALSE(player->Playing());
        d.Push("btnDiscard");
    }));
    // The test engine recorded only the open and the two loop changes; the Required, Continue and
    // Audio Only boxes sent it no requests.
    EXPECT_EQ(TestMedia().PlaybackRequests(), QStringList({"clip.avi: open", "clip.avi: loop on", "clip.avi: loop off"}));
}

TEST_F(MediaEditors, ChosenClipsSetTheSizeAndEveryCopyStays) {
    const FolderItem sound = ClipFile(QStringLiteral("Bird Song.aiff"), MovieInfo{0, 0, 3000, false});
    const FolderItem video = ClipFile(QStringLiteral("ball.avi"), MovieInfo{640, 480, 5000, true});
    // A file named ball.mov already lies in Videos, so the copy of ball.avi must take the next
    // free name.
    WriteBytes(Videos().Child("ball.mov"), "taken");
    TestChooser().QueueOpenFile(sound);
    TestChooser().QueueOpenFile(video);
    ASSERT_TRUE(Create(kVideo, [&](WindowDriver& d) {
        auto* player = Get<framework::MoviePlayer>(d, "theMovie");
        Tick();
        EXPECT_FALSE(Enabled(d, "btnOK"));
        d.Push("btnSelect");
        // "Bird Song.aiff" is copied as bird_song.aif; a sound ticks Audio Only, keeps the width
        // at 320 and sets the height to 0, and both fields stay enabled.
        EXPECT_EQ(player->HelpTag(), QStringLiteral("bird_song.aif"));
        EXPECT_EQ(player->MovieFile(), sound);
        EXPECT_TRUE(Get<framework::CheckBox>(d, "chkAudioOnly")->Value());
        EXPECT_EQ(Get<framework::TextField>(d, "edtWidth")->Text(), QStringLiteral("320"));
        EXPECT_EQ(Get<framework::TextField>(d, "edtHeight")->Text(), QStringLiteral("0"));
        EXPECT_TRUE(Enabled(d, "edtWidth"));
        EXPECT_TRUE(Enabled(d, "edtHeight"));
        Tick();
        EXPECT_TRUE(Enabled(d, "btnOK"));
        d.Push("btnSelect");
        // The clip becomes ball_2.mov because ball.mov is taken; its 640 by 480 fills the size
        // fields, and Audio Only is cleared again.
        EXPECT_EQ(player->HelpTag(), QStringLiteral("ball_2.mov"));
        EXPECT_FALSE(Get<framework::CheckBox>(d, "chkAudioOnly")->Value());
        EXPECT_EQ(Get<framework::TextField>(d, "edtWidth")->Text(), QStringLiteral("640"));
        EXPECT_EQ(Get<framework::TextField>(d, "edtHeight")->Text(), QStringLiteral("480"));
        EXPECT_TRUE(Enabled(d, "edtWidth"));
        d.Push("btnOK");
    }));
    const QStringList keys = {"video", "PlayAuto", "ShowControls", "Loop", "Required", "ContinueOnComplete", "Width",
                              "Height", "FileName", "LoadFileByName", "RecordResponse"};
    const QStringList values = {"ball_2.mov", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE", "640", "480", "", "FALSE", "FALSE"};
    // Saving a new item writes no AudioOnly key; a stored item's AudioOnly is kept, as the
    // byte-for-byte test shows.
    EXPECT_FALSE(Settings()->HasKey("AudioOnly"));
    // The key name is streamed with any failure, so a mismatch names the key.
    for (qsizetype i = 0; i < keys.size(); ++i) EXPECT_EQ(Settings()->Value(keys[i]), values[i]) << keys[i].toStdString();
    EXPECT_EQ(item->Description, QStringLiteral("ball_2.mov"));
    // The copy holds the bytes "clip", although its extension changed from .avi to .mov.
    EXPECT_EQ(ReadBytes(Videos().Child("ball_2.mov")), "clip");
    // The sound chosen first stays, though nothing names it.
    EXPECT_EQ(Names(Videos()), QStringList({"ball.mov", "ball_2.mov", "bird_song.aif"}));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// The real media engine: the example's clip (an AVI file of 160 by 120, whose
// size the engine tells only with its first picture) fills in its size, and a
// sound (a file without pictures) ticks "Audio Only". Whatever was found, the
// author types another size into the fields, key by key.
TEST_F(MediaEditors, ARealClipGivesItsSizeARealSoundTicksAudioOnlyAndTheSizeStaysTheAuthors) {
    // The real engine replaces the test engine for this test only; where the engine can't run, the
    // test is skipped and the reason is reported.
    framework::MediaSeam::Install(std::make_unique<framework::RealMedia>());
    if (!framework::MediaSeam::Get().MultimediaUsable())
        GTEST_SKIP() << "the media engine is not usable here: "
                     << framework::MediaSeam::Get().MultimediaProblem().toStdString();
    const FolderItem ball(documenttest::kExample + QStringLiteral("/Videos/ball.avi"));
    // The sound file is found relative to the test fixtures and its path is cleaned.
    const FolderItem beep(QDir::cleanPath(testsupport::FixturePath(QStringLiteral("../../document/data/media/beep.wav"))));
    ASSERT_TRUE(ball.IsFile());
    ASSERT_TRUE(beep.IsFile());
    // beep.wav is handed to the first Select, and ball.avi to the second.
    TestChooser().QueueOpenFile(beep);
    TestChooser().QueueOpenFile(ball);
    // The engine may answer after the choice: long enough for it to give up.
    const int answered = 2 * (framework::RealMedia::kOpenTimeoutMs + framework::RealMedia::kFirstPictureWaitMs);
    ASSERT_TRUE(Create(kVideo, [&](WindowDriver& d) {
        auto* audioOnly = Get<framework::CheckBox>(d, "chkAudioOnly");
        auto* width = Get<framework::TextField>(d, "edtWidth");
        auto* height = Get<framework::TextField>(d, "edtHeight");
        d.Push("btnSelect");
        // qWaitFor returns false once the time runs out; EXPECT records that failure but lets the
        // script go on, so Cancel-free steps still run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return audioOnly->Value(); }, answered));
        EXPECT_EQ(width->Text(), QStringLiteral("320"));
        EXPECT_EQ(height->Text(), QStringLiteral("0"));
        // Typing after the sound's answer sets the height; Audio Only is then cleared by hand and
        // the width retyped, so the second choice starts from values the author chose.
        Retype(height, QStringLiteral("180"));
        EXPECT_EQ(height->Text(), QStringLiteral("180"));
        d.Check("chkAudioOnly", false);
        Retype(width, QStringLiteral("400"));
        EXPECT_EQ(width->Text(), QStringLiteral("400"));

        d.Push("btnSelect");
        // The wait ends when the clip's answer overwrites the 400 the author typed, proving a
        // found size replaces earlier typing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return width->Text() != QStringLiteral("400"); }, answered));
        EXPECT_EQ(width->Text(), QStringLiteral("160"));
        EXPECT_EQ(height->Text(), QStringLiteral("120"));
        EXPECT_FALSE(audioOnly->Value());
        // Typing after the clip's answer wins: the saved size is 160 by 90.
        Retype(height, QStringLiteral("90"));
        EXPECT_EQ(height->Text(), QStringLiteral("90"));
        Tick();
        d.Push("btnOK");
    }));
    // ball.avi is stored as ball.mov, while beep.wav keeps its name and extension, and both copies
    // stay.
    EXPECT_EQ(Settings()->Value("video"), QStringLiteral("ball.mov"));
    EXPECT_EQ(Settings()->Value("Width"), QStringLiteral("160"));
    EXPECT_EQ(Settings()->Value("Height"), QStringLiteral("90"));
    EXPECT_EQ(Names(Videos()), QStringList({"ball.mov", "beep.wav"}));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaEditors, AClipThatCannotBeOpenedIsTakenBackWithItsNote) {
    // The three ways a chosen clip fails. An at-once refusal says "Examine", a later refusal says
    // "Open", and the pipe fails before the engine sees it.
    enum class Bad { RefusedAtOnce, RefusedLater, Pipe };
    struct Case {
        const char* name;
        Bad bad;
        const char* message;
    };
    const Case cases[] = {
        {"refused at once", Bad::RefusedAtOnce, "Cannot Examine Video | Error attempting to open the file: bad.mov"},
        {"refused later", Bad::RefusedLater, "Cannot Open Video | Error attempting to open the file: bad.mov"},
        // Never handed to the engine, which would wait on it for ever.
        {"a named pipe", Bad::Pipe, "Cannot Examine Video | Error attempting to open the file: pipe.mov"},
    };
    const FolderItem good = ClipFile(QStringLiteral("good.mov"), MovieInfo{320, 200, 1000, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no copies, so the later check of Videos sees only this case's
        // files.
        QDir(Videos().Path()).removeRecursively();
        FolderItem bad;
        if (c.bad == Bad::Pipe) {
            bad = Chosen(QStringLiteral("pipe.mov"));
            // mkfifo makes a named pipe readable and writable only by its owner at the chosen
            // path; the test stops here if it can't be made.
            ASSERT_EQ(::mkfifo(QFile::encodeName(bad.Path()).constData(), 0600), 0);
        } else {
            // No clip description is given; the third argument is true only for the case refused
            // later.
            bad = ClipFile(QStringLiteral("bad.mov"), std::nullopt, c.bad == Bad::RefusedLater);
        }
        TestChooser().QueueOpenFile(good);
        TestChooser().QueueOpenFile(bad);
        ASSERT_FALSE(Create(kVideo, [&](WindowDriver& d) {
            auto* player = Get<framework::MoviePlayer>(d, "theMovie");
            d.Push("btnSelect");
            // A width typed after the good clip, so the check afterwards can show the failed
            // choice did not reset it.
            d.Type("edtWidth", QStringLiteral("200"));
            d.Push("btnSelect");
            // The test engine answers every open still waiting, so the case refused later fails at
            // this point, before the checks.
            TestMedia().AnswerWaitingMovies();
            EXPECT_EQ(player->HelpTag(), QStringLiteral("good.mov"));
            EXPECT_EQ(player->MovieFile(), good);
            EXPECT_EQ(Get<framework::TextField>(d, "edtWidth")->Text(), QStringLiteral("200"));
            // The bad clip left no copy, and the good clip stays loaded with the author's width.
            EXPECT_EQ(Names(Videos()), QStringList({"good.mov"}));
            d.Push("btnDiscard");
        }));
        // Exactly one message for each case, naming the bad file.
        EXPECT_EQ(TakeMessages(), QStringList({QString::fromLatin1(c.message)}));
        // Cancel keeps the copy of the good clip; the refused one left none.
        EXPECT_EQ(Names(Videos()), QStringList({"good.mov"}));
    }
}

TEST_F(MediaEditors, AVideoItemOpensAsStoredAndSavesUnchangedByteForByte) {
    // A sound placed straight into Videos and described to the test engine, so a stored item
    // naming it loads a movie without any copying.
    WriteBytes(Videos().Child("song.mp3"), "sound");
    TestMedia().DescribeMovie(Videos().Child("song.mp3"), MovieInfo{0, 0, 1000, false});
    struct Case {
        const char* name;
        DictionaryPtr settings;
        bool fieldEnabled;
        bool looping;
        bool movie;
    };
    // The first case holds every key; the second has only a few, including a negative width, and
    // names a copy that is missing, so the player has no movie loaded.
    const Case cases[] = {
        {"a sound, looping", testsupport::Dict({{"video", "song.mp3"}, {"PlayAuto", "FALSE"}, {"ShowControls", "TRUE"},
                                                 {"Loop", "TRUE"}, {"RecordResponse", "FALSE"}, {"Height", "0"},
                                                 {"Width", "320"}, {"Required", "TRUE"}, {"ContinueOnComplete", "FALSE"},
                                                 {"AudioOnly", "TRUE"}, {"FileName", ""}, {"LoadFileByName", "FALSE"}}),
         false, true, true},
        {"by name, the copy gone", testsupport::Dict({{"video", "gone.mov"}, {"LoadFileByName", "TRUE"},
                                                       {"FileName", "<row.clip>"}, {"Width", "-5"}}),
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored(kVideo, c.settings);
        const framework::Dictionary before = *Settings();
        ASSERT_TRUE(Edit([&](WindowDriver& d) {
            auto* player = Get<framework::MoviePlayer>(d, "theMovie");
            EXPECT_EQ(Enabled(d, "edtFileName"), c.fieldEnabled);
            EXPECT_EQ(player->Looping(), c.looping);
            EXPECT_EQ(player->MovieFile().IsNil(), !c.movie);
            EXPECT_TRUE(Enabled(d, "edtWidth"));
            Tick();
            EXPECT_TRUE(Enabled(d, "btnOK"));
            d.Push("btnOK");
        }));
        // Only the keys of the window's own controls a stored item lacked are added.
        before.ForEach([&](const QString& key, const QString& value) {
            EXPECT_EQ(Settings()->Value(key), key == "WindowTitle" ? QStringLiteral("Video") : value) << key.toStdString();
        });
        // The stored keys come first, in their stored order; any key Save adds comes after them.
        EXPECT_EQ(Settings()->Keys().mid(0, before.Count()), before.Keys());
    }
}

// ---- Pick image ---------------------------------------------------------------------------

TEST_F(MediaEditors, PickImageSaveNeedsTwoOptionsATitleAndAQuestionAndDeleteARow) {
    struct Case {
        const char* name;
        int rows;
        const char* column;
        const char* question;
        bool saveEnabled;
    };
    // Save needs two options, a non-empty column name and a non-empty question. A question of one
    // space counts as not empty, so the case "a blank question" may be saved.
    const Case cases[] = {
        {"complete", 2, "pet", "Which?", true},  {"one option", 1, "pet", "Which?", false},
        {"no title", 3, "", "Which?", false},    {"no question", 2, "pet", "", false},
        {"a blank question", 2, "pet", " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(Create(kPickImage, [&](WindowDriver& d) {
            auto* list = Get<framework::Listbox>(d, "lstOptions");
            // Rows are added to the list directly, not through Add, so no picture is copied.
            for (int r = 0; r < c.rows; ++r) list->AddCells({"a.jpg", QString::number(r + 1), "a"});
            d.Type("edtColumnName", QString::fromLatin1(c.column)).Type("edtQuestion", QString::fromLatin1(c.question));
            EXPECT_TRUE(Enabled(d, "btnOK")); // the design's until the first tick
            Tick();
            EXPECT_EQ(Enabled(d, "btnOK"), c.saveEnabled);
            // After the first tick Delete follows the selection: it is off with no row selected
            // and on once a row is selected, though the design enables it.
            EXPECT_FALSE(Enabled(d, "btnDelete"));
            d.Select("lstOptions", 0);
            Tick();
            EXPECT_TRUE(Enabled(d, "btnDelete"));
            d.Push("btnDiscard");
        }));
    }
}

TEST_F(MediaEditors, AddedPicturesAreCopiedAndNumberedAboveTheLargestValue) {
    const FolderItem car = PictureFile(QStringLiteral("red car.png"));
    // The same picture is queued for all four Adds.
    for (int i = 0; i < 4; ++i) TestChooser().QueueOpenFile(car);
    ASSERT_TRUE(Create(kPickImage, [&](WindowDriver& d) {
        auto* list = Get<framework::Listbox>(d, "lstOptions");
        d.Push("btnAdd");
        EXPECT_TRUE(Images().Child("red_car.jpg").Exists());
        d.Push("btnAdd");
        d.Push("btnAdd");
        // Tracing the Adds: red_car.jpg gets value 1, red_car_2.jpg value 2, red_car_3.jpg value
        // 3. The caption defaults to the copy's name without its extension, and an Add leaves no
        // row selected.
        EXPECT_EQ(list->Row(1), QStringList({"red_car_2.jpg", "2", "red_car_2"}));
        EXPECT_EQ(list->ListIndex(), -1);
        d.Select("lstOptions", 0);
        // Deleting row 0 removes red_car.jpg from the list, but its file stays until the editor is
        // left.
        d.Push("btnDelete");
        d.Push("btnDelete"); // nothing selected any more: nothing happens
        // The fourth copy is numbered red_car_4.jpg, since red_car.jpg still exists. It gets value
        // 4, one above the largest value 3, though value 1 is now free.
        d.Push("btnAdd");
        d.EditCell("lstOptions", 0, 2, QStringLiteral("Second car"));
        // A carriage return in the question is stored as the two characters backslash and n.
        d.Type("edtColumnName", QStringLiteral("car")).Type("edtQuestion", QStringLiteral("Which car?\rPick one."));
        d.Push("btnOK");
    }));
    EXPECT_EQ(Settings()->Value("Options"), Table({{"red_car_2.jpg", "2", "Second car"},
                                                   {"red_car_3.jpg", "3", "red_car_3"},
                                                   {"red_car_4.jpg", "4", "red_car_4"}}));
    EXPECT_EQ(Settings()->Value("QuestionText"), QStringLiteral("Which car?\\nPick one."));
    EXPECT_EQ(Settings()->Value("ColumnName"), QStringLiteral("car"));
    // A Pick Image item records its response, and Save updates the item's ColumnName as well as
    // its settings.
    EXPECT_EQ(Settings()->Value("RecordResponse"), QStringLiteral("TRUE"));
    EXPECT_EQ(item->ColumnName, QStringLiteral("car"));
    // The deleted option's picture went with Save.
    EXPECT_EQ(Names(Images()), QStringList({"red_car_2.jpg", "red_car_3.jpg", "red_car_4.jpg"}));
}

TEST_F(MediaEditors, LeavingThePickImageEditorSettlesItsPictures) {
    // Stored: kept.jpg and dropped.jpg; added in the editing: new.jpg (kept) and
    // brief.jpg (deleted again); dropped.jpg is deleted.
    struct Case {
        const char* name;
        const char* button;
        QStringList files;
        bool saved;
    };
    const Case cases[] = {
        {"Save", "btnOK", {"kept.jpg", "new.jpg"}, true},
        {"Cancel", "btnDiscard", {"dropped.jpg", "kept.jpg"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty Images folder, holding only the two pictures copied in
        // here.
        QDir(Images().Path()).removeRecursively();
        framework::Report setup;
        for (const char* name : {"kept", "dropped"}) {
            PictureFile(QString::fromLatin1(name) + ".png");
            ASSERT_FALSE(MediaUtils::AcquireAsset(doc.get(), Chosen(QString::fromLatin1(name) + ".png"),
                                                  MediaUtils::kImages, QString(), setup)
                             .IsNil());
        }
        Stored(kPickImage, testsupport::Dict({{"ColumnName", "c"},
                                              {"QuestionText", "q"},
                                              {"RecordResponse", "TRUE"},
                                              {"Options", ""}}));
        // Options is set after Stored, because Stored fills keys only and needs the table in place
        // before the editor opens it.
        Settings()->SetValue("Options", Table({{"kept.jpg", "1", ""}, {"dropped.jpg", "2", ""}}));
        const framework::Dictionary before = *Settings();
        TestChooser().QueueOpenFile(PictureFile(QStringLiteral("new.png")));
        TestChooser().QueueOpenFile(PictureFile(QStringLiteral("brief.png")));
        EXPECT_EQ(Edit([&](WindowDriver& d) {
                      d.Push("btnAdd");
                      d.Push("btnAdd");
                      // After the two Adds the rows are kept, dropped, new and brief: row 3 is
                      // brief and, once it is gone, row 1 is dropped.
                      d.Select("lstOptions", 3);
                      d.Push("btnDelete");
                      d.Select("lstOptions", 1);
                      d.Push("btnDelete");
                      auto& w = static_cast<wndPickImage&>(d.Window());
                      // Cancel would remove the pictures added in this editing; Save would remove
                      // those whose rows were deleted, brief among them, since it was both added
                      // and deleted.
                      EXPECT_EQ(w.ImagesToDeleteOnCancel(), QStringList({"new.jpg", "brief.jpg"}));
                      EXPECT_EQ(w.ImagesToDeleteOnSave(), QStringList({"brief.jpg", "dropped.jpg"}));
                      // Deleting a row removes no file while the editor is open.
                      EXPECT_TRUE(Images().Child("brief.jpg").Exists());
                      d.Push(QString::fromLatin1(c.button));
                  }),
                  c.saved);
        EXPECT_EQ(Names(Images()), c.files);
        if (c.saved)
            EXPECT_EQ(Settings()->Value("Options"), Table({{"kept.jpg", "1", ""}, {"new.jpg", "3", "new"}}));
        else
            EXPECT_EQ(*Settings(), before);
        // The case's item is taken out of the section, so in the next case only that case's item
        // names pictures.
        section->Items.clear();
    }
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(MediaEditors, APictureStillNamedElsewhereIsKeptAndAFileThatIsNoPictureAddsNoRow) {
    framework::Report setup;
    // shared.jpg is named by two rows in each of two items, so one item dropping it must not
    // remove the file.
    const FolderItem shared = MediaUtils::AcquireAsset(doc.get(), PictureFile(QStringLiteral("shared.png")),
                                                       MediaUtils::kImages, QString(), setup);
    const QString options = Table({{"shared.jpg", "1", ""}, {"shared.jpg", "2", ""}});
    Stored(kPickImage, testsupport::Dict({{"Options", ""}}));
    // A pointer to the first item is kept, because the next Stored replaces item with the second
    // one.
    const std::shared_ptr<qItem> copy = item;
    copy->GetSettings()->SetValue("Options", options);
    // Two rows of its own stay, so that the item may be saved.
    const QString own = Table({{"a.jpg", "3", ""}, {"b.jpg", "4", ""}});
    Stored(kPickImage, testsupport::Dict({{"Options", ""}, {"QuestionText", "Which?"}}));
    // kRow joins the shared rows to the item's own rows into one table.
    Settings()->SetValue("Options", options + kRow + own);
    const FolderItem text = Chosen("list.png");
    WriteBytes(text, "no picture");
    TestChooser().QueueOpenFile(text);
    ASSERT_TRUE(Edit([&](WindowDriver& d) {
        d.Push("btnAdd");
        d.Select("lstOptions", 0);
        d.Push("btnDelete");
        d.Select("lstOptions", 0);
        d.Push("btnDelete");
        d.Push("btnOK");
    }));
    // The failed copy raises two messages, one from the copying and one from the Add button's
    // action, and no row is added.
    EXPECT_EQ(TakeMessages(), QStringList({"Cannot acquire asset: list.png | MediaUtils AcquireAsset",
                                           "Exception | wndPickImage.btnAdd.Action"}));
    // Only the item's own rows remain, once both shared rows are deleted.
    EXPECT_EQ(Settings()->Value("Options"), own);
    EXPECT_TRUE(shared.Exists()); // the other item still shows it
}

TEST_F(MediaEditors, EveryRowShowsItsOwnThumbnailMadeOnce) {
    framework::Report setup;
    MediaUtils::AcquireAsset(doc.get(), PictureFile(QStringLiteral("red.png"), 400, 100, Qt::red), MediaUtils::kImages,
                             QString(), setup);
    MediaUtils::AcquireAsset(doc.get(), PictureFile(QStringLiteral("green.png"), 40, 30, Qt::green),
                             MediaUtils::kImages, QString(), setup);
    QList<QStringList> rows;
    // The twelve rows cycle red, green and a name with no file, so the list holds only three
    // distinct pictures.
    for (int i = 0; i < 12; ++i)
        rows.append({i % 3 == 0 ? "red.jpg" : i % 3 == 1 ? "green.jpg" : "gone.jpg", QString::number(i + 1), ""});
    Stored(kPickImage, testsupport::Dict({{"Options", ""}}));
    Settings()->SetValue("Options", Table(rows));
    ASSERT_FALSE(Edit([&](WindowDriver& d) {
        auto& w = static_cast<wndPickImage&>(d.Window());
        auto* list = Get<framework::Listbox>(d, "lstOptions");
        // Scrolling to the bottom and back draws every row before the first rows are grabbed for
        // their colors.
        list->scrollToBottom();
        QImage shown = list->viewport()->grab().toImage();
        list->scrollToTop();
        shown = list->viewport()->grab().toImage();
        // Near the top left of the first two rows: the red and the green picture.
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        EXPECT_EQ(first.height(), wndPickImage::kRowHeight);
        // Five pixels in from each row's top left lie inside its thumbnail, so their colors show
        // which picture is drawn there.
        const QColor red = shown.pixelColor(first.topLeft() + QPoint(5, 5));
        const QColor green = shown.pixelColor(second.topLeft() + QPoint(5, 5));
        EXPECT_GT(red.red(), 200);
        EXPECT_LT(red.green(), 60);
        EXPECT_GT(green.green(), 200);
        EXPECT_LT(green.red(), 60);
        // Fitted to the image cell, never enlarged; the missing one shows its placeholder.
        EXPECT_EQ(w.ImageChoices().value("red.jpg").size(), QSize(list->columnWidth(0), list->columnWidth(0) / 4));
        EXPECT_EQ(w.ImageChoices().value("green.jpg").size(), QSize(40, 30));
        EXPECT_EQ(w.ImageChoices().value("gone.jpg").size(), QSize(120, 80));
        // Three thumbnails for twelve rows: each picture's thumbnail is made once and used for all
        // its rows.
        EXPECT_EQ(w.ImageChoices().size(), 3);
        d.Push("btnDiscard");
    }));
}

// ---- The example questionnaire ----------------------------------------------------------

TEST_F(MediaEditors, TheExamplesMediaItemsAreSavedUnchangedAndCancelTouchesNoFile) {
    // The example is copied into its own folder and opened in place of the fixture's document, so
    // editing it can't change the original files.
    const FolderItem copy = documenttest::CopyExample(Root(), QStringLiteral("RH"));
    doc->Close();
    doc = std::make_unique<qDoc>(copy, ShownReport());
    // Every clip in the copy is described to the test engine, so each video item can load its
    // movie.
    for (const FolderItem& clip : Videos().Children()) TestMedia().DescribeMovie(clip, MovieInfo{320, 240, 4000, true});
    const QStringList images = Names(Images());
    const QStringList videos = Names(Videos());
    QStringList edited;
    for (const auto& s : doc->Sections)
        for (const auto& it : s->Items) {
            // Only the three media kinds are edited; every other item is skipped.
            if (it->ItemType != kPicture && it->ItemType != kVideo && it->ItemType != kPickImage) continue;
            item = it;
            edited.append(it->ItemType);
            // The item's text form is kept before editing, to compare after both Save and Cancel.
            const QString before = it->AsString();
            EXPECT_TRUE(Edit([](WindowDriver& d) {
                Tick();
                d.Push("btnOK");
            }));
            EXPECT_EQ(it->AsString(), before);
            EXPECT_FALSE(Edit([](WindowDriver& d) { d.PressEscape(); }));
            EXPECT_EQ(it->AsString(), before);
        }
    // One item of each kind was edited, in this order.
    EXPECT_EQ(edited, QStringList({kPicture, kPickImage, kVideo}));
    EXPECT_EQ(Names(Images()), images);
    EXPECT_EQ(Names(Videos()), videos);
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// ---- Items made in the editors run ------------------------------------------------------

TEST_F(MediaEditors, ItemsMadeInTheEditorsAreShownByATestRunAndTheChoiceIsRecorded) {
    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("sky.png"), 200, 90));
    ASSERT_TRUE(Create(kPicture, [](WindowDriver& d) {
        d.Push("btnSelect");
        Tick();
        d.Push("btnOK");
    }));
    // Create does not add the item to the section, so each new item is inserted at the position it
    // must have in the run.
    section->InsertItem(0, item);

    const FolderItem clip = ClipFile(QStringLiteral("ball.avi"), MovieInfo{160, 120, 2000, true});
    // The test engine is told about the copy, ball.mov, that the editor will make, so the run can
    // open it.
    TestMedia().DescribeMovie(Videos().Child("ball.mov"), MovieInfo{160, 120, 2000, true});
    TestChooser().QueueOpenFile(clip);
    ASSERT_TRUE(Create(kVideo, [](WindowDriver& d) {
        d.Push("btnSelect");
        Tick();
        d.Push("btnOK");
    }));
    section->InsertItem(1, item);

    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("cat.png")));
    TestChooser().QueueOpenFile(PictureFile(QStringLiteral("dog.png")));
    ASSERT_TRUE(Create(kPickImage, [](WindowDriver& d) {
        // The two Adds give rows cat with value 1 and dog with value 2, their captions coming from
        // the file names.
        d.Type("edtColumnName", QStringLiteral("pet")).Type("edtQuestion", QStringLiteral("Which pet?"));
        d.Push("btnAdd");
        d.Push("btnAdd");
        Tick();
        d.Push("btnOK");
    }));
    section->InsertItem(2, item);

    QStringList shown;
    ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](WindowDriver& d) {
        auto& run = static_cast<wndQuestionnaire&>(d.Window());
        shown = dialogtest::Shown(run);
        QList<int> radios;
        // The run's radio buttons are found among its temporary controls; the pick image question
        // gives one button for each of its two options.
        for (Control* c : run.TempControls)
            if (auto* radio = dynamic_cast<framework::RadioButton*>(c)) radios.append(radio->Index());
        ASSERT_EQ(radios.size(), 2);
        // Choosing the second button records the value 2 in the test data.
        d.Check(QStringLiteral("aRadio"), true, radios[1]);
        d.Push("btnExit");
    });
    // The run uses the window script registered above.
    QuestionnaireUtils::TestQuestionnaire(*doc, 0);
    EXPECT_TRUE(shown.contains("picture 200x90")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("movie ball.mov")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("label cat") && shown.contains("label dog")) << shown.join(", ").toStdString();
    // The run wrote exactly one file into Test Data, and its pet column holds the chosen value.
    const QStringList files = Names(doc->location.Child("Test Data"));
    ASSERT_EQ(files.size(), 1);
    const dialogtest::Session session = dialogtest::ReadSession(ReadBytes(doc->location.Child("Test Data").Child(files[0])));
    ASSERT_GE(session.lines.size(), 3);
    const qsizetype at = session.Column("pet");
    ASSERT_GE(at, 0);
    EXPECT_EQ(session.values.value(at), "2");
    EXPECT_TRUE(TakeMessages().isEmpty());
}

} // namespace
