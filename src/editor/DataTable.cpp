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

// An entry of a folder: its name as the file system holds it and as text, and
// its kind when the listing tells it (DT_UNKNOWN otherwise).
struct Entry {
    QByteArray native;
    QString name;
    unsigned char type = DT_UNKNOWN;
};

// The entries of a folder, sorted as FolderItem::Children sorts them.
std::vector<Entry> SortedEntries(int folderFd) {
    std::vector<Entry> entries;
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return entries;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        QByteArray native(entry->d_name);
        QString name = QFile::decodeName(native);
        entries.push_back({std::move(native), std::move(name), entry->d_type});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

// The bytes of the session file called name in the folder open as folderFd, or
// the reason it is not read. Only a regular file is opened; a link is followed
// only when it leads to a regular file inside the folder (canonical: the folder's
// path with every link resolved).
bool ReadSessionBytes(int folderFd, const QByteArray& canonical, const Entry& entry, QByteArray* bytes,
                      qint64* createdMs, QString* reason) {
    const QByteArray& native = entry.native;
    struct stat st;
    // A regular file, as the listing says, is opened at once (and checked once
    // open); anything else is looked at first, without being opened.
    if (entry.type == DT_REG) st.st_mode = S_IFREG;
    else if (::fstatat(folderFd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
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

    // Read straight into the buffer, one byte more than the file holds so that
    // its end is seen at once; the room made for earlier files is kept.
    qsizetype have = 0;
    bytes->resize(static_cast<qsizetype>(sx.stx_size) + 1);
    for (;;) {
        if (have == bytes->size()) bytes->resize(std::min(have * 2, DataTable::kMaxSessionBytes + 1));
        const ssize_t n = ::read(file.fd, bytes->data() + have, static_cast<size_t>(bytes->size() - have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *reason = QStringLiteral("It could not be read: %1.").arg(ErrorText(errno));
            return false;
        }
        if (n == 0) break;
        have += n;
        // A file that grows while it is read is held to the same limit.
        if (have > DataTable::kMaxSessionBytes) {
            tooLarge(have);
            return false;
        }
    }
    bytes->resize(have);
    return true;
}

// The line of bytes that starts at pos; pos moves past its line end (CR, LF or
// CR LF). False when there is no line at pos.
bool NextLine(QByteArrayView bytes, qsizetype& pos, QByteArrayView* line) {
    const qsizetype size = bytes.size();
    if (pos >= size) return false;
    const char* data = bytes.data();
    qsizetype end = pos;
    while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
    *line = QByteArrayView(data + pos, end - pos);
    if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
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
    const std::vector<int>& fieldOf = layouts_[static_cast<size_t>(session.layout)].fieldOf;
    if (static_cast<size_t>(column) >= fieldOf.size()) return {};
    const int field = fieldOf[static_cast<size_t>(column)];
    if (field < 0) return {};
    const qsizetype start = field == 0 ? 0 : qsizetype(session.ends[static_cast<size_t>(field) - 1]) + 1;
    return QStringView(session.text).sliced(start, qsizetype(session.ends[static_cast<size_t>(field)]) - start);
}

QDateTime DataTable::Created(int row) const {
    if (row < 1 || row >= RowCount()) return {};
    const qint64 ms = rows_[static_cast<size_t>(row - 1)].createdMs;
    return ms < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms);
}

bool DataTable::AddSession(const QString& fileName, const QByteArray& bytes, QString* reason, const QDateTime& created) {
    QString why;
    return AddSessionBytes(fileName, bytes, created.isValid() ? created.toMSecsSinceEpoch() : -1,
                           reason != nullptr ? reason : &why);
}

bool DataTable::AddSessionBytes(const QString& fileName, QByteArrayView bytes, qint64 createdMs, QString* reason) {
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("It is empty.");
        return false;
    }
    if (std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size())) != nullptr) {
        *reason = QStringLiteral("It is not a text file.");
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    // TAB, CR and LF are the same bytes in UTF-8 and in MacRoman, and no byte of
    // a UTF-8 sequence is one of them: lines and fields are found in the bytes,
    // and only the lines used are decoded, in the encoding of the whole file.
    const bool utf8 = framework::IsValidUtf8(bytes);
    const auto decode = [utf8](QByteArrayView line) {
        return utf8 ? QString::fromUtf8(line) : framework::DecodeMacRoman(line.toByteArray());
    };
    qsizetype pos = 0;
    QByteArrayView names;
    if (!NextLine(bytes, pos, &names)) {
        *reason = QStringLiteral("It is empty.");
        return false;
    }
    const qsizetype firstTab = names.indexOf('\t');
    const QByteArrayView label = names.first(firstTab < 0 ? names.size() : firstTab);
    const bool threeLines = label.size() == 8 && qstrnicmp(label.data(), "Columns:", 8) == 0;
    if (!threeLines && names.isEmpty()) {
        *reason = QStringLiteral("Its first line holds no column names.");
        return false;
    }
    QByteArrayView values;
    bool haveValues = NextLine(bytes, pos, &values);
    if (threeLines && haveValues) haveValues = NextLine(bytes, pos, &values);
    if (!haveValues) {
        *reason = QStringLiteral("It has no line of values; it may have been cut short.");
        return false;
    }
    const qsizetype nameCount = names.count('\t') + 1;
    const qsizetype valueCount = values.count('\t') + 1;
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

    QByteArrayView fields = values;
    if (threeLines) {
        const qsizetype tab = values.indexOf('\t');
        fields = tab < 0 ? QByteArrayView() : values.sliced(tab + 1);
    }
    const qsizetype fieldCount = nameCount - (threeLines ? 1 : 0);

    Session session;
    session.fileName = fileName;
    session.layout = LayoutOf(names, utf8, threeLines);
    session.text = decode(fields);
    session.createdMs = createdMs;
    session.ends.reserve(static_cast<size_t>(fieldCount));
    const QStringView held(session.text);
    qsizetype start = 0;
    for (qsizetype j = 0; j < fieldCount; ++j) {
        qsizetype end = held.indexOf(QLatin1Char('\t'), start);
        if (end < 0) end = held.size();
        session.ends.push_back(static_cast<std::uint32_t>(end));
        start = end + 1;
    }
    rows_.push_back(std::move(session));
    return true;
}

int DataTable::LayoutOf(QByteArrayView names, bool utf8, bool threeLines) {
    // Files of one folder mostly share their names line: their columns are
    // looked up once.
    if (lastLayout_ >= 0 && utf8 == lastUtf8_ && names == QByteArrayView(lastNames_)) return lastLayout_;
    lastNames_ = names.toByteArray();
    lastUtf8_ = utf8;
    const QByteArray key = (utf8 ? 'u' : 'm') + lastNames_;
    if (const auto found = layoutIndex_.constFind(key); found != layoutIndex_.cend()) return lastLayout_ = *found;

    const QString text = utf8 ? QString::fromUtf8(names) : framework::DecodeMacRoman(lastNames_);
    const QStringView all(text);
    Layout layout;
    qsizetype start = 0;
    for (int j = 0; start <= all.size(); ++j) {
        qsizetype end = all.indexOf(QLatin1Char('\t'), start);
        if (end < 0) end = all.size();
        if (j > 0 || !threeLines) {  // not the label of the three-line layout
            const QStringView name = all.mid(start, end - start);
            int column = index_.value(name.toString().toCaseFolded(), -1);
            if (column < 0) column = AddColumn(name);
            if (layout.fieldOf.size() <= static_cast<size_t>(column)) layout.fieldOf.resize(size_t(column) + 1, -1);
            // A name given twice in one file keeps the later value.
            layout.fieldOf[static_cast<size_t>(column)] = threeLines ? j - 1 : j;
        }
        start = end + 1;
    }
    layouts_.push_back(std::move(layout));
    lastLayout_ = static_cast<int>(layouts_.size()) - 1;
    layoutIndex_.insert(key, lastLayout_);
    return lastLayout_;
}

bool DataTable::Load(const framework::FolderItem& folder, bool completedOnly, const Progress& progress) {
    names_ = QStringList{kSessionFile};
    index_.clear();
    rows_.clear();
    skipped_.clear();
    layouts_.clear();
    layoutIndex_.clear();
    lastLayout_ = -1;

    const QByteArray path = QFile::encodeName(folder.Path());
    Descriptor dir;
    dir.fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) return true;
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr) return true;
    QByteArray canonical(resolved);
    if (canonical.endsWith('/')) canonical.chop(1);  // the root

    const std::vector<Entry> entries = SortedEntries(dir.fd);
    const int total = static_cast<int>(entries.size());
    QByteArray bytes;
    for (int i = 0; i < total; ++i) {
        const Entry& entry = entries[static_cast<size_t>(i)];
        const QString& name = entry.name;
        if (IsSessionFileName(name, completedOnly)) {
            qint64 createdMs = -1;
            QString reason;
            const bool taken = ReadSessionBytes(dir.fd, canonical, entry, &bytes, &createdMs, &reason)
                               && AddSessionBytes(name, bytes, createdMs, &reason);
            if (!taken) skipped_.push_back({name, reason});
        }
        if (progress && !progress(i + 1, total)) return false;
    }
    return true;
}
