#pragma once

#include <QString>

// HTML texts of a questionnaire.
namespace HTMLUtils {

// ---- Numeric character references ("&#" + decimal code + ";") -------------

// s with every numeric character reference replaced by its character. A
// reference is read only when its ";" lies within six characters of the "&", so
// at most four characters stand between "&#" and ";"; they are read the way Val
// reads a number (none gives code 0). A code that is negative or no valid
// character (a surrogate, above U+10FFFF) gives U+FFFD. Anything else is copied.
QString html_to_unicode(const QString& s);

// s with every character above 127 and each of <>~{}[]`_;%–—/$&# written as a
// reference of at least four digits ("&#0038;", "&#8364;").
QString unicode_to_html(const QString& s);

} // namespace HTMLUtils
