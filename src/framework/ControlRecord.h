#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace framework {

class Control;

// The kinds of control a window design can hold. A design record of kind Custom
// names its class through ControlRecord::make.
enum class ControlKind {
    PushButton,
    Label,
    TextField,
    TextArea,
    Listbox,
    RadioButton,
    CheckBox,
    PopupMenu,
    TabPanel,
    Canvas,
    MoviePlayer,
    GroupBox,
    ImageWell,
    ScrollBar,
    ProgressBar,
    Rectangle,
    Separator,
    HTMLViewer,
    Timer,
    Custom,
};

// One control of a window design, as the window builds it: created in design
// order, given these properties, and only then connected to its handlers.
// Positions are in window coordinates, also for controls on a tab panel's page.
// The setters return the record, so that a design reads as a table:
//   Button("btnOK", {316, 170, 72, 20}, "Save").Default()
struct ControlRecord {
    ControlKind kind = ControlKind::Label;
    QString name;
    // The member's index in a control array; -1 for a control outside any array.
    int index = -1;
    QRect place;
    // Buttons, labels, check boxes, radio buttons and group boxes show it; text
    // fields and areas start with it as their text (CR line ends in a text area).
    QString caption;
    QString helpTag;
    // An empty font name is the system font; size 0 is the design size, 12 points.
    // A design point is one pixel (DesignFont), as positions are.
    QString fontName;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    // The text's colour and, for text fields, areas and lists, the colour behind
    // it; invalid: the desktop's own.
    QColor textColor;
    QColor backColor;

    bool visible = true;
    bool enabled = true;
    // Push buttons: the default button answers Return, the cancel button Escape
    // and a window-manager close.
    bool isDefault = false;
    bool isCancel = false;
    // Text fields: the text shows as bullets.
    bool masked = false;
    // Labels: the text wraps over several lines; its alignment (0: left and top).
    bool multiline = false;
    Qt::Alignment alignment = {};
    bool readOnly = false;
    // Check boxes and radio buttons: checked.
    bool value = false;
    // A control of a value kind that deliberately carries no setting (a search
    // field, say): the check that every such control has a binding skips it.
    bool unbound = false;

    // Pop-up rows, tab captions, or list rows (cells of a row separated by tab).
    QStringList rows;
    // The chosen pop-up row, the selected tab; -1 leaves a pop-up without a choice.
    int listIndex = -1;
    // Lists: columns, headings shown, their texts, and column widths in pixels
    // (0 or a missing entry shares the rest of the width).
    int columnCount = 1;
    bool hasHeading = false;
    QStringList headings;
    QList<int> columnWidths;
    // Lists: columns whose cells the author can edit in place.
    QList<int> editableColumns;

    // Scroll bars and progress bars: the range of the value (a progress bar's
    // starts at 0), the value, and a scroll bar's line and page steps.
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int lineStep = 1;
    int pageStep = 20;

    // Rectangles: the colour inside (invalid: none) and a border of borderWidth
    // pixels drawn inside the bounds (0: none).
    QColor fillColor;
    QColor borderColor;
    int borderWidth = 0;

    // Timers: milliseconds between firings, and whether they fire once or
    // repeatedly from the moment the window is created (0 off, 1 single, 2 multiple).
    int period = 1000;
    int timerMode = 0;

    // Controls kept at the same distance from the window's right or bottom edge
    // when the window is resized (both left and right: the control widens).
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;

    // The tab panel (by name) and page (from 0) the control lies on; empty for
    // a control on the window itself.
    QString panel;
    int page = -1;

    // Makes the control of a Custom record, or of a subclass of a standard kind
    // (an IntegerField for a TextField record); parent is the widget it lies on.
    std::function<Control*(QWidget* parent)> make;
    // Further design properties a subclass reads in its ApplyDesign.
    QHash<QString, QVariant> extra;

