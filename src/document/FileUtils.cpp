#include "document/FileUtils.h"

#include "framework/Clock.h"

namespace FileUtils {

// ---- Time stamps ------------------------------------------------------------

QString DateString(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QStringLiteral("%1_%2_%3_%4_%5_%6")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(clock.hour())
        .arg(clock.minute())
        .arg(clock.second());
}

QString DateString() { return DateString(framework::Clock::Get().Now()); }

} // namespace FileUtils
