#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "framework/CheckBox.h"
#include "framework/DesignFont.h"
#include "framework/Label.h"
#include "framework/MenuBarView.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/Rectangle.h"
#include "framework/ScrollBar.h"
#include "framework/TestSeams.h"
#include "framework/TimerControl.h"
#include "framework/TextField.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"
#include "support/FileSizeLimit.h"
#include "support/PermissionBits.h"
#include "support/WindowDriver.h"
#include "support/WriteFailures.h"

using framework::FolderItem;
using framework::TestClock;
using framework::TestMessages;
using framework::TestModal;
using framework::TestSystem;
using testsupport::ScriptWindow;
using testsupport::WindowDriver;

namespace {

// A document of n sections in its own folder, with a random variable whose
// only value is "A", so that every run's results start with group = RANDOM=A.
class RunTest : public documenttest::DocumentFolderTest {
protected:
    void TearDown() override {
        doc.reset();
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    qDoc& MakeDoc(int sections) {
        doc = runtest::RunDocument(sections);
        return *doc;
    }

    // The session data files of the document's "Data" (or "Test Data") folder.
    QStringList DataFiles(const QString& folder = "Data") const {
        return Names(doc->location.Child(folder));
    }

    // Section i is left out of every run of this document.
    void SkipWhenGroupIsA(int i) {
        doc->Sections[i]->GetSettings()->SetValue("Conditions", QStringLiteral("group") + QChar(4) + "=" + QChar(4) + "A");
    }

    std::unique_ptr<qDoc> doc;
};

wndQuestionnaire& RunOf(WindowDriver& d) { return static_cast<wndQuestionnaire&>(d.Window()); }

// How a page stands: its controls (by their place in the page's list) from the
// lowest up, and in the order of the focus chain.
struct Standing {
    QList<int> stacked, chained;
    bool operator==(const Standing&) const = default;
    friend void PrintTo(const Standing& s, std::ostream* out) {
        *out << "stacked " << ::testing::PrintToString(s.stacked) << ", chained " << ::testing::PrintToString(s.chained);
    }
};

// The page's text field (of a text-response item).
framework::TextField* FieldOf(wndQuestionnaire& w) {
    for (framework::Control* control : w.TempControls)
        if (auto* field = dynamic_cast<framework::TextField*>(control)) return field;
    return nullptr;
}

// The darkest grey any pixel of the widget shows (0 black, 255 white).
int DarkestGrey(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

// ---- the window ---------------------------------------------------------------

TEST_F(RunTest, ATestRunIsAnEightHundredBySixHundredWindowBelowTheMenusWithItsButtonsInTheSidePanels) {
    wndQuestionnaire window(true);
    EXPECT_EQ(window.Kind(), framework::WindowKind::Document);
    EXPECT_EQ(window.Content()->size(), QSize(800, 600));
    EXPECT_EQ(window.ControlWidth, 588);
    struct Place {
        const char* control;
        QPoint topLeft;
    };
    const Place places[] = {
        {"btnExit", {14, 9}},     {"btnColumns", {14, 35}},     {"btnBack", {14, 568}},
        {"btnForward", {727, 568}}, {"CurrentProgress", {727, 9}}, {"txtProgress", {727, 28}},
        {"FormScroller", {700, -1}},
    };
    for (const Place& p : places) EXPECT_EQ(window.Find(p.control)->Bounds().topLeft(), p.topLeft) << p.control;
    EXPECT_EQ(window.FormScroller->Height(), 602);
    // "Exit" and "Live Data" show in a test run only, from its opening on.
    EXPECT_FALSE(window.btnExit->Visible());
    window.Show();
    EXPECT_TRUE(window.btnExit->Visible());
    EXPECT_TRUE(window.btnColumns->Visible());
    window.Close();
}

TEST_F(RunTest, AParticipantsRunCoversTheScreenWithoutMenusOrTestButtons) {
    wndQuestionnaire window(false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.Kind(), framework::WindowKind::FullScreen);
    EXPECT_EQ(framework::MenuBarView::Of(&window), nullptr);
    window.Show();
    EXPECT_EQ(window.geometry(), screen);
    EXPECT_EQ(window.ControlWidth, screen.width() - 212);
    EXPECT_EQ(window.btnForward->Bounds().topLeft(), QPoint(screen.width() - 73, screen.height() - 32));
    EXPECT_FALSE(window.btnExit->Visible());
    EXPECT_FALSE(window.btnColumns->Visible());
    // The close box does nothing to a participant's run.
    WindowDriver(window).CloseBox();
    EXPECT_TRUE(window.isVisible());
    window.Close();
}

// A participant sees at a glance that questions are left: the forward button
// held back until the page is complete looks disabled, its caption greyed.
TEST_F(RunTest, AForwardButtonHeldBackLooksDisabled) {
    MakeDoc(2);
    doc->Settings->SetValue("ForwardEnabledOnCompletion", "TRUE");
    runtest::AddItem(*doc, 0, "Text-Response Question", "t");
    QImage held, free;
    int heldGrey = -1, freeGrey = -1;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        TestClock().AdvanceMilliseconds(100); // the button's timer: the question is open
        ASSERT_FALSE(w.btnForward->Enabled());
        held = w.btnForward->grab().toImage();
        heldGrey = DarkestGrey(*w.btnForward);
        framework::TextField* field = FieldOf(w);
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, "yes");
        TestClock().AdvanceMilliseconds(100);
        ASSERT_TRUE(w.btnForward->Enabled());
        free = w.btnForward->grab().toImage();
        freeGrey = DarkestGrey(*w.btnForward);
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    ASSERT_FALSE(held.isNull());
    EXPECT_NE(held, free);
    // The enabled caption is black; the disabled one is a clearly lighter grey.
    EXPECT_LT(freeGrey, 40);
    EXPECT_GT(heldGrey, freeGrey + 60);
}

TEST_F(RunTest, ANewMemberStartsAsItsInvisibleTemplate) {
    wndQuestionnaire window(true);
    auto* label = window.NewMember<framework::Label>("aLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->Index(), 0);
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(label->Bounds(), QRect(100, 14, 321, 20));
    EXPECT_EQ(label->Text(), "SampleText");
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_NE(window.NewMember("aLabel")->Index(), label->Index());
}

TEST_F(RunTest, AttachingTheDocumentSharesTheResultsAndDrawsTheRandomVariables) {
    MakeDoc(2);
    doc->Results = framework::NewDictionary();
    doc->Results->SetValue("old", "=1");
    doc->Settings->SetValue("ColorBackground", "#000000");
    wndQuestionnaire window(true);
    window.AttachDoc(doc.get());
    EXPECT_EQ(window.Run().Results(), doc->Results);
    EXPECT_EQ(window.Run().Results()->Count(), 1);
    EXPECT_EQ(window.Run().Results()->Value("group"), "RANDOM=A");
    EXPECT_EQ(window.Content()->palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(RunTest, TheProgressDisplayCountsEverySectionAndShowsOnlyWhenAsked) {
    struct Case {
        const char* setting;
        bool shown;
    };
    for (const Case& c : {Case{"", false}, Case{"FALSE", false}, Case{"true", true}, Case{"TRUE", true}}) {
        SCOPED_TRACE(c.setting);
        MakeDoc(7);
        doc->Settings->SetValue("ShowProgress", c.setting);
        wndQuestionnaire window(true);
        window.AttachDoc(doc.get());
        EXPECT_EQ(window.txtProgress->Visible(), c.shown);
        EXPECT_EQ(window.CurrentProgress->Visible(), c.shown);
        EXPECT_EQ(window.CurrentProgress->Maximum(), 7);
        window.Run().StartAt(2);
        window.ShowProgress();
        if (c.shown) {
            EXPECT_EQ(window.txtProgress->Text(), "3/7");
            EXPECT_EQ(window.CurrentProgress->Value(), 3);
        }
    }
}

TEST_F(RunTest, TheHeaderBandFollowsTheSectionHeading) {
    MakeDoc(1);
    doc->Settings->SetValue("ColorHeader", "#123456");
    wndQuestionnaire window(true);
    window.AttachDoc(doc.get());
    window.UpdateHeader();
    EXPECT_FALSE(window.HeaderBG->Visible()); // no heading
    auto* heading = window.NewMember<framework::Label>("aLabel");
    heading->SetBounds(QRect(100, 20, 300, 20));
    window.SectionHeading = heading;
    window.UpdateHeader();
    EXPECT_TRUE(window.HeaderBG->Visible());
    EXPECT_EQ(window.HeaderBG->Bounds(), QRect(89, 0, 622, 48));
    EXPECT_EQ(window.HeaderBG->FillColor().ToQColor(), QColor(0x12, 0x34, 0x56));
    // Scrolled out of the window, the band goes; scrolled back, it returns.
    heading->SetBounds(QRect(100, -28, 300, 20));
    window.UpdateHeader();
    EXPECT_FALSE(window.HeaderBG->Visible());
    heading->SetBounds(QRect(100, -27, 300, 20));
    window.UpdateHeader();
    EXPECT_TRUE(window.HeaderBG->Visible());
    EXPECT_EQ(window.HeaderBG->Height(), 1);
}

TEST_F(RunTest, ThePaintingDrawsDarkerSidePanelsAndScalesTheBackgroundPictureIntoTheBand) {
    struct Case {
        const char* background;
        QColor side;
    };
    for (const Case& c : {Case{"#FFFFFF", QColor(128, 128, 128)}, Case{"#000000", QColor(0, 0, 0)}}) {
        SCOPED_TRACE(c.background);
        MakeDoc(1);
        doc->Settings->SetValue("ColorBackground", c.background);
        wndQuestionnaire window(true);
        window.AttachDoc(doc.get());
        QImage canvas(800, 600, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        window.Event_Paint(painter, canvas.size());
        painter.end();
        EXPECT_NEAR(QColor(canvas.pixel(10, 300)).value(), c.side.value(), 1);
        EXPECT_NEAR(QColor(canvas.pixel(790, 300)).value(), c.side.value(), 1);
        EXPECT_EQ(QColor(canvas.pixel(400, 300)), QColor(Qt::magenta)); // the band is the window's own background
    }
    // A picture of 311 by 200 in a band 622 wide and 600 high is drawn 622 by
    // 400, 100 pixels below the top; one of 100 by 300 is drawn 200 by 600, centred.
    struct PictureCase {
        QSize picture;
        QRect drawn;
    };
    for (const PictureCase& c : {PictureCase{{311, 200}, {89, 100, 622, 400}}, PictureCase{{100, 300}, {300, 0, 200, 600}}}) {
        MakeDoc(1);
        wndQuestionnaire window(true);
        window.AttachDoc(doc.get());
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        window.bgPicture = framework::Picture::FromImage(picture);
        window.UpdateHeader(); // no heading: no band, the picture's area is the whole height
        QImage canvas(800, 600, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        window.Event_Paint(painter, canvas.size());
        painter.end();
        const QRect inner = c.drawn.adjusted(2, 2, -2, -2);
        for (const QPoint& p : {inner.topLeft(), inner.bottomRight(), inner.center()})
            EXPECT_EQ(QColor(canvas.pixel(p)), QColor(Qt::red)) << p.x() << "," << p.y();
        for (const QPoint& p : {c.drawn.topLeft() - QPoint(0, 2), c.drawn.bottomRight() + QPoint(0, 2)})
            if (QRect(89, 0, 622, 600).contains(p)) EXPECT_NE(QColor(canvas.pixel(p)), QColor(Qt::red));
    }
}

// A page far taller than the window, of questions and their choices: what the
// screen shows of it is what the window draws, at each change of page and after
// a scroll; the side panel beside the page takes a click of the mouse.
TEST_F(RunTest, EachPageShowsWholeOnTheScreenAndTheForwardButtonBesideItTakesAClick) {
    MakeDoc(3);
    const QString options = QStringList{QStringLiteral("Yes") + QChar(4) + "1", QStringLiteral("No") + QChar(4) + "2"}.join(QChar(5));
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 30; ++i)
            runtest::AddItem(*doc, s, "Multiple-Choice Question", QStringLiteral("s%1q%2").arg(s).arg(i),
                             {{"questiontext", QStringLiteral("Question %1 of page %2?").arg(i).arg(s + 1)}, {"Options", options}});
    const auto shownAsDrawn = [](wndQuestionnaire& w) {
        QCoreApplication::processEvents(); // the page is painted
        const QImage shown = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == drawn;
    };
    QList<int> sections;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        ASSERT_TRUE(w.isVisible());
        QCursor::setPos(w.mapToGlobal(QPoint(300, 300))); // the pointer rests on the page
        EXPECT_TRUE(shownAsDrawn(w));
        ASSERT_TRUE(w.FormScroller->Visible());
        w.FormScroller->SetValue(w.FormScroller->Maximum() / 2);
        EXPECT_TRUE(shownAsDrawn(w));
        sections.append(w.Run().CurrentSection());
        const QPoint forward = w.btnForward->Widget()->mapTo(&w, w.btnForward->Widget()->rect().center());
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, forward);
        sections.append(w.Run().CurrentSection());
        EXPECT_TRUE(shownAsDrawn(w));
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_EQ(sections, (QList<int>{0, 1}));
}

// While the participant reads a page, the controls of the next are made ahead.
// A page made of them stands and answers as one made anew: its controls lie one
// above the other and come in the focus chain in the same order, nothing covers
// a choice or a field, and the mouse and the keys answer into the page's own
// columns. The second page is made as the first; the third, of other kinds in
// another order, is compared with the same page made anew in a run of its own.
TEST_F(RunTest, APageOfControlsMadeAheadStandsAndAnswersAsAPageMadeAnew) {
    MakeDoc(3).Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
    const QString options = QStringList{QStringLiteral("Yes") + QChar(4) + "1", QStringLiteral("No") + QChar(4) + "2"}.join(QChar(5));
    const auto add = [&](int s, const char* kind, const QString& column) {
        runtest::AddItem(*doc, s, kind, column, {{"questiontext", "Question " + column + "?"}, {"Options", options}});
    };
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) {
            add(s, "Multiple-Choice Question", QStringLiteral("s%1c%2").arg(s).arg(i));
            add(s, "Text-Response Question", QStringLiteral("s%1t%2").arg(s).arg(i));
        }
    add(2, "Text-Response Question", "s2t0");
    add(2, "Pick All That Apply Question", "s2p0");
    add(2, "Multiple-Choice Question", "s2c0");

    const auto standingOf = [](wndQuestionnaire& w) {
        QHash<const QObject*, int> at;
        for (int i = 0; i < w.TempControls.size(); ++i) at.insert(w.TempControls[i]->Widget(), i);
        Standing standing;
        for (QObject* child : w.Page()->children())
            if (at.contains(child)) standing.stacked.append(at.value(child));
        for (QWidget* next = w.nextInFocusChain(); next != &w; next = next->nextInFocusChain())
            if (at.contains(next)) standing.chained.append(at.value(next));
        return standing;
    };
    // The participant answers: the first choice of each question clicked,
    // each box ticked, a word typed into each field.
    const auto answer = [](WindowDriver& d, const QString& word) {
        wndQuestionnaire& w = RunOf(d);
        for (framework::Control* control : w.TempControls) {
            QWidget* widget = control->Widget();
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button != nullptr && button->group() != nullptr && button->group()->checkedButton() != nullptr) continue;
            auto* field = dynamic_cast<framework::TextField*>(control);
            if ((button == nullptr || button->isChecked()) && (field == nullptr || !field->Text().isEmpty())) continue;
            const QPoint centre = widget->mapTo(w.Page(), widget->rect().center());
            EXPECT_EQ(w.Page()->childAt(centre), widget) << widget->objectName().toStdString();
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&w, widget->rect().center()));
            if (field != nullptr) d.TypeKeys(word);
        }
    };

