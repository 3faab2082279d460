#include "editor/DataExport.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "editor/DataTable.h"
#include "framework/LargeBuffer.h"
#include "framework/TextFile.h"

namespace DataExport {

std::vector<int> MarkedColumns(const std::vector<int>& shownOrder, const std::vector<bool>& marks) {
    std::vector<int> columns;
    for (const int k : shownOrder)
        if (k >= 0 && static_cast<size_t>(k) < marks.size() && marks[static_cast<size_t>(k)]) columns.push_back(k);
    return columns;
}

namespace {

// The export of columns built in the room that room(size) gives for its size in
// bytes.
template <typename Room>
void Build(const DataTable& table, const std::vector<int>& columns, LineEnd lineEnd, const Room& room) {
    const QLatin1StringView end = lineEnd == LineEnd::DosWindows ? QLatin1StringView("\r\n") : QLatin1StringView("\r");
    const int rows = table.RowCount();
    // The rows are cut into runs, each measured and then written into its own
    // place in one buffer made at once; a few threads share the runs.
    constexpr int kRun = 256;
    const int runs = (rows + kRun - 1) / kRun;
    const qsizetype separators = std::max<qsizetype>(qsizetype(columns.size()) - 1, 0) + end.size();
    std::vector<qsizetype> start(static_cast<size_t>(runs) + 1, 0);
    const auto measure = [&](int run) {
        qsizetype size = 0;
        for (int row = run * kRun; row < std::min(rows, (run + 1) * kRun); ++row) {
            size += separators;
            for (const int column : columns) size += framework::Utf8Size(table.Cell(column, row));
        }
        start[static_cast<size_t>(run) + 1] = size;
    };
    char* out = nullptr;
    const auto write = [&](int run) {
        char* o = out + start[static_cast<size_t>(run)];
        for (int row = run * kRun; row < std::min(rows, (run + 1) * kRun); ++row) {
            for (size_t p = 0; p < columns.size(); ++p) {
                if (p > 0) *o++ = '\t';
                o = framework::EncodeUtf8(table.Cell(columns[p], row), o);
            }
            std::memcpy(o, end.data(), size_t(end.size()));
            o += end.size();
        }
    };
    const auto inParallel = [runs](const auto& job) {
        const int threads = std::min({std::max(1, int(std::thread::hardware_concurrency())), 8, runs});
        std::atomic<int> next{0};
        const auto work = [&] {
            for (int run; (run = next.fetch_add(1)) < runs;) job(run);
        };
        std::vector<std::thread> workers;
        try {
            for (int t = 1; t < threads; ++t) workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads then, or this one alone.
        }
        work();
        for (std::thread& worker : workers) worker.join();
    };
    inParallel(measure);
    for (int run = 0; run < runs; ++run) start[static_cast<size_t>(run) + 1] += start[static_cast<size_t>(run)];
    out = room(start.back());
    inParallel(write);
}

} // namespace

QByteArray ExportText(const DataTable& table, const std::vector<int>& columns, LineEnd lineEnd) {
    QByteArray out;
    Build(table, columns, lineEnd, [&out](qsizetype size) {
        out.resize(size);
        return out.data();
    });
    return out;
}

void WriteExport(const framework::FolderItem& file, const DataTable& table, const std::vector<int>& columns,
                 LineEnd lineEnd) {
    // What earlier exports to this file, cut off by a crash, left beside it (and
    // the room it takes) goes first, also in a folder chosen through a link;
    // nothing but stale temporary files of this very name.
    framework::RemoveStaleTemporaryFilesBeside(file);
    // The export is built in room made at once and written from there.
    std::unique_ptr<framework::LargeBuffer> room;
    Build(table, columns, lineEnd, [&](qsizetype size) {
        room = std::make_unique<framework::LargeBuffer>(size);
        return room->Data();
    });
    framework::WriteBytesAtomically(file, room->Bytes());
}

} // namespace DataExport
