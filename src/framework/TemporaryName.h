#pragma once

#include <QString>
#include <QStringView>

// The hidden names under which files are written before they take their own.
namespace framework {

// A temporary name is ".<name>.<random>.tmp": the name of the file it is
// written for, and a random part of exactly kTemporaryRandomLength of the
// characters 0-9 and a-z. Hidden and ending in ".tmp", it never looks like a
// data file; and since nothing but a name of exactly that form is taken for
// one, a user's own ".results.txt.old.tmp" or ".notes.txt.backup.tmp" is not.
inline constexpr qsizetype kTemporaryRandomLength = 12;

// A fresh temporary name for the file called name (a name, not a path), its
// random part drawn anew at every call.
QString TemporaryName(QStringView name);

// The path of a fresh temporary entry beside the file at target: the same
// folder, under a TemporaryName of the file's name.
QString TemporarySibling(const QString& target);

// The name of the file a temporary name was made for: "form.qdx" for
// ".form.qdx.k3x9a0q7m2zt.tmp"; "" for any other name.
QString TemporaryFileTarget(const QString& entryName);

} // namespace framework
