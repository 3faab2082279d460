/*
 * Checks how a dialog shows a document's media. RunDialog must fill a bound canvas and movie
 * player from dictionary values that name files in the document's Images and Videos folders, and
 * PictureChooser must bring a picked picture into both the canvas and the document. The fixture
 * builds a temporary document folder holding one picture and one movie file, opens a qDoc on it
 * and binds the dialog's two controls to the keys "picture" and "video". Show registers a script
 * for wndMedia before running the dialog; the script records what the controls hold and then
 * cancels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <memory>

#include "document/DictionaryUtils.h"
#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "framework/Canvas.h"
#include "framework/MediaSeam.h"
#include "framework/ChooserSeam.h"
#include "framework/MessageSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PushButton.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "shell/DialogTransfer.h"
#include "shell/PictureChooser.h"
#include "shell/QuandrixApp.h"
#include "support/ShownReport.h"
#include "support/TestSupport.h"
#include "support/WindowDriver.h"

using namespace framework;
using testsupport::ShownReport;

namespace {

// A dialog that shows a picture and a movie of the document, bound to "picture"
// and "video"; the script looks at it and cancels.
class MediaDialog : public Window {
public:
    static WindowDesign Design() {
        WindowDesign d;
        d.title = QStringLiteral("Media");
        d.width = 400;
        d.height = 300;
        d.controls = {
            CanvasRecord(QStringLiteral("cnvPicture"), {10, 10, 200, 100}),
            MovieRecord(QStringLiteral("mpVideo"), {10, 120, 200, 100}),
            Button(QStringLiteral("btnDiscard"), {300, 260, 72, 22}, QStringLiteral("Cancel")).Cancel(),
        };
        return d;
    }
    MediaDialog() : Window(QStringLiteral("wndMedia"), Design()) {
        // Cancel only hides the window, which ends the run without writing any control back to the
        // dictionary.
        Get<PushButton>(QStringLiteral("btnDiscard"))->Action = [this] { Hide(); };
    }
};

class DialogMedia : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("Images"));
        QDir(dir_.path()).mkpath(QStringLiteral("Videos"));
        // An 800 x 400 red picture, which the dialog must scale down to fit its 200 x 100 canvas.
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(QImageWriter(dir_.filePath(QStringLiteral("Images/cat.jpg")), "jpeg").write(image));
        QFile clip(dir_.filePath(QStringLiteral("Videos/clip.mov")));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        // These bytes are not a real movie; the first test describes the file to TestMedia so that
        // the player accepts it.
        clip.write("a movie the tests describe");
        doc_ = std::make_unique<qDoc>(FolderItem(dir_.path()), ShownReport());
        // Clearing here means later message checks see only what the dialog itself reported.
        TestMessages().ClearRecorded();
        app_ = std::make_unique<QuandrixApp>();
        // The bindings text has a section named after the window class, and each entry maps a
        // control to a dictionary key.
        app_->ControlBindings = QuandrixApp::ParseBindings(QStringLiteral("[wndMedia]\ncnvPicture=picture\nmpVideo=video\n"));
    }
    void TearDown() override {
        // The app is destroyed before the document, the reverse of the order in which they were
        // made.
        app_.reset();
        doc_.reset();
        SeamTest::TearDown();
    }

    // Runs the dialog on d for doc; returns the canvas's backdrop and the player's file.
    std::pair<QImage, FolderItem> Show(const DictionaryPtr& d, qDoc* doc) {
        std::pair<QImage, FolderItem> seen;
        // The script runs while the dialog is shown, so seen is filled before RunDialog returns.
        testsupport::ScriptWindow(QStringLiteral("wndMedia"), [&](testsupport::WindowDriver& w) {
            seen = {w.Window().Get<Canvas>(QStringLiteral("cnvPicture"))->Backdrop(),
                    w.Window().Get<MoviePlayer>(QStringLiteral("mpVideo"))->MovieFile()};
            w.Push(QStringLiteral("btnDiscard"));
        });
        auto w = std::make_unique<MediaDialog>();
        DictionaryUtils::RunDialog(w.get(), QStringLiteral("wndMedia"), d, doc);
        return seen;
    }

    QTemporaryDir dir_;
    std::unique_ptr<qDoc> doc_;
    std::unique_ptr<QuandrixApp> app_;
};

// 800 x 400 fitted into 200 x 100 scales by min(200/800, 100/400) = 0.25, giving exactly 200 x 100
// with red at the centre.
TEST_F(DialogMedia, ADialogShowsTheDocumentsPictureFittedAndItsMovie) {
    // The movie is described, so that the test does not depend on the media engine.
    TestMedia().DescribeMovie(FolderItem(dir_.filePath(QStringLiteral("Videos/clip.mov"))), MovieInfo{64, 48, 2000, true});
    DictionaryPtr d = NewDictionary();
    d->SetValue(QStringLiteral("picture"), QStringLiteral("cat.jpg"));
    d->SetValue(QStringLiteral("video"), QStringLiteral("clip.mov"));
    const auto [backdrop, movie] = Show(d, doc_.get());
    EXPECT_EQ(backdrop.size(), QSize(200, 100));
    EXPECT_GT(qRed(backdrop.pixel(100, 50)), 200);
    EXPECT_EQ(movie, FolderItem(dir_.filePath(QStringLiteral("Videos/clip.mov"))));
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

TEST_F(DialogMedia, MissingMediaShowThePlaceholderAndNoMovie) {
    DictionaryPtr d = NewDictionary();
    d->SetValue(QStringLiteral("picture"), QStringLiteral("../outside.jpg"));
    d->SetValue(QStringLiteral("video"), QStringLiteral("gone.mov"));
    const auto [backdrop, movie] = Show(d, doc_.get());
    // The 240 by 160 placeholder fitted into 200 by 100.
    EXPECT_EQ(backdrop.size(), QSize(150, 100));
    EXPECT_TRUE(movie.IsNil());

    // Without a document only the names travel.
    const auto [none, noMovie] = Show(d, nullptr);
    // With no document, nothing is loaded: the backdrop is a null image and the movie file is nil,
    // though the names stay in the dictionary.
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(noMovie.IsNil());
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// The chooser is primed with two answers: the first open picks "Tall Tree.png", and the second is
// cancelled.
TEST_F(DialogMedia, TheChooserPutsTheChosenPictureIntoTheCanvasAndTheDocument) {
    QImage image(100, 400, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString source = dir_.filePath(QStringLiteral("Tall Tree.png"));
    ASSERT_TRUE(QImageWriter(source, "png").write(image));
    TestChooser().QueueOpenFile(FolderItem(source));
    TestChooser().QueueCancel(ChooserKind::OpenFile);

    std::pair<QString, QImage> chosen, cancelled;
    testsupport::ScriptWindow(QStringLiteral("wndMedia"), [&](testsupport::WindowDriver& w) {
        auto* canvas = w.Window().Get<Canvas>(QStringLiteral("cnvPicture"));
        PictureChooser::GetPictureFile(canvas);
        // HelpTag holds the name the picture was stored under, and Backdrop holds the scaled
        // image.
        chosen = {canvas->HelpTag(), canvas->Backdrop()};
        PictureChooser::GetPictureFile(canvas);
        cancelled = {canvas->HelpTag(), canvas->Backdrop()};
        w.Push(QStringLiteral("btnDiscard"));
    });
    auto w = std::make_unique<MediaDialog>();
    // The document is passed in so that the chooser has an Images folder to copy into.
    DictionaryUtils::RunDialog(w.get(), QStringLiteral("wndMedia"), NewDictionary(), doc_.get());

    // "Tall Tree.png" is stored as "tall_tree.jpg". The 100 x 400 image scales by min(200/100,
    // 100/400) = 0.25 into the 200 x 100 canvas, giving 25 x 100.
    EXPECT_EQ(chosen.first, "tall_tree.jpg");
    EXPECT_EQ(chosen.second.size(), QSize(25, 100));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("Images/tall_tree.jpg"))));
    // The cancelled second choice leaves both the name and the picture as they were.
    EXPECT_EQ(cancelled.first, "tall_tree.jpg");
    EXPECT_EQ(cancelled.second, chosen.second);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

} // namespace
