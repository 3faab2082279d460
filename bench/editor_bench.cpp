// The editor's structure list rebuilt after an edit, on a questionnaire of
// 1,000 sections of 20 items: the edit (a section moved), the rebuild, and the
// list laid out and painted once, as the author waits for it after a command.
// Argument 1: every section expanded (21,000 rows); 0: every one collapsed.
// Run: build/release/bench/editor_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The goal: the median well under 100 ms.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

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

constexpr int kSections = 1000;
constexpr int kItemsPerSection = 20;

void Fill(qDoc& doc, bool disclosed) {
    doc.TakeAllSections();
    for (int s = 0; s < kSections; ++s) {
        auto section = std::make_shared<qSection>(&doc, qSection::ForLoading{});
        auto settings = framework::NewDictionary();
        settings->SetValue(QStringLiteral("SectionName"), QStringLiteral("Section %1").arg(s + 1));
        settings->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
        settings->SetValue(QStringLiteral("disclosed"), disclosed ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        section->FromDictionary(settings);
        for (int i = 0; i < kItemsPerSection; ++i) {
            auto d = framework::NewDictionary();
            d->SetValue(QStringLiteral("ItemType"), QStringLiteral("Text"));
            d->SetValue(QStringLiteral("Text"), QStringLiteral("Statement %1 of section %2").arg(i).arg(s));
            d->SetValue(QStringLiteral("ColumnName"), QStringLiteral("q%1_%2").arg(s).arg(i));
            d->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("TRUE"));
            auto item = std::make_shared<qItem>(section.get(), d, qItem::ForLoading{});
            item->FromDictionary(nullptr);
            section->InsertItem(i, item);
        }
        doc.InsertSection(s, section);
    }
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
    for (auto _ : state) {
        doc.Move(0, -1, kSections - 1, -1);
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
