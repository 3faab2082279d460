#pragma once

#include <QDateTime>
#include <QString>

#include "framework/FolderItem.h"

// Files and folders of a questionnaire document.
namespace FileUtils {

// ---- Time stamps ------------------------------------------------------------

// Year, month, day, hour (0-23), minute and second of time joined by "_",
// without leading zeros: 5 March 2007 09:04:30 gives "2007_3_5_9_4_30".
QString DateString(const QDateTime& time);

// The stamp of the present local time, as the program's clock tells it.
QString DateString();

// ---- Folder trees -----------------------------------------------------------

// Deletes the folder f with everything in it. Links are deleted as entries; what
// they lead to is never entered or deleted. A nil, missing or plain-file f is
// left alone. Entries that cannot be deleted are skipped; true when f is gone.
bool KillFolder(const framework::FolderItem& f);

} // namespace FileUtils
