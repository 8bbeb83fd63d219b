// The real program as a child process on the 40k-object synthetic project: `--convert` and
// `--generate`, their wall time and their peak memory (the child's ru_maxrss) beside the limit of
// three times the project file and 20 MB.
// Run: ./bench (Release build in build-bench/).

#include "figures.h"
#include "synthetic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace panolcd::bench {
namespace {

// 200 screens of 200 objects each, the 40 000 objects the figures name.
std::string Project() {
    return SyntheticProjectFile(200, 200);
}

double ProjectMegabytes() {
    return static_cast<double>(std::filesystem::file_size(Project())) / (1024.0 * 1024.0);
}

// Each iteration runs the program once as a child. A non-zero exit stops the benchmark with an
// error. The peak is the largest `peakMegabytes` over the iterations. The counters are set even
// after a failure. The limit is 3 × file + 20, so a 12 MB project gives 56 MB.
void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : state) {
        const ProgramRun run = RunProgram(args);
        if (run.status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak MB"] = peak;
    state.counters["file MB"] = ProjectMegabytes();
    state.counters["limit MB"] = 3 * ProjectMegabytes() + 20;
}

void Convert(benchmark::State& state) {
    // The converted file is written next to the project.
    const auto out = std::filesystem::path(Project()).parent_path() / "CONVERTED.LCD";
    Measure(state, {"--convert", Project(), out.string()});
}
// `Iterations(3)` and `UseRealTime()` make the run name "Convert/iterations:3/real_time" that
// `main` reads. If the registration changes, that name changes too and the figure no longer
// resolves, so it is skipped.
BENCHMARK(Convert)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Generate(benchmark::State& state) {
    Measure(state, {"--generate", Project()});
}
BENCHMARK(Generate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace panolcd::bench

// Each peak-memory figure has the file size from the same run beside it as its baseline. The
// wall-time figures have no baseline.
int main(int argc, char** argv) {
    using namespace panolcd::bench;
    return RunWithFigures(argc, argv,
                          {{"--convert 40k objects, peak memory",
                            {"Convert/iterations:3/real_time", "peak MB"},
                            {"Convert/iterations:3/real_time", "file MB"},
                            "<= 3 x file + 20 MB"},
                           {"--generate 40k objects, peak memory",
                            {"Generate/iterations:3/real_time", "peak MB"},
                            {"Generate/iterations:3/real_time", "file MB"},
                            "<= 3 x file + 20 MB"},
                           {"--convert 40k objects, wall time",
                            {"Convert/iterations:3/real_time", kWallTime},
                            {},
                            "-"},
                           {"--generate 40k objects, wall time",
                            {"Generate/iterations:3/real_time", kWallTime},
                            {},
                            "-"}});
}
