/*
 * Checks FileUtils::DateString, which joins year, month, day, hour, minute and second with
 * underscores and no leading zeros; without an argument it takes the time from the program's
 * clock, which these tests set to a fixed moment so the stamp is exact.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "document/FileUtils.h"
#include "framework/Clock.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

namespace {

TEST(FileTimeStamp, JoinsTheFieldsWithoutLeadingZeros) {
    const struct { QDate date; QTime time; const char* stamp; } cases[] = {
        {{2007, 3, 5}, {9, 4, 30}, "2007_3_5_9_4_30"},
        {{2007, 12, 31}, {0, 0, 0}, "2007_12_31_0_0_0"},
        {{2024, 10, 10}, {23, 59, 59}, "2024_10_10_23_59_59"},
        {{1999, 1, 1}, {12, 0, 7}, "1999_1_1_12_0_7"},
    };
    // For example, 5 March 2007 at 09:04:30 becomes 2007_3_5_9_4_30.
    for (const auto& c : cases) EXPECT_EQ(FileUtils::DateString(QDateTime(c.date, c.time)), c.stamp);
}

class FileTimeStampClock : public testsupport::SeamTest {};

TEST_F(FileTimeStampClock, TakesNowFromTheProgramsClock) {
    framework::VirtualClock& clock = framework::TestClock();
    clock.SetNow(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 30)));
    EXPECT_EQ(FileUtils::DateString(), "2007_3_5_9_4_30");
    EXPECT_EQ(FileUtils::DateString(), "2007_3_5_9_4_30");  // same second, same stamp
    // The stamp stops at seconds, so only a whole second's advance changes it, from 30 to 31.
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(FileUtils::DateString(), "2007_3_5_9_4_31");
}

} // namespace
