#pragma once

#include <QString>
#include <exception>
#include <string>

namespace framework {

// The failure type of the program: a message for the user and the stack at the
// moment the exception was made, for the unhandled-exception report.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(const QString& message = QString());
    ~RuntimeException() override;

    // The name of the exception's class, as the unhandled-exception report shows it.
    virtual QString ClassName() const { return QStringLiteral("RuntimeException"); }

    const char* what() const noexcept override;

    QString Message;
    QString Stack;

private:
    std::string whatText_;
};

// A use of an object that is not there.
class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("NilObjectException"); }
};

// An index outside the valid range of a list or array.
class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("OutOfBoundsException"); }
};

// A dictionary asked for a key it does not hold.
class KeyNotFoundException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("KeyNotFoundException"); }
};

// A failure that the person at the computer can understand and act on (a
// place the program may not use, say), not a fault of the program: it is told
// as it stands, under its own heading, and never as a fault to report.
class PlainError : public RuntimeException {
public:
    PlainError(const QString& heading, const QString& message) : RuntimeException(message), Heading(heading) {}
    QString ClassName() const override { return QStringLiteral("PlainError"); }

    QString Heading;
};

// A file or folder that could not be read, written or made: the message names
// it and gives the system's reason; Error is the system's error number.
class FileError : public RuntimeException {
public:
    FileError(const QString& message, const QString& path, int error)
        : RuntimeException(message), Path(path), Error(error) {}

    // Why a file could not be written there, in plain words and without a
    // full stop ("the disk is full", "the file would be larger than this system
    // allows"); the system's own words for a reason of another kind.
    QString WriteReason() const { return WriteReasonOf(Error); }
    // The same for the system's error number error.
    static QString WriteReasonOf(int error);

    QString Path;
    int Error = 0;
};

// The text of the calling thread's stack, one frame a line.
QString CurrentStackText();

} // namespace framework
