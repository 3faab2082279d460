// Loading and saving a large questionnaire, measured beside the least work any
// loader must do with the same file: read its bytes and split them into records.
// Run: build/release/bench/document_bench --benchmark_counters_tabular=true
// The goal's figure is the counter "ratio" of BM_LoadAndSaveOverLimit.
//
// The files live in the temporary folder: on a disk, Save's real time includes
// waiting for the flush to disk (its CPU time does not); TMPDIR=/dev/shm puts
// them in memory, where the flush costs nothing.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <QCoreApplication>
#include <QDir>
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
// pass does the limit and then load+save of the same file, one right after the
// other, and the counter "ratio" is the median over passes of the second time
// divided by the first.
void BM_LoadAndSaveOverLimit(benchmark::State& state) {
    Fixture& f = SharedFixture(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto loadAndSave = [&] {
        qDoc doc(f.folder);
        SaveUnasked(doc);
    };
    bool limitFirst = true;
    for (auto _ : state) {
        // Taken in turns first, so that neither finds the other's leftovers always.
        const Clock::time_point start = Clock::now();
        if (limitFirst) ReadAndSplit(f.form);
        else loadAndSave();
        const Clock::time_point middle = Clock::now();
        if (limitFirst) loadAndSave();
        else ReadAndSplit(f.form);
        const Clock::time_point done = Clock::now();
        const double first = seconds(middle - start), second = seconds(done - middle);
        ratios.push_back(limitFirst ? second / first : first / second);
        limitFirst = !limitFirst;
    }
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) state.counters["ratio"] = ratios[ratios.size() / 2];
}

} // namespace

BENCHMARK(BM_ReadAndSplit)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSave)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveOverLimit)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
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
