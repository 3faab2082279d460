/*
 * Builds one window from a design holding a rectangle, a scroll bar, a progress bar, separators,
 * an HTML viewer and a canvas. It then checks that each control takes the bounds and settings of
 * its record and behaves as expected at run time. The fixture makes a fresh window after the seams
 * are installed; tests that send mouse input show it first and map content points to window
 * coordinates with At. The HTML viewer tests add a temporary base folder with pictures, links, a
 * FIFO and an oversized file, to check which resources the viewer reads and that links and editing
 * commands change nothing.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "framework/Canvas.h"
#include "framework/HTMLViewer.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "framework/Rectangle.h"
#include "framework/ScrollBar.h"
#include "framework/Separator.h"
#include "framework/Window.h"
#include "support/TestSupport.h"

using namespace framework;

namespace {

// Kept as a QColor so that grabbed pixels can be compared with it directly.
const QColor kBand(78, 255, 82);

WindowDesign RunDesign() {
    WindowDesign d;
    d.title = QStringLiteral("Run");
    d.width = 534;
    d.height = 511;
    // This white is what shows through the rectangle once its fill is removed.
    d.background = Qt::white;
    d.controls = {
        // Beneath the band, so that a click on the band must reach it.
        Button(QStringLiteral("btnUnder"), {20, 20, 60, 22}, QStringLiteral("Under")),
        RectangleRecord(QStringLiteral("HeaderBG"), {14, 10, 80, 40}).Fill(kBand).Border(0),
        RectangleRecord(QStringLiteral("rctFramed"), {100, 10, 40, 40}),
        ScrollBarRecord(QStringLiteral("FormScroller"), {434, -1, 16, 513}).Range(0, 50).Position(10).Steps(2, 15),
        ProgressBarRecord(QStringLiteral("CurrentProgress"), {461, 9, 60, 11}).Range(0, 7).Position(3),
        SeparatorRecord(QStringLiteral("aTickMark"), {100, 432, 4, 8}).Index(0).Hidden(),
        SeparatorRecord(QStringLiteral("sepLine"), {100, 460, 200, 4}),
        HTMLViewerRecord(QStringLiteral("aHTMLview"), {100, 200, 321, 103}),
        CanvasRecord(QStringLiteral("aCanvas"), {200, 60, 100, 100}),
    };
    return d;
}

class RunControlsTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        // The seams go in before the window is made, so the window is built against the test
        // seams.
        SeamTest::SetUp();
        w = std::make_unique<Window>(QStringLiteral("wndRun"), RunDesign());
    }
    void ShowWindow() {
        w->Show();
        // Mouse tests need the window exposed before events are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // A point of the window's content in the coordinates of its QWindow.
    QPoint At(const QPoint& content) const { return w->Content()->mapTo(w.get(), content); }

    // The window owns its controls, so the raw control pointers the tests take stay valid while it
    // lives.
    std::unique_ptr<Window> w;
};

// A picture of one colour, written as a PNG file.
void WritePicture(const QString& path, const QColor& color) {
    // A 20 by 20 picture, small enough that the picture test finds it within its 40 by 40 scan.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

bool Loaded(const QVariant& resource) {
    // A resource may come back as a pixmap, an image or bytes, and a null or empty one counts as
    // not read. An invalid QVariant falls through to the byte case and gives false.
    if (resource.userType() == QMetaType::QPixmap) return !resource.value<QPixmap>().isNull();
    if (resource.userType() == QMetaType::QImage) return !resource.value<QImage>().isNull();
    return !resource.toByteArray().isEmpty();
}

} // namespace

TEST_F(RunControlsTest, EachKindIsMadeFromItsDesign) {
    struct Case {
        const char* name;
        // -1 for controls outside an array; the tick mark's template has index 0.
        int index;
        QRect bounds;
        bool visible;
    };
    const Case cases[] = {
        {"HeaderBG", -1, {14, 10, 80, 40}, true},
        {"FormScroller", -1, {434, -1, 16, 513}, true},
        {"CurrentProgress", -1, {461, 9, 60, 11}, true},
        {"aTickMark", 0, {100, 432, 4, 8}, false},
        {"aHTMLview", -1, {100, 200, 321, 103}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control* control = w->Find(QString::fromLatin1(c.name), c.index);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Bounds(), c.bounds);
        EXPECT_EQ(control->Visible(), c.visible);
    }

    auto* band = w->Get<Rectangle>(QStringLiteral("HeaderBG"));
    EXPECT_EQ(band->FillColor(), Color::FromRGB(78, 255, 82));
    EXPECT_EQ(band->BorderWidth(), 0);
    auto* framed = w->Get<Rectangle>(QStringLiteral("rctFramed"));
    // The framed rectangle was given no colours and no border, so these are its defaults: white
    // fill, black border one pixel wide.
    EXPECT_EQ(framed->FillColor(), Color::FromRGB(255, 255, 255));
    EXPECT_EQ(framed->BorderColor(), Color::FromRGB(0, 0, 0));
    EXPECT_EQ(framed->BorderWidth(), 1);

    auto* scroller = w->Get<ScrollBar>(QStringLiteral("FormScroller"));
    EXPECT_EQ(scroller->orientation(), Qt::Vertical);
    EXPECT_EQ(scroller->Minimum(), 0);
    EXPECT_EQ(scroller->Maximum(), 50);
    EXPECT_EQ(scroller->Value(), 10);
    EXPECT_EQ(scroller->LineStep(), 2);
    EXPECT_EQ(scroller->PageStep(), 15);

    auto* progress = w->Get<ProgressBar>(QStringLiteral("CurrentProgress"));
    EXPECT_EQ(progress->Maximum(), 7);
    EXPECT_EQ(progress->Value(), 3);
    // The bar's own percentage text is not shown.
    EXPECT_FALSE(progress->isTextVisible());

    // A tick mark is upright; a member starts as its invisible template.
    auto* tick = w->NewMember<Separator>(QStringLiteral("aTickMark"));
    ASSERT_NE(tick, nullptr);
    // The first member takes index 1, one past the template, and copies the template's bounds.
    EXPECT_EQ(tick->Index(), 1);
    EXPECT_FALSE(tick->Visible());
    EXPECT_EQ(tick->Bounds(), QRect(100, 432, 4, 8));
    // The 4 by 8 tick mark is expected to be upright, and the 200 by 4 line not.
    EXPECT_TRUE(tick->Vertical());
    EXPECT_FALSE(w->Get<Separator>(QStringLiteral("sepLine"))->Vertical());

    auto* viewer = w->Get<HTMLViewer>(QStringLiteral("aHTMLview"));
    EXPECT_TRUE(viewer->isReadOnly());
    // No base folder has been given yet, so it is nil.
    EXPECT_TRUE(viewer->BaseFolder().IsNil());
}

TEST_F(RunControlsTest, TheScrollBarRaisesValueChangedForCodeAndForAPersonAndKeepsItsSteps) {
    auto* scroller = w->Get<ScrollBar>(QStringLiteral("FormScroller"));
    // (Empty QLists compare through a memcmp of null pointers, which the sanitizer rejects.)
    std::vector<int> seen;
    // The handler records Value when it runs, so each entry is the value after the change.
    scroller->ValueChanged = [&] { seen.push_back(scroller->Value()); };
    scroller->setFocus();

    struct Step {
        const char* what;
        std::function<void()> act;
        int value;
        std::vector<int> events;
    };
    // The steps run in order on one scroll bar, each starting from the value the last one left.
    // Worked through: 20; 20 again raises nothing; 80 is held to the maximum 50; a maximum of 30
    // pulls 50 down to 30; Up takes off the line step 2, giving 28; PageUp takes off the page step
    // 15, giving 13; the drag reports each slider position, 5 and 7; a minimum of 9 pulls 7 up to
    // 9.
    const Step steps[] = {
        {"code sets a value", [&] { scroller->SetValue(20); }, 20, {20}},
        {"the same value again", [&] { scroller->SetValue(20); }, 20, {}},
        {"code goes past the end", [&] { scroller->SetValue(80); }, 50, {50}},
        {"a smaller maximum pulls the value in", [&] { scroller->SetMaximum(30); }, 30, {30}},
        {"a person steps a line up", [&] { QTest::keyClick(scroller, Qt::Key_Up); }, 28, {28}},
        {"a person steps a page up", [&] { QTest::keyClick(scroller, Qt::Key_PageUp); }, 13, {13}},
        {"a person drags the thumb", [&] { scroller->setSliderDown(true); scroller->setSliderPosition(5);
                                           scroller->setSliderPosition(7); scroller->setSliderDown(false); },
         7, {5, 7}},
        {"a larger minimum pulls the value in", [&] { scroller->SetMinimum(9); }, 9, {9}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each step, so the expected events are only that step's own.
        seen.clear();
        s.act();
        EXPECT_EQ(scroller->Value(), s.value);
        EXPECT_EQ(seen, s.events);
    }
    // Changing the value and the range left the steps as designed.
    EXPECT_EQ(scroller->LineStep(), 2);
    EXPECT_EQ(scroller->PageStep(), 15);
    // Steps larger than the whole range are kept as given.
    scroller->SetLineStep(242);
    scroller->SetPageStep(728);
    EXPECT_EQ(scroller->LineStep(), 242);
    EXPECT_EQ(scroller->PageStep(), 728);
}

TEST_F(RunControlsTest, TheProgressBarKeepsItsValueAndMaximumAndNeverShowsABusyBar) {
    auto* progress = w->Get<ProgressBar>(QStringLiteral("CurrentProgress"));
    struct Case {
        int maximum;
        int value;
        int shownMaximum;
        int shownValue;
    };
    const Case cases[] = {
        {7, 3, 7, 3},
        {5, 5, 5, 5},
        {7, 9, 7, 7},   // past the end: a full bar
        {0, 0, 1, 0},   // no sections: an empty bar
        {3, -2, 3, 0},
    };
    // Maximum and Value give what was set, while maximum and value are the QProgressBar's own
    // range, which is what is drawn. So 9 of 7 draws as 7 and -2 draws as 0. A maximum of 0 draws
    // as 1, because a QProgressBar with a range of 0 to 0 shows a busy indicator.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        progress->SetMaximum(c.maximum);
        progress->SetValue(c.value);
        EXPECT_EQ(progress->Maximum(), c.maximum);
        EXPECT_EQ(progress->Value(), c.value);
        EXPECT_EQ(progress->maximum(), c.shownMaximum);
        EXPECT_EQ(progress->value(), c.shownValue);
        EXPECT_FALSE(progress->isTextVisible());
    }
}

TEST_F(RunControlsTest, TheRectanglePaintsItsFillAndBorderAndLetsClicksThrough) {
    auto* band = w->Get<Rectangle>(QStringLiteral("HeaderBG"));
    // grab draws the band alone, so pixel (0, 0) is its corner; with a border width of 0 the
    // corner shows the fill.
    QImage shown = band->grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 20), kBand);
    EXPECT_EQ(shown.pixelColor(0, 0), kBand);

    band->SetFillColor(Color::FromRGB(10, 20, 30));
    band->SetBorderColor(QColor(Qt::blue));
    band->SetBorderWidth(3);
    shown = band->grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 20), QColor(10, 20, 30));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
    // A border 3 wide covers columns 0 to 2, and column 3 is fill.
    EXPECT_EQ(shown.pixelColor(2, 20), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(3, 20), QColor(10, 20, 30));

    // Without a fill only the border is drawn: the window shows inside it.
    band->SetFillColor(QColor());
    // Grabbing the content under the band's geometry shows what lies beneath it. Pixel (74, 36) is
    // content point (88, 46), right of the button, which spans x 20 to 80, so the white window
    // background shows.
    const QImage over = w->Content()->grab(band->geometry()).toImage();
    EXPECT_EQ(over.pixelColor(74, 36), QColor(Qt::white));  // beside the button beneath
    EXPECT_EQ(over.pixelColor(1, 20), QColor(Qt::blue));

    int clicks = 0;
    w->Get<PushButton>(QStringLiteral("btnUnder"))->Action = [&] { ++clicks; };
    ShowWindow();
    // Content point (40, 30) lies inside both the band (x 14 to 94, y 10 to 50) and the button
    // beneath it (x 20 to 80, y 20 to 42). One click on the button shows that the band let the
    // click through.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, At({40, 30}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(RunControlsTest, TheCanvasReportsTheMouseComingAndGoing) {
    auto* canvas = w->Get<Canvas>(QStringLiteral("aCanvas"));
    QString events;
    canvas->MouseEnter = [&] { events += QStringLiteral("enter;"); };
    canvas->MouseExit = [&] { events += QStringLiteral("exit;"); };
    ShowWindow();
    // The canvas covers content x 200 to 300 and y 60 to 160. The moves go from outside, in,
    // within, and out again; the move within raises no second enter.
    QTest::mouseMove(w->windowHandle(), At({10, 300}));
    QTest::mouseMove(w->windowHandle(), At({250, 100}));
    QTest::mouseMove(w->windowHandle(), At({260, 110}));
    QTest::mouseMove(w->windowHandle(), At({10, 300}));
    EXPECT_EQ(events, QStringLiteral("enter;exit;"));
}

class HTMLViewerTest : public RunControlsTest {
protected:
    void SetUp() override {
        RunControlsTest::SetUp();
        // QTemporaryDir removes the folder when the fixture is destroyed.
        ASSERT_TRUE(root.isValid());
        // The base folder is a subfolder of root, so files written to root lie just outside it.
        base = root.filePath(QStringLiteral("Questionnaire"));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Images")));
        viewer = w->Get<HTMLViewer>(QStringLiteral("aHTMLview"));
    }
    QString InBase(const QString& relative) const { return base + QLatin1Char('/') + relative; }

    QTemporaryDir root;
    QString base;
    // Owned by the window.
    HTMLViewer* viewer = nullptr;
};

TEST_F(HTMLViewerTest, ResourcesAreReadOnlyFromRegularFilesInsideTheBaseFolder) {
    WritePicture(InBase(QStringLiteral("Images/x.png")), Qt::red);
    WritePicture(InBase(QStringLiteral("Images/cat x.png")), Qt::red);
    WritePicture(root.filePath(QStringLiteral("outside.png")), Qt::red);
    // Symbolic links: inside.png points to a file within the base, out.png to a file outside it,
    // and the folder up to root itself.
    ASSERT_TRUE(QFile::link(InBase(QStringLiteral("Images/x.png")), InBase(QStringLiteral("Images/inside.png"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.png")), InBase(QStringLiteral("Images/out.png"))));
    ASSERT_TRUE(QFile::link(root.path(), InBase(QStringLiteral("up"))));
    // A FIFO named like a picture: a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(InBase(QStringLiteral("Images/pipe.png"))).constData(), 0600), 0);
    {
        QFile huge(InBase(QStringLiteral("Images/huge.css")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over the viewer's limit; resize sets the size without writing the bytes.
        ASSERT_TRUE(huge.resize(HTMLViewer::kMaxResourceBytes + 1));
    }
    {
        QFile css(InBase(QStringLiteral("style.css")));
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write("p { color: red; }");
    }
    // The viewer resolves relative resource names against this base folder.
    viewer->LoadHTML(QStringLiteral("<p>text</p>"), FolderItem(base));

    struct Case {
        const char* name;
        int type;
        bool loaded;
    };
    const QString outside = QUrl::fromLocalFile(root.filePath(QStringLiteral("outside.png"))).toString();
    const QString inside = QUrl::fromLocalFile(InBase(QStringLiteral("Images/x.png"))).toString();
    // Names go through QUrl, so %20 reaches the file with a space, and a .. that stays inside the
    // base is accepted. Refused are: any path leading out of the base, whether by .., by
    // percent-encoded dots or through a link to a folder or file outside; the FIFO; a file over
    // the size limit; a folder; a missing file; and any address with a host.
    const Case cases[] = {
        {"Images/x.png", QTextDocument::ImageResource, true},
        {"Images/cat%20x.png", QTextDocument::ImageResource, true},
        {"Images/inside.png", QTextDocument::ImageResource, true},   // a link that stays inside
        {"style.css", QTextDocument::StyleSheetResource, true},
        {"Images/../Images/x.png", QTextDocument::ImageResource, true},
        {"../outside.png", QTextDocument::ImageResource, false},
        {"Images/../../outside.png", QTextDocument::ImageResource, false},
        {"%2e%2e/outside.png", QTextDocument::ImageResource, false},
        {"up/outside.png", QTextDocument::ImageResource, false},      // a folder link leading out
        {"Images/out.png", QTextDocument::ImageResource, false},      // a file link leading out
        {"Images/pipe.png", QTextDocument::ImageResource, false},
        {"Images/huge.css", QTextDocument::StyleSheetResource, false},
        {"Images", QTextDocument::ImageResource, false},
        {"Images/missing.png", QTextDocument::ImageResource, false},
        {"http://localhost/x.png", QTextDocument::ImageResource, false},
        {"//localhost/x.png", QTextDocument::ImageResource, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loaded(viewer->document()->resource(c.type, QUrl(QString::fromLatin1(c.name)))), c.loaded);
    }
    // Absolute addresses count as the files they name.
    EXPECT_FALSE(Loaded(viewer->document()->resource(QTextDocument::ImageResource, QUrl(outside))));
    EXPECT_TRUE(Loaded(viewer->document()->resource(QTextDocument::ImageResource, QUrl(inside))));

    // Without a base folder nothing is read.
    viewer->LoadHTML(QStringLiteral("<p>text</p>"), FolderItem());
    // The same file that was read before is refused once the base folder is nil.
    EXPECT_FALSE(Loaded(viewer->document()->resource(QTextDocument::ImageResource, QUrl(inside))));
}

TEST_F(HTMLViewerTest, PicturesShowFromTheBaseFolderOnly) {
    WritePicture(InBase(QStringLiteral("Images/x.png")), Qt::red);
    WritePicture(root.filePath(QStringLiteral("outside.png")), Qt::red);
    // Without a frame the picture sits near the viewport's corner, inside the area scanned below.
    viewer->setFrameShape(QFrame::NoFrame);
    ShowWindow();
    struct Case {
        const char* source;
        bool shown;
    };
    const Case cases[] = {{"Images/x.png", true}, {"../outside.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        viewer->LoadHTML(QStringLiteral("<img src=\"%1\">").arg(QString::fromLatin1(c.source)), FolderItem(base));
        const QImage shown = viewer->viewport()->grab().toImage();
        bool red = false;
        // Any red pixel in the top-left 40 by 40 counts as the picture being drawn.
        for (int y = 0; y < 40 && !red; ++y)
            for (int x = 0; x < 40 && !red; ++x) red = shown.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_EQ(red, c.shown);
    }
}

TEST_F(HTMLViewerTest, AClickedLinkNavigatesNowhere) {
    // The link target exists inside the base folder, so it could be loaded if the viewer followed
    // the link.
    QFile next(InBase(QStringLiteral("next.html")));
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.write("<p>elsewhere</p>");
    next.close();
    viewer->LoadHTML(QStringLiteral("<p><a href=\"next.html\">next page</a></p>"), FolderItem(base));
    ShowWindow();
    QSignalSpy clicked(viewer, &QTextBrowser::anchorClicked);
    QTextCursor onLink(viewer->document());
    // Position 2 lies within the link text, so the centre of its cursor rectangle is a point on
    // the link.
    onLink.setPosition(2);
    const QPoint link = viewer->cursorRect(onLink).center();
    // Confirms that the click point is over the link, so the checks below cannot pass only because
    // the click missed.
    ASSERT_FALSE(viewer->anchorAt(link).isEmpty());
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(clicked.count(), 1);   // the click did reach the link
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("next page"));
    // The text stays as loaded and no source is set: next.html was not loaded.
    EXPECT_TRUE(viewer->source().isEmpty());
}

TEST_F(HTMLViewerTest, TheEditCommandsCopyAndSelectButNeverChangeTheText) {
    viewer->LoadHTML(QStringLiteral("<p>Hello there</p>"), FolderItem(base));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard starts with known text, so a copy or a cut can be told apart from no change.
    clipboard->setText(QStringLiteral("pasted"));

    viewer->EditSelectAll();
    EXPECT_EQ(viewer->textCursor().selectedText(), QStringLiteral("Hello there"));
    // Cut, Clear and Paste leave the text as it was, and Cut does not copy: the clipboard still
    // holds its earlier text.
    viewer->EditCut();
    viewer->EditClear();
    viewer->EditPaste();
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("Hello there"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("pasted"));

    // With the whole text still selected, Copy puts it on the clipboard.
    viewer->EditCopy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Hello there"));
}
