// Loading and saving a large questionnaire, measured beside the least work any
// loader must do with the same file: read its bytes and split them into records.
// Run: build/release/bench/document_bench --benchmark_counters_tabular=true
// The goal's figure is the counter "ratio" of BM_LoadAndSaveOverLimit ("ratio_rsw"
// when the limit includes writing the same bytes back), and for memory the
// counter "ratio" of BM_PeakMemoryLoadAndSave: the peak resident memory of a
// fresh process that opens and saves the questionnaire, above what that process
// held before it began, over the size of the file.
//
// The files live in the temporary folder: on a disk, Save's real time includes
// waiting for the flush to disk (its CPU time does not); TMPDIR=/dev/shm puts
// them in memory, where the flush costs nothing.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "document/DictionaryUtils.h"
#include "document/QuestionnaireDefaults.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/MessageSeam.h"
#include "framework/TestFailure.h"
#include "framework/TestSeams.h"
#include "framework/TextFile.h"

namespace {

constexpr int kItemsPerSection = 20;

framework::DictionaryPtr ItemSettings(int s, int i) {
    auto d = framework::NewDictionary();
    const QString column = QStringLiteral("q%1_%2").arg(s).arg(i);
    d->SetValue(QStringLiteral("ItemType"), QStringLiteral("Multiple-Choice Question"));
    d->SetValue(QStringLiteral("ColumnName"), column);
    d->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("TRUE"));
    d->SetValue(QStringLiteral("QuestionText"),
                QStringLiteral("How much do you agree with statement %1 of section %2?\\nPlease answer honestly.").arg(i).arg(s));
    d->SetValue(QStringLiteral("Options"),
                QStringLiteral("1\x04Strongly disagree\x05" "2\x04" "Disagree\x05" "3\x04Neutral\x05" "4\x04" "Agree\x05" "5\x04Strongly agree"));
    d->SetValue(QStringLiteral("Required"), QStringLiteral("TRUE"));
    d->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
    d->SetValue(QStringLiteral("OneOrAll"), QStringLiteral("One"));
    d->SetValue(QStringLiteral("Conditions"), QString());
    d->SetValue(QStringLiteral("TimingInitialState"), QStringLiteral("Initially Visible"));
    return d;
}

// A document folder holding a questionnaire of `sections` sections of 20 items.
// Saves as a tool does: nothing asked (a damaged file is not replaced), what
// the save has to tell left unread.
bool SaveUnasked(qDoc& doc) {
    framework::Report report;
    return doc.Save(framework::Answerer(), report);
}

struct Fixture {
    QTemporaryDir dir;
    framework::FolderItem folder;
    framework::FolderItem form;

    explicit Fixture(int sections) {
        // The file is written as text, so that building the fixture costs nothing
        // worth mentioning beside what is measured.
        QString text = QStringLiteral("FORM=encoding\x07utf8\n");
        {
            auto defaults = framework::NewDictionary();
            QuestionnaireDefaults::Apply(*defaults);
            text += DictionaryUtils::DictionaryToString(defaults);
        }
        text += QChar(13);
        for (int s = 0; s < sections; ++s) {
            auto settings = framework::NewDictionary();
            settings->SetValue(QStringLiteral("SectionName"), QStringLiteral("Section %1").arg(s + 1));
            settings->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
            text += QStringLiteral("SECTION=") + DictionaryUtils::DictionaryToString(settings) + QChar(13);
            for (int i = 0; i < kItemsPerSection; ++i)
                text += QStringLiteral("ITEM=") + DictionaryUtils::DictionaryToString(ItemSettings(s, i)) + QChar(13);
        }
        folder = framework::FolderItem(dir.path()).Child(QStringLiteral("Big"));
        folder.CreateAsFolder();
        form = folder.Child(QStringLiteral("form.qdx"));
        framework::WriteTextAtomically(form, text);
        // Then saved by the program, so that it is in the form every questionnaire
        // the program saved has (the text above lacks the blank entry the program
        // writes between entries).
        qDoc doc(folder);
        SaveUnasked(doc);
    }
};

Fixture& SharedFixture(int sections) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[sections];
    if (!f) f = std::make_unique<Fixture>(sections);
    return *f;
}

// The least any loader must do: read the bytes, decode them, split the text into records.
void ReadAndSplit(const framework::FolderItem& form) {
    const QString text = framework::DecodeText(framework::ReadAllBytes(form));
    const QList<QStringView> records = QStringView(text).split(QChar(13));
    benchmark::DoNotOptimize(records.size());
}

// The same, then the same bytes written back as a save writes a file (beside
// it, flushed, renamed over).
void ReadSplitAndWrite(const framework::FolderItem& form, const framework::FolderItem& copy) {
    const QByteArray bytes = framework::ReadAllBytes(form);
    {
        const QString text = framework::DecodeText(bytes);
        const QList<QStringView> records = QStringView(text).split(QChar(13));
        benchmark::DoNotOptimize(records.size());
    }
    framework::WriteBytesAtomically(copy, bytes);
}

void BM_ReadAndSplit(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) ReadAndSplit(f.form);
    state.SetItemsProcessed(state.iterations() * state.range(0) * (kItemsPerSection + 1));
}

void BM_Load(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qDoc doc(f.folder);
        benchmark::DoNotOptimize(doc.Sections.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * (kItemsPerSection + 1));
}

