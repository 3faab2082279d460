// The document as a whole: creating and closing it, its settings, the
// questionnaire file "form.qdx" with opening, Save and Save As, and the undo
// snapshots in "Undo Files".

#include "document/qDoc.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "document/DictionaryUtils.h"
#include "document/DocumentHooks.h"
#include "document/FileUtils.h"
#include "document/FolderLock.h"
#include "document/MediaUtils.h"
#include "document/QuestionnaireDefaults.h"
#include "document/QuestionnaireRecordReader.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/ChooserSeam.h"
#include "framework/Report.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/TextFile.h"

using framework::DictionaryPtr;
using framework::ExceptionText;
using framework::FolderItem;

namespace {

const QString kFormFile = QStringLiteral("form.qdx");
const QString kUndoFolder = QStringLiteral("Undo Files");
const QString kUntitled = QStringLiteral("Untitled Questionnaire");
const QString kCreator = QStringLiteral("QdX3");
const QString kFileType = QStringLiteral("Qdr1");
const QString kSnapshotPrefix = QStringLiteral("undo_");
const QString kSnapshotSuffix = QStringLiteral(".qdx");

// Every file written by this program begins with these 19 characters; a file
// without them was written in MacRoman.
const char kUtf8HeaderText[] = "FORM=encoding\007utf8\n";
const QChar kRecordEnd(13);

const QString kForm = QStringLiteral("FORM");
const QString kSection = QStringLiteral("SECTION");
const QString kItem = QStringLiteral("ITEM");

QString Quoted(const QString& s) { return QStringLiteral("“") + s + QStringLiteral("”"); }

qint32 ClampUndoNumber(qint32 n) { return std::clamp<qint32>(n, -1, qDoc::kMaxUndoNumber); }

QString SnapshotName(qint32 n) { return kSnapshotPrefix + QString::number(n) + kSnapshotSuffix; }

// Whether name is that of a snapshot file: it begins with "undo_" and ends with
// ".qdx". Letter case counts, as the files are looked up by the exact names the
// program writes.
bool IsSnapshotName(const QString& name) {
    return name.size() >= kSnapshotPrefix.size() + kSnapshotSuffix.size() && name.startsWith(kSnapshotPrefix)
           && name.endsWith(kSnapshotSuffix);
}

// The number of a snapshot file name: the text after the first "_" up to the next
// "_" (or the end), cut before its first ".", read as a number (0 when it is none:
// "undo_.qdx", "undo_abc.qdx") and kept within 0..kMaxUndoNumber, so that a stray
// name cannot make the history absurdly long. -1 for any other name.
qint32 SnapshotNumber(const QString& name) {
    if (!IsSnapshotName(name)) return -1;
    QStringView number = QStringView(name).sliced(kSnapshotPrefix.size());
    if (const qsizetype underscore = number.indexOf(QLatin1Char('_')); underscore >= 0) number = number.first(underscore);
    if (const qsizetype dot = number.indexOf(QLatin1Char('.')); dot >= 0) number = number.first(dot);
    // Plain digits, as the program writes them, are read at once; a folder may
    // hold a great many of them.
    qint64 n = 0;
    bool plain = !number.isEmpty() && number.size() <= 9;
    for (qsizetype i = 0; plain && i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        plain = c >= u'0' && c <= u'9';
        n = n * 10 + (c - u'0');
    }
    if (!plain) n = framework::ValInt32(number.toString());
    return static_cast<qint32>(std::clamp<qint64>(n, 0, qDoc::kMaxUndoNumber));
}

// The path of item with links resolved as far as it exists.
QString ResolvedPath(const FolderItem& item) {
    QString tail;
    FolderItem probe = item;
    while (!probe.IsNil() && !probe.Exists()) {
        tail = QLatin1Char('/') + probe.Name() + tail;
        probe = probe.Parent();
    }
    if (probe.IsNil()) return item.Path();
    QString resolved = QFileInfo(probe.Path()).canonicalFilePath();
    if (resolved.isEmpty()) resolved = probe.Path();
    if (resolved == QLatin1String("/")) resolved.clear();
    return resolved + tail;
}

bool IsSameOrInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A file as it was when it was noted: should it be written anew, it is
// another file.
struct FileStamp {
    qint64 length = 0;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const FolderItem& file) { return {file.Length(), file.ModificationDate()}; }

// The stale snapshots of each "Undo Files" (by its path with links resolved)
// for the program's session: the questionnaire closed and opened again still
// passes over them, as long as each is the file that was noted.
struct StaleSnapshotRegistry {
    std::mutex mutex;
    std::map<QString, std::map<qint32, FileStamp>> folders;
    static StaleSnapshotRegistry& Get() {
        static StaleSnapshotRegistry registry;
        return registry;
    }
};

// Whether file is a regular file of its own (not a link, not a folder).
bool IsPlainFile(const FolderItem& file) { return !file.IsNil() && !file.IsLink() && file.IsFile(); }

void MarkAsQuestionnaireFile(const FolderItem& file) {
    file.SetMacCreator(kCreator);
    file.SetMacType(kFileType);
}

// What a damaged file lost, one line per record.
class LoadProblems {
public:
    void Add(int record, const QString& kind, const QString& reason) {
        lines_.append(kind.isEmpty() ? QStringLiteral("record %1: %2").arg(record).arg(reason)
                                     : QStringLiteral("record %1 (%2): %3").arg(record).arg(kind, reason));
    }
    void Add(const QString& line) { lines_.append(line); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
};

// Whether the kind of a record is name, letter case ignored.
bool IsKind(QStringView kind, const QString& name) {
    return kind.size() == name.size() && (kind == name || kind.compare(name, Qt::CaseInsensitive) == 0);
}

// The key an item record lacks, or "" when it has all it needs.
QString MissingItemKey(const framework::Dictionary& d) {
    if (!d.HasKey(QStringLiteral("ItemType"))) return QStringLiteral("ItemType");
    if (!d.HasKey(QStringLiteral("RecordResponse"))) return QStringLiteral("RecordResponse");
    if (d.ValueViewOf(QStringLiteral("RecordResponse")).compare(QLatin1StringView("TRUE"), Qt::CaseInsensitive) == 0
        && !d.HasKey(QStringLiteral("ColumnName")))
        return QStringLiteral("ColumnName");
    return QString();
}

} // namespace

// ---- life cycle and settings ----------------------------------------------------------

qDoc::qDoc() {
    framework::Report untold;
    Create(untold);
}

qDoc::qDoc(framework::Report& report) { Create(report); }

void qDoc::Create(framework::Report& report) {
    Settings = framework::NewDictionary();
    const DocumentHooks::NewQuestionnaireSettings& defaults = DocumentHooks::GetNewQuestionnaireSettings();
    if (!defaults || !defaults(*this, Settings)) QuestionnaireDefaults::Apply(*Settings);
    Sections.append(std::make_shared<qSection>(this));

    // The first free name in a temporary folder that only the user can enter
    // (an unsaved questionnaire is nobody else's to read); the folder is made
    // at once, so that nothing else can take the same name meanwhile.
    QStringList refusals;
    const FolderItem temporary = FolderItem::PrivateTemporaryFolder(&refusals);
    if (temporary.IsNil())
        throw framework::PlainError(QStringLiteral("New Questionnaire failed."),
                                    QStringLiteral("No private folder could be made for the new questionnaire.\n")
                                        + refusals.join(QLatin1Char('\n')));
    QDir parent(temporary.Path());
    QString name = kUntitled;
    for (int n = 1;; ++n) {
        if (n > 1) name = kUntitled + QLatin1Char(' ') + QString::number(n);
        const FolderItem candidate = temporary.Child(name);
        if (!candidate.Exists() && parent.mkdir(name)) {
            location = candidate;
            break;
        }
        if (!candidate.Exists() || n == std::numeric_limits<int>::max())
            throw framework::RuntimeException(QStringLiteral("Could not create the folder ") + candidate.Path());
    }
    TempFolder = true;

    UndoInitialize(report);
    UndoCurrent = -1;
    UndoSave(report);
}

qDoc::qDoc(const FolderItem& folder, Opening opening) {
    framework::Report untold;
    Settings = framework::NewDictionary();
    LoadFromFolder(folder, opening, untold);
}

qDoc::qDoc(const FolderItem& folder, framework::Report& report, Opening opening) {
    Settings = framework::NewDictionary();
    LoadFromFolder(folder, opening, report);
}

qDoc::~qDoc() {
    WaitForSnapshot();
    QList<qSectionPtr> sections = Sections;
    TakeAllSections();
    Discard(std::move(sections));
}

void qDoc::Close(framework::Report& report) {
    SettleSnapshot(report);
    Close();
}

void qDoc::Close() {
    WaitForSnapshot();
    // Only a document never saved owns its folder outright.
    if (TempFolder && !location.IsNil()) FileUtils::KillFolder(location);
}

bool qDoc::Edit() {
    const DocumentHooks::QuestionnaireSettingsDialog& dialog = DocumentHooks::GetQuestionnaireSettingsDialog();
    if (!dialog) return false;
    AvailableFont.clear();
    if (!dialog(*this)) return false;
    Dirty = true;
    return true;
}

QString qDoc::GetSetting(const QString& key) const {
    if (!Settings) return QString();
    return DictionaryUtils::GetValueSafely(Settings, key);
}

// ---- the questionnaire file -------------------------------------------------------------

namespace {

// A record that the reader would leave out cannot be written: the file would
// lose it the next time it is opened. Settings unchanged since they were read
// from a file, or since their section or item took them over, were checked
// then, and are not looked at again.
void CheckSectionRecord(const qSection* section, qsizetype index) {
    if (section == nullptr)
        throw framework::NilObjectException(QStringLiteral("Section %1 cannot be saved: it is missing.").arg(index + 1));
    if (section->SettingsKnownWhole()) return;
    const DictionaryPtr& d = section->GetSettings();
    if (d && !d->SharedSource().isNull()) return;
    if (!d || !d->HasKey(QStringLiteral("SectionName")))
        throw framework::RuntimeException(QStringLiteral("Section %1 (%2) cannot be saved: it has no %3 setting.")
                                              .arg(index + 1)
                                              .arg(Quoted(section->Title), Quoted(QStringLiteral("SectionName"))));
}

void CheckItemRecord(const qSection& section, const qItem* item, qsizetype index) {
    if (item == nullptr)
        throw framework::NilObjectException(QStringLiteral("Item %1 of section %2 cannot be saved: it is missing.")
                                                .arg(index + 1)
                                                .arg(Quoted(section.Title)));
    if (item->SettingsKnownWhole()) return;
    const DictionaryPtr& d = item->GetSettings();
    if (d && !d->SharedSource().isNull()) return;
    const QString missing = d ? MissingItemKey(*d) : QStringLiteral("ItemType");
    if (!missing.isEmpty())
        throw framework::RuntimeException(QStringLiteral("Item %1 of section %2 cannot be saved: it has no %3 setting.")
                                              .arg(index + 1)
                                              .arg(Quoted(section.Title), Quoted(missing)));
}

// The questionnaire file's records, in order, into sink: its Ascii(text) takes
// the fixed parts and Settings(d) a settings text. A record that cannot be
// written throws, and the text is then of no use.
template <class Sink>
void WriteRecords(const DictionaryPtr& settings, const QList<qSectionPtr>& sections, Sink& sink) {
    sink.Ascii(QLatin1StringView(kUtf8HeaderText));
    sink.Settings(settings);
    sink.EndRecord();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const qSectionPtr& section = sections[s];
        CheckSectionRecord(section.get(), s);
        sink.Ascii(QLatin1StringView("SECTION="));
        sink.Settings(section->GetSettings());
        sink.EndRecord();
        const QList<qItemPtr>& items = section->Items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Items and their settings lie all over memory: the ones a few places
            // ahead are asked for early, so that they are at hand when their turn
            // comes rather than each one being waited for.
            if (i + 8 < items.size()) __builtin_prefetch(items[i + 8].get());
            if (i + 4 < items.size() && items[i + 4]) __builtin_prefetch(items[i + 4]->GetSettings().get());
            const qItemPtr& item = items[i];
            CheckItemRecord(*section, item.get(), i);
            sink.Ascii(QLatin1StringView("ITEM="));
            sink.Settings(item->GetSettings());
            sink.EndRecord();
        }
    }
}

