#include "framework/TextFile.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/Report.h"
#include "framework/RuntimeException.h"

namespace framework {

namespace {

// Mac OS Roman, bytes 0x80 to 0xFF, as Apple maps them since Mac OS 8.5: 0xDB is
// the euro sign (it was the currency sign ¤ before) and 0xBD is the Greek capital
// omega. 0xF0 is the Apple logo, which Unicode has only in its private use area.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void ThrowFileError(const QString& what, const QString& path, int error) {
    throw FileError(QStringLiteral("%1 “%2”: %3.").arg(what, path, ErrorText(error)), path, error);
}

// What a file that is not a regular file is, for a message.
QString KindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

[[noreturn]] void ThrowNotAFile(const QString& path, mode_t mode) {
    throw RuntimeException(QStringLiteral("Could not read “%1”: it is %2, not a file.").arg(path, KindOfEntry(mode)));
}

// A size for a message: "1 GB", "64 KB", "1000 bytes".
QString SizeText(qint64 bytes) {
    for (const auto& [unit, name] : {std::pair<qint64, const char*>{qint64(1) << 30, "GB"}, {qint64(1) << 20, "MB"},
                                     {qint64(1) << 10, "KB"}})
        if (bytes >= unit && bytes % unit == 0) return QStringLiteral("%1 %2").arg(bytes / unit).arg(QLatin1String(name));
    return QStringLiteral("%1 bytes").arg(bytes);
}

[[noreturn]] void ThrowTooLarge(const QString& path, qint64 size, qint64 maxBytes) {
    throw RuntimeException(QStringLiteral("Could not read “%1”: it holds %2 bytes; no file larger than %3 is read.")
                               .arg(path)
                               .arg(size)
                               .arg(SizeText(maxBytes)));
}

} // namespace

FileReader::FileReader(const FolderItem& file, qint64 maxBytes) : path_(file.Path()), maxBytes_(maxBytes) {
    const QByteArray native = QFile::encodeName(path_);
    // Anything but a regular file is refused before it is opened (opening a
    // device can have effects of its own) and once more after, on what was
    // actually opened. Opening does not wait: a named pipe without a writer
    // would block the program for ever.
    struct stat st;
    if (::stat(native.constData(), &st) != 0) ThrowFileError(QStringLiteral("Could not read"), path_, errno);
    if (!S_ISREG(st.st_mode)) ThrowNotAFile(path_, st.st_mode);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) ThrowFileError(QStringLiteral("Could not read"), path_, errno);
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowFileError(QStringLiteral("Could not read"), path_, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        ThrowNotAFile(path_, st.st_mode);
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        ThrowTooLarge(path_, st.st_size, maxBytes);
    }
    fd_ = fd;
    size_ = st.st_size;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

qsizetype FileReader::Read(char* out, qsizetype n) {
    for (;;) {
        const ssize_t got = ::read(fd_, out, static_cast<size_t>(n));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileError(QStringLiteral("Could not read"), path_, errno);
        // A file that grows while it is read is held to the same limit.
        if (read_ + got > maxBytes_) ThrowTooLarge(path_, read_ + got, maxBytes_);
        read_ += got;
        return got;
    }
}

QByteArray ReadAllBytes(const FolderItem& file, qint64 maxBytes) {
    FileReader reader(file, maxBytes);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(reader.Size()));
    char buffer[65536];
    while (const qsizetype n = reader.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    return bytes;
}

bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of plain ASCII, the bulk of every file, are passed eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int trailing;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the first trailing byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            if (lead == 0xE0) low = 0xA0;        // overlong
            else if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            if (lead == 0xF0) low = 0x90;        // overlong
            else if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < trailing) return false;
        if (*p < low || *p > high) return false;
        for (int i = 1; i < trailing; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += trailing;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes) {
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return IsValidUtf8(body) ? QString::fromUtf8(body) : DecodeMacRoman(body);
}

QString ReadText(const FolderItem& file) { return DecodeText(ReadAllBytes(file)); }

QString DecodeMacRoman(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : kMacRomanHigh[b - 0x80]);
    }
    return text;
}

