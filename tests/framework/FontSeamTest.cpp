/*
 * Checks that a test list of font families replaces the system's list until cleared, that even an
 * empty test list does so, and that clearing brings back QFontDatabase's families.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "framework/FontSeam.h"
#include "support/TestSupport.h"

using namespace framework;

TEST(InstalledFonts, ATestListStandsInForTheSystemsUntilCleared) {
    SetInstalledFontsForTesting({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(InstalledFonts(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    SetInstalledFontsForTesting({});
    EXPECT_TRUE(InstalledFonts().isEmpty()); // an empty list is a list too, not the system's
    ClearInstalledFontsForTesting();
    EXPECT_EQ(InstalledFonts(), QFontDatabase::families());
}
