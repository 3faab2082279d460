#include "framework/LargeBuffer.h"

#include <sys/mman.h>

namespace framework {

LargeBuffer::LargeBuffer(qsizetype size) : size_(size) {
    if (size >= kMappedFrom) {
        void* at = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (at != MAP_FAILED) {
            mapped_ = at;
            data_ = static_cast<char*>(at);
            return;
        }
    }
    array_.resize(size);
    data_ = array_.data();
}

LargeBuffer::~LargeBuffer() {
    if (mapped_ != nullptr) ::munmap(mapped_, static_cast<size_t>(size_));
}

QByteArray LargeBuffer::Bytes() const {
    return mapped_ != nullptr ? QByteArray::fromRawData(static_cast<const char*>(mapped_), size_) : array_;
}

} // namespace framework
