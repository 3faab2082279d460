/*
 * Builds the program's exceptions and the plain reasons they give. The RuntimeException
 * constructor records the message, the stack text from CurrentStackText and a byte copy of the
 * message for what(). FileError::WriteReasonOf turns an error number into a short phrase that fits
 * inside a sentence.
 */
#include "framework/RuntimeException.h"

#include <execinfo.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace framework {

// The stack is taken here, so it shows where the exception was made, not where it was caught;
// whatText_ holds a std::string so the pointer what() returns lives as long as the exception.
RuntimeException::RuntimeException(const QString& message)
    : Message(message), Stack(CurrentStackText()), whatText_(message.toStdString()) {}

RuntimeException::~RuntimeException() = default;

const char* RuntimeException::what() const noexcept { return whatText_.c_str(); }

QString FileError::WriteReasonOf(int error) {
    switch (error) {
    case ENOSPC: return QStringLiteral("the disk is full");
    case EDQUOT: return QStringLiteral("the disk space this user may take is used up");
    case EFBIG: return QStringLiteral("the file would be larger than this system allows");
    case EACCES:
    case EPERM: return QStringLiteral("this user may not write there");
    case EROFS: return QStringLiteral("the disk can only be read");
    case EIO: return QStringLiteral("the disk reported an error");
    case ENOENT: return QStringLiteral("the folder is no longer there");
    case EISDIR: return QStringLiteral("a folder is in its place");
    case ENOTDIR: return QStringLiteral("a file is in the place of its folder");
    default: break;
    }
    // Other numbers fall back to strerror in the local encoding, with the first letter lowered so
    // it reads like the fixed phrases above.
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

QString CurrentStackText() {
    void* frames[64];
    // Only the 64 innermost frames are kept; a deeper stack loses its outermost callers.
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QString text;
    // When the symbol texts cannot be made, the stack is left empty and the exception is still
    // built.
    if (symbols == nullptr) return text;
    // Skip this function and the exception's constructor.
    for (int i = 2; i < count; ++i) {
        text += QString::fromLocal8Bit(symbols[i]);
        text += QLatin1Char('\n');
    }
    // backtrace_symbols returns one block holding the pointers and their strings, so this single
    // free releases all of them.
    std::free(symbols);
    return text;
}

} // namespace framework
