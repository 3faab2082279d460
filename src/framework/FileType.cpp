/*
 * Describes file types by a name and a semicolon-separated list of extensions. A process-wide
 * registry holds them, keyed by exact name. Dialog filters and name checks take a
 * semicolon-separated list of type names and resolve each through Find. Names not registered are
 * skipped.
 */
#include "framework/FileType.h"

namespace framework {

QStringList FileType::ExtensionList() const {
    QStringList out;
    for (const QString& part : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        // For example, " .txt ; csv" gives "txt" and "csv": one leading dot is dropped after
        // trimming.
        out.append(trimmed.startsWith(QLatin1Char('.')) ? trimmed.mid(1) : trimmed);
    }
    return out;
}

QString FileType::NameFilter() const {
    QStringList patterns;
    for (const QString& ext : ExtensionList()) patterns.append(QStringLiteral("*.") + ext);
    // For example, Name "Text" with Extensions "txt;log" gives "Text (*.txt *.log)".
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::Matches(const QString& fileName) const {
    for (const QString& ext : ExtensionList())
        if (fileName.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) return true;
    return false;
}

namespace FileTypes {

namespace {

QList<FileType>& Registered() {
    static QList<FileType> types;
    return types;
}

QList<const FileType*> Named(const QString& typeNames) {
    QList<const FileType*> out;
    for (const QString& name : typeNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const FileType* type = Find(name.trimmed())) out.append(type);
    return out;
}

} // namespace

void Register(const FileType& type) {
    for (FileType& known : Registered()) {
        if (known.Name == type.Name) {
            // Registering a name again replaces that type in place, keeping its position in All().
            known = type;
            return;
        }
    }
    Registered().append(type);
}

void Clear() { Registered().clear(); }

QList<FileType> All() { return Registered(); }

const FileType* Find(const QString& name) {
    // The pointer refers into the registry's list, so a later Register that appends, or Clear, can
    // leave it dangling.
    for (const FileType& type : Registered())
        if (type.Name == name) return &type;
    return nullptr;
}

QString DialogFilter(const QString& typeNames) {
    QStringList filters;
    for (const FileType* type : Named(typeNames)) filters.append(type->NameFilter());
    // A file whose name does not tell what it holds can still be chosen.
    filters.append(QString::fromLatin1(kAllFilesFilter));
    return filters.join(QStringLiteral(";;"));
}

bool Accepts(const QString& typeNames, const QString& fileName) {
    for (const FileType* type : Named(typeNames))
        if (type->Matches(fileName)) return true;
    return false;
}

} // namespace FileTypes

} // namespace framework
