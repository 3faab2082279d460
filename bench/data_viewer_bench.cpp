// The data viewer on a data folder of 10,000 sessions of 200 columns, as the
// runtime writes them (one in ten broke off after 150 columns): the folder loaded
// into the viewer's table, and every column of every session exported, against
// reading the files' bytes alone. The folder lives under the current directory,
// as a questionnaire's "Data" does; the files are in the page cache after the
// first iteration.
// Run: build/release/bench/data_viewer_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QDir>
#include <QFile>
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

// Every file of the folder read whole and nothing more.
void BM_ReadBytesOnly(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(DataFolder());
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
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

// Every column of every session written to one file beside the folder.
void BM_ExportEveryColumn(benchmark::State& state) {
    DataTable table;
    table.Load(framework::FolderItem(DataFolder()));
    std::vector<int> columns;
    for (int c = 0; c < table.ColumnCount(); ++c) columns.push_back(c);
    const framework::FolderItem target(DataFolder() + QStringLiteral(".export.txt"));
    for (auto _ : state) DataExport::WriteExport(target, table, columns, DataExport::LineEnd::DosWindows);
    state.counters["MB"] = double(target.Length()) / (1 << 20);
    target.Delete();
}
BENCHMARK(BM_ExportEveryColumn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
