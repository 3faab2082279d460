/*
 * Builds the video item editor's window and handles the author's choice of a media file. The
 * chosen file is opened with the movie engine, copied into the document's videos through
 * AcquireAsset and shown in the preview. Its size is taken at once, or later when the engine
 * answers. shown_ marks the movie the preview holds, so an answer for a choice the author has
 * since replaced changes nothing. The play and controls boxes keep each other consistent.
 */
#include "item_editors/wndVideo.h"

#include <QPainter>
#include <QPointer>

#include "document/DialogState.h"
#include "document/MediaUtils.h"
#include "framework/CheckBox.h"
#include "framework/ChooserSeam.h"
#include "framework/MoviePlayer.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/TextField.h"
#include "item_editors/ItemEditorDesign.h"
#include "framework/WindowUtils.h"
#include "shell/IntegerField.h"

namespace {

// The preview: a player with its controller bar that shows a grey box while it
// has no movie.
class PreviewPlayer : public framework::MoviePlayer {
public:
    explicit PreviewPlayer(QWidget* parent) : MoviePlayer(parent, true) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!MovieFile().IsNil()) {
            MoviePlayer::paintEvent(event);
            return;
        }
        QPainter g(this);
        g.fillRect(rect(), MediaItemEditor::kEmptyPreview);
    }
};

// The failure paths build their message here, so each names the file in the same way.
QString CannotOpen(const framework::FolderItem& file) {
    return QStringLiteral("Error attempting to open the file: ") + file.Name();
}

} // namespace

// Starts from the shared item editor window of 400 by 471 with Save and Cancel at y 435, then adds
// this kind's controls. The tab order names only controls that take focus, so the static texts and
// the timer are left out.
framework::WindowDesign wndVideo::Design() {
    using namespace framework;
    // The width and height fields are made as IntegerField rather than a plain text field.
    auto number = [](QWidget* parent) -> Control* { return new IntegerField(parent); };
    WindowDesign d = ItemEditorDesign::Window(ItemKindIndex::Video, 400, 471);
    d.controls = DialogWindow::SaveAndCancel(d.width, 435, false);
    d.controls += {
        Button(QStringLiteral("btnSelect"), {20, 435, 140, 20}, QStringLiteral("Select Media File..."))
            .Bind(&wndVideo::btnSelect),
        MovieRecord(QStringLiteral("theMovie"), {20, 14, 360, 234})
            .Bind(&wndVideo::theMovie)
            .Make([](QWidget* parent) -> Control* { return new PreviewPlayer(parent); }),
        Check(QStringLiteral("chkPlayAuto"), {20, 260, 172, 20}, QStringLiteral("Play automatically"))
            .Bind(&wndVideo::chkPlayAuto)
            .Checked()
            .Help(QStringLiteral("If off, controls will be shown.")),
        Check(QStringLiteral("chkShowControls"), {20, 292, 172, 20}, QStringLiteral("Show controls"))
            .Bind(&wndVideo::chkShowControls)
            .Help(QStringLiteral("If off, movie plays automatically")),
        Check(QStringLiteral("chkLoop"), {20, 324, 172, 20}, QStringLiteral("Loop"))
            .Bind(&wndVideo::chkLoop)
            .Help(QStringLiteral("Content will loop (start over again)")),
        // Carries "FALSE" into the settings: a clip records nothing.
        ItemEditorDesign::RecordResponseBox(ItemKindIndex::Video, {467, 324, 80, 20}),
        ItemEditorDesign::EnablingTimer(QStringLiteral("tmrEnabler")),
        Field(QStringLiteral("edtHeight"), {300, 356, 80, 22}, QStringLiteral("240"))
            .Bind(&wndVideo::edtHeight)
            .Make(number),
        Field(QStringLiteral("edtWidth"), {300, 322, 80, 22}, QStringLiteral("320"))
            .Bind(&wndVideo::edtWidth)
            .Make(number),
        StaticText(QStringLiteral("StaticText2"), {208, 322, 80, 20}, QStringLiteral("Width:"))
            .Align(Qt::AlignRight | Qt::AlignVCenter),
        StaticText(QStringLiteral("StaticText3"), {208, 356, 80, 20}, QStringLiteral("Height:"))
            .Align(Qt::AlignRight | Qt::AlignVCenter),
        Check(QStringLiteral("chkRequired"), {208, 260, 172, 20}, QStringLiteral("Required for completion"))
            .Help(QStringLiteral("The media must have finished back before the section is considered complete. Has no "
                                 "effect if questionnaire's setting \"Forward Button enabled only after questions "
                                 "completed\" is not checked.")),
        Check(QStringLiteral("chkContinue"), {208, 292, 172, 20}, QStringLiteral("Continue after playing"))
            .Help(QStringLiteral("If checked, the questionnaire will continue to the next section after the media "
                                 "finishes playing. (If the section has unanswered questions, this may not work "
                                 "properly.)")),
        // Nothing reads it: it is not stored, so an item's settings keep their keys.
        Check(QStringLiteral("chkAudioOnly"), {20, 356, 172, 20}, QStringLiteral("Audio Only"))
            .Bind(&wndVideo::chkAudioOnly)
            .Unbound(),
        Field(QStringLiteral("edtFileName"), {230, 388, 150, 22}).Bind(&wndVideo::edtFileName_).Disabled(),
        Check(QStringLiteral("chkLoadFileByName"), {20, 389, 198, 20}, QStringLiteral("Load media file by name:"))
            .Bind(&wndVideo::chkLoadFileByName_),
    };
    // Below the preview, row by row from left to right.
    d.tabOrder = {QStringLiteral("btnOK"),          QStringLiteral("btnDiscard"),   QStringLiteral("btnSelect"),
                  QStringLiteral("chkPlayAuto"),    QStringLiteral("chkRequired"),  QStringLiteral("chkShowControls"),
                  QStringLiteral("chkContinue"),    QStringLiteral("chkLoop"),      QStringLiteral("edtWidth"),
                  QStringLiteral("chkAudioOnly"),   QStringLiteral("edtHeight"),    QStringLiteral("chkLoadFileByName"),
                  QStringLiteral("edtFileName")};
    return d;
}

