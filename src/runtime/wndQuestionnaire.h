#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/Window.h"

class qDoc;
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

    // Builds section CurrentSection's iteration: writes the data file first. The
    // page itself (heading, items, timed events) is built by the section builder.
    void BuildSection(qint32 iteration);
    // Ends the run: stops the button timer, writes the data file a last time and
    // hides the window, which ends its modal showing.
    void Done();
    // Whether Done has run.
    bool Finished() const { return finished_; }

    // The session data file (chosen once per run; rewritten whole).
    void SetupDataFile();
    bool SaveData();

    // ---- handlers of the fixed controls
    void btnExit_Open();
    void btnExit_Action();
    void btnBack_Action();
    void btnColumns_Open();
    void btnColumns_Action();
    void btnForward_Action();

    // What the buttons hand on to the navigation of the run. Until a handler is
    // set, forward ends the run (the page shown is the last), back does nothing
    // and the live-data button shows nothing.
    std::function<void()> GoForward;
    std::function<void()> GoBack;
    std::function<void()> ShowLiveData;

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
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool testMode_;
    bool opened_ = false;
    bool finished_ = false;
    std::unique_ptr<SessionData> data_;
};
