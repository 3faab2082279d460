#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/Window.h"
#include "runtime/KeystrokeResponse.h"

class qDoc;
class qItem;
class qSection;
class SessionData;

namespace framework {
class Canvas;
class CheckBox;
class GroupBox;
class HTMLViewer;
class Label;
class MoviePlayer;
class ProgressBar;
class PushButton;
class RadioButton;
class Rectangle;
class ScrollBar;
class Separator;
class TextArea;
class TextField;
class TimerControl;
} // namespace framework

// The window in which a participant takes a questionnaire, and the central object
// of a run: the document, the run's results, the section and iteration on screen,
// the controls built for it, and the run's session data file.
//
// Screen layout, left to right: a side panel 89 pixels wide, the content band
// from x = 89 and ControlWidth + 34 wide, and a second side panel 89 wide.
// ControlWidth is the window's width minus 212. The buttons and the progress
// display sit in the side panels. Outside test mode the window covers the screen
// and shows no menu bar; in test mode it is an 800 by 600 window below the
// program's menu bar, with "Exit" and "Live Data" buttons. Whether it is a test
// run is fixed when the window is made.
//
// The controls that show a section are new members of the window's control
// arrays (aLabel, aCanvas, aRadio, ...), cloned from invisible templates.
class wndQuestionnaire : public framework::Window {
public:
    explicit wndQuestionnaire(bool testMode = false);
    ~wndQuestionnaire() override;

    // ---- properties read and set by the run
    framework::Picture bgPicture;
    qint32 ControlWidth = 0;
    qint32 CurrentIteration = 0;
    qint32 CurrentSection = 0;
    qint32 CurrentY = 0;
    QList<qint32> ItemRangeStarts;
    QList<KeystrokeResponse> KeystrokeResponseList;
    qint32 LastScrollValue = 0;
    QList<framework::MoviePlayer*> MoviesRequired;
    QList<framework::MoviePlayer*> MoviesThatContinue;
    qDoc* MyDoc = nullptr;
    std::shared_ptr<qSection> MySection;
    framework::DictionaryPtr Results;
    framework::Label* SectionHeading = nullptr;
    QList<framework::Control*> TempControls;
    QStringList TimedEvents;
    double TimeSectionStarted = 0;
    double TimeUserPressedContinue = 0;

    bool testMode() const { return testMode_; }
    // The size a run window takes: 800 by 600 in test mode, else the main screen's.
    static QSize RunSize(bool testMode);
    // True while the run moves from one page to another (a password asked, a page
    // built): a request to move that comes meanwhile is ignored.
    bool PageChanging = false;
    // The run's session data file; a nil item until the first save of the run.
    framework::FolderItem DataFile() const;

    // ---- fixed controls and templates
    framework::Rectangle* HeaderBG;
    framework::Label* aLabel;
    framework::Canvas* aCanvas;
    framework::MoviePlayer* aMovie;
    framework::RadioButton* aRadio;
    framework::TimerControl* ButtonPrimer;
    framework::GroupBox* aGroup;
    framework::ScrollBar* FormScroller;
    framework::MoviePlayer* aMovieWithControls;
    framework::TextField* aTextResponse;
    framework::TextArea* aTextResponseMultiline;
    framework::Separator* aTickMark;
    framework::Label* txtProgress;
    framework::ProgressBar* CurrentProgress;
    framework::CheckBox* aCheckBox;
    framework::PushButton* btnExit;
    framework::PushButton* btnBack;
    framework::PushButton* btnColumns;
    framework::PushButton* btnForward;
    framework::HTMLViewer* aHTMLview;
    framework::TimerControl* EventTimer;

    // ---- the run
    // Takes the document: the window's background, a new results dictionary that
    // becomes the document's Results too, the random variables drawn into it, and
    // the progress display.
    void AttachDoc(qDoc* doc);
    void SetupProgress();
    void ShowProgress();
    // Places the header band below the section heading, or hides it.
    void UpdateHeader();

    // Builds section CurrentSection's iteration: writes the data file first,
    // replaces the previous page with the heading and the included items, and
    // lists the page's timed events and keys. Errors are shown, never thrown.
    void BuildSection(qint32 iteration);
    // Ends the run: stops the timers, writes the data file a last time, removes
    // the page's controls and hides the window, which ends its modal showing.
    void Done();
    // Whether Done has run.
    bool Finished() const { return finished_; }
    // Ends the run otherwise than through its last page (the program's way
    // out): stops the timers, hides the live-data monitor and hides the window,
    // which ends its modal showing. The run driver writes the data file once more.
    void Leave();

    // The session data file (chosen once per run; rewritten whole).
    void SetupDataFile();
    bool SaveData();