// Into one text, each settings text appended in place.
struct TextSink {
    QString& out;
    void Ascii(QLatin1StringView text) { out += text; }
    void EndRecord() { out += kRecordEnd; }
    void Settings(const DictionaryPtr& d) { DictionaryUtils::AppendDictionaryText(out, d); }
};

// Straight into UTF-8, entry by entry (a settings text read from a text in the
// form it is written in, and unchanged since, from that text). When flush is
// set, it is called at the end of a record once the bytes built reach
// flushAt, to pass them on.
struct Utf8Sink {
    framework::Utf8Builder& out;
    std::function<void()> flush;
    qsizetype flushAt = 0;
    void Ascii(QLatin1StringView text) { out.AppendAscii(text); }
    void EndRecord() {
        out.AppendAscii(kRecordEnd.unicode());
        if (flush && out.Size() >= flushAt) flush();
    }
    void Settings(const DictionaryPtr& d) {
        if (!d) throw framework::NilObjectException(QStringLiteral("Nil dictionary"));
        if (const QStringView source = d->SharedSource(); !source.isNull()) {
            out.Append(source);
            return;
        }
        // As DictionaryToString writes it: "key BEL value LF", one more LF between
        // two entries, BEL, LF and CR inside a key or value written as a space.
        // Room is made once for the longest the entries can take (three bytes a
        // unit), in pieces for a dictionary too large for that.
        const int count = d->Count();
        for (int first = 0; first < count;) {
            qsizetype room = 0;
            int last = first;
            for (; last < count && (last == first || room < kRoomAtOnce); ++last)
                room += 3 * (d->KeyView(last).size() + d->ValueView(last).size()) + 3;
            char* w = out.Room(room);
            for (int i = first; i < last; ++i) {
                if (i > 0) *w++ = '\n';
                w = framework::EncodeUtf8Setting(d->KeyView(i), w);
                *w++ = '\a';
                w = framework::EncodeUtf8Setting(d->ValueView(i), w);
                *w++ = '\n';
            }
            out.End(w);
            first = last;
        }
    }
    static constexpr qsizetype kRoomAtOnce = 1 << 20;
};

