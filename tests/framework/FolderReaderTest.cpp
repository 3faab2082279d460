// Reading the files of a folder that may come from someone else: the folder only
// when it is one, regular files only, links only to regular files inside it,
// followed beneath the folder also while another program swaps folders for
// links, nothing larger than the limit, and never a hang on a named pipe.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "framework/FolderItem.h"
#include "framework/FolderReader.h"
#include "support/NameSwapper.h"
#include "support/TestSupport.h"

using framework::FolderItem;
using framework::FolderReader;
using testsupport::Q;
using FileState = FolderReader::FileState;
using FolderState = FolderReader::FolderState;

namespace {

class FolderReaderTest : public ::testing::Test {
protected:
    void TearDown() override { FolderReader::SetWalkForTesting(false); }

    // Runs body once for each way links are followed beneath the folder: by the
    // kernel, and by the walk name by name that kernels without that call use.
    template <typename Body>
    static void EachWay(const Body& body) {
        for (const bool walk : {false, true}) {
            SCOPED_TRACE(walk ? "walked name by name" : "followed by the kernel");
            FolderReader::SetWalkForTesting(walk);
            body();
        }
        FolderReader::SetWalkForTesting(false);
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    FolderItem Item(const QString& relative) const { return FolderItem(Path(relative)); }
    void Put(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Link(const QString& target, const QString& relative) const {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(Path(relative)).constData()), 0);
    }
    void Pipe(const QString& relative) const {
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path(relative)).constData(), 0600), 0);
    }

    // Each entry of reader's folder read with the limit: its state, and what it holds when read.
    static std::map<QString, std::pair<FileState, QByteArray>> ReadAll(const FolderReader& reader, qint64 limit) {
        std::map<QString, std::pair<FileState, QByteArray>> read;
        QByteArray bytes;
        for (const FolderReader::Entry& entry : reader.Entries()) {
            const FolderReader::File file = reader.Read(entry, limit, &bytes);
            read[entry.name] = {file.state, file.state == FileState::Read ? bytes : QByteArray()};
        }
        return read;
    }

    QTemporaryDir dir_;
};

TEST_F(FolderReaderTest, OpensTheFolderOnlyWhenItIsAFolderNotALinkToOne) {
    Put("folder/a.txt", "a");
    Put("file.txt", "x");
    Link(Path("folder"), "link");
    Link(Path("nowhere"), "dangling");
    const struct {
        const char* name;
        FolderState state;
        int entries;
    } cases[] = {
        {"folder", FolderState::Open, 1},   {"missing", FolderState::Missing, 0}, {"link", FolderState::Link, 0},
        {"dangling", FolderState::Link, 0}, {"file.txt", FolderState::NotFolder, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderReader reader(Item(Q(c.name)));
        EXPECT_EQ(reader.State(), c.state);
        EXPECT_TRUE(reader.Error().isEmpty());
        EXPECT_EQ(int(reader.Entries().size()), c.entries);
    }
    // A folder that cannot be entered (not for the administrator, who may enter any).
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir().mkdir(Path("closed")));
        ASSERT_EQ(::chmod(QFile::encodeName(Path("closed")).constData(), 0), 0);
        const FolderReader reader(Item("closed"));
        EXPECT_EQ(reader.State(), FolderState::Unreadable);
        EXPECT_FALSE(reader.Error().isEmpty());
        ::chmod(QFile::encodeName(Path("closed")).constData(), 0700);
    }
}

