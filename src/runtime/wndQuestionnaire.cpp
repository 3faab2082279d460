#include "runtime/wndQuestionnaire.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>

#include "document/DocumentHooks.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/Canvas.h"
#include "framework/CheckBox.h"
#include "framework/GroupBox.h"
#include "framework/HTMLViewer.h"
#include "framework/Label.h"
#include "framework/MenuBar.h"
#include "framework/MoviePlayer.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "framework/RadioButton.h"
#include "framework/Reporting.h"
#include "framework/Rectangle.h"
#include "framework/ScrollBar.h"
#include "framework/Separator.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/TimerControl.h"
#include "runtime/RunDriver.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/TextWidths.h"
#include "runtime/wndDebug.h"

namespace {

constexpr int kSidePanel = 89;
constexpr QSize kTestSize(800, 600);

// A widget as large as the content it lies on, whatever size that takes; it
// draws nothing, and a click where none of its controls is goes on to the
// window.
class ContentLayer : public QWidget {
public:
    explicit ContentLayer(QWidget* content) : QWidget(content) {
        setObjectName(QStringLiteral("page"));
        setGeometry(content->rect());
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
};

// A button of the side panels: caption centred, 11 points, black; it never takes
// the keyboard focus.
framework::RecordOf<framework::PushButton> PanelButton(const QString& name, const QRect& place, const QString& caption) {
    framework::RecordOf<framework::PushButton> record = framework::Button(name, place, caption);
    record.Size(11).TextColor(Qt::black);
    return record;
}

framework::WindowDesign Design(bool testMode) {
    using namespace framework;
    WindowDesign d;
    // Test runs keep the program's menus; a participant's run covers the screen.
    d.kind = testMode ? WindowKind::Document : WindowKind::FullScreen;
    d.title = QStringLiteral("Questionnaire");
    d.width = 534;
    d.height = 511;
    // Closing a test run's window is Exit; a participant's run has no close box.
    d.closeBox = testMode;
    d.background = Qt::white;
    const QColor black(Qt::black);
    d.controls = {
        RectangleRecord(QStringLiteral("HeaderBG"), {14, 155, 62, 47})
            .Bind(&wndQuestionnaire::HeaderBG)
            .Fill(QColor(78, 255, 82)).Border(0, Qt::black),
        StaticText(QStringLiteral("aLabel"), {100, 14, 321, 20}, QStringLiteral("SampleText"))
            .Bind(&wndQuestionnaire::aLabel)
            .Index(0).Hidden().Multiline().TextColor(black),
        CanvasRecord(QStringLiteral("aCanvas"), {100, 46, 321, 26}).Bind(&wndQuestionnaire::aCanvas).Index(0).Hidden(),
        MovieRecord(QStringLiteral("aMovie"), {100, 84, 321, 46})
            .Bind(&wndQuestionnaire::aMovie)
            .Index(0).Hidden().Make([](QWidget* parent) { return new TaggedPlayer(parent); }),
        Radio(QStringLiteral("aRadio"), {100, 142, 321, 20}, QStringLiteral("Untitled"))
            .Bind(&wndQuestionnaire::aRadio)
            .Index(0).Hidden(),
        TimerRecord(QStringLiteral("ButtonPrimer"), 100, 2).Bind(&wndQuestionnaire::ButtonPrimer),
        Group(QStringLiteral("aGroup"), {100, 230, 321, 64}, QString())
            .Bind(&wndQuestionnaire::aGroup)
            .Index(0).Hidden(),
        ScrollBarRecord(QStringLiteral("FormScroller"), {434, -1, 16, 513})
            .Bind(&wndQuestionnaire::FormScroller)
            .Range(0, 100).Position(0).Steps(1, 20).Locks(false, true, true, true),
        MovieRecord(QStringLiteral("aMovieWithControls"), {100, 172, 321, 46})
            .Bind(&wndQuestionnaire::aMovieWithControls)
            .Index(0).Hidden().Make([](QWidget* parent) { return new TaggedPlayer(parent, true); }),
        Field(QStringLiteral("aTextResponse"), {100, 306, 321, 22})
            .Bind(&wndQuestionnaire::aTextResponse)
            .Index(0).Hidden().TextColor(black).BackColor(Qt::white),
        Area(QStringLiteral("aTextResponseMultiline"), {100, 340, 321, 80})
            .Bind(&wndQuestionnaire::aTextResponseMultiline)
            .Index(0).Hidden().TextColor(black).BackColor(Qt::white),
        SeparatorRecord(QStringLiteral("aTickMark"), {100, 432, 4, 8})
            .Bind(&wndQuestionnaire::aTickMark)
            .Index(0).Hidden(),
        StaticText(QStringLiteral("txtProgress"), {461, 28, 60, 20}, QStringLiteral("1/1"))
            .Bind(&wndQuestionnaire::txtProgress)
            .Size(11).TextColor(black).Align(Qt::AlignHCenter | Qt::AlignTop).Locks(false, true, true, false),
        ProgressBarRecord(QStringLiteral("CurrentProgress"), {461, 9, 60, 11})
            .Bind(&wndQuestionnaire::CurrentProgress)
            .Locks(false, true, true, false),
        Check(QStringLiteral("aCheckBox"), {100, 452, 321, 20}, QStringLiteral("Untitled"))
            .Bind(&wndQuestionnaire::aCheckBox)
            .Index(0).Hidden(),
        PanelButton(QStringLiteral("btnExit"), {14, 9, 62, 22}, QStringLiteral("Exit"))
            .Bind(&wndQuestionnaire::btnExit)
            .Hidden(),
        PanelButton(QStringLiteral("btnBack"), {14, 479, 60, 22}, QStringLiteral("<<"))
            .Bind(&wndQuestionnaire::btnBack)
            .Locks(true, false, false, true),
        PanelButton(QStringLiteral("btnColumns"), {14, 35, 62, 22}, QStringLiteral("Live Data"))
            .Bind(&wndQuestionnaire::btnColumns)
            .Hidden(),
        PanelButton(QStringLiteral("btnForward"), {461, 479, 60, 22}, QStringLiteral(">>"))
            .Bind(&wndQuestionnaire::btnForward)
            .Locks(false, false, true, true),
        HTMLViewerRecord(QStringLiteral("aHTMLview"), {100, 492, 321, 103})
            .Bind(&wndQuestionnaire::aHTMLview)
            .Index(0).Hidden(),
        TimerRecord(QStringLiteral("EventTimer"), 50, 2).Bind(&wndQuestionnaire::EventTimer),
    };
    return d;
}

} // namespace

// What the run shows in the window.
class wndQuestionnaire::RunView : public QuestionnaireRun::View {
public:
    explicit RunView(wndQuestionnaire& window) : window_(window) {}

