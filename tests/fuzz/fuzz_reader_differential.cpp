// The settings reader and the questionnaire-file loader, with all their fast
// paths, against the plain reader of ReferenceReader.h: on every input they read
// the same entries in the same order, leave out the same records for the same
// reasons, build the same sections and items, and write the same text.
#include "FuzzSupport.h"
#include "ReferenceReader.h"

#include <QTemporaryDir>

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/MessageSeam.h"
#include "framework/Report.h"

namespace {

using fuzzsupport::Check;

reference::Entries EntriesOf(const framework::Dictionary& d) {
    reference::Entries entries;
    for (int i = 0; i < d.Count(); ++i) entries.push_back({d.KeyView(i).toString(), d.ValueView(i).toString()});
    return entries;
}

framework::DictionaryPtr DictionaryOf(const reference::Entries& entries) {
    framework::DictionaryPtr d = framework::NewDictionary();
    for (const reference::Entry& e : entries) d->SetValue(e.key, e.value);
    return d;
}

// The settings reader on text, alone and as a record inside a larger text, with
// and without a pattern of keys to follow.
void CompareSettings(const QString& text) {
    const reference::Entries expected = reference::ReadSettings(text);
    const framework::DictionaryPtr read = DictionaryUtils::StringToDictionary(text);
    Check(EntriesOf(*read) == expected, "settings text reads as the reference reads it");
    Check(DictionaryUtils::DictionaryToString(read) == reference::WriteSettings(expected),
          "settings read write as the reference writes them");

    // As the body of a record: it ends at the first CR.
    const qsizetype cr = text.indexOf(u'\r');
    const QString body = cr < 0 ? text : text.left(cr);
    const reference::Entries expectedBody = reference::ReadSettings(body);
    auto shared = std::make_shared<framework::SharedDictionaryText>();
    shared->text = QStringLiteral("ITEM=") + text + u'\r' + text;
    const framework::DictionaryPtr plain = DictionaryOf(expectedBody);
    const framework::DictionaryPtr readBody = DictionaryUtils::StringToDictionary(shared, 5, body.size());
    const framework::Dictionary* const likes[] = {nullptr, plain.get(), read.get(), readBody.get()};
    for (const framework::Dictionary* like : likes) {
        qsizetype end = -1;
        const framework::DictionaryPtr record = DictionaryUtils::ReadSettingsRecord(shared, 5, &end, like);
        Check(end == 5 + body.size(), "a record ends at its CR");
        Check(EntriesOf(*record) == expectedBody, "a record reads as the reference reads it");
        Check(DictionaryUtils::DictionaryToString(record) == reference::WriteSettings(expectedBody),
              "a record writes as the reference writes it");
    }
}

// The loader on the bytes of a file, against the reference; returns the text the
// document writes.
QString CompareLoad(const framework::FolderItem& emptyFolder, const QByteArray& bytes) {
    const reference::File expected = reference::ReadFile(bytes);
    qDoc doc(emptyFolder);  // no "form.qdx" there: a document without settings or sections
    framework::Report report;
    const bool complete = doc.LoadFromBytes(bytes, QStringLiteral("form.qdx"), report);

    // The message names every record left out, one a line.
    QString skipped;
    for (const framework::Notice& notice : report.Notices())
        if (notice.heading == QLatin1String("Damaged questionnaire file.")) skipped = notice.message;
    const QString expectedSkipped =
        expected.skipped.isEmpty() ? QString()
                                   : QStringLiteral("These parts of “form.qdx” could not be read and were left out:\n")
                                         + expected.skipped.join(u'\n');
    Check(skipped == expectedSkipped, "the same records are left out for the same reasons");
    Check(complete == expected.skipped.isEmpty(), "a load is complete when nothing was left out");
    Check(doc.FileDamaged() == !complete, "a document that left records out is marked damaged");

    Check(EntriesOf(*doc.Settings) == expected.form, "the document settings are the FORM record's");
    Check(doc.Sections.size() == qsizetype(expected.sections.size()), "the same number of sections");
    const bool* focus = nullptr;
    int focused = 0;
    for (size_t s = 0; s < expected.sections.size() && s < size_t(doc.Sections.size()); ++s) {
        const qSection& section = *doc.Sections[qsizetype(s)];
        const reference::Section& want = expected.sections[s];
        Check(EntriesOf(*section.GetSettings()) == want.settings, "a section's settings are its record's");
        Check(section.Title == reference::Lookup(want.settings, QStringLiteral("SectionName")),
              "a section's title is its stored name");
        Check(DictionaryUtils::DictionaryToString(section.GetSettings()) == reference::WriteSettings(want.settings),
              "a section's settings write as the reference writes them");
        Check(section.Items.size() == qsizetype(want.items.size()), "the same number of items in a section");
        focused += section.Focus ? 1 : 0;
        focus = &section.Focus;
        for (size_t i = 0; i < want.items.size() && i < size_t(section.Items.size()); ++i) {
            const qItem& item = *section.Items[qsizetype(i)];
            const reference::Entries& settings = want.items[i];
            Check(EntriesOf(*item.GetSettings()) == settings, "an item's settings are its record's");
            Check(item.ItemType == reference::Lookup(settings, QStringLiteral("ItemType")), "an item's kind is stored");
            const bool records = reference::Lookup(settings, QStringLiteral("RecordResponse"))
                                     .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            Check(item.ColumnName == (records ? reference::Lookup(settings, QStringLiteral("ColumnName")) : QString()),
                  "an item's column name is stored when it records a response");
            Check(DictionaryUtils::DictionaryToString(item.GetSettings()) == reference::WriteSettings(settings),
                  "an item's settings write as the reference writes them");
            focused += item.Focus ? 1 : 0;
            focus = &item.Focus;
        }
    }
    Check(focus == nullptr ? focused == 0 : (*focus && focused == 1),
          "the object of the last record built holds the focus");

    const QString written = doc.AsString();
    Check(written == reference::WriteFile(expected, doc.GetUndoCurrent()),
          "the document writes as the reference writes it");
    Check(doc.AsUtf8() == written.toUtf8(), "the saved bytes are the text in UTF-8");
    fuzzsupport::ForgetMessages();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    static QTemporaryDir dir;
    const framework::FolderItem folder(dir.path());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    CompareSettings(fuzzsupport::Text(data, size));
    // The input as a file; then what the program writes of it, which must load
    // complete and again as the reference reads it.
    const QString written = CompareLoad(folder, bytes);
    const QByteArray writtenBytes = written.toUtf8();
    CompareLoad(folder, writtenBytes);
    Check(reference::ReadFile(writtenBytes).skipped.isEmpty(), "what the program writes loads complete");
    return 0;
}