QByteArray EncodeMacRoman(const QString& text) {
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> table;
        for (int i = 0; i < 128; ++i) table.insert(kMacRomanHigh[i], static_cast<char>(0x80 + i));
        return table;
    }();
    // Composed form first, so that a letter typed with a combining accent finds its byte.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes;
    bytes.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const char16_t u = composed[i].unicode();
        if (u < 0x80) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < composed.size() && composed[i + 1].isLowSurrogate()) ++i;
        bytes.append(reverse.value(u, '?'));
    }
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(const FolderItem& file, Mode mode) : file_(file), path_(file.Path()), mode_(mode) {
    const QByteArray native = QFile::encodeName(path_);
    // The entry itself is looked at, never what a link leads to: a link of that
    // name is replaced by the file like anything else that is not a folder.
    struct stat old;
    const bool exists = ::lstat(native.constData(), &old) == 0;
    if (exists && mode == Mode::CreateOnly) return;
    if (exists && S_ISDIR(old.st_mode)) ThrowFileError(QStringLiteral("Could not save"), path_, EISDIR);
    const bool replacingFile = exists && S_ISREG(old.st_mode);

    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = TemporarySibling(path_);
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) ThrowFileError(QStringLiteral("Could not save"), path_, errno);
    // Held while the temporary file is written, so that no one takes it for one
    // a crash left behind (where the file system has no such locks, its age alone
    // tells).
    struct flock writing {};
    writing.l_type = F_WRLCK;
    writing.l_whence = SEEK_SET;
    ::fcntl(fd_, F_OFD_SETLK, &writing);
    if (replacingFile && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(QFile::encodeName(temporary_).constData());
}

void AtomicFileWriter::Fail(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    finished_ = true;
    ::unlink(QFile::encodeName(temporary_).constData());
    ThrowFileError(QStringLiteral("Could not save"), path_, error);
}

void AtomicFileWriter::Write(QByteArrayView bytes) {
    if (fd_ < 0) return;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno);
        data += n;
        left -= n;
    }
}

bool AtomicFileWriter::Finish() {
    if (fd_ < 0) return false;
    if (::fsync(fd_) != 0) Fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) Fail(errno);
    finished_ = true;
    // A removal of this name still waiting on another thread must not take the new file.
    file_.KeepFromBackgroundDeletion();
    const QByteArray native = QFile::encodeName(path_);
    const QByteArray nativeTemporary = QFile::encodeName(temporary_);
    if (mode_ == Mode::Replace) {
        if (::rename(nativeTemporary.constData(), native.constData()) != 0) Fail(errno);
    } else {
        // A second name for the written file, made only when the name is free.
        if (::link(nativeTemporary.constData(), native.constData()) != 0) {
            const int error = errno;
            ::unlink(nativeTemporary.constData());
            if (error == EEXIST) return false;
            ThrowFileError(QStringLiteral("Could not save"), path_, error);
        }
        ::unlink(nativeTemporary.constData());
    }

    // Make the rename itself durable. Some file systems cannot sync a folder; the
    // file is in place all the same.
    const QString folder = path_.left(std::max<qsizetype>(path_.lastIndexOf(QLatin1Char('/')), 1));
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TreatFileSizeLimitAsWriteFailure() { std::signal(SIGXFSZ, SIG_IGN); }

void WriteBytesAtomically(const FolderItem& file, const QByteArray& bytes) {
    AtomicFileWriter writer(file);
    writer.Write(bytes);
    writer.Finish();
}

bool CreateFileAtomically(const FolderItem& file, const QByteArray& bytes) {
    AtomicFileWriter writer(file, AtomicFileWriter::Mode::CreateOnly);
    if (writer.NameTaken()) return false;
    writer.Write(bytes);
    return writer.Finish();
}

// The thread of WriteBytesAtomicallyInBackground: its writes one after the
// other, in the order given.
class BackgroundWriter {
public:
    static BackgroundWriter& Get() {
        static BackgroundWriter writer;
        return writer;
    }

    // At the program's end the writes given are finished first.
    ~BackgroundWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    std::shared_ptr<const BackgroundWrite> Add(std::unique_ptr<AtomicFileWriter> writer, QByteArray bytes) {
        std::shared_ptr<BackgroundWrite> write(new BackgroundWrite(writer->File()));
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(writer), std::move(bytes), write});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
        return write;
    }

    void Wait(const BackgroundWrite* write) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return write != nullptr ? write->finished_ : jobs_.empty() && !busy_; });
    }

    bool Finished(const BackgroundWrite& write) {
        std::lock_guard<std::mutex> lock(mutex_);
        return write.finished_;
    }

    QString Error(const BackgroundWrite& write) {
        std::lock_guard<std::mutex> lock(mutex_);
        return write.error_;
    }

    QString Reason(const BackgroundWrite& write) {
        std::lock_guard<std::mutex> lock(mutex_);
        return write.reason_;
    }

    static inline std::atomic<BackgroundWriteProbe> probe{nullptr};

