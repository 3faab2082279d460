// The first change after many undos drops every redo step: how long the change
// itself takes with 100,000 redo snapshots on disk, and how long their removal
// goes on in the background afterwards. Opening such a history is measured too.
// Run: build/release/bench/undo_bench
// The goal's figure is the time of BM_ChangeDroppingRedoSteps (the change, as the
// author waits for it); the counter "removal_s" is the background removal after it.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "document/qDoc.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"

namespace {

QByteArray File(int n) {
    return "FORM=encoding\autf8\nUndoCurrent\a" + QByteArray::number(n) + "\n\rSECTION=SectionName\aS\n\r";
}

void Write(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) < 0) {}
    ::close(fd);
}

// A document folder whose history holds snapshots 0..last and whose form.qdx
// records snapshot 0 as the present one: every other snapshot is a redo step.
framework::FolderItem MakeHistory(const QTemporaryDir& dir, int last) {
    const QString folder = dir.filePath(QStringLiteral("Study"));
    QDir().mkpath(folder + QStringLiteral("/Undo Files"));
    Write(folder + QStringLiteral("/form.qdx"), File(0));
    for (int n = 0; n <= last; ++n) Write(folder + QStringLiteral("/Undo Files/undo_%1.qdx").arg(n), File(n));
    return framework::FolderItem(folder);
}

// Timed by hand: making the history and clearing it away afterwards, which
// takes seconds, is left out exactly.
void BM_ChangeDroppingRedoSteps(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const int last = static_cast<int>(state.range(0));
    double removal = 0;
    for (auto _ : state) {
        auto dir = std::make_unique<QTemporaryDir>();
        const framework::FolderItem folder = MakeHistory(*dir, last);
        auto doc = std::make_unique<qDoc>(folder);
        if (doc->GetUndoMax() != last) state.SkipWithError("the history was not found");
        doc->Settings->SetValue(QStringLiteral("Changed"), QStringLiteral("1"));

        framework::Report report;
        const Clock::time_point start = Clock::now();
        doc->UndoSave(report);
        const Clock::time_point changed = Clock::now();
        framework::FolderItem::WaitForBackgroundDeletions();
        const Clock::time_point removed = Clock::now();

        state.SetIterationTime(seconds(changed - start));
        removal += seconds(removed - changed);
        if (doc->undoLocation.ChildNames().size() != 2) state.SkipWithError("redo steps were left");
        doc.reset();
        dir.reset();
    }
    state.counters["removal_s"] = benchmark::Counter(removal / double(state.iterations()));
}

void BM_OpenHistory(benchmark::State& state) {
    const int last = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const framework::FolderItem folder = MakeHistory(dir, last);
    for (auto _ : state) {
        qDoc doc(folder);
        benchmark::DoNotOptimize(doc.GetUndoMax());
    }
}

} // namespace

BENCHMARK(BM_ChangeDroppingRedoSteps)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
