#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;
class QWidget;

namespace framework {

class MenuBar;
class MenuItem;

// One window's menu bar showing a shared MenuBar model. It follows every change
// of the model; a chosen entry goes to the model's dispatcher with this window
// as the front window, and opening a menu runs the enabling pass first. The
// keyboard shortcuts belong to this window alone (Qt::WindowShortcut): a window
// without a MenuBarView, such as a full-screen run window, never gets them.
class MenuBarView : public QObject {
public:
    // Gives window a menu bar showing model, or rebuilds the one it has. A
    // QMainWindow gets it as its menu bar, a window with a layout as the layout's
    // menu bar, any other window as a child at its top. The view lives as long
    // as the window.
    static MenuBarView* Install(QWidget* window, MenuBar& model);
    // The view of window, nullptr when it has none.
    static MenuBarView* Of(QWidget* window);

    ~MenuBarView() override;

    QWidget* Window() const { return window_; }
    MenuBar* Model() const { return model_; }
    QMenuBar* Widget() const { return menuBar_; }
    // The action showing item in this bar (a menu's or submenu's menuAction),
    // nullptr when the item is not shown here.
    QAction* ActionOf(const MenuItem* item) const { return actions_.value(item); }
    // The key sequences this window answers, one each however many entries share it.
    QList<QKeySequence> ShortcutKeys() const;

    // Builds the bar's contents anew from the model.
    void Rebuild();

    // The caption an entry shows: "&" doubled (no mnemonics), then a tab and the
    // shortcut in this desktop's notation when there is one.
    static QString ActionText(const MenuItem& item);

protected:
    // Keeps a bar that is a plain child of its window as wide as the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBarView(QWidget* window, MenuBar& model);
    void AddEntries(QMenu* menu, const MenuItem& parent);
    void Update(const MenuItem& item);
    void RebuildShortcuts();
    void OnModelChange(MenuItem* item, int change);
    // Runs a command or shortcut of this bar; changes of the model's structure made
    // meanwhile rebuild the bars once control is back in the event loop, and a
    // menu or shortcut let go of meanwhile (its window closed) is deleted then,
    // so that none is deleted while it is delivering its signal, whatever the
    // command shows.
    template <class Call> void Deliver(Call call);
    static void AfterDelivery();
    void RebuildIfPending();

    QWidget* window_;
    MenuBar* model_;
    int observer_ = 0;
    QPointer<QMenuBar> menuBar_;
    bool rebuildPending_ = false;
    std::vector<QPointer<QMenu>> menus_;
    std::vector<QPointer<QShortcut>> shortcuts_;
    QHash<const MenuItem*, QAction*> actions_;
};

} // namespace framework
