#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/Control.h"
#include "framework/ControlRecord.h"
#include "framework/RuntimeException.h"

namespace framework {

class PushButton;

// The base of every window of the program. A window is built from its design:
// its kind, title and size, then its controls, created in design order and
// given their designed properties before the subclass connects any handler.
// Windows are designed invisible: creating one shows nothing. A window class
// holds the controls its code reaches in members that their design records
// bind (RecordOf::Bind, BindMembers), so that each name is written once.
// Controls are also found by name, and by name and index for the members of a
// control array; new members are cloned from the array's invisible template
// member.
//
// The kinds (WindowKind): a dialog; a document window, whose controls lie below
// the shared menu bar; a frameless full-screen window, which takes its screen's
// geometry whenever it is shown. Control positions are relative to Content(),
// the area below a document window's menu bar and the whole window otherwise.
//
// Keys, for every kind: Return pushes the default button, Escape the cancel
// button (nothing when there is none). The close box asks Event_CancelClose:
// in a dialog or a full-screen window it is Cancel, pushing the cancel button
// when there is one and otherwise closing the window; a document window closes.
// A subclass that answers otherwise overrides Event_CancelClose; none handles
// these keys or the close box itself. Closing a document window that was the
// last one on screen ends the program through its quit path; closing any other
// kind never does.
class Window : public QDialog {
public:
    // className names the window's class: the modal seam's scripts and the
    // control bindings know the window by it.
    Window(const QString& className, const WindowDesign& design, QWidget* parent = nullptr);
    ~Window() override;

    const QString& ClassName() const { return className_; }
    WindowKind Kind() const { return kind_; }
    // The widget the controls lie on.
    QWidget* Content() const { return content_; }
    QString Title() const { return windowTitle(); }
    void SetTitle(const QString& title) { setWindowTitle(title); }

    // ---- controls
    // Every control in creation order: the design's, then new array members;
    // those on tab panel pages too, each member of an array separately.
    const QList<Control*>& Controls() const { return controls_; }
    int ControlCount() const { return int(controls_.size()); }
    // Throws OutOfBoundsException outside 0 .. ControlCount()-1.
    Control* ControlAt(int i) const;
    // The control of that name and index (-1: outside any array); nullptr if none.
    Control* Find(const QString& name, int index = -1) const;
    // As Find, of kind T; throws NilObjectException when there is no such control.
    template <class T>
    T* Get(const QString& name, int index = -1) const {
        T* found = dynamic_cast<T*>(Find(name, index));
        if (found == nullptr) throw NilObjectException(MissingControl(name, index));
        return found;
    }
    // Sets the members of W that the design's records bind (ControlRecord::member)
    // to their controls. The constructor of each class that declares such
    // members calls it, with this, before it reaches them. Throws
    // NilObjectException when a control is not of its member's class.
    template <class W>
    void BindMembers(W* self) {
        BindMembersOf(typeid(W), self);
    }
    // The controls ("name" or "name/index") whose record binds a member that no
    // constructor has bound.
    QStringList UnboundMembers() const;