    // ---- chained setters
    ControlRecord& Index(int i) { index = i; return *this; }
    ControlRecord& Help(const QString& tag) { helpTag = tag; return *this; }
    ControlRecord& Font(const QString& family, int size, bool isBold = false) {
        fontName = family; fontSize = size; bold = isBold; return *this;
    }
    ControlRecord& Size(int points) { fontSize = points; return *this; }
    ControlRecord& Bold(bool on = true) { bold = on; return *this; }
    ControlRecord& TextColor(const QColor& color) { textColor = color; return *this; }
    ControlRecord& BackColor(const QColor& color) { backColor = color; return *this; }
    ControlRecord& Hidden() { visible = false; return *this; }
    ControlRecord& Disabled() { enabled = false; return *this; }
    ControlRecord& Default() { isDefault = true; return *this; }
    ControlRecord& Cancel() { isCancel = true; return *this; }
    ControlRecord& Masked() { masked = true; return *this; }
    ControlRecord& Multiline() { multiline = true; return *this; }
    ControlRecord& Align(Qt::Alignment a) { alignment = a; return *this; }
    ControlRecord& ReadOnly() { readOnly = true; return *this; }
    ControlRecord& Checked(bool on = true) { value = on; return *this; }
    ControlRecord& Unbound() { unbound = true; return *this; }
    ControlRecord& Rows(const QStringList& list) { rows = list; return *this; }
    ControlRecord& Choose(int i) { listIndex = i; return *this; }
    ControlRecord& Columns(int count) { columnCount = count; return *this; }
    ControlRecord& Headings(const QStringList& texts) {
        hasHeading = true; headings = texts; if (columnCount < texts.size()) columnCount = int(texts.size()); return *this;
    }
    ControlRecord& Widths(const QList<int>& pixels) { columnWidths = pixels; return *this; }
    ControlRecord& Editable(const QList<int>& columns) { editableColumns = columns; return *this; }
    ControlRecord& Range(int min, int max) { minimum = min; maximum = max; return *this; }
    ControlRecord& Position(int v) { position = v; return *this; }
    ControlRecord& Steps(int line, int page) { lineStep = line; pageStep = page; return *this; }
    ControlRecord& Fill(const QColor& color) { fillColor = color; return *this; }
    ControlRecord& Border(int width, const QColor& color = Qt::black) {
        borderWidth = width; borderColor = color; return *this;
    }
    ControlRecord& Period(int ms, int mode) { period = ms; timerMode = mode; return *this; }
    ControlRecord& Locks(bool left, bool top, bool right, bool bottom) {
        lockLeft = left; lockTop = top; lockRight = right; lockBottom = bottom; return *this;
    }
    ControlRecord& OnPage(const QString& tabPanel, int pageIndex) { panel = tabPanel; page = pageIndex; return *this; }
    ControlRecord& Make(std::function<Control*(QWidget*)> factory) { make = std::move(factory); return *this; }
    ControlRecord& Extra(const QString& key, const QVariant& v) { extra.insert(key, v); return *this; }
};

// What kind of window a design makes.
enum class WindowKind {
    // A dialog, shown modally (or, rarely, beside the others): a title bar with
    // the boxes the design asks for, or none at all when frameless.
    Dialog,
    // A document window: a top-level window with the shared menu bar above its
    // controls (MenuBar::Shared), unless its design asks for none; the design's
    // size is the size below the bar.
    Document,
    // A frameless window covering the whole screen: whenever it is shown it
    // takes the geometry of its screen; the design's size only places the
    // controls before that. It has no menu bar, so no menu shortcut reaches it.
    FullScreen,
};

