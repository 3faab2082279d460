#include "runtime/SessionData.h"

#include <QFile>
#include <QLatin1StringView>
#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "document/FileUtils.h"
#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "framework/Clock.h"
#include "framework/Random.h"
#include "framework/Report.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"

using framework::FolderItem;
using framework::RuntimeException;

namespace {

// A folder itself, not a link to one.
bool IsRealFolder(const FolderItem& item) { return !item.IsLink() && item.IsDirectory(); }

// A key or a choice as written: a TAB, CR or LF would break the file's columns or
// lines, so each becomes a space.
QString FieldText(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return out;
}

// The data folder of the document, made when missing; throws when there is
// something else of that name or it cannot be made.
FolderItem DataFolder(const FolderItem& folder) {
    if (!folder.Exists() && !folder.IsLink()) folder.CreateAsFolderOrThrow();
    // A link (even to a folder), a file, a pipe or a device of that name is not
    // used: the data would go somewhere other than the questionnaire's folder.
    if (!IsRealFolder(folder))
        throw RuntimeException(QStringLiteral("its name is taken by something other than a folder"));
    return folder;
}

} // namespace

QString SessionData::DataFolderName(bool testMode) {
    return testMode ? QStringLiteral("Test Data") : QStringLiteral("Data");
}

QString SessionData::FileName(const QDateTime& time, double r) {
    // The fraction is cut off, so a draw just below 1 gives 9999, never 10000. The
    // small allowance keeps a draw such as 0.0003, whose product comes out a hair
    // below 3, at the digits it is written with.
    double scaled = std::floor(r * 10000.0 + 1e-9);
    if (!(scaled >= 0)) scaled = 0;  // also a NaN
    const int digits = static_cast<int>(std::min(scaled, 9999.0));
    return FileUtils::DateString(time) + QLatin1Char('_') + QStringLiteral("%1").arg(digits, 4, 10, QLatin1Char('0')) +
           QStringLiteral(".txt");
}

bool SessionData::IsDataFileName(const QString& name) {
    // year_month_day_hour_minute_second_digits.txt
    static const QRegularExpression pattern(
        QStringLiteral("\\A[0-9]{1,9}_[0-9]{1,2}_[0-9]{1,2}_[0-9]{1,2}_[0-9]{1,2}_[0-9]{1,2}_[0-9]{4}\\.txt\\z"));
    return pattern.match(name).hasMatch();
}

FolderItem SessionData::ChooseDataFile(const FolderItem& dataFolder) {
    const FolderItem folder = DataFolder(dataFolder);
    framework::RemoveStaleTemporaryFiles(folder, IsDataFileName);
    for (int draw = 0; draw < kMaxNameDraws; ++draw) {
        const FolderItem candidate =
            folder.Child(FileName(framework::Clock::Get().Now(), framework::Random::Get().Number()));
        // Made here and now, only when nothing of that name exists (not even a
        // link), so that no other run writing into the same folder can take it;
        // made whole, with its three lines, so that a run cut off at any moment
        // leaves a complete file.
        if (framework::CreateFileAtomically(candidate, Content(framework::Dictionary()))) return candidate;
    }
    throw RuntimeException(QStringLiteral("every name drawn for a new file was taken"));
}

void SessionData::SetupDataFile(const qDoc& doc, bool testMode) {
    if (!dataFile_.IsNil()) return;
    const FolderItem folder = doc.location.IsNil() ? FolderItem() : doc.location.Child(DataFolderName(testMode));
    if (folder.IsNil())
        throw RuntimeException(QStringLiteral("No data file can be made: the questionnaire has no folder."));
    try {
        dataFile_ = ChooseDataFile(folder);
    } catch (const std::exception& e) {
        throw RuntimeException(QStringLiteral("No data file can be made in the folder “%1”: %2.")
                                   .arg(folder.Path(), framework::ReasonText(e)));
    }
}

QByteArray SessionData::Content(const framework::Dictionary& results) {
    const int count = results.Count();
    QString columns = QStringLiteral("Columns:");
    QString choices = QStringLiteral("Choices:");
    QString values = QStringLiteral("Values:");
    for (int i = 0; i < count; ++i) {
        const QStringView entry = results.ValueView(i);
        const qsizetype equals = entry.indexOf(u'=');
        columns += QLatin1Char('\t') + FieldText(results.KeyView(i));
        choices += QLatin1Char('\t') + FieldText(equals < 0 ? entry : entry.left(equals));
        values += QLatin1Char('\t');
        if (equals >= 0) values += MediaUtils::EncodeString(entry.mid(equals + 1).toString());
    }
    framework::Utf8Builder out(columns.size() + choices.size() + values.size() + 3);
    out.Append(columns);
    out.AppendAscii(u'\r');
    out.Append(choices);
    out.AppendAscii(u'\r');
    out.Append(values);
    out.AppendAscii(u'\r');
    return out.Take();
}

void SessionData::SaveData(const framework::Dictionary& results, const qDoc& doc, bool testMode) {
    SetupDataFile(doc, testMode);
    try {
        // The folder is looked at again at every save: one replaced by a link
        // since the file was chosen is not written through, and one removed
        // is told as no longer there.
        const FolderItem folder = dataFile_.Parent();
        if (!folder.Exists()) throw framework::FileError(QString(), folder.Path(), ENOENT);
        if (!IsRealFolder(folder))
            throw RuntimeException(QStringLiteral("its folder has been replaced by something other than a folder"));
        framework::WriteBytesAtomically(dataFile_, Content(results));
    } catch (const std::exception& e) {
        throw RuntimeException(QStringLiteral("The data file “%1” could not be written: %2.")
                                   .arg(dataFile_.Path(), framework::ReasonText(e)));
    }
}
