#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <functional>
#include <typeinfo>

class QWidget;

namespace framework {

class Control;
class Canvas;
class CheckBox;
class GroupBox;
class HTMLViewer;
class ImageWell;
class Label;
class Listbox;
class MoviePlayer;
class PopupMenu;
class ProgressBar;
class PushButton;
class RadioButton;
class Rectangle;
class ScrollBar;
class Separator;
class TabPanel;
class TextArea;
class TextField;
class TimerControl;

// A member of a window class that holds a control of the window: a pointer to
// the control, or a list of the members of a control array, each at its index.
// A design record carries it (ControlRecord::member), and the window sets it to
// the control made from that record when the constructor of the class that
// declares the member calls Window::BindMembers; so the control's name is
// written once, in its record, and the member is never looked up by name.
class MemberBinding {
public:
    MemberBinding() = default;
    template <class W, class T>
        requires std::derived_from<T, Control>
    MemberBinding(T* W::*member)
        : owner_(&typeid(W)), set_([member](void* window, Control& control, int) {
              T* typed = dynamic_cast<T*>(&control);
              if (typed == nullptr) return false;
              static_cast<W*>(window)->*member = typed;
              return true;
          }) {}
    template <class W, class T>
        requires std::derived_from<T, Control>
    MemberBinding(QList<T*> W::*member)
        : owner_(&typeid(W)), set_([member](void* window, Control& control, int index) {
              T* typed = dynamic_cast<T*>(&control);
              if (typed == nullptr || index < 0) return false;
              QList<T*>& list = static_cast<W*>(window)->*member;
              if (list.size() <= index) list.resize(index + 1);
              list[index] = typed;
              return true;
          }) {}

    bool IsEmpty() const { return owner_ == nullptr; }
    // The class that declares the member.
    const std::type_info* Owner() const { return owner_; }
    // Sets the member of window, an object of the owner class, to control (at
    // index for a list); false when the control is not of the member's class,
    // or a list's control has no index.
    bool Set(void* window, Control& control, int index) const { return set_(window, control, index); }

private:
    const std::type_info* owner_ = nullptr;
    std::function<bool(void*, Control&, int)> set_;
};

// A binding to a member that can hold a control of class C: a pointer to C, to
// a class C derives from, or to a subclass of C (a record whose Make makes an
// IntegerField for a TextField); a member of an unrelated class does not compile.
template <class C>
class MemberOf : public MemberBinding {
public:
    MemberOf() = default;
    template <class W, class T>
        requires(std::derived_from<T, C> || std::derived_from<C, T>)
    MemberOf(T* W::*member) : MemberBinding(member) {}
    template <class W, class T>
        requires(std::derived_from<T, C> || std::derived_from<C, T>)
    MemberOf(QList<T*> W::*member) : MemberBinding(member) {}
};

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
    // The member of the window's class that holds the control (RecordOf::Bind).
    MemberBinding member;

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
    // Whenever the window is shown, the keyboard focus is put into the first
    // text field or text area of its tab order that a person can type into:
    // enabled, not read-only, and shown (on the page of a tab panel shown).
    // Without one, or when false, the toolkit chooses, which in a dialog whose
    // first control is a push button is the default button.
    bool focusFirstText = false;
    QList<ControlRecord> controls;
    // The order Tab visits controls in, by name ("name/index" for a member of a
    // control array), where it differs from the design order: the first named
    // control keeps its place among the others, each next one follows the one
    // before it, and controls not named keep their place. Controls on the pages
    // of a tab panel may be named together: Tab passes over those out of view.
    QStringList tabOrder;
};

// A record of a control of class C, as the functions below make them. Bind,
// called on the record as made (before the setters, which give a plain
// ControlRecord), names the member of the window's class that holds the
// control; a member that cannot hold a C does not compile:
//   Button("btnOK", {316, 170, 72, 20}, "Save").Bind(&wndX::btnOK).Default()
template <class C>
struct RecordOf : ControlRecord {
    RecordOf(ControlKind k, const QString& controlName, const QRect& bounds, const QString& text = QString()) {
        kind = k;
        name = controlName;
        place = bounds;
        caption = text;
    }
    ControlRecord& Bind(MemberOf<C> to) {
        member = std::move(to);
        return *this;
    }
};

