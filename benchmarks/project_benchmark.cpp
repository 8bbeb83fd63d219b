// Project load, save and generation on synthetic projects of 200 screens (10k, 40k and 160k
// objects), each beside what the machine does with the same bytes: a tokenizer pass that
// allocates nothing, one fwrite (synced as a save is). Rendering a screen of 300 objects at each
// zoom and `--render --screen all` of 200 screens. Figures are CPU time (medians with
// --benchmark_repetitions); see the table at the end.
// Run: ./bench (Release build in build-bench/).

#include "app/batch.h"
#include "app/processcontext.h"
#include "app/startup.h"
#include "designer/fonttext.h"
#include "designer/raster.h"
#include "designer/screenscene.h"
#include "designer/terminalview.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "generator/syntaxparser.h"
#include "project/dbtypes.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "recovery/recoverykeeper.h"

#include "figures.h"
#include "synthetic.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace panolcd::bench {
namespace {

// `Project` divides the object count by this: 40000 gives 200 objects per screen and 160000 gives
// 800.
constexpr int kScreens = 200;

// The program's description, as the batch commands load it.
void PrepareProcess() {
    // Resetting the context first gives every benchmark that loads a project a fresh process
    // state.
    ResetContext();
    RegisterStreamClasses();
    LocateProgramFiles(PANOLCD_BENCH_PROGRAM);
    EnvCtx().app.LoadAppData(PANOLCD_BENCH_APP_FILE);
}

std::string Project(benchmark::State& state) {
    return SyntheticProjectFile(kScreens, static_cast<int>(state.range(0)) / kScreens);
}

std::size_t FileSize(const std::string& path) {
    return static_cast<std::size_t>(std::filesystem::file_size(path));
}

// A file that cannot be opened gives an empty string, because nothing is inserted;
// `GeneratedBytesAtOnce` checks for that.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Load(const std::string& file) {
    const ProjectFileResult loaded = LoadProjectFile(file);
    if (!loaded.ok)
        throw std::runtime_error(loaded.Text());
}

// `kIsRate` divides the counter by the elapsed time, so total bytes over all iterations, in
// decimal megabytes, become MB/s. For example, a 20 MB file loaded 10 times in 2 s gives 100 MB/s.
// "MB" is the size of one file.
void SetMegabytes(benchmark::State& state, std::size_t bytes) {
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) *
                                                    static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Only the load is timed. Closing the collection runs untimed so that every load starts with no
// project open.
void ProjectLoad(benchmark::State& state) {
    PrepareProcess();
    const std::string file = Project(state);
    for (auto _ : state) {
        Load(file);
        state.PauseTiming();
        CloseProjectColl();
        state.ResumeTiming();
    }
    SetMegabytes(state, FileSize(file));
}
BENCHMARK(ProjectLoad)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// What any reader of the text must do: read every byte once from the file and find where each
// token (punctuation, quoted string, number) starts, without building anything.
void TokenizerPass(benchmark::State& state) {
    const std::string file = Project(state);
    std::array<char, 65536> buffer{};
    std::size_t tokens = 0;
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        // The quote and word state start afresh on every pass over the file.
        bool quoted = false;
        bool inWord = false;
        for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
            for (std::size_t i = 0; i < got; ++i) {
                const char c = buffer[i];
                // Inside a quote every byte is skipped. The closing apostrophe only ends the quote
                // and is not counted, and `inWord` keeps the false it had at the opening
                // apostrophe.
                if (quoted) {
                    quoted = c != '\'';
                    continue;
                }
                // A word byte is any byte above space except an apostrophe, a semicolon or a
                // parenthesis.
                const bool word = c > ' ' && c != '\'' && c != ';' && c != '(' && c != ')';
                // Counts the first byte of each word and every punctuation byte. "abc;(x)" counts
                // abc, ;, (, x and ), which is 5, and 'ab' counts 1.
                tokens += (word && !inWord) || (!word && c > ' ');
                inWord = word;
                quoted = c == '\'';
            }
        }
        std::fclose(in);
    }
    // Passing the count to `DoNotOptimize` keeps the scanning loop from being optimised away.
    benchmark::DoNotOptimize(tokens);
    SetMegabytes(state, FileSize(file));
}
BENCHMARK(TokenizerPass)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

std::string SavedFile() {
    return (std::filesystem::temp_directory_path() / "panolcd-bench-save" / "SAVED.LCD").string();
}

