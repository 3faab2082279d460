/*
 * Moves values between a window's controls and a settings dictionary. Each visual control's key
 * comes from the application's binding for the section, and Load and Store pick the conversion by
 * control kind. RunDialog makes the dictionary the current dialog settings, loads the window with
 * DictionaryToWindow and shows it modally. A WindowToDictionary call while it runs stores the
 * controls back and sets the saved flag that RunDialog returns. GetDialogDefaults stores a
 * window's values without showing it.
 */
#include "shell/DialogTransfer.h"

#include "document/DictionaryUtils.h"
#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/Listbox.h"
#include "framework/MoviePlayer.h"
#include "framework/PopupMenu.h"
#include "framework/RadioButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/TabPanel.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/Window.h"
#include "framework/WindowUtils.h"
#include "shell/DialogWindow.h"
#include "shell/QuandrixApp.h"

namespace DictionaryUtils {

namespace {

const QString kWindowTitle = QStringLiteral("WindowTitle");

// How many dialogs run inside one another at the moment.
int runningDialogs = 0;

// Without an application no key is bound, so every control is skipped.
QString Binding(const QString& section, const framework::Control& control) {
    return HasApp() ? App().GetBinding(section, control) : QString();
}

// Load compares without case, so "true" and "True" also count as on.
QString BoolText(bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Loads one control; false when its kind takes no stored value.
bool Load(framework::Control* control, const QString& text) {
    if (auto* tab = dynamic_cast<framework::TabPanel*>(control)) {
        // A tab number the panel does not have leaves the tab as it is.
        const qint32 page = framework::ValInt32(text);
        if (page >= 0 && page < tab->PageCount()) tab->SetValue(page);
    } else if (auto* field = dynamic_cast<framework::TextField*>(control)) {
        // Stored text is encoded; the field shows it decoded and fully selected, as the text area
        // does.
        const QString decoded = MediaUtils::DecodeString(text);
        field->SetText(decoded);
        field->SetSelStart(0);
        field->SetSelLength(int(decoded.size()));
    } else if (auto* area = dynamic_cast<framework::TextArea*>(control)) {
        area->SetText(MediaUtils::DecodeString(text));
        area->SelectAll();
    } else if (auto* list = dynamic_cast<framework::Listbox*>(control)) {
        StringToListBox(text, list);
    } else if (auto* radio = dynamic_cast<framework::RadioButton*>(control)) {
        radio->SetValue(framework::EqualsNoCase(text, QStringLiteral("TRUE")));
    } else if (auto* box = dynamic_cast<framework::CheckBox*>(control)) {
        box->SetValue(framework::EqualsNoCase(text, QStringLiteral("TRUE")));
    } else if (auto* popup = dynamic_cast<framework::PopupMenu*>(control)) {
        // Every equal row is chosen in turn, so the last one stays chosen.
        for (int row = 0; row < popup->ListCount(); ++row) {
            if (framework::EqualsNoCase(popup->List(row), text)) popup->SetListIndex(row);
        }
    } else if (auto* canvas = dynamic_cast<framework::Canvas*>(control)) {
        // An empty name leaves the canvas as it is. Otherwise the name is kept as the help tag,
        // which Store later reads back.
        if (!text.isEmpty()) {
            canvas->SetHelpTag(text);
            // Without a document there are no media to show; the name is carried.
            if (DialogDoc() != nullptr) {
                framework::Report report;
                const framework::Picture picture = MediaUtils::LoadImage(DialogDoc(), text, report);
                WindowUtils::ShowReport(report);
                // Load problems are shown first, then the picture is scaled to the canvas and
                // becomes its backdrop.
                canvas->SetBackdrop(MediaUtils::ScaledImage(picture, canvas->width(), canvas->height()).Image());
            }
        }
    } else if (auto* player = dynamic_cast<framework::MoviePlayer*>(control)) {
        // This works as for the canvas: the help tag carries the movie's name for Store.
        if (!text.isEmpty()) {
            player->SetHelpTag(text);
            if (DialogDoc() != nullptr) {
                framework::Report report;
                const framework::Movie movie = MediaUtils::LoadVideo(DialogDoc(), text, report);
                WindowUtils::ShowReport(report);
                player->SetMovie(movie);
            }
        }
    } else {
        // DictionaryToWindow reports this as a bad control type and goes on with the next control.
        return false;
    }
    return true;
}

// A list's table text. A cell still being typed into is committed first, so that
// what the list does with a finished cell (putting delays in order, say) is done
// before it is stored.
QString StoredList(framework::Listbox* list) {
    list->CommitEdit();
    return ListBoxToString(list);
}

// The stored text of one control; false when its kind stores none.
bool Store(framework::Control* control, QString& text) {
    // Mirrors Load: a tab stores its page number, check and radio buttons TRUE or FALSE, a pop-up
    // its shown text, and a canvas or player its help tag.
    if (auto* tab = dynamic_cast<framework::TabPanel*>(control))
        text = QString::number(tab->Value());
    else if (auto* area = dynamic_cast<framework::TextArea*>(control))
        text = MediaUtils::EncodeString(area->Text());
    else if (auto* field = dynamic_cast<framework::TextField*>(control))
        text = MediaUtils::EncodeString(field->Text());
    else if (auto* list = dynamic_cast<framework::Listbox*>(control))
        text = StoredList(list);
    else if (auto* radio = dynamic_cast<framework::RadioButton*>(control))
        text = BoolText(radio->Value());
    else if (auto* box = dynamic_cast<framework::CheckBox*>(control))
        text = BoolText(box->Value());
    else if (auto* popup = dynamic_cast<framework::PopupMenu*>(control))
        text = popup->Text();
    else if (auto* canvas = dynamic_cast<framework::Canvas*>(control))
        text = canvas->HelpTag();
    else if (auto* player = dynamic_cast<framework::MoviePlayer*>(control))
        text = player->HelpTag();
    else
        return false;
    return true;
}

} // namespace

bool RunDialog(framework::Window* w, const QString& section, const framework::DictionaryPtr& d, qDoc* doc) {
    // Errors are reported and count as not saved.
    if (w == nullptr) {
        WindowUtils::ErrorMsg(QStringLiteral("RunDialog failed."), QStringLiteral("DictionaryUtils RunDialog: bad window"));
        return false;
    }
    if (!d) {
        WindowUtils::ErrorMsg(QStringLiteral("RunDialog failed."),
                              QStringLiteral("DictionaryUtils RunDialog: bad dictionary"));
        return false;
    }
    // A dialog opened from inside another must not take over the outer one's
    // dictionary: the outer dialog's state comes back when the inner one ends,
    // however it ends. The document is the dialog's only while it runs.
    struct Restore {
        // Member initialisers run before the constructor body. So the first dialog sees a count of
        // 0 and is not nested, and the outer state is captured before this dialog replaces it.
        framework::DictionaryPtr settings = DialogSettings();
        bool nested = runningDialogs > 0;
        Restore() { ++runningDialogs; }
        ~Restore() {
            --runningDialogs;
            // The outermost dialog restores nothing: its dictionary stays the dialog settings
            // after it ends.
            if (nested) {
                SetDialogSettings(settings);
                SetDialogSaved(false);
            }
        }
    } restore;
    const DialogDocScope dialogDoc(doc);

    SetDialogSettings(d);
    SetDialogSaved(false);
    // Settings are loaded before showing, with the saved flag cleared, so only a store during this
    // run counts.
    DictionaryToWindow(w, section, DialogSettings());
    w->ShowModal();
    w->Close();
    // Read before return, while restore still lives; its destructor resets the flag for a nested
    // dialog.
    const bool saved = DialogSaved();
    return saved;
}

void DictionaryToWindow(framework::Window* w, const QString& section, const framework::DictionaryPtr& d) {
    // A missing dictionary or window does nothing, and no message is shown.
    if (!d || w == nullptr) return;
    if (d->HasKey(kWindowTitle)) w->SetTitle(d->Value(kWindowTitle));
    QString key;
    try {
        // The list is copied: a handler raised by a new value may add controls.
        const QList<framework::Control*> controls = w->Controls();
        for (framework::Control* control : controls) {
            if (!control->IsVisual()) continue;
            key = Binding(section, *control);
            // A control without a key, or whose key the dictionary lacks, keeps its designed
            // value.
            if (key.isEmpty() || !d->HasKey(key)) continue;
            if (!Load(control, d->Value(key)))
                WindowUtils::ErrorMsg(QStringLiteral("DictionaryToWindow failed"),
                                      QStringLiteral("DictionaryUtils DictionaryToWindow: bad control type."));
        }
    } catch (const framework::KeyNotFoundException&) {
        WindowUtils::ErrorMsg(QStringLiteral("Exception"),
                              QStringLiteral("DictionaryUtils DictionaryToWindow: missing property: ") + key);
    }
    // Only a DialogWindow is told, after the loading loop ends, however it ended.
    if (auto* dialog = dynamic_cast<DialogWindow*>(w)) dialog->Event_SettingsLoaded(*d);
}

void WindowToDictionary(framework::Window* w, const QString& section) {
    const framework::DictionaryPtr d = DialogSettings();
    // Unlike RunDialog, this throws instead of showing an error.
    if (!d) throw framework::NilObjectException(QStringLiteral("DictionaryUtils WindowToDictionary: no dialog settings"));
    if (w == nullptr) throw framework::NilObjectException(QStringLiteral("DictionaryUtils WindowToDictionary: no window"));
    // The title is stored too, and it sets the window's title on the next load.
    d->SetValue(kWindowTitle, w->Title());
    const QList<framework::Control*> controls = w->Controls();
    for (framework::Control* control : controls) {
        if (!control->IsVisual()) continue;
        const QString key = Binding(section, *control);
        if (key.isEmpty()) continue;
        QString text;
        if (Store(control, text))
            d->SetValue(key, text);
        else
            WindowUtils::ErrorMsg(
                QStringLiteral("WindowToDictionary failed."),
                QStringLiteral("DictionaryUtils WindowToDictionary: error storing control settings -- bad control type."));
    }
    // Set even when some control could not be stored.
    SetDialogSaved(true);
}

void GetDialogDefaults(framework::Window* w, const QString& section, const framework::DictionaryPtr& d, qDoc* doc) {
    if (w == nullptr) {
        WindowUtils::ErrorMsg(QStringLiteral("GetDialogDefaults failed."),
                              QStringLiteral("DictionaryUtils GetDialogDefaults: bad window."));
        return;
    }
    if (!d) {
        WindowUtils::ErrorMsg(QStringLiteral("GetDialogDefaults failed."),
                              QStringLiteral("DictionaryUtils GetDialogDefaults: bad dictionary."));
        return;
    }
    // Leaves d as the dialog settings and the saved flag set afterwards; nothing restores them.
    const DialogDocScope dialogDoc(doc);
    SetDialogSettings(d);
    WindowToDictionary(w, section);
    w->Close();
}

} // namespace DictionaryUtils
