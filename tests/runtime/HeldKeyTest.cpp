// A key held down on a real X display is recorded once, whatever the X server
// and Qt make of its repeats. The test starts an X server of its own (Xvfb),
// shows a page that records the key "j" in a child process (held_key) and holds
// the key down with xdotool, as a person holds it. Without Xvfb or xdotool it
// skips itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "support/XServer.h"

TEST(HeldKeyTest, AKeyHeldDownOnARealDisplayIsRecordedOncePerPress) {
    testsupport::XServer server;
    if (QString why; !server.Start(&why)) GTEST_SKIP() << why.toStdString();
    const QProcessEnvironment& environment = server.Environment();

    testsupport::ChildProcess page;
    page.setProcessEnvironment(environment);
    page.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    page.start(QStringLiteral(QUANDRIX_HELD_KEY), QStringList());
    ASSERT_TRUE(page.waitForStarted(10000));
    ASSERT_EQ(page.Line(), "ready");

    const auto xdo = [&](const char* action) {
        ASSERT_TRUE(server.Xdotool({QString::fromLatin1(action), QStringLiteral("j")})) << action;
    };
    // Three times the key held down for two seconds, well past the server's
    // delay before it repeats a key; after each, the page's report.
    int presses = 0;
    for (int hold = 1; hold <= 3; ++hold) {
        SCOPED_TRACE(testing::Message() << "hold " << hold);
        xdo("keydown");
        QThread::msleep(2000);  // the key held down, as long as a person holds it
        xdo("keyup");
        page.write("report\n");
        const QByteArray pressesLine = page.Line();
        const QByteArray entry = page.Line();
        ASSERT_TRUE(pressesLine.startsWith("presses ")) << pressesLine.toStdString();
        // The server sent the key many times over: it was repeated.
        const int sent = pressesLine.mid(8).toInt();
        EXPECT_GE(sent - presses, 5);
        presses = sent;
        // And the page recorded one press for each hold.
        ASSERT_TRUE(entry.startsWith("entry ")) << entry.toStdString();
        const QString records = QString::fromUtf8(entry.mid(6));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A=(j:[0-9]+\\.[0-9]{6};){%1}\\z").arg(hold))
                        .match(records)
                        .hasMatch())
            << records.toStdString();
    }
    // Its input ended, the page ends (a leak checker may still add its own
    // exit status).
    page.closeWriteChannel();
    EXPECT_TRUE(page.waitForFinished(60000));
    EXPECT_EQ(page.exitStatus(), QProcess::NormalExit);
}
