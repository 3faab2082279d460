#pragma once

#include <QColor>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "framework/Picture.h"
#include "framework/Window.h"
#include "runtime/QuestionnaireRun.h"

class qDoc;
class qItem;
class TextWidths;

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

// The window in which a participant takes a questionnaire: it builds and places
// the controls of the page the run shows, and hands the participant's clicks,
// keys and answers, and the ticks of its clocks, to the run (QuestionnaireRun),
// which holds the run's state and logic and tells the window what to show.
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

    // The run the window shows.
    QuestionnaireRun& Run() { return *run_; }
    const QuestionnaireRun& Run() const { return *run_; }

    // ---- the page: its controls and where they stand
    framework::Picture bgPicture;
    qint32 ControlWidth = 0;
    qint32 CurrentY = 0;
    QList<qint32> ItemRangeStarts;
    qint32 LastScrollValue = 0;
    QList<framework::MoviePlayer*> MoviesRequired;
    QList<framework::MoviePlayer*> MoviesThatContinue;
    framework::Label* SectionHeading = nullptr;
    QList<framework::Control*> TempControls;
    // The widget the page's controls lie on: one of two layers of the content,
    // as large as it, above the header band and below the side panel, used in
    // turn (a page is built on the one not shown, and shown and painted at once
    // when it is built).
    QWidget* Page() const { return PageLayer(); }

    bool testMode() const { return testMode_; }
    // The size a run window takes: 800 by 600 in test mode, else the main screen's.
    static QSize RunSize(bool testMode);

    // ---- fixed controls and templates
    framework::Rectangle* HeaderBG = nullptr;
    framework::Label* aLabel = nullptr;
    framework::Canvas* aCanvas = nullptr;
    framework::MoviePlayer* aMovie = nullptr;
    framework::RadioButton* aRadio = nullptr;
    framework::TimerControl* ButtonPrimer = nullptr;
    framework::GroupBox* aGroup = nullptr;
    framework::ScrollBar* FormScroller = nullptr;
    framework::MoviePlayer* aMovieWithControls = nullptr;
    framework::TextField* aTextResponse = nullptr;
    framework::TextArea* aTextResponseMultiline = nullptr;
    framework::Separator* aTickMark = nullptr;
    framework::Label* txtProgress = nullptr;
    framework::ProgressBar* CurrentProgress = nullptr;
    framework::CheckBox* aCheckBox = nullptr;
    framework::PushButton* btnExit = nullptr;
    framework::PushButton* btnBack = nullptr;
    framework::PushButton* btnColumns = nullptr;
    framework::PushButton* btnForward = nullptr;
    framework::HTMLViewer* aHTMLview = nullptr;
    framework::TimerControl* EventTimer = nullptr;

    // ---- the run
    // Takes the document: the run attaches it (a new results dictionary, the
    // random variables drawn), and the window takes its background colour and
    // sets up the progress display.
    void AttachDoc(qDoc* doc);
    // A test of one section: the forward button reads "OK" and ends the run.
    void SetSingleSectionTest();
    void SetupProgress();
    void ShowProgress();
    // Places the header band below the section heading, or hides it.
    void UpdateHeader();

    // Builds the page of the run's section CurrentSection at iteration: the run
    // writes the data file and begins the page, the previous page's controls go,
    // and the heading and the included items are placed while the run lists the
    // page's timed events and keys. Errors are shown, never thrown.
    void BuildSection(qint32 iteration);
    // Ends the run otherwise than through its last page (the program's way
    // out): stops the timers, hides the live-data monitor and hides the window,
    // which ends its modal showing. The run driver writes the data file once more.
    void Leave();

    // ---- control arrays: run-time members of the templates
    // A new member of the array of arrayTemplate (aLabel, aRadio, ...), as the
    // template was designed (invisible), with an index of its own and its events
    // hooked to the window's handlers.
    framework::Control* NewRunMember(const framework::Control* arrayTemplate);
    // As NewRunMember(arrayTemplate), made from the template's record as adjust
    // changes it (the caption, font, colours or place the builder gives it), so
    // that each of these is applied once.
    framework::Control* NewRunMember(const framework::Control* arrayTemplate,
                                     const std::function<void(framework::ControlRecord&)>& adjust);

    // ---- placement and scrolling (the section's controls)
    void AddRectControl(framework::Control* control);
    // A radio button made for a question joins the button group of the
    // question's group canvas, so that choosing it clears only the radio buttons
    // of the same question; it stays on the page, where its builder placed it.
    // Nothing for other controls, or without a group.
    static void JoinGroup(framework::Control* choice, framework::Control* group);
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

    // ---- the window's clocks: each tick goes to the run
    // The event clock's tick (every 50 ms): fires the page's due timed events.
    void EventTimer_Action();
    // The button timer's tick (every 100 ms): the forward button's state, and
    // moving on when the page's movies that continue have ended.
    void ButtonPrimer_Action();

    // ---- answer recording
    // Records the text of a response field (a text field or text area).
    void StoreEditField(framework::Control* field);
    // The window's key event, given the key's text; never consumes the key.
    bool Event_KeyDown(const QString& key);

    // ---- answer handlers (what a participant's clicks and typing record)
    // True takes the click (a pick-image picture), so that its release follows.
    bool aCanvas_MouseDown(framework::Canvas* control, int x, int y);
    void aCanvas_MouseUp(framework::Canvas* control, int x, int y);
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
    bool event(QEvent* event) override;

private:
    // The wheel turned over the page, where no control used it: it scrolls the
    // page as it does over the scroll bar. True when the page moved.
    bool ScrollPage(QWheelEvent* event);

    class RunView;
    void AskForSpares();

    bool testMode_;
    // The templates of the page's controls, hidden on the first of the two
    // page layers (Page() is the one the page is on).
    QList<QWidget*> pageTemplates_;
    bool opened_ = false;
    // The spares of the next page are asked for, to be made once the page
    // just built is painted.
    bool sparesAsked_ = false;
    std::unique_ptr<RunView> view_;
    std::unique_ptr<QuestionnaireRun> run_;
    // The widths SetTextHeight measures, kept while a page is built.
    std::unique_ptr<TextWidths> textWidths_;
    // The document's text colour and caption size, read once while a page is
    // built (nothing changes them meanwhile); read afresh otherwise.
    struct PageStyle {
        QColor text;
        qint32 labelSize = 0;
    };
    std::optional<PageStyle> pageStyle_;
    QColor TextColorOf(qDoc& doc) const;
    qint32 LabelSizeOf(qDoc& doc) const;
};
