// How long a change of page takes in a run: the data file written, the previous
// page removed and a page of 10, 50, 200 or 800 items of mixed kinds built, on
// the window shown as a participant sees it, the pointer resting on the page.
// The goals: less than one frame at 60 Hz (16.7 ms), median, up to 200 items,
// with the data file on this machine's disk; and a page's time growing linearly
// with its items, 800 items within 4.5 times the time of 200. The page is then
// painted, by the events delivered between two changes, timed apart (paint_ms);
// and while the participant reads it, the controls of the page left are deleted
// and those of the next page made ahead (spares_ms), so that a change deletes
// and makes few of its own: that work is the participant's wait no longer.
// BM_SectionChangeLongTexts does the same for 200 items whose texts are each
// their own and run over several lines, all of them measured for their breaks.
// BM_PlainWidgets times the same pages' widgets made, shown and deleted by Qt
// alone, in the same way: the floor of the first, before any of that work was
// done ahead. bench/page_change.sh runs both at 200 and 800 items in rounds
// and gives the ratios, or counts one change of each under valgrind.
//
//   build/release/bench/runtime_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "BenchMain.h"
#include "document/ItemKinds.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Application.h"
#include "framework/Control.h"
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
// with a text between them. With long texts, every item's texts are its own and
// run over several lines: an instruction of some 60 words and a question of 30.
std::unique_ptr<qDoc> PageDocument(int items, bool longTexts = false) {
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
        if (longTexts) {
            const QString passage = QStringLiteral(
                "In the weeks before this study, think of the days on which you read for pleasure, at home, on the way "
                "to work or anywhere else, and of how long you read on each of them");
            s->SetValue(QStringLiteral("text"), QStringLiteral("Part %1. ").arg(i) + passage +
                                                    QStringLiteral(", then of the books, papers and screens you read "
                                                                   "from, and of whether you chose them yourself."));
            s->SetValue(QStringLiteral("questiontext"), QStringLiteral("Statement %1: ").arg(i) + passage + u'?');
        }
        s->SetValue(QStringLiteral("Options"), Options(5));
        s->SetValue(QStringLiteral("ValueMin"), QStringLiteral("1"));
        s->SetValue(QStringLiteral("ValueMax"), QStringLiteral("7"));
        s->SetValue(QStringLiteral("LabelMin"), QStringLiteral("Not at all"));
        s->SetValue(QStringLiteral("LabelMax"), QStringLiteral("Completely"));
        section->InsertItem(section->Items.size(), item);
    }
    return doc;
}

