#pragma once
// A synthetic project for the benchmarks: S screens of M objects each, of every kind, with the
// variants of enum, case and on-key constructs and Czech texts, as the `.LCD` text (Windows-1250)
// the program itself would read.

#include <cstddef>
#include <string>
#include <vector>

namespace panolcd::bench {

struct SyntheticProject {
    std::string text;        // the whole file
    std::size_t objects = 0; // object records on all screens
};

SyntheticProject MakeSyntheticProject(int screens, int objectsPerScreen);

// Writes the project into the system's temporary folder as the program saves it (once per size
// and process) and answers its path.
std::string SyntheticProjectFile(int screens, int objectsPerScreen);

// The program run as a child with `args`, its output thrown away.
struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not start or end normally
    double wallMs = 0;
    double peakMegabytes = 0; // its ru_maxrss
};
ProgramRun RunProgram(const std::vector<std::string>& args);

} // namespace panolcd::bench
