#include "editor/DataTable.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <cstring>

#include "framework/FolderReader.h"
#include "framework/TextFile.h"

namespace {

const QString kSessionFile = QStringLiteral("Session File");

// Why a session file was not read, as a sentence for the author; empty when it was.
QString ReasonNotRead(const framework::FolderReader::File& file) {
    using State = framework::FolderReader::FileState;
    switch (file.state) {
    case State::Read: return {};
    case State::Unreadable: return QStringLiteral("It could not be read: %1.").arg(file.error);
    case State::DanglingLink: return QStringLiteral("It is a link that leads nowhere.");
    case State::LinkOutside: return QStringLiteral("It is a link to something outside the data folder.");
    case State::Folder: return QStringLiteral("It is a folder.");
    case State::NamedPipe: return QStringLiteral("It is a named pipe.");
    case State::Device: return QStringLiteral("It is a device.");
    case State::Socket: return QStringLiteral("It is a socket.");
    case State::NotRegular: return QStringLiteral("It is not a regular file.");
    case State::TooLarge:
        return QStringLiteral("It holds %1 bytes; no session file larger than %2 MB is read.")
            .arg(file.size)
            .arg(DataTable::kMaxSessionBytes >> 20);
    }
    return {};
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
    if (field < 0 || static_cast<std::uint32_t>(field) >= session.fields) return {};
    const std::uint32_t start = field == 0 ? 0 : session.ends[field - 1] + 1;
    return QStringView(session.text + start, qsizetype(session.ends[field]) - qsizetype(start));
}

template <typename T>
DataTable::Arena<T>& DataTable::Arena<T>::operator=(const Arena& other) {
    if (this != &other) {
        blocks_ = other.blocks_;
        at_ = nullptr;  // the room left in a shared block stays the other's
        room_ = 0;
    }
    return *this;
}

template <typename T>
DataTable::Arena<T>& DataTable::Arena<T>::operator=(Arena&& other) noexcept {
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        at_ = std::exchange(other.at_, nullptr);
        room_ = std::exchange(other.room_, 0);
        next_ = other.next_;
        other.blocks_.clear();
    }
    return *this;
}

template <typename T>
T* DataTable::Arena<T>::Take(std::size_t n) {
    if (n > room_) {
        // Blocks grow up to a megabyte or two, so that a small table stays small.
        constexpr std::size_t kLargest = std::size_t(1) << 20;
        const std::size_t size = std::max(n, next_);
        next_ = std::min(next_ * 2, kLargest);
        blocks_.emplace_back(new T[size]);
        at_ = blocks_.back().get();
        room_ = size;
    }
    T* taken = at_;
    at_ += n;
    room_ -= n;
    return taken;
}

template <typename T>
void DataTable::Arena<T>::GiveBack(T* end) {
    room_ += static_cast<std::size_t>(at_ - end);
    at_ = end;
}

template <typename T>
void DataTable::Arena<T>::Adopt(Arena&& other) {
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    other.Clear();
}

template <typename T>
void DataTable::Arena<T>::Clear() {
    blocks_.clear();
    at_ = nullptr;
    room_ = 0;
    next_ = 4096;
}

QDateTime DataTable::Created(int row) const {
    if (row < 1 || row >= RowCount()) return {};
    const qint64 ms = rows_[static_cast<size_t>(row - 1)].createdMs;
    return ms < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms);
}

bool DataTable::AddSession(const QString& fileName, const QByteArray& bytes, QString* reason, const QDateTime& created) {
    QString why;
    Parsed parsed;
    QByteArray lastNames;
    if (Parse(bytes, &parsed, &lastNames, reason != nullptr ? reason : &why, &texts_, &ends_) != Outcome::Taken)
        return false;
    AddParsed(fileName, parsed, created.isValid() ? created.toMSecsSinceEpoch() : -1);
    return true;
}

