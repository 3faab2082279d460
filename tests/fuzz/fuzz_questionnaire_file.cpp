// The questionnaire file: any bytes load without a crash or a hang, and what the
// program writes of the result loads back complete, without a word of damage;
// soon writing and reading again changes nothing.
#include "FuzzSupport.h"

#include <QTemporaryDir>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/FolderItem.h"
#include "framework/TextFile.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    static QTemporaryDir dir;
    const framework::FolderItem folder(dir.path());
    const framework::FolderItem form = folder.Child(QStringLiteral("form.qdx"));

    framework::WriteBytesAtomically(form, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    qDoc first(folder);
    const QString written = first.AsString();
    // The bytes saved are the text in UTF-8, whether settings are copied from the
    // file read or written anew.
    fuzzsupport::Check(first.AsUtf8() == written.toUtf8(), "saved bytes are the text");
    fuzzsupport::ForgetMessages();

    framework::WriteTextAtomically(form, written);
    qDoc second(folder);
    fuzzsupport::Check(framework::TestMessages().Requests().isEmpty(), "written text loads without a message");
    fuzzsupport::Check(!second.FileDamaged() && !second.Dirty, "written text loads complete");
    fuzzsupport::Check(Layout(second) == Layout(first), "sections and items survive writing");
    fuzzsupport::Check(second.AsUtf8() == second.AsString().toUtf8(), "saved bytes are the text read back");

    // The entry of the empty key, which every blank line between entries stores,
    // takes one more round to settle in its place among the settings.
    framework::WriteTextAtomically(form, second.AsString());
    qDoc third(folder);
    const QString settled = third.AsString();
    framework::WriteTextAtomically(form, settled);
    qDoc fourth(folder);
    fuzzsupport::Check(fourth.AsString() == settled, "writing and reading again changes nothing");
    fuzzsupport::Check(Layout(fourth) == Layout(first), "sections and items stay");
    fuzzsupport::ForgetMessages();
    return 0;
}
