#pragma once
// The table every benchmark program prints after its runs: each figure beside the baseline
// measured in the same run and the target it has to meet.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace panolcd::bench {

inline constexpr const char* kWallTime = "wall";

// A value read from a finished run: a counter by name, or its time per iteration in
// milliseconds: CPU time when the counter is empty, wall (or manual) time for kWallTime.
struct Reading {
    std::string run;
    std::string counter;
};

struct Figure {
    std::string what;
    Reading value;
    Reading baseline; // run empty: none
    std::string target;
    bool ratio = false; // shows value / baseline
};

// Runs the benchmarks the command line selects (with repetitions their medians count) and
// prints the table of `figures` after them; answers the exit status.
int RunWithFigures(int argc, char** argv, const std::vector<Figure>& figures);

} // namespace panolcd::bench
