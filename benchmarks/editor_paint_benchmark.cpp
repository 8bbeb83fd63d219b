// What the user waits for in the program editor: each case is an action on a highlighted 4 MB
// program (or a 3 MB single line) followed by the window's repaint, timed together. Each case
// prints its target next to its figure (counter "target_ms").
// Run: ./bench, or build-bench/bin/editor_paint_benchmark (offscreen unless QT_QPA_PLATFORM says
// otherwise).

#include "common/paths.h"
#include "editor/ui/vornbasiceditor.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace panolcd {
namespace {

std::string WriteFile(const char* name, const std::string& content) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << content;
    return FromFsPath(path);
}

// The program's size: 4 MB, or PANOLCD_BENCH_BYTES (a smaller text for a profiler's run).
std::size_t ProgramBytes() {
    const QByteArray bytes = qgetenv("PANOLCD_BENCH_BYTES");
    bool ok = false;
    const qulonglong value = bytes.toULongLong(&ok);
    return ok && value > 0 ? static_cast<std::size_t>(value) : 4000000;
}

// About 4 MB of Vorn-Basic-like lines, each naming "Teplota" twice, with a comment across two
// lines now and then so the line states matter.
const std::string& ProgramFile() {
    static const std::string file = [] {
        const std::array<std::string, 4> lines = {
            "  position 10,20;print \"Teplota=\",Teplota:4; { komentar }\r\n",
            "  if Teplota > 100 then Teplota := 100; (* horni mez *)\r\n",
            "\tprint #27;Teplota:=Teplota+$1F; { krok smycky }\r\n",
            "  for i := 1 to 10 do Teplota := Teplota + T[i] * 2.5E1; { soucet }\r\n"};
        std::string text;
        for (std::size_t n = 0; text.size() < ProgramBytes(); ++n) {
            text += lines[n % lines.size()];
            if (n % 1000 == 999)
                text += "{ komentar pres\r\n  dva radky }\r\n";
        }
        return WriteFile("panolcd-paint-bench.PRG", text);
    }();
    return file;
}

// One line of 3 MB without a break, most of it one comment: a single run of one element.
const std::string& LongLineFile() {
    static const std::string file = [] {
        std::string text = "position 10,20;print \"Teplota=\",Teplota:4; { ";
        while (text.size() < ProgramBytes() * 3 / 4)
            text += "komentar Teplota 12.5 ";
        text += "}";
        return WriteFile("panolcd-paint-bench-line.PRG", text);
    }();
    return file;
}

// The window's paint, as the screen would get it: the viewport rendered into an image.
void Paint(TSmartEditor& editor) {
    static QImage image;
    if (image.size() != editor.viewport()->size())
        image = QImage(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    editor.viewport()->render(&image);
}

// A shown editor on the offscreen platform, the file opened and painted once.
std::unique_ptr<TVornBasicEditor> Opened(const std::string& file) {
    auto editor = std::make_unique<TVornBasicEditor>();
    editor->resize(900, 700);
    editor->show();
    QApplication::processEvents();
    editor->Core().Load(file);
    editor->Refresh();
    Paint(*editor);
    return editor;
}

void Key(TSmartEditor& editor, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&editor, &press);
}

void Target(benchmark::State& state, double ms) {
    state.counters["target_ms"] = ms;
}

void OpenAndFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = Opened(ProgramFile());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    Target(state, 50);
}
BENCHMARK(OpenAndFirstPaint)->Unit(benchmark::kMillisecond);

void CtrlPageDownAfterOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = Opened(ProgramFile());
        state.ResumeTiming();
        Key(*editor, Qt::Key_PageDown, Qt::ControlModifier);
        Paint(*editor);
    }
    Target(state, 16);
}
BENCHMARK(CtrlPageDownAfterOpen)->Unit(benchmark::kMillisecond);

// Line 34 000 of the 4 MB program.
void GoToMiddleLineAfterOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = Opened(ProgramFile());
        state.ResumeTiming();
        SmartEditCore& core = editor->Core();
        core.SetCaret(core.CaretColumn(), static_cast<std::int32_t>(core.Text().LineCount() / 2));
        editor->Refresh();
        Paint(*editor);
    }
    Target(state, 16);
}
BENCHMARK(GoToMiddleLineAfterOpen)->Unit(benchmark::kMillisecond);

// The view dragged far from the caret, then one wheel step at a time (down and up in turn).
void WheelStepFarFromCaret(benchmark::State& state) {
    auto editor = Opened(ProgramFile());
    editor->verticalScrollBar()->setValue(
        static_cast<int>(editor->Core().Text().LineCount() * 2 / 3));
    Paint(*editor);
    int delta = -120;
    const QPointF at(100, 100);
    for (auto _ : state) {
        QWheelEvent wheel(at, editor->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor->viewport(), &wheel);
        Paint(*editor);
        delta = -delta;
    }
    Target(state, 16);
}
BENCHMARK(WheelStepFarFromCaret)->Unit(benchmark::kMillisecond);

void ReplaceAll(benchmark::State& state) {
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = Opened(ProgramFile());
        state.ResumeTiming();
        editor->Core().replace = {0, "Teplota", "Tlak"};
        replaced = editor->Core().Replace(true);
        editor->Refresh();
        Paint(*editor);
    }
    state.counters["hits"] = replaced;
    Target(state, 300);
}
BENCHMARK(ReplaceAll)->Unit(benchmark::kMillisecond);

void UndoReplaceAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = Opened(ProgramFile());
        editor->Core().replace = {0, "Teplota", "Tlak"};
        editor->Core().Replace(true);
        editor->Refresh();
        Paint(*editor);
        state.ResumeTiming();
        editor->Core().Undo();
        editor->Refresh();
        Paint(*editor);
    }
    Target(state, 300);
}
BENCHMARK(UndoReplaceAll)->Unit(benchmark::kMillisecond);

void LongLineOpen(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = Opened(LongLineFile());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    Target(state, 50);
}
BENCHMARK(LongLineOpen)->Unit(benchmark::kMillisecond);

void LongLineHome(benchmark::State& state) {
    auto editor = Opened(LongLineFile());
    for (auto _ : state) {
        Key(*editor, Qt::Key_Home);
        Paint(*editor);
    }
    Target(state, 16);
}
BENCHMARK(LongLineHome)->Unit(benchmark::kMillisecond);

void LongLineKeyAtStart(benchmark::State& state) {
    auto editor = Opened(LongLineFile());
    for (auto _ : state) {
        Key(*editor, Qt::Key_X, Qt::NoModifier, "x");
        Paint(*editor);
        state.PauseTiming();
        Key(*editor, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    Target(state, 16);
}
BENCHMARK(LongLineKeyAtStart)->Unit(benchmark::kMillisecond);

void LongLineEnd(benchmark::State& state) {
    auto editor = Opened(LongLineFile());
    for (auto _ : state) {
        state.PauseTiming();
        Key(*editor, Qt::Key_Home);
        Paint(*editor);
        state.ResumeTiming();
        Key(*editor, Qt::Key_End);
        Paint(*editor);
    }
    Target(state, 16);
}
BENCHMARK(LongLineEnd)->Unit(benchmark::kMillisecond);

void LongLineKeyAtEnd(benchmark::State& state) {
    auto editor = Opened(LongLineFile());
    Key(*editor, Qt::Key_End);
    for (auto _ : state) {
        Key(*editor, Qt::Key_X, Qt::NoModifier, "x");
        Paint(*editor);
        state.PauseTiming();
        Key(*editor, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    Target(state, 16);
}
BENCHMARK(LongLineKeyAtEnd)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace panolcd

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