    QList<Standing> standings;
    QList<qint64> madeAhead;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        w.EventTimer->SetMode(framework::TimerMode::Off);
        w.ButtonPrimer->SetMode(framework::TimerMode::Off);
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            ASSERT_EQ(w.Run().CurrentSection(), page);
            madeAhead.append(w.SparesTaken());
            standings.append(standingOf(w));
            const QString s = QStringLiteral("s%1").arg(page);
            answer(d, s + "word");
            EXPECT_EQ(w.Run().Results()->Lookup(s + "c0"), " =1");
            EXPECT_EQ(w.Run().Results()->Lookup(s + "t0"), "Text=" + s + "word");
            if (page == 2) EXPECT_EQ(w.Run().Results()->Lookup(s + "p0_1"), " =1");
            // The participant reads the page: it is painted, the next page's controls made.
            QCoreApplication::processEvents();
            if (page == 2) break;
            d.Push("btnForward");
            // The focus went with the page, never staying on a control gone:
            // the new page's first field has it.
            const framework::Control* first = nullptr;
            for (const framework::Control* control : w.TempControls)
                if (first == nullptr && dynamic_cast<const framework::TextField*>(control) != nullptr) first = control;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(QApplication::focusWidget(), first->Widget());
        }
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    ASSERT_EQ(standings.size(), 3);
    // The first page made anew, the second of spares only, the third of some.
    EXPECT_EQ(madeAhead[0], 0);
    EXPECT_GT(madeAhead[1], 20);
    EXPECT_GT(madeAhead[2], madeAhead[1]);
    EXPECT_EQ(standings[1], standings[0]);

    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        EXPECT_EQ(w.SparesTaken(), 0);
        EXPECT_EQ(standingOf(w), standings[2]);
        answer(d, "word");
        EXPECT_EQ(w.Run().Results()->Lookup("s2p0_1"), " =1");
        d.Push("btnExit");
    });
    QuestionnaireUtils::TestQuestionnaire(*doc, 2);
}

