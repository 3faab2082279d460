// The questionnaire file: any bytes load without a crash or a hang, from a
// folder as from memory, and what the program writes of the result loads back
// complete, without a word of damage; soon writing and reading again changes
// nothing.
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/FolderItem.h"
#include "framework/Report.h"

namespace {

QString Layout(const qDoc& doc) {
    QString out;
    for (const qSectionPtr& section : doc.Sections) {
        out += QStringLiteral("[") + section->Title + QStringLiteral("]");
        for (const qItemPtr& item : section->Items)
            out += item->ItemType + QStringLiteral("|") + item->ColumnName + QStringLiteral(";");
    }
    return out;
}

// A document loaded from bytes in memory, as a folder's "form.qdx" would load;
// what the load has to tell goes into report.
std::unique_ptr<qDoc> LoadInMemory(const framework::FolderItem& emptyFolder, const QByteArray& bytes,
                                   framework::Report& report) {
    auto doc = std::make_unique<qDoc>(emptyFolder);  // no "form.qdx" there: nothing to load yet
    doc->LoadFromBytes(bytes, QStringLiteral("form.qdx"), report);
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    static QTemporaryDir dir;
    static const bool made =
        QDir(dir.path()).mkdir(QStringLiteral("Doc")) && QDir(dir.path()).mkdir(QStringLiteral("Empty"));
    fuzzsupport::Check(made, "the folders are made");
    const framework::FolderItem folder = framework::FolderItem(dir.path()).Child(QStringLiteral("Doc"));
    const framework::FolderItem empty = framework::FolderItem(dir.path()).Child(QStringLiteral("Empty"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Through the file once: opening the folder loads what loading the same bytes
    // in memory loads. The input is written plainly, without waiting for the disk.
    QFile file(folder.Child(QStringLiteral("form.qdx")).Path());
    fuzzsupport::Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size(),
                       "the input is written");
    file.close();
    qDoc first(folder);
    const QString written = first.AsString();
    framework::Report told;
    const std::unique_ptr<qDoc> inMemory = LoadInMemory(empty, input, told);
    fuzzsupport::Check(inMemory->AsString() == written, "a folder's file loads as its bytes load in memory");
    fuzzsupport::Check(inMemory->FileDamaged() == first.FileDamaged(), "both loads see the same damage");
    // The bytes saved are the text in UTF-8, whether settings are copied from the
    // file read or written anew.
    fuzzsupport::Check(first.AsUtf8() == written.toUtf8(), "saved bytes are the text");

    // What Save writes, loaded again: the rest is parsing, done in memory.
    framework::Report toldAgain;
    const std::unique_ptr<qDoc> second = LoadInMemory(empty, written.toUtf8(), toldAgain);
    fuzzsupport::Check(toldAgain.IsEmpty(), "written text loads without a message");
    fuzzsupport::Check(!second->FileDamaged() && !second->Dirty, "written text loads complete");
    fuzzsupport::Check(Layout(*second) == Layout(first), "sections and items survive writing");
    fuzzsupport::Check(second->AsUtf8() == second->AsString().toUtf8(), "saved bytes are the text read back");

    // The entry of the empty key, which every blank line between entries stores,
    // takes one more round to settle in its place among the settings.
    const std::unique_ptr<qDoc> third = LoadInMemory(empty, second->AsUtf8(), told);
    const QString settled = third->AsString();
    const std::unique_ptr<qDoc> fourth = LoadInMemory(empty, settled.toUtf8(), told);
    fuzzsupport::Check(fourth->AsString() == settled, "writing and reading again changes nothing");
    fuzzsupport::Check(Layout(*fourth) == Layout(first), "sections and items stay");
    fuzzsupport::ForgetMessages();
    return 0;
}