// The event loop's turns until it has nothing left to do.
void RunUntilIdle() {
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

// The window as a participant's run shows it, at its size on the screen, with
// the pointer resting on it.
void ShowAsRun(QWidget& window, const QSize& size) {
    window.setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    QCursor::setPos(window.mapToGlobal(QPoint(size.width() / 2, size.height() / 2)));
    RunUntilIdle();
}

// One change of page, with an earlier run's answers (some 200 entries) in the results.
void SectionChange(benchmark::State& state, bool longTexts) {
    std::unique_ptr<qDoc> doc = PageDocument(int(state.range(0)), longTexts);
    wndQuestionnaire window(true);
    window.AttachDoc(doc.get());
    for (int i = 0; i < 200; ++i)
        window.Run().Results()->SetValue(QStringLiteral("earlier%1").arg(i), QStringLiteral(" =%1").arg(i));
    window.Run().StartAt(0);
    window.BuildSection(0); // the data file is chosen once
    ShowAsRun(window, window.size());
    // Between two changes the program's event loop delivers the events the
    // page's controls posted and paints the page, as it does before a person
    // can ask for the next page; a control deleted with events still waiting
    // would make every later deletion search them.
    // While the participant reads the page, the loop goes on: the controls of
    // the next page are made ahead, a few at each turn, until it has nothing
    // left to do (timed apart, spares_ms).
    QElapsedTimer paint;
    qint64 paintNs = 0, sparesNs = 0;
    const qint64 sparesBefore = window.SparesTaken();
    for (auto _ : state) {
        window.BuildSection(0);
        state.PauseTiming();
        paint.start();
        QCoreApplication::processEvents();
        paintNs += paint.nsecsElapsed();
        paint.start();
        RunUntilIdle();
        sparesNs += paint.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["paint_ms"] = benchmark::Counter(double(paintNs) / 1e6 / double(state.iterations()));
    state.counters["spares_ms"] = benchmark::Counter(double(sparesNs) / 1e6 / double(state.iterations()));
    state.counters["items"] = double(state.range(0));
    state.counters["controls"] = double(window.TempControls.size());
    state.counters["spares"] = double(window.SparesTaken() - sparesBefore) / double(state.iterations());
    window.Close();
}
void BM_SectionChange(benchmark::State& state) { SectionChange(state, false); }
BENCHMARK(BM_SectionChange)->Arg(10)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// The same with long texts of each item's own: every line of them is measured
// to find where it breaks.
void BM_SectionChangeLongTexts(benchmark::State& state) { SectionChange(state, true); }
BENCHMARK(BM_SectionChangeLongTexts)->Arg(200)->Unit(benchmark::kMillisecond);

// What a page's widgets cost Qt alone: the widgets of the page of that many
// items, of the same classes, texts, fonts, palettes and places, in the same
// order, made on a hidden layer of a shown window, after as many widgets as the
// run window's page holds, styled and shown with the layer, and deleted in the
// order made, those other widgets moved behind them, while the layer is
// hidden, as a change of page did before its controls were made ahead. No data
// file, no controls around the widgets, no bindings: the floor a page change
// that makes and deletes its own widgets cannot go below.
struct PlainWidget {
    QByteArray kind;
    QRect place;
    QString text;
    QFont font;
    std::optional<QPalette> palette;
    Qt::Alignment alignment;
    bool wordWrap = false;
    bool hidden = false;
    int group = -1; // the radio buttons of one question's group
};

std::vector<PlainWidget> PageWidgets(wndQuestionnaire& window, int& before) {
    std::vector<PlainWidget> page;
    QList<QButtonGroup*> groups;
    for (framework::Control* control : window.TempControls) {
        QWidget* w = control->Widget();
        PlainWidget plain{{}, w->geometry(), {}, w->font(), {}, {}, false, w->isHidden(), -1};
        if (w->testAttribute(Qt::WA_SetPalette)) plain.palette = w->palette();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            plain.kind = "QLabel";
            plain.text = label->text();
            plain.alignment = label->alignment();
            plain.wordWrap = label->wordWrap();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            plain.kind = qobject_cast<QRadioButton*>(w) ? "QRadioButton" : "QCheckBox";
            plain.text = button->text();
            if (QButtonGroup* group = button->group()) {
                if (!groups.contains(group)) groups.append(group);
                plain.group = int(groups.indexOf(group));
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            plain.kind = "QLineEdit";
            plain.text = field->text();
        } else if (qobject_cast<QFrame*>(w) != nullptr) {
            plain.kind = "QFrame";
        } else {
            plain.kind = "QWidget";
        }
        page.push_back(plain);
    }
    before = 0;
    for (QObject* child : window.Page()->children())
        if (child->isWidgetType() && !window.TempControls.contains(dynamic_cast<framework::Control*>(child))) ++before;
    return page;
}

// One change of the floor's page: the layer hidden, the widgets made before
// deleted, the page's made and the layer shown. A function of its own, so
// that bench/page_change.sh --model can count it alone.
[[gnu::noinline]] void ChangePlainPage(QWidget* layer, const std::vector<QWidget*>& templates,
                                       const std::vector<PlainWidget>& page, std::vector<QWidget*>& made) {
    layer->hide();
    for (QWidget* t : templates) t->raise();
    for (QWidget* w : made) delete w;
    made.clear();
    std::vector<QButtonGroup*> groups;
    for (const PlainWidget& plain : page) {
        QWidget* w = nullptr;
        if (plain.kind == "QLabel") {
            auto* label = new QLabel(layer);
            label->setTextFormat(Qt::PlainText);
            label->setText(plain.text);
            label->setAlignment(plain.alignment);
            label->setWordWrap(plain.wordWrap);
            w = label;
        } else if (plain.kind == "QRadioButton" || plain.kind == "QCheckBox") {
            QAbstractButton* button = nullptr;
            if (plain.kind == "QRadioButton") button = new QRadioButton(layer);
            else button = new QCheckBox(layer);
            button->setText(plain.text);
            if (plain.group >= 0) {
                while (int(groups.size()) <= plain.group) groups.push_back(new QButtonGroup(button));
                groups[size_t(plain.group)]->addButton(button);
            }
            w = button;
        } else if (plain.kind == "QLineEdit") {
            auto* field = new QLineEdit(layer);
            field->setText(plain.text);
            w = field;
        } else if (plain.kind == "QFrame") {
            auto* frame = new QFrame(layer);
            frame->setFrameShape(QFrame::VLine);
            w = frame;
        } else {
            w = new QWidget(layer);
        }
        w->setFont(plain.font);
        if (plain.palette) w->setPalette(*plain.palette);
        w->setGeometry(plain.place);
        w->setVisible(!plain.hidden);
        made.push_back(w);
    }
    layer->ensurePolished();
    layer->show();
    // The widgets' own repaint requests go; the layer's repaint covers them.
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    layer->update();
}

void BM_PlainWidgets(benchmark::State& state) {
    std::unique_ptr<qDoc> doc = PageDocument(int(state.range(0)));
    int before = 0;
    std::vector<PlainWidget> page;
    QSize size;
    {
        wndQuestionnaire window(true);
        window.AttachDoc(doc.get());
        window.Run().StartAt(0);
        window.BuildSection(0);
        page = PageWidgets(window, before);
        size = window.size();
        window.Close();
    }
    QWidget top;
    auto* content = new QWidget(&top);
    content->resize(size);
    auto* layer = new QWidget(content);
    layer->resize(size);
    std::vector<QWidget*> templates;
    for (int i = 0; i < before; ++i) {
        templates.push_back(new QWidget(layer));
        templates.back()->hide();
    }
    ShowAsRun(top, size);
    std::vector<QWidget*> made;
    made.reserve(page.size());
    // A first change, untimed, so that each timed one deletes a page as well.
    ChangePlainPage(layer, templates, page, made);
    RunUntilIdle();
    QElapsedTimer paint;
    qint64 paintNs = 0;
    for (auto _ : state) {
        ChangePlainPage(layer, templates, page, made);
        state.PauseTiming();
        paint.start();
        QCoreApplication::processEvents();
        paintNs += paint.nsecsElapsed();
        state.ResumeTiming();
    }
    for (QWidget* w : made) delete w;
    state.counters["paint_ms"] = benchmark::Counter(double(paintNs) / 1e6 / double(state.iterations()));
    state.counters["items"] = double(state.range(0));
    state.counters["controls"] = double(page.size());
}
BENCHMARK(BM_PlainWidgets)->Arg(10)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The document's folder, and so the data file, on this machine's disk.
    QTemporaryDir disk(QDir::currentPath() + QStringLiteral("/runtime_bench-XXXXXX"));
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    // The program's own application object: every event goes through its guard.
    framework::Application app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