// A participant who goes on twice before the next page is made ahead sees
// only the page's own controls: the first page's, still waiting to be deleted
// on the layer the run turns back to, go before that layer is shown.
TEST_F(RunTest, APageChangedTwiceBeforeTheNextIsMadeAheadShowsOnlyItsOwnControls) {
    MakeDoc(3).Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
    const QString options = QStringList{QStringLiteral("Yes") + QChar(4) + "1", QStringLiteral("No") + QChar(4) + "2"}.join(QChar(5));
    for (int s = 0; s < 3; ++s) {
        const QString c = QStringLiteral("s%1c").arg(s), t = QStringLiteral("s%1t").arg(s);
        runtest::AddItem(*doc, s, "Multiple-Choice Question", c, {{"questiontext", "Question " + c + "?"}, {"Options", options}});
        runtest::AddItem(*doc, s, "Text-Response Question", t, {{"questiontext", "Question " + t + "?"}});
    }
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        w.EventTimer->SetMode(framework::TimerMode::Off);
        w.ButtonPrimer->SetMode(framework::TimerMode::Off);
        const auto pageWidgets = [&w] {
            QList<QPointer<QWidget>> widgets;
            for (framework::Control* control : w.TempControls) widgets.append(control->Widget());
            return widgets;
        };
        // The first page is read: the second's controls are made ahead.
        for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
        const QList<QPointer<QWidget>> first = pageWidgets();
        d.Push("btnForward");
        ASSERT_EQ(w.Run().CurrentSection(), 1);
        EXPECT_GT(w.SparesTaken(), 0);
        const QList<QPointer<QWidget>> second = pageWidgets();
        d.Push("btnForward");
        ASSERT_EQ(w.Run().CurrentSection(), 2);

        for (const QPointer<QWidget>& widget : first) EXPECT_TRUE(widget.isNull());
        for (const QPointer<QWidget>& widget : second) EXPECT_TRUE(widget.isNull() || !widget->isVisible());
        QList<QWidget*> own;
        for (framework::Control* control : w.TempControls) own.append(control->Widget());
        for (QObject* child : w.Page()->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget->isVisible())
                EXPECT_TRUE(own.contains(widget)) << widget->objectName().toStdString();
        // And it answers.
        for (framework::Control* control : w.TempControls)
            if (auto* field = dynamic_cast<framework::TextField*>(control)) {
                QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, field->mapTo(&w, field->rect().center()));
                d.TypeKeys("late");
            }
        EXPECT_EQ(w.Run().Results()->Lookup("s2t"), "Text=late");
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
}

