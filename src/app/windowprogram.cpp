/*
 * Finds the window program, beside the started program or in the install folder relative to it,
 * and replaces the process with it through execv. The started path is handed over in an
 * environment variable, which StartedProgramPath reads and removes in the window program. Paths
 * are kept as Windows-1250 strings and converted at the filesystem calls.
 */
#include "app/windowprogram.h"

#include "app/startup.h"
#include "common/cp1250.h"
#include "common/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace panolcd {
namespace {

// How `panolcd` tells the window program the path it was started as.
constexpr const char* kProgramVariable = "PANOLCD_PROGRAM";

std::filesystem::path InstalledDir(const std::filesystem::path& exeDir,
                                   std::string_view windowFromExeDir) {
    // Normalising collapses "..": "/usr/bin" with "../lib/panolcd" gives "/usr/lib/panolcd".
    return (exeDir / ToFsPath(std::string(windowFromExeDir))).lexically_normal();
}

} // namespace

std::string FindWindowProgram(const std::string& programPath, std::string_view windowFromExeDir) {
    const std::filesystem::path exeDir = ToFsPath(programPath).parent_path();
    const std::filesystem::path name(kWindowProgramName);
    const std::filesystem::path beside = exeDir / name;
    // The program beside the started one wins over the installed one.
    if (IsExecutableFile(beside))
        return FromFsPath(beside);
    // Without a relative install folder, only the place beside the program is tried.
    if (windowFromExeDir.empty())
        return {};
    const std::filesystem::path installed = InstalledDir(exeDir, windowFromExeDir) / name;
    if (IsExecutableFile(installed))
        return FromFsPath(installed);
    return {};
}

int RunWindowProgram(const std::string& programPath, char** argv, std::ostream& err) {
    const std::string window = FindWindowProgram(programPath, PANOLCD_WINDOW_FROM_BIN);
    if (window.empty()) {
        // The message names both places that were searched.
        err << FileNameToUtf8("panolcd: program okna " + std::string(kWindowProgramName) +
                              " nen\xED u programu " + programPath + " ani v " +
                              FromFsPath(InstalledDir(ToFsPath(programPath).parent_path(),
                                                      PANOLCD_WINDOW_FROM_BIN)))
            << '\n';
        return EXIT_FAILURE;
    }
    const std::filesystem::path windowPath = ToFsPath(window);
    // Overwrites any inherited value. If setenv fails, execv is not tried, and the errno from
    // setenv is reported.
    if (::setenv(kProgramVariable, ToFsPath(programPath).c_str(), 1) == 0)
        ::execv(windowPath.c_str(), argv);
    // errno is saved before stream output can change it.
    const int cause = errno;
    err << FileNameToUtf8("panolcd: program okna " + window + " nelze spustit: ")
        << std::strerror(cause) << '\n';
    return EXIT_FAILURE;
}

std::string StartedProgramPath(const char* argv0) {
    const char* started = std::getenv(kProgramVariable);
    // Unset or empty means this process was started directly.
    if (started == nullptr || *started == '\0')
        return ProgramPath(argv0);
    std::string path = FromFsPath(std::filesystem::path(started));
    ::unsetenv(kProgramVariable);
    return path;
}

} // namespace panolcd
