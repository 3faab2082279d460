/*
 * Turns caught exceptions into message text and gathers notices into a Report. ExceptionText picks
 * the text by the exception's kind, ReasonText shapes it as the end of a sentence, and
 * FailureMessage joins the operation's name with that text as the Failure asks. Caught passes the
 * exception now being handled through FailureMessage into an error notice.
 */
#include "framework/Report.h"

#include <new>

#include "framework/RuntimeException.h"

namespace framework {

QString ExceptionText(const std::exception& e) {
    if (const auto* runtime = dynamic_cast<const RuntimeException*>(&e)) return runtime->Message;
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return QStringLiteral("There was not enough memory.");
    return QString::fromLocal8Bit(e.what());
}

QString ReasonText(const std::exception& e) {
    if (const auto* file = dynamic_cast<const FileError*>(&e)) return file->WriteReason();
    QString text = ExceptionText(e);
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    if (text.isEmpty()) text = QStringLiteral("the reason is not known");
    return text;
}

QString ReasonText(const std::exception_ptr& error) {
    try {
        // A null pointer skips the rethrow and falls through to the unknown reason.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ReasonText(e);
    } catch (...) {
    }
    return QStringLiteral("the reason is not known");
}

QString FailureMessage(const Failure& failure, const std::exception_ptr& error) {
    // With no detail asked for, or no exception, only the name is given and nothing is rethrown.
    if (failure.detail == Failure::Detail::None || !error) return failure.Operation();
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = ExceptionText(e);
    } catch (...) {
        return failure.Operation();
    }
    // With TextIfAny an empty text gives the name alone; with Text it gives the name, a newline
    // and the trailer.
    if (failure.detail == Failure::Detail::TextIfAny && text.isEmpty()) return failure.Operation();
    return failure.Operation() + QLatin1Char('\n') + text + failure.trailer;
}

void Report::Error(const QString& heading, const QString& message) {
    notices_.append(Notice{Notice::Kind::Error, heading, message});
}

void Report::Note(const QString& heading, const QString& message) {
    notices_.append(Notice{Notice::Kind::Note, heading, message});
}

// Outside a handler current_exception() is null, so the message is the name alone.
void Report::Caught(const Failure& failure) { Error(failure.heading, FailureMessage(failure, std::current_exception())); }

} // namespace framework
