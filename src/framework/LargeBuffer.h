#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace framework {

// Room for a given number of bytes, to be filled at once (by several threads,
// say) and then read or written as a QByteArray. Room of kMappedFrom bytes or
// more is memory mapped with all its pages made at once, far quicker to fill
// than memory whose pages are made one by one as they are first written; less,
// or room the system will not map, is an ordinary QByteArray. What the room
// holds at first is unspecified.
class LargeBuffer {
public:
    static constexpr qsizetype kMappedFrom = qsizetype(1) << 20;  // 1 MB

    explicit LargeBuffer(qsizetype size);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* Data() { return data_; }
    qsizetype Size() const { return size_; }
    // Whether the room is mapped memory.
    bool Mapped() const { return mapped_ != nullptr; }
    // The bytes, not copied: valid while the buffer lives.
    QByteArray Bytes() const;

private:
    qsizetype size_ = 0;
    void* mapped_ = nullptr;
    QByteArray array_;
    char* data_ = nullptr;
};

} // namespace framework
