#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// A kind of file the program names in its file dialogs: a name that serves as
// the dialog's filter, the file-name extensions it covers ("." and the extension,
// separated by ";") and the classic Mac type and creator codes, which are kept as
// data only ("????" stands for any code).
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;

    // The extensions without their dots, in table order.
    QStringList ExtensionList() const;
    // A file-dialog name filter: the name, then the patterns, "video/quicktime (*.moov *.mov ...)".
    QString NameFilter() const;
    // True when fileName ends in one of the extensions, without regard to case.
    bool Matches(const QString& fileName) const;
};

// The file types the framework knows by name. A file dialog given a list of
// names offers the files of those types.
namespace FileTypes {

// Makes the type known under its name; a type of the same name is replaced.
void Register(const FileType& type);
// Forgets every type.
void Clear();
// The known types in the order they were first registered.
QList<FileType> All();
// The known type of that name, or nullptr (valid until the next Register or Clear).
const FileType* Find(const QString& name);

// The name filter of every file, which each file dialog offers last.
inline constexpr char kAllFilesFilter[] = "All files (*)";

// The file-dialog filter for a list of type names as the callers write them,
// separated by ";" (spaces around the names are ignored): one name filter per
// known type, then kAllFilesFilter, joined by ";;"; the first is the one a dialog
// starts with. Unknown names are left out.
QString DialogFilter(const QString& typeNames);
// True when a dialog filtered with typeNames offers fileName under one of the
// types' own filters.
bool Accepts(const QString& typeNames, const QString& fileName);

} // namespace FileTypes

} // namespace framework
