#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Text and number functions with the semantics the program's stored formats were
// written against. Positions and lengths count Unicode code points, from 1.
namespace framework {

// The leading number of a text: optional blanks, an optional sign, digits with an
// optional fraction and exponent; "&h", "&o" and "&b" introduce hexadecimal, octal
// and binary whole numbers. A text that does not begin with a number gives 0.
double Val(const QString& text);

// Whole-number conversions that saturate instead of overflowing: NaN gives 0, values
// beyond the range give its nearest end, fractions are cut towards zero.
qint32 ToInt32(double value);
qint64 ToInt64(double value);
// Val followed by ToInt32.
qint32 ValInt32(const QString& text);

// A number as text with a point as decimal separator, whatever the locale. Whole
// numbers have no fraction ("3"); others carry up to 15 significant digits.
QString Str(double value);
QString Str(qint64 value);
inline QString Str(int value) { return Str(static_cast<qint64>(value)); }

// A number formatted by a pattern: "0" is a digit always written, "#" a digit written
// when significant, "." the decimal point, "," groups thousands, "%" scales by 100,
// "\" quotes the next character, other characters are copied; up to three sections
// separated by ";" give the forms for positive, negative and zero numbers.
// Format(233, "0000") is "0233"; Format(1.5, "0.000000") is "1.500000".
QString Format(double value, const QString& pattern);

// Length in code points.
int Len(const QString& text);
// Code points from 1-based start; length < 0 means to the end.
QString Mid(const QString& text, int start, int length = -1);
QString Left(const QString& text, int count);
QString Right(const QString& text, int count);

// 1-based position of find in text at or after start, 0 when absent or find is empty.
// Letter case is ignored unless cs says otherwise.
int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
inline int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
    return InStr(1, text, find, cs);
}

// Every occurrence of find replaced, left to right, without rescanning replacements.
// Letter case is ignored unless cs says otherwise. An empty find changes nothing.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement,
                   Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Fields of text separated by separator, numbered from 1; empty fields count.
// The empty text has no fields. A field past the last is the empty text.
int CountFields(const QString& text, const QString& separator);
QString NthField(const QString& text, const QString& separator, int n);
// All fields at once (what CountFields and NthField see).
QStringList Fields(const QString& text, const QString& separator);

bool EqualsNoCase(const QString& a, const QString& b);

// The character of a code point, and the code point of a text's first character
// (0 for the empty text). Codes that are no valid character give U+FFFD.
QString Chr(qint64 code);
uint Asc(const QString& text);

} // namespace framework