// Thrown while a questionnaire file is written when the file cannot take its
// bytes (noted in the report already).
struct FileNotWritten {};

} // namespace

void qDoc::PrepareForWriting() {
    if (!Settings) Settings = framework::NewDictionary();
    Settings->SetValue(QStringLiteral("UndoCurrent"), QString::number(UndoCurrent));
}

QString qDoc::AsString() {
    PrepareForWriting();
    QString out;
    out.reserve(lastTextLength + lastTextLength / 8 + 4096);
    TextSink sink{out};
    WriteRecords(Settings, Sections, sink);
    lastTextLength = out.size();
    return out;
}

QByteArray qDoc::AsUtf8() {
    PrepareForWriting();
    framework::Utf8Builder out(lastTextLength + lastTextLength / 8 + 4096);
    Utf8Sink sink{out, nullptr, 0};
    WriteRecords(Settings, Sections, sink);
    lastTextLength = out.Size();
    return out.Take();
}

bool qDoc::WriteQuestionnaireFile(const FolderItem& file, framework::Report& report) {
    PrepareForWriting();
    // The bytes go to the file a piece at a time as they are built; the file is
    // put in place once they are all written and flushed. The temporary file is
    // made with the first piece: a record that cannot be written before it
    // leaves nothing to remove.
    constexpr qsizetype kPiece = 256 * 1024;
    std::optional<framework::AtomicFileWriter> writer;
    framework::Utf8Builder out(kPiece + kPiece / 4);
    qsizetype written = 0;
    // Only inside a handler: the exception being handled says why.
    const auto failed = [&] {
        MediaUtils::NoteTextNotSaved(file, framework::ReasonText(std::current_exception()), report);
        return FileNotWritten{};
    };
    const auto flush = [&] {
        try {
            if (!writer) writer.emplace(file);
            writer->Write(out.Bytes());
        } catch (...) {
            throw failed();
        }
        written += out.Size();
        out.Clear();
    };
    Utf8Sink sink{out, flush, kPiece};
    try {
        WriteRecords(Settings, Sections, sink);
        flush();
        try {
            writer->Finish();
        } catch (...) {
            throw failed();
        }
    } catch (const FileNotWritten&) {
        return false;
    }
    lastTextLength = written;
    return true;
}

void qDoc::FromDictionary(const DictionaryPtr& d) {
    if (d) Settings = d;
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The document has no settings."));
    const QString key = QStringLiteral("UndoCurrent");
    UndoCurrent = Settings->HasKey(key) ? ClampUndoNumber(framework::ValInt32(Settings->Value(key))) : -1;
}

void qDoc::FromString(const QString& s) { FromDictionary(DictionaryUtils::StringToDictionary(s)); }

void qDoc::LoadFromFile(const FolderItem& file, framework::Report& report) { ReadQuestionnaireFile(file, report); }

qDoc::RecordProbe qDoc::recordProbeForTesting = nullptr;
qDoc::SnapshotProbe qDoc::snapshotProbeForTesting = nullptr;

namespace {

// A record that is not empty, decoded: text. A record of a UTF-8 file that is
// not valid UTF-8 has no text (null) and raw holds its bytes.
struct Record {
    int number = 0;
    QStringView text;
    QByteArrayView raw;
};

// Decodes the records of reader, numbered from 1 (empty ones counted too):
// calls begin(number) before each record is looked at and take(record) for each
// one that is not empty.
// Thrown by ScanRecords when the file itself could not be read on: error is
// what the reading threw.
struct ReadFailure {
    std::exception_ptr error;
};

template <class Begin, class Take>
void ScanRecords(QuestionnaireRecordReader& reader, Begin&& begin, Take&& take) {
    const auto reading = [](auto&& read) {
        try {
            return read();
        } catch (...) {
            throw ReadFailure{std::current_exception()};
        }
    };
    const bool utf8 = reading([&] { return reader.StartsWith(QByteArrayView(kUtf8HeaderText)); });
    // Decoded as in a whole file: a byte order mark that begins a record stays
    // part of it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text;
    QByteArrayView raw;
    for (int number = 1; reading([&] { return reader.Next(&raw); }); ++number) {
        begin(number);
        if (raw.isEmpty()) continue;
        Record record{number, QStringView(), raw};
        if (!utf8) {
            text = framework::DecodeMacRoman(raw);
            record.text = text;
        } else if (framework::IsValidUtf8(raw)) {
            const qsizetype room = decoder.requiredSpace(raw.size());
            if (text.size() < room) text.resize(std::max(room, text.size() * 2));
            const QChar* end = decoder.appendToBuffer(text.data(), raw);
            record.text = QStringView(text.constData(), end - text.constData());
        }
        take(record);
    }
}

// Builds the document's sections and items from the records of a file, in
// order, and gathers what was left out and why.
class DocumentBuilder {
public:
    explicit DocumentBuilder(qDoc& doc) : doc_(doc) {}

    // A record is left out only when it lacks what the program needs of it; the
    // last record of a text that ends without CR (or even without the LF that
    // ends a settings text) is read as any other.
    void Take(const Record& record) {
        if (record.text.isNull()) {
            const qsizetype equals = record.raw.indexOf('=');
            Skip(record.number,
                 equals < 0 ? QString() : QString::fromLatin1(record.raw.first(std::min<qsizetype>(equals, 20))),
                 QStringLiteral("not valid UTF-8 text"));
            return;
        }
        const QStringView text = record.text;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0) {
            Skip(record.number, QString(), QStringLiteral("not a record"));
            return;
        }
        const QStringView kind = text.first(equals);
        const auto settings = [&](DictionaryUtils::SettingsStore::Kind of) {
            return DictionaryUtils::ReadSettingsInto(store_, of, text.sliced(equals + 1));
        };
        try {
            if (IsKind(kind, kForm)) {
                doc_.FromDictionary(settings(DictionaryUtils::SettingsStore::Kind::Document));
                sawForm_ = true;
            } else if (IsKind(kind, kSection)) {
                TakeSection(record.number, kind, settings(DictionaryUtils::SettingsStore::Kind::Section));
            } else if (IsKind(kind, kItem)) {
                if (current_ == nullptr) {
                    Skip(record.number, kind.toString(),
                         currentSkipped_ ? QStringLiteral("an item of a section that was left out")
                                         : QStringLiteral("an item before any section"));
                    return;
                }
                TakeItem(record.number, kind, settings(DictionaryUtils::SettingsStore::Kind::Item));
            } else {
                Skip(record.number, kind.toString(), QStringLiteral("not a kind of record this program writes"));
            }
        } catch (const framework::RuntimeException& e) {
            // A record the program cannot take as it stands. Anything else (no
            // memory left, say) is no fault of the record and ends the load.
            Skip(record.number, kind.toString(), e.Message);
        }
    }

