// Starting the program a section names, from the questionnaire's folder, each
// time a page of the section is begun.

#include <QDir>
#include <QFileInfo>

#include "document/DictionaryUtils.h"
#include "document/FolderLock.h"
#include "document/StringUtilities.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/FolderItem.h"
#include "framework/Report.h"
#include "framework/Strings.h"
#include "framework/SystemSeam.h"
#include "runtime/QuestionnaireRun.h"

namespace {

const QString kHeading = QStringLiteral("Launch Program has issues");

// The folders the program keeps in a questionnaire's folder: nothing in them is
// ever launched.
bool IsOwnFolder(const QString& name) {
    for (const char* own : {"Data", "Test Data", "Images", "Videos", "Undo Files"})
        if (framework::EqualsNoCase(name, QLatin1String(own))) return true;
    return false;
}

// The questionnaire file and its snapshots, the lock an editor holds on the
// folder, and a file the program is writing under a temporary name beside its
// target.
bool IsOwnFile(const QString& name) {
    return name.endsWith(QLatin1String(".qdx"), Qt::CaseInsensitive) || FolderLock::IsLockFileName(name)
           || (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp")));
}

// The section's program name: its setting with the random variables and the
// cells of the iteration's row filled in, but never a participant's answer, so
// that nothing a participant types can choose what is started.
QString LaunchName(qSection& section, const framework::DictionaryPtr& results) {
    const framework::DictionaryPtr settings = section.GetSettings();
    QString name = DictionaryUtils::GetValueSafely(settings, QStringLiteral("LaunchProgram"));
    if (name.isEmpty()) return name;
    if (results) {
        const framework::DictionaryPtr drawn = framework::NewDictionary();
        for (int i = 0; i < results->Count(); ++i) {
            const QString value = results->ValueAt(i);
            if (value.startsWith(QLatin1String("RANDOM="))) drawn->SetValue(results->Key(i), value);
        }
        name = StringUtilities::InsertVariablesInString(name, drawn, QStringLiteral("<"), QStringLiteral(">"), false);
    }
    const framework::DictionaryPtr row = section.iterationRow();
    if (row && framework::EqualsNoCase(DictionaryUtils::GetValueSafely(settings, QStringLiteral("Iterate")),
                                       QStringLiteral("TRUE")))
        name = StringUtilities::InsertVariablesInString(name, row, QStringLiteral("<"), QStringLiteral(">"), true);
    return name;
}

// Where path lies below root ("" when it does not), as "a/b".
QString Below(const QString& root, const QString& path) {
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) return QString();
    return path.mid(root.size() + 1);
}

// The file an entry of the questionnaire's folder stands for when it may be
// launched: a regular file, or a link to one inside the folder (root, without
// links), that is none of the program's own files. Empty otherwise: a folder, a
// pipe or a device, a link that leads outside or nowhere.
QString Launchable(const framework::FolderItem& entry, const QString& root) {
    if (IsOwnFile(entry.Name())) return QString();
    QString file = entry.Path();
    if (entry.IsLink()) {
        file = QFileInfo(entry.Path()).canonicalFilePath();
        const QString inside = Below(root, file);
        if (inside.isEmpty()) return QString();
        if (IsOwnFolder(inside.section(QLatin1Char('/'), 0, 0)) || IsOwnFile(inside.section(QLatin1Char('/'), -1)))
            return QString();
    }
    const framework::FolderItem target(file);
    if (target.IsLink() || !target.IsFile()) return QString();
    return file;
}

// The subfolder of folder called name (exactly, else without regard to case): a
// folder of its own, not a link, and at the top none of the program's folders.
framework::FolderItem Subfolder(const framework::FolderItem& folder, const QString& name, bool top) {
    const QList<framework::FolderItem> entries = folder.Children();
    for (bool exact : {true, false}) {
        for (const framework::FolderItem& entry : entries) {
            const bool same = exact ? entry.Name() == name : framework::EqualsNoCase(entry.Name(), name);
            if (!same || entry.IsLink() || !entry.IsDirectory() || (top && IsOwnFolder(entry.Name()))) continue;
            return entry;
        }
    }
    return framework::FolderItem();
}

// The file to launch for name in the questionnaire's folder: the first entry, in
// the folder's listing order, whose name is name itself, else the first whose
// name begins with name (letter case ignored), of those that may be launched.
// A name may lead through subfolders ("Tools/viewer"), each named whole. Empty
// when nothing matches.
QString FindProgram(const framework::FolderItem& documentFolder, const QString& name) {
    const QString root = QFileInfo(documentFolder.Path()).canonicalFilePath();
    if (root.isEmpty()) return QString();
    QStringList parts = name.split(QLatin1Char('/'));
    const QString last = parts.takeLast();
    framework::FolderItem folder(root);
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return QString();
        folder = Subfolder(folder, part, folder.Path() == root);
        if (folder.IsNil()) return QString();
    }
    if (last.isEmpty()) return QString();
    const int n = framework::Len(last);
    const QList<framework::FolderItem> entries = folder.Children();
    for (bool exact : {true, false}) {
        for (const framework::FolderItem& entry : entries) {
            const bool matches = exact ? entry.Name() == last
                                       : framework::EqualsNoCase(framework::Left(entry.Name(), n), last);
            if (!matches) continue;
            const QString file = Launchable(entry, root);
            if (!file.isEmpty()) return file;
        }
    }
    return QString();
}

} // namespace

void QuestionnaireRun::LaunchProgram() {
    if (myDoc_ == nullptr || !mySection_) return;
    const QString name = LaunchName(*mySection_, results_);
    if (name.isEmpty()) return;
    const QString file = FindProgram(myDoc_->location, name);
    framework::Report report;
    if (file.isEmpty())
        report.Note(kHeading,
                    QStringLiteral("wndQuestionnaire.LaunchProgram: could not find a program or shortcut named ") + name);
    // A launch that fails is told, and the section is built all the same.
    else if (!framework::SystemSeam::Get().LaunchFile(file))
        report.Note(kHeading, QStringLiteral("wndQuestionnaire.LaunchProgram: could not launch ") + name);
    Tell(report);
}
