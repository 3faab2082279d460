// The questionnaire file's records split off its bytes a piece at a time, against
// the records of the whole bytes split at once, whatever the size of the pieces.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "document/QuestionnaireRecordReader.h"
#include "framework/FolderItem.h"
#include "framework/TextFile.h"

namespace {

QList<QByteArray> RecordsOf(QuestionnaireRecordReader& reader) {
    QList<QByteArray> records;
    QByteArrayView record;
    while (reader.Next(&record)) records.append(record.toByteArray());
    return records;
}

TEST(QuestionnaireRecordReader, SplitsAFileInPiecesAsTheWholeBytesSplit) {
    // CRs first, last, in a row and between the bytes of longer characters'
    // neighbours; a BOM, a character of each length, and one record far longer
    // than the pieces.
    const QByteArray shapes[] = {
        "",
        "\r",
        "\r\r",
        "no CR at all",
        "FORM=encoding\autf8\nA\a1\n\rSECTION=SectionName\a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\n\r\r",
        "\xEF\xBB\xBFITEM=x\r\xEF\xBB\xBF\r\xE4\xB8\xAD\r\xC3\r\xA9 half characters alone\r",
        "ITEM=" + QByteArray(5000, 'x') + "\xE2\x82\xAC\r" + QByteArray(3, 'y') + "\rlast without CR",
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const framework::FolderItem file(dir.filePath(QStringLiteral("form.qdx")));
    for (const QByteArray& bytes : shapes) {
        framework::WriteBytesAtomically(file, bytes);
        const QList<QByteArray> whole = bytes.split('\r');
        QuestionnaireRecordReader inMemory{QByteArrayView(bytes)};
        EXPECT_EQ(RecordsOf(inMemory), whole);
        for (const qsizetype piece : {1, 2, 3, 5, 7, 16, 19, 20, 64, 4096, 1 << 18}) {
            framework::FileReader reader(file);
            QuestionnaireRecordReader records(reader, piece);
            EXPECT_EQ(records.StartsWith("FORM=encoding\autf8\n"), bytes.startsWith("FORM=encoding\autf8\n"));
            EXPECT_EQ(RecordsOf(records), whole) << "pieces of " << piece << ": " << bytes.left(30).toStdString();
        }
    }
}

} // namespace
