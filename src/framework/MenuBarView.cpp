#include "framework/MenuBarView.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"

namespace framework {

namespace {

const char* const kViewProperty = "quandrixMenuBarView";

// How many commands of any view are being delivered right now.
int deliveryDepth = 0;

// Menus and shortcuts let go of while a command was being delivered, and views
// whose model changed meanwhile: a command may show a message or a chooser,
// whose modal loop runs queued events, or close the very window whose menu or
// shortcut delivered it, while Qt's code that delivered it is still below on
// the stack and goes on using that menu once the command returns. They are
// dealt with once the outermost command has returned.
std::vector<QPointer<QObject>>& Retired() {
    static std::vector<QPointer<QObject>> retired;
    return retired;
}
std::vector<QPointer<MenuBarView>>& AwaitingRebuild() {
    static std::vector<QPointer<MenuBarView>> awaiting;
    return awaiting;
}

// Deletes object at once when no command is being delivered; otherwise takes it
// out of its window, so that the window's end does not take it along, and keeps
// it, disabled and hidden, until the command has returned.
void Retire(QObject* object) {
    if (object == nullptr) return;
    if (deliveryDepth == 0) {
        delete object;
        return;
    }
    if (auto* shortcut = qobject_cast<QShortcut*>(object)) {
        shortcut->setEnabled(false);
        shortcut->setParent(nullptr);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->hide();
        widget->setParent(nullptr, widget->windowFlags());
    }
    Retired().emplace_back(object);
}

} // namespace

MenuBarView* MenuBarView::Install(QWidget* window, MenuBar& model) {
    window = window->window();
    if (MenuBarView* view = Of(window)) {
        if (view->model_ != &model) {
            delete view;
        } else {
            view->Rebuild();
            return view;
        }
    }
    auto* view = new MenuBarView(window, model);
    view->Rebuild();
    return view;
}

MenuBarView* MenuBarView::Of(QWidget* window) {
    if (!window) return nullptr;
    return dynamic_cast<MenuBarView*>(window->window()->property(kViewProperty).value<QObject*>());
}

MenuBarView::MenuBarView(QWidget* window, MenuBar& model) : QObject(window), window_(window), model_(&model) {
    window->setProperty(kViewProperty, QVariant::fromValue<QObject*>(this));
    observer_ = model.AddObserver([this](MenuItem* item, MenuChange change) { OnModelChange(item, int(change)); });

    auto* bar = new QMenuBar(window);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        main->setMenuBar(bar);
    } else if (window->layout()) {
        window->layout()->setMenuBar(bar);
    } else {
        bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
        window->installEventFilter(this);
    }
    menuBar_ = bar;
}

MenuBarView::~MenuBarView() {
    if (model_) model_->RemoveObserver(observer_);
    if (window_ && window_->property(kViewProperty).value<QObject*>() == this)
        window_->setProperty(kViewProperty, QVariant());
    for (const auto& shortcut : shortcuts_) Retire(shortcut.data());
    for (const auto& menu : menus_) Retire(menu.data());
    delete menuBar_.data();
}

template <class Call> void MenuBarView::Deliver(Call call) {
    if (!model_) return;
    MenuDispatcher& dispatcher = model_->Dispatcher();
    ++deliveryDepth;
    try {
        dispatcher.RunEvent([&] { call(dispatcher); });
    } catch (...) { // a runner that lets it through: still not into the event loop
        qCritical("Menu command failed");
    }
    if (--deliveryDepth == 0) AfterDelivery();
}

void MenuBarView::AfterDelivery() {
    // Qt is still delivering the command's signal: what was let go of goes when
    // control is back in the event loop, and so do the rebuilds.
    for (const QPointer<QObject>& object : std::exchange(Retired(), {}))
        if (object) object->deleteLater();
    for (const QPointer<MenuBarView>& view : std::exchange(AwaitingRebuild(), {})) {
        if (!view) continue;
        QMetaObject::invokeMethod(view, [view = view.data()] { view->RebuildIfPending(); }, Qt::QueuedConnection);
    }
}

void MenuBarView::RebuildIfPending() {
    if (!rebuildPending_) return;
    // Another command is being delivered meanwhile: after that one.
    if (deliveryDepth > 0) {
        AwaitingRebuild().emplace_back(this);
        return;
    }
    Rebuild();
}

