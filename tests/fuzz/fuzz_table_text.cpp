// Table text: any text fills a list, cells and row counts never fail, a list
// filled from a text writes every cell of it back in its place (however wide its
// rows), and a list written out and read into a list of the same design writes
// the same text again.
#include "FuzzSupport.h"

#include "document/DictionaryUtils.h"
#include "framework/ListBoxTable.h"

namespace {

framework::ListBoxTable MakeList(int design) {
    framework::ListBoxTable list(1 + design % 4);
    list.SetSaveHeadings(design & 4);
    list.SetVariableColumnCount(design & 8);
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    if (size < 1) return 0;
    const int design = data[0];
    const QString input = fuzzsupport::Text(data + 1, size - 1);

    const qint32 rows = DictionaryUtils::ListBoxRowCount(input);
    fuzzsupport::Check(rows >= 0, "row count is not negative");
    for (qint32 r = 0; r <= rows + 1 && r < 50; ++r)
        for (qint32 c = 0; c < 5; ++c) (void)DictionaryUtils::ListBoxCell(input, r, c);

    framework::ListBoxTable list = MakeList(design);
    DictionaryUtils::StringToListBox(input, &list);
    const QString written = DictionaryUtils::ListBoxToString(&list);
    // No cell is lost: each row of the input is the start of its row as written
    // (a short row is written padded with empty cells).
    const QStringList inputRows = input.split(QChar(5));
    const QStringList writtenRows = input.isEmpty() ? QStringList() : written.split(QChar(5));
    fuzzsupport::Check(input.isEmpty() || writtenRows.size() == inputRows.size(), "every row is written");
    for (qsizetype r = 0; r < writtenRows.size(); ++r) {
        const QStringList in = inputRows[r].split(QChar(4));
        const QStringList out = writtenRows[r].split(QChar(4));
        fuzzsupport::Check(out.size() >= in.size() && out.mid(0, in.size()) == in, "every cell is written in its place");
    }

    framework::ListBoxTable copy = MakeList(design);
    copy.SetColumnCount(list.ColumnCount());
    DictionaryUtils::StringToListBox(written, &copy);
    const QString again = DictionaryUtils::ListBoxToString(&copy);
    fuzzsupport::Check(again == written, "written table text reads back to the same text");
    fuzzsupport::ForgetMessages();
    return 0;
}