DataTable::Outcome DataTable::Parse(QByteArrayView bytes, Parsed* parsed, QByteArray* lastNames, QString* reason,
                                    Arena<char16_t>* texts, Arena<std::uint32_t>* ends) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    // A file without a character holds no session; it is passed over without a word.
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("It is empty.");
        return Outcome::Empty;
    }
    if (std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size())) != nullptr) {
        *reason = QStringLiteral("It is not a text file.");
        return Outcome::Refused;
    }
    // TAB, CR and LF are the same bytes in UTF-8 and in MacRoman, and no byte of
    // a UTF-8 sequence is one of them: lines and fields are found in the bytes,
    // and only the lines used are decoded, in the encoding of the whole file.
    const bool utf8 = framework::IsValidUtf8(bytes);
    qsizetype pos = 0;
    QByteArrayView names;
    NextLine(bytes, pos, &names);
    const qsizetype firstTab = names.indexOf('\t');
    const QByteArrayView label = names.first(firstTab < 0 ? names.size() : firstTab);
    const bool threeLines = label.size() == 8 && qstrnicmp(label.data(), "Columns:", 8) == 0;
    // The values: line 2, or line 3 after the choices. A file cut before its
    // values still gives a session, every cell of it empty.
    QByteArrayView values;
    if (!NextLine(bytes, pos, &values) || (threeLines && !NextLine(bytes, pos, &values))) values = QByteArrayView();
    // An empty names line names no column; the label of the three-line layout names none.
    const qsizetype nameCount = names.isEmpty() ? 0 : names.count('\t') + 1 - (threeLines ? 1 : 0);

    // Name j pairs with value field j; in the three-line layout the values'
    // own label stands beside the names' label and is not read.
    QByteArrayView fields = values;
    if (threeLines) {
        const qsizetype tab = values.indexOf('\t');
        fields = tab < 0 ? QByteArrayView() : values.sliced(tab + 1);
    }
    // A field past the last name belongs to no column: it is not read. A file
    // with fewer fields than names leaves the cells of the last names empty.
    qsizetype fieldCount = 0;
    if (nameCount > 0 && !fields.isEmpty()) {
        fieldCount = 1;
        for (qsizetype tab = fields.indexOf('\t'); tab >= 0; tab = fields.indexOf('\t', tab + 1)) {
            if (fieldCount == nameCount) {
                fields = fields.first(tab);
                break;
            }
            ++fieldCount;
        }
    }
    if (fields.size() > INT32_MAX) {
        *reason = QStringLiteral("It is too large.");
        return Outcome::Refused;
    }

    // Files mostly repeat the names line of the file before: it is kept once.
    if (names != QByteArrayView(*lastNames)) *lastNames = names.toByteArray();
    parsed->names = *lastNames;
    parsed->utf8 = utf8;
    parsed->threeLines = threeLines;
    parsed->text = nullptr;
    parsed->ends = nullptr;
    parsed->fields = 0;
    if (fieldCount == 0) return Outcome::Taken;
    // The values are decoded straight into the arena: UTF-8 gives at most one
    // unit a byte.
    char16_t* text;
    qsizetype size;
    if (utf8) {
        text = texts->Take(static_cast<size_t>(fields.size()));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar* const end = decoder.appendToBuffer(reinterpret_cast<QChar*>(text), fields);
        size = reinterpret_cast<char16_t*>(end) - text;
        texts->GiveBack(text + size);
    } else {
        const QString decoded = framework::DecodeMacRoman(fields.toByteArray());
        size = decoded.size();
        text = texts->Take(static_cast<size_t>(size));
        std::copy_n(reinterpret_cast<const char16_t*>(decoded.constData()), size, text);
    }
    // TAB is one unit in either encoding: the text has as many fields as the line.
    std::uint32_t* const fieldEnds = ends->Take(static_cast<size_t>(fieldCount));
    std::uint32_t field = 0;
    for (qsizetype i = 0; i < size && field + 1 < std::uint32_t(fieldCount); ++i)
        if (text[i] == u'\t') fieldEnds[field++] = static_cast<std::uint32_t>(i);
    while (field < std::uint32_t(fieldCount)) fieldEnds[field++] = static_cast<std::uint32_t>(size);
    parsed->text = text;
    parsed->ends = fieldEnds;
    parsed->fields = static_cast<std::uint32_t>(fieldCount);
    return Outcome::Taken;
}

void DataTable::AddParsed(const QString& fileName, const Parsed& parsed, qint64 createdMs) {
    Session session;
    session.fileName = fileName;
    session.layout = LayoutOf(parsed.names, parsed.utf8, parsed.threeLines);
    session.text = parsed.text;
    session.ends = parsed.ends;
    session.fields = parsed.fields;
    session.createdMs = createdMs;
    rows_.push_back(std::move(session));
}