    // ---- control arrays: run-time members of the templates
    // A new member of the array name, as its template designed it (invisible),
    // with an index of its own and its events hooked to the window's handlers.
    framework::Control* NewRunMember(const QString& name);

    // ---- placement and scrolling (the section's controls)
    void AddRectControl(framework::Control* control);
    void RemoveControls();
    void InitializeControls();
    void ShowItem(qint32 item, bool visible);
    void VerticallyCentreControls(qint32 windowHeight);
    void OffsetTempControls(qint32 offset);
    void FormScroller_ValueChanged();

    // ---- control builders
    framework::Label* CreateTextBlock(const QString& text, const QString& fontName, qint32 size, bool bold,
                                      qint32 left, qint32 width);
    void CreateGroupTextBlock(const QString& text, const QString& fontName, qint32 size, bool bold, qint32 left,
                              qint32 width, framework::Control* group);
    framework::Control* CreateGroupBox(qint32 left, qint32 width, qint32 height);
    framework::CheckBox* CreateCheckBox(framework::Control* parent, const QString& caption, qint32 left,
                                        qint32 width, const QString& binding);
    framework::RadioButton* CreateRadioButton(framework::Control* parent, const QString& caption, qint32 left,
                                              qint32 width, const QString& column, const QString& value,
                                              bool tickMark, bool withCaption);
    framework::Control* CreateTextResponse(qint32 left, qint32 width, bool multiline, const QString& column,
                                           const QString& initialText, const QString& fieldHeight);
    framework::Canvas* CreatePicture(const QString& fileName, qint32 left, qint32 maxWidth);
    framework::Control* CreateMovie(const std::shared_ptr<qItem>& item, qint32 left, qint32 maxWidth);
    framework::HTMLViewer* CreateHTMLViewer(const QString& html, qint32 left, qint32 width, qint32 height);
    void SetTextHeight(framework::Label* label);
    static qint32 WordCount(const QString& text);
    static QString Words(const QString& text, qint32 first, qint32 last);

    // ---- navigation: forward, back, the end of the run
    void doContinue();
    void goForward();
    void goBack();
    void NextSection();
    void PreviousSection();
    void RecordTimeInSection();
    bool SectionComplete();

    // ---- timed events, the forward button's timer and the section's program
    // The event clock's tick (every 50 ms): fires the page's due timed events.
    void EventTimer_Action();
    // The button timer's tick (every 100 ms): the forward button's state, and
    // moving on when the page's movies that continue have ended.
    void ButtonPrimer_Action();
    // Starts the program the section names, from the document folder.
    void LaunchProgram();

    // ---- answer recording
    // Records the text of a response field (a text field or text area).
    void StoreEditField(framework::Control* field);
    // The window's key event, given the key's text; never consumes the key.
    bool Event_KeyDown(const QString& key);

    // ---- answer handlers (what a participant's clicks and typing record)
    // True takes the click (a pick-image picture), so that its release follows.
    bool aCanvas_MouseDown(framework::Canvas* control, int x, int y);
    void aCanvas_MouseUp(framework::Canvas* control, int x, int y);
    void aCanvas_MouseEnter(framework::Canvas* control);
    void aCanvas_MouseExit(framework::Canvas* control);
    void aRadio_Action(framework::RadioButton* control);
    void aCheckBox_Action(framework::CheckBox* control);
    void aTextResponse_TextChange(framework::TextField* control);
    void aTextResponseMultiline_TextChange(framework::TextArea* control);
    void aMovie_Open(framework::MoviePlayer* control);
    void aMovie_Play(framework::MoviePlayer* control);
    void aMovie_Stop(framework::MoviePlayer* control);

    // ---- handlers of the fixed controls
    void btnExit_Open();
    void btnExit_Action();
    void btnBack_Action();
    void btnColumns_Open();
    void btnColumns_Action();
    void btnForward_Action();

    // ---- window events
    // Applies the mode when the window is first shown.
    void Event_Open();
    // Draws the header band again beneath HeaderBG, the side panels and the
    // background picture.
    void Event_Paint(QPainter& painter, const QSize& size);

protected:
    // A participant cannot close the window; the close of a test run's window is
    // Exit.
    bool Event_CancelClose() override;
    void showEvent(QShowEvent* event) override;
    // Lets Event_KeyDown see every key press meant for the window, whichever of
    // its controls has the focus, before that control does.
    void WatchKeys();
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The wheel turned over the page, where no control used it: it scrolls the
    // page as it does over the scroll bar. True when the page moved.
    bool ScrollPage(QWheelEvent* event);

    bool testMode_;
    bool opened_ = false;
    bool finished_ = false;
    // The clock when the time in the section was last recorded.
    double timeRecorded_ = 0;
    std::unique_ptr<SessionData> data_;
};
