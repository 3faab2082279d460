// Building a section's page in the run window.

#include "document/qDoc.h"
#include "document/qSection.h"
#include "runtime/wndQuestionnaire.h"

void wndQuestionnaire::BuildSection(qint32 iteration) {
    SaveData();
    RemoveControls();
    CurrentIteration = iteration;
    ControlWidth = RunSize(testMode()).width() - 212;
    if (MyDoc != nullptr && CurrentSection >= 0 && CurrentSection < MyDoc->Sections.size())
        MySection = MyDoc->Sections[CurrentSection];
    ShowProgress();
    // Interim: the page's heading and items are not built yet; the empty column
    // is placed, which hides the scroll bar and the header band.
    VerticallyCentreControls(RunSize(testMode()).height());
}
