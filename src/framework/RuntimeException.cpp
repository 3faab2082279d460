#include "framework/RuntimeException.h"

#include <execinfo.h>
#include <cstdlib>

namespace framework {

RuntimeException::RuntimeException(const QString& message)
    : Message(message), Stack(CurrentStackText()), whatText_(message.toStdString()) {}

RuntimeException::~RuntimeException() = default;

const char* RuntimeException::what() const noexcept { return whatText_.c_str(); }

QString CurrentStackText() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QString text;
    if (symbols == nullptr) return text;
    // Skip this function and the exception's constructor.
    for (int i = 2; i < count; ++i) {
        text += QString::fromLocal8Bit(symbols[i]);
        text += QLatin1Char('\n');
    }
    std::free(symbols);
    return text;
}

} // namespace framework
