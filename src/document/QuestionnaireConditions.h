#pragma once

#include <QString>

#include "framework/Dictionary.h"

namespace QuestionnaireUtils {

// Whether the section or item whose settings are given takes part in the run,
// given the answers so far. Reads "IncludeOrSkip" ("Skip" skips, anything else
// includes), "OneOrAll" ("One": one met condition is enough, anything else: all
// of them must be met) and "Conditions" (table text: column, operator, value;
// no heading row), each decoded. Met conditions reverse the default inclusion.
// Without results, or without conditions, the default holds. Changes neither
// dictionary. A nil settings dictionary throws NilObjectException.
//
// A row compares the value part of the answer stored under its column (the
// text after the first "="; "" for a column not answered) with its value:
//   "=" / "!="   the answer equals one / none of the values listed in the value,
//                separated by ","; letter case ignored, never numeric. An empty
//                value is a list of one empty value, so "=" with nothing after
//                it asks for an unanswered column.
//   "<" ">" "<=" ">="  numerically when the answer and the value are both plain
//                decimal numbers (IsNumber), otherwise in text order with letter
//                case ignored.
// A row whose operator is none of these six is not met.
bool IncludeConditionally(const framework::DictionaryPtr& results, const framework::DictionaryPtr& settings);

// Whether text, as a whole, is a plain decimal number: an optional "-", one or
// more digits 0-9, optionally "." followed by one or more digits. No blanks,
// "+", exponent, thousands separator or line end.
bool IsNumber(const QString& text);

} // namespace QuestionnaireUtils
