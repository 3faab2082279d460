#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class qItem;
class wndQuestionnaire;

// How each kind of item becomes controls of the run window: the builders it
// calls, where their controls go and how big they are, and how far the page's
// running position (the window's CurrentY) moves down. The gap that follows
// every item, the item's timed events and the page's other lists belong to the
// section build.
namespace ItemLayouts {

// The page's layout constants, derived once per build from ControlWidth.
struct PageGeometry {
    qint32 controlWidth = 0;
    static constexpr qint32 kLeft = 100;        // items start here
    static constexpr qint32 kInnerLeft = 113;   // question texts and range labels
    static constexpr qint32 kChoiceLeft = 133;  // the choices of a question
    static constexpr qint32 kRowHeight = 33;
    static constexpr qint32 kItemGap = 13;

    qint32 InnerWidth() const { return controlWidth - 26; }
    qint32 ChoiceWidth() const { return controlWidth - 46; }
};

// What one item's layout is handed by the build.
struct ItemContext {
    PageGeometry page;
    // The item width and height of the build (only Text items use them): set by
    // the last included item that had a "width" or "height", 0 before any.
    qint32 itemWidth = 0;
    qint32 itemHeight = 0;
    // The document's "ShowRangeValues": numbers beside the points of a scale.
    bool showRangeValues = false;
};

// The most points a range scale shows; a wider one is shown without points.
inline constexpr qint64 kMaxRangePoints = 1000;

// The item width from the item's "width" text: "" keeps previous; "50%" is that
// share of controlWidth, "250px" those pixels; any other text is controlWidth.
qint32 ItemWidth(const QString& width, qint32 previous, qint32 controlWidth);
// The item height from the item's "height" text: "" keeps previous; "10%" is
// that share of the screen's height, "80px" those pixels; any other text is -1.
qint32 ItemHeight(const QString& height, qint32 previous, qint32 screenHeight);

// Lays the item out by its kind at the window's CurrentY and moves CurrentY down
// by the room it takes. An item of no known kind makes nothing, nor does a
// Keystroke Response item (the run lists its keys). A builder that
// fails has reported it; its missing control then ends the layout with
// NilObjectException.
void LayOut(wndQuestionnaire& window, const std::shared_ptr<qItem>& item, const ItemContext& context);

} // namespace ItemLayouts