    // The members of a control array, by increasing index.
    QList<Control*> Members(const QString& name) const;
    // A new member of a control array: a clone of the array's template (its
    // member of lowest index) with the index after its highest, on the
    // template's parent. Throws NilObjectException when the window has no such
    // array. Adding a member, as removing the last made, takes the same time
    // however many controls the window has.
    Control* NewMember(const QString& name);
    template <class T>
    T* NewMember(const QString& name) {
        return dynamic_cast<T*>(NewMember(name));
    }
    // A new member of the array that member (its template, say) belongs to, as
    // NewMember(name). Throws NilObjectException when member is no array
    // member of this window.
    Control* NewMember(const Control* member);
    // As NewMember(member), the clone made from a copy of the template's record
    // that adjust has changed first (a caption, font or colour the caller would
    // otherwise set at once), so that each property is applied once.
    template <class F>
    Control* NewMember(const Control* member, F&& adjust) {
        ControlRecord record = MemberRecord(member);
        adjust(record);
        QList<Control*>* array = record.name == member->Name() && record.index >= 0 ? member->array_ : nullptr;
        return AddControl(std::move(record), array);
    }
    // Takes a control out of the window and deletes it. Controls removed from
    // the last made backwards take the same time each however many there are.
    void RemoveControl(Control* control);
    // Takes these controls out of the window and deletes them, in the order
    // given; nullptr, a control given twice and one the window does not have are
    // passed over. A control on another of them goes with it. The time is that
    // of one pass over the window's controls and these: a page of controls
    // removed in the order they were made does not search Qt's list of its
    // parent's children from the front once for each.
    void RemoveControlList(const QList<Control*>& controls);
    // As RemoveControlList, except that the controls of the kinds spares are
    // made of, lying on the spare parent, are not deleted at once: hidden, and
    // their signals blocked, they wait for the next calls of MakeSpares, which
    // delete them before they make any spare. Out of the window, out of sight
    // and silent, they are as good as gone; an event on its way to one of them
    // (the key that took the run to the next page, say) asks Retired.
    void RetireControlList(const QList<Control*>& controls);
    // Whether widget is, or lies on, a control taken out of its window that
    // still waits to be deleted.
    static bool Retired(const QWidget* widget);

    // ---- spare controls
    // A window that makes and deletes many controls on one widget (the page of
    // a run) can have them made ahead, while the program waits for the person.
    // SetSpareParent names the widget. MakeSpares deletes the controls retired
    // (RetireControlList) and the spares not taken, then makes, hidden on it,
    // a spare for each control of a standard kind made there since controls
    // there were last removed or retired, in the same order. It does at most
    // `most` deletions and makings at a call, and says whether more are left
    // for the next calls; removing controls there ends the making.
    // AddControl then takes a spare for each control of a standard kind made
    // there, in the order the spares were made, passing over spares of other
    // kinds. A spare is made only by its class's constructor, and so is the
    // control AddControl would have made. It lies above the controls made
    // before it and below those made after it, and comes in the focus chain
    // where such a control would. So that this holds, a widget made anywhere
    // in the window, or put on the spare parent, ends the taking of the spares
    // made before it.
    void SetSpareParent(QWidget* parent);
    bool MakeSpares(int most = std::numeric_limits<int>::max());
    // A window whose pages are built on two layers in turn (a run's) names them
    // here; the first is the page's. A member of an array whose template lies
    // on either layer is made on the page's; the spares of the next page are
    // made on the other, which is hidden, by the calls of MakeSpares that
    // follow a page's build. TurnPage retires the page's controls given, as
    // RetireControlList does, except that they stay as they are on the page's
    // layer, which is hidden, and stays hidden until MakeSpares has deleted
    // them; the other layer, with the spares, becomes the page's, shown if the
    // page's was. So neither Qt's showing of the next page nor its hiding of
    // the page left passes over the other page's controls. The controls
    // retired before and not yet deleted go at once.
    void SetPageLayers(QWidget* first, QWidget* second);
    QWidget* PageLayer() const { return pageLayer_; }
    void TurnPage(const QList<Control*>& controls);
    // The number of spares waiting, and of controls taken from spares so far.
    int SpareCount() const;
    qint64 SparesTaken() const { return sparesTaken_; }

    // The buttons marked default and cancel in the design, or nullptr.
    PushButton* DefaultButton() const;
    PushButton* CancelButton() const;

