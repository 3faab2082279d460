// Building a section's page in the run window: one section, or one iteration of
// an iterating section, turned into the controls the participant sees.

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "runtime/ItemLayouts.h"
#include "runtime/RunBasics.h"
#include "runtime/TextWidths.h"
#include "runtime/wndQuestionnaire.h"

namespace {

using RunBasics::IsTrue;

// Takes a page's widgets out of sight while the page is taken down and built,
// and shows them, styled, at once at the end, whatever ends the build: the
// layer the page is on at each end (the build turns it to the other).
//
// Qt has each widget it shows ask, by a posted event, for its own repaint; a
// widget below the bottom of the window joins the list of widgets to repaint
// even so, and each one on that list is compared with all its siblings, so a
// page's first paint would grow with the square of its widgets. Those requests
// of the page's widgets are dropped until the ones already posted have been
// delivered: the page's own request repaints all of them.
//
// The focus goes with the page: the window has no control outside it that
// takes the focus, so Qt, looking through every widget of the window for one,
// would find none.
class OutOfSight {
public:
    explicit OutOfSight(const wndQuestionnaire& window) : window_(window) {
        QWidget* page = window_.Page();
        if (QWidget* focus = page->window()->focusWidget(); focus != nullptr && page->isAncestorOf(focus))
            focus->clearFocus();
        page->hide();
    }
    ~OutOfSight() {
        QWidget* page = window_.Page();
        // Style changes made now repaint nothing.
        page->ensurePolished();
        auto* drop = new DropRepaints(page);
        qApp->installEventFilter(drop);
        page->show();
        QMetaObject::invokeMethod(drop, [drop] { delete drop; }, Qt::QueuedConnection);
    }
    OutOfSight(const OutOfSight&) = delete;
    OutOfSight& operator=(const OutOfSight&) = delete;

private:
    class DropRepaints : public QObject {
    public:
        explicit DropRepaints(QWidget* page) : QObject(page), page_(page) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            return event->type() == QEvent::UpdateLater && watched != page_ && watched->isWidgetType() &&
                   page_->isAncestorOf(static_cast<QWidget*>(watched));
        }

    private:
        QWidget* page_;
    };

    const wndQuestionnaire& window_;
};

// The page's first text field or text area that a participant can type into
// takes the keyboard focus once the page stands, on every page as on the first
// (whose field has it when the window is shown): what is typed goes into it
// without a click. Keys still reach the page's Keystroke Response items
// first. A page without such a field leaves the focus to the window.
void FocusFirstField(const wndQuestionnaire& window) {
    for (framework::Control* control : window.TempControls) {
        if (framework::ControlAs<framework::TextField>(control) == nullptr
            && framework::ControlAs<framework::TextArea>(control) == nullptr)
            continue;
        QWidget* field = control->Widget();
        if (field != nullptr && field->isEnabled() && field->isVisibleTo(&window)) {
            field->setFocus();
            return;
        }
    }
}

// Whether positions begin .. end - 1 of the window's control list hold a
// control other than the section heading.
bool HasControlOf(const wndQuestionnaire& window, qint32 begin, qint32 end) {
    const QList<framework::Control*>& controls = window.Controls();
    for (qint32 p = std::max(begin, 0); p < end && p < controls.size(); ++p)
        if (controls[p] != static_cast<const framework::Control*>(window.SectionHeading)) return true;
    return false;
}

} // namespace

void wndQuestionnaire::BuildSection(qint32 iteration) {
    const bool built = WindowUtils::Reporting("wndQuestionnaire.BuildSection.", [&] {
        QuestionnaireRun& run = *run_;
        const QSize screen = RunSize(false);
        const QSize window = RunSize(testMode());
        ControlWidth = window.width() - 212;
        // The data file is written, the iteration's data row selected (its
        // cells reach every setting read below, and the items' data columns
        // carry its number) and the section's program started. A row that does
        // not exist ends the build here, with the previous page still shown; a
        // data file that could not be written has ended the run.
        if (!run.BeginPage(iteration)) return;
        const OutOfSight outOfSight(*this);
        qDoc& doc = *run.MyDoc();
        qSection& section = *run.MySection();
        // Read once for the page's controls, and afresh after it.
        struct StyleOfPage {
            std::optional<PageStyle>& style;
            ~StyleOfPage() { style.reset(); }
        } styleOfPage{pageStyle_};
        pageStyle_ = PageStyle{doc.TextColor().ToQColor(), doc.LabelSize()};
        ItemLayouts::ItemContext context;
        context.page.controlWidth = ControlWidth;
        context.showRangeValues = IsTrue(doc.GetSetting(QStringLiteral("ShowRangeValues")));

        RemoveControls();
        textWidths_->Clear();
        // The heading went with the previous page's controls.
        SectionHeading = nullptr;
        CurrentY = 0;

        const QString background = section.GetSetting(QStringLiteral("BackgroundPicture"));
        framework::Report report;
        bgPicture = background.isEmpty() ? framework::Picture() : MediaUtils::LoadImage(&doc, background, report);
        WindowUtils::ShowReport(report);

        // The heading is made after the first item's range begins: it is shown
        // and hidden with the first item.
        if (IsTrue(doc.GetSetting(QStringLiteral("ShowSection")))) {
            framework::Label* heading = CreateTextBlock(section.GetSetting(QStringLiteral("SectionName")),
                                                        doc.TextFont(), doc.TextSize(), doc.TextBold(),
                                                        ItemLayouts::PageGeometry::kLeft, ControlWidth);
            if (heading == nullptr) throw framework::NilObjectException(QStringLiteral("CreateTextBlock"));
            heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            SectionHeading = heading;
            CurrentY = framework::ToInt32(double(CurrentY) + heading->Height() + 19.5);
            UpdateHeader();
        }
        ShowProgress();
        run.AddSectionEvents();

        // The items one below the other. An item left out by its conditions
        // keeps its place in the numbering, with an empty range and no gap.
        const QList<qItemPtr> items = section.Items;
        for (qint32 i = 0; i < items.size(); ++i) {
            const bool included = run.PlaceItem(i, [&] {
                const qItemPtr& item = items[i];
                context.itemWidth =
                    ItemLayouts::ItemWidth(item->GetSetting(QStringLiteral("width")), context.itemWidth, ControlWidth);
                context.itemHeight = ItemLayouts::ItemHeight(item->GetSetting(QStringLiteral("height")),
                                                             context.itemHeight, screen.height());
                const qint32 first = ControlCount();
                ItemLayouts::LayOut(*this, item, context);
                return HasControlOf(*this, first, ControlCount());
            });
            ItemRangeStarts.append(ControlCount());
            if (included) CurrentY = framework::ToInt32(double(CurrentY) + ItemLayouts::PageGeometry::kItemGap);
        }

        InitializeControls();
        run.PageStands();
        btnBack->SetVisible(run.BackAvailable());
        btnForward->SetVisible(!IsTrue(section.GetSetting(QStringLiteral("HideContinueButton"))));
        VerticallyCentreControls(window.height());
        update();
        if (Content() != this) Content()->update();
        AskForSpares();
    });
    // The page is on the screen: its first field takes the typing.
    if (built) FocusFirstField(*this);
}
