#pragma once

#include <QDateTime>
#include <QString>

// Files and folders of a questionnaire document.
namespace FileUtils {

// ---- Time stamps ------------------------------------------------------------

// Year, month, day, hour (0-23), minute and second of time joined by "_",
// without leading zeros: 5 March 2007 09:04:30 gives "2007_3_5_9_4_30".
QString DateString(const QDateTime& time);

// The stamp of the present local time, as the program's clock tells it.
QString DateString();

} // namespace FileUtils
