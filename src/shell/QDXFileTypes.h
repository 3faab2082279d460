#pragma once

#include <QList>
#include <QString>

#include "framework/FileType.h"

// The kinds of file are the framework's FileType.
using FileType = framework::FileType;

// The nine file types of the program. They are made once at start-up, before the
// application object, and stay as they are until the program ends.
namespace QDXFileTypes {

// Creates the nine types and registers them with the framework, so that file
// dialogs know them by name; replaces any earlier ones.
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
// known type, then "All files (*)", joined by ";;". Unknown names are left out.
QString DialogFilter(const QString& typeNames);
// True when a dialog filtered with typeNames offers fileName under one of the
// types' own filters (the first is the one a dialog starts with).
bool Accepts(const QString& typeNames, const QString& fileName);

} // namespace QDXFileTypes