// A text's lines break at CR only. An LF ("&#10;" in an imported text) is
// drawn as a space that breaks no line and separates no words, so a label is
// as high as its lines and words count, and what it draws fits that height:
// the next item stands right below it.
TEST_F(RunTest, ALineFeedInATextJoinsItsWordsWithASpaceAndTakesNoLineOfItsOwn) {
    MakeDoc(1);
    const QFontMetricsF metrics(framework::DesignFont(QApplication::font(), doc->TextFont(), doc->TextSize()));
    // A width a little more than the text's.
    const auto px = [&](const char* text) { return QString::number(std::ceil(metrics.horizontalAdvance(text)) + 1) + "px"; };
    struct Case {
        QString text;
        QString width;
        int lines;
    };
    const Case cases[] = {
        // Width 0: a line for the paragraph and one for each word.
        {"one&#10;two", "0px", 2},
        {"one&#13;&#10;two", "0px", 4},
        {"one&#13;two", "0px", 4},
        // One word too wide for the label: a line of its own, the next word on the next.
        {"Pneumonoultramicroscopic&#10;silicovolcanoconiosis a", "60px", 2},
        {"aaaa&#10;bbbb a", px("aaaa"), 2},
    };
    for (const Case& c : cases)
        runtest::AddItem(*doc, 0, "Text", "", {{"format", "plain"}, {"text", c.text}, {"width", c.width}});
    runtest::AddItem(*doc, 0, "Text", "", {{"format", "plain"}, {"text", "Next"}});
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        QList<framework::Label*> labels;
        for (framework::Control* control : w.TempControls)
            if (auto* label = dynamic_cast<framework::Label*>(control); label != nullptr && label != w.SectionHeading)
                labels.append(label);
        ASSERT_EQ(labels.size(), std::size(cases) + 1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            framework::Label* label = labels[qsizetype(i)];
            const int line = int(std::ceil(QFontMetricsF(label->font()).lineSpacing()));
            EXPECT_EQ(label->Height(), c.lines * line + 2) << c.text.toStdString();
            EXPECT_EQ(labels[qsizetype(i) + 1]->Top() - label->Top(), label->Height() + 13) << c.text.toStdString();
            // What it draws fits.
            const int drawn = label->Multiline() ? label->heightForWidth(label->Width()) : label->sizeHint().height();
            EXPECT_LE(drawn, label->Height()) << c.text.toStdString();
        }
        // The first draws one line, "one two".
        framework::Label* first = labels.first();
        EXPECT_EQ(first->text().replace(QChar::Nbsp, u' '), "one two");
        EXPECT_EQ(first->heightForWidth(first->Width()), first->heightForWidth(10000));
        EXPECT_EQ(first->Text(), "one\ntwo");
        w.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// ---- the run driver -------------------------------------------------------------

TEST_F(RunTest, ARunWritesItsDataFileAtTheFirstBuildAndAtTheEnd) {
    struct Case {
        const char* name;
        bool test;
        const char* folder;
    };
    for (const Case& c : {Case{"participant", false, "Data"}, Case{"test", true, "Test Data"}}) {
        SCOPED_TRACE(c.name);
        MakeDoc(1);
        QByteArray atFirstBuild;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            const QStringList files = Names(doc->location.Child(c.folder));
            ASSERT_EQ(files.size(), 1);
            atFirstBuild = ReadBytes(doc->location.Child(c.folder).Child(files[0]));
            RunOf(d).Run().Results()->SetValue("q1", "Text=a\tb");
            if (c.test)
                d.Push("btnExit");
            else
                RunOf(d).Run().Done();
        });
        if (c.test)
            QuestionnaireUtils::TestQuestionnaire(*doc, -1);
        else
            QuestionnaireUtils::RunQuestionnaire(*doc);
        EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
        EXPECT_EQ(atFirstBuild, Fixture("first_build.txt"));
        const QStringList files = DataFiles(c.folder);
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].endsWith(".txt"));
        EXPECT_EQ(ReadBytes(doc->location.Child(c.folder).Child(files[0])), Fixture("after_run.txt"));
        EXPECT_TRUE(TestMessages().Requests().isEmpty());
        TestModal().Clear();
    }
}

