/*
 * Reads one data folder's session files into a table, lists its sessions in an upper list, and
 * shows the chosen session's columns in a lower list, with an export mark per column. The
 * constructor builds the controls from Design and binds two models to the shared table; the record
 * model also reads the marks in export_. Open places and shows the window, then LoadData detaches
 * both models, loads the table with a progress callback, reattaches them with every column marked,
 * and reports a refused folder or skipped files. Clicks in the Export column toggle marks, and
 * export writes the marked columns in the record list's row order to a chosen file.
 */
#include "editor/wndDataView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <memory>

#include "editor/DataViewList.h"
#include "editor/DataViewModels.h"
#include "editor/EditorWindows.h"
#include "framework/ChooserSeam.h"
#include "framework/Clock.h"
#include "framework/MenuBar.h"
#include "framework/MenuDispatcher.h"
#include "framework/Report.h"
#include "framework/WindowUtils.h"
#include "shell/QuandrixApp.h"

const QString wndDataView::kClassName = QStringLiteral("wndDataView");

// Empty unless a test sets it; LoadData then falls back to a LoadingProgress dialog.
DataTable::Progress wndDataView::LoadProgressForTesting;

namespace {

const QString kExportData = QStringLiteral("ExportData");
const QString kExportText = QStringLiteral("ExportText");
const QString kExportMacText = QStringLiteral("ExportMacText");
const QString kFileCloseWindow = QStringLiteral("FileCloseWindow");

// Loading's progress: nothing for a quick load; past a moment a dialog with a
// Cancel button, which stops loading.
class LoadingProgress {
public:
    explicit LoadingProgress(QWidget* owner)
        : owner_(owner), start_(framework::Clock::Get().Microseconds()) {}

    // Returns false to stop loading. No dialog is made while the load is done or under
    // kProgressAfterMicroseconds old: a call at 0.3 s shows nothing, while a call at 0.6 s with 10
    // of 40 done makes the dialog. Once made, the dialog is updated on every later call, including
    // the last one.
    bool operator()(int done, int total) {
        if (dialog_ == nullptr) {
            if (done >= total ||
                framework::Clock::Get().Microseconds() - start_ < wndDataView::kProgressAfterMicroseconds)
                return true;
            dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Reading the session files..."),
                                                        QStringLiteral("Cancel"), 0, total, owner_);
            dialog_->setWindowTitle(QStringLiteral("Data View"));
            // The delay is already counted by start_, so the dialog shows at once. It blocks input
            // to every window while loading.
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            // With auto reset off, reaching the maximum does not reset the dialog.
            dialog_->setAutoReset(false);
        }
        // The maximum is set again on each call, so the dialog follows whatever total is reported.
        dialog_->setMaximum(total);
        dialog_->setValue(done);
        return !dialog_->wasCanceled();
    }

private:
    QWidget* owner_;
    qint64 start_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace

framework::WindowDesign wndDataView::Design() {
    framework::WindowDesign design;
    design.kind = framework::WindowKind::Document;
    design.title = QStringLiteral("Data View");
    design.width = 512;
    design.height = 384;
    design.resizable = true;
    design.closeBox = true;
    design.minimizeBox = true;
    design.controls = {
        // First in the keyboard focus order.
        DataViewList::Record(QStringLiteral("RecordView"), {20, 167, 472, 197}, QStringLiteral("1*,3*,60,0"), true,
                             true)
            .Bind(&wndDataView::recordView_)
            .Locks(true, true, true, true),
        DataViewList::Record(QStringLiteral("SessionList"), {20, 14, 472, 141}, QStringLiteral("1*,2*"), false,
                             false)
            .Bind(&wndDataView::sessionList_)
            .Locks(true, true, true, false),
    };
    return design;
}

// The control pointers are set by BindMembers from the Bind entries in Design; they are nullptr
// until then.
wndDataView::wndDataView() : framework::Window(kClassName, Design()) {
    Content()->setMinimumSize(64, 64);
    Content()->setMaximumSize(32000, 32000);
    // The window goes with its closing.
    setAttribute(Qt::WA_DeleteOnClose, true);

    BindMembers(this);
    sessionModel_ = new SessionModel(this);
    // The record model is given export_ itself, which is why LoadData detaches it before clearing
    // the marks.
    recordModel_ = new RecordModel(export_, this);
    sessionModel_->SetTable(&table_);
    recordModel_->SetTable(&table_);
    sessionList_->setModel(sessionModel_);
    recordView_->setModel(recordModel_);
    sessionList_->Change = [this] { SessionList_Change(); };
    recordView_->CellClick = [this](int row, int column) { return RecordView_CellClick(row, column); };

    AddMenuHandlers();
}

wndDataView::~wndDataView() {
    // The lists go before the table they read.
    sessionList_->setModel(nullptr);
    recordView_->setModel(nullptr);
}

// ---- opening ---------------------------------------------------------------------------

void wndDataView::Open(const framework::FolderItem& folder, bool completedOnly) {
    DataFolder = folder;
    SetTitle(TitleFor(folder, completedOnly));
    // The top left corners of the other visible viewers, so a new one does not cover them exactly.
    QList<QPoint> taken;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && dynamic_cast<wndDataView*>(window) != nullptr)
            taken.append(window->pos());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(PlaceApart(screen->availableGeometry(), frameGeometry().size(), taken));
    Show();
    LoadData(completedOnly);
}

