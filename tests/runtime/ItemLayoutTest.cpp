/*
 * Checks where ItemLayouts::LayOut places each kind of questionnaire item on a run window, how far
 * it moves the window's CurrentY, and how ItemWidth and ItemHeight read their units. The fixture
 * builds a fresh qDoc with text size 14 and opens the run window on it. Its helpers build a qItem
 * answering to column "q", lay it out on an emptied page and read back the controls made, by their
 * array name. Answers stored beforehand in the run's Results let tests check that choices and
 * fields start from what was recorded. Positions are asserted as exact pixels, each following from
 * the fixed window widths.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/RadioButton.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/ItemLayouts.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownReport.h"

using framework::Control;

using runtest::kCell;
using runtest::kRow;
using runtest::Table;
using testsupport::ShownReport;

namespace {



// A test run's window (ControlWidth 588, inner width 562, choice width 542) on a
// document with text size 14; items are laid out from CurrentY 41, as below a
// heading 22 high.
class ItemLayoutTest : public runtest::RunWindowFixture {
protected:
    void SetUp() override {
        RunWindowFixture::SetUp();
        // The document must exist before OpenWindow, which shows the run window over it; the font
        // size is set first so every label measured later uses size 14.
        doc = std::make_unique<qDoc>();
        doc->Settings->SetValue("FontSize", "14");
        OpenWindow();
        // Copied only after the window opens, since ControlWidth (588 here) is known only then;
        // layouts read the page width from the context.
        context.page.controlWidth = window->ControlWidth;
    }

    // Builds an item attached to the document's first section, so the document must hold at least
    // one; every item answers to column "q", which is why all bindings and result keys below start
    // with "q".
    std::shared_ptr<qItem> Item(const QString& kind, std::initializer_list<std::pair<QString, QString>> settings) {
        auto item = std::make_shared<qItem>(doc->Sections.first().get());
        item->ItemType = kind;
        item->ColumnName = "q";
        for (const auto& [key, value] : settings) item->GetSettings()->SetValue(key, value);
        return item;
    }
    // Lays the item out from CurrentY 41 on an empty page; returns how far
    // CurrentY moved.
    int LayOut(const std::shared_ptr<qItem>& item) {
        // Clearing the page first makes TempControls hold only this item's controls, so the
        // helpers below can index them from 0 and compare whole name lists.
        window->RemoveControls();
        window->CurrentY = 41;
        ItemLayouts::LayOut(*window, item, context);
        return window->CurrentY - 41;
    }
    // All controls named array, in the order they were made; a control of that name but of another
    // type comes back as nullptr.
    template <class T>
    QList<T*> Made(const char* array) const {
        QList<T*> out;
        for (Control* c : window->TempControls)
            if (c->Name() == QLatin1String(array)) out.append(dynamic_cast<T*>(c));
        return out;
    }
    QStringList Recorded() const {
        QStringList names;
        for (const Control* c : window->TempControls) names.append(c->Name());
        return names;
    }
    // Writes a solid PNG of the given size into the document's images folder, where Picture and
    // Pick-image items look up their file names; ASSERT_TRUE here ends only this helper, not the
    // calling test.
    void SavePicture(const QString& name, int width, int height) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(
            MediaUtils::MediaFolder(doc.get(), MediaUtils::kImages, ShownReport()).Child(name).Path(), "PNG"));
    }
    // The height of a question label of this text at the document's text size.
    int QuestionHeight(const QString& text) {
        // Measures with a throwaway text block at x 113 and the inner width 562, then clears the
        // page; call it before LayOut, because it resets CurrentY to 0 and removes every control.
        window->CurrentY = 0;
        framework::Label* probe = window->CreateTextBlock(text, doc->TextFont(), doc->TextSize(), false, 113, 562);
        const int height = probe->Height();
        window->RemoveControls();
        return height;
    }

    // Settings shared with the layouts (item width and height, whether range values show, page
    // width); tests change its fields before laying out.
    ItemLayouts::ItemContext context;
};

} // namespace

// ---- item width and height ------------------------------------------------------

TEST_F(ItemLayoutTest, ItemWidthAndHeightFollowTheirUnits) {
    struct Case {
        const char* text;
        int width;   // from 7 before, ControlWidth 588
        int height;  // from 7 before, screen 768 high
    };
    // Worked values: "50%" is half of 588 wide and 768 high, 294 by 384; "10%" truncates 58.8 and
    // 76.8 to 58 and 76; "12.5px" drops its fraction; an empty text keeps the fallback 7, a bare
    // "px" gives 0, and "1e300%" clamps to the largest int. A number without a unit, or a word,
    // gives the full 588 width but an unknown height of -1.
    const Case cases[] = {
        {"", 7, 7},        {"50%", 294, 384}, {"10%", 58, 76},   {"250px", 250, 250}, {"250PX", 250, 250},
        {"12.5px", 12, 12}, {"300", 588, -1},  {"px", 0, 0},     {"wide", 588, -1},   {"1e300%", 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemLayouts::ItemWidth(c.text, 7, 588), c.width) << c.text;
        EXPECT_EQ(ItemLayouts::ItemHeight(c.text, 7, 768), c.height) << c.text;
    }
}

// ---- Text -----------------------------------------------------------------------

TEST_F(ItemLayoutTest, TextIsAPlainOrBoldLabelOrAnHTMLViewerByItsFormat) {
    // Text items take their size from the context, not from their own settings; here 300 by 120.
    context.itemWidth = 300;
    context.itemHeight = 120;
    struct Case {
        const char* format;
        const char* text;
        const char* made;  // the control array, "" for none
        bool bold;
        const char* html;  // what the viewer holds
    };
    // Format names match whatever their case, but "url " with a trailing space is not "url" and
    // falls to the default, a bold label, as an empty format does.
    const Case cases[] = {
        {"plain", "Hello", "aLabel", false, ""},
        {"Plain", "Hello", "aLabel", false, ""},
        {"pLAIN", "Hello", "aLabel", false, ""},
        {"Bold", "Hello", "aLabel", true, ""},
        {"", "Hello", "aLabel", true, ""},
        {"url ", "Hello", "aLabel", true, ""},
        {"url", "<b>Hi</b> there", "aHTMLview", false, "Hi there"},
        {"HTML", "http://example.org/", "aHTMLview", false, "http://example.org/"},
        {"url", "", "", false, ""},
        // The link of an empty text is not empty.
        {"html", "", "aHTMLview", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.text);
        const int moved = LayOut(Item("Text", {{"format", c.format}, {"text", c.text}}));
        // At most one control per case; an empty made string means the page stays empty.
        ASSERT_EQ(Recorded(), c.made[0] ? QStringList{c.made} : QStringList{});
        if (QString(c.made) == "aLabel") {
            auto* label = Made<framework::Label>("aLabel").first();
            // A label starts at x 100 with the context's item width 300 and grows down to fit its
            // text; CurrentY moves by that height, not by the item height.
            EXPECT_EQ(label->Bounds(), QRect(100, 41, 300, label->Height()));
            EXPECT_EQ(label->font().bold(), c.bold);
            EXPECT_EQ(label->Text(), c.text);
            EXPECT_EQ(moved, label->Height());
        } else {
            // The viewer, or none, takes the item height.
            EXPECT_EQ(moved, 120);
            // An "url" item with empty text makes no control, yet still moves CurrentY by the full
            // item height of 120.
            if (c.made[0]) {
                auto* viewer = Made<framework::HTMLViewer>("aHTMLview").first();
                EXPECT_EQ(viewer->Bounds(), QRect(100, 41, 300, 120));
                // The url format loads the text as HTML, so "<b>Hi</b> there" reads back as plain
                // "Hi there".
                EXPECT_EQ(viewer->toPlainText(), c.html);
            }
        }
    }
    // The html format is a link whose address and label are the text.
    LayOut(Item("Text", {{"format", "html"}, {"text", "http://example.org/"}}));
    EXPECT_TRUE(Made<framework::HTMLViewer>("aHTMLview").first()->toHtml().contains("href=\"http://example.org/\""));
    // A height without a known unit is -1: the next item overlaps by a pixel.
    context.itemHeight = -1;
    EXPECT_EQ(LayOut(Item("Text", {{"format", "url"}, {"text", "x"}})), -1);
}

// ---- Picture and Video ------------------------------------------------------------

TEST_F(ItemLayoutTest, APictureTakesItsHeightShrunkToTheControlWidth) {
    SavePicture("wide.png", 1176, 500);
    SavePicture("small.png", 200, 90);
    struct Case {
        std::initializer_list<std::pair<QString, QString>> settings;
        QSize size;
    };
    // The 1176 by 500 picture is halved to fit 588, giving 588 by 250; the small one keeps its
    // size. With LoadFileByName on, FileName wins over the picture setting. The placeholder is 240
    // by 160.
    const Case cases[] = {
        {{{"picture", "wide.png"}}, {588, 250}},
        {{{"picture", "small.png"}}, {200, 90}},
        {{{"LoadFileByName", "true"}, {"FileName", "small.png"}, {"picture", "wide.png"}}, {200, 90}},
        // A missing picture shows its placeholder.
        {{{"picture", "gone.png"}}, {240, 160}},
    };
    for (const Case& c : cases) {
        const int moved = LayOut(Item("Picture", c.settings));
        ASSERT_EQ(Recorded(), QStringList{"aCanvas"});
        // The canvas sits at the page's left edge, x 100, and CurrentY moves by exactly its
        // height.
        EXPECT_EQ(window->TempControls[0]->Bounds(), QRect(QPoint(100, 41), c.size));
        EXPECT_EQ(moved, c.size.height());
    }
}

TEST_F(ItemLayoutTest, AVideoWithoutControllerEndsWhereItsImageEnds) {
    const framework::FolderItem file =
        MediaUtils::MediaFolder(doc.get(), MediaUtils::kVideos, ShownReport()).Child("clip.mov");
    // The file must exist; its size, 320 by 240, comes from what DescribeMovie tells the test
    // media seam.
    WriteBytes(file, "movie");
    framework::TestMedia().DescribeMovie(file, framework::MovieInfo{320, 240, 10000, true});
    for (const bool controller : {false, true}) {
        const int moved = LayOut(Item("Video", {{"video", "clip.mov"}, {"ShowControls", controller ? "TRUE" : ""}}));
        ASSERT_EQ(window->TempControls.size(), 1);
        // The control is 256 high either way, 16 more than the image, but without a controller
        // CurrentY moves only 240, so the next item starts where the image ends.
        EXPECT_EQ(window->TempControls[0]->Bounds(), QRect(100, 41, 320, 256));
        EXPECT_EQ(moved, controller ? 256 : 240);
    }
}

// ---- Multiple-choice and pick-all questions -------------------------------------------

TEST_F(ItemLayoutTest, ChoicesStandInRowsOf33BelowTheQuestionInAFrameAsHighAsThey) {
    const QString question = "Which colour do you like best?";
    // Measured before the cases, since QuestionHeight empties the page.
    const int q = QuestionHeight(question);
    struct Case {
        const char* kind;
        QString question;
        int options;
    };
    const Case cases[] = {
        {"Multiple-Choice Question", question, 3}, {"Multiple-Choice Question", "", 3},
        {"Multiple-Choice Question", question, 0}, {"pick all that apply question", question, 2},
        {"Pick All That Apply Question", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.options) + (c.question.isEmpty() ? " no question" : ""));
        // Pick-all kinds are named in either case, so the kind is told by a case-insensitive
        // prefix; their rows have three cells (a first cell, a key suffix and a caption) while
        // multiple-choice rows have a caption and a value.
        const bool boxes = QString(c.kind).startsWith("pick", Qt::CaseInsensitive);
        QStringList rows;
        for (int r = 1; r <= c.options; ++r)
            rows << (boxes ? QStringList{"base", "x" + QString::number(r), "Option " + QString::number(r)}
                           : QStringList{"Option " + QString::number(r), "v" + QString::number(r)})
                        .join(kCell);
        const int moved = LayOut(Item(c.kind, {{"questiontext", c.question}, {"Options", rows.join(kRow)}}));
        // With a question, the frame is q plus 33 per option high, but CurrentY moves q + 13
        // before the rows, so three options move q + 13 + 99 while the frame is q + 99.
        const int qq = c.question.isEmpty() ? 0 : q;  // the question's height
        const int gap = c.question.isEmpty() ? 0 : q + 13;
        EXPECT_EQ(moved, gap + 33 * c.options);
        const Control* frame = window->TempControls.first();
        EXPECT_EQ(frame->Bounds(), QRect(100, 41, 588, 33 * c.options + qq));
        if (!c.question.isEmpty()) {
            EXPECT_EQ(window->TempControls[1]->Bounds(), QRect(113, 41, 562, q));
        }
        const QList<Control*> choices = Made<Control>(boxes ? "aCheckBox" : "aRadio");
        ASSERT_EQ(choices.size(), c.options);
        for (int r = 0; r < c.options; ++r) {
            // Each button is 20 by 20 at x 133, 33 in from the frame, and rows are 33 apart.
            EXPECT_EQ(choices[r]->Bounds(), QRect(133, 41 + gap + 33 * r, 20, 20));
            // A radio binds "q=value", the column and its value; a check box binds its own column,
            // "q_" plus the second cell, so each box records separately.
            EXPECT_EQ(RuntimeHooks::GetBinding(*choices[r]),
                      boxes ? "q_x" + QString::number(r + 1) : "q=v" + QString::number(r + 1));
        }
        // Each choice's caption is a label beside it, 520 wide.
        const QList<framework::Label*> labels = Made<framework::Label>("aLabel");
        // One caption label per option, plus the question label when there is a question.
        ASSERT_EQ(labels.size(), c.options + (c.question.isEmpty() ? 0 : 1));
        if (c.options > 0) {
            EXPECT_EQ(labels.last()->Text(), "Option " + QString::number(c.options));
            // The caption stands 22 right of its button and 3 lower: x 155, top + 3.
            EXPECT_EQ(labels.last()->Bounds().topLeft(), QPoint(155, 41 + gap + 33 * (c.options - 1) + 3));
            EXPECT_EQ(labels.last()->Width(), 520);
        }
    }
}

TEST_F(ItemLayoutTest, ChoicesStartFromTheAnswersAlreadyRecorded) {
    // "Blue=2" names the second option, Blue with value 2, which starts chosen. The boxes read
    // their own columns: "q_b" holds "=1" and is ticked, "q_c" holds "=0" and is not, and "q_a"
    // has no entry.
    window->Run().Results()->SetValue("q", "Blue=2");
    window->Run().Results()->SetValue("q_b", "Blue=1");
    window->Run().Results()->SetValue("q_c", "Cyan=0");
    LayOut(Item("Multiple-Choice Question", {{"Options", Table({{"Red", "1"}, {"Blue", "2"}})}}));
    QList<bool> chosen;
    for (const framework::RadioButton* radio : Made<framework::RadioButton>("aRadio")) chosen << radio->Value();
    EXPECT_EQ(chosen, (QList<bool>{false, true}));
    LayOut(Item("Pick All That Apply Question",
                {{"Options", Table({{"", "a", "A"}, {"", "b", "B"}, {"", "c", "C"}})}}));
    QList<bool> ticked;
    for (const framework::CheckBox* box : Made<framework::CheckBox>("aCheckBox")) ticked << box->Value();
    EXPECT_EQ(ticked, (QList<bool>{false, true, false}));
}

// ---- Range-response question ------------------------------------------------------

TEST_F(ItemLayoutTest, ARangeScaleSpreadsItsPointsOverTwoThirdsOfTheInnerWidth) {
    struct Case {
        const char* min;
        const char* max;
        const char* labelMid;
        QList<int> xs;
        QList<int> ticks;       // the values with a tick mark
        QList<int> labelXs;     // the scale's labels
    };
    // Nine points run from x 194 to 571, 377 over eight gaps of 47.125, rounded: 194, 241, 288,
    // ..., 430. Four points use gaps of 125.67, giving 320 and 445. The labels, 187 wide, sit at
    // 113, 300 and 487, a third of the inner width apart. From -2 to 2 spaces like 1 to 5: only
    // the count of points matters.
    const Case cases[] = {
        {"1", "9", "Neutral", {194, 241, 288, 335, 382, 430, 477, 524, 571}, {1, 5, 9}, {113, 300, 487}},
        {"1", "9", "", {194, 241, 288, 335, 382, 430, 477, 524, 571}, {1, 9}, {113, 487}},
        {"1", "5", "Neutral", {194, 288, 382, 477, 571}, {1, 3, 5}, {113, 300, 487}},
        // An odd span has no middle point and no middle label.
        {"1", "4", "Neutral", {194, 320, 445, 571}, {1, 4}, {113, 487}},
        // Below the minimum, or a single value: an empty scale, labels only.
        {"5", "1", "Neutral", {}, {}, {113, 487}},
        {"3", "3", "Neutral", {}, {}, {113, 487}},
        {"-2", "2", "", {194, 288, 382, 477, 571}, {-2, 2}, {113, 487}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " to " + c.max + " mid " + c.labelMid);
        const int moved = LayOut(Item("Range-Response Question", {{"ValueMin", c.min},
                                                                  {"ValueMax", c.max},
                                                                  {"LabelMin", "Low"},
                                                                  {"LabelMid", c.labelMid},
                                                                  {"LabelMax", "High"}}));
        // The frame is always 66 high, whether the scale has points or not.
        EXPECT_EQ(moved, 66);
        EXPECT_EQ(window->TempControls.first()->Bounds(), QRect(100, 41, 588, 66));
        const QList<framework::RadioButton*> points = Made<framework::RadioButton>("aRadio");
        QList<int> xs, ticks;
        for (const framework::RadioButton* p : points) {
            xs << p->Left();
            EXPECT_EQ(p->Top(), 41);
            // Without "ShowRangeValues" a point keeps its template's width and
            // has no number beside it; its value is still the number.
            EXPECT_EQ(p->Width(), 321);
            EXPECT_TRUE(RuntimeHooks::GetBinding(*p).startsWith("q="));
        }
        for (const Control* t : window->TempControls) {
            if (t->Name() != "aTickMark") continue;
            // The tick sits 24 below the points' top.
            EXPECT_EQ(t->Top(), 41 + 24);
            // A tick stands 6 right of its point's left edge, so subtracting 6 finds the point,
            // whose value is read from its binding after "q=".
            const int point = int(xs.indexOf(t->Left() - 6));
            ASSERT_GE(point, 0);
            ticks << RuntimeHooks::GetBinding(*points[point]).mid(2).toInt();
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ticks, c.ticks);
        QList<int> labelXs;
        for (const framework::Label* label : Made<framework::Label>("aLabel")) {
            labelXs << label->Left();
            EXPECT_EQ(label->Top(), 41 + 33);
            EXPECT_EQ(label->Width(), 187);
            EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        }
        EXPECT_EQ(labelXs, c.labelXs);
    }
    // None of these ranges, the empty ones included, posts a message.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ItemLayoutTest, RangePointsCarryTheirNumbersWhenAskedAndRestoreTheirAnswer) {
    const QString question = "How much?";
    const int q = QuestionHeight(question);
    // With range values shown, each point shrinks to a 20 by 20 button and gets a number label
    // beside it.
    context.showRangeValues = true;
    // "=4" holds the value 4 with nothing before the "=", which is enough for the fourth point to
    // start chosen.
    window->Run().Results()->SetValue("q", "=4");
    const int moved =
        LayOut(Item("Range-Response Question", {{"questiontext", question}, {"ValueMin", "1"}, {"ValueMax", "5"}}));
    // A question moves the scale down by q + 13 and grows the frame by q, as for other choice
    // items.
    EXPECT_EQ(moved, q + 13 + 66);
    EXPECT_EQ(window->TempControls.first()->Height(), 66 + q);
    QStringList numbers;
    for (const framework::Label* label : Made<framework::Label>("aLabel"))
        if (label->Top() == 41 + q + 13 + 3) {
            numbers << label->Text();
            EXPECT_EQ(label->Width(), 92 - 22);  // the point's width less the button's
        }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"}));
    QList<bool> chosen;
    for (const framework::RadioButton* p : Made<framework::RadioButton>("aRadio")) {
        chosen << p->Value();
        EXPECT_EQ(p->Bounds().size(), QSize(20, 20));
        EXPECT_EQ(p->Top(), 41 + q + 13);
    }
    EXPECT_EQ(chosen, (QList<bool>{false, false, false, true, false}));
}

TEST_F(ItemLayoutTest, AnAbsurdRangeIsReportedAndShownWithoutPointsInsteadOfHanging) {
    struct Case {
        const char* min;
        const char* max;
        int points;
    };
    // 1000 points is the largest scale drawn; one more, the full int range, or a maximum far past
    // int gives no points and one message instead of a loop over billions of values, while Low and
    // High are still made.
    const Case cases[] = {{"1", "1000", 1000}, {"1", "1001", 0}, {"-2147483648", "2147483647", 0}, {"0", "9e99", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " to " + c.max);
        // Clears messages left by earlier cases so each case counts only its own.
        TakeMessages();
        EXPECT_EQ(LayOut(Item("Range-Response Question", {{"ValueMin", c.min}, {"ValueMax", c.max}})), 66);
        EXPECT_EQ(Made<framework::RadioButton>("aRadio").size(), c.points);
        EXPECT_EQ(Made<framework::Label>("aLabel").size(), 2);
        const QStringList messages = TakeMessages();
        if (c.points == 0) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains("more than 1,000 points")) << messages[0].toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
    }
}

// ---- Pick-image question ---------------------------------------------------------------

TEST_F(ItemLayoutTest, PickImageOptionsStandSideBySideWithTheirButtonsBelowTheTallestPicture) {
    SavePicture("tree.jpg", 100, 50);
    SavePicture("house.png", 150, 80);
    SavePicture("wide.png", 344, 60);  // shrunk to 172 by 30
    const QString question = "Pick one";
    const int q = QuestionHeight(question);
    // "House=2" matches the second option, whose third cell gives the caption "House".
    window->Run().Results()->SetValue("q", "House=2");
    const int moved = LayOut(Item("Pick Image Question",
                                  {{"questiontext", question},
                                   {"Options", Table({{"tree.jpg", "1"}, {"house.png", "2", "House"}, {"wide.png", "3"}})}}));
    // Pictures start q + 13 below the item's top; buttons follow 13 below the tallest picture,
    // here the 80-high house, and their row takes 33.
    const int top = 41 + q + 13;
    EXPECT_EQ(moved, q + 13 + 80 + 13 + 33);
    EXPECT_EQ(window->TempControls.first()->Bounds(), QRect(100, 41, 588, 33 + q + 80 + 13));
    // The first canvas is the frame itself, so the option pictures are the rest.
    const QList<framework::Canvas*> pictures = Made<framework::Canvas>("aCanvas").mid(1);
    ASSERT_EQ(pictures.size(), 3);
    // Options stand 185 apart from x 133; each picture keeps its own height, aligned at the top.
    const QRect expectedPictures[] = {{133, top, 100, 50}, {318, top, 150, 80}, {503, top, 172, 30}};
    // A picture binds "radio=" plus its button's binding, so a click on it chooses its option.
    const QStringList bindings = {"radio=q=1", "radio=q=2", "radio=q=3"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(pictures[r]->Bounds(), expectedPictures[r]);
        EXPECT_EQ(RuntimeHooks::GetBinding(*pictures[r]), bindings[r]);
    }
    const QList<framework::RadioButton*> buttons = Made<framework::RadioButton>("aRadio");
    ASSERT_EQ(buttons.size(), 3);
    QStringList captions;
    // The first label is the question; an option without a third cell is captioned with its file
    // name less the extension.
    for (const framework::Label* label : Made<framework::Label>("aLabel").mid(1)) {
        captions << label->Text();
        EXPECT_EQ(label->Width(), 150);
    }
    EXPECT_EQ(captions, (QStringList{"tree", "House", "wide"}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(buttons[r]->Bounds().topLeft(), QPoint(133 + r * 185, top + 80 + 13));
        EXPECT_EQ(buttons[r]->Value(), r == 1);
    }

    // Four options share the choice width as 125 each.
    LayOut(Item("Pick Image Question", {{"Options", Table({{"tree.jpg"}, {"tree.jpg"}, {"tree.jpg"}, {"tree.jpg"}})}}));
    // Here the buttons stand 138 apart, from 133 to 547.
    QList<int> xs;
    for (const framework::RadioButton* b : Made<framework::RadioButton>("aRadio")) xs << b->Left();
    EXPECT_EQ(xs, (QList<int>{133, 271, 409, 547}));
    // No options: the frame only.
    EXPECT_EQ(LayOut(Item("Pick Image Question", {})), 13 + 33);
    // With no options only the frame canvas is made, yet CurrentY still moves by the 13 gap and a
    // 33 row.
    EXPECT_EQ(Recorded(), QStringList{"aCanvas"});
}

// ---- Text-response question ------------------------------------------------------------

TEST_F(ItemLayoutTest, ATextResponseStandsBelowItsQuestionAsHighAsItsFieldAsks) {
    const QString question = "Your name?";
    const int q = QuestionHeight(question);
    struct Case {
        const char* multiline;
        const char* fieldHeight;
        const char* questionText;
        int height;
    };
    // A single-line field is 22 high whatever ResponseFieldHeight says; a multi-line one defaults
    // to 80, takes "120px" as given, gives 52 for "3li" and falls back to 80 for "3 lines".
    // Multiline is read in any case.
    const Case cases[] = {
        {"", "", "Your name?", 22},          {"", "80px", "Your name?", 22},  {"TRUE", "", "Your name?", 80},
        {"true", "120px", "Your name?", 120}, {"TRUE", "3li", "Your name?", 52}, {"TRUE", "3 lines", "", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiline) + " " + c.fieldHeight);
        const int moved = LayOut(Item("Text-Response Question", {{"questiontext", c.questionText},
                                                                 {"Multiline", c.multiline},
                                                                 {"ResponseFieldHeight", c.fieldHeight}}));
        // The question label is made even when empty.
        ASSERT_EQ(window->TempControls.size(), 2);
        const Control* label = window->TempControls[0];
        EXPECT_EQ(label->Bounds().topLeft(), QPoint(100, 41));
        EXPECT_EQ(label->Width(), 588);
        const int qq = label->Height();
        // With an empty question the label's own height is used, so the checks hold for whatever
        // height it takes.
        if (c.questionText[0]) EXPECT_EQ(qq, q);
        const Control* field = window->TempControls[1];
        EXPECT_EQ(field->Name(), c.multiline[0] ? "aTextResponseMultiline" : "aTextResponse");
        // The field spans the full 588 width, 13 below the question label.
        EXPECT_EQ(field->Bounds(), QRect(100, 41 + qq + 13, 588, c.height));
        EXPECT_EQ(moved, qq + 13 + c.height);
        EXPECT_EQ(RuntimeHooks::GetBinding(*field), "q");
    }
}

TEST_F(ItemLayoutTest, ATextResponseShowsTheTextTypedBeforeElseTheDefaultAnswer) {
    struct Case {
        const char* earlier;  // nullptr: no entry
        const char* shown;
    };
    // A stored "Text=" wins over the default even though empty; only a missing entry shows "Fill
    // me". What follows the first "=" is shown as stored.
    const Case cases[] = {
        {nullptr, "Fill me"},
        {"Text=", ""},
        // As typed: an "=" kept, escapes never typed are not decoded.
        {"Text=a=b \\n &#65;", "a=b \\n &#65;"},
    };
    for (const Case& c : cases) {
        // Results belongs to the run and carries over between cases, so a missing entry must be
        // removed explicitly.
        if (c.earlier) window->Run().Results()->SetValue("q", c.earlier);
        else if (window->Run().Results()->HasKey("q")) window->Run().Results()->Remove("q");
        LayOut(Item("Text-Response Question", {{"DefaultAnswer", "Fill me"}}));
        auto* field = Made<framework::TextField>("aTextResponse").first();
        EXPECT_EQ(field->Text(), c.shown) << (c.earlier ? c.earlier : "no entry");
    }
}

TEST_F(ItemLayoutTest, AFieldThatAllowsAnEmptyAnswerIsRecordedAtOnce) {
    // An empty default alone records nothing; with AllowNullResponse the empty answer is written
    // to "q" as soon as the field is laid out, before anything is typed.
    LayOut(Item("Text-Response Question", {{"DefaultAnswer", ""}}));
    EXPECT_FALSE(window->Run().Results()->HasKey("q"));
    LayOut(Item("Text-Response Question", {{"AllowNullResponse", "TRUE"}, {"DefaultAnswer", ""}}));
    EXPECT_TRUE(window->Run().Results()->HasKey("q"));
}

// ---- Keystroke response and unknown kinds -------------------------------------------------

TEST_F(ItemLayoutTest, AKeystrokeItemMakesNoControlAndListsItsKeysInRowOrder) {
    // Laid out by hand rather than through LayOut, so both items share one page and CurrentY can
    // be checked after both.
    window->RemoveControls();
    window->CurrentY = 41;
    const std::shared_ptr<qItem> items[] = {
        Item("Keystroke Response", {{"Options", Table({{"a", "Left"}, {"l", "Right"}, {" "}})}, {"ContinueOnKeystroke", "True"}}),
        Item("Keystroke Response", {{"Options", Table({{"x", "X"}})}}),
    };
    // Keystroke items take no room: CurrentY stays at 41.
    for (const auto& item : items) ItemLayouts::LayOut(*window, item, context);
    EXPECT_EQ(window->CurrentY, 41);
    EXPECT_TRUE(window->TempControls.isEmpty());
    // The run lists the keys the page accepts.
    for (const auto& item : items) window->Run().ListKeys(*item);
    QStringList keys;
    for (const KeystrokeResponse& k : window->Run().KeystrokeResponseList())
        keys << k.key + "|" + k.feedback + "|" + k.columnTitle + "|" + (k.autoContinue ? "continue" : "stay");
    // The third row gives only a key, a space, so its feedback is empty; ContinueOnKeystroke
    // "True" makes the first item's keys continue, while the second item, without it, stays.
    EXPECT_EQ(keys, (QStringList{"a|Left|q|continue", "l|Right|q|continue", " ||q|continue", "x|X|q|stay"}));

    // A kind not handled here, Slideshow, makes nothing and moves CurrentY by 0.
    EXPECT_EQ(LayOut(Item("Slideshow", {{"text", "x"}})), 0);
    EXPECT_TRUE(window->TempControls.isEmpty());
}
