/*
 * Runs the benchmarks the command line selects through a console reporter that also keeps one run
 * per name. It then prints a table row for each figure whose value reading resolves, skipping all
 * others. A reading resolves to CPU time or wall time in milliseconds, or to a named counter taken
 * as it stands. A missing baseline shows as "-". Ratio figures divide the value by the baseline
 * and show the raw value in parentheses.
 */
#include "figures.h"

#include <cstdio>
#include <map>
#include <optional>

namespace panolcd::bench {
namespace {

// Keeps every run the console shows; with repetitions the median stands for the run.
class Collector final : public benchmark::ConsoleReporter {
public:
    // Keyed by the run's full name, for example "ProjectLoad/40000", which is the name
    // `Reading::run` must match.
    std::map<std::string, Run> runs;

    // Runs that reported an error are dropped. Of the aggregates, only the median is kept, and it
    // overwrites whatever was stored under its name. A plain run is stored if its name is new or
    // it has at most one repetition, so with repetitions the first repetition stays until the
    // median replaces it. Everything is still forwarded to the console.
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    runs[run.run_name.str()] = run;
            } else if (!runs.contains(run.run_name.str()) || run.repetitions <= 1) {
                runs[run.run_name.str()] = run;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::optional<double> Read(const Reading& reading) const {
        const auto found = runs.find(reading.run);
        if (found == runs.end())
            return std::nullopt;
        const Run& run = found->second;
        // Converts from the run's unit to milliseconds. With a run in microseconds the factor is
        // 1e3 / 1e6, so 2500 µs becomes 2.5 ms.
        const double toMs = benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                            benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (reading.counter.empty())
            return run.GetAdjustedCPUTime() * toMs;
        if (reading.counter == kWallTime)
            return run.GetAdjustedRealTime() * toMs;
        const auto counter = run.counters.find(reading.counter);
        if (counter == run.counters.end())
            return std::nullopt;
        return counter->second.value;
    }
};

// Time readings get the unit "ms", and counters use their own name as the unit. Values of 100000
// and above are shown without decimals (123456.7 shows as "123457"); smaller values get four
// significant digits (12.3456 ms shows as "12.35 ms").
std::string Shown(std::optional<double> value, const std::string& counter) {
    if (!value)
        return "-";
    const std::string unit = counter.empty() || counter == kWallTime ? "ms" : counter;
    char text[64];
    if (*value >= 100000)
        std::snprintf(text, sizeof text, "%.0f %s", *value, unit.c_str());
    else
        std::snprintf(text, sizeof text, "%.4g %s", *value, unit.c_str());
    return text;
}

} // namespace

// Returns 1 on unknown arguments, before any benchmark runs; otherwise it returns 0 whatever the
// runs gave. The header is printed only once a figure is found, so a filter that matches none of
// them prints no table.
int RunWithFigures(int argc, char** argv, const std::vector<Figure>& figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    bool any = false;
    for (const Figure& figure : figures) {
        const auto value = collector.Read(figure.value);
        if (!value)
            continue; // not selected
        if (!any)
            std::printf("\n%-46s %18s %22s  %s\n", "figure", "measured", "baseline (same run)",
                        "target");
        any = true;
        const auto base = collector.Read(figure.baseline);
        const std::string baseline =
            figure.baseline.run.empty() ? "-" : Shown(base, figure.baseline.counter);
        // A ratio is shown only when the baseline was found. Without it, the figure falls back to
        // the plain value.
        const std::string measured =
            figure.ratio && base
                ? Shown(*value / *base, "x") + " (" + Shown(value, figure.value.counter) + ")"
                : Shown(value, figure.value.counter);
        std::printf("%-42s %26s %22s  %s\n", figure.what.c_str(), measured.c_str(),
                    baseline.c_str(), figure.target.c_str());
    }
    // Flushes stdout so the table is written out before the status is returned.
    std::fflush(stdout);
    return 0;
}

} // namespace panolcd::bench
