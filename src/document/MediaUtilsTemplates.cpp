// HTML templates: pages with "%Key%" placeholders, kept in the "Templates" folder.

#include "document/MediaUtils.h"
#include "framework/Strings.h"

namespace MediaUtils {

QString LoadTemplate(const QString& name, framework::Report& report) {
    return LoadTemplate(name, framework::FolderItem::TemplatesFolder(), report);
}

QString LoadTemplate(const QString& name, const framework::FolderItem& folder, framework::Report& report) {
    const QString heading = QStringLiteral("LoadTemplate failed.");
    if (folder.IsNil()) {
        report.Error(heading, QStringLiteral("MediaUtils LoadTemplate nil folderitem."));
        return QString();
    }
    if (!folder.Exists() || !folder.IsDirectory()) {
        report.Error(heading, QStringLiteral("MediaUtils LoadTemplate: folder does not exist. "));
        return QString();
    }
    // Child refuses a name that would reach outside the folder; LoadText gives ""
    // for that and for a missing file alike.
    const framework::FolderItem file = folder.Child(name);
    if (file.IsNil()) return QString();
    return LoadText(file, TextEncoding::UTF8);
}

void ReplaceInTemplate(QString& t, const QString& key, const QString& value) {
    t = framework::ReplaceAll(t, QStringLiteral("%") + key + QStringLiteral("%"), value);
}

} // namespace MediaUtils
