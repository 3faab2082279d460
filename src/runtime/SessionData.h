#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"

class qDoc;

// The session data file of one run: the whole results dictionary, rewritten at
// every change of section and at the end of the run. Three lines, each ended by
// a CR, UTF-8 without a byte-order mark:
//   "Columns:" then a TAB and the key of every entry,
//   "Choices:" then a TAB and the choice of every entry (its text before the first "="),
//   "Values:"  then a TAB and the value of every entry (everything after the first
//              "="), escaped with MediaUtils::EncodeString,
// the entries in the dictionary's order on all three lines. The file lives in
// "Data" of the document folder, or "Test Data" for a test run, and is named from
// the time it was chosen and four random digits: "2012_2_3_9_5_7_0421.txt".
//
// The run owns one and calls SaveData at each section build and at the end.
// A failure throws RuntimeException with a message that names the folder or the
// file and the reason in plain words ("the disk is full"); the file keeps its
// last whole content.
class SessionData {
public:
    // How many names are drawn for a new file before giving up: a folder in
    // which that many are taken is not a data folder to write into.
    static constexpr int kMaxNameDraws = 1000;

    // Chooses the run's file when none is chosen yet; otherwise does nothing. The
    // data folder is created when missing. It must be a folder of its own inside
    // the document folder: a link, a file or anything else of that name is
    // refused, so that nothing is written outside the questionnaire's folder.
    // The file is created empty at once, so that no other run takes its name.
    // The temporary files that earlier runs' writes, cut off by a crash, left
    // in the folder go first (those of data files only, and only stale ones).
    // A failure leaves the file unchosen and throws: "No data file can be made
    // in the folder “…/Data”: the disk is full."
    void SetupDataFile(const qDoc& doc, bool testMode);

    // SetupDataFile, then replaces the file's content with Content(results)
    // atomically, in one write. A failure throws SetupDataFile's message, or
    // "The data file “…/Data/2012_2_3_9_5_7_0421.txt” could not be written:
    // the disk is full."; the file keeps what it held.
    void SaveData(const framework::Dictionary& results, const qDoc& doc, bool testMode);

    // The run's file; nil until it has been chosen, then the same for the run.
    const framework::FolderItem& DataFile() const { return dataFile_; }

    // The bytes of a session file holding results. Keys and choices are written
    // as they are, except that a TAB, CR or LF in them becomes a space, so that
    // the file always keeps its three lines and its columns.
    static QByteArray Content(const framework::Dictionary& results);

    // The name of a file chosen at time with the random number r (0 <= r < 1):
    // the time stamp, "_", r * 10000 cut to a whole number (0 to 9999) with at
    // least four digits, ".txt".
    static QString FileName(const QDateTime& time, double r);

    // "Test Data" for a test run, else "Data".
    static QString DataFolderName(bool testMode);

    // Whether name is one FileName makes: the six numbers of the time stamp,
    // the four digits and ".txt".
    static bool IsDataFileName(const QString& name);

private:
    // The chosen file in the data folder, which is made when missing; throws
    // the reason when the folder cannot be used or no name is free.
    static framework::FolderItem ChooseDataFile(const framework::FolderItem& dataFolder);

    framework::FolderItem dataFile_;
};