void BM_Save(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    qDoc doc(f.folder);
    for (auto _ : state) {
        doc.Dirty = true;
        SaveUnasked(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * (kItemsPerSection + 1));
}

void BM_LoadAndSave(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qDoc doc(f.folder);
        SaveUnasked(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * (kItemsPerSection + 1));
}

// The goal in one figure. On a shared machine the speed changes from one moment
// to the next, so that times measured in separate runs compare badly: here each
// pass does the limits and then load+save of the same file, one right after the
// other, and the counter "ratio" is the median over passes of the load+save
// time divided by that of reading and splitting; "ratio_rsw" divides by reading,
// splitting and writing the same bytes.
void BM_LoadAndSaveOverLimit(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    const framework::FolderItem copy = f.folder.Parent().Child(QStringLiteral("limit.qdx"));
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, ratiosWithWrite;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto loadAndSave = [&] {
        qDoc doc(f.folder);
        SaveUnasked(doc);
    };
    int pass = 0;
    for (auto _ : state) {
        // Taken in turns, so that none always finds the others' leftovers.
        double split = 0, splitAndWrite = 0, both = 0;
        for (int k = 0; k < 3; ++k) {
            const int which = (pass + k) % 3;
            const Clock::time_point start = Clock::now();
            if (which == 0) ReadAndSplit(f.form);
            else if (which == 1) ReadSplitAndWrite(f.form, copy);
            else loadAndSave();
            const double t = seconds(Clock::now() - start);
            (which == 0 ? split : which == 1 ? splitAndWrite : both) = t;
        }
        ratios.push_back(both / split);
        ratiosWithWrite.push_back(both / splitAndWrite);
        ++pass;
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_rsw"] = median(ratiosWithWrite);
}

// ---- peak memory --------------------------------------------------------------------------

// The resident memory of this process now and at its peak, in KB, from
// /proc/self/status; -1 where it is not told.
qint64 StatusKB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    qint64 kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') kb = std::atoll(line + length + 1);
    std::fclose(status);
    return kb;
}

// The child's part: an empty process opens the questionnaire of folder, saves
// it and writes on its standard output what it held before ("rss"), its peak
// after opening ("load") and after saving ("save"), and the memory the open
// document holds ("held", what the C library has handed out for it), in KB.
// The peak is reset before the work begins, so that starting the process does
// not count.
int PeakMemoryChild(const QString& folderPath) {
    const qint64 before = StatusKB("VmRSS");
    const size_t inUse = mallinfo2().uordblks + mallinfo2().hblkhd;
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    qint64 load = 0, save = 0, held = 0;
    {
        qDoc doc{framework::FolderItem(folderPath)};
        load = StatusKB("VmHWM");
        held = qint64(mallinfo2().uordblks + mallinfo2().hblkhd - inUse) / 1024;
        doc.Dirty = true;
        if (!SaveUnasked(doc)) return 2;
        save = StatusKB("VmHWM");
        benchmark::DoNotOptimize(doc.Sections.size());
    }
    std::printf("rss %lld load %lld save %lld held %lld\n", static_cast<long long>(before),
                static_cast<long long>(load), static_cast<long long>(save), static_cast<long long>(held));
    return 0;
}

// Each iteration starts a fresh process of this program that opens and saves
// the questionnaire (PeakMemoryChild). "ratio" is the peak above the empty
// process over the file's size after the save, "load_ratio" after opening;
// "doc_ratio" is what the open document itself holds over the file's size.
void BM_PeakMemoryLoadAndSave(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    const double fileKB = double(QFileInfo(f.form.Path()).size()) / 1024.0;
    double ratio = 0, loadRatio = 0, docRatio = 0, peakMB = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--peak-memory-child"), f.folder.Path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        if (fields.size() != 8 || fields[1].toLongLong() <= 0) {
            state.SkipWithError("the child process told no figures");
            break;
        }
        const double rss = fields[1].toDouble(), load = fields[3].toDouble(), save = fields[5].toDouble();
        ratio = (save - rss) / fileKB;
        loadRatio = (load - rss) / fileKB;
        docRatio = fields[7].toDouble() / fileKB;
        peakMB = save / 1024.0;
    }
    state.counters["ratio"] = ratio;
    state.counters["load_ratio"] = loadRatio;
    state.counters["doc_ratio"] = docRatio;
    state.counters["file_MB"] = fileKB / 1024.0;
    state.counters["peak_MB"] = peakMB;
}

} // namespace

BENCHMARK(BM_ReadAndSplit)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSave)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveOverLimit)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
// One process a repetition: --benchmark_repetitions=5 gives five.
BENCHMARK(BM_PeakMemoryLoadAndSave)->Arg(1000)->Arg(20000)->Iterations(1)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory-child") == 0) {
        // As the program runs: the C library's memory settings left as they are.
        QCoreApplication app(argc, argv);
        framework::InstallTestSeams();
        framework::SetTestFailureHandler([](const QString&) {});
        return PeakMemoryChild(QString::fromLocal8Bit(argv[2]));
    }
    // By default the C library gives each block above a threshold its own fresh
    // pages and returns them when freed; the threshold adapts to the blocks freed,
    // but only up to 32 MB. A file of 4,000 sections decodes to more than that,
    // so every pass over it would pay for tens of thousands of new pages, which
    // the file of 1,000 sections does not: the larger case would measure the
    // page faults of the memory, not the work. Fixed thresholds let every size
    // reuse its memory from one pass to the next alike.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return bench::RunBenchmarks(argc, argv);
}
