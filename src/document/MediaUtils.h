#pragma once

#include <QString>

// Stored texts and media assets of a questionnaire document.
namespace MediaUtils {

// ---- Stored-text escaping -------------------------------------------------
// Text typed by the author and every answer value is stored escaped, so that it
// holds no tab, quotation mark or line end:
//   backslash -> "\\"   tab -> "\t"   quotation mark -> "\q"
//   CR LF, lone CR and lone LF -> "\n"

// The escaped form of s.
QString EncodeString(const QString& s);

// The text a stored value stands for: escapes undone in one left-to-right scan
// ("\n" gives CR), then numeric character references ("&#65;") resolved.
QString DecodeString(const QString& s);

} // namespace MediaUtils
