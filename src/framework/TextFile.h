#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

#include "framework/FolderItem.h"
#include "framework/TemporaryName.h"

// Reading and writing the program's text files. Files are written as UTF-8 without
// a byte-order mark and without any translation of line ends; MacRoman files are
// read too.
namespace framework {

// No file larger than this is read whole: a questionnaire file, a snapshot or a
// session file of that size can only be a mistake or a trap.
inline constexpr qint64 kMaxReadBytes = qint64(1) << 30;  // 1 GB

// The whole content of a regular file (or of the regular file a link leads to);
// RuntimeException naming the file and the reason when it cannot be read. A named
// pipe, a device, a socket or a folder is refused without waiting for it (the file
// is opened without blocking and checked once open), and so is a file larger than
// maxBytes, before anything of it is read.
QByteArray ReadAllBytes(const FolderItem& file, qint64 maxBytes = kMaxReadBytes);

// A file read piece by piece, opened as ReadAllBytes opens it: a regular file
// only (refused without waiting for it otherwise), no larger than maxBytes.
// What stops the opening or a read throws RuntimeException naming the file and
// the reason, as ReadAllBytes does.
class FileReader {
public:
    explicit FileReader(const FolderItem& file, qint64 maxBytes = kMaxReadBytes);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // The size the file had when it was opened.
    qint64 Size() const { return size_; }
    // Reads up to n bytes to out: how many were read, 0 at the end. A file that
    // grows past maxBytes while it is read throws.
    qsizetype Read(char* out, qsizetype n);

private:
    QString path_;
    int fd_ = -1;
    qint64 maxBytes_ = 0;
    qint64 size_ = 0;
    qint64 read_ = 0;
};

// Text from bytes: a UTF-8 byte-order mark at the start is dropped, valid UTF-8
// is read as UTF-8 and anything else as MacRoman.
QString DecodeText(const QByteArray& bytes);
// ReadAllBytes followed by DecodeText.
QString ReadText(const FolderItem& file);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short.
bool IsValidUtf8(QByteArrayView bytes);

// Mac OS Roman. Bytes below 0x80 are ASCII; a character MacRoman cannot hold is
// written as "?".
QString DecodeMacRoman(QByteArrayView bytes);
QByteArray EncodeMacRoman(const QString& text);

// The bytes of text in UTF-8, as QString::toUtf8 gives them (half of a
// surrogate pair alone becomes "?"), written at out, which has room for
// Utf8Size(text) bytes; returns the end.
char* EncodeUtf8(QStringView text, char* out);
// How many bytes EncodeUtf8 writes for text.
qsizetype Utf8Size(QStringView text);
// EncodeUtf8 of a key or value of a settings text: BEL, LF and CR are written
// as a space (the settings text has no escape for them).
char* EncodeUtf8Setting(QStringView text, char* out);

// Builds the UTF-8 bytes of a long text from its pieces, without the text itself
// ever being held whole: each piece is encoded as it is appended. The bytes are
// those QString::toUtf8 gives for the pieces joined, as long as no piece ends
// between the two halves of a surrogate pair.
class Utf8Builder {
public:
    // expectedBytes: room made at once.
    explicit Utf8Builder(qsizetype expectedBytes = 0);
    void Append(QStringView text);
    // Characters below 0x80 only.
    void AppendAscii(QLatin1StringView text);
    void AppendAscii(char16_t c);
    // A key or value of a settings text: as Append, with each BEL, LF and CR
    // written as a space (the settings text has no escape for them).
    void AppendSetting(QStringView text);
    qsizetype Size() const { return size_; }
    // For writers that encode many pieces at once: room for bytes more at the
    // end, to be filled and then taken with End (the end of what was written).
    char* Room(qsizetype bytes) {
        MakeRoom(bytes);
        return bytes_.data() + size_;
    }
    void End(const char* end) { size_ = end - bytes_.constData(); }
    // The bytes built so far, valid until the next change; Clear empties the
    // builder keeping its room, for a writer that passes the bytes on in pieces.
    QByteArrayView Bytes() const { return QByteArrayView(bytes_.constData(), size_); }
    void Clear() { size_ = 0; }
    // The bytes built; the builder is empty after.
    QByteArray Take();

private:
    void MakeRoom(qsizetype bytes);
    QByteArray bytes_;
    qsizetype size_ = 0;
};

// Replaces file with the given content atomically: the content is written to a
// hidden temporary file beside it (under a TemporaryName of its name), flushed to
// disk and renamed over the file, so that at any instant the file holds either
// its old content or the whole new one.
// What is replaced is the entry in the folder: a link of that name is replaced by
// the file, and what it leads to is never written. A regular file replaced keeps
// its permissions. On failure the temporary file is removed, the old file is left
// as it was and RuntimeException names the file and the reason.
void WriteBytesAtomically(const FolderItem& file, const QByteArray& bytes);
// Makes file with the given content, whole or not at all, only when nothing of
// that name exists (not even a link): written beside it as WriteBytesAtomically
// does, then given the name. False when the name is taken, which is left alone;
// throws RuntimeException when the file cannot be written.
bool CreateFileAtomically(const FolderItem& file, const QByteArray& bytes);
// WriteBytesAtomically of the text as UTF-8.
void WriteTextAtomically(const FolderItem& file, const QString& text);

// A file written as WriteBytesAtomically (Replace) or CreateFileAtomically
// (CreateOnly) write theirs, its content given piece by piece: the temporary
// file is made beside it when the writer is made, Write adds to it, Finish
// flushes it and puts it in place. A writer dropped before Finish removes its
// temporary file and leaves the file as it was. Failures throw RuntimeException
// naming the file and the reason, the temporary file removed.
class AtomicFileWriter {
public:
    enum class Mode { Replace, CreateOnly };
    explicit AtomicFileWriter(const FolderItem& file, Mode mode = Mode::Replace);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const FolderItem& File() const { return file_; }
    // CreateOnly found the name taken: nothing was made, Write does nothing and
    // Finish returns false.
    bool NameTaken() const { return fd_ < 0 && !finished_; }
    void Write(QByteArrayView bytes);
    // True when the file is in place; false when CreateOnly found its name
    // taken (then or meanwhile), which is left alone.
    bool Finish();

private:
    [[noreturn]] void Fail(int error);

