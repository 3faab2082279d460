#pragma once

// Files that cannot be written, as a person meets them: a full disk (a small
// file system of the test's own, filled up), a file-size limit (ulimit -f) and
// a folder this user may not write to, with the reason the program's messages
// give for each.

#include <QDir>
#include <QFile>
#include <QString>

#include <optional>
#include <string>

#include "support/FileSizeLimit.h"
#include "support/PermissionBits.h"
#include "support/SmallDisk.h"

namespace testsupport {

enum class WriteFailure { DiskFull, SizeLimit, NoPermission };

struct WriteFailureCase {
    const char* name;
    WriteFailure failure;
    const char* reason;  // as the program's messages give it
};

inline constexpr WriteFailureCase kWriteFailures[] = {
    {"a full disk", WriteFailure::DiskFull, "the disk is full"},
    {"a file-size limit", WriteFailure::SizeLimit, "the file would be larger than this system allows"},
    {"a folder this user may not write to", WriteFailure::NoPermission, "this user may not write there"},
};

// Writes that fail as failure says. The test puts its files below place (made
// here; for a full disk a small disk is mounted there) and calls Fail with
// the folder the file is written into; from then on writes there fail, until
// Restore or the end of its life. Ready() is false, with Why(), when the
// failure cannot be had here (the test then skips the case).
class FailingWrites {
public:
    FailingWrites(WriteFailure failure, const QString& place) : failure_(failure) {
        QDir().mkpath(place);
        if (failure == WriteFailure::DiskFull) {
            disk_.emplace(place);
            if (!disk_->Mounted()) why_ = disk_->Why();
        }
    }
    ~FailingWrites() { Restore(); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    bool Ready() const { return why_.empty(); }
    const std::string& Why() const { return why_; }

    void Fail(const QString& folder) {
        switch (failure_) {
        case WriteFailure::DiskFull:
            disk_->Fill();
            break;
        case WriteFailure::SizeLimit:
            // No file grows past 16 bytes; the signal the limit sends is ignored.
            limit_.emplace(16);
            if (!limit_->Held()) why_ = "no file-size limit could be set";
            break;
        case WriteFailure::NoPermission:
            folder_ = folder;
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // Root too is held to the folder's permission bits.
            bits_.emplace();
            if (PermissionBits::CanCreateIn(folder)) why_ = "this user may write anyway";
            break;
        }
    }

    void Restore() {
        limit_.reset();
        bits_.reset();
        if (!folder_.isEmpty())
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder_.clear();
        if (disk_ && disk_->Mounted()) disk_->Free();
    }

private:
    WriteFailure failure_;
    std::optional<SmallDisk> disk_;
    std::optional<FileSizeLimit> limit_;
    std::optional<PermissionBits> bits_;
    QString folder_;
    std::string why_;
};

} // namespace testsupport
