/*
 * Exercises the questionnaire window's control builders and the text measuring they rely on. Each
 * fixture test starts from a window whose document sets text size 14, caption size 11, red text
 * and a pale yellow background, with CurrentY at 40. A builder places its control at CurrentY,
 * usually records it in TempControls, and binds answer controls to a results column. The tests
 * check bounds, fonts, palettes, bindings and the recorded names. A builder that fails adds an
 * "Exception | method." message, which the tests read back with TakeMessages. The TextWidths tests
 * check that cached widths, line spacings and break counts match QFontMetricsF for each font.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <memory>
#include <random>

#include "RunFixture.h"
#include "document/DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/RadioButton.h"
#include "framework/Separator.h"
#include "framework/TestSeams.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/TextWidths.h"
#include "runtime/wndQuestionnaire.h"
#include "support/ShownReport.h"

using framework::Control;
using framework::FolderItem;
using testsupport::ShownReport;

namespace {

// A test run's window on a document of its own folder: text size 14, captions
// 11, red text on a pale yellow background.
class BuildersTest : public runtest::RunWindowFixture {
protected:
    // The settings are written before the window opens, and CurrentY is set afterwards, so every
    // builder starts at y 40. Every expected rectangle below assumes that top.
    void SetUp() override {
        RunWindowFixture::SetUp();
        doc = std::make_unique<qDoc>();
        doc->Settings->SetValue("FontSize", "14");
        doc->Settings->SetValue("FontCaptionSize", "11");
        doc->Settings->SetValue("ColorText", "FF0000");
        doc->Settings->SetValue("ColorBackground", "FFFFCC");
        OpenWindow();
        window->CurrentY = 40;
    }

    // Builds an item in the document's first section, so the document must hold at least one
    // section. A pair with an empty value is stored as an empty string rather than left out.
    std::shared_ptr<qItem> Item(std::initializer_list<std::pair<const char*, const char*>> settings) const {
        auto item = std::make_shared<qItem>(doc->Sections.first().get());
        for (const auto& [key, value] : settings) item->GetSettings()->SetValue(key, value);
        return item;
    }
    FolderItem Media(const QString& kind, const QString& name) const {
        // Resolves a file name inside the document's media folder of the given kind. The file need
        // not exist, which lets tests name absent media.
        return MediaUtils::MediaFolder(doc.get(), kind, ShownReport()).Child(name);
    }
    void SavePicture(const QString& name, int width, int height) const {
        // A solid blue PNG of the given size. ASSERT_TRUE in a void helper only leaves the helper,
        // so a failed save still lets the calling test go on.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(Media(MediaUtils::kImages, name).Path(), "PNG"));
    }
    // A movie file the scripted media engine reports as width by height (or
    // as one it cannot open).
    void DescribeMovie(const QString& name, std::optional<framework::MovieInfo> info) const {
        const FolderItem file = Media(MediaUtils::kVideos, name);
        // The file has to exist on disk, but its bytes are never a real movie. The size the engine
        // reports comes only from DescribeMovie, and std::nullopt marks the file as one that
        // cannot be opened.
        WriteBytes(file, "movie");
        framework::TestMedia().DescribeMovie(file, info);
    }
    // Every movie here uses the same last two fields, so only width and height vary between cases.
    static framework::MovieInfo Size(int width, int height) { return {width, height, 10000, true}; }

    // The height of a line as a label draws it: its font's line spacing
    // rounded up to whole pixels.
    static int LineHeight(const framework::Label* label) {
        // For example, a line spacing of 16.4 pixels gives a line height of 17.
        return int(std::ceil(QFontMetricsF(label->font()).lineSpacing()));
    }
    // Lines a label's height stands for: (height - 2) / line height.
    static double Lines(const framework::Label* label) { return (label->Height() - 2) / double(LineHeight(label)); }
    // The recorded controls as their arrays' names.
    QStringList Recorded() const {
        // Names come out in the order the builders recorded their controls, so a test can check
        // both which controls were added and their order.
        QStringList names;
        for (const Control* c : window->TempControls) names.append(c->Name());
        return names;
    }
};

} // namespace

// ---- text blocks and groups ---------------------------------------------------------

TEST_F(BuildersTest, ATextBlockIsAnInvisibleLabelAtCurrentYInTheGivenFontAndTheDocumentsTextColour) {
    // Arguments: text, font family, pixel size, bold, left, width. The expected height is one line
    // plus the 2 pixels that Lines subtracts. A plain text block neither moves CurrentY nor shows
    // itself, but it is still recorded.
    framework::Label* label = window->CreateTextBlock("Hello there", "System", 14, true, 113, 300);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Bounds(), QRect(113, 40, 300, LineHeight(label) + 2));
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->Text(), "Hello there");
    EXPECT_FALSE(label->Multiline());
    EXPECT_FALSE(label->Visible());
    EXPECT_NE(label->Index(), 0);
    EXPECT_EQ(window->TempControls, QList<Control*>{label});
    EXPECT_EQ(window->CurrentY, 40);
}

// A page in the colour the window's texts have already: its labels draw in it
// as if it were their own, whatever palette they inherit later or when disabled.
TEST_F(BuildersTest, ATextBlockInTheColourItInheritsKeepsThatColourWhenThePaletteChangesOrItIsDisabled) {
    // The document's text colour is set to the one the content already uses. QColor::name gives
    // "#rrggbb", and mid(1) drops the "#" to match the hex form of the settings.
    const QColor inherited = window->Content()->palette().color(QPalette::WindowText);
    doc->Settings->SetValue("ColorText", inherited.name().mid(1));
    framework::Label* kept = window->CreateTextBlock("Kept", "System", 14, false, 113, 300);
    framework::Label* disabled = window->CreateTextBlock("Disabled", "System", 14, false, 113, 300);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(disabled, nullptr);
    // When the colour is the inherited one, the label can draw it without a palette of its own.
    EXPECT_FALSE(kept->testAttribute(Qt::WA_SetPalette)); // no palette of its own is needed
    // Checks all three colour groups and all three text roles. A disabled widget draws from the
    // Disabled group, which would otherwise be greyed.
    const auto expectTextIn = [&](const QWidget* label, const char* which) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                EXPECT_EQ(label->palette().color(group, role), inherited) << which << " group " << group << " role " << role;
    };

    disabled->setEnabled(false);
    expectTextIn(disabled, "disabled");

    // Turning the parent green afterwards must not reach either label. Each has to keep the colour
    // it was built with, in every group.
    QPalette green = window->Content()->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        green.setColor(role, QColor(0, 160, 0));
    window->Content()->setPalette(green);
    expectTextIn(kept, "after the change");
    expectTextIn(disabled, "disabled, after the change");
}

TEST_F(BuildersTest, AGroupTextBlockMovesCurrentYByItsHeightPlus13AndGrowsTheGroupByItsHeightOnly) {
    // A group box is a canvas at CurrentY with the given left, width and height. It does not move
    // CurrentY either.
    Control* group = window->CreateGroupBox(100, 588, 66);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Bounds(), QRect(100, 40, 588, 66));
    EXPECT_EQ(group->Name(), "aCanvas");

    // Empty text makes no label: CurrentY, the group's height and the recorded list all stay as
    // they were.
    window->CreateGroupTextBlock("", "System", 14, false, 113, 562, group);
    EXPECT_EQ(window->CurrentY, 40);
    EXPECT_EQ(group->Height(), 66);
    EXPECT_EQ(Recorded(), QStringList{"aCanvas"});

    // The bold flag is passed but the label is expected not bold. If the label is 19 high,
    // CurrentY becomes 40 + 19 + 13 = 72, while the group grows only from 66 to 85.
    window->CreateGroupTextBlock("Which one?", "System", 14, true, 113, 562, group);
    ASSERT_EQ(window->TempControls.size(), 2);
    auto* label = dynamic_cast<framework::Label*>(window->TempControls.last());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(label->Top(), 40);
    EXPECT_EQ(window->CurrentY, 40 + label->Height() + 13);
    EXPECT_EQ(group->Height(), 66 + label->Height());
}

// ---- word wrap ----------------------------------------------------------------------

TEST_F(BuildersTest, TheWrapEstimateCountsLinesParagraphByParagraphAndWordByWord) {
    // The probe exists only to obtain the exact font the builder gives a "System" 14 text, so that
    // widths below are measured in that font.
    framework::Label* probe = window->CreateTextBlock("x", "System", 14, false, 100, 100);
    ASSERT_NE(probe, nullptr);
    const QFontMetricsF metrics(probe->font());
    // Truncating toward zero can leave a width just under the true advance. The cases that add 1
    // or subtract 1 keep their side of the boundary either way.
    const auto width = [&](const char* text) { return int(metrics.horizontalAdvance(QString::fromUtf8(text))); };
    const QString cr(QChar(13));
    const QString lf(QChar(10));
    struct Case {
        QString text;
        int width;
        int lines;
    };
    // Traced with the reference counting in the next test: "one two three" at width 0 starts at 1
    // line and breaks once per word, which gives 4. "a  b" splits into "a", "" and "b", which also
    // gives 4. "Unbreakable" one pixel too narrow gives 2. Empty text counts 0 lines.
    const Case cases[] = {
        {"Fits easily", 1000, 1},
        {"One" + cr + "Two" + cr + "Three", 1000, 3},
        {"", 1000, 0},
        // Width 0: every word is at least as wide as the label.
        {"one two three", 0, 4},
        {"a  b", 0, 4},  // two spaces make an empty word between them
        {"Unbreakable", width("Unbreakable") - 1, 2},
        // The first two words fit, the third does not.
        {"alpha beta gamma", width("alpha beta") + 1, 2},
        // The same paragraph again on the page, narrower: it breaks anew.
        {"alpha beta gamma", width("alpha") + 1, 3},
        // Exactly as wide as the label: counted word by word.
        {"alpha beta", width("alpha beta"), 2},
        {"fits" + cr + "alpha beta gamma", width("alpha beta") + 1, 3},
        // Only CR breaks a line: an LF ("&#10;" in an imported text) is drawn,
        // and measured, as a space that joins the words beside it.
        {"One" + lf + "Two", 1000, 1},
        {"One" + lf + "Two" + cr + "Three", 1000, 2},
        {"One" + cr + lf + "Two", 1000, 2},
        {"alpha" + lf + "beta gamma", width("alpha beta") + 1, 2},
        // Many lines: the height keeps up with the lines as drawn.
        {QStringList(60, "A line of its own.").join(cr), 1000, 60},
    };
    // Each case builds a new label at the same CurrentY, so no case depends on the height of an
    // earlier one.
    for (const Case& c : cases) {
        framework::Label* label = window->CreateTextBlock(c.text, "System", 14, false, 100, c.width);
        ASSERT_NE(label, nullptr);
        // Lines derives the count from the label's pixel height, so a tolerance of half a line
        // still tells neighbouring counts apart.
        EXPECT_NEAR(Lines(label), c.lines, 0.5) << c.text.toStdString() << " in " << c.width;
        // Only a text of two or more lines makes the label multiline. Zero lines, the empty text,
        // stays single-line.
        EXPECT_EQ(label->Multiline(), c.lines >= 2) << c.text.toStdString();
        // The text reads back as it was set, and what the label draws fits its height.
        EXPECT_EQ(label->Text(), c.text);
        if (c.lines > 0) {
            // A multiline label is checked with heightForWidth at its own width, and a single-line
            // label with its size hint. Either way, the text as drawn must not be taller than the
            // height that was estimated.
            const int drawn = label->Multiline() ? label->heightForWidth(label->Width()) : label->sizeHint().height();
            EXPECT_LE(drawn, label->Height()) << c.text.toStdString();
        }
    }
    // No case may report an error, including width 0 and the empty text.
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(BuildersTest, TheWrapEstimateBreaksLongParagraphsWhereMeasuringEveryLineWordByWordWould) {
    framework::Label* probe = window->CreateTextBlock("x", "System", 14, false, 100, 100);
    ASSERT_NE(probe, nullptr);
    const QFontMetricsF metrics(probe->font());
    // Word by word, every line measured as it grows by a word.
    const auto wordByWord = [&](const QString& paragraph, double width) {
        // The reference starts at one line and returns at once when the whole paragraph is
        // narrower than the width. A paragraph exactly as wide as the width does not return here.
        int lines = 1;
        if (metrics.horizontalAdvance(paragraph) < width) return lines;
        // Splitting on a single space keeps empty words, which come from doubled, leading or
        // trailing spaces, just as the builder is expected to count them.
        const QStringList words = paragraph.split(QLatin1Char(' '));
        qsizetype start = 0;
        QString line;
        for (qsizetype w = 0; w < words.size(); ++w) {
            // The line is rebuilt from its first word. When it reaches the width, a lone word
            // takes a line to itself and the next word starts a fresh line. Otherwise the new word
            // moves down and begins the next line. At width 0, "one two" gives 1 + 1 + 1 = 3.
            line = w == start ? words[w] : line + QLatin1Char(' ') + words[w];
            // ">=" makes a line exactly as wide as the width break, matching the "alpha beta" case
            // of the earlier test.
            if (metrics.horizontalAdvance(line) >= width) {
                ++lines;
                if (w == start) {
                    start = w + 1;
                } else {
                    start = w;
                    line = words[w];
                }
            }
        }
        return lines;
    };
    const QString paragraphs[] = {
        "Please read each statement below and say how much you agree with it, from not at all to completely, "
        "before you go on to the next page of this questionnaire.",
        "a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh iiiiiiiii jjjjjjjjjj a bb ccc dddd eeeee",
        "Short words and one Pneumonoultramicroscopicsilicovolcanoconiosis in the middle of them all.",
        "  two  spaces  between  words and at the ends  ",
        "x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x",
        // Lines that hold fewer words, then more, than the line before.
        "kkkkkkkkkkk jjjjjjjjjj iiiiiiiii hhhhhhhh ggggggg ffffff eeeee dddd ccc bb a a bb ccc dddd eeeee ffffff "
        "ggggggg hhhhhhhh iiiiiiiii jjjjjjjjjj kkkkkkkkkkk a a a a a a a a a a a a kkkkkkkkkkk kkkkkkkkkkk",
        // Many more words on the first line than the paragraph's width would say.
        QStringList(48, "i").join(u' ') + u' ' + QString(120, u'W'),
    };
    // Each paragraph and width gets its own label, compared against the reference count.
    const auto check = [&](const QString& paragraph, int width) {
        framework::Label* label = window->CreateTextBlock(paragraph, "System", 14, false, 100, width);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(Lines(label), wordByWord(paragraph, width), 0.5) << paragraph.toStdString() << " in " << width;
    };
    // Widths run 0, 7, …, 126 in steps of 7, then 156, 186, … up to 516 in steps of 30. The small
    // widths force many one-word lines.
    for (const QString& paragraph : paragraphs)
        for (int width = 0; width <= 540; width += width < 120 ? 7 : 30) check(paragraph, width);
    // And paragraphs of words of any length, empty ones too, at any width.
    std::mt19937 random(28);
    for (int i = 0; i < 300; ++i) {
        QStringList words;
        // Each paragraph has 1 to 60 words, and each word repeats one letter 0 to 15 times, so
        // empty words occur. Widths run from 0 to 599.
        const int count = int(random() % 60) + 1;
        for (int w = 0; w < count; ++w) words.append(QString(int(random() % 16), QChar(u'a' + int(random() % 26))));
        check(words.join(u' '), int(random() % 600));
    }
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// A page's widths are each font's own, page after page and with more fonts
// measured than are kept: none is taken for another font's.
TEST(TextWidthsTest, EachFontMeasuresItsOwnTextsPageAfterPageAndBeyondTheFontsKept) {
    // The same TextWidths object is reused on every page, so any value kept for one font could be
    // handed out for another.
    TextWidths widths;
    const QString text = QStringLiteral("How much do you agree with statement 7?");
    // Each page shifts every point size up by the page number, and Clear runs between pages. Stale
    // entries from the page before would then show up as wrong widths.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // More fonts than are kept, each measured twice.
        for (int size : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(size + page);
            const QFontMetricsF metrics(font);
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(widths.Width(font, text), metrics.horizontalAdvance(text)) << size;
            EXPECT_EQ(widths.LineSpacing(font), metrics.lineSpacing()) << size;
            // A paragraph's breaks are kept for its font and width only.
            EXPECT_FALSE(widths.Breaks(font, 100, text));
            widths.KeepBreaks(font, 100, text, size);
            EXPECT_EQ(widths.Breaks(font, 100, text), size);
            EXPECT_FALSE(widths.Breaks(font, 101, text));
        }
        widths.Clear();
    }
}

// A text is never said to be narrower than a width it measures, in any
// installed family, size, weight or slant, whatever the kerning beside its
// spaces, and is said to be narrower than twice its width; a text with a tab, a
// line end or a character beyond Latin, or in a font with added spacing, never
// is: it is measured.
TEST(TextWidthsTest, ATextIsSurelyNarrowerOnlyThanWhatItDoesNotReachAndOnlyLatinTextIsKnownSo) {
    // Kerning pairs beside spaces and punctuation, ligatures, a lone space, leading and trailing
    // spaces, and accented Latin letters. These are the cases where a quick bound could come out
    // below the real width.
    QStringList texts = {QStringLiteral("A T Y A L T V A W A P. F, T: y. r, v."),
                         QStringLiteral("T. Y, L' 'A \"A A\" (A) [T] {Y} f) (j"),
                         QStringLiteral("ffi ffl fi fl ff office affluent"),
                         QStringLiteral(" "),
                         QStringLiteral("  two  spaces  and  at  the  ends  "),
                         QStringLiteral("How much do you agree with statement 117?"),
                         QStringLiteral("Wie sehr stimmen Sie zu? \u00c0 \u00c9t\u00e9 \u0152uvre \u0141\u00f3d\u017a \u0218i")};
    std::mt19937 random(5);
    // 150 texts of printable ASCII from 0x21 to 0x7E, where about one character in five is a
    // space.
    for (int i = 0; i < 150; ++i) {
        QString text;
        for (int n = int(random() % 80) + 1; n > 0; --n)
            text += random() % 5 == 0 ? QChar(u' ') : QChar(char16_t(0x21 + random() % 94));
        texts.append(text);
    }
    // 50 texts drawn from 0xA0 up to but not including 0x300, with about one character in four a
    // space.
    for (int i = 0; i < 50; ++i) {
        QString text;
        for (int n = int(random() % 40) + 1; n > 0; --n)
            text += random() % 4 == 0 ? QChar(u' ') : QChar(char16_t(0xa0 + random() % (0x300 - 0xa0)));
        texts.append(text);
    }
    TextWidths widths;
    int fonts = 0;
    // Every installed family at three pixel sizes and four styles. Bit 0 of style sets bold and
    // bit 1 sets italic.
    for (const QString& family : QFontDatabase::families()) {
        for (int size : {9, 14, 40}) {
            for (int style = 0; style < 4; ++style) {
                QFont font(family);
                font.setPixelSize(size);
                font.setBold((style & 1) != 0);
                font.setItalic((style & 2) != 0);
                const QFontMetricsF metrics(font);
                for (const QString& text : texts) {
                    const double measured = metrics.horizontalAdvance(text);
                    // The bound is strict: a text is never surely narrower than exactly its own
                    // measured width.
                    EXPECT_FALSE(widths.SurelyNarrower(font, text, measured))
                        << family.toStdString() << " " << size << " " << style << " " << text.toStdString();
                    // The bound must still be useful. With size 14 and a measured width of 100, it
                    // has to answer true for 214.
                    EXPECT_TRUE(widths.SurelyNarrower(font, text, 2 * measured + size))
                        << family.toStdString() << " " << size << " " << style << " " << text.toStdString();
                }
                ++fonts;
            }
        }
        // Clearing per family keeps the cache small across the many fonts.
        widths.Clear();
    }
    // One family alone gives 3 sizes × 4 styles = 12 fonts, so this requires at least one
    // installed family.
    EXPECT_GE(fonts, 12);
    // Measured, not bounded.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    // Each of these holds a tab, a line end, a combining mark or characters beyond Latin.
    // SurelyNarrower must answer false even against a width of a million, so such texts are always
    // measured.
    for (const QString& text : {QStringLiteral("a\tb"), QStringLiteral("line\rbreak"), QStringLiteral("line\nend"),
                                QStringLiteral("e\u0301"), QString::fromUtf8("\xF0\x9F\x98\x80"),
                                QStringLiteral("\u4e2d\u6587"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
                                QStringLiteral("a\u0085b")})
        EXPECT_FALSE(widths.SurelyNarrower(font, text, 1e6)) << text.toStdString();
    // Added letter spacing, word spacing or a change of capitalisation alters the drawn width, so
    // each of these fonts must also fall back to measuring.
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    EXPECT_FALSE(widths.SurelyNarrower(spaced, QStringLiteral("abc"), 1e6));
    QFont wide = font;
    wide.setWordSpacing(20);
    EXPECT_FALSE(widths.SurelyNarrower(wide, QStringLiteral("a b c"), 1e6));
    QFont capitals = font;
    capitals.setCapitalization(QFont::AllUppercase);
    EXPECT_FALSE(widths.SurelyNarrower(capitals, QStringLiteral("abc"), 1e6));
    // The empty text is narrower than any width but none.
    EXPECT_TRUE(widths.SurelyNarrower(font, QString(), 1));
    EXPECT_FALSE(widths.SurelyNarrower(font, QString(), 0));
}

TEST_F(BuildersTest, WordsAreTheFieldsBetweenSingleSpaces) {
    // Words are the fields between single spaces. "a  b" has an empty middle field and so counts
    // 3. The empty text counts 0, not one empty field.
    EXPECT_EQ(wndQuestionnaire::WordCount("a b c"), 3);
    EXPECT_EQ(wndQuestionnaire::WordCount("a  b"), 3);
    EXPECT_EQ(wndQuestionnaire::WordCount(""), 0);
    struct Case {
        const char* text;
        int first, last;
        const char* words;
    };
    // Words takes fields first to last, counted from 1 and inclusive. A first past the last gives
    // "". A last beyond the end stops at the last field, and a first below 1 starts at the first.
    // "a  b" from 1 to 2 joins "a" and the empty field into "a ".
    const Case cases[] = {
        {"a b c", 2, 3, "b c"}, {"a b c", 1, 1, "a"}, {"a b c", 3, 2, ""},
        {"a  b", 1, 2, "a "},   {"a b c", 2, 9, "b c"}, {"a b", -5, 1, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wndQuestionnaire::Words(c.text, c.first, c.last), c.words) << c.text << " " << c.first << "-" << c.last;
}

// ---- check boxes and radio buttons --------------------------------------------------

TEST_F(BuildersTest, ACheckBoxHasItsCaptionLabelBesideItAndStartsFromItsEarlierAnswer) {
    struct Case {
        const char* earlier;  // nullptr: no entry
        bool checked;
    };
    // Only an entry whose value after "=" is "1" checks the box. "Yes=0", "Yes=x", no entry and
    // "1" with no "=" all leave it clear.
    const Case cases[] = {{"Yes=1", true}, {"Yes=0", false}, {"Yes=x", false}, {nullptr, false}, {"1", false}};
    for (const Case& c : cases) {
        // Each case sets or removes the column's entry before building, and clears TempControls so
        // that Recorded shows only this case's controls.
        if (c.earlier != nullptr) window->Run().Results()->SetValue("q1_b", c.earlier);
        else window->Run().Results()->Remove("q1_b");
        window->TempControls.clear();
        Control* group = window->CreateGroupBox(100, 588, 33);
        framework::CheckBox* box = window->CreateCheckBox(group, "Blue", 133, 400, "q1_b");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Value(), c.checked) << (c.earlier ? c.earlier : "no entry");
        // The box itself is 20 by 20 at CurrentY with a blank caption. Its text goes to a separate
        // label in the caption size, 11.
        EXPECT_EQ(box->Bounds(), QRect(133, 40, 20, 20));
        EXPECT_EQ(box->Caption(), " ");
        EXPECT_EQ(box->font().pixelSize(), 11);
        EXPECT_EQ(RuntimeHooks::GetBinding(*box), "q1_b");
        // Recorded: the group, the caption label, then the box.
        ASSERT_EQ(Recorded(), (QStringList{"aCanvas", "aLabel", "aCheckBox"}));
        auto* label = static_cast<framework::Label*>(window->TempControls[1]);
        EXPECT_EQ(label->Text(), "Blue");
        // The label sits 22 to the right of the box and 3 lower: 133 + 22 = 155 and 40 + 3 = 43.
        // Its width is what is left, 400 − 22 = 378.
        EXPECT_EQ(label->Bounds().topLeft(), QPoint(155, 43));
        EXPECT_EQ(label->Width(), 378);
        EXPECT_EQ(label->font().pixelSize(), 11);
    }
}

TEST_F(BuildersTest, ARadioButtonStartsChosenWhenItsColumnsEarlierValueMatchesIgnoringCase) {
    struct Case {
        const char* earlier;  // nullptr: no entry
        const char* value;
        bool chosen;
    };
    // The stored value is everything after the first "=", compared without regard to case. "="
    // stores an empty value that matches "", but a missing entry chooses nothing even for an empty
    // value.
    const Case cases[] = {
        {"Yes=Yes", "yes", true}, {"No=No", "Yes", false}, {"Yes=Yes", "", false},
        {nullptr, "", false},  // a column without an entry leaves even an empty value cleared
        {"Sum=1=1", "1=1", true}, // the value is everything after the first "="
        {"=", "", true},
    };
    for (const Case& c : cases) {
        if (c.earlier != nullptr) window->Run().Results()->SetValue("q2", c.earlier);
        else window->Run().Results()->Remove("q2");
        Control* group = window->CreateGroupBox(100, 588, 33);
        framework::RadioButton* radio = window->CreateRadioButton(group, "Yes", 133, 400, "q2", c.value, false, true);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->Value(), c.chosen) << (c.earlier ? c.earlier : "no entry") << " / " << c.value;
        // A radio button's binding is its column, then "=", then its own value.
        EXPECT_EQ(RuntimeHooks::GetBinding(*radio), QStringLiteral("q2=") + c.value);
    }
}

TEST_F(BuildersTest, ARadioButtonsShapeFollowsItsCaptionAndTickMark) {
    Control* group = window->CreateGroupBox(100, 588, 66);
    // With both trailing flags true, the builder adds a caption label, the button and a tick mark,
    // after the group.
    framework::RadioButton* captioned = window->CreateRadioButton(group, "1", 194, 46, "q3", "1", true, true);
    ASSERT_NE(captioned, nullptr);
    EXPECT_EQ(captioned->Bounds(), QRect(194, 40, 20, 20));
    EXPECT_EQ(captioned->font().pixelSize(), 11);
    ASSERT_EQ(Recorded(), (QStringList{"aCanvas", "aLabel", "aRadio", "aTickMark"}));
    // The label starts 22 to the right of the button and 3 lower, and its width is the given 46
    // less 22.
    EXPECT_EQ(window->TempControls[1]->Bounds(), QRect(216, 43, 24, window->TempControls[1]->Height()));
    // The tick mark sits 6 to the right of the button's left and 24 below CurrentY. It belongs to
    // the page rather than to the group.
    EXPECT_EQ(window->TempControls[3]->Bounds(), QRect(200, 64, 4, 8));
    EXPECT_EQ(window->TempControls[3]->Widget()->parentWidget(), window->Page());

    window->TempControls.clear();
    // With both flags false, only the button is recorded. It keeps its blank caption, but its
    // width and font size differ from the captioned one.
    framework::RadioButton* bare = window->CreateRadioButton(group, "2", 241, 46, "q3", "2", false, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Bounds(), QRect(241, 40, 321, 20));
    EXPECT_EQ(bare->Caption(), " ");
    EXPECT_EQ(bare->font().pixelSize(), 12);
    EXPECT_EQ(Recorded(), QStringList{"aRadio"});
}

TEST_F(BuildersTest, ChoosingARadioButtonClearsOnlyTheButtonsOfItsOwnQuestion) {
    Control* first = window->CreateGroupBox(100, 588, 66);
    framework::RadioButton* a1 = window->CreateRadioButton(first, "A", 133, 400, "qa", "1", false, true);
    // Moving CurrentY by 33 between builds stacks the buttons, which puts a2 at 40 + 33 = 73.
    window->CurrentY += 33;
    framework::RadioButton* a2 = window->CreateRadioButton(first, "B", 133, 400, "qa", "2", false, true);
    window->CurrentY += 33;
    Control* second = window->CreateGroupBox(100, 588, 33);
    framework::RadioButton* b1 = window->CreateRadioButton(second, "C", 133, 400, "qb", "1", false, true);
    ASSERT_TRUE(a1 && a2 && b1);
    EXPECT_EQ(a2->Bounds().topLeft(), QPoint(133, 73));
    // a1 and b1 are in different columns, so both may be chosen at once.
    a1->SetValue(true);
    b1->SetValue(true);
    EXPECT_TRUE(a1->Value());
    // Choosing a2 clears a1, which shares its column "qa", but leaves b1 in "qb" chosen.
    a2->SetValue(true);
    EXPECT_FALSE(a1->Value());
    EXPECT_TRUE(b1->Value());
}

// ---- text responses -------------------------------------------------------------------

TEST_F(BuildersTest, ATextResponseHoldsItsTextSelectedInTheDocumentsStyleAndIsBoundToItsColumn) {
    // A single-line response is 22 high and is named aTextResponse. It uses the document's text
    // size and colours, and its earlier text starts fully selected.
    Control* made = window->CreateTextResponse(100, 588, false, "q4", "earlier answer", "120px");
    auto* field = dynamic_cast<framework::TextField*>(made);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Name(), "aTextResponse");
    EXPECT_EQ(field->Bounds(), QRect(100, 40, 588, 22));
    EXPECT_EQ(field->Text(), "earlier answer");
    EXPECT_EQ(field->SelText(), "earlier answer");
    EXPECT_EQ(field->font().pixelSize(), 14);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 255, 204));
    EXPECT_EQ(RuntimeHooks::GetBinding(*field), "q4");
    EXPECT_EQ(window->TempControls, QList<Control*>{field});

    // The multiline flag gives a text area instead. Its whole text is selected as well: "two" + CR
    // + "lines" is 3 + 1 + 5 = 9 characters.
    auto* area = dynamic_cast<framework::TextArea*>(
        window->CreateTextResponse(100, 588, true, "q5", QStringLiteral("two") + QChar(13) + "lines", ""));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->SelLength(), 9);
    EXPECT_EQ(RuntimeHooks::GetBinding(*area), "q5");
}

TEST_F(BuildersTest, AMultiLineResponseTakesTheHeightItsFieldHeightAsksFor) {
    struct Case {
        const char* fieldHeight;
        int height;
    };
    // "px" is read in any case. "li" counts lines of the 14-pixel text at 1.25 each: 3 × 14 × 1.25
    // = 52.5, which becomes 52. An empty or unknown unit gives 80, a missing or negative number
    // gives 0, and a value too large is limited to QWIDGETSIZE_MAX.
    const Case cases[] = {
        {"120px", 120}, {"120PX", 120}, {"3li", 52},  // 3 x 14 x 1.25 = 52.5
        {"", 80},       {"12em", 80},   {"px", 0},    {"-40px", 0},
        {"99999999999999px", QWIDGETSIZE_MAX},  // as high as a control can be
    };
    for (const Case& c : cases) {
        Control* area = window->CreateTextResponse(100, 588, true, "q6", "", c.fieldHeight);
        ASSERT_NE(area, nullptr) << c.fieldHeight;
        EXPECT_EQ(area->Height(), c.height) << c.fieldHeight;
    }
    // A negative width becomes 0 rather than being passed on to the control.
    Control* negative = window->CreateTextResponse(100, -5, true, "q6", "", "");
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->Width(), 0);
}

// ---- pictures -------------------------------------------------------------------------

TEST_F(BuildersTest, APictureIsShrunkInProportionToItsPlaceButNeverEnlarged) {
    // Pictures are written as real files before the builders read them.
    SavePicture("wide.png", 1000, 500);
    SavePicture("square.png", 300, 300);
    struct Case {
        const char* name;
        int maxWidth;
        QSize size;
    };
    // The 1000 × 500 picture in a place 500 wide halves to 500 × 250. The 300 × 300 picture
    // already fits and stays as it is. A missing file gives the 240 × 160 error picture. A
    // negative place gives an empty canvas with no backdrop.
    const Case cases[] = {
        {"wide.png", 500, {500, 250}},
        {"square.png", 500, {300, 300}},
        {"missing.png", 500, {240, 160}},  // the error picture naming the file
        {"wide.png", -20, {0, 0}},
    };
    for (const Case& c : cases) {
        framework::Canvas* canvas = window->CreatePicture(c.name, 133, c.maxWidth);
        ASSERT_NE(canvas, nullptr) << c.name;
        EXPECT_EQ(canvas->Bounds(), QRect(QPoint(133, 40), c.size)) << c.name;
        if (c.size.isEmpty()) EXPECT_TRUE(canvas->Backdrop().isNull()) << c.name;
        else EXPECT_EQ(canvas->Backdrop().size(), c.size) << c.name;
        EXPECT_EQ(RuntimeHooks::GetBinding(*canvas), "");
    }
    // A missing file reports nothing, unlike the unreadable file in the next test. All four
    // canvases are recorded, including the empty one.
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(window->TempControls.size(), 4);
}

TEST_F(BuildersTest, APictureFileThatCannotBeReadIsReportedAndLeavesAnEmptyCanvasAtItsTemplatesPlace) {
    // The file exists but its bytes are not an image, which takes a different path from a missing
    // file.
    WriteBytes(Media(MediaUtils::kImages, "broken.jpg"), "not a picture");
    framework::Canvas* canvas = window->CreatePicture("broken.jpg", 133, 500);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(TakeMessages(), QStringList{"Missing Image | wndQuestionnaire.CreatePicture: error loading image."});
    // The empty canvas does not take CurrentY or the given left and width. It takes these fixed
    // bounds instead.
    EXPECT_EQ(canvas->Bounds(), QRect(100, 46, 321, 26));
    EXPECT_TRUE(canvas->Backdrop().isNull());
    EXPECT_EQ(window->TempControls, QList<Control*>{canvas});
}

// ---- movies -----------------------------------------------------------------------------

TEST_F(BuildersTest, AMoviePlayerTakesTheMoviesSizeOrTheSettingsScaledToItsPlacePlus16) {
    // The place given below is 320 wide, and each player is 16 taller than its picture.
    DescribeMovie("big.mov", Size(640, 480));
    DescribeMovie("small.mov", Size(200, 150));
    struct Case {
        const char* video;
        const char* width;
        const char* height;
        QSize size;
    };
    // big.mov shrinks to 320 × 240 + 16. small.mov fits at 200 × 150 + 16. A Width of 160 with no
    // Height keeps the movie's 480, giving 496. An absent movie uses the settings, 100 × (50 +
    // 16). Oversized settings stop at 320 each, and negative ones become 0.
    const Case cases[] = {
        {"big.mov", "", "", {320, 256}},
        {"small.mov", "", "", {200, 166}},
        {"big.mov", "160", "", {160, 496}},
        {"absent.mov", "100px", "50", {100, 66}},  // no movie, the settings' size
        {"big.mov", "1099511627776", "1099511627776", {320, 320 + 16}},
        {"big.mov", "-50", "-50", {0, 16}},
    };
    for (const Case& c : cases) {
        const auto item = Item({{"video", c.video}, {"Width", c.width}, {"Height", c.height}});
        Control* player = window->CreateMovie(item, 100, 320);
        ASSERT_NE(player, nullptr) << c.video;
        EXPECT_EQ(player->Bounds(), QRect(QPoint(100, 40), c.size)) << c.video << " " << c.width;
    }
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(BuildersTest, AMoviesSettingsChooseItsPlayerItsListsItsLoopingAndItsStart) {
    DescribeMovie("clip.mov", Size(320, 240));
    // Required is accepted as "true" in lower case too. PlayAuto starts the movie, Loop makes it
    // loop, and the plain player is connected to the window's movie handlers.
    const auto plain = Item({{"video", "clip.mov"}, {"Required", "true"}, {"PlayAuto", "TRUE"}, {"Loop", "TRUE"}});
    auto* player = dynamic_cast<TaggedPlayer*>(window->CreateMovie(plain, 100, 588));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "aMovie");
    EXPECT_EQ(player->MovieFile(), Media(MediaUtils::kVideos, "clip.mov"));
    EXPECT_TRUE(player->Looping());
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(player->Open && player->Play && player->Stop);  // reaches the window's movie handlers
    EXPECT_FALSE(player->Visible());
    EXPECT_EQ(window->MoviesRequired, QList<framework::MoviePlayer*>{player});
    EXPECT_TRUE(window->MoviesThatContinue.isEmpty());

    // With LoadFileByName, FileName picks the file over video. ShowControls gives the player a
    // controller and a different array name, and ContinueOnComplete adds it to MoviesThatContinue.
    const auto controlled = Item({{"LoadFileByName", "TRUE"}, {"FileName", "clip.mov"}, {"video", "other.mov"},
                                  {"ShowControls", "TRUE"}, {"ContinueOnComplete", "TRUE"}, {"Required", "TRUE"}});
    auto* withControls = dynamic_cast<TaggedPlayer*>(window->CreateMovie(controlled, 100, 588));
    ASSERT_NE(withControls, nullptr);
    EXPECT_EQ(withControls->Name(), "aMovieWithControls");
    EXPECT_TRUE(withControls->HasController());
    EXPECT_EQ(withControls->MovieFile(), Media(MediaUtils::kVideos, "clip.mov"));
    EXPECT_FALSE(withControls->Playing());
    EXPECT_FALSE(withControls->Looping());
    // The controlled player has none of the handlers, and neither auto play nor looping was set.
    EXPECT_FALSE(withControls->Open || withControls->Play || withControls->Stop);
    // Both players are required, so the list now holds the plain one and the controlled one.
    EXPECT_EQ(window->MoviesRequired.size(), 2);
    EXPECT_EQ(window->MoviesThatContinue, QList<framework::MoviePlayer*>{withControls});
    EXPECT_EQ(window->TempControls.size(), 2);
}

TEST_F(BuildersTest, AMovieThatCannotBeOpenedFailsOnlyWhenItsSizeIsNeeded) {
    DescribeMovie("bad.mov", std::nullopt);
    // The count is kept so the test can show that the failed build left no control behind.
    const int before = window->ControlCount();
    // With only a Width, the height has to come from the movie. That movie cannot be opened, so
    // the builder reports it and returns nullptr, recording nothing.
    EXPECT_EQ(window->CreateMovie(Item({{"video", "bad.mov"}, {"Width", "200"}, {"Required", "TRUE"}}), 100, 588),
              nullptr);
    EXPECT_EQ(TakeMessages(), QStringList{"Exception | wndQuestionaire.CreateMovie."});
    EXPECT_TRUE(window->TempControls.isEmpty());
    EXPECT_TRUE(window->MoviesRequired.isEmpty());
    EXPECT_EQ(window->ControlCount(), before);

    // With both Width and Height set, the movie is never asked for its size. The player is 200 ×
    // (100 + 16) and nothing is reported.
    Control* sized = window->CreateMovie(Item({{"video", "bad.mov"}, {"Width", "200"}, {"Height", "100"}}), 100, 588);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->Bounds(), QRect(100, 40, 200, 116));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

// ---- HTML -------------------------------------------------------------------------------

TEST_F(BuildersTest, AnHTMLViewerResolvesItsLinksInTheDocumentFolderAndEmptyHTMLMakesNone) {
    // Empty HTML makes no viewer and records nothing. The window's aHTMLview array still holds
    // exactly one member.
    EXPECT_EQ(window->CreateHTMLViewer("", 100, 588, 200), nullptr);
    EXPECT_TRUE(window->TempControls.isEmpty());
    EXPECT_EQ(window->Members("aHTMLview").size(), 1);

    framework::HTMLViewer* viewer = window->CreateHTMLViewer("<p>Hi <img src=\"Images/cat.jpg\"></p>", 100, 588, 200);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Bounds(), QRect(100, 40, 588, 200));
    // The viewer's base folder is the document's location, so a relative source such as
    // Images/cat.jpg is looked up there.
    EXPECT_EQ(viewer->BaseFolder(), doc->location);
    EXPECT_TRUE(viewer->toPlainText().startsWith("Hi"));
    EXPECT_EQ(window->TempControls, QList<Control*>{viewer});
}

// ---- failures -----------------------------------------------------------------------------

TEST_F(BuildersTest, ABuilderThatFailsSaysWhereRecordsNothingAndLeavesNoStrayControl) {
    // A window with no document makes every builder fail.
    wndQuestionnaire bare(true);  // no document attached
    const int before = bare.ControlCount();
    struct Case {
        const char* message;
        std::function<bool()> build;  // true when it gave nil
    };
    const Case cases[] = {
        {"wndQuestionnaire.CreateTextBlock.", [&] { return !bare.CreateTextBlock("x", "", 12, false, 100, 100); }},
        {"wndQuestionnaire.CreateCheckBox.", [&] { return !bare.CreateCheckBox(nullptr, "x", 100, 100, "c"); }},
        {"wndQuestionnaire.CreateRadioButton.",
         [&] { return !bare.CreateRadioButton(nullptr, "x", 100, 100, "c", "v", true, false); }},
        {"wndQuestionnaire.CreateTextResponse.",
         [&] { return !bare.CreateTextResponse(100, 100, false, "c", "", ""); }},
        {"wndQuestionnaire.CreatePicture.", [&] { return !bare.CreatePicture("a.jpg", 100, 100); }},
        {"wndQuestionaire.CreateMovie.", [&] { return !bare.CreateMovie(nullptr, 100, 100); }},
        {"wndQuestionnaire.CreateHTMLViewer.", [&] { return !bare.CreateHTMLViewer("<p>x</p>", 100, 100, 100); }},
    };
    // Each builder must return nullptr and report one message of "Exception | " followed by its
    // method name.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.build()) << c.message;
        EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Exception | ") + c.message});
    }
    // After all seven failures nothing is recorded, and the window holds no more controls than
    // before.
    EXPECT_TRUE(bare.TempControls.isEmpty());
    EXPECT_EQ(bare.ControlCount(), before);
}
