#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace bench {

// Runs the benchmarks named on the command line. No person answers here:
// messages are recorded and the clock is virtual.
inline int RunBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    framework::InstallTestSeams();
    framework::SetTestFailureHandler([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
