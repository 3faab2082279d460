// Building a section's page in the run window: one section, or one iteration of
// an iterating section, turned into the controls the participant sees.

#include "document/DictionaryUtils.h"
#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Clock.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Reporting.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "runtime/ItemLayouts.h"
#include "runtime/RunBasics.h"
#include "runtime/wndQuestionnaire.h"

namespace {

using RunBasics::IsTrue;

// A timed-events entry: time, event and target, separated by a tab.
QString TimedEvent(const QString& time, const QString& event, const QString& target) {
    return time + QLatin1Char('\t') + event + QLatin1Char('\t') + target;
}

} // namespace

void wndQuestionnaire::BuildSection(qint32 iteration) {
    WindowUtils::Reporting("wndQuestionnaire.BuildSection.", [&] {
        if (MyDoc == nullptr) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection"));
        qDoc& doc = *MyDoc;
        SaveData();
        // No event of the page on screen fires from here on, and no pause runs.
        CurrentIteration = iteration;
        TimeSectionStarted = -1;
        TimeUserPressedContinue = -1;

        const QSize screen = RunSize(false);
        const QSize window = RunSize(testMode());
        ControlWidth = window.width() - 212;
        ItemLayouts::ItemContext context;
        context.page.controlWidth = ControlWidth;
        context.showRangeValues = IsTrue(doc.GetSetting(QStringLiteral("ShowRangeValues")));

        if (CurrentSection < 0 || CurrentSection >= doc.Sections.size())
            throw framework::OutOfBoundsException(QStringLiteral("wndQuestionnaire.BuildSection: no section %1")
                                                      .arg(CurrentSection));
        MySection = doc.Sections[CurrentSection];
        qSection& section = *MySection;
        // Selects the iteration's data row: its cells reach every setting read
        // below, and the items' data columns carry its number. A row that does
        // not exist ends the build here, with the previous page still shown.
        section.setCurrentIterationRow(iteration);
        LaunchProgram();

        RemoveControls();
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

        // The section's own timed events: its time limit, then its pause.
        if (IsTrue(section.GetSetting(QStringLiteral("AdvanceAfterTimeLimit"))))
            TimedEvents.append(TimedEvent(section.GetSetting(QStringLiteral("TimeLimitSeconds")),
                                          QStringLiteral("Continue"), QStringLiteral("-1")));
        const QString pause = section.GetSetting(QStringLiteral("PauseBeforeSubmit"));
        if (framework::Val(pause) > 0)
            TimedEvents.append(TimedEvent(QStringLiteral("p") + pause, QStringLiteral("Next"), QStringLiteral("-1")));

        // The items one below the other. An item left out by its conditions
        // keeps its place in the numbering, with an empty range and no gap.
        const QList<qItemPtr> items = section.Items;
        for (qint32 i = 0; i < items.size(); ++i) {
            const qItemPtr& item = items[i];
            if (!item) throw framework::NilObjectException(QStringLiteral("wndQuestionnaire.BuildSection: item"));
            if (!item->Include(Results)) {
                ItemRangeStarts.append(ControlCount());
                continue;
            }
            context.itemWidth =
                ItemLayouts::ItemWidth(item->GetSetting(QStringLiteral("width")), context.itemWidth, ControlWidth);
            context.itemHeight =
                ItemLayouts::ItemHeight(item->GetSetting(QStringLiteral("height")), context.itemHeight, screen.height());

            const QString timing = item->GetSetting(QStringLiteral("TimingEvents"));
            const qint32 rows = DictionaryUtils::ListBoxRowCount(timing);
            for (qint32 r = 1; r <= rows; ++r)
                TimedEvents.append(TimedEvent(DictionaryUtils::ListBoxCell(timing, r, 2),
                                              DictionaryUtils::ListBoxCell(timing, r, 1), QString::number(i)));

            ItemLayouts::LayOut(*this, item, context);
            ItemRangeStarts.append(ControlCount());
            CurrentY = framework::ToInt32(double(CurrentY) + ItemLayouts::PageGeometry::kItemGap);
        }

        InitializeControls();
        TimeSectionStarted = double(framework::Clock::Get().Microseconds());
        btnBack->SetVisible(doc.PreviousAvailableSection(CurrentSection, Results) >= 0
                            && IsTrue(doc.GetSetting(QStringLiteral("BackButtonEnabled"))));
        btnForward->SetVisible(!IsTrue(section.GetSetting(QStringLiteral("HideContinueButton"))));
        VerticallyCentreControls(window.height());
        update();
        if (Content() != this) Content()->update();
    });
}
