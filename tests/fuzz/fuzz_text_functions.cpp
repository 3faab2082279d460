// The text and number functions: any number text, pattern, position and separator
// gives a result without undefined behaviour.
#include "FuzzSupport.h"

#include "framework/Strings.h"

// a and b are signed bytes, from -128 to 127, so negative and zero positions, lengths and field
// numbers reach Mid, Left, Right, InStr and NthField.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    if (size < 4) return 0;
    const int a = static_cast<int8_t>(data[0]);
    const int b = static_cast<int8_t>(data[1]);
    const QString input = fuzzsupport::Text(data + 2, size - 2);
    // Text before the first ';' is the number and the rest the pattern: "1.5;#" gives number "1.5"
    // and pattern "#"; without a ';' the whole text is the number and "0.00" the pattern.
    const qsizetype cut = input.indexOf(QChar(';'));
    const QString number = cut < 0 ? input : input.left(cut);
    const QString pattern = cut < 0 ? QStringLiteral("0.00") : input.mid(cut + 1);

    const double v = framework::Val(number);
    (void)framework::ToInt32(v);
    (void)framework::ToInt64(v);
    (void)framework::Str(v);
    (void)framework::Format(v, pattern);
    (void)framework::Format(static_cast<double>(a) / 7.0, pattern);
    (void)framework::Mid(input, a, b);
    (void)framework::Left(input, a);
    (void)framework::Right(input, b);
    (void)framework::InStr(a, input, pattern);
    // The separator is the pattern's first two characters at most, and may be empty; either way
    // the count must equal the size of the list Fields returns.
    const int fields = framework::CountFields(input, pattern.left(2));
    fuzzsupport::Check(fields == framework::Fields(input, pattern.left(2)).size(), "field counts agree");
    (void)framework::NthField(input, pattern.left(2), b);
    (void)framework::ReplaceAll(input, pattern.left(1), number);
    return 0;
}
