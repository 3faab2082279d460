// The run window's control builders: each makes a new member of one of the
// window's control arrays, puts its top at CurrentY and its left edge and width
// where the caller says, styles it from the document's presentation settings,
// gives answer controls their earlier answer and their binding, and records it.
// Section building decides the left edges and widths and moves CurrentY on.

#include <QFontMetricsF>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

void SetTextSize(QWidget* w, qint32 size) {
    QFont font = w->font();
    font.setPixelSize(framework::DesignPixels(size));
    w->setFont(font);
}

void SetColors(QWidget* w, const QColor& text, const QColor& back) {
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    if (back.isValid()) palette.setColor(QPalette::Base, back);
    w->setPalette(palette);
}

} // namespace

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
        label = Made(dynamic_cast<framework::Label*>(NewRunMember(aLabel)), "aLabel");
        label->setFont(framework::DesignFont(label->font(), fontName, size, bold));
        SetColors(label, Made(run_->MyDoc, "MyDoc")->TextColor().ToQColor(), QColor());
        // An author's text breaks its lines at CR only, as its height counts them.
        label->SetLineBreaks(framework::Label::LineBreaks::CarriageReturnOnly);
        label->SetText(text);
        label->SetBounds(Box(left, CurrentY, width, label->Height()));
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
        canvas = Made(dynamic_cast<framework::Canvas*>(NewRunMember(aCanvas)), "aCanvas");
        canvas->SetBounds(Box(left, CurrentY, width, height));
        AddRectControl(canvas);
        return canvas;
    }
    BUILDER_FAILED("wndQuestionnaire.CreateGroupBox.", canvas)
}

namespace {

// Check boxes and radio buttons lie on their question's group canvas, so that a
// choice clears only the other choices of its own question; their bounds stay
// in window coordinates.
void PlaceOnGroup(framework::Control* control, framework::Control* parent, const QRect& bounds) {
    QWidget* w = control->Widget();
    if (parent != nullptr && parent->Widget() != nullptr && parent->Widget() != w) {
        const bool hidden = w->isHidden();
        w->setParent(parent->Widget());
        w->setVisible(!hidden);
    }
    control->SetBounds(bounds);
}

} // namespace

framework::CheckBox* wndQuestionnaire::CreateCheckBox(framework::Control* parent, const QString& caption, qint32 left,
                                                      qint32 width, const QString& binding) {
    framework::CheckBox* box = nullptr;
    try {
        box = Made(dynamic_cast<framework::CheckBox*>(NewRunMember(aCheckBox)), "aCheckBox");
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
        PlaceOnGroup(box, parent, Box(left, CurrentY, 20, box->Height()));
        SetTextSize(box, doc->LabelSize());
        box->SetCaption(QStringLiteral(" "));
        // The caption is a label of its own beside the box, recorded before it.
        framework::Label* label = Made(CreateTextBlock(caption, doc->TextFont(), doc->LabelSize(), false,
                                                          Sum(left, 22), Extent(double(width) - 22)),
                                          "wndQuestionnaire.CreateTextBlock");
        label->SetBounds(label->Bounds().translated(0, 3));
        RuntimeHooks::SetBinding(*box, binding);
        box->SetValue(ValuePart(DictionaryUtils::GetValueSafely(run_->Results, binding)) == QLatin1String("1"));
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
        radio = Made(dynamic_cast<framework::RadioButton*>(NewRunMember(aRadio)), "aRadio");
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
        radio->SetCaption(QStringLiteral(" "));
        if (withCaption) {
            PlaceOnGroup(radio, parent, Box(left, CurrentY, 20, radio->Height()));
            SetTextSize(radio, doc->LabelSize());
            framework::Label* label = Made(CreateTextBlock(caption, doc->TextFont(), doc->LabelSize(), false,
                                                              Sum(left, 22), Extent(double(width) - 22)),
                                              "wndQuestionnaire.CreateTextBlock");
            label->SetBounds(label->Bounds().translated(0, 3));
        } else {
            // Without a caption the button keeps its template's width and text size.
            PlaceOnGroup(radio, parent, Box(left, CurrentY, radio->Width(), radio->Height()));
        }
        RuntimeHooks::SetBinding(*radio, column + QLatin1Char('=') + value);
        // A column not answered yet leaves every button cleared, also one whose
        // value is empty.
        const framework::DictionaryPtr& results = run_->Results;
        Made(results.get(), "Results");
        if (results->HasKey(column)) {
            const QString earlier = ValuePart(DictionaryUtils::GetValueSafely(results, column));
            if (earlier.compare(value, Qt::CaseInsensitive) == 0) radio->SetValue(true);
        }
        AddRectControl(radio);
        recorded = true;
        if (tickMark) {
            auto* tick = Made(dynamic_cast<framework::Separator*>(NewRunMember(aTickMark)),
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
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
        made = NewRunMember(multiline ? static_cast<framework::Control*>(aTextResponseMultiline) : aTextResponse);
        QWidget* w = Made(made, "text response")->Widget();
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
        const qint32 size = doc->TextSize();
        w->setFont(framework::DesignFont(w->font(), doc->TextFont(), size));
        SetColors(w, doc->TextColor().ToQColor(), doc->BackgroundColor().ToQColor());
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
        canvas = Made(dynamic_cast<framework::Canvas*>(NewRunMember(aCanvas)), "aCanvas");
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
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
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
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
        qDoc* doc = Made(run_->MyDoc, "MyDoc");
        viewer = Made(dynamic_cast<framework::HTMLViewer*>(NewRunMember(aHTMLview)),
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

} // namespace

void wndQuestionnaire::SetTextHeight(framework::Label* label) {
    WindowUtils::Reporting("wndQuestionnaire.SetTextHeight.", [&] {
        Made(label, "label");
        // Measured as the label draws its text: its font, size and boldness.
        const QFont font = label->font();
        const QFontMetricsF metrics(font);
        const double labelWidth = label->Width();
        qint32 lines = 0;
        // Paragraphs end at CR; the empty text has none. They are measured as
        // they are drawn, where an LF is a space.
        for (const QString& paragraph : framework::Fields(DrawnParagraphs(*label), QStringLiteral("\r"))) {
            ++lines;
            if (metrics.horizontalAdvance(paragraph) < labelWidth) continue;
            // Word by word: a line takes words while they fit; a word that does
            // not fit starts the next line, unless it stood alone on its line.
            const QStringList words = framework::Fields(paragraph, QStringLiteral(" "));
            qsizetype start = 0;
            QString line;
            for (qsizetype w = 0; w < words.size(); ++w) {
                // The words from the line's start to w, one space between them,
                // as Words gives them; built on as w moves on.
                if (w == start) line = words[w];
                else line += QLatin1Char(' ') + words[w];
                if (metrics.horizontalAdvance(line) >= labelWidth) {
                    lines = lines < std::numeric_limits<qint32>::max() ? lines + 1 : lines;
                    if (w == start) {
                        start = w + 1;
                    } else {
                        start = w;
                        line = words[w];
                    }
                }
            }
        }
        label->SetMultiline(lines >= 2);
        QRect bounds = label->Bounds();
        // The line height the label draws its lines at: whole pixels, each
        // line's spacing rounded up.
        bounds.setHeight(Extent(std::ceil(metrics.lineSpacing()) * lines + 2));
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