// Records of the standard kinds, and of any kind (Record), each of its class.
inline RecordOf<Control> Record(ControlKind kind, const QString& name, const QRect& place, const QString& caption = QString()) {
    return RecordOf<Control>(kind, name, place, caption);
}
inline RecordOf<PushButton> Button(const QString& name, const QRect& place, const QString& caption) {
    return RecordOf<PushButton>(ControlKind::PushButton, name, place, caption);
}
inline RecordOf<Label> StaticText(const QString& name, const QRect& place, const QString& text) {
    return RecordOf<Label>(ControlKind::Label, name, place, text);
}
inline RecordOf<TextField> Field(const QString& name, const QRect& place, const QString& text = QString()) {
    return RecordOf<TextField>(ControlKind::TextField, name, place, text);
}
inline RecordOf<TextArea> Area(const QString& name, const QRect& place, const QString& text = QString()) {
    return RecordOf<TextArea>(ControlKind::TextArea, name, place, text);
}
inline RecordOf<Listbox> List(const QString& name, const QRect& place, int columns = 1) {
    RecordOf<Listbox> r(ControlKind::Listbox, name, place);
    r.Columns(columns);
    return r;
}
inline RecordOf<RadioButton> Radio(const QString& name, const QRect& place, const QString& caption) {
    return RecordOf<RadioButton>(ControlKind::RadioButton, name, place, caption);
}
inline RecordOf<CheckBox> Check(const QString& name, const QRect& place, const QString& caption) {
    return RecordOf<CheckBox>(ControlKind::CheckBox, name, place, caption);
}
inline RecordOf<PopupMenu> Popup(const QString& name, const QRect& place, const QStringList& rows, int chosen = 0) {
    RecordOf<PopupMenu> r(ControlKind::PopupMenu, name, place);
    r.Rows(rows).Choose(chosen);
    return r;
}
inline RecordOf<TabPanel> Tabs(const QString& name, const QRect& place, const QStringList& captions) {
    RecordOf<TabPanel> r(ControlKind::TabPanel, name, place);
    r.Rows(captions).Choose(0);
    return r;
}
inline RecordOf<Canvas> CanvasRecord(const QString& name, const QRect& place) {
    return RecordOf<Canvas>(ControlKind::Canvas, name, place);
}
inline RecordOf<MoviePlayer> MovieRecord(const QString& name, const QRect& place) {
    return RecordOf<MoviePlayer>(ControlKind::MoviePlayer, name, place);
}
inline RecordOf<GroupBox> Group(const QString& name, const QRect& place, const QString& caption) {
    return RecordOf<GroupBox>(ControlKind::GroupBox, name, place, caption);
}
// A picture centred in its place (ImageWell::SetPicture).
inline RecordOf<ImageWell> Well(const QString& name, const QRect& place) {
    return RecordOf<ImageWell>(ControlKind::ImageWell, name, place);
}
// A vertical scroll bar, 0 to 100 at 0, stepping by 1 and 20 until the record says otherwise.
inline RecordOf<ScrollBar> ScrollBarRecord(const QString& name, const QRect& place) {
    return RecordOf<ScrollBar>(ControlKind::ScrollBar, name, place);
}
// A progress bar, 0 of 100 until the record says otherwise; it shows no text.
inline RecordOf<ProgressBar> ProgressBarRecord(const QString& name, const QRect& place) {
    return RecordOf<ProgressBar>(ControlKind::ProgressBar, name, place);
}
// A white rectangle with a black border one pixel wide until the record says otherwise.
inline RecordOf<Rectangle> RectangleRecord(const QString& name, const QRect& place) {
    RecordOf<Rectangle> r(ControlKind::Rectangle, name, place);
    r.Fill(Qt::white).Border(1, Qt::black);
    return r;
}
// A line along the longer side of its place.
inline RecordOf<Separator> SeparatorRecord(const QString& name, const QRect& place) {
    return RecordOf<Separator>(ControlKind::Separator, name, place);
}
// A read-only HTML viewer (HTMLViewer::LoadHTML).
inline RecordOf<HTMLViewer> HTMLViewerRecord(const QString& name, const QRect& place) {
    return RecordOf<HTMLViewer>(ControlKind::HTMLViewer, name, place);
}
// mode: 0 off, 1 single, 2 multiple.
inline RecordOf<TimerControl> TimerRecord(const QString& name, int periodMs, int mode) {
    RecordOf<TimerControl> r(ControlKind::Timer, name, QRect());
    r.Period(periodMs, mode);
    return r;
}

} // namespace framework
