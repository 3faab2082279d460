#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "framework/MessageSeam.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace fuzzsupport {

// The fuzzers run without windows: messages are recorded and forgotten.
inline void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
}

inline void ForgetMessages() { framework::TestMessages().ClearRecorded(); }

inline QString Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken property is a crash the fuzzer keeps as an artifact.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzzsupport
