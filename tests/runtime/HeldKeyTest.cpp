// A key held down on a real X display is recorded once, whatever the X server
// and Qt make of its repeats. The test starts an X server of its own (Xvfb),
// shows a page that records the key "j" in a child process (held_key) and holds
// the key down with xdotool, as a person holds it. Without Xvfb or xdotool it
// skips itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// A child process, ended (and waited for) when the test ends, however it ends.
struct Child : QProcess {
    ~Child() override {
        if (state() == QProcess::NotRunning) return;
        kill();
        waitForFinished(10000);
    }
    // The next line the child writes, without its line end; empty after 60 s.
    QByteArray Line() {
        while (!canReadLine())
            if (!waitForReadyRead(60000)) return {};
        return readLine().trimmed();
    }
};

} // namespace

TEST(HeldKeyTest, AKeyHeldDownOnARealDisplayIsRecordedOncePerPress) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty()) GTEST_SKIP() << "no X display to hold a key on: Xvfb or xdotool is missing";

    // An X server of the test's own, on the first free display, which it names
    // on its standard output once it takes clients.
    Child server;
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.waitForStarted(10000));
    const QByteArray display = server.Line();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start: " << server.readAllStandardError().toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    Child page;
    page.setProcessEnvironment(environment);
    page.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    page.start(QStringLiteral(QUANDRIX_HELD_KEY), QStringList());
    ASSERT_TRUE(page.waitForStarted(10000));
    ASSERT_EQ(page.Line(), "ready");

    const auto xdo = [&](const char* action) {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(xdotool, {QString::fromLatin1(action), QStringLiteral("j")});
        ASSERT_TRUE(run.waitForFinished(30000));
        ASSERT_EQ(run.exitCode(), 0) << action;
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
