#include "editor/DataTable.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/TextFile.h"

namespace {

const QString kSessionFile = QStringLiteral("Session File");

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString KindReason(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder.");
    if (S_ISFIFO(mode)) return QStringLiteral("It is a named pipe.");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device.");
    if (S_ISSOCK(mode)) return QStringLiteral("It is a socket.");
    return QStringLiteral("It is not a regular file.");
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The names of a folder's entries, sorted as FolderItem::Children sorts them.
QStringList SortedEntryNames(int folderFd) {
    QStringList names;
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return names;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// The bytes of the session file called name in the folder open as folderFd, or
// the reason it is not read. Only a regular file is opened; a link is followed
// only when it leads to a regular file inside the folder (canonical: the folder's
// path with every link resolved).
bool ReadSessionBytes(int folderFd, const QByteArray& canonical, const QString& name, QByteArray* bytes,
                      qint64* createdMs, QString* reason) {
    const QByteArray native = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(folderFd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
        return false;
    }
    Descriptor file;
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    if (S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        const QByteArray linkPath = canonical + '/' + native;
        if (::realpath(linkPath.constData(), resolved) == nullptr) {
            *reason = QStringLiteral("It is a link that leads nowhere.");
            return false;
        }
        const QByteArray target(resolved);
        if (!target.startsWith(canonical + '/')) {
            *reason = QStringLiteral("It is a link to something outside the data folder.");
            return false;
        }
        if (::stat(resolved, &st) != 0) {
            *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            *reason = KindReason(st.st_mode);
            return false;
        }
        file.fd = ::open(resolved, flags);
    } else {
        if (!S_ISREG(st.st_mode)) {
            *reason = KindReason(st.st_mode);
            return false;
        }
        file.fd = ::openat(folderFd, native.constData(), flags);
    }
    if (file.fd < 0) {
        *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
        return false;
    }
    // What was opened is checked once more: the entry may have been swapped.
    struct statx sx;
    if (::statx(file.fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) != 0) {
        *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
        return false;
    }
    if (!S_ISREG(sx.stx_mode)) {
        *reason = KindReason(sx.stx_mode);
        return false;
    }
    const auto tooLarge = [reason](qint64 size) {
        *reason = QStringLiteral("It holds %1 bytes; no session file larger than %2 MB is read.")
                      .arg(size)
                      .arg(DataTable::kMaxSessionBytes >> 20);
    };
    if (static_cast<qint64>(sx.stx_size) > DataTable::kMaxSessionBytes) {
        tooLarge(static_cast<qint64>(sx.stx_size));
        return false;
    }
    const statx_timestamp& when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    *createdMs = qint64(when.tv_sec) * 1000 + when.tv_nsec / 1000000;

    bytes->clear();
    bytes->reserve(static_cast<qsizetype>(sx.stx_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes->size() + n > DataTable::kMaxSessionBytes) {
            tooLarge(bytes->size() + n);
            return false;
        }
        bytes->append(buffer, n);
    }
    return true;
}

// The line of text that starts at pos; pos moves past its line end (CR, LF or
// CR LF). False when text has no line at pos.
bool NextLine(const QString& text, qsizetype& pos, QStringView* line) {
    if (pos >= text.size()) return false;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype end = pos;
    while (end < size && data[end] != QLatin1Char('\r') && data[end] != QLatin1Char('\n')) ++end;
    *line = QStringView(data + pos, end - pos);
    if (end < size) {
        const bool crlf = data[end] == QLatin1Char('\r') && end + 1 < size && data[end + 1] == QLatin1Char('\n');
        end += crlf ? 2 : 1;
    }
    pos = end;
    return true;
}

} // namespace

DataTable::DataTable() { names_.append(kSessionFile); }

bool DataTable::IsSessionFileName(const QString& name, bool completedOnly) {
    if (completedOnly && !name.endsWith(QLatin1String("_completed.txt"), Qt::CaseInsensitive)) return false;
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0) return false;
    qsizetype second = name.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0) second = name.size();
    return QStringView(name).mid(first + 1, second - first - 1).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

int DataTable::WhichColumn(const QString& name) const { return index_.value(name.toCaseFolded(), -1); }

int DataTable::AddColumn(QStringView name) {
    names_.append(name.toString());
    const int column = static_cast<int>(names_.size()) - 1;
    index_.insert(names_.back().toCaseFolded(), column);
    return column;
}

QStringView DataTable::Cell(int column, int row) const {
    if (column < 0 || column >= ColumnCount() || row < 0 || row >= RowCount()) return {};
    if (row == 0) return names_.at(column);
    const Session& session = rows_[static_cast<size_t>(row - 1)];
    if (column == 0) return session.fileName;
    if (static_cast<size_t>(column) >= session.cells.size()) return {};
    const Span span = session.cells[static_cast<size_t>(column)];
    return QStringView(session.text).mid(span.start, span.length);
}

QDateTime DataTable::Created(int row) const {
    if (row < 1 || row >= RowCount()) return {};
    const qint64 ms = rows_[static_cast<size_t>(row - 1)].createdMs;
    return ms < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms);
}

