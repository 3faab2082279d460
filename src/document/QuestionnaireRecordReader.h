#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace framework {
class FileReader;
}

// The records of a questionnaire file, read from its bytes a piece at a time:
// the file's text is never held whole, in bytes or in characters. A record is
// the bytes between two CRs (or the end); a CR byte is part of no other
// character in UTF-8 or MacRoman, so a record is split off before it is
// decoded.
class QuestionnaireRecordReader {
public:
    // Over bytes in memory, which must outlive the reader.
    explicit QuestionnaireRecordReader(QByteArrayView bytes);
    // Over a file, read piece bytes at a time (a record longer than that makes
    // the pieces grow). What reading throws reaches the caller.
    static constexpr qsizetype kPiece = 256 * 1024;
    explicit QuestionnaireRecordReader(framework::FileReader& file, qsizetype piece = kPiece);

    // Whether the bytes begin with prefix (reads as far as it needs to know).
    bool StartsWith(QByteArrayView prefix);
    // The next record's bytes, valid until the next call; false after the last
    // one, which is the text after the last CR (empty when the text ends with CR).
    bool Next(QByteArrayView* record);

private:
    // Reads the next piece of the file after the bytes not yet taken, which move
    // to the front of the buffer first.
    void Fill();

    framework::FileReader* file_ = nullptr;
    qsizetype piece_ = kPiece;
    QByteArray buffer_;
    QByteArrayView bytes_;  // what has been read: [begin_, end_) not yet taken
    qsizetype begin_ = 0, end_ = 0, searched_ = 0;
    bool atEnd_ = false;
    bool done_ = false;
};
