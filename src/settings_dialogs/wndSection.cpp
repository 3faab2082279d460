#include "settings_dialogs/wndSection.h"

#include "shell/ListBoxSerializable.h"

namespace {

const QString kTabs = QStringLiteral("tabPropertySet");

} // namespace

framework::WindowDesign wndSection::Design() {
    using namespace framework;
    WindowDesign d;
    d.title = QStringLiteral("Section Settings");
    d.width = 560;
    d.height = 440;
    d.controls = {
        StaticText(QStringLiteral("lblSectionName"), {20, 20, 125, 20}, QStringLiteral("Section Name:")),
        Field(QStringLiteral("edtSectionName"), {150, 18, 300, 22}),
        Tabs(kTabs, {20, 54, 520, 320},
             {QStringLiteral("Conditional"), QStringLiteral("Timing"), QStringLiteral("Iteration"), QStringLiteral("Advanced")}),
        // Conditional
        Popup(QStringLiteral("popIncludeSkip"), {40, 96, 100, 22}, {QStringLiteral("Include"), QStringLiteral("Skip")})
            .OnPage(kTabs, 0),
        StaticText(QStringLiteral("lblUnless"), {150, 98, 170, 20}, QStringLiteral("this section unless")).OnPage(kTabs, 0),
        Popup(QStringLiteral("popOneAll"), {330, 96, 80, 22}, {QStringLiteral("One"), QStringLiteral("All")}).OnPage(kTabs, 0),
        StaticText(QStringLiteral("lblConditionsHold"), {420, 98, 110, 20}, QStringLiteral("condition(s) hold:"))
            .OnPage(kTabs, 0),
        List(QStringLiteral("lstConditions"), {40, 130, 480, 220}, 3)
            .Headings({QStringLiteral("Column"), QStringLiteral("Operator"), QStringLiteral("Value")})
            .OnPage(kTabs, 0),
        // Timing
        StaticText(QStringLiteral("lblTimeLimit"), {40, 98, 200, 20}, QStringLiteral("Time limit (seconds):")).OnPage(kTabs, 1),
        Field(QStringLiteral("edtTimeLimitSeconds"), {250, 96, 80, 22}).OnPage(kTabs, 1),
        Check(QStringLiteral("chkAdvanceAfterTimeLimit"), {40, 128, 400, 20}, QStringLiteral("Continue when the time is up"))
            .OnPage(kTabs, 1),
        StaticText(QStringLiteral("lblPause"), {40, 160, 200, 20}, QStringLiteral("Pause before continuing:")).OnPage(kTabs, 1),
        Field(QStringLiteral("edtPauseBeforeSubmit"), {250, 158, 80, 22}).OnPage(kTabs, 1),
        // Iteration
        Check(QStringLiteral("chkIterate"), {40, 96, 460, 20}, QStringLiteral("Repeat over the rows of the data below"))
            .OnPage(kTabs, 2),
        Popup(QStringLiteral("popIterationOrder"), {40, 124, 220, 22},
              {QStringLiteral("In Order"), QStringLiteral("In Reverse Order"), QStringLiteral("Random with Replacement"),
               QStringLiteral("Random without Replacement")})
            .OnPage(kTabs, 2),
        StaticText(QStringLiteral("lblIterations"), {280, 126, 90, 20}, QStringLiteral("Iterations:")).OnPage(kTabs, 2),
        Field(QStringLiteral("edtNumberOfIterations"), {375, 124, 60, 22}).OnPage(kTabs, 2),
        StaticText(QStringLiteral("lblOrderColumn"), {40, 156, 130, 20}, QStringLiteral("Order column:")).OnPage(kTabs, 2),
        Field(QStringLiteral("edtIterationOrderColumn"), {175, 154, 200, 22}).OnPage(kTabs, 2),
        List(QStringLiteral("lstIterationData"), {40, 186, 480, 170}, 1)
            .Make([](QWidget* parent) { return new ListBoxSerializable(parent); })
            .Extra(QStringLiteral("SaveHeadings"), true)
            .Extra(QStringLiteral("VariableColumnCount"), true)
            .Headings({QStringLiteral("Data")})
            .OnPage(kTabs, 2),
        // Advanced
        Check(QStringLiteral("chkPasswordRequired"), {40, 96, 300, 20}, QStringLiteral("Ask for a password")).OnPage(kTabs, 3),
        StaticText(QStringLiteral("lblPassword"), {60, 126, 80, 20}, QStringLiteral("Password:")).OnPage(kTabs, 3),
        Field(QStringLiteral("edtPassword"), {145, 124, 200, 22}).Masked().OnPage(kTabs, 3),
    };
    AddSaveAndCancel(d);
    return d;
}

wndSection::wndSection() : DialogWindow(QStringLiteral("wndSection"), Design()) {}