    // As if each object had been made by its constructor: the last one holds the focus.
    void Finish() {
        if (lastFocus_ != nullptr) *lastFocus_ = true;
        store_.Finish();
    }

    bool SawForm() const { return sawForm_; }
    LoadProblems& Problems() { return problems_; }
    const QStringList& BuildFailures() const { return buildFailures_; }

private:
    void Skip(int number, const QString& kind, const QString& reason) {
        problems_.Add(number, kind, reason);
        // The items that follow a lost section must not fall into the one before it.
        if (framework::EqualsNoCase(kind, kSection)) {
            current_ = nullptr;
            currentSkipped_ = true;
        }
    }

    void TakeSection(int number, QStringView kind, const DictionaryPtr& d) {
        if (!d->HasKey(QStringLiteral("SectionName"))) {
            Skip(number, kind.toString(), QStringLiteral("a section without “SectionName”"));
            return;
        }
        auto section = std::make_shared<qSection>(&doc_, qSection::ForLoading{});
        try {
            section->FromDictionary(d);
        } catch (const framework::RuntimeException& e) {
            // The section keeps every setting of its record; only a cache (its
            // iteration order, its summary) could not be built.
            buildFailures_.append(QStringLiteral("Section ") + Quoted(section->Title) + QStringLiteral(": ")
                                  + ExceptionText(e));
        }
        current_ = section.get();
        currentSkipped_ = false;
        lastFocus_ = &section->Focus;
        doc_.Sections.append(std::move(section));
    }

    void TakeItem(int number, QStringView kind, const DictionaryPtr& d) {
        // An item lacking a key it needs is left out; only then is the record
        // asked which (building the item looks the keys up anyway).
        auto item = std::make_shared<qItem>(current_, d, qItem::ForLoading{});
        try {
            item->FromDictionary(nullptr);
        } catch (const framework::RuntimeException& e) {
            const QString missing = MissingItemKey(*d);
            if (!missing.isEmpty()) {
                Skip(number, kind.toString(), QStringLiteral("an item without ") + Quoted(missing));
                return;
            }
            buildFailures_.append(QStringLiteral("Item ") + Quoted(item->ColumnName) + QStringLiteral(": ")
                                  + ExceptionText(e));
        }
        lastFocus_ = &item->Focus;
        current_->Items.append(std::move(item));
    }

    qDoc& doc_;
    DictionaryUtils::SettingsStore store_;
    LoadProblems problems_;
    QStringList buildFailures_;
    qSection* current_ = nullptr;
    bool currentSkipped_ = false;
    bool sawForm_ = false;
    bool* lastFocus_ = nullptr;
};

} // namespace

namespace {

// Sections a load replaced, or of a questionnaire that ended, let go of by a
// thread of their own: taking apart a large questionnaire (every section, item,
// dictionary and text) takes a good part of the time reading one takes, and
// nothing needs to wait for it. At the program's end what was given is let go
// of first.
class Discarder {
public:
    static Discarder& Get() {
        static Discarder discarder;
        return discarder;
    }

    ~Discarder() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        ended.store(true);
    }

    // Whether the program's end has ended the thread: what is let go of after
    // that is let go of where it is.
    static inline std::atomic<bool> ended{false};

    void Add(QList<qSectionPtr> sections) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(sections));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

private:
    Discarder() = default;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            QList<qSectionPtr> sections = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            sections.clear();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QList<qSectionPtr>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

// Sections as large as this, in items, are let go of by the Discarder.
constexpr qsizetype kDiscardApartFrom = 2000;

} // namespace

void qDoc::Discard(QList<qSectionPtr> sections) {
    // Only what nothing else holds goes to the other thread, so that no
    // section's end touches an item that this thread may still use (a section
    // clears the back-pointer of each item it ends with).
    qsizetype items = 0;
    for (const qSectionPtr& section : sections) {
        if (!section) continue;
        if (section.use_count() != 1) return;
        for (const qItemPtr& item : section->Items) {
            if (item && item.use_count() != 1) return;
        }
        items += section->Items.size();
    }
    if (items >= kDiscardApartFrom && !Discarder::ended.load()) Discarder::Get().Add(std::move(sections));
}

bool qDoc::ReadQuestionnaireFile(const FolderItem& file, framework::Report& report) {
    if (file.IsNil() || !file.Exists()) {
        report.Error(QStringLiteral("Load failed."),
                     QStringLiteral("qDoc.LoadFromFolder Could not find ") + (file.IsNil() ? QString() : file.Name()));
        return false;
    }
    std::optional<framework::FileReader> reader;
    try {
        reader.emplace(file, fileByteLimit);
    } catch (const framework::RuntimeException& e) {
        // Nothing is taken over: the document stays as it was.
        report.Error(QStringLiteral("Load failed."), e.Message);
        return false;
    } catch (const std::exception& e) {
        report.Error(QStringLiteral("Load failed."),
                     Quoted(file.Name()) + QStringLiteral(" could not be read. ") + ExceptionText(e));
        return false;
    }
    QuestionnaireRecordReader records(*reader);
    return ReadRecords(records, file.Name(), report, qsizetype(reader->Size()));
}

bool qDoc::LoadFromBytes(QByteArray bytes, const QString& fileName, framework::Report& report) {
    QuestionnaireRecordReader records{QByteArrayView(bytes)};
    return ReadRecords(records, fileName, report, bytes.size());
}

