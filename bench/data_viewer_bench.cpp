// The data viewer on a data folder of 10,000 sessions of 200 columns, as the
// runtime writes them (one in ten broke off after 150 columns): the folder loaded
// into the viewer's table, and every column of every session exported, against
// reading the files' bytes alone. The folder lives under the current directory,
// as a questionnaire's "Data" does; the files are in the page cache after the
// first iteration.
//
// The goal: loading the folder and exporting every column takes at most three
// times as long as reading the files' bytes alone, and at most a quarter of the
// time pandas takes to read the same files. BM_LoadAndExport measures loading and
// exporting with the bytes alone read before each time, so that both see the same
// load of the machine; its counter x_bytes is the ratio. BM_PandasReadCsv runs
// Debian's /usr/bin/python3 once: pandas.read_csv of every session file
// (TAB-separated, lines ended by CR, every field as text, no quoting), timed
// inside Python, the start of Python and the import of pandas left out; its
// counter x_pandas is the time of BM_LoadAndExport over that of pandas. It is skipped where pandas is missing
// (Debian's python3-pandas, used by this benchmark alone).
// Run: build/release/bench/data_viewer_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "editor/DataExport.h"
#include "editor/DataTable.h"
#include "framework/Dictionary.h"
#include "runtime/SessionData.h"

namespace {

constexpr int kSessions = 10000;
constexpr int kColumns = 200;

// The data folder, made once for every benchmark of the run.
const QString& DataFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::current().filePath(QStringLiteral("data_viewer_bench-XXXXXX")));
        for (int s = 0; s < kSessions; ++s) {
            auto results = framework::NewDictionary();
            const int columns = s % 10 == 9 ? 150 : kColumns;
            for (int c = 0; c < columns; ++c) {
                QString entry;
                switch (c % 4) {
                case 0: entry = QStringLiteral("=%1").arg((s * 7 + c) % 7 + 1); break;
                case 1: entry = QStringLiteral("=%1.%2").arg(c + s % 100).arg(s % 100, 2, 10, QLatin1Char('0')); break;
                case 2: entry = QStringLiteral("Option %1=%1").arg(c % 5); break;
                default: entry = QStringLiteral("Text=Answer %1 of session %2,\r\nwith a second line").arg(c).arg(s); break;
                }
                results->SetValue(QStringLiteral("q%1").arg(c + 1), entry);
            }
            const QString name = QStringLiteral("2024_5_%1_%2_%3_%4.txt")
                                     .arg(s / 1000 + 1)
                                     .arg(s / 60 % 24)
                                     .arg(s % 60)
                                     .arg(s, 4, 10, QLatin1Char('0'));
            QFile file(dir->filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(SessionData::Content(*results)) < 0) std::abort();
        }
        path = dir->path();
    }
    return path;
}

// Every file of the folder read whole and nothing more; the bytes read.
qint64 ReadBytesOnly(const QByteArray& path) {
    static std::vector<char> buffer(1 << 16);
    qint64 total = 0;
    DIR* dir = ::opendir(path.constData());
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        QByteArray bytes;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes.append(buffer.data(), n);
        total += bytes.size();
        ::close(fd);
    }
    ::closedir(dir);
    return total;
}

