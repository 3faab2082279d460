#pragma once

#include <QList>
#include <QString>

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

// The nine file types of the program. They are made once at start-up, before the
// application object, and stay as they are until the program ends.
namespace QDXFileTypes {

// Creates and registers the nine types, replacing any earlier ones.
void Initialize();

// The plain-text type, the one type reached directly.
const FileType& TextPlain();

// Every registered type, in the order of creation (Initialize registers them
// if that has not happened yet).
const QList<FileType>& All();
// The registered type of that name, or nullptr.
const FileType* Find(const QString& name);

// The file-dialog filter for a list of type names as the callers write them,
// separated by ";" (spaces around the names are ignored): one name filter per
// known type, joined by ";;". Unknown names are left out.
QString DialogFilter(const QString& typeNames);
// True when a dialog filtered with typeNames offers fileName.
bool Accepts(const QString& typeNames, const QString& fileName);

} // namespace QDXFileTypes