bool qDoc::ReadRecords(QuestionnaireRecordReader& records, const QString& fileName, framework::Report& report,
                       qsizetype size) {
    // The sections the file replaces are let go of once it has been read; a
    // file that cannot be read to its end takes nothing over, and they are put
    // back with the settings they replaced.
    QList<qSectionPtr> replaced = Sections;
    const DictionaryPtr replacedSettings = Settings;
    const qint32 replacedUndoCurrent = UndoCurrent;
    const qsizetype replacedTextLength = lastTextLength;
    lastTextLength = size;
    TakeAllSections();
    DocumentBuilder builder(*this);
    int recordNumber = 0;  // the record being read
    QString failure;       // why the reading stopped before the end, when it did
    try {
        ScanRecords(
            records,
            [&](int number) {
                recordNumber = number;
                if (recordProbeForTesting != nullptr) recordProbeForTesting(number);
            },
            [&](const Record& record) { builder.Take(record); });
    } catch (const ReadFailure& read) {
        TakeAllSections();
        Sections = std::move(replaced);
        for (const qSectionPtr& section : Sections)
            if (section && section->MyDoc == nullptr) section->MyDoc = this;
        Settings = replacedSettings;
        UndoCurrent = replacedUndoCurrent;
        lastTextLength = replacedTextLength;
        try {
            std::rethrow_exception(read.error);
        } catch (const framework::RuntimeException& e) {
            report.Error(QStringLiteral("Load failed."), e.Message);
        } catch (const std::exception& e) {
            report.Error(QStringLiteral("Load failed."),
                         Quoted(fileName) + QStringLiteral(" could not be read. ") + ExceptionText(e));
        } catch (...) {
            report.Error(QStringLiteral("Load failed."),
                         Quoted(fileName) + QStringLiteral(" could not be read. An unknown error occurred."));
        }
        return false;
    } catch (const std::exception& e) {
        failure = ExceptionText(e);
    } catch (...) {
        failure = QStringLiteral("An unknown error occurred.");
    }
    builder.Finish();
    Discard(std::move(replaced));

    // A load that stopped early holds only part of the file (perhaps nothing):
    // saved unasked, it would replace the questionnaire with that part.
    LoadProblems& problems = builder.Problems();
    if (!failure.isNull()) {
        MarkLoadIncomplete(fileName);
        report.Error(QStringLiteral("Exception"),
                     QStringLiteral("qDoc.LoadFromFile.\n") + Quoted(fileName)
                         + QStringLiteral(" could not be read to its end: ") + failure
                         + QStringLiteral("\nOnly what comes before record %1 was loaded. Saving asks before it "
                                          "replaces %2.")
                               .arg(recordNumber)
                               .arg(Quoted(kFormFile)));
    } else if (!builder.SawForm()) {
        problems.Add(QStringLiteral("no FORM record: the questionnaire settings are missing"));
    }

    if (!builder.BuildFailures().isEmpty())
        report.Error(QStringLiteral("Exception"),
                     QStringLiteral("qDoc.LoadFromFile.\n") + builder.BuildFailures().join(QLatin1Char('\n')));
    if (problems.IsEmpty()) return failure.isNull();
    MarkLoadIncomplete(fileName);
    report.Error(QStringLiteral("Damaged questionnaire file."),
                 QStringLiteral("These parts of ") + Quoted(fileName)
                     + QStringLiteral(" could not be read and were left out:\n")
                     + problems.Lines().join(QLatin1Char('\n')));
    return false;
}

void qDoc::MarkLoadIncomplete(const QString& fileName) {
    FileWasDamaged = true;
    Dirty = true;
    incompleteFile = fileName;
}

void qDoc::LoadFromFolder(const FolderItem& folder, Opening opening, framework::Report& report) {
    SettleSnapshot(report);
    bool formFound = false;
    historyAfresh = false;
    const bool opened = report.Catching(framework::Failure("qDoc.LoadFromFolder.").WithText(), [&] {
        location = folder;
        TempFolder = false;
        if (!Settings) Settings = framework::NewDictionary();
        const FolderItem form = folder.Child(kFormFile);
        if (form.IsNil() || !form.Exists()) {
            // A folder that holds no questionnaire is left exactly as it is: no
            // "Undo Files" is made and no loose snapshot is moved.
            undoLocation = folder.Child(kUndoFolder);
            UndoMax = 0;
            report.Error(QStringLiteral("Load failed."),
                         QStringLiteral("qDoc.LoadFromFolder Could not find ") + kFormFile);
            return;
        }
        formFound = true;
        staleSnapshots.clear();
        if (opening == Opening::ForEditing) {
            UndoMax = UndoLatest(report);
            // Files left stale earlier in this session stay out of the history.
            StaleSnapshotRegistry& registry = StaleSnapshotRegistry::Get();
            std::lock_guard<std::mutex> lock(registry.mutex);
            if (!undoLocation.IsNil() && !registry.folders.empty()) {
                const auto known = registry.folders.find(ResolvedPath(undoLocation));
                if (known != registry.folders.end())
                    for (const auto& [n, stamp] : known->second)
                        if (const FolderItem file = SnapshotFile(n); IsPlainFile(file) && StampOf(file) == stamp)
                            staleSnapshots.insert(n);
            }
        } else {
            // A run takes no snapshots and leaves the history as it found it.
            undoLocation = FolderItem();
            UndoMax = 0;
        }
        const bool complete = ReadQuestionnaireFile(form, report);
        // What was left out of a damaged file is not in the document: the document
        // differs from the file, and the file is not replaced without asking.
        FileWasDamaged = false;
        Dirty = false;
        if (!complete) MarkLoadIncomplete(kFormFile);
        // The history's folder is made for a questionnaire that loaded; a file
        // that did not leaves the folder as it was (the first change makes it).
        if (complete && !undoLocation.IsNil() && !undoLocation.Exists()) undoLocation.CreateAsFolder();
        // The history goes on from the file's recorded place only when the
        // snapshot there holds what the file holds. Otherwise the snapshots are
        // another history's (changes made after the save and never saved
        // renumbered them): they stay on disk, out of reach. A file that did
        // not load completely is not compared; its snapshots may be the way
        // back to the whole questionnaire.
        if (complete && opening == Opening::ForEditing && !undoLocation.IsNil())
            historyAfresh = !SnapshotHoldsThisQuestionnaire(UndoCurrent, form);
    });
    // Whatever stopped the opening, the file was not read completely.
    if (!opened && formFound) MarkLoadIncomplete(kFormFile);
}

bool qDoc::Save(const framework::Answerer& replaceDamaged, framework::Report& report) {
    SettleSnapshot(report);
    if (TempFolder) return SaveAs(report);
    bool saved = false;
    // On an exception nothing was written: the file stays as it was, and so does Dirty.
    const framework::Failure failure =
        framework::Failure("qDoc.SaveForm.").WithText(QStringLiteral("\nThe questionnaire was not saved."));
    report.Catching(failure, [&] {
        if (FileWasDamaged && !ConfirmReplacingIncompleteLoad(replaceDamaged)) return;
        if (!location.Exists()) location.CreateAsFolder();
        const FolderItem form = location.Child(kFormFile);
        // Noted in report when the file cannot be written.
        if (!WriteQuestionnaireFile(form, report)) return;
        MarkAsQuestionnaireFile(form);
        framework::RemoveStaleTemporaryFiles(location, kFormFile);  // left by saves a crash cut off
        Dirty = false;
        FileWasDamaged = false;
        saved = true;
    });
    return saved;
}

