#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testsupport {

// A child process, ended (and waited for) when the test ends, however it ends.
struct ChildProcess : QProcess {
    ~ChildProcess() override {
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

// An X server of the test's own (Xvfb) on the first free display, on which a
// child process shows its windows and xdotool presses keys as a person does.
// Ended when the test ends.
class XServer {
public:
    // Starts the server; false, with the reason, when it cannot be had: the
    // test then skips itself. Xvfb and xdotool missing, that is all; a server
    // that does not start fails the test as well.
    bool Start(QString* why) {
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || xdotool_.isEmpty()) {
            *why = QStringLiteral("no X display to press keys on: Xvfb or xdotool is missing");
            return false;
        }
        // The server names its display on its standard output once it takes clients.
        server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        const QByteArray display = server_.waitForStarted(10000) ? server_.Line() : QByteArray();
        if (display.isEmpty()) {
            *why = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
            ADD_FAILURE() << why->toStdString();
            return false;
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return true;
    }

    // What a child process needs to show its windows on this server.
    const QProcessEnvironment& Environment() const { return environment_; }

    // Runs xdotool with arguments ("keydown", "j") on this server; false when it fails.
    bool Xdotool(const QStringList& arguments) const {
        QProcess run;
        run.setProcessEnvironment(environment_);
        run.start(xdotool_, arguments);
        return run.waitForFinished(30000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

private:
    ChildProcess server_;
    QString xdotool_;
    QProcessEnvironment environment_;
};

} // namespace testsupport
