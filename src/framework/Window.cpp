#include "framework/Window.h"

#include <QAccessible>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/GroupBox.h"
#include "framework/HTMLViewer.h"
#include "framework/ImageWell.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MenuBar.h"
#include "framework/MenuBarView.h"
#include "framework/ModalSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/Rectangle.h"
#include "framework/ScrollBar.h"
#include "framework/Separator.h"
#include "framework/TabPanel.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"

namespace framework {

namespace {

Control* MakeStandard(ControlKind kind, QWidget* parent) {
    switch (kind) {
    case ControlKind::PushButton: return new PushButton(parent);
    case ControlKind::Label: return new Label(parent);
    case ControlKind::TextField: return new TextField(parent);
    case ControlKind::TextArea: return new TextArea(parent);
    case ControlKind::Listbox: return new Listbox(parent);
    case ControlKind::RadioButton: return new RadioButton(parent);
    case ControlKind::CheckBox: return new CheckBox(parent);
    case ControlKind::PopupMenu: return new PopupMenu(parent);
    case ControlKind::TabPanel: return new TabPanel(parent);
    case ControlKind::Canvas: return new Canvas(parent);
    case ControlKind::MoviePlayer: return new MoviePlayer(parent);
    case ControlKind::GroupBox: return new GroupBox(parent);
    case ControlKind::ImageWell: return new ImageWell(parent);
    case ControlKind::ScrollBar: return new ScrollBar(parent);
    case ControlKind::ProgressBar: return new ProgressBar(parent);
    case ControlKind::Rectangle: return new Rectangle(parent);
    case ControlKind::Separator: return new Separator(parent);
    case ControlKind::HTMLViewer: return new HTMLViewer(parent);
    case ControlKind::Timer: return new TimerControl();
    case ControlKind::Custom: break;
    }
    return nullptr;
}

// Made in one piece: every member of a run page is named.
QString ControlName(const QString& name, int index) {
    if (index < 0) return name;
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, index);
    const qsizetype count = error == std::errc() ? end - digits : 0;
    QString named;
    named.reserve(name.size() + 1 + count);
    named.append(name).append(QLatin1Char('/')).append(QLatin1StringView(digits, count));
    return named;
}

Qt::WindowFlags FlagsOf(const WindowDesign& design) {
    if (design.kind == WindowKind::FullScreen) return Qt::Window | Qt::FramelessWindowHint;
    if (design.kind == WindowKind::Dialog && design.frameless) return Qt::Dialog | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = design.kind == WindowKind::Document ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (design.closeBox) flags |= Qt::WindowCloseButtonHint;
    if (design.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (design.resizable) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void Paint(QWidget* widget, const QColor& background) {
    if (!background.isValid()) return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

// Where Tab stops on a control: its widget, or for a control built of several
// widgets (the bar of a tab panel) the first of them that takes the focus.
QWidget* TabStop(Control& control) {
    QWidget* w = control.Widget();
    if (w == nullptr || (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) return w;
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) return child;
    return nullptr;
}

// The screen the window is on, or else the primary one.
QRect ScreenGeometryOf(const QWidget& window) {
    if (QScreen* screen = window.screen()) return screen->geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
    return QRect();
}

} // namespace

Window::Window(const QString& className, const WindowDesign& design, QWidget* parent)
    : QDialog(parent, FlagsOf(design)),
      className_(className),
      kind_(design.kind),
      focusFirstText_(design.focusFirstText),
      content_(this),
      designSize_(design.width, design.height),
      laidOutSize_(designSize_) {
    setObjectName(className);
    setWindowTitle(design.title);
    setSizeGripEnabled(false);
    if (kind_ == WindowKind::Document) {
        // The shared menu bar, then the content at the design's size below it.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        content_ = new QWidget(this);
        content_->setObjectName(QStringLiteral("content"));
        layout->addWidget(content_);
        if (MenuBar* menus = MenuBar::Shared(); menus != nullptr && design.menuBar) MenuBarView::Install(this, *menus);
        content_->installEventFilter(this);
    }
    Paint(content_, design.background);
    if (kind_ == WindowKind::FullScreen) {
        resize(designSize_);
    } else if (kind_ == WindowKind::Document) {
        if (design.resizable) {
            const int bar = layout()->menuBar() != nullptr ? layout()->menuBar()->sizeHint().height() : 0;
            resize(designSize_.width(), designSize_.height() + bar);
        } else {
            content_->setFixedSize(designSize_);
            layout()->setSizeConstraint(QLayout::SetFixedSize);
        }
    } else if (design.resizable) {
        resize(designSize_);
    } else {
        setFixedSize(designSize_);
    }
    for (const ControlRecord& record : design.controls) AddControl(record);
    ApplyTabOrder(design.tabOrder);
}

Window::~Window() {
    SetSpareParent(nullptr);
    // The visual controls go with their widgets, the others here.
    controls_.clear();
    named_.clear();
    arrays_.clear();
    nonVisual_.clear();
}

Control* Window::AddControl(ControlRecord record, QList<Control*>* array) {
    QWidget* parent = content_;
    if (!record.panel.isEmpty()) {
        auto* panel = dynamic_cast<TabPanel*>(Find(record.panel));
        if (panel == nullptr)
            throw NilObjectException(QStringLiteral("%1: control %2 lies on %3, which is no tab panel before it")
                                         .arg(className_, record.name, record.panel));
        parent = panel->Page(record.page);
    }
    // A member is made where its array's template lies: on the content, a
    // panel's page or a layer the window has moved the template onto.
    if (record.index >= 0) {
        const QList<Control*>* members = array;
        if (members == nullptr)
            if (const auto found = arrays_.constFind(record.name); found != arrays_.constEnd()) members = found->get();
        if (members != nullptr && !members->isEmpty())
            if (const QWidget* t = members->first()->Widget(); t != nullptr && t->parentWidget() != nullptr)
                parent = t->parentWidget();
    }
    // A member whose template lies on a page layer is made on the page's.
    if (pageLayer_ != nullptr && (parent == layers_[0] || parent == layers_[1])) parent = pageLayer_;
    Control* control = nullptr;
    if (!record.make && parent == (pageLayer_ != nullptr ? pageLayer_ : spareParent_)) {
        madeOnPage_.push_back(record.kind);
        if (parent == spareParent_) control = TakeSpare(record.kind);
    }
    if (control == nullptr) control = record.make ? record.make(parent) : MakeStandard(record.kind, parent);
    if (control == nullptr)
        throw NilObjectException(QStringLiteral("%1: control %2 has no class").arg(className_, record.name));
    if (control->Widget() == nullptr)
        nonVisual_.emplace_back(control);
    else if (control->Widget()->parentWidget() != parent)
        control->Widget()->setParent(parent);
    control->name_ = record.name;
    control->index_ = record.index;
    control->window_ = this;
    control->design_ = std::move(record);
    const ControlRecord& design = control->design_;
    if (QWidget* w = control->Widget()) w->setObjectName(ControlName(design.name, design.index));
    control->ApplyDesign(design);
    controls_.append(control);
    if (design.index < 0) {
        named_[design.name].append(control);
    } else {
        if (array == nullptr) {
            std::shared_ptr<QList<Control*>>& list = arrays_[design.name];
            if (!list) list = std::make_shared<QList<Control*>>();
            array = list.get();
        }
        // A new member comes with the highest index, and so at the end.
        auto at = array->end();
        while (at != array->begin() && (*(at - 1))->Index() > design.index) --at;
        array->insert(at, control);
        control->array_ = array;
    }
    return control;
}

void Window::ApplyTabOrder(const QStringList& order) {
    QWidget* before = nullptr;
    for (const QString& entry : order) {
        const qsizetype slash = entry.indexOf(QLatin1Char('/'));
        const QString name = slash < 0 ? entry : entry.left(slash);
        const int index = slash < 0 ? -1 : entry.mid(slash + 1).toInt();
        Control* control = Find(name, index);
        if (control == nullptr)
            throw NilObjectException(QStringLiteral("%1: the tab order names %2, which is no control").arg(className_, entry));
        QWidget* stop = TabStop(*control);
        if (stop == nullptr) continue;
        if (before != nullptr) QWidget::setTabOrder(before, stop);
        before = stop;
    }
}

Control* Window::ControlAt(int i) const {
    if (i < 0 || i >= controls_.size())
        throw OutOfBoundsException(QStringLiteral("%1: no control %2").arg(className_).arg(i));
    return controls_[i];
}

Control* Window::Find(const QString& name, int index) const {
    if (index < 0) {
        const auto found = named_.constFind(name);
        if (found == named_.constEnd()) return nullptr;
        for (Control* c : *found)
            if (c->Index() == index) return c;
        return nullptr;
    }
    const auto found = arrays_.constFind(name);
    if (found == arrays_.constEnd()) return nullptr;
    const QList<Control*>& members = **found;
    const auto at = std::lower_bound(members.begin(), members.end(), index,
                                     [](const Control* c, int i) { return c->Index() < i; });
    return at != members.end() && (*at)->Index() == index ? *at : nullptr;
}

QString Window::MissingControl(const QString& name, int index) const {
    return QStringLiteral("%1 has no control %2 of that kind").arg(className_, ControlName(name, index));
}

void Window::BindMembersOf(const std::type_info& owner, void* self) {
    for (Control* c : std::as_const(controls_)) {
        MemberBinding& member = c->design_.member;
        if (member.IsEmpty() || *member.Owner() != owner) continue;
        if (!member.Set(self, *c, c->Index()))
            throw NilObjectException(QStringLiteral("%1: control %2 is not of the class of the member bound to it")
                                         .arg(className_, ControlName(c->Name(), c->Index())));
        // Bound once: a clone of the control binds nothing.
        member = MemberBinding();
    }
}

QStringList Window::UnboundMembers() const {
    QStringList unbound;
    for (const Control* c : controls_)
        if (!c->Design().member.IsEmpty()) unbound.append(ControlName(c->Name(), c->Index()));
    return unbound;
}

QList<Control*> Window::Members(const QString& name) const {
    const auto found = arrays_.constFind(name);
    return found == arrays_.constEnd() ? QList<Control*>() : **found;
}

Control* Window::NewMember(const QString& name) {
    const auto found = arrays_.constFind(name);
    if (found == arrays_.constEnd())
        throw NilObjectException(QStringLiteral("%1 has no control array %2").arg(className_, name));
    return AddMember(**found);
}

Control* Window::NewMember(const Control* member) {
    ControlRecord record = MemberRecord(member); // throws for a member of no array of this window
    return AddControl(std::move(record), member->array_);
}

ControlRecord Window::MemberRecord(const Control* member) const {
    if (member == nullptr || member->window_ != this || member->array_ == nullptr)
        throw NilObjectException(QStringLiteral("%1 has no control array of control %2")
                                     .arg(className_, member == nullptr ? QStringLiteral("nil") : member->Name()));
    const QList<Control*>& members = *member->array_;
    ControlRecord record = members.first()->Design();
    record.index = members.last()->Index() + 1;
    record.member = MemberBinding();
    return record;
}

Control* Window::AddMember(const QList<Control*>& members) { return AddControl(MemberRecord(members.first())); }

namespace {

// Takes control out of list, looking from the end; false when it is not there.
bool RemoveFromBack(QList<Control*>& list, Control* control) {
    const qsizetype at = list.lastIndexOf(control);
    if (at < 0) return false;
    list.remove(at);
    return true;
}

// The kinds a spare can be made of: those a page is made of, whose class's
// constructor takes nothing from the design.
bool SpareKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::Canvas:
    case ControlKind::Separator:
    case ControlKind::TextField:
    case ControlKind::TextArea: return true;
    default: return false;
    }
}

} // namespace

void Window::RemoveControl(Control* control) {
    if (control == nullptr || !RemoveFromBack(controls_, control)) return;
    if (QList<Control*>* array = control->array_) {
        RemoveFromBack(*array, control);
        if (array->isEmpty()) arrays_.remove(control->Name());
    } else if (auto named = named_.find(control->Name()); named != named_.end()) {
        RemoveFromBack(*named, control);
        if (named->isEmpty()) named_.erase(named);
    }
    for (auto it = nonVisual_.begin(); it != nonVisual_.end(); ++it)
        if (it->get() == control) {
            nonVisual_.erase(it);
            return;
        }
    delete control;
}

void Window::RemoveControlList(const QList<Control*>& controls) { TakeOut(controls, false); }

void Window::RetireControlList(const QList<Control*>& controls) { TakeOut(controls, true); }

bool Window::Retired(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (const auto* c = dynamic_cast<const Control*>(w); c != nullptr && c->leaving_) return true;
    return false;
}

bool Window::OnPage(const QWidget* parent) const {
    return parent != nullptr && (parent == spareParent_ || parent == layers_[0] || parent == layers_[1]);
}

void Window::TakeOut(const QList<Control*>& controls, bool retire, const QWidget* quietLayer) {
    // The controls of this window among them, each once, marked; and the lists
    // that hold them, each once.
    std::vector<Control*> leaving;
    leaving.reserve(size_t(controls.size()));
    std::vector<std::pair<QString, QList<Control*>*>> arrays;
    QSet<QString> names;
    for (Control* c : controls) {
        if (c == nullptr || c->window_ != this || c->leaving_) continue;
        c->leaving_ = true;
        leaving.push_back(c);
        if (c->array_ != nullptr) {
            if (std::none_of(arrays.begin(), arrays.end(), [c](const auto& a) { return a.second == c->array_; }))
                arrays.emplace_back(c->Name(), c->array_);
        } else {
            names.insert(c->Name());
        }
    }
    if (leaving.empty()) return;
    const auto marked = [](const Control* c) { return c->leaving_; };
    controls_.removeIf(marked);
    for (const auto& [name, array] : arrays) {
        array->removeIf(marked);
        if (array->isEmpty()) arrays_.remove(name); // the list goes with its last member
    }
    for (const QString& name : std::as_const(names))
        if (auto named = named_.find(name); named != named_.end()) {
            named->removeIf(marked);
            if (named->isEmpty()) named_.erase(named);
        }
    // A control whose widget lies on another leaving control's widget goes with
    // that one; the others are deleted in the order given.
    // (Controls side by side share their parents: the last parent's control
    // is kept.)
    std::vector<Control*> owners;
    owners.reserve(leaving.size());
    const QWidget* lastParent = nullptr;
    const Control* lastOwner = nullptr;
    for (Control* c : leaving) {
        const QWidget* w = c->Widget();
        if (w == nullptr) continue;
        bool carried = false;
        for (const QWidget* p = w->parentWidget(); p != nullptr && p != content_ && p != this && !carried;
             p = p->parentWidget()) {
            if (p != lastParent) {
                lastParent = p;
                lastOwner = dynamic_cast<const Control*>(p);
            }
            if (lastOwner != nullptr) carried = lastOwner->leaving_;
        }
        if (!carried) owners.push_back(c);
    }
    std::erase_if(nonVisual_, [](const std::unique_ptr<Control>& c) { return c->leaving_; });
    // The next spares are for the controls made there from now on.
    if (spareParent_ != nullptr &&
        std::any_of(owners.begin(), owners.end(), [this](Control* c) { return OnPage(c->Widget()->parentWidget()); })) {
        madeOnPage_.clear();
        sparesRound_ = false;
        sparesToMake_.clear();
    }
    for (Control* c : owners) {
        QWidget* w = c->Widget();
        const QWidget* parent = w->parentWidget();
        const bool quiet = quietLayer != nullptr && parent == quietLayer;
        if (retire && (quiet || parent == spareParent_) && !c->design_.make && SpareKind(c->design_.kind)) {
            // Out of sight and silent, it waits for MakeSpares: a person can
            // no longer reach it, nor can a signal of its own reach a handler.
            // (On a hidden page layer, it is out of sight with the layer.)
            w->blockSignals(true);
            if (!quiet) w->hide();
            // Nor does it keep the focus, as a deleted control would not: not
            // even as the one its window gives the focus back to when it is
            // active again.
            if (QWidget* focus = focusWidget(); focus != nullptr && (focus == w || w->isAncestorOf(focus)))
                focus->clearFocus();
            retired_.push_back(c);
        } else {
            delete c;
        }
    }
}

void Window::SetSpareParent(QWidget* parent) {
    if (spareParent_ != nullptr) spareParent_->removeEventFilter(this);
    for (QWidget*& layer : layers_)
        if (QWidget* was = std::exchange(layer, nullptr)) was->removeEventFilter(this);
    pageLayer_ = nullptr;
    DeleteRetired();
    for (const Spare& spare : spares_) delete spare.control;
    spares_.clear();
    nextSpare_ = 0;
    madeOnPage_.clear();
    sparesRound_ = false;
    sparesToMake_.clear();
    spareParent_ = parent;
    if (parent != nullptr) parent->installEventFilter(this);
}

void Window::SetPageLayers(QWidget* first, QWidget* second) {
    SetSpareParent(second);
    layers_[0] = first;
    layers_[1] = second;
    pageLayer_ = first;
    // Each is watched for widgets put on it while it holds the spares.
    first->installEventFilter(this);
    second->installEventFilter(this);
}

void Window::TurnPage(const QList<Control*>& controls) {
    QWidget* left = pageLayer_;
    if (left == nullptr) {
        RetireControlList(controls);
        return;
    }
    QWidget* next = OtherLayer();
    const bool shown = !left->isHidden();
    // The focus goes with the page, as it would with its controls: Qt then
    // need not look through the window for a control to take it.
    if (QWidget* focus = focusWidget(); focus != nullptr && left->isAncestorOf(focus)) focus->clearFocus();
    left->hide();
    // Those retired before may lie, not hidden, on the layer the page turns
    // to: they go before it is shown.
    DeleteRetired();
    TakeOut(controls, true, left);
    pageLayer_ = next;
    if (shown) next->show();
}

void Window::DeleteRetired() {
    for (size_t i = retiredGone_; i < retired_.size(); ++i) delete retired_[i];
    retired_.clear();
    retiredGone_ = 0;
}

QWidget* Window::OtherLayer() const { return pageLayer_ == layers_[0] ? layers_[1] : layers_[0]; }

int Window::SpareCount() const {
    int count = 0;
    for (size_t i = nextSpare_; i < spares_.size(); ++i)
        if (spares_[i].control != nullptr) ++count;
    return count;
}

bool Window::MakeSpares(int most) {
    if (spareParent_ == nullptr) return false;
    if (!sparesRound_) {
        // The spares not taken go with the controls retired, after them, the
        // last made first, so that none of the parent's other children moves.
        for (auto spare = spares_.rbegin(); spare != spares_.rend(); ++spare)
            if (spare->control != nullptr) retired_.push_back(spare->control);
        spares_.clear();
        nextSpare_ = 0;
        // The next page's spares lie on the layer the page is not on.
        if (pageLayer_ != nullptr) spareParent_ = OtherLayer();
        sparesToMake_ = std::exchange(madeOnPage_, {});
        std::erase_if(sparesToMake_, [](ControlKind kind) { return !SpareKind(kind); });
        spares_.reserve(sparesToMake_.size());
        sparesRound_ = true;
    } else {
        PassOverSparesBehindNewWidgets();
    }
    // The controls retired, and these spares, go before any spare is made, in
    // that order: a page's controls, retired from its first, are each found at
    // once at the front of the parent's children.
    for (; most > 0 && retiredGone_ < retired_.size(); --most) delete retired_[retiredGone_++];
    if (retiredGone_ < retired_.size()) return true;
    retired_.clear();
    retiredGone_ = 0;
    makingSpares_ = true;
    for (; most > 0 && spares_.size() < sparesToMake_.size(); --most) {
        const ControlKind kind = sparesToMake_[spares_.size()];
        Control* control = MakeStandard(kind, spareParent_);
        QWidget* w = control->Widget();
        // Hidden, also on a parent not shown yet (shown with it, it would
        // show); styled, as Qt styles a control when it first shows; and with
        // the accessibility object Qt would make when it first changes: made
        // now, they are only looked up then.
        w->hide();
        w->ensurePolished();
        QAccessible::queryAccessibleInterface(w);
        spares_.push_back({kind, control});
    }
    makingSpares_ = false;
    sparesChainEnd_ = spareParent_->window()->previousInFocusChain();
    if (spares_.size() < sparesToMake_.size()) return true;
    sparesRound_ = false;
    sparesToMake_.clear();
    return false;
}

void Window::PassOverSparesBehindNewWidgets() {
    // A widget made in the window since the spares comes after them in the
    // focus chain; a control made now would come after it: the spares made
    // before it stay unused.
    if (nextSpare_ < spares_.size() && spareParent_->window()->previousInFocusChain() != sparesChainEnd_)
        nextSpare_ = spares_.size();
}

Control* Window::TakeSpare(ControlKind kind) {
    PassOverSparesBehindNewWidgets();
    while (nextSpare_ < spares_.size()) {
        Spare& spare = spares_[nextSpare_++];
        if (spare.kind != kind || spare.control == nullptr) continue; // passed over: it will not be taken
        ++sparesTaken_;
        return std::exchange(spare.control, nullptr);
    }
    return nullptr;
}

PushButton* Window::DefaultButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<PushButton*>(c); b != nullptr && b->IsDefault()) return b;
    return nullptr;
}

