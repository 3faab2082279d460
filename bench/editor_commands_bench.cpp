// The editor's editing commands on a questionnaire of 1,000 and of 4,000
// sections of 20 items, every section expanded (21,000 and 84,000 rows): the
// argument is the number of sections. Each iteration is one command as
// the author gives it, with its undo snapshot written to this machine's disk
// (waited for when a thread of its own writes it) and the structure list
// rebuilt. The document lives in a folder under the
// current directory, as an author's questionnaire does, not in /tmp.
// Run: build/release/bench/editor_commands_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The goal: every command's median under 100 ms at 4,000 sections.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "LargeQuestionnaire.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "document/DocumentHooks.h"
#include "document/MediaUtils.h"
#include "document/Scrap.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "editor/EditorCommands.h"
#include "editor/StructureList.h"
#include "framework/Dictionary.h"
#include "framework/TestSeams.h"

namespace {

// The questionnaire file of `sections` sections of 20 text items, every section expanded.
const QByteArray& QuestionnaireText(int sections) {
    static std::map<int, QByteArray> texts;
    QByteArray& text = texts[sections];
    if (text.isEmpty()) {
        qDoc doc;
        bench::FillLargeQuestionnaire(doc, true, sections);
        text = doc.AsUtf8();
        doc.Close();
    }
    return text;
}

// A questionnaire opened from its folder under the current directory, shown in
// an editor's structure list, with the editor's commands over it. Every dialog
// is saved at once.
struct Editor {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/editor_commands_bench-XXXXXX")};
    std::unique_ptr<qDoc> owned;
    qDoc* doc = nullptr;
    QWidget window;
    StructureList* list = nullptr;
    std::unique_ptr<EditorCommands> commands;
    int sections = 0;

    explicit Editor(int sectionCount) : sections(sectionCount) {
        const QByteArray& text = QuestionnaireText(sections);
        const framework::FolderItem folder = framework::FolderItem(dir.path()).Child(QStringLiteral("Questionnaire"));
        folder.CreateAsFolder();
        framework::Report report;
        MediaUtils::SaveUtf8Text(folder.Child(QStringLiteral("form.qdx")), text, report);
        owned = std::make_unique<qDoc>(folder);
        doc = owned.get();
        DocumentHooks::SetSettingsDialogRunner([](const QString&, const framework::DictionaryPtr& settings, qDoc*) {
            if (!settings->HasKey(QStringLiteral("Text"))) settings->SetValue(QStringLiteral("Text"), QStringLiteral("New"));
            settings->SetValue(QStringLiteral("RecordResponse"), QStringLiteral("TRUE"));
            return true;
        });
        DocumentHooks::SetQuestionnaireSettingsDialog([](qDoc& d) {
            d.Settings->SetValue(QStringLiteral("FontSize"), QStringLiteral("15"));
            return true;
        });
        window.resize(962, 481);
        list = new StructureList(&window);
        list->setGeometry(-1, 0, 962, 481);
        list->SetDocument(doc);
        commands = std::make_unique<EditorCommands>(doc, *list);
        list->UpdateList();
    }
    ~Editor() {
        DocumentHooks::Reset();
        Scrap::Current().Clear();
        framework::TestMessages().ClearRecorded();
        doc->Close();
    }

    // Selects the row of section s (item i, -1 for the section's row) as a click does.
    void Select(int s, int i = -1) {
        int row = 0;
        for (int k = 0; k < s; ++k) row += 1 + (doc->Sections[k]->IsDisclosed() ? int(doc->Sections[k]->Items.size()) : 0);
        list->SetListIndex(i < 0 ? row : row + 1 + i);
        list->MouseDown();
    }
};

// Each iteration: a command, chosen by the iteration's number.
void RunCommand(benchmark::State& state, const std::function<void(Editor&, int)>& command,
                const std::function<void(Editor&)>& prepare = nullptr, bool needsHistory = false) {
    Editor editor(static_cast<int>(state.range(0)));
    if (prepare) prepare(editor);
    if (needsHistory && !editor.commands->CanUndo()) state.SkipWithError("no undo history");
    int n = 0;
    for (auto _ : state) {
        command(editor, n++);
        // The command's snapshot, written on a thread of its own, is timed whole.
        editor.doc->WaitForSnapshot();
        framework::TestMessages().ClearRecorded();
    }
    state.counters["rows"] = editor.list->ListCount();
}

void BM_AddItem(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        e.Select(n % e.sections, 3);
        e.commands->AddItem(QStringLiteral("Text"));
    });
}

void BM_AddSection(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int) {
        e.Select(e.sections / 2);
        e.commands->AddSection();
    });
}

void BM_Copy(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        e.Select(n % e.sections);
        e.commands->CopySelection();
    });
}

void BM_PasteSection(benchmark::State& state) {
    RunCommand(
        state,
        [](Editor& e, int n) {
            e.Select(n % e.sections);
            e.commands->Paste();
        },
        [](Editor& e) {
            e.Select(0);
            e.commands->CopySelection();
        });
}

void BM_Delete(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        e.Select(n % e.sections, 0);
        e.commands->DeleteSelection();
    });
}

void BM_CutSection(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int) {
        e.Select(e.sections / 4);
        e.commands->Cut();
    });
}

void BM_DuplicateItem(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        e.Select(n % e.sections, 5);
        e.commands->Duplicate();
    });
}

void BM_EditItem(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        e.Select(n % e.sections, 7);
        e.commands->EditSelected();
    });
}

void BM_EditSettings(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int) { e.commands->EditSettings(); });
}

// Undo and redo in turn, over a history of edits made first.
void BM_UndoRedo(benchmark::State& state) {
    RunCommand(
        state,
        [](Editor& e, int n) {
            if (n % 2 == 0)
                e.commands->Undo();
            else
                e.commands->Redo();
        },
        [](Editor& e) {
            for (int s : {10, 20, 30}) {
                e.Select(s, 2);
                e.commands->EditSelected();
            }
        },
        true);
}

void BM_CollapseExpandAll(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int n) {
        if (n % 2 == 0)
            e.commands->CollapseAll();
        else
            e.commands->ExpandAll();
    });
}

void BM_CheckColumnNames(benchmark::State& state) {
    RunCommand(state, [](Editor& e, int) { e.commands->CheckColumnNames(); });
}

BENCHMARK(BM_AddItem)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSection)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteSection)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutSection)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateItem)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditItem)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSettings)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseExpandAll)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckColumnNames)->Arg(1000)->Arg(4000)->Apply(bench::MinMax)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
