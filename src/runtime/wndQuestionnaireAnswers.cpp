// A participant's answers in the run window: choices, ticks, typed text, clicks
// on pictures and pressed keys are handed to the run, which records them in its
// results the moment they are given.

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <memory>

#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Clock.h"
#include "framework/ControlEvents.h"
#include "framework/KeyListener.h"
#include "framework/KeyText.h"
#include "framework/RadioButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/WindowUtils.h"
#include "runtime/KeyStamps.h"
#include "runtime/RunBasics.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

namespace {

// Sees every key press meant for the run window before the control with the
// focus does: a text field with the focus still lets the page's Keystroke
// Response items see the keys typed into it. Installed on the application, it
// takes a key once, where Qt first delivers it (the window's focus control, or
// the window when no control has the focus), not again as it goes up to the
// control's parents.
//
// A key's time is the moment its press reached the program (KeyStamps), or,
// when that is not known, the moment the key event comes here. While the
// window is shown on X, a listener thread stamps its presses as they arrive.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(wndQuestionnaire& window) : QObject(&window), window_(window) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            app->installNativeEventFilter(&stamps_);
        }
        if (window_.isVisible()) Listen();
    }
    ~KeyWatch() override {
        listener_.reset();
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(&stamps_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            const QEvent::Type type = event->type();
            if (type == QEvent::Show || type == QEvent::WinIdChange) Listen();
            else if (type == QEvent::Hide) listener_.reset();
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &window_) return false;
        // The key's time is taken first, before any other work.
        qint64 now = framework::Clock::Get().Microseconds();
        QWidget* first = window_.focusWidget();
        if (widget != (first != nullptr ? first : &window_)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyStamps::Arrival arrived = stamps_.Take(key->nativeScanCode(), key->timestamp());
        const double started = window_.Run().TimeSectionStarted();
        // A key held down counts once: its repeats are not recorded. The notes
        // tell them where the press was noted; Qt's own finding is taken only
        // where they cannot tell.
        using Origin = KeyStamps::Origin;
        const bool repeat = arrived.origin == Origin::Repeat || (arrived.origin == Origin::Unknown && key->isAutoRepeat());
        const qint64 held = key->nativeScanCode() != 0 ? qint64(key->nativeScanCode()) : (qint64(1) << 32) + key->key();
        if (!repeat) pressMade_.insert(held, arrived.stamp > 0 ? arrived.made : now);
        if (arrived.stamp > 0 && started >= 0) {
            // A press made before the page stood (while the page before it
            // was still being left) answers nothing on it: it is not
            // recorded, does not move the run on, and is not typed into the
            // page's field. Its key event ends here.
            if (double(arrived.made) < started) {
                key->accept();
                return true;
            }
            now = arrived.stamp;
        }
        if (repeat) {
            // Nor do the repeats of a key held down since before the page
            // stood (the key that moved the run on, say): they would type into
            // the new page's field. Those of a key pressed on the page go on
            // to its field as typing does.
            const auto press = pressMade_.constFind(held);
            if (started >= 0 && press != pressMade_.cend() && double(*press) >= started) return false;
            key->accept();
            return true;
        }
        const QString text = framework::KeyText(*key);
        QPointer<QWidget> receiver(widget);
        framework::RaiseEvent([&] { window_.Run().KeyPressed(text, now); });
        if (receiver && !framework::Window::Retired(receiver)) return false;
        // The key moved the run on and the control it was typed into went with
        // its page: it ends here.
        key->accept();
        return true;
    }

private:
    // Listens to the window as it now stands on screen (a window made anew has
    // another X window).
    void Listen() {
        if (!window_.isVisible() || !window_.testAttribute(Qt::WA_WState_Created)) return;
        const quintptr id = window_.internalWinId();
        if (listener_ && listener_->Window() == id) return;
        listener_.reset();
        // Readings are bounded by the X server's times, and taken on another
        // thread, only on the program's real clock (not on a test's virtual one).
        if (dynamic_cast<framework::RealClock*>(&framework::Clock::Get()) == nullptr) return;
        const qint64 offset = framework::KeyListener::MonotonicOffset();
        stamps_.UseServerClock(offset, framework::KeyListener::StampLength());
        listener_ = framework::KeyListener::Start(id, stamps_, offset);
    }

    wndQuestionnaire& window_;
    // When the latest press of each key was made, by its native scan code (or,
    // where there is none, its key), to tell whose repeats belong to the page.
    QHash<qint64, qint64> pressMade_;
    KeyStamps stamps_;
    std::unique_ptr<framework::KeyListener> listener_;  // after stamps_: goes first
};

} // namespace

void wndQuestionnaire::WatchKeys() { new KeyWatch(*this); }

bool wndQuestionnaire::Event_KeyDown(const QString& key) {
    run_->KeyPressed(key, framework::Clock::Get().Microseconds());
    return false;
}

void wndQuestionnaire::StoreEditField(framework::Control* field) {
    WindowUtils::Reporting("wndQuestionnaire.StoreEditField.", [&] {
        QString text;
        if (auto* line = dynamic_cast<framework::TextField*>(field))
            text = line->Text();
        else if (auto* area = dynamic_cast<framework::TextArea*>(field))
            text = area->Text();
        else
            throw framework::RuntimeException(QStringLiteral("StoreEditField expects a TextField or TextArea"));
        run_->RecordText(RuntimeHooks::GetBinding(*field), text);
    });
}

void wndQuestionnaire::aTextResponse_TextChange(framework::TextField* control) { StoreEditField(control); }

void wndQuestionnaire::aTextResponseMultiline_TextChange(framework::TextArea* control) { StoreEditField(control); }

void wndQuestionnaire::aRadio_Action(framework::RadioButton* control) {
    if (control == nullptr) return;
    run_->RecordChoice(RuntimeHooks::GetBinding(*control), control->Caption());
}

void wndQuestionnaire::aCheckBox_Action(framework::CheckBox* control) {
    if (control == nullptr) return;
    // The whole binding is the column: the box shows its answer from there.
    run_->RecordTick(RuntimeHooks::GetBinding(*control), control->Caption(), control->Value());
}

bool wndQuestionnaire::aCanvas_MouseDown(framework::Canvas* control, int, int) {
    // Only the pictures of a pick-image item have a binding; others ignore clicks.
    return control != nullptr && !RuntimeHooks::GetBinding(*control).isEmpty();
}

void wndQuestionnaire::aCanvas_MouseUp(framework::Canvas* control, int, int) {
    if (control == nullptr) return;
    // "radio=column=value": the picture chooses the radio button bound to
    // "column=value" below it, as a click on that button would.
    const auto [kind, target] = RunBasics::SplitBinding(RuntimeHooks::GetBinding(*control));
    if (kind.compare(QLatin1String("radio"), Qt::CaseInsensitive) != 0 || target.isEmpty()) return;
    const QList<framework::Control*> controls = TempControls;
    for (framework::Control* c : controls) {
        auto* radio = dynamic_cast<framework::RadioButton*>(c);
        if (radio != nullptr && RuntimeHooks::GetBinding(*radio).compare(target, Qt::CaseInsensitive) == 0)
            radio->SetValue(true);
    }
}
