// The run window's control builders: each makes a new member of one of the
// window's control arrays, puts its top at CurrentY and its left edge and width
// where the caller says, styles it from the document's presentation settings,
// gives answer controls their earlier answer and their binding, and records it.
// Section building decides the left edges and widths and moves CurrentY on.

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "document/DictionaryUtils.h"
#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/DesignFont.h"
#include "framework/Graphics.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/Movie.h"
#include "framework/Picture.h"
#include "framework/RadioButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/Separator.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/WindowUtils.h"
#include "runtime/RunBasics.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/TextWidths.h"
#include "runtime/wndQuestionnaire.h"

namespace {

const QString kException = QStringLiteral("Exception");

using RunBasics::Flag;
using RunBasics::Made;
using RunBasics::Sum;
using RunBasics::ValuePart;
using RunBasics::Whole;

// Sizes and positions from arithmetic on settings saturate; a width or height
// never goes below 0. A size no control exceeds, and a position within reach
// of it, so that no rectangle's far edge overflows however absurd the settings.
constexpr qint32 kLargestExtent = QWIDGETSIZE_MAX;
qint32 Extent(double value) { return std::clamp<qint32>(Whole(value), 0, kLargestExtent); }
qint32 Position(qint32 value) { return std::clamp<qint32>(value, -kLargestExtent, kLargestExtent); }
QRect Box(qint32 left, qint32 top, double width, double height) {
    return QRect(Position(left), Position(top), Extent(width), Extent(height));
}

// The palette a widget's text and field colours give it. Widgets of a page
// share their palette and colours, so the last one computed is kept and set
// again for the next widget whose palette (and resolve mask) and colours are
// the same: the result is that of the computation, which is a function of
// these alone.
void SetColors(QWidget* w, const QColor& text, const QColor& back) {
    struct Last {
        QPalette from;
        QColor text, back;
        QPalette to;
        bool valid = false;
    };
    static Last last;
    const QPalette& palette = w->palette();
    if (!last.valid || last.text != text || last.back != back || last.from.resolveMask() != palette.resolveMask() ||
        !(last.from == palette)) {
        QPalette made = palette;
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            made.setColor(role, text);
        if (back.isValid()) made.setColor(QPalette::Base, back);
        last = Last{palette, text, back, made, true};
    }
    w->setPalette(last.to);
}

// A label's text colour: the one it inherits when that is the colour (the
// common page, whose text is in the desktop's text colour), so that each label
// is spared a palette of its own.
void SetTextColor(framework::Label* label, const QColor& text) {
    if (!label->InheritTextColor(text)) SetColors(label, text, QColor());
}

} // namespace

QColor wndQuestionnaire::TextColorOf(qDoc& doc) const {
    return pageStyle_ ? pageStyle_->text : doc.TextColor().ToQColor();
}

qint32 wndQuestionnaire::LabelSizeOf(qDoc& doc) const { return pageStyle_ ? pageStyle_->labelSize : doc.LabelSize(); }

// A control a builder made but could not finish is taken off the window at once.
#define BUILDER_FAILED(message, made)                          \
    catch (const std::exception&) {                            \
        if ((made) != nullptr) RemoveControl(made);            \
        WindowUtils::ErrorMsg(kException, QStringLiteral(message)); \
        return nullptr;                                        \
    }