    // ---- showing
    // Shows the window modally through the modal seam; returns once it is hidden.
    void ShowModal();
    void Show();
    void Hide() { hide(); }
    // A full-screen window takes its screen's geometry whenever it is shown;
    // a window so designed (WindowDesign::focusFirstText) puts the focus into
    // its first text: a one-line field as it is (its text selected when it was
    // filled so), a text area with its cursor at the end of its text and
    // nothing selected, so that a key typed at once never replaces the text.
    void setVisible(bool visible) override;
    // Hides the window for good and stops its timers; the owner deletes it.
    void Close();
    // Stops every timer control of the window.
    void StopTimers();
    bool Closed() const { return closed_; }

protected:
    // A close through the close box (or the window manager, or close()): true
    // keeps the window open. By default a dialog or full-screen window with a
    // cancel button pushes it and stays (the button's handler decides), and
    // every other window closes.
    virtual bool Event_CancelClose();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Moves and stretches the locked controls by the change of the content's
    // size since they were last placed. Runs by itself when the content is
    // resized on screen; a window sized while hidden calls it to place them now.
    void FollowContentSize();

private:
    // array, when given, is the list of the window's array of record's name,
    // found without looking it up.
    Control* AddControl(ControlRecord record, QList<Control*>* array = nullptr);
    Control* AddMember(const QList<Control*>& members);
    // The record a new member of member's array is made from; throws
    // NilObjectException when member is no array member of this window.
    ControlRecord MemberRecord(const Control* member) const;
    void BindMembersOf(const std::type_info& owner, void* self);
    void ApplyTabOrder(const QStringList& order);
    // Gives the focus to the first text of the tab order a person can type
    // into and returns it; does nothing when there is none (nullptr).
    QWidget* FocusFirstText();
    QString MissingControl(const QString& name, int index) const;

    QString className_;
    WindowKind kind_;
    bool focusFirstText_;
    QWidget* content_;
    QSize designSize_;
    // The size the locked controls were last placed for.
    QSize laidOutSize_;
    QList<Control*> controls_;
    // The controls outside any array by name, and the members of each control
    // array by increasing index, kept with controls_; where a name (and index)
    // is given twice, the first made comes first. Each member knows its array's
    // list, which stays where it is while the array has members.
    QHash<QString, QList<Control*>> named_;
    QHash<QString, std::shared_ptr<QList<Control*>>> arrays_;
    std::vector<std::unique_ptr<Control>> nonVisual_;
    bool closed_ = false;

    // A spare's control and its kind; control is nullptr once taken.
    struct Spare {
        ControlKind kind;
        Control* control;
    };
    // Retired controls lying on quietLayer (a hidden page layer) are not
    // hidden one by one.
    void TakeOut(const QList<Control*>& controls, bool retire, const QWidget* quietLayer = nullptr);
    // Whether widgets made on parent are the page's: the spare parent, or a page layer.
    bool OnPage(const QWidget* parent) const;
    // Deletes at once the retired controls still waiting.
    void DeleteRetired();
    // The page layer the page is not on.
    QWidget* OtherLayer() const;
    // Ends the taking of the spares when a widget was made in the window after them.
    void PassOverSparesBehindNewWidgets();
    // A spare made on the spare parent for a control of kind made there, or nullptr.
    Control* TakeSpare(ControlKind kind);
    QWidget* spareParent_ = nullptr;
    // The page layers, and the one the page is on; nullptr without them.
    QWidget* layers_[2] = {nullptr, nullptr};
    QWidget* pageLayer_ = nullptr;
    std::vector<Spare> spares_;  // in the order made
    size_t nextSpare_ = 0;       // the first that may still be taken
    // The last widget of the window's focus chain once the spares were made.
    QWidget* sparesChainEnd_ = nullptr;
    // The kinds of the controls made on the page since it was last cleared.
    std::vector<ControlKind> madeOnPage_;
    // The kinds of the spares being made, while some are still to be made.
    std::vector<ControlKind> sparesToMake_;
    bool sparesRound_ = false;
    // Controls retired from the window, to be deleted from retiredGone_ on.
    std::vector<Control*> retired_;
    size_t retiredGone_ = 0;
    bool makingSpares_ = false;
    qint64 sparesTaken_ = 0;
};

} // namespace framework