PushButton* Window::CancelButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<PushButton*>(c); b != nullptr && b->IsCancel()) return b;
    return nullptr;
}

void Window::ShowModal() {
    closed_ = false;
    ModalSeam::Get().RunModal(*this, className_);
}

void Window::Show() {
    closed_ = false;
    show();
    raise();
    activateWindow();
}

void Window::Close() {
    closed_ = true;
    StopTimers();
    hide();
}

void Window::StopTimers() {
    for (Control* c : controls_)
        if (auto* t = dynamic_cast<TimerControl*>(c)) t->SetMode(TimerMode::Off);
}

bool Window::Event_CancelClose() {
    if (kind_ == WindowKind::Document) return false;
    PushButton* cancel = CancelButton();
    if (cancel == nullptr) return false;
    if (cancel->isEnabled()) cancel->click();
    return true;
}

void Window::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (PushButton* b = DefaultButton(); b != nullptr && b->isVisible()) b->Push();
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (PushButton* b = CancelButton(); b != nullptr && b->isVisible()) b->Push();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Window::closeEvent(QCloseEvent* event) {
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    closed_ = true;
    StopTimers();
    event->accept();
}

void Window::reject() {
    // QDialog's own ways out (Escape) go through the cancel button only.
    if (PushButton* b = CancelButton()) b->Push();
}