bool qDoc::ConfirmReplacingIncompleteLoad(const framework::Answerer& replace) const {
    if (!replace) return false;
    // The heading names the action, as the confirming button shows it; the
    // question itself opens the message.
    const QString where = Quoted(kFormFile) + QStringLiteral(" in ") + Quoted(location.Path());
    if (incompleteFile.isEmpty() || incompleteFile == kFormFile)
        return replace({QStringLiteral("Replace"), QStringLiteral("Replace the damaged questionnaire file? ") + where
                                                       + QStringLiteral(" could not be read completely when it was "
                                                                        "opened. Saving replaces it with what was "
                                                                        "loaded, and the parts that were left out "
                                                                        "are lost.")});
    // An undo step that could not be read completely left only part of the
    // questionnaire in the document.
    return replace({QStringLiteral("Replace"),
                    QStringLiteral("Replace the questionnaire file? ") + Quoted(incompleteFile)
                        + QStringLiteral(" could not be read completely when it was loaded. Saving replaces ") + where
                        + QStringLiteral(" with what was loaded, and the parts that were left out are lost.")});
}

bool qDoc::SaveAs(framework::Report& report) {
    // The folder moves or is copied with its snapshots, all of them on disk.
    SettleSnapshot(report);
    try {
        const FolderItem target =
            framework::ChooserSeam::Get().SaveFolder(QStringLiteral("Save Questionnaire As"), QStringLiteral("Untitled Folder"));
        if (target.IsNil()) return false;

        const QString here = ResolvedPath(location);
        const QString there = ResolvedPath(target);
        if (IsSameOrInside(there, here)) {
            report.Error(QStringLiteral("Save As refused."),
                         QStringLiteral("A questionnaire cannot be saved into its own folder ")
                             + Quoted(location.Path()) + QStringLiteral(". Choose a place outside it."));
            return false;
        }
        if (IsSameOrInside(here, there)) {
            report.Error(QStringLiteral("Save As refused."),
                         Quoted(target.Path()) + QStringLiteral(" holds the questionnaire's own folder ")
                             + Quoted(location.Path()) + QStringLiteral(" and cannot be replaced by it."));
            return false;
        }
        // A folder that is being edited, here or in another copy of the
        // program, is not replaced. (A link in the chosen place goes to the
        // Trash itself, and what it leads to stays.)
        FolderLock::Holder holder;
        if (target.IsDirectory() && !target.IsLink() && FolderLock::InUse(target, &holder)) {
            report.Error(QStringLiteral("Save As refused."),
                         Quoted(target.Path()) + QStringLiteral(" is ") + FolderLock::WhereOpen(holder)
                             + QStringLiteral(" and cannot be replaced. Choose another folder, or close it there first.")
                             + FolderLock::IfGoneThere(target, holder));
            return false;
        }
        if (target.Exists() && !target.MoveToTrash()) {
            report.Error(QStringLiteral("Save As failed."),
                         Quoted(target.Path()) + QStringLiteral(" could not be moved to the Trash."));
            return false;
        }

        // A new document's folder moves out of the temporary folder; a saved one is
        // copied and the original stays where it was. Either way the snapshots and
        // the media go along. A folder that has vanished is begun anew.
        bool placed;
        if (!location.Exists()) placed = target.CreateAsFolder();
        else placed = TempFolder ? location.MoveFileTo(target) : location.CopyFileTo(target);
        if (!placed) {
            report.Error(QStringLiteral("Save As failed."),
                         QStringLiteral("The questionnaire could not be ")
                             + (TempFolder ? QStringLiteral("moved") : QStringLiteral("copied"))
                             + QStringLiteral(" to ") + Quoted(target.Path()) + QStringLiteral("."));
            return false;
        }
        // A copy of a folder open here brought its lock file along: the copy
        // is no one's to edit yet.
        FolderLock::RemoveCopiedLock(target);

        location = target;
        TempFolder = false;
        undoLocation = target.Child(kUndoFolder);
        // Stale snapshot files came along: they stay out of the history there.
        RememberStaleSnapshots();
        // The file that could not be read completely stays behind in the old folder.
        FileWasDamaged = false;
        // The document is no longer damaged: nothing is asked.
        return Save(framework::Answerer(), report);
    } catch (const std::exception& e) {
        report.Error(QStringLiteral("Save As failed."), ExceptionText(e));
        return false;
    } catch (...) {
        report.Error(QStringLiteral("Save As failed."), QStringLiteral("qDoc.SaveAs."));
        return false;
    }
}

// ---- undo snapshots -----------------------------------------------------------------------

namespace {

// Snapshots are kept only in a folder of the document itself. A link in its
// place could lead anywhere, and writing, deleting or gathering snapshots there
// would touch files that are not the questionnaire's: it is refused, noted in
// report for the author, and undoLocation is forgotten, so that nothing is
// written there for this document. True when it was refused.
bool RefuseLinkedUndoFolder(FolderItem& undoLocation, framework::Report& report) {
    if (undoLocation.IsNil() || !undoLocation.IsLink()) return false;
    report.Error(QStringLiteral("Undo Files refused."),
                 Quoted(kUndoFolder) + QStringLiteral(" in ") + Quoted(undoLocation.Parent().Path())
                     + QStringLiteral(" is a link to another place. Undo snapshots are kept only in a folder of "
                                      "the questionnaire itself, so changes to this questionnaire cannot be "
                                      "undone while the link is there."));
    undoLocation = FolderItem();
    return true;
}

// Whether there is a snapshot file to step to: an entry that is not a link
// (which is never followed), in a folder that is not a link either. One that
// is no regular file is refused when it is read, with a message.
bool IsSnapshotThere(const FolderItem& folder, const FolderItem& file) {
    return !file.IsNil() && !folder.IsLink() && file.Exists() && !file.IsLink();
}

// Removes the snapshots numbered above `above` up to `upTo`: every entry whose
// name reads as such a number, found by listing the folder, so that the work
// follows the files there are and not the range of numbers. Files and links go
// (a link itself, never what it leads to); folders stay. Lowest first: should
// the removal be cut off, what is left lies beyond a gap that Redo does not
// cross. Many are removed in the background, so that the change does not wait.
void DropSnapshots(const FolderItem& folder, qint32 above, qint32 upTo) {
    const QStringList all = folder.ChildNames();
    std::vector<std::pair<qint32, qsizetype>> doomed;  // number, place in all
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qint32 n = SnapshotNumber(all[i]);
        if (n > above && n <= upTo) doomed.emplace_back(n, i);
    }
    if (doomed.empty()) return;
    std::sort(doomed.begin(), doomed.end());
    QStringList names;
    names.reserve(qsizetype(doomed.size()));
    for (const auto& [n, i] : doomed) names.append(all[i]);
    folder.DeleteEntries(names);
}

} // namespace

FolderItem qDoc::SnapshotFile(qint32 n) const {
    return undoLocation.IsNil() ? FolderItem() : undoLocation.Child(SnapshotName(n));
}

