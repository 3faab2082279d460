#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <thread>

namespace testsupport {

// While it lives, a thread of its own exchanges two names of the file system
// again and again, each exchange one step (renameat2 with RENAME_EXCHANGE), as
// another program beside a folder may: a folder and a link to another place
// trade names, so that whoever goes by the name finds now one, now the other.
// It is made once the first exchange is done, and leaves the two names as they
// were. Failed() tells whether an exchange failed (so that none goes on).
class NameSwapper {
public:
    NameSwapper(const QString& one, const QString& other)
        : one_(QFile::encodeName(one)), other_(QFile::encodeName(other)) {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (!Exchange()) {
                    failed_.store(true);
                    return;
                }
                exchanges_.fetch_add(1);
            }
        });
        while (exchanges_.load() == 0 && !failed_.load()) std::this_thread::yield();
    }
    ~NameSwapper() {
        stop_.store(true);
        thread_.join();
        if (exchanges_.load() % 2 == 1) Exchange();
    }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

    bool Failed() const { return failed_.load(); }

private:
    bool Exchange() const {
        return ::renameat2(AT_FDCWD, one_.constData(), AT_FDCWD, other_.constData(), RENAME_EXCHANGE) == 0;
    }

    const QByteArray one_;
    const QByteArray other_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<long> exchanges_{0};
    std::thread thread_;
};

} // namespace testsupport
