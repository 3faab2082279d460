#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace bench {

// Adds the least and the greatest of a benchmark's repetitions to the mean,
// median and spread Google Benchmark reports with --benchmark_repetitions:
// BENCHMARK(BM_Something)->Apply(bench::MinMax).
inline void MinMax(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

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