TEST_F(FolderReaderTest, ReadsRegularFilesAndLinksToThemInsideTheFolderAndNothingElse) {
    Put("outside.txt", "secret");
    Put("d/a_file", QByteArray("bytes\0of a file", 15));
    Put("d/.hidden", "hidden");
    Put("d/B_empty", "");
    Link(Path("d/a_file"), "d/c_link_in");
    Link("a_file", "d/c_relative_link_in");
    Link(Path("outside.txt"), "d/d_link_out");
    Link(Path("d/../outside.txt"), "d/d_link_out_through_the_folder");
    Link("/dev/zero", "d/e_device_outside");
    Link(Path("d/missing"), "d/f_dangling");
    Pipe("d/g_pipe");
    Link(Path("d/g_pipe"), "d/h_link_to_pipe");
    ASSERT_TRUE(QDir().mkdir(Path("d/i_folder")));
    Link(Path("d/i_folder"), "d/j_link_to_folder");
    Put("d/l_sub/inner", "inner");
    Link(Path("d/a_file"), "d/l_sub/absolute");
    Link("l_sub/inner", "d/m_link_into_a_subfolder");
    Link("l_sub", "d/n_link_to_a_subfolder");
    Link("n_link_to_a_subfolder/inner", "d/o_link_through_a_link");
    Link(Path("d/n_link_to_a_subfolder/inner"), "d/p_absolute_link_through_a_link");
    Link("l_sub/absolute", "d/q_link_to_an_absolute_link");
    Link("l_sub/../a_file", "d/r_link_up_and_back");
    Link("../d/a_file", "d/s_link_out_and_back_in");
    Put("outside/inner", "outside");
    Link(Path("outside"), "d/t_link_to_a_folder_outside");
    Link("t_link_to_a_folder_outside/inner", "d/u_link_through_a_link_out");
    Link("v_loop", "d/v_loop");
    Link(Path("d"), "d/w_link_to_the_folder");
    // A socket: made by binding one to the name.
    const QByteArray socketPath = QFile::encodeName(Path("d/k_socket"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const FolderReader reader(Item("d"));
    ASSERT_EQ(reader.State(), FolderState::Open);
    QStringList names;
    for (const FolderReader::Entry& entry : reader.Entries()) names << entry.name;
    // By name without regard to case; hidden entries too.
    EXPECT_EQ(names, (QStringList{".hidden", "a_file", "B_empty", "c_link_in", "c_relative_link_in", "d_link_out",
                                  "d_link_out_through_the_folder", "e_device_outside", "f_dangling", "g_pipe",
                                  "h_link_to_pipe", "i_folder", "j_link_to_folder", "k_socket", "l_sub",
                                  "m_link_into_a_subfolder", "n_link_to_a_subfolder", "o_link_through_a_link",
                                  "p_absolute_link_through_a_link", "q_link_to_an_absolute_link",
                                  "r_link_up_and_back", "s_link_out_and_back_in", "t_link_to_a_folder_outside",
                                  "u_link_through_a_link_out", "v_loop", "w_link_to_the_folder"}));

    const std::map<QString, std::pair<FileState, QByteArray>> expected = {
        {".hidden", {FileState::Read, "hidden"}},
        {"a_file", {FileState::Read, QByteArray("bytes\0of a file", 15)}},
        {"B_empty", {FileState::Read, ""}},
        {"c_link_in", {FileState::Read, QByteArray("bytes\0of a file", 15)}},
        {"c_relative_link_in", {FileState::Read, QByteArray("bytes\0of a file", 15)}},
        {"d_link_out", {FileState::LinkOutside, {}}},
        {"d_link_out_through_the_folder", {FileState::LinkOutside, {}}},
        {"e_device_outside", {FileState::LinkOutside, {}}},
        {"f_dangling", {FileState::DanglingLink, {}}},
        {"g_pipe", {FileState::NamedPipe, {}}},
        {"h_link_to_pipe", {FileState::NamedPipe, {}}},
        {"i_folder", {FileState::Folder, {}}},
        {"j_link_to_folder", {FileState::Folder, {}}},
        {"k_socket", {FileState::Socket, {}}},
        {"l_sub", {FileState::Folder, {}}},
        {"m_link_into_a_subfolder", {FileState::Read, "inner"}},
        {"n_link_to_a_subfolder", {FileState::Folder, {}}},
        {"o_link_through_a_link", {FileState::Read, "inner"}},
        {"p_absolute_link_through_a_link", {FileState::Read, "inner"}},
        {"q_link_to_an_absolute_link", {FileState::Read, QByteArray("bytes\0of a file", 15)}},
        {"r_link_up_and_back", {FileState::Read, QByteArray("bytes\0of a file", 15)}},
        // Its way back goes through the folder's parent, which another may change.
        {"s_link_out_and_back_in", {FileState::LinkOutside, {}}},
        {"t_link_to_a_folder_outside", {FileState::LinkOutside, {}}},
        {"u_link_through_a_link_out", {FileState::LinkOutside, {}}},
        {"v_loop", {FileState::DanglingLink, {}}},
        {"w_link_to_the_folder", {FileState::Folder, {}}},
    };
    EachWay([&] { EXPECT_EQ(ReadAll(reader, 1000), expected); });
    ::close(listening);

    // A file read tells when it was made.
    QByteArray bytes;
    const FolderReader::File made = reader.Read(reader.Entries().at(1), 1000, &bytes);
    EXPECT_NEAR(double(made.createdMs), double(QDateTime::currentMSecsSinceEpoch()), 600000.0);

    // An absolute link names a place inside by the path the folder was given
    // by, or by the one with every link resolved.
    Put("real/f/file", "mine");
    Link(Path("real"), "alias");
    Link(Path("real/f/file"), "real/f/resolved");
    Link(Path("alias/f/file"), "real/f/given");
    const FolderReader aliased(Item("alias/f"));
    ASSERT_EQ(aliased.State(), FolderState::Open);
    const std::map<QString, std::pair<FileState, QByteArray>> throughAlias = {
        {"file", {FileState::Read, "mine"}},
        {"given", {FileState::Read, "mine"}},
        {"resolved", {FileState::Read, "mine"}},
    };
    EachWay([&] { EXPECT_EQ(ReadAll(aliased, 1000), throughAlias); });
}

TEST_F(FolderReaderTest, ReadsNoFileLargerThanTheLimit) {
    Put("d/at_limit", QByteArray(100, 'a'));
    Put("d/over_limit", QByteArray(101, 'b'));
    {
        // A terabyte on the disk's books and not a byte of it stored: refused before any is read.
        QFile huge(Path("d/sparse"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(1) << 40));
    }
    const FolderReader reader(Item("d"));
    QByteArray bytes;
    std::map<QString, std::pair<FileState, qint64>> read;
    for (const FolderReader::Entry& entry : reader.Entries()) {
        const FolderReader::File file = reader.Read(entry, 100, &bytes);
        read[entry.name] = {file.state, file.state == FileState::Read ? bytes.size() : file.size};
    }
    const std::map<QString, std::pair<FileState, qint64>> expected = {
        {"at_limit", {FileState::Read, 100}},
        {"over_limit", {FileState::TooLarge, 101}},
        {"sparse", {FileState::TooLarge, qint64(1) << 40}},
    };
    EXPECT_EQ(read, expected);
}

// Between the listing and the reading an entry may be swapped for something
// else, and the folder itself for a link: what is read is still the folder's
// own regular file or nothing, and a named pipe does not hang the reader.
TEST_F(FolderReaderTest, WhatWasSwappedAfterTheListingIsNotRead) {
    Put("d/pipe", "x");
    Put("d/link", "x");
    Put("d/file", "mine");
    Put("elsewhere/file", "elsewhere");
    Put("elsewhere/link", "elsewhere");
    const FolderReader reader(Item("d"));
    const std::vector<FolderReader::Entry> entries = reader.Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const FolderReader::Entry& entry : entries) EXPECT_TRUE(entry.listedRegular) << entry.name.toStdString();

    ASSERT_TRUE(QFile::remove(Path("d/pipe")));
    Pipe("d/pipe");
    ASSERT_TRUE(QFile::remove(Path("d/link")));
    Link(Path("elsewhere/link"), "d/link");
    // The folder moved away and a link to another put in its place.
    ASSERT_TRUE(QDir().rename(Path("d"), Path("moved")));
    Link(Path("elsewhere"), "d");

    QByteArray bytes;
    std::map<QString, std::pair<FileState, QByteArray>> read;
    for (const FolderReader::Entry& entry : entries) {
        const FolderReader::File file = reader.Read(entry, 1000, &bytes);
        read[entry.name] = {file.state, file.state == FileState::Read ? bytes : QByteArray()};
        if (file.state == FileState::Unreadable) EXPECT_FALSE(file.error.isEmpty());
    }
    const std::map<QString, std::pair<FileState, QByteArray>> expected = {
        {"file", {FileState::Read, "mine"}},
        {"link", {FileState::Unreadable, {}}},  // a link where the listing saw a file is not followed
        {"pipe", {FileState::NamedPipe, {}}},
    };
    EXPECT_EQ(read, expected);
    EXPECT_EQ(reader.Entries().size(), 3u);
}

// Another program swaps, again and again, a subfolder that the folder's links
// lead through for a link to a folder outside, or the folder itself for a link
// to a folder outside laid out alike, while the folder is read anew each time:
// what is read is the folder's own file or nothing, never a byte from outside.
TEST_F(FolderReaderTest, ReadsNothingOutsideWhileFoldersAreSwappedForLinks) {
    for (const char* folder : {"d", "outside"}) {
        const QString top = Q(folder);
        const QByteArray bytes = folder == QByteArrayView("d") ? "inside" : "outside";
        Put(top + "/sub/inner.txt", bytes);
        Put(top + "/plain.txt", bytes);
        Link("sub/inner.txt", top + "/relative.txt");
        Link(Path(top + "/sub/inner.txt"), top + "/absolute.txt");
        Link("plain.txt", top + "/direct.txt");
    }
    Link(Path("outside/sub"), "d/sub_elsewhere");
    Link(Path("outside"), "d_elsewhere");
    // steady: the files of the folder that the swap cannot reach once the
    // folder is open, which every load that opened it must read. With the
    // subfolder swapped, every load opens the folder, and the links through
    // the subfolder are read only while it is in its place. With the folder
    // itself swapped, a load opens it only when it is in its place both when
    // it is looked at and when it is opened (under a busy processor, one load
    // in a hundred or fewer), and then reads all of it.
    const QSet<QString> allInside = {"plain.txt", "direct.txt", "relative.txt", "absolute.txt"};
    const struct {
        const char* swapped;
        const char* link;
        QSet<QString> steady;
        bool alwaysOpened;
    } cases[] = {{"d/sub", "d/sub_elsewhere", {"plain.txt", "direct.txt"}, true},
                 {"d", "d_elsewhere", allInside, false}};
    // Loads go on until this many opened the folder, or twenty times as many
    // were tried.
    constexpr int kOpened = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swapped);
        EachWay([&] {
            int loads = 0;
            int opened = 0;
            int read = 0;
            int foreign = 0;
            int incomplete = 0;  // loads that opened the folder but missed a steady file
            {
                const testsupport::NameSwapper swapper(Path(Q(c.swapped)), Path(Q(c.link)));
                ASSERT_FALSE(swapper.Failed()) << "the file system exchanges no names";
                QByteArray bytes;
                for (; opened < kOpened && loads < 20 * kOpened; ++loads) {
                    const FolderReader reader(Item("d"));
                    if (reader.State() != FolderState::Open) continue;
                    ++opened;
                    QSet<QString> inside;
                    for (const FolderReader::Entry& entry : reader.Entries()) {
                        if (reader.Read(entry, 1000, &bytes).state != FileState::Read) continue;
                        ++read;
                        if (bytes != "inside") ++foreign;
                        else inside.insert(entry.name);
                    }
                    if (!inside.contains(c.steady)) ++incomplete;
                }
                EXPECT_FALSE(swapper.Failed());
            }
            EXPECT_EQ(foreign, 0) << "of " << read << " files read, these held bytes not the folder's own";
            if (c.alwaysOpened) EXPECT_EQ(opened, loads) << "loads that did not open the folder";
            EXPECT_GT(opened, 0) << "no load of " << loads << " opened the folder";
            EXPECT_EQ(incomplete, 0) << "of " << opened << " loads that opened the folder, these missed a file "
                                     << "the swap could not reach";
        });
    }
}

TEST_F(FolderReaderTest, ListsAndReadsFromSeveralThreadsAtOnce) {
    for (int i = 0; i < 50; ++i) Put(QStringLiteral("d/%1.txt").arg(i), QByteArray::number(i * i));
    const FolderReader reader(Item("d"));
    const auto expected = ReadAll(reader, 1000);
    ASSERT_EQ(expected.size(), 50u);
    std::vector<std::map<QString, std::pair<FileState, QByteArray>>> seen(8);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&reader, &s] {
            for (int round = 0; round < 20; ++round) s = ReadAll(reader, 1000);
        });
    for (std::thread& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, expected);
}

} // namespace