framework::Label* wndQuestionnaire::CreateTextBlock(const QString& text, const QString& fontName, qint32 size,
                                                    bool bold, qint32 left, qint32 width) {
    framework::Label* label = nullptr;
    try {
        const QColor color = TextColorOf(*Made(run_->MyDoc(), "MyDoc"));
        // Made in its font and place, without the template's caption and text
        // colour, which the text and the document's colour replace at once.
        label = Made(framework::ControlAs<framework::Label>(NewRunMember(aLabel, [&](framework::ControlRecord& design) {
                         design.caption.clear();
                         design.fontName = fontName;
                         design.fontSize = size;
                         design.bold = bold;
                         design.italic = false;
                         design.textColor = QColor();
                         design.place = Box(left, CurrentY, width, design.place.height());
                     })),
                     "aLabel");
        SetTextColor(label, color);
        // An author's text breaks its lines at CR only, as its height counts them.
        label->SetLineBreaks(framework::Label::LineBreaks::CarriageReturnOnly);
        label->SetText(text);
        SetTextHeight(label);
        AddRectControl(label);
        return label;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateTextBlock.", label)
}

void wndQuestionnaire::CreateGroupTextBlock(const QString& text, const QString& fontName, qint32 size, bool,
                                            qint32 left, qint32 width, framework::Control* group) {
    if (text.isEmpty()) return;
    WindowUtils::Reporting("wndQuestionnaire.CreateGroupTextBlock.", [&] {
        // A question text is never bold.
        framework::Label* label =
            Made(CreateTextBlock(text, fontName, size, false, left, width), "wndQuestionnaire.CreateTextBlock");
        const qint32 height = label->Height();
        CurrentY = Sum(CurrentY, height);
        if (group != nullptr) {
            QRect bounds = group->Bounds();
            bounds.setHeight(Sum(bounds.height(), height));
            group->SetBounds(bounds);
        }
        CurrentY = Sum(CurrentY, 13);
    });
}

framework::Control* wndQuestionnaire::CreateGroupBox(qint32 left, qint32 width, qint32 height) {
    framework::Canvas* canvas = nullptr;
    try {
        canvas = Made(framework::ControlAs<framework::Canvas>(NewRunMember(aCanvas)), "aCanvas");
        canvas->SetBounds(Box(left, CurrentY, width, height));
        AddRectControl(canvas);
        return canvas;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateGroupBox.", canvas)
}

namespace {

// A choice made as its template was designed, its caption " " (its text is a
// label of its own), at place in window coordinates, its text size size
// (none: the template's).
void ChoiceDesign(framework::ControlRecord& design, const QRect& place, std::optional<qint32> size) {
    design.caption = QStringLiteral(" ");
    design.place = place;
    if (size) design.fontSize = *size;
}

} // namespace

framework::CheckBox* wndQuestionnaire::CreateCheckBox(framework::Control* parent, const QString& caption, qint32 left,
                                                      qint32 width, const QString& binding) {
    framework::CheckBox* box = nullptr;
    try {
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        const qint32 size = LabelSizeOf(*doc);
        box = Made(framework::ControlAs<framework::CheckBox>(NewRunMember(aCheckBox, [&](framework::ControlRecord& design) {
                       ChoiceDesign(design, Box(left, CurrentY, 20, design.place.height()), size);
                   })),
                   "aCheckBox");
        JoinGroup(box, parent);
        // The caption is a label of its own beside the box, recorded before it.
        framework::Label* label = Made(CreateTextBlock(caption, doc->TextFont(), size, false, Sum(left, 22),
                                                       Extent(double(width) - 22)),
                                       "wndQuestionnaire.CreateTextBlock");
        label->SetBounds(label->Bounds().translated(0, 3));
        RuntimeHooks::SetBinding(*box, binding);
        box->SetValue(ValuePart(DictionaryUtils::GetValueSafely(run_->Results(), binding)) == QLatin1String("1"));
        AddRectControl(box);
        return box;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateCheckBox.", box)
}

framework::RadioButton* wndQuestionnaire::CreateRadioButton(framework::Control* parent, const QString& caption,
                                                            qint32 left, qint32 width, const QString& column,
                                                            const QString& value, bool tickMark, bool withCaption) {
    framework::RadioButton* radio = nullptr;
    bool recorded = false;
    try {
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        // Without a caption the button keeps its template's width and text size.
        const std::optional<qint32> size = withCaption ? std::optional<qint32>(LabelSizeOf(*doc)) : std::nullopt;
        radio = Made(framework::ControlAs<framework::RadioButton>(NewRunMember(aRadio, [&](framework::ControlRecord& design) {
                         const QRect& shape = design.place;
                         ChoiceDesign(design, Box(left, CurrentY, withCaption ? 20 : shape.width(), shape.height()), size);
                     })),
                     "aRadio");
        JoinGroup(radio, parent);
        if (withCaption) {
            framework::Label* label = Made(CreateTextBlock(caption, doc->TextFont(), *size, false, Sum(left, 22),
                                                           Extent(double(width) - 22)),
                                           "wndQuestionnaire.CreateTextBlock");
            label->SetBounds(label->Bounds().translated(0, 3));
        }
        RuntimeHooks::SetBinding(*radio, column + QLatin1Char('=') + value);
        // A column not answered yet leaves every button cleared, also one whose
        // value is empty.
        const framework::DictionaryPtr& results = run_->Results();
        Made(results.get(), "Results");
        if (results->HasKey(column)) {
            const QString earlier = ValuePart(DictionaryUtils::GetValueSafely(results, column));
            if (earlier.compare(value, Qt::CaseInsensitive) == 0) radio->SetValue(true);
        }
        AddRectControl(radio);
        recorded = true;
        if (tickMark) {
            auto* tick = Made(framework::ControlAs<framework::Separator>(NewRunMember(aTickMark)),
                                 "aTickMark");
            const QRect button = radio->Bounds();
            tick->SetBounds(Box(Sum(button.left(), 6), Sum(button.top(), 24), tick->Width(), tick->Height()));
            AddRectControl(tick);
        }
        return radio;
    } catch (const std::exception&) {
        if (radio != nullptr && !recorded) RemoveControl(radio);
        WindowUtils::ErrorMsg(kException, QStringLiteral("wndQuestionnaire.CreateRadioButton."));
        return nullptr;
    }
}

namespace {

// The height a multi-line field's height text asks for: "120px" is 120 pixels,
// "3li" three lines of the field's text size, each 1.25 times that size; any
// other text (or none) asks for nothing.
std::optional<qint32> FieldHeight(const QString& text, qint32 textSize) {
    if (text.size() < 2) return std::nullopt;
    const QString unit = text.right(2);
    const double number = framework::Val(text.left(text.size() - 2));
    if (unit.compare(QLatin1String("px"), Qt::CaseInsensitive) == 0) return Extent(number);
    if (unit.compare(QLatin1String("li"), Qt::CaseInsensitive) == 0) return Extent(number * textSize * 1.25);
    return std::nullopt;
}

} // namespace

framework::Control* wndQuestionnaire::CreateTextResponse(qint32 left, qint32 width, bool multiline,
                                                         const QString& column, const QString& initialText,
                                                         const QString& fieldHeight) {
    framework::Control* made = nullptr;
    try {
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        const qint32 size = doc->TextSize();
        // Made in the document's font, without the template's colours, which
        // the document's replace at once.
        made = NewRunMember(multiline ? static_cast<framework::Control*>(aTextResponseMultiline) : aTextResponse,
                            [&](framework::ControlRecord& design) {
                                design.fontName = doc->TextFont();
                                design.fontSize = size;
                                design.bold = false;
                                design.italic = false;
                                design.textColor = QColor();
                                design.backColor = QColor();
                            });
        QWidget* w = Made(made, "text response")->Widget();
        SetColors(w, TextColorOf(*doc), doc->BackgroundColor().ToQColor());
        if (auto* field = dynamic_cast<framework::TextField*>(made)) {
            field->SetText(initialText);
            field->SetSelStart(0);
            field->SetSelLength(field->Text().size());
        } else if (auto* area = dynamic_cast<framework::TextArea*>(made)) {
            area->SetText(initialText);
            area->SelectAll();
        } else {
            throw framework::NilObjectException(QStringLiteral("text response"));
        }
        qint32 height = made->Height();
        if (multiline) height = FieldHeight(fieldHeight, size).value_or(height);
        made->SetBounds(Box(left, CurrentY, width, height));
        RuntimeHooks::SetBinding(*made, column);
        AddRectControl(made);
        return made;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateTextResponse.", made)
}

framework::Canvas* wndQuestionnaire::CreatePicture(const QString& fileName, qint32 left, qint32 maxWidth) {
    framework::Canvas* canvas = nullptr;
    try {
        canvas = Made(framework::ControlAs<framework::Canvas>(NewRunMember(aCanvas)), "aCanvas");
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        // A file that is there but holds no picture the program reads is an
        // error here; a missing one shows the placeholder that names it.
        framework::Picture picture;
        framework::Report report;
        const framework::FolderItem file = MediaUtils::LoadAsset(doc, MediaUtils::kImages, fileName, report);
        if (!file.IsNil() && file.IsFile()) picture = framework::Picture::Open(file);
        else picture = MediaUtils::LoadImage(doc, fileName, report);
        WindowUtils::ShowReport(report);
        if (picture.IsNil()) {
            WindowUtils::ErrorMsg(QStringLiteral("Missing Image"),
                                  QStringLiteral("wndQuestionnaire.CreatePicture: error loading image."));
        } else {
            // Shrunk in proportion to the width it may take, never enlarged.
            const qint32 width = std::max<qint32>(0, maxWidth);
            const framework::Picture shown =
                picture.Width() <= width ? picture : MediaUtils::ScaledImage(picture, width, picture.Height());
            if (shown.IsNil()) {
                canvas->SetBackdrop(QImage());
                canvas->SetBounds(Box(left, CurrentY, 0, 0));
            } else {
                canvas->SetBackdrop(shown.Image());
                canvas->SetBounds(Box(left, CurrentY, shown.Width(), shown.Height()));
            }
        }
        AddRectControl(canvas);
        return canvas;
    }
    BUILDER_FAILED("wndQuestionnaire.CreatePicture.", canvas)
}

framework::Control* wndQuestionnaire::CreateMovie(const std::shared_ptr<qItem>& item, qint32 left, qint32 maxWidth) {
    TaggedPlayer* player = nullptr;
    try {
        qItem& it = *Made(item.get(), "item");
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        const QString name = Flag(it, QStringLiteral("LoadFileByName")) ? it.GetSetting(QStringLiteral("FileName"))
                                                                        : it.GetSetting(QStringLiteral("video"));
        framework::Report report;
        const framework::Movie movie = MediaUtils::LoadVideo(doc, name, report);
        WindowUtils::ShowReport(report);
        const bool controller = Flag(it, QStringLiteral("ShowControls"));
        player = Made(dynamic_cast<TaggedPlayer*>(
                             NewRunMember(controller ? aMovieWithControls : aMovie)),
                         "movie player");
        player->SetMovie(movie);
        // The size the settings give, else the movie's own (a movie that could
        // not be opened has none: that fails).
        const QString widthSetting = it.GetSetting(QStringLiteral("Width"));
        const QString heightSetting = it.GetSetting(QStringLiteral("Height"));
        const double w = widthSetting.isEmpty() ? movie.NaturalWidth() : std::max(0.0, framework::Val(widthSetting));
        const double h = heightSetting.isEmpty() ? movie.NaturalHeight() : std::max(0.0, framework::Val(heightSetting));
        const double room = std::max<qint32>(0, maxWidth);
        const double scale = w > room ? room / w : 1.0;
        // 16 pixels for the controller, with or without one.
        player->SetBounds(Box(left, CurrentY, w * scale, double(Whole(h * scale)) + 16));
        player->SetEnabled(true);
        player->SetLooping(Flag(it, QStringLiteral("Loop")));
        // Starts at once, while the page is still being built.
        if (Flag(it, QStringLiteral("PlayAuto"))) player->StartPlaying();
        if (Flag(it, QStringLiteral("Required"))) MoviesRequired.append(player);
        if (Flag(it, QStringLiteral("ContinueOnComplete"))) MoviesThatContinue.append(player);
        AddRectControl(player);
        return player;
    } catch (const std::exception&) {
        if (player != nullptr && !TempControls.contains(player)) {
            MoviesRequired.removeAll(player);
            MoviesThatContinue.removeAll(player);
            RemoveControl(player);
        }
        WindowUtils::ErrorMsg(kException, QStringLiteral("wndQuestionaire.CreateMovie."));
        return nullptr;
    }
}

framework::HTMLViewer* wndQuestionnaire::CreateHTMLViewer(const QString& html, qint32 left, qint32 width,
                                                          qint32 height) {
    if (html.isEmpty()) return nullptr;
    framework::HTMLViewer* viewer = nullptr;
    try {
        qDoc* doc = Made(run_->MyDoc(), "MyDoc");
        viewer = Made(framework::ControlAs<framework::HTMLViewer>(NewRunMember(aHTMLview)),
                         "aHTMLview");
        viewer->SetBounds(Box(left, CurrentY, width, height));
        // Relative links ("Images/cat.jpg") resolve in the document folder.
        viewer->LoadHTML(html, doc->location);
        AddRectControl(viewer);
        return viewer;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateHTMLViewer.", viewer)
}

#undef BUILDER_FAILED

// ---- word wrap ------------------------------------------------------------------

namespace {

// The label's text as drawn, its line breaks as CR.
QString DrawnParagraphs(const framework::Label& label) {
    QString text = label.DrawnText();
    return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// The line breaks a paragraph needs at that width, word by word: a line takes
// words while they fit; a word that does not fit starts the next line, unless
// it stood alone on its line, when the line after it starts with the next word.
// The words are the fields between single spaces.
//
// A line is never narrower for holding one more word, so the first word that
// does not fit is searched for, not reached word by word: from as many words as
// the line before held (the first line: as many as the paragraph's width says),
// in steps that double, then by halving. A paragraph is then measured a few
// times a line, not once a word over ever longer lines.
qint32 LineBreaks(TextWidths& widths, const QFont& font, double labelWidth, const QString& paragraph,
                  double paragraphWidth) {
    if (paragraph.isEmpty()) return 0;
    std::vector<std::pair<qsizetype, qsizetype>> words; // where each begins and ends
    for (qsizetype begin = 0;;) {
        const qsizetype space = paragraph.indexOf(QLatin1Char(' '), begin);
        words.emplace_back(begin, space < 0 ? paragraph.size() : space);
        if (space < 0) break;
        begin = space + 1;
    }
    const size_t count = words.size();
    size_t start = 0;
    // The words start .. last, one space between them, as the paragraph holds them.
    const auto fits = [&](size_t last) {
        const qsizetype begin = words[start].first;
        return widths.Width(font, paragraph.mid(begin, words[last].second - begin)) < labelWidth;
    };
    qint32 breaks = 0;
    // Whether the line's first word is measured alone: not when it was the
    // word that did not fit on the line before.
    bool alone = true;
    double expected = paragraphWidth > 0 ? std::floor(double(count) * labelWidth / paragraphWidth) : 1;
    while (start < count) {
        const size_t low = alone ? start : start + 1;
        if (low >= count) break;
        // The first word from low on that does not fit lies in from .. to, where
        // to does not fit; none does if the rest of the paragraph fits.
        const size_t guess = std::clamp(start + size_t(std::clamp(expected, 1.0, double(count))) - 1, low, count - 1);
        size_t from = low;
        size_t to = guess;
        if (fits(guess)) {
            // On, in steps that double, to a word that does not fit.
            for (size_t step = 1;; step *= 2) {
                if (to == count - 1) return breaks; // the rest of the paragraph fits
                from = to + 1;
                to = std::min(to + step, count - 1);
                if (!fits(to)) break;
            }
        } else {
            // Back, in steps that double, to a word that fits.
            for (size_t step = 1; to > low; step *= 2) {
                const size_t probe = to - std::min(step, to - low);
                if (fits(probe)) {
                    from = probe + 1;
                    break;
                }
                to = probe;
            }
        }
        while (from < to) {
            const size_t middle = from + (to - from) / 2;
            if (fits(middle)) from = middle + 1;
            else to = middle;
        }
        if (breaks < std::numeric_limits<qint32>::max()) ++breaks;
        alone = from == start;
        expected = alone ? 1 : double(from - start);
        start = alone ? from + 1 : from;
    }
    return breaks;
}

} // namespace

void wndQuestionnaire::SetTextHeight(framework::Label* label) {
    WindowUtils::Reporting("wndQuestionnaire.SetTextHeight.", [&] {
        Made(label, "label");
        // Measured as the label draws its text: its font, size and boldness.
        const QFont font = label->font();
        TextWidths& widths = *textWidths_;
        const double labelWidth = label->Width();
        qint32 lines = 0;
        // Paragraphs end at CR; the empty text has none. They are measured as
        // they are drawn, where an LF is a no-break space: words are separated
        // by spaces only, so the words on either side of an LF are one.
        const auto measure = [&](const QString& paragraph) {
            ++lines;
            // A short paragraph fits without being measured.
            if (widths.SurelyNarrower(font, paragraph, labelWidth)) return;
            const double paragraphWidth = widths.Width(font, paragraph);
            if (paragraphWidth < labelWidth) return;
            // A paragraph already broken on this page breaks as it did.
            std::optional<qint32> breaks = widths.Breaks(font, labelWidth, paragraph);
            if (!breaks) {
                breaks = LineBreaks(widths, font, labelWidth, paragraph, paragraphWidth);
                widths.KeepBreaks(font, labelWidth, paragraph, *breaks);
            }
            lines = *breaks <= std::numeric_limits<qint32>::max() - lines ? lines + *breaks
                                                                         : std::numeric_limits<qint32>::max();
        };
        const QString drawn = DrawnParagraphs(*label);
        // A text of one paragraph, as most are, is measured as it stands.
        if (!drawn.contains(u'\r')) {
            if (!drawn.isEmpty()) measure(drawn);
        } else {
            for (const QString& paragraph : framework::Fields(drawn, QStringLiteral("\r"))) measure(paragraph);
        }
        label->SetMultiline(lines >= 2);
        QRect bounds = label->Bounds();
        // The line height the label draws its lines at: whole pixels, each
        // line's spacing rounded up.
        bounds.setHeight(Extent(std::ceil(widths.LineSpacing(font)) * lines + 2));
        label->SetBounds(bounds);
    });
}

qint32 wndQuestionnaire::WordCount(const QString& text) {
    return WindowUtils::Reporting("wndQuestionnaire.WordCount.", 0, [&] {
        return framework::CountFields(text, QStringLiteral(" "));
    });
}

QString wndQuestionnaire::Words(const QString& text, qint32 first, qint32 last) {
    return WindowUtils::Reporting("wndQuestionnaire.Words.", QString(), [&] {
        const QStringList words = framework::Fields(text, QStringLiteral(" "));
        const qsizetype from = std::max<qint64>(first, 1) - 1;
        const qsizetype to = std::min<qint64>(last, words.size());
        if (from >= to) return QString();
        return words.mid(from, to - from).join(QLatin1Char(' '));
    });
}
