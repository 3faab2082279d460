#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "editor/DataExport.h"
#include "editor/DataTable.h"
#include "framework/FolderItem.h"
#include "framework/Window.h"

class DataViewList;
class RecordModel;
class SessionModel;

// The data viewer: the sessions of one data folder of a questionnaire. The
// upper list holds a row per session (when its file was made, its name); the
// lower one shows the selected session column by column, with a mark per column
// that says whether the column goes into the text export. A click in the
// "Export" column toggles the mark (marks belong to columns, so they hold for
// every session); rows of the lower list may be dragged into another order,
// which the export follows. Data > Export Data writes the marked columns of all
// sessions as TAB-separated text with DOS/Windows or Macintosh line ends.
//
// Nothing in the folder is ever written. Each viewer is opened by the data
// viewer hook of the runtime, shares nothing with other viewers and deletes
// itself when it is closed.
class wndDataView : public framework::Window {
public:
    static const QString kClassName;
    // At most this many skipped files are named in the message after loading.
    static constexpr int kSkippedFilesNamed = 20;
    // Loading shows its progress, with a Cancel button, once it has taken this long.
    static constexpr qint64 kProgressAfterMicroseconds = 500000;

    wndDataView();
    ~wndDataView() override;

    // The folder whose session files are read; set before LoadData.
    framework::FolderItem DataFolder;

    // Opens the viewer on folder: titled after the questionnaire and the data
    // it shows, placed where no other open viewer stands, shown, and loaded.
    void Open(const framework::FolderItem& folder, bool completedOnly);
    // "Data View: " with the questionnaire's folder name and the data folder's
    // ("Data View: Study, Test Data"; of the sessions completed online, "Data
    // View: Study, Data (completed online)"), so that the viewers of the test
    // data and of the real data are told apart.
    static QString TitleFor(const framework::FolderItem& folder, bool completedOnly);
    // Where a new viewer's frame of size goes on screen: the middle, moved
    // down and right by 24 pixels while an open viewer already stands there, and
    // back to the top left corner where the screen ends.
    static QPoint PlaceApart(const QRect& screen, const QSize& size, const QList<QPoint>& taken);

    // Reads the session files of DataFolder (with completedOnly only those
    // whose names end in "_completed.txt"), marks every column for export,
    // names the files that could not be read, and shows the first session. A
    // DataFolder that is a link, or no folder, is not read, and the author is
    // told so.
    void LoadData(bool completedOnly);

    // How loading reports its progress. Empty (the default): a progress dialog
    // after kProgressAfterMicroseconds. Tests put their own here.
    static DataTable::Progress LoadProgressForTesting;

    // ---- the table and the marks
    const DataTable& DataSheet() const { return table_; }
    const std::vector<bool>& Export() const { return export_; }

    // ---- controls and their handlers
    DataViewList* SessionList() const { return sessionList_; }
    DataViewList* RecordView() const { return recordView_; }
    RecordModel& Record() const { return *recordModel_; }
    // Shows the selected session in RecordView; with none selected, nothing changes.
    void SessionList_Change();
    // A press in the "Export" column toggles the mark of that row's column: true.
    bool RecordView_CellClick(int row, int column);

    // ---- export
    // The marked columns in the order of RecordView's rows.
    std::vector<int> MarkedColumns() const;
    // Asks for a file and writes the marked columns of every session to it.
    void ExportTextFile(DataExport::LineEnd lineEnd);
    void _ExportText_Action() { ExportTextFile(DataExport::LineEnd::DosWindows); }
    void _ExportMacText_Action() { ExportTextFile(DataExport::LineEnd::Macintosh); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static framework::WindowDesign Design();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    // Says why the folder was not read, if it was refused; true when it told.
    bool TellRefusedFolder();
    // Names the files that were not taken, if any; true when it told.
    bool TellSkippedFiles();

    DataTable table_;
    std::vector<bool> export_;
    DataViewList* sessionList_ = nullptr;
    DataViewList* recordView_ = nullptr;
    SessionModel* sessionModel_ = nullptr;
    RecordModel* recordModel_ = nullptr;
};
