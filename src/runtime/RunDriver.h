#pragma once

#include <QString>

class qDoc;
namespace framework {
class FolderItem;
} // namespace framework

// The ways into a participant's run of a questionnaire, and into the data viewer.
// Every run goes through DoQuestionnaire; none returns before the run is over.
namespace QuestionnaireUtils {

// Opens the document folder (which holds "form.qdx") and runs it; the document is
// dropped after the run.
void RunQuestionnaire(const framework::FolderItem& folder);
// Runs the document as it is in memory, unsaved changes included.
void RunQuestionnaire(qDoc& doc);
// A test run: the whole questionnaire for section -1, else that section alone
// (its conditions are not asked, and its forward button reads "OK").
void TestQuestionnaire(qDoc& doc, qint32 section);
// Opens the data viewer on the subfolder name of folder; "No Data Found" when
// there is none.
void ViewData(const framework::FolderItem& folder, const QString& name, bool completedOnly);

// The run itself. The first section actually entered asks for its password
// before anything is written; a refused password starts nothing. Nor does a
// data file that cannot be made: the run ends with that message, which names
// the folder and the reason, before the participant's first page. A run that
// ends otherwise than through its last page (an error, the program quitting)
// writes its data file once more. A data file that cannot be written ends the
// run at once, with one message that names it and the reason, and no further
// page. An error reaching here is shown, and after an error the program takes
// its quit path. One run at a time: while a run window exists, a further run
// starts nothing.
void DoQuestionnaire(qDoc* doc, qint32 section, bool testMode);

// Whether a run's window exists, from the start of a run until it has ended.
bool RunInProgress();

// Ends the run in progress for the program's way out: its window closes, its
// data file is written once more, and once the run has returned to whoever
// started it the program takes its quit path as File > Quit does (which asks
// about every unsaved editor document). False when no run is in progress.
bool LeaveRunToQuit();

} // namespace QuestionnaireUtils