// theMovie and the boxes stay null until BindMembers fills them from the design's Bind entries, so
// it must run before preview_ is set and before the Actions are attached.
wndVideo::wndVideo() : MediaItemEditor(ItemKindIndex::Video, Design(), MediaUtils::kVideos) {
    using namespace framework;
    BindMembers(this);
    preview_ = theMovie;

    btnSelect->Action = [this] { btnSelect_Action(); };
    // The boxes' reactions run also when the dialog runner restores their values,
    // so the preview's looping follows what was stored.
    chkPlayAuto->Action = [this] { chkPlayAuto_Action(); };
    chkShowControls->Action = [this] { chkShowControls_Action(); };
    chkLoop->Action = [this] { chkLoop_Action(); };
}

void wndVideo::btnSelect_Action() {
    // Whatever the chooser returns goes to GetVideoFile, whose first check makes a nil or vanished
    // file do nothing.
    GetVideoFile(framework::ChooserSeam::Get().OpenFile(QStringLiteral("Choose a Movie or Sound"), MediaUtils::kVideoFileTypes));
}

void wndVideo::GetVideoFile(const framework::FolderItem& file) {
    using framework::Movie;
    if (file.IsNil() || !file.Exists()) return;
    // Only a regular file that the engine takes is tried further: a pipe or a
    // device would never end.
    const Movie movie = file.IsFile() ? Movie::Open(file) : Movie();
    // A nil movie covers both a path that is not a regular file and one the engine would not
    // examine; a failed one was examined but could not be opened. Each case gets its own title.
    if (movie.IsNil()) {
        WindowUtils::NoteMsg(QStringLiteral("Cannot Examine Video"), CannotOpen(file));
        return;
    }
    if (movie.Failed()) {
        WindowUtils::NoteMsg(QStringLiteral("Cannot Open Video"), CannotOpen(file));
        return;
    }

    // The preview is hidden while the copy is made and is shown again on both paths that follow.
    theMovie->SetVisible(false);
    framework::Report report;
    // The empty name is passed as given; any problems go into report, which is shown even when the
    // copy succeeds.
    const framework::FolderItem copy =
        MediaUtils::AcquireAsset(DictionaryUtils::DialogDoc(), file, MediaUtils::kVideos, QString(), report);
    WindowUtils::ShowReport(report);
    if (copy.IsNil()) {
        // The copy failed and was reported: the preview stays as it was.
        theMovie->SetVisible(true);
        return;
    }
    // The old tag and file are kept before they are replaced, so that ChoiceFailed can put them
    // back if the engine refuses the file later.
    const QString previousTag = theMovie->HelpTag();
    const framework::FolderItem previousFile = theMovie->MovieFile();
    theMovie->SetHelpTag(copy.Name());
    // shown_ is set before the movie is handed to the player, because the later callback compares
    // against it. For example, the author chooses A, which is still opening, and then chooses B;
    // A's answer finds shown_ equal to B and is ignored.
    shown_ = movie;
    theMovie->SetMovie(movie);
    theMovie->SetVisible(true);

    if (!movie.IsOpening()) {
        TakeSize(movie);
        return;
    }
    // The engine answers later: the size is taken then, or the choice taken back.
    QPointer<wndVideo> self(this);
    movie.WhenOpened([self, file, copy, previousTag, previousFile](const Movie& opened) {
        if (!self || !(self->shown_ == opened)) return;
        if (opened.Failed())
            self->ChoiceFailed(file, copy.Name(), previousTag, previousFile);
        else
            self->TakeSize(opened);
    });
}