int DataTable::LayoutOf(const QByteArray& names, bool utf8, bool threeLines) {
    // Files of one folder mostly share their names line: their columns are
    // looked up once.
    if (lastLayout_ >= 0 && utf8 == lastUtf8_
        && ((names.constData() == lastNames_.constData() && names.size() == lastNames_.size()) || names == lastNames_))
        return lastLayout_;
    lastNames_ = names;
    lastUtf8_ = utf8;
    const QByteArray key = (utf8 ? 'u' : 'm') + lastNames_;
    if (const auto found = layoutIndex_.constFind(key); found != layoutIndex_.cend()) return lastLayout_ = *found;

    const QString text = utf8 ? QString::fromUtf8(names) : framework::DecodeMacRoman(lastNames_);
    const QStringView all(text);
    Layout layout;
    qsizetype start = all.isEmpty() ? 1 : 0;  // an empty names line names no column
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
    lastNames_.clear();
    texts_.Clear();
    ends_.Clear();

    folderRefusal_.clear();

    // The data folder itself is read only when it is a folder, not a link to
    // one: a link could lead anywhere on the disk, and a run never writes
    // through one either.
    const framework::FolderReader folderReader(folder);
    using FolderState = framework::FolderReader::FolderState;
    switch (folderReader.State()) {
    case FolderState::Open: break;
    case FolderState::Missing: return true;
    case FolderState::Link:
        folderRefusal_ = QStringLiteral("It is a link to another place, not a folder of the questionnaire.");
        return true;
    case FolderState::NotFolder: folderRefusal_ = QStringLiteral("It is not a folder."); return true;
    case FolderState::Unreadable:
        folderRefusal_ = QStringLiteral("It could not be read: %1.").arg(folderReader.Error());
        return true;
    }

    const std::vector<framework::FolderReader::Entry> entries = folderReader.Entries();
    const int total = static_cast<int>(entries.size());
    // The files to read, in listing order; each one's result is kept in its slot.
    std::vector<int> wanted;
    for (int i = 0; i < total; ++i)
        if (IsSessionFileName(entries[static_cast<size_t>(i)].name, completedOnly)) wanted.push_back(i);
    struct Result {
        Outcome outcome = Outcome::Refused;
        qint64 createdMs = -1;
        QString reason;
        Parsed parsed;
    };
    std::vector<Result> results(wanted.size());
    // What one reader keeps from file to file: the buffer for the bytes, the
    // last names line, and the arenas its sessions are held in.
    struct Reader {
        QByteArray bytes;
        QByteArray lastNames;
        Arena<char16_t> texts;
        Arena<std::uint32_t> ends;
    };
    const auto readOne = [&](size_t k, Reader* reader) {
        Result& result = results[k];
        const framework::FolderReader::File file =
            folderReader.Read(entries[static_cast<size_t>(wanted[k])], kMaxSessionBytes, &reader->bytes);
        result.createdMs = file.createdMs;
        result.reason = ReasonNotRead(file);
        if (file.state == framework::FolderReader::FileState::Read)
            result.outcome = Parse(reader->bytes, &result.parsed, &reader->lastNames, &result.reason, &reader->texts,
                                   &reader->ends);
    };

    // The files are read and taken apart by a few threads, a batch at a time in
    // listing order, while this thread adds them to the table in that order, so
    // that the table is the one reading them one by one would give.
    constexpr size_t kBatch = 32;
    const size_t batches = (wanted.size() + kBatch - 1) / kBatch;
    const unsigned threads = std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), 8u,
                                                 static_cast<unsigned>(batches)});
    std::mutex mutex;
    std::condition_variable batchDone;
    std::vector<char> done(batches, 0);
    std::atomic<size_t> nextBatch{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    std::vector<Reader> readers(threads);
    const auto work = [&](Reader* reader) {
        for (size_t b; !stop.load(std::memory_order_relaxed) && (b = nextBatch.fetch_add(1)) < batches;) {
            const size_t end = std::min(wanted.size(), (b + 1) * kBatch);
            for (size_t k = b * kBatch; k < end && !stop.load(std::memory_order_relaxed); ++k)
                readOne(k, reader);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                done[b] = 1;
            }
            batchDone.notify_all();
        }
    };
    // Stops and joins the threads however loading ends; the table keeps what
    // they read.
    struct Joiner {
        DataTable* table;
        std::atomic<bool>& stop;
        std::vector<std::thread>& workers;
        std::vector<Reader>& readers;
        ~Joiner() {
            stop = true;
            for (std::thread& worker : workers) worker.join();
            for (Reader& reader : readers) {
                table->texts_.Adopt(std::move(reader.texts));
                table->ends_.Adopt(std::move(reader.ends));
            }
        }
    } joiner{this, stop, workers, readers};
    if (threads > 1) {
        workers.reserve(threads);
        try {
            for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work, &readers[t]);
        } catch (const std::system_error&) {
            // Fewer threads then, or this one alone.
        }
    }
    if (readers.empty()) readers.resize(1);

    size_t k = 0;
    for (int i = 0; i < total; ++i) {
        if (k < wanted.size() && wanted[k] == i) {
            if (workers.empty()) {
                readOne(k, &readers[0]);
            } else if (k % kBatch == 0) {
                std::unique_lock<std::mutex> lock(mutex);
                batchDone.wait(lock, [&] { return done[k / kBatch] != 0; });
            }
            Result& result = results[k];
            if (result.outcome == Outcome::Taken)
                AddParsed(entries[static_cast<size_t>(i)].name, result.parsed, result.createdMs);
            else if (result.outcome == Outcome::Refused)
                skipped_.push_back({entries[static_cast<size_t>(i)].name, std::move(result.reason)});
            ++k;
        }
        if (progress && !progress(i + 1, total)) return false;
    }
    return true;
}
