#include "framework/Window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QKeyEvent>

#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/GroupBox.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ModalSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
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
    case ControlKind::Timer: return new TimerControl();
    case ControlKind::Custom: break;
    }
    return nullptr;
}

QString ControlName(const QString& name, int index) {
    return index < 0 ? name : name + QLatin1Char('/') + QString::number(index);
}

} // namespace

Window::Window(const QString& className, const WindowDesign& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      className_(className),
      designSize_(design.width, design.height),
      laidOutSize_(designSize_) {
    setObjectName(className);
    setWindowTitle(design.title);
    setSizeGripEnabled(false);
    if (design.resizable) {
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        resize(designSize_);
    } else {
        setFixedSize(designSize_);
    }
    for (const ControlRecord& record : design.controls) AddControl(record);
}

Window::~Window() {
    // The visual controls go with their widgets, the others here.
    controls_.clear();
    nonVisual_.clear();
}

Control* Window::AddControl(const ControlRecord& record) {
    QWidget* parent = this;
    if (!record.panel.isEmpty()) {
        auto* panel = dynamic_cast<TabPanel*>(Find(record.panel));
        if (panel == nullptr)
            throw NilObjectException(QStringLiteral("%1: control %2 lies on %3, which is no tab panel before it")
                                         .arg(className_, record.name, record.panel));
        parent = panel->Page(record.page);
    }
    Control* control = record.make ? record.make(parent) : MakeStandard(record.kind, parent);
    if (control == nullptr)
        throw NilObjectException(QStringLiteral("%1: control %2 has no class").arg(className_, record.name));
    if (control->Widget() == nullptr)
        nonVisual_.emplace_back(control);
    else if (control->Widget()->parentWidget() != parent)
        control->Widget()->setParent(parent);
    control->name_ = record.name;
    control->index_ = record.index;
    control->window_ = this;
    control->design_ = record;
    if (QWidget* w = control->Widget()) w->setObjectName(ControlName(record.name, record.index));
    control->ApplyDesign(record);
    controls_.append(control);
    return control;
}

Control* Window::ControlAt(int i) const {
    if (i < 0 || i >= controls_.size())
        throw OutOfBoundsException(QStringLiteral("%1: no control %2").arg(className_).arg(i));
    return controls_[i];
}

Control* Window::Find(const QString& name, int index) const {
    for (Control* c : controls_)
        if (c->Index() == index && c->Name() == name) return c;
    return nullptr;
}

QString Window::MissingControl(const QString& name, int index) const {
    return QStringLiteral("%1 has no control %2 of that kind").arg(className_, ControlName(name, index));
}

QList<Control*> Window::Members(const QString& name) const {
    QList<Control*> members;
    for (Control* c : controls_)
        if (c->Index() >= 0 && c->Name() == name) members.append(c);
    std::sort(members.begin(), members.end(), [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return members;
}

Control* Window::NewMember(const QString& name) {
    const QList<Control*> members = Members(name);
    if (members.isEmpty())
        throw NilObjectException(QStringLiteral("%1 has no control array %2").arg(className_, name));
    ControlRecord record = members.first()->Design();
    record.index = members.last()->Index() + 1;
    return AddControl(record);
}

void Window::RemoveControl(Control* control) {
    if (control == nullptr || !controls_.removeOne(control)) return;
    for (auto it = nonVisual_.begin(); it != nonVisual_.end(); ++it)
        if (it->get() == control) {
            nonVisual_.erase(it);
            return;
        }
    delete control;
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
    for (Control* c : controls_)
        if (auto* t = dynamic_cast<TimerControl*>(c)) t->SetMode(TimerMode::Off);
    hide();
}

void Window::Event_CancelClose() {
    PushButton* cancel = CancelButton();
    if (cancel != nullptr && cancel->isEnabled())
        cancel->click();
    else if (cancel == nullptr)
        hide();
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
    event->ignore();
    Event_CancelClose();
}

void Window::reject() {
    // QDialog's own ways out (Escape) go through the cancel button only.
    if (PushButton* b = CancelButton()) b->Push();
}

void Window::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Locked controls move or stretch by the change in size, from wherever code
    // has put them meanwhile.
    const int dx = width() - laidOutSize_.width();
    const int dy = height() - laidOutSize_.height();
    laidOutSize_ = size();
    if (dx == 0 && dy == 0) return;
    for (Control* c : controls_) {
        QWidget* w = c->Widget();
        if (w == nullptr || w->parentWidget() != this) continue;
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
