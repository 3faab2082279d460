// How long a change of page takes in a run: the data file written, the previous
// page removed and a page of 10, 50, 200 or 800 items of mixed kinds built. The
// goals: less than one frame at 60 Hz (16.7 ms), median, up to 200 items, with the
// data file on this machine's disk; and a page's time growing linearly with its
// items, 800 items within 4.5 times the time of 200.
//
//   build/release/bench/runtime_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "BenchMain.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Strings.h"
#include "runtime/wndQuestionnaire.h"

namespace {

QString Table(const QStringList& rows) { return rows.join(framework::Chr(5)); }

QString Options(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i) rows.append(QStringLiteral("Option %1").arg(i) + framework::Chr(4) + QString::number(i));
    return Table(rows);
}

// A questionnaire of one section of that many items, the answering kinds in turn
// with a text between them.
std::unique_ptr<qDoc> PageDocument(int items) {
    auto doc = std::make_unique<qDoc>();
    qSection* section = doc->Sections.first().get();
    const ItemKindIndex kinds[] = {ItemKindIndex::Text, ItemKindIndex::MultipleChoice, ItemKindIndex::PickAllThatApply,
                                   ItemKindIndex::RangeResponse, ItemKindIndex::TextResponse, ItemKindIndex::Keystroke};
    for (int i = 0; i < items; ++i) {
        const ItemKind& kind = ItemKinds::Of(kinds[i % 6]);
        auto item = std::make_shared<qItem>(section);
        item->ItemType = kind.name;
        item->ColumnName = QStringLiteral("q%1").arg(i);
        item->RecordResponse = kind.recordsResponse;
        const framework::DictionaryPtr& s = item->GetSettings();
        s->SetValue(QStringLiteral("text"), QStringLiteral("Please read this paragraph before you answer the questions "
                                                           "below; it runs over two or three lines of the page."));
        s->SetValue(QStringLiteral("questiontext"), QStringLiteral("How much do you agree with statement %1?").arg(i));
        s->SetValue(QStringLiteral("Options"), Options(5));
        s->SetValue(QStringLiteral("ValueMin"), QStringLiteral("1"));
        s->SetValue(QStringLiteral("ValueMax"), QStringLiteral("7"));
        s->SetValue(QStringLiteral("LabelMin"), QStringLiteral("Not at all"));
        s->SetValue(QStringLiteral("LabelMax"), QStringLiteral("Completely"));
        section->InsertItem(section->Items.size(), item);
    }
    return doc;
}

// One change of page, with an earlier run's answers (some 200 entries) in the results.
void BM_SectionChange(benchmark::State& state) {
    std::unique_ptr<qDoc> doc = PageDocument(int(state.range(0)));
    wndQuestionnaire window(true);
    window.AttachDoc(doc.get());
    for (int i = 0; i < 200; ++i)
        window.Run().Results->SetValue(QStringLiteral("earlier%1").arg(i), QStringLiteral(" =%1").arg(i));
    window.Run().CurrentSection = 0;
    window.BuildSection(0); // the data file is chosen once
    // Between two changes the program's event loop delivers the events the
    // page's controls posted, as it does before a person can ask for the next
    // page; a control deleted with events still waiting would make every later
    // deletion search them. Their delivery is timed apart.
    QElapsedTimer delivery;
    qint64 deliveryNs = 0;
    for (auto _ : state) {
        window.BuildSection(0);
        state.PauseTiming();
        delivery.start();
        QCoreApplication::sendPostedEvents();
        deliveryNs += delivery.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["events_ms"] = benchmark::Counter(double(deliveryNs) / 1e6 / double(state.iterations()));
    state.counters["items"] = double(state.range(0));
    state.counters["controls"] = double(window.TempControls.size());
    window.Close();
}
BENCHMARK(BM_SectionChange)->Arg(10)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The document's folder, and so the data file, on this machine's disk.
    QTemporaryDir disk(QDir::currentPath() + QStringLiteral("/runtime_bench-XXXXXX"));
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
