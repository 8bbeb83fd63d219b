#include "common/processes.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace panolcd {
namespace {

std::string StatLine(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A killed process stays a zombie until its parent takes its status: it no longer runs. The
// state is field 3 of /proc/PID/stat, after the command name in parentheses.
bool Ended(long pid) {
    const std::string stat = StatLine(pid);
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() &&
           (stat[nameEnd + 2] == 'Z' || stat[nameEnd + 2] == 'X');
}

// Field 22 of /proc/PID/stat; the command name before it may hold blanks.
std::uint64_t StartTicks(long pid) {
    const std::string stat = StatLine(pid);
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::size_t at = nameEnd + 1;
    for (int field = 3; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(stat.c_str() + at + 1, nullptr, 10);
}

} // namespace

bool ProcessRuns(long pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
           (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

ProcessStamp ThisProcess() {
    const long pid = static_cast<long>(::getpid());
    return {pid, StartTicks(pid)};
}

bool StillRuns(const ProcessStamp& process) {
    if (!ProcessRuns(process.pid) || Ended(process.pid))
        return false;
    const std::uint64_t started = StartTicks(process.pid);
    return process.startTicks == 0 || started == 0 || started == process.startTicks;
}

} // namespace panolcd