QString wndDataView::TitleFor(const framework::FolderItem& folder, bool completedOnly) {
    QString data = folder.Name();
    if (completedOnly) data += QStringLiteral(" (completed online)");
    return QStringLiteral("Data View: %1, %2").arg(folder.Parent().Name(), data);
}

// For a 1920×1080 screen at 0,0 and a 512×384 frame, the middle is (704,348). If that corner is
// taken, the next try is (728,372). A try that would cross the right or bottom edge goes to the
// screen's top left instead.
QPoint wndDataView::PlaceApart(const QRect& screen, const QSize& size, const QList<QPoint>& taken) {
    constexpr int kStep = 24;
    const QPoint middle(screen.left() + std::max(0, (screen.width() - size.width()) / 2),
                        screen.top() + std::max(0, (screen.height() - size.height()) / 2));
    QPoint place = middle;
    // As many tries as there are viewers, and one more, find a free place.
    for (qsizetype tries = 0; tries <= taken.size() && taken.contains(place); ++tries) {
        place += QPoint(kStep, kStep);
        if (place.x() + size.width() > screen.right() + 1 || place.y() + size.height() > screen.bottom() + 1)
            place = screen.topLeft();
    }
    return place;
}

// ---- loading ---------------------------------------------------------------------------

void wndDataView::LoadData(bool completedOnly) {
    // The selection is cleared before the tables are detached.
    sessionList_->SetListIndex(-1);
    // The record list reads the export marks: it is emptied before them.
    recordModel_->SetTable(nullptr);
    export_.clear();
    sessionModel_->SetTable(nullptr);
    {
        // The lists are attached again whatever happens while reading.
        struct Attach {
            wndDataView& w;
            ~Attach() {
                w.export_.assign(static_cast<size_t>(w.table_.ColumnCount()), true);
                w.sessionModel_->SetTable(&w.table_);
                w.recordModel_->SetTable(&w.table_);
            }
        } attach{*this};
        // The dialog is held through a shared_ptr because LoadingProgress owns a unique_ptr and
        // cannot be copied, while the callback object must be. The dialog goes away with the last
        // copy of the callback.
        DataTable::Progress progress = LoadProgressForTesting;
        if (!progress)
            progress = [shown = std::make_shared<LoadingProgress>(this)](int done, int total) { return (*shown)(done, total); };
        table_.Load(DataFolder, completedOnly, progress);
    }
    // Selects the first session row once the models are attached again.
    sessionList_->SetListIndex(0);
    // Because of ||, a refused folder's message is shown and the skipped files are then not named.
    if (TellRefusedFolder() || TellSkippedFiles()) {
        // The note's closing gives the focus back to the window that asked for
        // the viewer; the viewer stays in front.
        raise();
        activateWindow();
    }
}

bool wndDataView::TellRefusedFolder() {
    if (table_.FolderRefusal().isEmpty()) return false;
    WindowUtils::ErrorMsg(QStringLiteral("Data Folder Not Read"),
                          QStringLiteral("The data folder “%1” is not read. %2")
                              .arg(DataFolder.Path(), table_.FolderRefusal()));
    return true;
}