TEST_F(RunTest, ASingleSectionTestShowsThatSectionWithAnOKButton) {
    MakeDoc(3);
    SkipWhenGroupIsA(2); // a single-section test does not ask its conditions
    QString caption;
    qint32 shownSection = -1;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        caption = RunOf(d).btnForward->Caption();
        shownSection = RunOf(d).Run().CurrentSection();
        d.Push("btnExit");
    });
    QuestionnaireUtils::TestQuestionnaire(*doc, 2);
    EXPECT_EQ(caption, "OK");
    EXPECT_EQ(shownSection, 2);
}

TEST_F(RunTest, ARunThatCannotStartShowsWhyAndWritesNothing) {
    struct Case {
        const char* name;
        int sections;
        bool refusePassword;
        QString heading; // "" for no message
    };
    const Case cases[] = {
        {"no sections", 0, false, "Error"},
        {"nothing admitted", 2, false, "Empty Questionnaire"},
        {"password refused", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(c.sections);
        if (QString(c.name) == "nothing admitted")
            for (int i = 0; i < c.sections; ++i) SkipWhenGroupIsA(i);
        if (c.refusePassword) {
            doc->Sections[0]->GetSettings()->SetValue("PasswordRequired", "TRUE");
            doc->Sections[0]->GetSettings()->SetValue("Password", "secret");
            DocumentHooks::SetPasswordCheck([](const QString&, const QString&, int) { return false; });
        }
        TestMessages().ClearRecorded();
        QuestionnaireUtils::RunQuestionnaire(*doc);
        EXPECT_TRUE(TestModal().Shown().isEmpty());
        EXPECT_FALSE(doc->location.Child("Data").Exists());
        if (c.heading.isEmpty()) {
            EXPECT_TRUE(TestMessages().Requests().isEmpty());
        } else {
            ASSERT_EQ(TestMessages().Requests().size(), 1);
            EXPECT_EQ(TestMessages().Requests()[0].heading, c.heading);
        }
        DocumentHooks::Reset();
    }
    QuestionnaireUtils::DoQuestionnaire(nullptr, -1, false);
    EXPECT_EQ(TestMessages().Requests().last().message, "QuestionnaireUtils DoQuestionnaire: nil document.");
}

TEST_F(RunTest, ARunOfAQuestionnaireFolderWritesOnlyIntoItsDataFolder) {
    const FolderItem folder = Root().Child("Study");
    WriteBytes(folder.Child("form.qdx"), MakeDoc(2).AsUtf8());
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        RunOf(d).Run().Results()->SetValue("q1", "Text=yes");
        RunOf(d).Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(folder);
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
    EXPECT_EQ(Names(folder), (QStringList{"Data", "form.qdx"}));
    EXPECT_EQ(Names(folder.Child("Data")).size(), 1);
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

TEST_F(RunTest, ARunWhoseDataFileCannotBeMadeEndsBeforeItsFirstPageWithOneMessageNamingTheFolderAndWhy) {
    const FolderItem outside = Root().Child("outside");
    ASSERT_TRUE(outside.CreateAsFolder());
    const QString taken = "its name is taken by something other than a folder";
    struct Case {
        const char* name;
        std::function<bool(const FolderItem& data)> block;  // false: this user may write anyway
        QString reason;
    };
    const Case cases[] = {
        {"a read-only data folder",
         [](const FolderItem& data) {
             if (!data.CreateAsFolder()) return false;
             QFile::setPermissions(data.Path(), QFile::ReadOwner | QFile::ExeOwner);
             return !testsupport::PermissionBits::CanCreateIn(data.Path());
         },
         "this user may not write there"},
        {"a file in the data folder's place",
         [](const FolderItem& data) {
             WriteBytes(data, "not a folder");
             return true;
         },
         taken},
        {"a link to a folder outside in its place",
         [&](const FolderItem& data) { return QFile::link(outside.Path(), data.Path()); }, taken},
    };
    for (const Case& c : cases) {
        for (const bool test : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (test ? ", test run" : ", participant's run"));
            MakeDoc(1);
            const FolderItem data = doc->location.Child(test ? "Test Data" : "Data");
            // Root too is held to the folder's permission bits.
            const testsupport::PermissionBits heldToPermissions;
            if (!c.block(data)) {
                std::cout << "[ SKIPPED  ] " << c.name << ": this user may write anyway\n";
                QFile::setPermissions(data.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                continue;
            }
            TestMessages().ClearRecorded();
            TestModal().Clear();
            if (test)
                QuestionnaireUtils::TestQuestionnaire(*doc, -1);
            else
                QuestionnaireUtils::RunQuestionnaire(*doc);
            // No page was shown, the participant met one message, and the
            // program goes on.
            EXPECT_TRUE(TestModal().Shown().isEmpty());
            ASSERT_EQ(TestMessages().Requests().size(), 1);
            EXPECT_EQ(TestMessages().Requests()[0].heading, "Error");
            EXPECT_EQ(TestMessages().Requests()[0].message, "No data file can be made in the folder “" + data.Path()
                                                                 + "”: " + c.reason
                                                                 + ".\nThe questionnaire cannot start.");
            EXPECT_TRUE(framework::TestSystem().Calls().isEmpty());
            EXPECT_EQ(Names(outside), QStringList());
            QFile::setPermissions(data.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

// The disk fills up during a participant's run (a file-size limit, which any
// user may set): the first save that fails ends the run at once, with one
// message that names the data file and why. No further page is shown, the data
// file keeps its last whole content and no temporary file is left beside it,
// and the program then takes its quit path. A failure of the save at the end
// of the run (its last page left) is told once too.
TEST_F(RunTest, ADataFileThatCannotBeWrittenEndsTheRunAtOnceWithOneMessageNamingItAndWhy) {
    struct Case {
        const char* name;
        int pages;
        int full;  // the page during which the disk fills up
    };
    const Case cases[] = {{"a page left", 4, 2}, {"the last page left", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(c.pages).Settings->SetValue("ForwardEnabledOnCompletion", "FALSE");
        for (int i = 0; i < c.pages; ++i)
            runtest::AddItem(*doc, i, "Text-Response Question", QStringLiteral("q%1").arg(i));
        TestMessages().ClearRecorded();
        TestModal().Clear();
        TestSystem().ClearCalls();
        std::optional<testsupport::FileSizeLimit> limit;
        QByteArray whenFull;
        int shown = 0;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            wndQuestionnaire& w = RunOf(d);
            // A participant who answers every page and goes on, for as long as
            // the run shows pages.
            while (w.isVisible() && shown < 10) {
                ++shown;
                if (shown == c.full) {
                    // No file of the program may grow any more.
                    whenFull = ReadBytes(w.Run().DataFile());
                    limit.emplace(whenFull.size());
                    ASSERT_TRUE(limit->Held());
                }
                framework::TextField* field = FieldOf(w);
                ASSERT_NE(field, nullptr);
                QTest::keyClicks(field, QStringLiteral("answer %1").arg(shown));
                d.Push("btnForward");
            }
        });
        QuestionnaireUtils::RunQuestionnaire(*doc);
        limit.reset();

        EXPECT_EQ(shown, c.full);
        EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
        const QStringList files = DataFiles();
        ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
        const FolderItem file = doc->location.Child("Data").Child(files[0]);
        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "Error");
        EXPECT_EQ(TestMessages().Requests()[0].message,
                  "The data file “" + file.Path()
                      + "” could not be written: the file would be larger than this system allows.\n"
                        "The questionnaire has ended. The file keeps the answers as they were last saved.");
        // The answers of the pages left before the disk filled up.
        const QByteArray kept = ReadBytes(file);
        EXPECT_EQ(kept, whenFull);
        for (int page = 1; page <= c.full; ++page)
            EXPECT_EQ(kept.contains("answer " + QByteArray::number(page)), page < c.full) << page;
        EXPECT_TRUE(QTest::qWaitFor([] { return !TestSystem().Calls().isEmpty(); }, 10000));
        EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
        EXPECT_FALSE(QuestionnaireUtils::RunInProgress());
    }
}

// The disk has room for the empty data file but not for its first whole save
// (a file system of 64 KB with 4 KB free): the run ends before its first page
// with one message, and the empty data file stays. A small file system of its
// own can only be mounted by root here; the file-size limit above serves any
// user.
TEST_F(RunTest, ADiskWithRoomForTheEmptyDataFileAloneEndsTheRunBeforeItsFirstPage) {
    const FolderItem disk = Root().Child("disk");
    ASSERT_TRUE(disk.CreateAsFolder());
    const testsupport::SmallDisk small(disk.Path(), "size=64k,mode=0700");
    if (!small.Mounted()) GTEST_SKIP() << small.Why();

    const FolderItem folder = disk.Child("Study");
    WriteBytes(folder.Child("form.qdx"), MakeDoc(3).AsUtf8());
    // Everything but one block of 4 KB taken.
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(disk.Path()).constData(), &fs), 0);
    ASSERT_GT(fs.f_bavail, 1u);
    WriteBytes(disk.Child("filler"), QByteArray(qsizetype((fs.f_bavail - 1) * fs.f_frsize), 'x'));
    ASSERT_EQ(::statvfs(QFile::encodeName(disk.Path()).constData(), &fs), 0);
    ASSERT_EQ(fs.f_bavail * fs.f_frsize, 4096u);

    TestMessages().ClearRecorded();
    TestSystem().ClearCalls();
    // No page is shown: an unscripted run window would fail the test.
    QuestionnaireUtils::RunQuestionnaire(folder);

    EXPECT_TRUE(TestModal().Shown().isEmpty());
    const FolderItem data = folder.Child("Data");
    const QStringList files = Names(data);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_EQ(ReadBytes(data.Child(files[0])), "Columns:\rChoices:\rValues:\r");
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].heading, "Error");
    EXPECT_EQ(TestMessages().Requests()[0].message,
              "The data file “" + data.Child(files[0]).Path()
                  + "” could not be written: the disk is full.\n"
                    "The questionnaire has ended. The file keeps the answers as they were last saved.");
    EXPECT_TRUE(QTest::qWaitFor([] { return !TestSystem().Calls().isEmpty(); }, 10000));
    EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
}

