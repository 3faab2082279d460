// The editor's structure list rebuilt after an edit, on a questionnaire of
// 1,000 sections of 20 items: the edit (a section moved), the rebuild, and the
// list laid out and painted once, as the author waits for it after a command.
// Argument 1: every section expanded (21,000 rows); 0: every one collapsed.
// Run: build/release/bench/editor_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The goal: the median well under 100 ms.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "LargeQuestionnaire.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "editor/StructureList.h"
#include "framework/Dictionary.h"

namespace {

using bench::kSections;

void Fill(qDoc& doc, bool disclosed) {
    bench::FillLargeQuestionnaire(doc, disclosed);
    doc.Sections[kSections / 2]->Items[3]->Focus = true;
}

void BM_RebuildAfterEdit(benchmark::State& state) {
    qDoc doc;
    Fill(doc, state.range(0) != 0);
    QWidget window;
    window.resize(962, 481);
    auto* list = new StructureList(&window);
    list->setGeometry(-1, 0, 962, 481);
    list->SetDocument(&doc);
    window.show();
    list->UpdateList();
    QImage canvas(962, 481, QImage::Format_ARGB32_Premultiplied);
    framework::Report report;
    for (auto _ : state) {
        doc.Move(0, -1, kSections - 1, -1, report);
        list->UpdateList();
        list->doItemsLayout();
        QPainter painter(&canvas);
        list->render(&painter);
        benchmark::DoNotOptimize(list->ListCount());
    }
    state.counters["rows"] = list->ListCount();
    doc.Close();
}
BENCHMARK(BM_RebuildAfterEdit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