private:
    struct Job {
        std::unique_ptr<AtomicFileWriter> writer;
        QByteArray bytes;
        std::shared_ptr<BackgroundWrite> write;
    };

    BackgroundWriter() = default;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            QString error;
            QString reason;
            try {
                job.writer->Write(job.bytes);
                if (const BackgroundWriteProbe p = probe.load()) p(job.writer->File().Path());
                job.writer->Finish();
            } catch (const RuntimeException& e) {
                error = e.Message;
                reason = ReasonText(e);
            } catch (const std::exception& e) {
                error = QString::fromLocal8Bit(e.what());
                reason = ReasonText(e);
            }
            // The temporary file goes with its writer when it was not put in place.
            job.writer.reset();
            job.bytes = QByteArray();
            lock.lock();
            job.write->error_ = error;
            job.write->reason_ = reason;
            job.write->finished_ = true;
            busy_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

void BackgroundWrite::Wait() const { BackgroundWriter::Get().Wait(this); }

bool BackgroundWrite::Finished() const { return BackgroundWriter::Get().Finished(*this); }

QString BackgroundWrite::Error() const { return BackgroundWriter::Get().Error(*this); }

QString BackgroundWrite::Reason() const { return BackgroundWriter::Get().Reason(*this); }

std::shared_ptr<const BackgroundWrite> WriteBytesAtomicallyInBackground(const FolderItem& file, QByteArray bytes) {
    auto writer = std::make_unique<AtomicFileWriter>(file);
    return BackgroundWriter::Get().Add(std::move(writer), std::move(bytes));
}

void WaitForBackgroundWrites() { BackgroundWriter::Get().Wait(nullptr); }

void SetBackgroundWriteProbeForTesting(BackgroundWriteProbe probe) { BackgroundWriter::probe.store(probe); }