void BM_ReadBytesOnly(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(DataFolder());
    for (auto _ : state) {
        const qint64 total = ReadBytesOnly(path);
        benchmark::DoNotOptimize(total);
        state.counters["MB"] = double(total) / (1 << 20);
    }
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    const framework::FolderItem folder(DataFolder());
    for (auto _ : state) {
        auto table = std::make_unique<DataTable>();
        table->Load(folder);
        if (table->SessionCount() != kSessions || table->ColumnCount() != kColumns + 1) std::abort();
        benchmark::DoNotOptimize(table->Cell(kColumns, kSessions));
        // Freeing the table belongs to closing the viewer, not to loading it.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// Every column of a table, in order.
std::vector<int> EveryColumn(const DataTable& table) {
    std::vector<int> columns;
    for (int c = 0; c < table.ColumnCount(); ++c) columns.push_back(c);
    return columns;
}

// Every column of every session written to one file beside the folder.
void BM_ExportEveryColumn(benchmark::State& state) {
    DataTable table;
    table.Load(framework::FolderItem(DataFolder()));
    const std::vector<int> columns = EveryColumn(table);
    const framework::FolderItem target(DataFolder() + QStringLiteral(".export.txt"));
    for (auto _ : state) DataExport::WriteExport(target, table, columns, DataExport::LineEnd::DosWindows);
    state.counters["MB"] = double(target.Length()) / (1 << 20);
    // The file holds what the export in memory gives.
    QFile written(target.Path());
    if (!written.open(QIODevice::ReadOnly)
        || written.readAll() != DataExport::ExportText(table, columns, DataExport::LineEnd::DosWindows))
        std::abort();
    target.Delete();
}
BENCHMARK(BM_ExportEveryColumn)->Unit(benchmark::kMillisecond);

// The same export built in memory only, without writing and flushing the file.
void BM_ExportTextOnly(benchmark::State& state) {
    DataTable table;
    table.Load(framework::FolderItem(DataFolder()));
    const std::vector<int> columns = EveryColumn(table);
    for (auto _ : state) benchmark::DoNotOptimize(DataExport::ExportText(table, columns, DataExport::LineEnd::DosWindows));
}
BENCHMARK(BM_ExportTextOnly)->Unit(benchmark::kMillisecond);

// Loading and exporting every column, as the goal counts it, with the bytes
// alone read just before.
double g_loadAndExportMs = 0;

void BM_LoadAndExport(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(DataFolder());
    const framework::FolderItem folder(DataFolder());
    const framework::FolderItem target(DataFolder() + QStringLiteral(".export.txt"));
    double bytesMs = 0, viewerMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(ReadBytesOnly(path));
        const qint64 bytesNs = clock.nsecsElapsed();
        clock.restart();
        auto table = std::make_unique<DataTable>();
        table->Load(folder);
        DataExport::WriteExport(target, *table, EveryColumn(*table), DataExport::LineEnd::DosWindows);
        const qint64 viewerNs = clock.nsecsElapsed();
        if (table->SessionCount() != kSessions) std::abort();
        table.reset();
        state.SetIterationTime(double(viewerNs) / 1e9);
        bytesMs += double(bytesNs) / 1e6;
        viewerMs += double(viewerNs) / 1e6;
    }
    g_loadAndExportMs = viewerMs / double(state.iterations());
    state.counters["bytes_ms"] = bytesMs / double(state.iterations());
    state.counters["x_bytes"] = viewerMs / bytesMs;
    target.Delete();
}
BENCHMARK(BM_LoadAndExport)->Unit(benchmark::kMillisecond)->UseManualTime();

// pandas reading the same files, timed by Python itself.
void BM_PandasReadCsv(benchmark::State& state) {
    static const char* const kScript = R"(
import csv, os, sys, time
import pandas
folder = sys.argv[1]
names = sorted(os.listdir(folder), key=lambda n: (n.lower(), n))
start = time.perf_counter()
frames = [pandas.read_csv(os.path.join(folder, n), sep='\t', lineterminator='\r', dtype=str,
                          quoting=csv.QUOTE_NONE, keep_default_na=False)
          for n in names if n.split('.')[1:2] == ['txt']]
elapsed = time.perf_counter() - start
print(elapsed * 1000, len(frames), sum(f.shape[1] for f in frames))
)";
    const QString folder = DataFolder();
    double pandasMs = 0;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), folder});
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 with pandas could not read the files");
            return;
        }
        const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
        if (out.size() != 3 || out[1].trimmed().toInt() != kSessions) {
            state.SkipWithError("pandas did not read every session");
            return;
        }
        pandasMs = out[0].toDouble();
        state.SetIterationTime(pandasMs / 1000);
    }
    if (g_loadAndExportMs > 0) state.counters["x_pandas"] = g_loadAndExportMs / pandasMs;
}
BENCHMARK(BM_PandasReadCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