// A window's design: its kind, title, size and controls in design order.
struct WindowDesign {
    WindowKind kind = WindowKind::Dialog;
    QString title;
    int width = 400;
    int height = 300;
    // A resizable window starts at the design size and has a maximise box; the
    // others keep that size.
    bool resizable = false;
    // The title bar's close and minimise boxes (dialogs and document windows).
    bool closeBox = true;
    bool minimizeBox = false;
    // Dialogs only: no title bar or frame (a splash or an about box).
    bool frameless = false;
    // Document windows only: false shows no menu bar, and so answers no menu
    // shortcut (a small tool window beside another).
    bool menuBar = true;
    // The window's background; invalid: the desktop's own.
    QColor background;
    QList<ControlRecord> controls;
    // The order Tab visits controls in, by name ("name/index" for a member of a
    // control array), where it differs from the design order: the first named
    // control keeps its place among the others, each next one follows the one
    // before it, and controls not named keep their place. Controls on the pages
    // of a tab panel may be named together: Tab passes over those out of view.
    QStringList tabOrder;
};

// Records of the standard kinds.
inline ControlRecord Record(ControlKind kind, const QString& name, const QRect& place, const QString& caption = QString()) {
    ControlRecord r;
    r.kind = kind;
    r.name = name;
    r.place = place;
    r.caption = caption;
    return r;
}
inline ControlRecord Button(const QString& name, const QRect& place, const QString& caption) {
    return Record(ControlKind::PushButton, name, place, caption);
}
inline ControlRecord StaticText(const QString& name, const QRect& place, const QString& text) {
    return Record(ControlKind::Label, name, place, text);
}
inline ControlRecord Field(const QString& name, const QRect& place, const QString& text = QString()) {
    return Record(ControlKind::TextField, name, place, text);
}
inline ControlRecord Area(const QString& name, const QRect& place, const QString& text = QString()) {
    return Record(ControlKind::TextArea, name, place, text);
}
inline ControlRecord List(const QString& name, const QRect& place, int columns = 1) {
    return Record(ControlKind::Listbox, name, place).Columns(columns);
}
inline ControlRecord Radio(const QString& name, const QRect& place, const QString& caption) {
    return Record(ControlKind::RadioButton, name, place, caption);
}
inline ControlRecord Check(const QString& name, const QRect& place, const QString& caption) {
    return Record(ControlKind::CheckBox, name, place, caption);
}
inline ControlRecord Popup(const QString& name, const QRect& place, const QStringList& rows, int chosen = 0) {
    return Record(ControlKind::PopupMenu, name, place).Rows(rows).Choose(chosen);
}
inline ControlRecord Tabs(const QString& name, const QRect& place, const QStringList& captions) {
    return Record(ControlKind::TabPanel, name, place).Rows(captions).Choose(0);
}
inline ControlRecord CanvasRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::Canvas, name, place);
}
inline ControlRecord MovieRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::MoviePlayer, name, place);
}
inline ControlRecord Group(const QString& name, const QRect& place, const QString& caption) {
    return Record(ControlKind::GroupBox, name, place, caption);
}
// A picture centred in its place (ImageWell::SetPicture).
inline ControlRecord Well(const QString& name, const QRect& place) {
    return Record(ControlKind::ImageWell, name, place);
}
// A vertical scroll bar, 0 to 100 at 0, stepping by 1 and 20 until the record says otherwise.
inline ControlRecord ScrollBarRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::ScrollBar, name, place);
}
// A progress bar, 0 of 100 until the record says otherwise; it shows no text.
inline ControlRecord ProgressBarRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::ProgressBar, name, place);
}
// A white rectangle with a black border one pixel wide until the record says otherwise.
inline ControlRecord RectangleRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::Rectangle, name, place).Fill(Qt::white).Border(1, Qt::black);
}
// A line along the longer side of its place.
inline ControlRecord SeparatorRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::Separator, name, place);
}
// A read-only HTML viewer (HTMLViewer::LoadHTML).
inline ControlRecord HTMLViewerRecord(const QString& name, const QRect& place) {
    return Record(ControlKind::HTMLViewer, name, place);
}
// mode: 0 off, 1 single, 2 multiple.
inline ControlRecord TimerRecord(const QString& name, int periodMs, int mode) {
    return Record(ControlKind::Timer, name, QRect()).Period(periodMs, mode);
}

} // namespace framework