// The project is loaded once and saved to the same path each iteration. MB/s uses the size of the
// saved file, not of the project file.
void ProjectSave(benchmark::State& state) {
    PrepareProcess();
    Load(Project(state));
    std::filesystem::create_directories(std::filesystem::path(SavedFile()).parent_path());
    for (auto _ : state) {
        const ProjectFileResult saved = SaveProjectFile(*ProjectColl(), SavedFile());
        if (!saved.ok)
            state.SkipWithError(saved.Text().c_str());
    }
    CloseProjectColl();
    SetMegabytes(state, FileSize(SavedFile()));
}
BENCHMARK(ProjectSave)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The saved bytes written by one fwrite, synced as a save is.
void WriteAtOnce(benchmark::State& state) {
    const std::string bytes = ReadAll(Project(state));
    const std::string file = SavedFile() + ".raw";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fflush(out);
        ::fsync(::fileno(out));
        std::fclose(out);
    }
    SetMegabytes(state, bytes.size());
}
BENCHMARK(WriteAtOnce)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// Only generation is timed, repeated on one loaded project. A run that generates nothing, or
// reports errors, is marked as failed.
void Generation(benchmark::State& state) {
    PrepareProcess();
    const std::filesystem::path project = Project(state);
    Load(project.string());
    NullGeneratorHost host;
    for (auto _ : state) {
        const GenerationResult result = GenerateProjectCode(host);
        if (!result.generated || !result.errors.empty())
            state.SkipWithError("nothing generated");
    }
    CloseProjectColl();
    // Objects per second: the total objects over all iterations divided by the elapsed time.
    state.counters["obj/s"] = benchmark::Counter(
        static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
    // What was written, for the time to be set against: scaling is linear only where the larger
    // project writes as much per object.
    std::uintmax_t written = 0;
    // The generated files are the project's stem with `.PRI` and `.T10`, next to the project. A
    // missing file flags an error and counts as 0 bytes.
    for (const char* ext : {".PRI", ".T10"}) {
        std::error_code ec;
        const std::uintmax_t size =
            std::filesystem::file_size(project.parent_path() / (project.stem().string() + ext), ec);
        if (ec)
            state.SkipWithError("a generated file is missing");
        written += ec ? 0 : size;
    }
    state.counters["out MB"] = static_cast<double>(written) / 1e6;
}
BENCHMARK(Generation)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The generated files' bytes written at once, counted in the project's objects.
void GeneratedBytesAtOnce(benchmark::State& state) {
    const std::filesystem::path project = Project(state);
    const std::array<std::string, 2> names = {project.stem().string() + ".PRI",
                                              project.stem().string() + ".T10"};
    std::array<std::string, 2> bytes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        bytes[i] = ReadAll((project.parent_path() / names[i]).string());
        if (bytes[i].empty())
            state.SkipWithError("run Generation first");
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string file = (project.parent_path() / ("raw-" + names[i])).string();
            std::FILE* out = std::fopen(file.c_str(), "wb");
            std::fwrite(bytes[i].data(), 1, bytes[i].size(), out);
            std::fclose(out);
        }
    }
    state.counters["obj/s"] = benchmark::Counter(
        static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(GeneratedBytesAtOnce)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// The one screen of 300 objects, loaded into a scene at the zoom.
struct BigScreen {
    ScreenScene scene;
    // `scene(zoom)` is constructed before the body runs `PrepareProcess`. The body then loads a
    // project of one screen of 300 objects and fills the scene from its first screen record.
    explicit BigScreen(int zoom) : scene(zoom) {
        PrepareProcess();
        Load(SyntheticProjectFile(1, 300));
        TDataBase* screens = FindProjectDBs(kDBScreens).front();
        scene.Load(*screens->Record(0));
    }
    ~BigScreen() { CloseProjectColl(); }
};

void RenderTerminal(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    BigScreen screen(zoom);
    for (auto _ : state) {
        // Each iteration paints the LCD image and then enlarges it by the zoom.
        const BmpImage image = ZoomedImage(screen.scene.PaintLcd().Image(), zoom);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(RenderTerminal)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void RenderDesigner(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    BigScreen screen(zoom);
    const FontTextRenderer text;
    // The same raster size as the designer's paint benchmark, so both are measured on the same
    // area.
    Raster raster(240 * zoom + 11, 128 * zoom + 13);
    for (auto _ : state) {
        raster.Clear(Colour::White);
        screen.scene.Paint(raster, &text);
        benchmark::DoNotOptimize(raster.At(0, 0));
    }
}
BENCHMARK(RenderDesigner)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// `panolcd --render PROJECT --screen all --out DIR` of 200 screens of 200 objects.
void RenderAllScreens(benchmark::State& state) {
    const std::string project = SyntheticProjectFile(kScreens, 200);
    const std::string out = (std::filesystem::path(project).parent_path() / "rendered").string();
    std::ostringstream output;
    std::ostringstream errors;
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        ResetContext();
        const int status =
            RunBatchCommand(PANOLCD_BENCH_PROGRAM,
                            {"--render", project, "--screen", "all", "--out", out}, output, errors);
        if (status != 0)
            state.SkipWithError(errors.str().c_str());
    }
    state.counters["screens/s"] = benchmark::Counter(
        static_cast<double>(kScreens * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RenderAllScreens)->Unit(benchmark::kMillisecond);

// The pause a recovery copy of the open project causes in the window: the project's text, its
// hash and the hand-over to the thread that writes it (and waits for the disk, untimed here).
void RecoveryCopyPause(benchmark::State& state) {
    PrepareProcess();
    Load(Project(state));
    RecoveryStore store(
        (std::filesystem::temp_directory_path() / "panolcd-bench-recovery/").string());
    store.WriteInBackground();
    TDataBase& root = *ProjectColl();
    const std::vector<RecoveryDocument> documents = {
        {"project", root.DBFileName, "LCD", true,
         [&root]() -> std::optional<std::string> { return ProjectText(root); }}};
    for (auto _ : state) {
        RecoveryKeeper keeper(store, std::chrono::seconds(30));
        benchmark::DoNotOptimize(root.IsModified()); // asked on every tick
        keeper.WriteAll(documents);
        state.PauseTiming();
        store.Flush();
        keeper.RemoveAll();
        store.Flush();
        state.ResumeTiming();
    }
    CloseProjectColl();
}
BENCHMARK(RecoveryCopyPause)->Arg(40000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Run names must match the registrations, for example "ProjectLoad/40000". "160000" becomes "160k"
// by 160000 / 1000.
std::vector<Figure> Figures() {
    std::vector<Figure> figures;
    for (const char* size : {"10000", "40000", "160000"}) {
        const std::string at = std::string("/") + size;
        const std::string objects = std::to_string(std::stoi(size) / 1000) + "k";
        figures.push_back({"load " + objects + " objects",
                           {"ProjectLoad" + at, "MB/s"},
                           {"TokenizerPass" + at, "MB/s"},
                           ">= 60 MB/s"});
        figures.push_back({"save " + objects + " objects",
                           {"ProjectSave" + at, "MB/s"},
                           {"WriteAtOnce" + at, "MB/s"},
                           ">= 150 MB/s"});
        figures.push_back({"generate " + objects + " objects",
                           {"Generation" + at, "obj/s"},
                           {"GeneratedBytesAtOnce" + at, "obj/s"},
                           ">= 1000000 obj/s"});
    }
    // An empty counter reads CPU time in milliseconds. 160k is four times 40k objects, so a ratio
    // of 4.0 means linear scaling, and up to 4.3 meets the target.
    for (const char* stage : {"ProjectLoad", "ProjectSave", "Generation"})
        figures.push_back({std::string(stage) + " 160k / 40k time",
                           {std::string(stage) + "/160000", ""},
                           {std::string(stage) + "/40000", ""},
                           "<= 4.3 x",
                           true});
    // The bytes ratio to set the time ratios above against, as `Generation` notes.
    figures.push_back({"Generation 160k / 40k bytes written",
                       {"Generation/160000", "out MB"},
                       {"Generation/40000", "out MB"},
                       "- (the time above against it)",
                       true});
    for (const char* zoom : {"1", "2", "4"}) {
        figures.push_back({std::string("300-object screen, terminal view, zoom ") + zoom,
                           {std::string("RenderTerminal/") + zoom, ""},
                           {},
                           "-"});
        figures.push_back({std::string("300-object screen, designer view, zoom ") + zoom,
                           {std::string("RenderDesigner/") + zoom, ""},
                           {},
                           "-"});
    }
    // Reads CPU time; the batch command runs in this process through `RunBatchCommand`.
    figures.push_back({"--render --screen all, 200 screens", {"RenderAllScreens", ""}, {}, "-"});
    // Reads wall time, because the run uses real time and the pause is what the window feels.
    figures.push_back({"recovery copy of the 40k project: the window's pause",
                       {"RecoveryCopyPause/40000/real_time", kWallTime},
                       {},
                       "<= 50 ms"});
    return figures;
}

} // namespace
} // namespace panolcd::bench

// Runs the selected benchmarks, prints the figure table and returns the status from
// `RunWithFigures`.
int main(int argc, char** argv) {
    return panolcd::bench::RunWithFigures(argc, argv, panolcd::bench::Figures());
}
