#pragma once

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "framework/FolderItem.h"
#include "framework/TextFile.h"

namespace testsupport {

// Gives an entry the modification time it had ageSeconds ago (a link itself,
// not what it leads to).
inline void Age(const framework::FolderItem& entry, qint64 ageSeconds) {
    const time_t then = ::time(nullptr) - static_cast<time_t>(ageSeconds);
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(entry.Path()).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << entry.Path().toStdString();
}

// What a write of file that a crash cut off leaves beside it: the temporary
// file the atomic writer itself made, under the name it gave it, holding part
// of the content, last written ageSeconds ago. Nil when the writer made none.
inline framework::FolderItem TemporaryLeftByACrash(const framework::FolderItem& file, qint64 ageSeconds) {
    const framework::FolderItem folder = file.Parent();
    const QStringList before = folder.ChildNames();
    const framework::FolderItem aside = folder.Child(QStringLiteral("kept aside by the test"));
    framework::FolderItem temporary;
    {
        framework::AtomicFileWriter writer(file);
        writer.Write("part of the cont");
        for (const QString& name : folder.ChildNames())
            if (!before.contains(name)) temporary = folder.Child(name);
        EXPECT_FALSE(temporary.IsNil()) << "no temporary file beside " << file.Path().toStdString();
        if (temporary.IsNil()) return temporary;
        // Out of the writer's reach while it ends as a crash never lets it:
        // removing its temporary file.
        EXPECT_EQ(std::rename(QFile::encodeName(temporary.Path()).constData(), QFile::encodeName(aside.Path()).constData()), 0);
    }
    EXPECT_EQ(std::rename(QFile::encodeName(aside.Path()).constData(), QFile::encodeName(temporary.Path()).constData()), 0);
    Age(temporary, ageSeconds);
    return temporary;
}

} // namespace testsupport