void Window::setVisible(bool visible) {
    if (visible && kind_ == WindowKind::FullScreen) {
        // Without a window manager to do it, the geometry is the screen's before
        // the window is shown full screen.
        setGeometry(ScreenGeometryOf(*this));
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
    QWidget* first = visible && focusFirstText_ && !isVisible() ? FocusFirstText() : nullptr;
    QDialog::setVisible(visible);
    // Once the window has opened (and filled its controls), a text area with
    // the focus shows its cursor at the end of its text, nothing selected.
    if (auto* area = dynamic_cast<TextArea*>(first); area != nullptr && focusWidget() == area)
        area->SetSelStart(area->document()->characterCount());
}

QWidget* Window::FocusFirstText() {
    // The focus chain runs in tab order; a window not yet shown takes the focus
    // widget as the one to give the focus to when it becomes active.
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        const auto* field = dynamic_cast<const TextField*>(w);
        const auto* area = dynamic_cast<const TextArea*>(w);
        if (field == nullptr && area == nullptr) continue;
        if ((field != nullptr && field->ReadOnly()) || (area != nullptr && area->ReadOnly())) continue;
        if (!w->isEnabled() || !w->isVisibleTo(this) || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        w->setFocus(Qt::OtherFocusReason);
        return w;
    }
    return nullptr;
}

void Window::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (content_ == this) FollowContentSize();
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    // A widget put on the spare parent lies above the spares: none is taken after it.
    if (watched == spareParent_ && event->type() == QEvent::ChildAdded && !makingSpares_ &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType())
        nextSpare_ = spares_.size();
    if (watched == content_ && event->type() == QEvent::Resize) FollowContentSize();
    return QDialog::eventFilter(watched, event);
}

void Window::FollowContentSize() {
    // Locked controls move or stretch by the change in size, from wherever code
    // has put them meanwhile.
    const QSize now = content_->size();
    const int dx = now.width() - laidOutSize_.width();
    const int dy = now.height() - laidOutSize_.height();
    laidOutSize_ = now;
    if (dx == 0 && dy == 0) return;
    for (Control* c : controls_) {
        QWidget* w = c->Widget();
        if (w == nullptr || w->parentWidget() != content_) continue;
        const ControlRecord& d = c->Design();
        if (!d.lockRight && !d.lockBottom) continue;
        QRect r = w->geometry();
        if (d.lockRight) {
            if (d.lockLeft)
                r.setWidth(qMax(0, r.width() + dx));
            else
                r.moveLeft(r.left() + dx);
        }
        if (d.lockBottom) {
            if (d.lockTop)
                r.setHeight(qMax(0, r.height() + dy));
            else
                r.moveTop(r.top() + dy);
        }
        w->setGeometry(r);
    }
}

} // namespace framework