bool DataTable::AddSession(const QString& fileName, const QByteArray& bytes, QString* reason, const QDateTime& created) {
    QString why;
    if (reason == nullptr) reason = &why;
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("It is empty.");
        return false;
    }
    if (bytes.contains('\0')) {
        *reason = QStringLiteral("It is not a text file.");
        return false;
    }
    const QString text = framework::DecodeText(bytes);
    qsizetype pos = 0;
    QStringView names;
    if (!NextLine(text, pos, &names)) {
        *reason = QStringLiteral("It is empty.");
        return false;
    }
    const qsizetype firstTab = names.indexOf(QLatin1Char('\t'));
    const bool threeLines =
        names.left(firstTab < 0 ? names.size() : firstTab).compare(QLatin1String("Columns:"), Qt::CaseInsensitive) == 0;
    if (!threeLines && names.isEmpty()) {
        *reason = QStringLiteral("Its first line holds no column names.");
        return false;
    }
    QStringView values;
    bool haveValues = NextLine(text, pos, &values);
    if (threeLines && haveValues) haveValues = NextLine(text, pos, &values);
    if (!haveValues) {
        *reason = QStringLiteral("It has no line of values; it may have been cut short.");
        return false;
    }
    const qsizetype nameCount = names.count(QLatin1Char('\t')) + 1;
    const qsizetype valueCount = values.count(QLatin1Char('\t')) + 1;
    if (nameCount != valueCount) {
        *reason = QStringLiteral("Its line of values holds %1 fields for %2 column names; it may be damaged or cut short.")
                      .arg(valueCount - (threeLines ? 1 : 0))
                      .arg(nameCount - (threeLines ? 1 : 0));
        return false;
    }
    if (values.size() > INT32_MAX) {
        *reason = QStringLiteral("It is too large.");
        return false;
    }

    Session session;
    session.fileName = fileName;
    session.text = values.toString();
    session.createdMs = created.isValid() ? created.toMSecsSinceEpoch() : -1;
    // Files of one folder mostly share their names line: its columns are
    // looked up once.
    if (names != QStringView(lastNames_)) {
        lastNames_ = names.toString();
        lastColumns_.clear();
        qsizetype start = 0;
        for (qsizetype j = 0; j < nameCount; ++j) {
            qsizetype end = names.indexOf(QLatin1Char('\t'), start);
            if (end < 0) end = names.size();
            int column = -1;  // the label of the three-line layout
            if (j > 0 || !threeLines) {
                const QStringView name = names.mid(start, end - start);
                column = index_.value(name.toString().toCaseFolded(), -1);
                if (column < 0) column = AddColumn(name);
            }
            lastColumns_.push_back(column);
            start = end + 1;
        }
    }
    const int widest = lastColumns_.empty() ? 0 : *std::max_element(lastColumns_.begin(), lastColumns_.end());
    session.cells.resize(static_cast<size_t>(std::max(widest, 0)) + 1);
    const QStringView held(session.text);
    qsizetype start = 0;
    for (const int column : lastColumns_) {
        qsizetype end = held.indexOf(QLatin1Char('\t'), start);
        if (end < 0) end = held.size();
        // A name given twice in one file keeps the later value.
        if (column >= 0)
            session.cells[static_cast<size_t>(column)] = {static_cast<std::int32_t>(start),
                                                          static_cast<std::int32_t>(end - start)};
        start = end + 1;
    }
    rows_.push_back(std::move(session));
    return true;
}

bool DataTable::Load(const framework::FolderItem& folder, bool completedOnly, const Progress& progress) {
    names_ = QStringList{kSessionFile};
    index_.clear();
    rows_.clear();
    skipped_.clear();
    lastNames_.clear();
    lastColumns_.clear();

    const QByteArray path = QFile::encodeName(folder.Path());
    Descriptor dir;
    dir.fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) return true;
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr) return true;
    QByteArray canonical(resolved);
    if (canonical.endsWith('/')) canonical.chop(1);  // the root

    const QStringList entries = SortedEntryNames(dir.fd);
    const int total = static_cast<int>(entries.size());
    QByteArray bytes;
    for (int i = 0; i < total; ++i) {
        const QString& name = entries[i];
        if (IsSessionFileName(name, completedOnly)) {
            qint64 createdMs = -1;
            QString reason;
            const bool taken =
                ReadSessionBytes(dir.fd, canonical, name, &bytes, &createdMs, &reason)
                && AddSession(name, bytes, &reason,
                              createdMs < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(createdMs));
            if (!taken) skipped_.push_back({name, reason});
        }
        if (progress && !progress(i + 1, total)) return false;
    }
    return true;
}