void qDoc::UndoInitialize(framework::Report& report) {
    LocateUndoFolder(report);
    if (!undoLocation.IsNil() && !undoLocation.Exists()) undoLocation.CreateAsFolder();
}

void qDoc::LocateUndoFolder(framework::Report& report) {
    undoLocation = location.Child(kUndoFolder);
    RefuseLinkedUndoFolder(undoLocation, report);
}

qsizetype qDoc::backgroundSnapshotBytes = 512 * 1024;
qint64 qDoc::fileByteLimit = framework::kMaxReadBytes;

void qDoc::UndoSave(framework::Report& report) {
    // The snapshot before is on disk first: snapshots are written in order, and
    // no more than one waits at a time.
    SettleSnapshot(report);
    UndoCurrent = ClampUndoNumber(UndoCurrent) + 1;
    const bool afresh = historyAfresh;
    historyAfresh = false;
    // Without a folder of its own (refused when the document was opened, or a
    // link found in its place since) the document takes no snapshots.
    if (!undoLocation.IsNil() && !RefuseLinkedUndoFolder(undoLocation, report)) {
        if (!undoLocation.Exists()) undoLocation.CreateAsFolder();
        // Before the snapshot is written, what must not lie next to it goes.
        // What its number held before (a state undone and now replaced), so
        // that a snapshot that cannot be written leaves a gap there, where Undo
        // stops, and never the old state. The number above, the first of the
        // redo steps this change replaces (or of those an earlier change left
        // to be removed in the background): wherever the program is stopped,
        // the rest lie beyond a gap, and Undo from them (from a file saved
        // there) never steps into this change. A history begun afresh leaves a
        // gap below its first snapshot too: the number there holds another
        // history's state, if any. Only the entries themselves are removed,
        // never what a link leads to; a folder stays.
        QStringList replaced{SnapshotName(UndoCurrent), SnapshotName(UndoCurrent + 1)};
        if (afresh && UndoCurrent > 0) replaced.append(SnapshotName(UndoCurrent - 1));
        undoLocation.DeleteEntries(replaced);
        // The other redo steps this change replaces, lowest first.
        if (UndoCurrent < UndoMax) DropSnapshots(undoLocation, UndoCurrent, UndoMax);
        // Stale files that could not be removed before are tried again; the ones
        // that cannot go now either stay out of the history.
        QStringList stale;
        for (const qint32 n : staleSnapshots) stale.append(SnapshotName(n));
        undoLocation.DeleteEntries(stale);
        staleSnapshots.erase(UndoCurrent);
        NoteStaleSnapshot(UndoCurrent + 1);
        if (afresh && UndoCurrent > 0) NoteStaleSnapshot(UndoCurrent - 1);
        if (snapshotProbeForTesting != nullptr) snapshotProbeForTesting("removed");

        const FolderItem file = SnapshotFile(UndoCurrent);
        // Written atomically; a failure is noted and the history goes on.
        QByteArray bytes = AsUtf8();
        if (bytes.size() < backgroundSnapshotBytes) {
            if (MediaUtils::SaveUtf8Text(file, bytes, report)) MarkAsQuestionnaireFile(file);
            else NoteStaleSnapshot(UndoCurrent);
        } else {
            try {
                pendingSnapshot = framework::WriteBytesAtomicallyInBackground(file, std::move(bytes));
                pendingSnapshotNumber = UndoCurrent;
                MarkAsQuestionnaireFile(file);
            } catch (...) {
                MediaUtils::NoteTextNotSaved(file, framework::ReasonText(std::current_exception()), report);
                NoteStaleSnapshot(UndoCurrent);
            }
        }
        RememberStaleSnapshots();
        if (snapshotProbeForTesting != nullptr) snapshotProbeForTesting("written");
    }
    UndoMax = UndoCurrent;
}

void qDoc::WaitForSnapshot() const {
    if (pendingSnapshot) pendingSnapshot->Wait();
}

void qDoc::SettleSnapshot(framework::Report& report) {
    if (!pendingSnapshot) return;
    pendingSnapshot->Wait();
    if (!pendingSnapshot->Error().isEmpty()) {
        MediaUtils::NoteTextNotSaved(pendingSnapshot->File(), pendingSnapshot->Reason(), report);
        // The file at its number, if one is still there, was not replaced.
        if (pendingSnapshot->File() == SnapshotFile(pendingSnapshotNumber)) {
            NoteStaleSnapshot(pendingSnapshotNumber);
            RememberStaleSnapshots();
        }
    }
    pendingSnapshot.reset();
    pendingSnapshotNumber = -1;
}

bool qDoc::IsHistoryStep(qint32 n) const {
    return IsSnapshotThere(undoLocation, SnapshotFile(n)) && !staleSnapshots.contains(n);
}

bool qDoc::UndoAvailable() const { return !historyAfresh && UndoCurrent > 0 && IsHistoryStep(UndoCurrent - 1); }

bool qDoc::UndoRedoAvailable() const {
    return !historyAfresh && UndoCurrent < UndoMax && IsHistoryStep(UndoCurrent + 1);
}

void qDoc::NoteStaleSnapshot(qint32 n) {
    if (n >= 0 && IsPlainFile(SnapshotFile(n))) staleSnapshots.insert(n);
}

void qDoc::RememberStaleSnapshots() {
    if (undoLocation.IsNil()) return;
    std::map<qint32, FileStamp> stamps;
    for (auto it = staleSnapshots.begin(); it != staleSnapshots.end();) {
        const FolderItem file = SnapshotFile(*it);
        if (!IsPlainFile(file)) {
            it = staleSnapshots.erase(it);
            continue;
        }
        stamps.emplace(*it, StampOf(file));
        ++it;
    }
    StaleSnapshotRegistry& registry = StaleSnapshotRegistry::Get();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (stamps.empty() && registry.folders.empty()) return;
    const QString key = ResolvedPath(undoLocation);
    if (stamps.empty()) registry.folders.erase(key);
    else registry.folders[key] = std::move(stamps);
}

void qDoc::Undo(framework::Report& report) {
    // The step after this one is read by the next Redo: it must be on disk.
    SettleSnapshot(report);
    if (UndoAvailable()) LoadSnapshot(UndoCurrent - 1, report);
}

void qDoc::UndoRedo(framework::Report& report) {
    SettleSnapshot(report);
    if (UndoRedoAvailable()) LoadSnapshot(UndoCurrent + 1, report);
}

void qDoc::LoadSnapshot(qint32 n, framework::Report& report) {
    UndoCurrent = n;
    ReadQuestionnaireFile(SnapshotFile(n), report);
    // The snapshot of this number now holds the present state, whatever number
    // the file itself records.
    UndoCurrent = n;
    Dirty = true;
}

