// A damaged file's message: a problem for each of 500,000 records, over 21
// million characters, as a 50 MB file of random bytes gives. The goal: the dialog that
// shows it comes up at once (well under a second), as any other message does.
// Run: QT_QPA_PLATFORM=offscreen build/dev/bench/message_bench
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "framework/MessageSeam.h"

namespace {

const QString& DamagedFileMessage() {
    static const QString message = [] {
        QString text = QStringLiteral("These parts of \u201Cform.qdx\u201D could not be read and were left out:");
        text.reserve(qsizetype(500000) * 44);
        for (int record = 1; record <= 500000; ++record)
            text += QStringLiteral("\nrecord ") + QString::number(record) + QStringLiteral(" (ITEM): not valid UTF-8 text");
        return text;
    }();
    return message;
}

// What the message seam does to every message before a dialog sees it.
void BM_BoundTheMessage(benchmark::State& state) {
    const QString& message = DamagedFileMessage();
    for (auto _ : state)
        benchmark::DoNotOptimize(framework::BoundedText(message, framework::kMessageLines, framework::kMessageCharacters));
    state.counters["characters"] = double(message.size());
}
BENCHMARK(BM_BoundTheMessage)->Unit(benchmark::kMillisecond);

// The plain dialog, from the request to the dialog on screen and closed.
void BM_ThePlainDialogShowsTheMessage(benchmark::State& state) {
    framework::RealMessages messages;
    framework::MessageSeam& seam = messages;
    framework::MessageRequest request;
    request.kind = framework::MessageKind::Error;
    request.heading = QStringLiteral("Damaged questionnaire file.");
    request.message = DamagedFileMessage();
    request.buttons = {QStringLiteral("OK")};
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->findChild<QPushButton*>()->click();
        });
        benchmark::DoNotOptimize(seam.Ask(request));
    }
}
BENCHMARK(BM_ThePlainDialogShowsTheMessage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