// The data folder is removed, or a folder takes the data file's place, while
// the participant is on a page: the key that moves on ends the run with one
// message that names the file and why, and says nothing of a file keeping the
// answers, since there is no such file any more.
TEST_F(RunTest, ADataFileGoneDuringARunEndsItWithoutSayingThatTheFileKeepsTheAnswers) {
    struct Case {
        const char* name;
        std::function<void(const FolderItem& file)> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"the data folder removed",
         [](const FolderItem& file) { ASSERT_TRUE(QDir(file.Parent().Path()).removeRecursively()); },
         "the folder is no longer there"},
        {"a folder in the data file's place",
         [](const FolderItem& file) {
             ASSERT_TRUE(file.Delete());
             ASSERT_TRUE(file.CreateAsFolder());
         },
         "a folder is in its place"},
    };
    // Page i goes on with the key keys[i].
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDoc(3);
        for (int i = 0; i < 3; ++i)
            runtest::AddItem(*doc, i, "Keystroke Response", QStringLiteral("k%1").arg(i),
                             {{"Options", runtest::Table({{QString(QChar('a' + i))}})}, {"ContinueOnKeystroke", "TRUE"}});
        TestMessages().ClearRecorded();
        TestModal().Clear();
        TestSystem().ClearCalls();
        FolderItem file;
        int pages = 0;
        ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
            wndQuestionnaire& w = RunOf(d);
            // The participant presses each page's key, for as long as the run
            // shows pages; on the second page the file goes first.
            while (w.isVisible() && pages < 3) {
                if (++pages == 2) {
                    file = w.Run().DataFile();
                    ASSERT_TRUE(file.IsFile());
                    c.spoil(file);
                }
                TestClock().AdvanceMilliseconds(500);
                QTest::keyClick(w.focusWidget() != nullptr ? w.focusWidget() : &w, keys[pages - 1]);
            }
        });
        QuestionnaireUtils::RunQuestionnaire(*doc);

        EXPECT_EQ(pages, 2);
        ASSERT_EQ(TestMessages().Requests().size(), 1);
        EXPECT_EQ(TestMessages().Requests()[0].heading, "Error");
        EXPECT_EQ(TestMessages().Requests()[0].message,
                  "The data file “" + file.Path() + "” could not be written: " + c.reason
                      + ".\nThe questionnaire has ended.");
        EXPECT_TRUE(QTest::qWaitFor([] { return !TestSystem().Calls().isEmpty(); }, 10000));
        EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
        EXPECT_FALSE(QuestionnaireUtils::RunInProgress());
    }
}