namespace {

// What a snapshot and the saved file may differ in and still hold the same
// questionnaire: settings that change without the document counting as
// changed, and so without a snapshot. The document's place in the history
// and the file's encoding; a section's outline state (open or closed in the
// structure list) and the tab its settings window opens on, which opening
// that window stores even when it is cancelled.
constexpr QLatin1StringView kDocumentPlaceSettings[] = {QLatin1StringView("UndoCurrent"),
                                                        QLatin1StringView("encoding")};
constexpr QLatin1StringView kSectionViewSettings[] = {QLatin1StringView("disclosed"), QLatin1StringView("CurrentTab")};

// Whether a and b hold the same entries: each key (letter case ignored) with
// the same value, in whatever order. The empty key, which stands only for an
// empty line of the text, and the keys named in ignored are passed over.
bool SameSettings(const framework::Dictionary& a, const framework::Dictionary& b,
                  std::span<const QLatin1StringView> ignored = {}) {
    const auto counts = [&](QStringView key) {
        if (key.isEmpty()) return false;
        for (const QLatin1StringView name : ignored)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return false;
        return true;
    };
    int unmatched = 0;
    for (int i = 0; i < a.Count(); ++i) {
        const QStringView key = a.KeyView(i);
        if (!counts(key)) continue;
        ++unmatched;
        // Mostly the entries stand in the same order.
        if (i < b.Count() && b.KeyView(i) == key) {
            if (b.ValueView(i) != a.ValueView(i)) return false;
            continue;
        }
        const QString k = key.toString();
        if (!b.HasKey(k) || b.ValueViewOf(k) != a.ValueView(i)) return false;
    }
    for (int i = 0; i < b.Count(); ++i)
        if (counts(b.KeyView(i))) --unmatched;
    return unmatched == 0;
}

// Whether the files a and b hold the same bytes; false also when either
// cannot be read.
bool SameBytes(const FolderItem& a, const FolderItem& b, qint64 limit) {
    try {
        framework::FileReader readerA(a, limit);
        framework::FileReader readerB(b, limit);
        if (readerA.Size() != readerB.Size()) return false;
        constexpr qsizetype kPiece = 1 << 20;
        QByteArray pieceA(kPiece, Qt::Uninitialized);
        QByteArray pieceB(kPiece, Qt::Uninitialized);
        const auto fill = [](framework::FileReader& reader, QByteArray& piece) {
            qsizetype got = 0;
            while (got < piece.size()) {
                const qsizetype n = reader.Read(piece.data() + got, piece.size() - got);
                if (n <= 0) break;
                got += n;
            }
            return got;
        };
        for (;;) {
            const qsizetype gotA = fill(readerA, pieceA);
            const qsizetype gotB = fill(readerB, pieceB);
            if (gotA != gotB || std::memcmp(pieceA.constData(), pieceB.constData(), size_t(gotA)) != 0) return false;
            if (gotA < kPiece) return true;
        }
    } catch (...) {
        return false;
    }
}

} // namespace

bool qDoc::SnapshotHoldsThisQuestionnaire(qint32 n, const FolderItem& loadedFrom) const {
    if (n < 0 || !IsHistoryStep(n)) return false;
    const FolderItem file = SnapshotFile(n);
    if (!file.IsFile() || !Settings) return false;
    // Mostly the file was saved right after its snapshot was taken, and the
    // two are the same bytes.
    if (SameBytes(loadedFrom, file, fileByteLimit)) return true;
    struct Differs {};
    const auto require = [](bool same) {
        if (!same) throw Differs{};
    };
    try {
        framework::FileReader reader(file, fileByteLimit);
        QuestionnaireRecordReader records(reader);
        DictionaryUtils::SettingsStore store;
        using Kind = DictionaryUtils::SettingsStore::Kind;
        bool sawForm = false;
        qsizetype section = -1;  // the section whose items come next
        qsizetype item = 0;      // the item of it that comes next
        const auto sectionDone = [&] { return section < 0 || item == Sections[section]->Items.size(); };
        ScanRecords(
            records, [](int) {},
            [&](const Record& record) {
                require(!record.text.isNull());
                const qsizetype equals = record.text.indexOf(QLatin1Char('='));
                require(equals >= 0);
                const QStringView kind = record.text.first(equals);
                const QStringView body = record.text.sliced(equals + 1);
                if (IsKind(kind, kForm)) {
                    require(!sawForm);
                    sawForm = true;
                    require(SameSettings(*Settings, *DictionaryUtils::ReadSettingsInto(store, Kind::Document, body),
                                         kDocumentPlaceSettings));
                } else if (IsKind(kind, kSection)) {
                    require(sectionDone() && section + 1 < Sections.size());
                    ++section;
                    item = 0;
                    const qSectionPtr& s = Sections[section];
                    require(s && s->GetSettings());
                    require(SameSettings(*s->GetSettings(), *DictionaryUtils::ReadSettingsInto(store, Kind::Section, body),
                                         kSectionViewSettings));
                } else if (IsKind(kind, kItem)) {
                    require(section >= 0 && item < Sections[section]->Items.size());
                    const qItemPtr& i = Sections[section]->Items[item++];
                    require(i && i->GetSettings());
                    require(SameSettings(*i->GetSettings(), *DictionaryUtils::ReadSettingsInto(store, Kind::Item, body)));
                } else {
                    require(false);
                }
            });
        return sawForm && sectionDone() && section + 1 == Sections.size();
    } catch (...) {
        // Another questionnaire, or one that cannot be read: not this one.
        return false;
    }
}

qint32 qDoc::UndoLatest(framework::Report& report) {
    // The folder is made only when there is something to put into it: opening
    // makes it once the questionnaire has loaded, a change when it takes its
    // snapshot.
    LocateUndoFolder(report);
    // A refused folder gathers nothing and counts nothing.
    if (undoLocation.IsNil()) return 0;
    // Snapshots an earlier change dropped may still be being removed, and the
    // last one taken may still be being written.
    FolderItem::WaitForBackgroundDeletions();
    framework::WaitForBackgroundWrites();
    // What saves cut off by a crash left behind.
    framework::RemoveStaleTemporaryFiles(location, kFormFile);
    framework::RemoveStaleTemporaryFiles(undoLocation, IsSnapshotName);

    // Snapshots left loose in the document folder join the others. Only regular
    // files: a link is not followed, moved or deleted.
    QStringList loose = location.ChildNames();
    loose.sort();
    for (const QString& name : loose) {
        if (!IsSnapshotName(name)) continue;
        const FolderItem entry = location.Child(name);
        if (entry.IsLink() || !entry.IsFile()) continue;
        const FolderItem inside = undoLocation.Child(name);
        if (!undoLocation.Exists()) undoLocation.CreateAsFolder();
        if (!inside.Exists()) entry.MoveFileTo(inside);
        else if (!inside.IsLink() && inside.IsFile()) entry.Delete();  // the one already inside counts
    }
    qint32 highest = 0;
    for (const QString& name : undoLocation.ChildNames()) highest = std::max(highest, SnapshotNumber(name));
    return highest;
}
