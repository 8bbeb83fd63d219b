#pragma once
// The window lives in a program of its own. `panolcd` runs the commands that need no window
// itself, without Qt's libraries loaded, so that a batch run costs what its work costs; for the
// window it replaces itself with the window program, which learns the path the user started:
// that path decides where the program's files and settings are.

#include <ostream>
#include <string>
#include <string_view>

namespace panolcd {

// The window program's file name.
inline constexpr std::string_view kWindowProgramName = "panolcd-gui";

// The window program of the program at `programPath` (Windows-1250): beside it, as in a build
// folder, or where it is installed relative to the program's folder (`windowFromExeDir`); empty
// when neither exists.
std::string FindWindowProgram(const std::string& programPath, std::string_view windowFromExeDir);

// Replaces this process with the window program of `programPath`, the arguments `argv` passed
// on as they are. Returns only when that cannot be done: the exit status, with one line on
// `err`.
int RunWindowProgram(const std::string& programPath, char** argv, std::ostream& err);

// The program's full path as the user started it: handed over by `panolcd` when this is the
// window program (and then taken out of the environment, so that the programs the window
// starts do not inherit it), else this process's own.
std::string StartedProgramPath(const char* argv0);

} // namespace panolcd