    FolderItem file_;
    QString path_;
    QString temporary_;
    Mode mode_;
    int fd_ = -1;
    bool finished_ = false;
};

// A file that WriteBytesAtomicallyInBackground is replacing.
class BackgroundWrite {
public:
    const FolderItem& File() const { return file_; }
    // Returns once the file is in place or the write has failed.
    void Wait() const;
    bool Finished() const;
    // Once finished: why the write failed (a RuntimeException's message), or
    // empty when the file was written.
    QString Error() const;
    // Once finished and failed: why, in the plain words of ReasonText ("the
    // disk is full").
    QString Reason() const;

private:
    friend class BackgroundWriter;
    explicit BackgroundWrite(FolderItem file) : file_(std::move(file)) {}
    FolderItem file_;
    bool finished_ = false;  // guarded by the writer's lock
    QString error_;
    QString reason_;
};

// Replaces file with bytes as WriteBytesAtomically does, the writing left to a
// thread of its own: the temporary file is made here, and what stops that
// throws here (a folder in the way, a folder that cannot be written); the
// bytes are written, flushed and put in place on that thread, one file after
// the other in the order they were given. At any instant the file holds its old
// content or the whole new one. At the program's end the writes given are
// finished first.
std::shared_ptr<const BackgroundWrite> WriteBytesAtomicallyInBackground(const FolderItem& file, QByteArray bytes);
// Returns once every write given to WriteBytesAtomicallyInBackground so far is done.
void WaitForBackgroundWrites();
// For tests: when set, called on the writing thread with each file's path
// after its bytes are written and before they are flushed and put in place.
using BackgroundWriteProbe = void (*)(const QString& path);
void SetBackgroundWriteProbeForTesting(BackgroundWriteProbe probe);

// Makes a file-size limit (ulimit -f) a failed write, as a full disk is: the
// signal the system sends a process whose file grows past the limit, which
// would end the program at once, is ignored, and the write fails with EFBIG
// instead, which the writer reports. Called once at start-up.
void TreatFileSizeLimitAsWriteFailure();

// A temporary file of WriteBytesAtomically not touched for this long was left
// by a write that a crash cut off; one younger may still be being written.
inline constexpr qint64 kStaleTemporarySeconds = 10 * 60;

// Removes from folder (the folder itself: a link of that name is not followed)
// the temporary files that writes cut off by a crash left behind: entries with
// exactly the TemporaryName WriteBytesAtomically gives them, for a file isTarget
// accepts, that are regular files (never a link, nor what it leads to, nor a
// folder), have not been modified for kStaleTemporarySeconds and are not locked
// by a writer still at work (WriteBytesAtomically holds a lock on its temporary
// file while it writes). Returns how many were removed. Never fails: what
// cannot be removed stays.
int RemoveStaleTemporaryFiles(const FolderItem& folder, const std::function<bool(const QString&)>& isTarget);
// The same for the temporary files of the file called name.
int RemoveStaleTemporaryFiles(const FolderItem& folder, const QString& name);
// The same for the temporary files that writes of file left, looked for where
// the writer puts them: in the folder file's path names, also when that folder
// is reached through a link (a folder chosen in a save dialog may be). Nothing
// else is followed: file itself being a link changes nothing, and no entry of
// the folder that is a link is removed or looked through.
int RemoveStaleTemporaryFilesBeside(const FolderItem& file);

} // namespace framework