// A participant's run shows no menus, but the program's way out reaches it:
// Ctrl+Q ends the run, its data file written once more with the answer on
// screen, and once the run has returned the program takes its quit path.
TEST_F(RunTest, CtrlQEndsAParticipantsRunWithItsAnswersAndThenQuits) {
    MakeDoc(2);
    runtest::AddItem(*doc, 0, "Text-Response Question", "t");
    bool shownAfterKey = true;
    QStringList quitCallsDuringRun;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        wndQuestionnaire& w = RunOf(d);
        EXPECT_TRUE(QuestionnaireUtils::RunInProgress());
        framework::TextField* field = FieldOf(w);
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, "typed");
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        shownAfterKey = w.isVisible();
        quitCallsDuringRun = TestSystem().Calls();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_FALSE(shownAfterKey);
    EXPECT_TRUE(quitCallsDuringRun.isEmpty());
    EXPECT_FALSE(QuestionnaireUtils::RunInProgress());
    const QStringList files = DataFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(ReadBytes(doc->location.Child("Data").Child(files[0])).contains("typed"));
    // The quit waits until the run has returned to whoever started it.
    EXPECT_TRUE(TestSystem().Calls().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !TestSystem().Calls().isEmpty(); }, 10000));
    EXPECT_EQ(TestSystem().Calls(), QStringList{"Quit"});
    EXPECT_TRUE(TestMessages().Requests().isEmpty());
}

