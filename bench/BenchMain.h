#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace bench {

// Runs the benchmarks named on the command line. No person answers here:
// messages are recorded and the clock is virtual.
// A program whose benchmarks need windows makes its QApplication first.
inline int RunBenchmarks(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr) app = std::make_unique<QCoreApplication>(argc, argv);
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
