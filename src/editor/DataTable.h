#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "framework/FolderItem.h"

// The sessions of one data folder as one table, for the data viewer to show and
// export. Cell (column, row): row 0 holds the column names, column 0 the session
// file names; row r (from 1) is the r-th session file taken, column c (from 1) the
// c-th distinct column name met over all files. Cell (0, 0) is "Session File".
// Values are held exactly as the files store them, escapes included.
//
// A session file is one whose name has "txt" as its second "."-field. Its text
// (UTF-8, a byte-order mark ignored, MacRoman when it is not valid UTF-8) is split
// into lines at CR, LF or CR LF. When the first TAB-field of line 1 is "Columns:"
// the names are fields 2 and up of line 1 and the values those of line 3 (line 2,
// the choices, is not read); otherwise the names are line 1 and the values line 2.
// Name j takes value field j: a values line with fewer fields leaves the last
// names' cells empty, fields past the last name are not read, and a file without
// a values line still gives a session whose cells are all empty. Names are
// matched without regard to case; the first spelling met heads the column, and
// within a file a name given twice keeps the later value.
//
// Nothing in the folder is ever written. The folder itself is read only when it
// is a folder, not a link to one. Only regular files are read: a link is followed
// only to a regular file inside the folder, and named pipes, devices, folders and
// files larger than kMaxSessionBytes are never opened for reading. An empty file
// is passed over without a word; a file that passes the name test but cannot be
// read (not text, not a regular file, too large) is skipped and listed with its
// reason.
//
// Cells are views into the text of the sessions, kept in a few large blocks, so
// that a table of many thousands of sessions stays small and a list or item view
// can read any cell at once by its indexes.
class DataTable {
public:
    // No session file larger than this is read: a real one holds a few kilobytes.
    static constexpr qint64 kMaxSessionBytes = qint64(64) << 20;  // 64 MB

    struct SkippedFile {
        QString name;
        QString reason;  // a sentence for the author: "It is empty."
    };

    // Called while loading, after each file: how many entries of the folder have
    // been looked at and how many there are. Returning false stops loading.
    using Progress = std::function<bool(int done, int total)>;

    DataTable();

    // Reads every session file of folder, in the order of its listing (by name
    // without regard to case), into a table that replaces this one. With
    // completedOnly only names ending in "_completed.txt" (any case) are read.
    // Returns false when progress stopped it: the table then holds the sessions
    // read before. A folder that is not there, or is refused (FolderRefusal),
    // gives an empty table.
    bool Load(const framework::FolderItem& folder, bool completedOnly = false, const Progress& progress = {});

    // Why the last Load read nothing of its folder although it is there (a link,
    // not a folder, not readable), as a sentence for the author; empty when the
    // folder was read or is not there.
    const QString& FolderRefusal() const { return folderRefusal_; }

    // One more session from a file's name and bytes, as Load takes each file.
    // False, with the reason, when the file is not taken: an empty one ("It is
    // empty.") or one that is not text. It is then not listed among the skipped
    // files; Load does that for the files that are not empty.
    bool AddSession(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr,
                    const QDateTime& created = {});

    // Rows: the names row and one per session. Columns: "Session File" and one
    // per distinct name.
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    int ColumnCount() const { return static_cast<int>(names_.size()); }
    int SessionCount() const { return static_cast<int>(rows_.size()); }

    // The cell's text; empty outside the table and where a session has no value.
    QStringView Cell(int column, int row) const;
    QString CellText(int column, int row) const { return Cell(column, row).toString(); }
    // The name heading a column (row 0).
    const QString& ColumnName(int column) const { return names_.at(column); }
    // The column whose name equals name without regard to case, column 0 never
    // compared; -1 when none does.
    int WhichColumn(const QString& name) const;
    // When a session's file was made (its birth time where the file system keeps
    // one, else its last change); invalid for rows not read from a folder.
    QDateTime Created(int row) const;

    // The files that passed the name test but were not taken, in reading order.
    const std::vector<SkippedFile>& Skipped() const { return skipped_; }

    // True when name has "txt" as its second "."-field (and, with completedOnly,
    // ends in "_completed.txt"), both without regard to case.
    static bool IsSessionFileName(const QString& name, bool completedOnly);

private:
    // Which value field holds each column, shared by the sessions whose files
    // have the same names line.
    struct Layout {
        std::vector<int> fieldOf;  // by column; -1, or past the end: none
    };
    // Room for many small arrays in a few large blocks, which are never moved:
    // the cells of all sessions are held in them. A copy shares the blocks
    // already filled and makes blocks of its own for what it adds.
    template <typename T>
    class Arena {
    public:
        Arena() = default;
        Arena(const Arena& other) : blocks_(other.blocks_) {}
        Arena(Arena&& other) noexcept { *this = std::move(other); }
        Arena& operator=(const Arena& other);
        Arena& operator=(Arena&& other) noexcept;
        // Room for n items, uninitialised.
        T* Take(std::size_t n);
        // Gives back what the last Take left unused past end.
        void GiveBack(T* end);
        // The blocks of other become this one's too.
        void Adopt(Arena&& other);
        void Clear();

    private:
        std::vector<std::shared_ptr<T[]>> blocks_;
        T* at_ = nullptr;
        std::size_t room_ = 0;
        std::size_t next_ = 4096;  // the size of the next block
    };
    struct Session {
        QString fileName;
        const char16_t* text = nullptr;      // the values, without the label of the three-line layout
        const std::uint32_t* ends = nullptr;  // where each field of text ends
        std::uint32_t fields = 0;
        int layout = 0;
        qint64 createdMs = -1;  // ms since the epoch, -1 unknown
    };
    // One session file taken apart, before its columns are known: what a reading
    // thread hands to the table, which adds the sessions in listing order.
    struct Parsed {
        QByteArray names;  // the names line (shared by the files of one names line)
        bool utf8 = true;
        bool threeLines = false;
        const char16_t* text = nullptr;
        const std::uint32_t* ends = nullptr;
        std::uint32_t fields = 0;
    };
    // What became of one file's bytes.
    enum class Outcome { Taken, Empty, Refused };
    // Takes bytes apart into parsed, its text and field ends held in the arenas,
    // or gives the reason it is not taken. lastNames: the names line of the file
    // parsed before, shared when equal.
    static Outcome Parse(QByteArrayView bytes, Parsed* parsed, QByteArray* lastNames, QString* reason,
                      Arena<char16_t>* texts, Arena<std::uint32_t>* ends);
    void AddParsed(const QString& fileName, const Parsed& parsed, qint64 createdMs);

    int AddColumn(QStringView name);
    int LayoutOf(const QByteArray& names, bool utf8, bool threeLines);

    QStringList names_;                 // column 0 is "Session File"
    QHash<QString, int> index_;         // case-folded name -> column (from 1)
    std::vector<Session> rows_;         // row r is rows_[r - 1]
    std::vector<Layout> layouts_;
    QHash<QByteArray, int> layoutIndex_;  // 'u' (UTF-8) or 'm' (MacRoman) and a names line -> layout
    int lastLayout_ = -1;                 // the layout of the last session added
    QByteArray lastNames_;                // and its names line,
    bool lastUtf8_ = true;                // read as UTF-8 or as MacRoman
    std::vector<SkippedFile> skipped_;
    QString folderRefusal_;
    Arena<char16_t> texts_;
    Arena<std::uint32_t> ends_;
};