// One run at a time: while a run window exists, another run starts nothing
// (the two would share the control bindings and the live-data monitor).
TEST_F(RunTest, NoSecondRunStartsWhileARunWindowExists) {
    MakeDoc(1);
    int nested = 0;
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) {
        ++nested;
        QuestionnaireUtils::RunQuestionnaire(*doc);
        QuestionnaireUtils::TestQuestionnaire(*doc, -1);
        QuestionnaireUtils::RunQuestionnaire(doc->location);
        RunOf(d).Run().Done();
    });
    QuestionnaireUtils::TestQuestionnaire(*doc, -1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(TestModal().Shown(), QStringList{"wndQuestionnaire"});
    EXPECT_EQ(DataFiles("Test Data").size(), 1);
    EXPECT_FALSE(doc->location.Child("Data").Exists());
    EXPECT_FALSE(QuestionnaireUtils::RunInProgress());
    // Over, the run lets the next one start.
    ScriptWindow("wndQuestionnaire", [&](WindowDriver& d) { RunOf(d).Run().Done(); });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_EQ(DataFiles().size(), 1);
}

TEST_F(RunTest, ViewDataOpensTheViewerOnTheDataFolderOrSaysThereIsNone) {
    MakeDoc(1);
    QStringList opened;
    RuntimeHooks::SetDataViewer([&](const FolderItem& folder, bool completedOnly) {
        opened << folder.Name() + (completedOnly ? " completed" : "");
    });
    QuestionnaireUtils::ViewData(doc->location, "Data", false);
    ASSERT_EQ(TestMessages().Requests().size(), 1);
    EXPECT_EQ(TestMessages().Requests()[0].heading, "No Data Found");
    ASSERT_TRUE(QDir(doc->location.Path()).mkdir("Data"));
    QuestionnaireUtils::ViewData(doc->location, "Data", true);
    EXPECT_EQ(opened, QStringList{"Data completed"});
}
