#pragma once

#include <QString>

class qDoc;
class StructureList;

// The editor window's run, test and data commands: test runs of the selected
// section or of the whole questionnaire, the participants' run, the data viewer
// on the document folder's "Test Data" or "Data", and clearing the test data.
// They work on the document as it stands in memory, unsaved changes included,
// and never change it: no rebuild of the list, no undo snapshot, no change
// mark. A run returns once it has ended.
//
// The commands hold the window's document pointer by reference (the window may
// replace its document) and read the selection afresh at every call.
class RunCommands {
public:
    RunCommands(qDoc*& doc, const StructureList& list);

    // A test run of the section of the current row (the section that holds it,
    // for an item row); with no row selected, "No Section Selected" and no run.
    void TestSection();
    // Test Section of the menu is offered while a single section row is selected.
    bool CanTestSection() const;
    // A test run of the whole questionnaire; its data go to "Test Data".
    void TestAll();
    // The participants' run, full screen; its data go to "Data".
    void RunQuestionnaire();
    // The data viewer on the document folder's "Test Data", its "Data", or the
    // sessions of "Data" completed online; "No Data Found" when there is none.
    void ViewTestData();
    void ViewActualData();
    void ViewCompletedWebData();

    // Empties "Test Data" without asking: every entry in it (files, folders
    // with what they hold, links as links) goes to the trash; the folder itself
    // stays. Nothing happens when "Test Data" is missing, is not a folder, or is
    // a link (it could lead anywhere). Entries that could not be moved are named
    // afterwards. "Data" is never touched.
    void ClearData();

    // The data folders' names in the document folder.
    static const QString kTestData;
    static const QString kData;

private:
    qDoc*& doc_;
    const StructureList& list_;
};
