/*
 * Splits bytes into CR-ended records, over one block in memory or over a file read into a growing
 * buffer. Next hands out the view from begin_ up to the next CR. When no CR is found it calls
 * Fill, which moves the untaken bytes to the front, grows the buffer when little room is left and
 * reads more, until the file ends and the remainder becomes the last record.
 */
#include "document/QuestionnaireRecordReader.h"

#include <algorithm>
#include <cstring>

#include "framework/TextFile.h"

QuestionnaireRecordReader::QuestionnaireRecordReader(QByteArrayView bytes)
    : bytes_(bytes), end_(bytes.size()), atEnd_(true) {}

QuestionnaireRecordReader::QuestionnaireRecordReader(framework::FileReader& file, qsizetype piece)
    : file_(&file), piece_(std::max<qsizetype>(piece, 1)) {
    buffer_.resize(piece_);
    bytes_ = QByteArrayView(buffer_.constData(), 0);
}

bool QuestionnaireRecordReader::StartsWith(QByteArrayView prefix) {
    while (!atEnd_ && end_ - begin_ < prefix.size()) Fill();
    return bytes_.sliced(begin_, end_ - begin_).startsWith(prefix);
}

bool QuestionnaireRecordReader::Next(QByteArrayView* record) {
    if (done_) return false;
    for (;;) {
        // searched_ skips bytes already scanned, so a long record is not searched again from its
        // start after each Fill.
        const void* cr = std::memchr(bytes_.data() + searched_, '\r', size_t(end_ - searched_));
        if (cr != nullptr) {
            const qsizetype at = static_cast<const char*>(cr) - bytes_.data();
            *record = bytes_.sliced(begin_, at - begin_);
            begin_ = searched_ = at + 1;
            return true;
        }
        searched_ = end_;
        if (atEnd_) {
            *record = bytes_.sliced(begin_, end_ - begin_);
            begin_ = end_;
            done_ = true;
            return true;
        }
        Fill();
    }
}

void QuestionnaireRecordReader::Fill() {
    if (file_ == nullptr) {
        atEnd_ = true;
        return;
    }
    if (begin_ > 0) {
        const qsizetype kept = end_ - begin_;
        std::memmove(buffer_.data(), buffer_.constData() + begin_, size_t(kept));
        searched_ -= begin_;
        end_ = kept;
        begin_ = 0;
    }
    // A record longer than the room left makes the buffer grow.
    if (buffer_.size() - end_ < std::max<qsizetype>(piece_ / 2, 1))
        buffer_.resize(std::max(buffer_.size() * 2, end_ + piece_));
    const qsizetype n = file_->Read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += n;
    // A read of zero bytes is taken as the end of the file.
    if (n == 0) atEnd_ = true;
    bytes_ = QByteArrayView(buffer_.constData(), end_);
}