// For example, a 640 by 360 movie writes "640" and "360", a sound writes "320" and "0", and a
// video reported as 0 by 0 leaves the fields untouched.
void wndVideo::TakeSize(const framework::Movie& movie) {
    // The size fields stay the author's to change whatever was found.
    if (!movie.HasVideo()) {
        chkAudioOnly->SetValue(true);
        edtWidth->SetText(QStringLiteral("320"));
        edtHeight->SetText(QStringLiteral("0"));
        return;
    }
    chkAudioOnly->SetValue(false);
    // A movie whose size the engine could not tell leaves the fields as they are.
    if (movie.NaturalWidth() == 0 && movie.NaturalHeight() == 0) return;
    edtWidth->SetText(QString::number(movie.NaturalWidth()));
    edtHeight->SetText(QString::number(movie.NaturalHeight()));
}

void wndVideo::ChoiceFailed(const framework::FolderItem& file, const QString& copy, const QString& previousTag,
                            const framework::FolderItem& previousFile) {
    // The old tag and file are restored before shown_ is cleared. Clearing it means any further
    // answer for this choice fails the shown_ check. The copy of the refused file is then removed,
    // and the author is told.
    theMovie->SetHelpTag(previousTag);
    shown_ = framework::Movie();
    theMovie->SetMovieFile(previousFile);
    RemoveRefusedCopy(copy);
    WindowUtils::NoteMsg(QStringLiteral("Cannot Open Video"), CannotOpen(file));
}

// Only turning this box off reacts. If SetValue on the other box runs that box's reaction, the
// reaction sees its box on and stops, so the pair never bounces back and forth.
void wndVideo::chkPlayAuto_Action() {
    if (!chkPlayAuto->Value()) chkShowControls->SetValue(true);
}

void wndVideo::chkShowControls_Action() {
    if (!chkShowControls->Value()) chkPlayAuto->SetValue(true);
}

// The preview loops exactly when the box is checked, including when a stored value is restored.
void wndVideo::chkLoop_Action() { theMovie->SetLooping(chkLoop->Value()); }