bool MenuBarView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && menuBar_)
        menuBar_->setGeometry(0, 0, window_->width(), menuBar_->sizeHint().height());
    return QObject::eventFilter(watched, event);
}

QList<QKeySequence> MenuBarView::ShortcutKeys() const {
    QList<QKeySequence> keys;
    for (const auto& shortcut : shortcuts_)
        if (shortcut) keys.append(shortcut->key());
    return keys;
}

QString MenuBarView::ActionText(const MenuItem& item) {
    QString text = item.Text();
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    const QKeySequence keys = item.KeySequence();
    if (!keys.isEmpty()) text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    return text;
}

void MenuBarView::Rebuild() {
    rebuildPending_ = false;
    if (!menuBar_ || !model_) return;
    menuBar_->clear();
    actions_.clear();
    for (const auto& menu : menus_) Retire(menu.data());
    menus_.clear();
    for (int i = 0; i < model_->Count(); ++i) {
        const MenuItem& top = *model_->Item(i);
        auto* menu = new QMenu(ActionText(top), menuBar_);
        menus_.push_back(menu);
        menuBar_->addMenu(menu);
        actions_.insert(&top, menu->menuAction());
        // Top menus are never disabled by the enabling pass; the pass runs as one opens.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            Deliver([this](MenuDispatcher& dispatcher) { dispatcher.UpdateEnabling(window_); });
        });
        AddEntries(menu, top);
        Update(top);
    }
    RebuildShortcuts();
}

void MenuBarView::AddEntries(QMenu* menu, const MenuItem& parent) {
    for (int i = 0; i < parent.Count(); ++i) {
        const MenuItem* item = parent.Item(i);
        QAction* action = nullptr;
        if (item->IsSeparator()) {
            action = menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(ActionText(*item));
            AddEntries(sub, *item);
            action = sub->menuAction();
        } else {
            action = menu->addAction(ActionText(*item));
            if (item->Role() == MenuRole::About) action->setMenuRole(QAction::AboutRole);
            else if (item->Role() == MenuRole::Quit) action->setMenuRole(QAction::QuitRole);
            else action->setMenuRole(QAction::NoRole);
            connect(action, &QAction::triggered, this, [this, item] {
                Deliver([this, item](MenuDispatcher& dispatcher) { dispatcher.Dispatch(window_, *item); });
            });
        }
        actions_.insert(item, action);
        Update(*item);
    }
}

void MenuBarView::Update(const MenuItem& item) {
    QAction* action = actions_.value(&item);
    if (!action) return;
    if (!item.IsSeparator()) action->setText(ActionText(item));
    action->setVisible(item.Visible());
    // Menus of the bar stay enabled; every other entry shows its own state.
    action->setEnabled(item.Parent() == model_ || item.IsSeparator() || item.Enabled());
}

void MenuBarView::RebuildShortcuts() {
    for (const auto& shortcut : shortcuts_) Retire(shortcut.data());
    shortcuts_.clear();
    if (!model_) return;
    QList<QKeySequence> keys;
    for (const MenuItem* item : model_->AllItems()) {
        const QKeySequence key = item->KeySequence();
        if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
    }
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window_);
        shortcut->setContext(Qt::WindowShortcut);
        // Every entry with the key stands behind one shortcut: the dispatcher picks the
        // entry after the enabling pass, so two entries with one key are never ambiguous.
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            Deliver([this, key](MenuDispatcher& dispatcher) { dispatcher.ActivateShortcut(window_, key); });
        });
        shortcuts_.push_back(shortcut);
    }
}

void MenuBarView::OnModelChange(MenuItem* item, int change) {
    if (!item) { // the model is going away
        model_ = nullptr;
        return;
    }
    if (rebuildPending_) return;
    if (deliveryDepth > 0 && MenuChange(change) != MenuChange::Property) {
        rebuildPending_ = true;
        AwaitingRebuild().emplace_back(this);
        return;
    }
    switch (MenuChange(change)) {
    case MenuChange::Property:
        Update(*item);
        break;
    case MenuChange::Shortcut:
        Update(*item);
        RebuildShortcuts();
        break;
    case MenuChange::Structure:
        Rebuild();
        break;
    }
}

} // namespace framework
