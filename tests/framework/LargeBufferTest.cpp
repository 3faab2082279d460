#include <gtest/gtest.h>

#include "framework/LargeBuffer.h"

using framework::LargeBuffer;

namespace {

// Room of any size is there to be filled whole, and its bytes are read back as
// written without a copy; large room is mapped memory.
TEST(LargeBufferTest, RoomOfEverySizeIsFilledAndReadBackWithoutACopy) {
    const struct {
        qsizetype size;
        bool mapped;
    } cases[] = {
        {0, false}, {1, false}, {LargeBuffer::kMappedFrom - 1, false}, {LargeBuffer::kMappedFrom, true},
        {qsizetype(8) << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        LargeBuffer room(c.size);
        EXPECT_EQ(room.Size(), c.size);
        EXPECT_EQ(room.Mapped(), c.mapped);
        for (qsizetype i = 0; i < c.size; ++i) room.Data()[i] = char('a' + i % 26);
        const QByteArray bytes = room.Bytes();
        ASSERT_EQ(bytes.size(), c.size);
        if (c.size > 0) {
            EXPECT_EQ(bytes.constData(), room.Data());
            EXPECT_EQ(bytes.front(), 'a');
            EXPECT_EQ(bytes.back(), char('a' + (c.size - 1) % 26));
        }
        QByteArray expected(c.size, Qt::Uninitialized);
        for (qsizetype i = 0; i < c.size; ++i) expected[i] = char('a' + i % 26);
        EXPECT_TRUE(bytes == expected);
    }
}

} // namespace
