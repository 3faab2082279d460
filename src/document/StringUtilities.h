#pragma once

#include <QString>

#include "framework/Dictionary.h"

// Text utilities of the document layer.
namespace StringUtilities {

// ---- Setting variables ------------------------------------------------------

// source with every reference, a name between startDelimiter and endDelimiter
// ("<fruit>"), replaced by the value part of the entry values holds under that
// name: the stored text after its first "=" ("Text=a=b" gives "a=b"; no "="
// gives ""). A name values lacks is removed together with its delimiters when
// removeUnresolved is true, and left as written otherwise. One left-to-right
// pass: inserted values are not scanned again. A nil values, or an empty
// delimiter, returns source unchanged.
QString InsertVariablesInString(const QString& source, const framework::DictionaryPtr& values,
                                const QString& startDelimiter, const QString& endDelimiter,
                                bool removeUnresolved);

} // namespace StringUtilities