namespace {

// Whether a writer still holds the temporary file name in dir (the regular
// file found as found): its lock is there, or the file cannot be looked at.
bool IsBeingWritten(int dir, const QByteArray& name, const struct stat& found) {
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st;
    bool held = ::fstat(fd, &st) != 0 || st.st_dev != found.st_dev || st.st_ino != found.st_ino;
    if (!held) {
        struct flock probe {};
        probe.l_type = F_RDLCK;
        probe.l_whence = SEEK_SET;
        // A file system without such locks says nothing: its age alone tells.
        held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

// The names of the entries of the open folder dir.
QStringList EntryNames(int dir) {
    QStringList names;
    const int listing = ::dup(dir);
    if (listing < 0) return names;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) names.append(QFile::decodeName(entry->d_name));
    ::closedir(entries);
    return names;
}

// RemoveStaleTemporaryFiles in the folder at path; a link there is followed
// only with linkedFolder. Every entry is looked at and removed through the
// folder opened, so that nothing outside it is reached through a link in it.
int RemoveStaleTemporaryFilesIn(const QString& path, bool linkedFolder,
                                const std::function<bool(const QString&)>& isTarget) {
    const int dir = ::open(QFile::encodeName(path).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC | (linkedFolder ? 0 : O_NOFOLLOW));
    if (dir < 0) return 0;
    const time_t staleBefore = ::time(nullptr) - kStaleTemporarySeconds;
    int removed = 0;
    for (const QString& name : EntryNames(dir)) {
        const QString target = TemporaryFileTarget(name);
        if (target.isEmpty() || !isTarget(target)) continue;
        const QByteArray native = QFile::encodeName(name);
        struct stat st;
        if (::fstatat(dir, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtim.tv_sec >= staleBefore) continue;
        if (IsBeingWritten(dir, native, st)) continue;
        if (::unlinkat(dir, native.constData(), 0) == 0) ++removed;
    }
    ::close(dir);
    return removed;
}

} // namespace

int RemoveStaleTemporaryFiles(const FolderItem& folder, const std::function<bool(const QString&)>& isTarget) {
    if (folder.IsNil()) return 0;
    // The folder itself, never one a link leads to.
    return RemoveStaleTemporaryFilesIn(folder.Path(), false, isTarget);
}

int RemoveStaleTemporaryFiles(const FolderItem& folder, const QString& name) {
    return RemoveStaleTemporaryFiles(folder, [&name](const QString& target) { return target == name; });
}

int RemoveStaleTemporaryFilesBeside(const FolderItem& file) {
    if (file.IsNil() || file.Parent().IsNil()) return 0;
    // Where the writer puts them: in the folder the file's path names, even
    // when that folder is a link's name. The file's own name is only matched,
    // never followed.
    const QString name = file.Name();
    return RemoveStaleTemporaryFilesIn(file.Parent().Path(), true,
                                       [&name](const QString& target) { return target == name; });
}

void WriteTextAtomically(const FolderItem& file, const QString& text) { WriteBytesAtomically(file, text.toUtf8()); }

namespace {

#if defined(__SSE2__)
// Loads the sixteen units at in; true when all of them are ASCII.
inline bool LoadAscii16(const char16_t* in, __m128i& low, __m128i& high) {
    low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i wide = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) == 0xFFFF;
}
#endif

} // namespace

namespace {

// The bytes of text in UTF-8 at bytes; with SettingBreaksAsSpaces, BEL, LF and
// CR are written as a space.
template <bool SettingBreaksAsSpaces>
char* Encode(QStringView text, char* bytes) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* const end = in + text.size();
    auto* out = reinterpret_cast<unsigned char*>(bytes);
    while (in < end) {
#if defined(__SSE2__)
        // Runs of ASCII, the bulk of every text, sixteen units at a time.
        __m128i low, high;
        while (end - in >= 16 && LoadAscii16(in, low, high)) {
            __m128i packed = _mm_packus_epi16(low, high);
            if constexpr (SettingBreaksAsSpaces) {
                const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(packed, _mm_set1_epi8('\a')),
                                                                 _mm_cmpeq_epi8(packed, _mm_set1_epi8('\n'))),
                                                    _mm_cmpeq_epi8(packed, _mm_set1_epi8('\r')));
                packed = _mm_or_si128(_mm_andnot_si128(breaks, packed), _mm_and_si128(breaks, _mm_set1_epi8(' ')));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
            in += 16;
            out += 16;
        }
        if (in == end) break;
#endif
        const char16_t c = *in++;
        if (c < 0x80) {
            if constexpr (SettingBreaksAsSpaces) {
                *out++ = c == u'\a' || c == u'\n' || c == u'\r' ? ' ' : static_cast<unsigned char>(c);
            } else {
                *out++ = static_cast<unsigned char>(c);
            }
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            const char32_t u = QChar::surrogateToUcs4(c, *in++);
            *out++ = static_cast<unsigned char>(0xF0 | (u >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A half of a pair alone, as QString::toUtf8 writes it.
            *out++ = '?';
        } else {
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return reinterpret_cast<char*>(out);
}

} // namespace

char* EncodeUtf8(QStringView text, char* bytes) { return Encode<false>(text, bytes); }

char* EncodeUtf8Setting(QStringView text, char* bytes) { return Encode<true>(text, bytes); }

qsizetype Utf8Size(QStringView text) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* const end = in + text.size();
    qsizetype size = text.size();
    while (in < end) {
#if defined(__SSE2__)
        __m128i low, high;
        while (end - in >= 16 && LoadAscii16(in, low, high)) in += 16;
        if (in == end) break;
#endif
        const char16_t c = *in++;
        if (c < 0x80) continue;
        if (c < 0x800) {
            size += 1;
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            ++in;
            size += 2;  // two units, four bytes
        } else if (!QChar::isSurrogate(c)) {
            size += 2;
        }
    }
    return size;
}

Utf8Builder::Utf8Builder(qsizetype expectedBytes) {
    if (expectedBytes > 0) bytes_.resize(expectedBytes);
}

void Utf8Builder::MakeRoom(qsizetype bytes) {
    if (bytes_.size() - size_ >= bytes) return;
    // The bytes past size_ are room, not content; growing doubles, so that a text
    // appended piece by piece is copied a bounded number of times.
    bytes_.resize(std::max(size_ + bytes, bytes_.size() * 2));
}

void Utf8Builder::Append(QStringView text) {
    // A piece at a time, so that the room made for the longest possible encoding
    // (three bytes a unit) stays small; a piece never ends inside a surrogate pair.
    constexpr qsizetype kPiece = 8192;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kPiece);
        if (n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()) --n;
        MakeRoom(3 * n);
        size_ = EncodeUtf8(text.first(n), bytes_.data() + size_) - bytes_.data();
        text = text.sliced(n);
    }
}

void Utf8Builder::AppendSetting(QStringView text) {
    // Short texts (most keys and values) at once; longer ones in pieces, as Append.
    constexpr qsizetype kPiece = 8192;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kPiece);
        if (n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()) --n;
        MakeRoom(3 * n);
        size_ = Encode<true>(text.first(n), bytes_.data() + size_) - bytes_.data();
        text = text.sliced(n);
    }
}

void Utf8Builder::AppendAscii(QLatin1StringView text) {
    MakeRoom(text.size());
    std::memcpy(bytes_.data() + size_, text.data(), size_t(text.size()));
    size_ += text.size();
}

void Utf8Builder::AppendAscii(char16_t c) {
    MakeRoom(1);
    bytes_.data()[size_++] = char(c);
}

QByteArray Utf8Builder::Take() {
    bytes_.resize(size_);
    size_ = 0;
    return std::exchange(bytes_, QByteArray());
}

} // namespace framework
