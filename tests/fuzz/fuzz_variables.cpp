// Setting variables: any text with any results resolves without failing; without
// a dictionary, or keeping unresolved references against an empty one, the text
// comes back unchanged.
#include "FuzzSupport.h"

#include "document/DictionaryUtils.h"
#include "document/StringUtilities.h"
#include "framework/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    const QString input = fuzzsupport::Text(data, size);
    // The part before the first chr(0) is the results as settings text, the rest the source.
    const qsizetype cut = input.indexOf(QChar(0));
    const QString resultsText = cut < 0 ? QString() : input.left(cut);
    const QString source = cut < 0 ? input : input.mid(cut + 1);

    const framework::DictionaryPtr results = DictionaryUtils::StringToDictionary(resultsText);
    (void)StringUtilities::InsertVariablesInString(source, results, QStringLiteral("<"), QStringLiteral(">"), true);
    (void)StringUtilities::InsertVariablesInString(source, results, QStringLiteral("<"), QStringLiteral(">"), false);
    (void)StringUtilities::InsertVariablesInString(source, results, QStringLiteral("[["), QStringLiteral("]]"), true);

    fuzzsupport::Check(StringUtilities::InsertVariablesInString(source, nullptr, QStringLiteral("<"), QStringLiteral(">"), true) == source,
                       "no dictionary leaves the text alone");
    const framework::DictionaryPtr empty = framework::NewDictionary();
    fuzzsupport::Check(StringUtilities::InsertVariablesInString(source, empty, QStringLiteral("<"), QStringLiteral(">"), false) == source,
                       "unresolved references are kept");
    fuzzsupport::ForgetMessages();
    return 0;
}
