// The nine item layouts of the run window. Positions are window coordinates as
// the page is built from CurrentY = 0 down; the whole page is moved into place
// afterwards. Fractional positions and sizes drop their fraction, computed in
// double precision in the order written; sums saturate.

#include "runtime/ItemLayouts.h"

#include <algorithm>

#include "document/DictionaryUtils.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "framework/Canvas.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/WindowUtils.h"
#include "runtime/RunBasics.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

namespace ItemLayouts {

namespace {

using Page = PageGeometry;
using RunBasics::Flag;
using RunBasics::Made;
using RunBasics::Sum;
using RunBasics::Whole;

void MoveDown(wndQuestionnaire& window, qint64 by) { window.CurrentY = Sum(window.CurrentY, by); }

// The rows of an option table and their cells, counted from 1; a missing cell
// reads as the empty text.
struct Options {
    explicit Options(const QString& table) : table(table), count(DictionaryUtils::ListBoxRowCount(table)) {}
    QString Cell(qint32 row, qint32 column) const { return DictionaryUtils::ListBoxCell(table, row, column); }
    QString table;
    qint32 count;
};

// The question's frame, as high as its rows; the question text then goes in it.
framework::Control* QuestionFrame(wndQuestionnaire& window, qDoc& doc, const QString& question, const Page& page,
                                  qint64 height) {
    framework::Control* frame =
        Made(window.CreateGroupBox(Page::kLeft, page.controlWidth, Whole(double(height))), "CreateGroupBox");
    window.CreateGroupTextBlock(question, doc.TextFont(), doc.TextSize(), false, Page::kInnerLeft, page.InnerWidth(),
                                frame);
    return frame;
}

void GrowFrame(framework::Control* frame, qint64 by) {
    QRect bounds = frame->Bounds();
    bounds.setHeight(std::max<qint32>(0, Sum(bounds.height(), by)));
    frame->SetBounds(bounds);
}

// ---- the kinds -------------------------------------------------------------------

void Text(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const QString text = item.GetSetting(QStringLiteral("text"));
    const QString format = item.GetSetting(QStringLiteral("format"));
    const bool url = framework::EqualsNoCase(format, QStringLiteral("url"));
    const bool html = framework::EqualsNoCase(format, QStringLiteral("html"));
    if (url || html) {
        // A url is shown as an HTML document of its own text; html as a link
        // whose address and label are both the text. Either takes the item
        // height, whether or not a viewer was made (none for an empty text).
        const QString shown = url ? text
                                  : QStringLiteral("<a href=\"") + text + QStringLiteral("\">") + text
                                        + QStringLiteral("</a>");
        window.CreateHTMLViewer(shown, Page::kLeft, context.itemWidth, context.itemHeight);
        MoveDown(window, context.itemHeight);
        return;
    }
    // Plain, else bold (the editor's "Bold", an empty or any other format).
    const bool bold = !framework::EqualsNoCase(format, QStringLiteral("plain"));
    framework::Label* label = Made(
        window.CreateTextBlock(text, doc.TextFont(), doc.TextSize(), bold, Page::kLeft, context.itemWidth),
        "CreateTextBlock");
    MoveDown(window, label->Height());
}

void Picture(wndQuestionnaire& window, qItem& item, const ItemContext& context) {
    const QString name = Flag(item, QStringLiteral("LoadFileByName")) ? item.GetSetting(QStringLiteral("FileName"))
                                                                      : item.GetSetting(QStringLiteral("picture"));
    framework::Canvas* canvas =
        Made(window.CreatePicture(name, Page::kLeft, context.page.controlWidth), "CreatePicture");
    MoveDown(window, canvas->Height());
}

void Video(wndQuestionnaire& window, const std::shared_ptr<qItem>& item, const ItemContext& context) {
    framework::Control* player = Made(window.CreateMovie(item, Page::kLeft, context.page.controlWidth), "CreateMovie");
    // The player's height holds 16 pixels for a controller; without one the next
    // control starts where the movie's image ends.
    const bool controller = player->Name() == QLatin1String("aMovieWithControls");
    MoveDown(window, controller ? qint64(player->Height()) : qint64(player->Height()) - 16);
}

void MultipleChoice(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const Options options(item.GetSetting(QStringLiteral("Options")));
    const QString column = item.GetColumnName();
    framework::Control* frame = QuestionFrame(window, doc, item.GetSetting(QStringLiteral("questiontext")),
                                              context.page, qint64(options.count) * Page::kRowHeight);
    for (qint32 r = 1; r <= options.count; ++r) {
        Made(window.CreateRadioButton(frame, options.Cell(r, 1), Page::kChoiceLeft, context.page.ChoiceWidth(), column,
                                      options.Cell(r, 2), false, true),
             "CreateRadioButton");
        MoveDown(window, Page::kRowHeight);
    }
}

void PickAllThatApply(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const Options options(item.GetSetting(QStringLiteral("Options")));
    const QString column = item.GetColumnName();
    framework::Control* frame = QuestionFrame(window, doc, item.GetSetting(QStringLiteral("questiontext")),
                                              context.page, qint64(options.count) * Page::kRowHeight);
    // Each option has a data column of its own: the item's, "_" and the
    // option's Extended cell.
    for (qint32 r = 1; r <= options.count; ++r) {
        Made(window.CreateCheckBox(frame, options.Cell(r, 3), Page::kChoiceLeft, context.page.ChoiceWidth(),
                                   column + QLatin1Char('_') + options.Cell(r, 2)),
             "CreateCheckBox");
        MoveDown(window, Page::kRowHeight);
    }
}

void RangeResponse(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const Page& page = context.page;
    const QString column = item.GetColumnName();
    const QString labelMid = item.GetSetting(QStringLiteral("LabelMid"));
    framework::Control* frame =
        QuestionFrame(window, doc, item.GetSetting(QStringLiteral("questiontext")), page, 2 * Page::kRowHeight);

    const qint64 min = framework::ValInt32(item.GetSetting(QStringLiteral("ValueMin")));
    const qint64 max = framework::ValInt32(item.GetSetting(QStringLiteral("ValueMax")));
    const qint64 span = max - min;
    // An odd span has no middle point: mid then stands below every point.
    const qint64 mid = span % 2 == 0 ? min + span / 2 : min - 1;
    const double inner = page.InnerWidth();

    // Points only for a span above 0 (a scale of one value has nowhere to put
    // its point) and up to the most points a scale shows.
    if (span + 1 > kMaxRangePoints) {
        WindowUtils::ErrorMsg(QStringLiteral("Range Too Large"),
                              QStringLiteral("The scale of \"%1\" runs from %2 to %3: more than 1,000 points, "
                                             "so it is shown without points.")
                                  .arg(column)
                                  .arg(min)
                                  .arg(max));
    } else if (span > 0) {
        const qint32 width = std::max<qint32>(0, Whole(inner * 0.66 / double(span)));
        for (qint64 v = min; v <= max; ++v) {
            bool tick = false;
            if (v == min) tick = true;
            else if (v == mid) tick = !labelMid.isEmpty();
            else if (v == max) tick = true;
            const qint32 x = Whole((double(frame->Left()) + 1) + inner / 6 + (double(v - min) * 0.67 * inner) / double(span));
            const QString number = QString::number(v);
            Made(window.CreateRadioButton(frame, number, x, width, column, number, tick, context.showRangeValues),
                 "CreateRadioButton");
        }
    }
    MoveDown(window, Page::kRowHeight);

    // The labels under the scale, each a third of the inner width and centred.
    const qint32 third = Whole(inner / 3);
    const auto scaleLabel = [&](const QString& text, qint32 x) {
        framework::Label* label =
            Made(window.CreateTextBlock(text, doc.TextFont(), doc.LabelSize(), false, x, third), "CreateTextBlock");
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    };
    scaleLabel(item.GetSetting(QStringLiteral("LabelMin")), Page::kInnerLeft);
    if (min < mid && !labelMid.isEmpty()) scaleLabel(labelMid, Whole(Page::kInnerLeft + inner / 3));
    scaleLabel(item.GetSetting(QStringLiteral("LabelMax")), Whole(Page::kInnerLeft + (2 * inner) / 3));
    MoveDown(window, Page::kRowHeight);
}

void PickImage(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const Page& page = context.page;
    const Options options(item.GetSetting(QStringLiteral("Options")));
    const QString column = item.GetColumnName();
    const qint32 n = options.count;
    const qint32 cellWidth =
        n > 0 ? std::max<qint32>(0, Whole((double(page.ChoiceWidth()) - double(n - 1) * 13) / n)) : 0;
    const auto x = [&](qint32 r) { return Sum(Page::kChoiceLeft, qint64(r - 1) * (qint64(cellWidth) + 13)); };

    framework::Control* frame =
        QuestionFrame(window, doc, item.GetSetting(QStringLiteral("questiontext")), page, Page::kRowHeight);

    // The pictures share one top; a click on one chooses its option.
    qint32 tallest = 0;
    for (qint32 r = 1; r <= n; ++r) {
        framework::Canvas* picture = Made(window.CreatePicture(options.Cell(r, 1), x(r), cellWidth), "CreatePicture");
        RuntimeHooks::SetBinding(*picture, QStringLiteral("radio=") + column + QLatin1Char('=') + options.Cell(r, 2));
        tallest = std::max(tallest, picture->Height());
    }
    GrowFrame(frame, qint64(tallest) + 13);
    MoveDown(window, qint64(tallest) + 13);

    // The radio buttons in a row under them, captioned with the caption cell or
    // else the picture's name up to its first ".".
    for (qint32 r = 1; r <= n; ++r) {
        QString caption = options.Cell(r, 3);
        if (caption.isEmpty()) caption = framework::NthField(options.Cell(r, 1), QStringLiteral("."), 1);
        Made(window.CreateRadioButton(frame, caption, x(r), cellWidth, column, options.Cell(r, 2), false, true),
             "CreateRadioButton");
    }
    MoveDown(window, Page::kRowHeight);
}

void TextResponse(wndQuestionnaire& window, qDoc& doc, qItem& item, const ItemContext& context) {
    const Page& page = context.page;
    const QString column = item.GetColumnName();
    framework::Label* question = Made(window.CreateTextBlock(item.GetSetting(QStringLiteral("questiontext")),
                                                             doc.TextFont(), doc.TextSize(), false, Page::kLeft,
                                                             page.controlWidth),
                                      "CreateTextBlock");
    MoveDown(window, qint64(question->Height()) + 13);

    // A participant who comes back finds the text typed before, as typed: the
    // entry's value is everything after its first "=".
    QString initial = item.GetSetting(QStringLiteral("DefaultAnswer"));
    const framework::DictionaryPtr& results = window.Run().Results();
    if (results && results->HasKey(column)) initial = RunBasics::ValuePart(results->Value(column));
    framework::Control* field =
        Made(window.CreateTextResponse(Page::kLeft, page.controlWidth, Flag(item, QStringLiteral("Multiline")), column,
                                       initial, item.GetSetting(QStringLiteral("ResponseFieldHeight"))),
             "CreateTextResponse");
    // An untouched field, even an empty one, then counts as answered.
    if (Flag(item, QStringLiteral("AllowNullResponse"))) window.StoreEditField(field);
    MoveDown(window, field->Height());
}

} // namespace

qint32 ItemWidth(const QString& width, qint32 previous, qint32 controlWidth) {
    if (width.isEmpty()) return previous;
    if (width.endsWith(QLatin1Char('%'))) return Whole(framework::Val(width) * controlWidth * 0.01);
    if (width.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) return Whole(framework::Val(width));
    return controlWidth;
}

qint32 ItemHeight(const QString& height, qint32 previous, qint32 screenHeight) {
    if (height.isEmpty()) return previous;
    if (height.endsWith(QLatin1Char('%'))) return Whole(framework::Val(height) * screenHeight * 0.01);
    if (height.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) return Whole(framework::Val(height));
    return -1;
}

void LayOut(wndQuestionnaire& window, const std::shared_ptr<qItem>& shared, const ItemContext& context) {
    if (!shared) throw framework::NilObjectException(QStringLiteral("ItemLayouts.LayOut"));
    qItem& item = *shared;
    const ItemKind* kind = ItemKinds::Find(item.ItemType);
    if (kind == nullptr) return;
    if (window.Run().MyDoc() == nullptr) throw framework::NilObjectException(QStringLiteral("ItemLayouts.LayOut"));
    qDoc& doc = *window.Run().MyDoc();
    switch (kind->index) {
    case ItemKindIndex::Text: Text(window, doc, item, context); break;
    case ItemKindIndex::Picture: Picture(window, item, context); break;
    case ItemKindIndex::Video: Video(window, shared, context); break;
    case ItemKindIndex::MultipleChoice: MultipleChoice(window, doc, item, context); break;
    case ItemKindIndex::PickAllThatApply: PickAllThatApply(window, doc, item, context); break;
    case ItemKindIndex::RangeResponse: RangeResponse(window, doc, item, context); break;
    case ItemKindIndex::PickImage: PickImage(window, doc, item, context); break;
    case ItemKindIndex::TextResponse: TextResponse(window, doc, item, context); break;
    // A Keystroke Response item has no control: the run lists its keys.
    case ItemKindIndex::Keystroke: break;
    }
}

} // namespace ItemLayouts
