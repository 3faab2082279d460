#pragma once

#include "framework/FolderItem.h"
#include "framework/Movie.h"
#include "item_editors/MediaItemEditor.h"

namespace framework {
class CheckBox;
class PushButton;
class MoviePlayer;
class TextField;
} // namespace framework

// The item editor of a video or sound item. The author picks a media file, which
// is tried with the media engine, copied at once into the document's "Videos"
// and previewed in theMovie, whose help tag keeps the copy's asset name (stored
// under "video"); chooses how the clip plays; sets the player's size (a sound is
// 320 by 0); or names a file of "Videos" to be loaded when the questionnaire runs.
// Bound under "wndVideo".
//
// "Play automatically" and "Show controls" are never both off: turning one off
// turns the other on. The timer tmrEnabler turns Save on every 100 ms exactly
// while a clip is chosen, or a file name is given with its box checked. Every
// copy made stays in "Videos", whether the author chooses again, saves or
// cancels; only the copy of a file the media engine then refuses goes again.
// The size fields stay the author's to change whatever the chosen file holds.
class wndVideo : public MediaItemEditor {
public:
    wndVideo();

    static framework::WindowDesign Design();

    void btnSelect_Action();
    // Tries, copies and previews the chosen file (nil: nothing).
    void GetVideoFile(const framework::FolderItem& file);
    void chkPlayAuto_Action();
    void chkShowControls_Action();
    void chkLoop_Action();

private:
    // Sets chkAudioOnly and the size fields from what the movie holds: a sound
    // is 320 by 0, a movie its natural size.
    void TakeSize(const framework::Movie& movie);
    // The engine answered later that it cannot open the chosen file: the choice
    // is taken back.
    void ChoiceFailed(const framework::FolderItem& file, const QString& copy, const QString& previousTag,
                      const framework::FolderItem& previousFile);

    framework::PushButton* btnSelect = nullptr;
    framework::MoviePlayer* theMovie = nullptr;
    framework::CheckBox* chkPlayAuto = nullptr;
    framework::CheckBox* chkShowControls = nullptr;
    framework::CheckBox* chkLoop = nullptr;
    framework::CheckBox* chkAudioOnly = nullptr;
    framework::TextField* edtWidth = nullptr;
    framework::TextField* edtHeight = nullptr;
    // The movie shown in the preview (nil: none).
    framework::Movie shown_;
};
