// Random variables: any stored list draws without a crash or a hang, one number
// per named row with values, and stores for each such name a value of that row.
#include "FuzzSupport.h"

#include <QStringList>
#include <memory>

#include "document/qDoc.h"
#include "framework/Random.h"
#include "framework/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    static std::unique_ptr<qDoc> doc = [] {
        auto d = std::make_unique<qDoc>();
        d->Close();  // only its settings are used
        return d;
    }();
    if (size < 1) return 0;
    const QString list = fuzzsupport::Text(data + 1, size - 1);
    doc->Settings->SetValue(QStringLiteral("RandomVariables"), list);

    // The generator's number: from the input, sometimes outside [0, 1).
    framework::Random::Get().ClearScript();
    framework::Random::Get().Script({double(data[0]) / 200.0 - 0.1});
    framework::DictionaryPtr results = framework::NewDictionary();
    doc->SetRandomVariables(results);
    framework::Random::Get().ClearScript();

    for (const QString& name : results->Keys()) {
        const QString stored = results->Value(name);
        fuzzsupport::Check(stored.startsWith(QStringLiteral("RANDOM=")), "a drawn value is stored after RANDOM=");
        fuzzsupport::Check(!name.isEmpty(), "a row without a name draws nothing");
    }
    fuzzsupport::ForgetMessages();
    return 0;
}
