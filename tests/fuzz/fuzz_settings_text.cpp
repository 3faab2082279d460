// Settings text: reading never fails, and what is written reads back as it was
// (a CR inside a key or value is written as a space; the empty key is the blank
// line between entries), after which writing and reading again changes nothing.
#include "FuzzSupport.h"

#include "document/DictionaryUtils.h"
#include "framework/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    const QString input = fuzzsupport::Text(data, size);
    const framework::DictionaryPtr d = DictionaryUtils::StringToDictionary(input);
    const QString written = DictionaryUtils::DictionaryToString(d);
    fuzzsupport::Check(!written.contains(QChar(13)), "no CR in settings text");
    const framework::DictionaryPtr back = DictionaryUtils::StringToDictionary(written);
    // What the text must give back: every entry with CR written as a space (keys
    // that become equal that way merge, the later value winning).
    framework::Dictionary expected;
    for (int i = 0; i < d->Count(); ++i) {
        QString key = d->Key(i), value = d->ValueAt(i);
        expected.SetValue(key.replace(QChar(13), QChar(' ')), value.replace(QChar(13), QChar(' ')));
        (void)DictionaryUtils::GetValueSafely(d, d->Key(i));
        (void)DictionaryUtils::MatchDictValue(d, d->Key(i), QStringLiteral("TRUE"));
    }
    // The blank lines between entries store the empty key, so its value never survives;
    // nothing reads that key.
    for (int i = 0; i < expected.Count(); ++i) {
        if (expected.Key(i).isEmpty()) continue;
        fuzzsupport::Check(back->HasKey(expected.Key(i)), "every key reads back");
        fuzzsupport::Check(back->Value(expected.Key(i)) == expected.ValueAt(i), "every value reads back");
    }
    const framework::DictionaryPtr again = DictionaryUtils::StringToDictionary(DictionaryUtils::DictionaryToString(back));
    fuzzsupport::Check(*again == *back, "second round trip is stable");
    // Read in place from a larger text, the entries and their text are the same.
    auto shared = std::make_shared<framework::SharedDictionaryText>();
    shared->text = QStringLiteral("ITEM=") + input + QChar(13) + written;
    const framework::DictionaryPtr inPlace = DictionaryUtils::StringToDictionary(shared, 5, input.size());
    const framework::DictionaryPtr writtenInPlace = DictionaryUtils::StringToDictionary(shared, 6 + input.size(), written.size());
    fuzzsupport::Check(*inPlace == *d, "in place reads the same entries");
    fuzzsupport::Check(DictionaryUtils::DictionaryToString(inPlace) == written, "in place writes the same text");
    fuzzsupport::Check(DictionaryUtils::DictionaryToString(writtenInPlace) == DictionaryUtils::DictionaryToString(back),
                       "written text read in place writes the same text");
    // Read as a record of a file with a pattern for its keys (the dictionary it
    // was written from, or the one read from the input), it reads the same, and
    // writes what a copy of its entries writes.
    auto record = std::make_shared<framework::SharedDictionaryText>();
    record->text = written + QChar(13) + input;
    framework::DictionaryPtr copy = framework::NewDictionary();
    for (int i = 0; i < back->Count(); ++i) copy->SetValue(back->Key(i), back->ValueAt(i));
    for (const framework::DictionaryPtr& like : {back, d, copy}) {
        qsizetype end = -1;
        const framework::DictionaryPtr patterned = DictionaryUtils::ReadSettingsRecord(record, 0, &end, like.get());
        fuzzsupport::Check(end == written.size(), "a record ends at its CR");
        fuzzsupport::Check(*patterned == *back, "a pattern changes nothing read");
        fuzzsupport::Check(DictionaryUtils::DictionaryToString(patterned) == DictionaryUtils::DictionaryToString(copy),
                           "a pattern changes nothing written");
    }
    fuzzsupport::ForgetMessages();
    return 0;
}