bool wndDataView::TellSkippedFiles() {
    const std::vector<DataTable::SkippedFile>& skipped = table_.Skipped();
    if (skipped.empty()) return false;
    QStringList lines;
    const int count = static_cast<int>(skipped.size());
    // With 25 skipped files, the first 20 are named and "... and 5 more." follows them.
    for (int i = 0; i < count && i < kSkippedFilesNamed; ++i)
        lines.append(QStringLiteral("%1: %2").arg(skipped[static_cast<size_t>(i)].name,
                                                  skipped[static_cast<size_t>(i)].reason));
    if (count > kSkippedFilesNamed) lines.append(QStringLiteral("... and %1 more.").arg(count - kSkippedFilesNamed));
    const QString intro = count == 1 ? QStringLiteral("This file of the data folder could not be read and is not shown:")
                                     : QStringLiteral("These %1 files of the data folder could not be read and are "
                                                      "not shown:")
                                           .arg(count);
    WindowUtils::NoteMsg(QStringLiteral("Some Files Not Read"), intro + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    return true;
}

// ---- showing a session -------------------------------------------------------------------

void wndDataView::SessionList_Change() {
    const int row = sessionList_->ListIndex();
    if (row < 0) return;
    try {
        // Any std::exception from showing a session becomes a message; the row stays selected.
        recordModel_->ShowSession(sessionModel_->Tag(row));
    } catch (const std::exception&) {
        WindowUtils::ErrorMsg(QStringLiteral("Data Refresh Problem"),
                              QStringLiteral("We had some problem displaying the data. Please contact us and we'll "
                                             "try to fix it."));
    }
}

bool wndDataView::RecordView_CellClick(int row, int column) {
    // Returning false for other columns leaves the click to the list's own handling.
    if (column != RecordModel::kExportColumn) return false;
    // The table column shown in this row, which no longer equals the row once rows have been
    // dragged.
    const int k = recordModel_->ColumnOf(row);
    // A row with no column, or one beyond the marks, consumes the click without changing anything.
    if (k < 0 || k >= static_cast<int>(export_.size())) return true;
    export_[static_cast<size_t>(k)] = !export_[static_cast<size_t>(k)];
    // Tells the model that this row's mark changed.
    recordModel_->MarkChanged(row);
    return true;
}

// ---- export ---------------------------------------------------------------------------------

std::vector<int> wndDataView::MarkedColumns() const { return DataExport::MarkedColumns(recordModel_->Columns(), export_); }

void wndDataView::ExportTextFile(DataExport::LineEnd lineEnd) {
    const std::vector<int> columns = MarkedColumns();
    // When no column is marked, the error is shown and no file is asked for.
    if (columns.empty()) {
        WindowUtils::ErrorMsg(QStringLiteral("Nothing To Export"), QStringLiteral("There were no columns marked for export."));
        return;
    }
    const framework::FolderItem file = framework::ChooserSeam::Get().SaveFile(
        QStringLiteral("Export Data"), QStringLiteral("Untitled.txt"), QStringLiteral("text/plain"));
    // A nil item means the file chooser was cancelled; nothing is written.
    if (file.IsNil()) return;
    try {
        // Any exception, of any type, is caught and shown with the file's path and its reason
        // text.
        DataExport::WriteExport(file, table_, columns, lineEnd);
    } catch (...) {
        // The file and why, in the words a run uses for its data file.
        WindowUtils::ErrorMsg(QStringLiteral("Exception"),
                              QStringLiteral("wndDataView.ExportTextFile: problem exporting text to “%1”: %2.")
                                  .arg(file.Path(), framework::ReasonText(std::current_exception())));
    }
}

// ---- menus and closing ----------------------------------------------------------------------

void wndDataView::AddMenuHandlers() {
    // These bindings belong to this window, and each handler returns true.
    framework::MenuBindings& bindings = QuandrixApp::MenuBar().Dispatcher().Window(this);
    bindings.Bind(kExportText, [this](int) {
        _ExportText_Action();
        return true;
    });
    bindings.Bind(kExportMacText, [this](int) {
        _ExportMacText_Action();
        return true;
    });
    bindings.Bind(kFileCloseWindow, [this](int) {
        close();
        return true;
    });
    // The enabler turns on all four entries unconditionally.
    bindings.SetEnabler([this](QWidget*) { Event_EnableMenuItems(); });
}

void wndDataView::Event_EnableMenuItems() {
    EnableMenuItem(kExportData);
    EnableMenuItem(kExportText);
    EnableMenuItem(kExportMacText);
    EnableMenuItem(kFileCloseWindow);
}

void wndDataView::closeEvent(QCloseEvent* event) {
    framework::Window::closeEvent(event);
    // The base class decides whether the close goes ahead. Only an accepted close with an
    // application present asks the application to quit when no window is shown.
    if (!event->isAccepted() || !HasApp()) return;
    // The last window on screen has closed: the program ends as when it quits.
    App().QuitWhenNoWindowShownLater();
}
