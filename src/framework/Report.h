#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace framework {

// Something an operation has to tell the person at the computer: an error or a
// note, with its heading and message.
struct Notice {
    enum class Kind { Error, Note };
    Kind kind = Kind::Error;
    QString heading;
    QString message;

    bool operator==(const Notice&) const = default;
};

// A question an operation needs answered before it goes on.
struct Question {
    QString heading;
    QString message;
};

// How an operation learns the answers to its questions: true for yes. The caller
// passes it in; the windows ask the person (WindowUtils::Confirming), a tool
// may answer from a rule of its own.
using Answerer = std::function<bool(const Question&)>;

// How an exception caught at an operation is told: under the heading
// "Exception", a message that names the operation. With Detail::Text the
// exception's own text follows on a line of its own, and then the trailer; with
// Detail::TextIfAny only when that text is not empty. An exception of no known
// kind gives the operation's name alone.
struct Failure {
    enum class Detail { None, Text, TextIfAny };

    Failure(const QString& operation) : operation_(operation) {}  // NOLINT: a name alone is a Failure
    // A name written in the code, made text only when the failure is told: an
    // entry point that runs often pays nothing for its name.
    template <size_t N>
    Failure(const char (&operation)[N]) : literal_(operation) {}  // NOLINT
    Failure& WithText(const QString& after = QString()) {
        detail = Detail::Text;
        trailer = after;
        return *this;
    }
    Failure& WithTextIfAny() {
        detail = Detail::TextIfAny;
        return *this;
    }
    Failure& Headed(const QString& text) {
        heading = text;
        return *this;
    }

    // The operation's name.
    QString Operation() const { return literal_ != nullptr ? QString::fromUtf8(literal_) : operation_; }

    Detail detail = Detail::None;
    QString trailer;
    QString heading = QStringLiteral("Exception");

private:
    QString operation_;
    const char* literal_ = nullptr;
};

// The text of a caught exception: a RuntimeException's Message, "There was not
// enough memory." for a failed allocation, what() for any other.
QString ExceptionText(const std::exception& e);
// The message failure gives for error (see Failure).
QString FailureMessage(const Failure& failure, const std::exception_ptr& error);

// Why an operation failed, in plain words, as the end of a sentence (no
// capital, no full stop), so that every message that names a file it could not
// write gives the reason in the same words: for a file that could not be
// written or made, FileError::WriteReason ("the disk is full"); otherwise the
// exception's own text.
QString ReasonText(const std::exception& e);
// The same for an exception caught as such (std::current_exception() in a
// catch (...)); one of no known kind has no reason to give.
QString ReasonText(const std::exception_ptr& error);

// What an operation has to tell, in the order it arose. Code below the entry
// points appends to the report its caller gives it and shows nothing; the entry
// point shows what it holds (WindowUtils::ShowReport), and a test or a tool
// reads it.
class Report {
public:
    void Error(const QString& heading, const QString& message);
    void Note(const QString& heading, const QString& message);
    void Add(const Notice& notice) { notices_.append(notice); }
    // The error failure gives for the exception being handled; only inside a
    // handler (catch).
    void Caught(const Failure& failure);

    // Runs body; an exception that leaves it is noted as failure says. True
    // when body ran to its end.
    template <class Body>
    bool Catching(const Failure& failure, Body&& body) {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (...) {
            Caught(failure);
            return false;
        }
    }

    bool IsEmpty() const { return notices_.isEmpty(); }
    const QList<Notice>& Notices() const { return notices_; }
    // The notices, leaving the report empty.
    QList<Notice> Take() { return std::exchange(notices_, {}); }

private:
    QList<Notice> notices_;
};

} // namespace framework