    void BuildSection(qint32 iteration) override { window_.BuildSection(iteration); }
    void EnableForward(bool enabled) override { window_.btnForward->SetEnabled(enabled); }
    void ShowItem(qint32 item, bool visible) override {
        if (item >= 0 && item + 1 < window_.ItemRangeStarts.size()) window_.ShowItem(item, visible);
    }
    void StopClocks() override {
        window_.ButtonPrimer->SetMode(framework::TimerMode::Off);
        window_.EventTimer->SetMode(framework::TimerMode::Off);
    }
    void RemoveControls() override { window_.RemoveControls(); }
    void RunEnded() override {
        wndDebug::HideMonitor();
        window_.Hide();
    }
    void Tell(framework::Report& report) override { WindowUtils::ShowReport(report); }
    // The program's password prompt; without one a protected section stays closed.
    bool AskPassword(const QString& message, const QString& password, int tries) override {
        const DocumentHooks::PasswordCheck& check = DocumentHooks::GetPasswordCheck();
        return check && check(message, password, tries);
    }

private:
    wndQuestionnaire& window_;
};

wndQuestionnaire::wndQuestionnaire(bool testMode)
    : framework::Window(QStringLiteral("wndQuestionnaire"), Design(testMode)),
      testMode_(testMode),
      view_(std::make_unique<RunView>(*this)),
      run_(std::make_unique<QuestionnaireRun>(*view_, testMode)),
      textWidths_(std::make_unique<TextWidths>()) {
    BindMembers(this);
    // The next page is made ahead on the layer not shown.
    auto* first = new ContentLayer(Content());
    auto* second = new ContentLayer(Content());
    second->hide();
    second->lower();
    first->lower();
    SetPageLayers(first, second);
    HeaderBG->Widget()->lower();
    // The page's controls are members of the design's arrays, made where their
    // templates lie.
    for (framework::Control* control : Controls())
        if (QWidget* w = control->Widget(); control->Index() >= 0 && w != nullptr && w->parentWidget() == Content()) {
            w->setParent(first);
            pageTemplates_.append(w);
        }

    txtProgress->setAutoFillBackground(true);
    CurrentProgress->SetMaximum(100);
    CurrentProgress->SetValue(0);
    for (framework::PushButton* button : {btnExit, btnBack, btnColumns, btnForward}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    btnExit->Action = [this] { btnExit_Action(); };
    btnBack->Action = [this] { btnBack_Action(); };
    btnColumns->Action = [this] { btnColumns_Action(); };
    btnForward->Action = [this] { btnForward_Action(); };
    FormScroller->ValueChanged = [this] { FormScroller_ValueChanged(); };
    EventTimer->Action = [this] { EventTimer_Action(); };
    ButtonPrimer->Action = [this] { ButtonPrimer_Action(); };
    WatchKeys();
    if (!testMode_) {
        // A participant's run shows no menu bar, so no menu shortcut reaches it:
        // only the program's way out, which ends the run first.
        auto* quit = new QShortcut(framework::MenuBar::QuitKeys(), this);
        quit->setContext(Qt::WindowShortcut);
        quit->setAutoRepeat(false);
        connect(quit, &QShortcut::activated, this, [] { QuestionnaireUtils::LeaveRunToQuit(); });
    }

    // The window takes its run size now, so the anchored controls stand where
    // they will be shown; a full-screen window takes its screen's geometry again
    // whenever it is shown.
    const QSize size = RunSize(testMode_);
    if (Kind() == framework::WindowKind::Document) {
        Content()->setFixedSize(size);
        Content()->installEventFilter(this);
    } else {
        resize(size);
    }
    FollowContentSize();
    ControlWidth = size.width() - 212;
}

wndQuestionnaire::~wndQuestionnaire() = default;


QSize wndQuestionnaire::RunSize(bool testMode) {
    if (testMode) return kTestSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : kTestSize;
}

// ---- the document and the progress display ----------------------------------

void wndQuestionnaire::AttachDoc(qDoc* doc) {
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.AttachDoc"));
    QPalette palette = Content()->palette();
    palette.setColor(QPalette::Window, doc->BackgroundColor().ToQColor());
    Content()->setPalette(palette);
    run_->AttachDoc(doc);
    SetupProgress();
}

void wndQuestionnaire::SetSingleSectionTest() {
    btnForward->SetCaption(QStringLiteral("OK"));
    run_->SetSingleSection();
}

void wndQuestionnaire::SetupProgress() {
    const qDoc* doc = run_->MyDoc();
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.SetupProgress"));
    CurrentProgress->SetMaximum(int(doc->Sections.size()));
    CurrentProgress->SetValue(0);
    const bool shown = framework::EqualsNoCase(doc->GetSetting(QStringLiteral("ShowProgress")), QStringLiteral("TRUE"));
    txtProgress->SetVisible(shown);
    CurrentProgress->SetVisible(shown);
}

void wndQuestionnaire::ShowProgress() {
    if (!txtProgress->Visible()) return;
    const qDoc* doc = run_->MyDoc();
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.ShowProgress"));
    const qint32 section = run_->CurrentSection();
    CurrentProgress->SetValue(section + 1);
    txtProgress->SetText(QString::number(section + 1) + QLatin1Char('/') + QString::number(doc->Sections.size()));
}

void wndQuestionnaire::UpdateHeader() {
    if (SectionHeading == nullptr) {
        HeaderBG->SetVisible(false);
        return;
    }
    const int h = SectionHeading->Top() + SectionHeading->Height() + 8;
    if (h < 1) {
        HeaderBG->SetVisible(false);
        return;
    }
    if (run_->MyDoc() == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.UpdateHeader"));
    HeaderBG->SetFillColor(run_->MyDoc()->HeaderColor());
    HeaderBG->SetBounds(QRect(kSidePanel, 0, ControlWidth + 34, h));
    HeaderBG->SetVisible(true);
}

// ---- the buttons ----------------------------------------------------------------

void wndQuestionnaire::btnExit_Open() { btnExit->SetVisible(testMode_); }

void wndQuestionnaire::btnColumns_Open() { btnColumns->SetVisible(testMode_); }

void wndQuestionnaire::btnExit_Action() { run_->Done(); }

void wndQuestionnaire::btnBack_Action() { run_->goBack(); }

void wndQuestionnaire::btnForward_Action() { run_->doContinue(); }

// The one live-data monitor, shown and set to watch this run.
void wndQuestionnaire::btnColumns_Action() {
    wndDebug* monitor = wndDebug::Instance();
    monitor->Show();
    monitor->PlaceBeside(*this);
    monitor->init(this);
}

void wndQuestionnaire::Leave() {
    StopTimers();
    wndDebug::HideMonitor();
    Hide();
}

// ---- window events --------------------------------------------------------------

void wndQuestionnaire::Event_Open() {
    btnExit_Open();
    btnColumns_Open();
}

bool wndQuestionnaire::Event_CancelClose() {
    // Closing a test run's window is Exit; a participant's run cannot be closed.
    if (testMode_ && !run_->Finished()) run_->Done();
    return true;
}

void wndQuestionnaire::showEvent(QShowEvent* event) {
    framework::Window::showEvent(event);
    if (opened_) return;
    opened_ = true;
    Event_Open();
}

void wndQuestionnaire::paintEvent(QPaintEvent* event) {
    if (Content() != this) {
        framework::Window::paintEvent(event);
        return;
    }
    QPainter painter(this);
    Event_Paint(painter, size());
}

bool wndQuestionnaire::ScrollPage(QWheelEvent* event) {
    if (!FormScroller->Visible() || !FormScroller->Enabled()) return false;
    // A control that scrolls by itself (a text area, an HTML viewer) has had the
    // wheel first and passed on only what it could not use.
    event->ignore();
    QCoreApplication::sendEvent(FormScroller, event);
    return event->isAccepted();
}

void wndQuestionnaire::wheelEvent(QWheelEvent* event) {
    // A full-screen run's page lies on the window itself.
    if (Content() == this && ScrollPage(event)) return;
    framework::Window::wheelEvent(event);
}

namespace {

// The spares of the next page are made a few at a time, some 0.3 ms of work,
// by events of this type.
constexpr int kSparesAtOnce = 48;
QEvent::Type SparesEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

bool wndQuestionnaire::event(QEvent* event) {
    if (event->type() == SparesEvent()) {
        sparesAsked_ = false;
        // A few at a time, so that what the participant does meanwhile, and
        // the run's timers, wait no longer than a few of them take.
        if (Page()->isVisible() && MakeSpares(kSparesAtOnce)) AskForSpares();
        return true;
    }
    return framework::Window::event(event);
}

void wndQuestionnaire::AskForSpares() {
    if (sparesAsked_) return;
    sparesAsked_ = true;
    // Posted at the paint's own low priority, after the paint's request: the
    // spares are made once the page is on the screen.
    QCoreApplication::postEvent(this, new QEvent(SparesEvent()), Qt::LowEventPriority);
}

bool wndQuestionnaire::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Content() && Content() != this && event->type() == QEvent::Wheel &&
        ScrollPage(static_cast<QWheelEvent*>(event)))
        return true;
    const bool handled = framework::Window::eventFilter(watched, event);
    if (watched == Content() && Content() != this && event->type() == QEvent::Paint) {
        QPainter painter(Content());
        Event_Paint(painter, Content()->size());
    }
    return handled;
}

void wndQuestionnaire::Event_Paint(QPainter& painter, const QSize& area) {
    qDoc* doc = run_->MyDoc();
    if (doc == nullptr) return;
    double w = ControlWidth + 34;
    double left = kSidePanel;
    double y = 0;
    double h = area.height();
    if (HeaderBG->Visible()) {
        y = HeaderBG->Height();
        h = area.height() - HeaderBG->Height();
    }
    painter.fillRect(QRectF(kSidePanel, 0, w, y), doc->HeaderColor().ToQColor());
    const framework::Color bg = doc->BackgroundColor();
    const QColor side = framework::Color::FromHSV(bg.Hue(), bg.Saturation(), bg.Value() / 2).ToQColor();
    painter.fillRect(QRectF(0, 0, kSidePanel, area.height()), side);
    painter.fillRect(QRectF(kSidePanel + w, 0, kSidePanel, area.height()), side);
    if (bgPicture.IsNil()) return;
    const double pw = bgPicture.Width();
    const double ph = bgPicture.Height();
    if (pw <= 0 || ph <= 0 || h <= 0 || w <= 0) return;
    if (h / ph < w / pw) {
        const double s = h / ph;
        left = kSidePanel + (w - s * pw) / 2;
        w = s * pw;
    } else {
        const double s = w / pw;
        y = y + (h - s * ph) / 2;
        h = s * ph;
    }
    painter.drawImage(QRectF(left, y, w, h), bgPicture.Image());
}
