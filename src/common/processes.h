#pragma once
// Other processes of the system as files left behind name them: by process id, and by the id
// with the process's start time where an id that was reused must not pass for the process.

#include <cstdint>

namespace panolcd {

// Whether a process of the id runs (also one of another user).
bool ProcessRuns(long pid);

struct ProcessStamp {
    long pid = 0;
    std::uint64_t startTicks = 0; // since the system's start; 0 where the system does not tell

    bool operator==(const ProcessStamp&) const = default;
};

ProcessStamp ThisProcess();
// Whether the very process runs: its id runs and, where both are known, started when it did.
bool StillRuns(const ProcessStamp& process);

} // namespace panolcd
