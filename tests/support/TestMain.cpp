#include <QApplication>
#include <gtest/gtest.h>

#include "framework/MediaSeam.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
    // Started again as the check of the media engine: answer and end.
    framework::RunMultimediaProbeIfAsked(argc, argv);
    framework::SelectMediaBackend();
    // Must be set before the application object exists, also when ctest lists the tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::SeamEnvironment);
    return RUN_ALL_TESTS();
}
