#pragma once
// The command lines of the compiler and the loader, built from their templates without a shell:
// the template is split into arguments first (blanks separate, "..." and '...' group), then the
// file's path is put into each argument that asks for it, so a path with blanks, ";", "$()" or
// backticks stays one argument and is never interpreted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panolcd {

struct CommandLine {
    std::string program;                // Windows-1250, as stored
    std::vector<std::string> arguments; // after the program
    std::string text; // the template formatted as one line, for messages and the result file
};

struct CommandError {
    std::string message;
};

// Arguments of a template; quotes group and are dropped.
std::vector<std::string> SplitTemplate(std::string_view text);

// "%s" and "%0:s" stand for the path, "%%" for a percent sign; any other format refuses the
// template.
std::optional<std::string> FormatTemplate(std::string_view text, std::string_view path,
                                          CommandError& error);

// The command of a template for a file; an error for a bad format. The arguments reach the
// program one by one, so no length of the joined line limits them.
std::optional<CommandLine> BuildCommandLine(std::string_view templateText, std::string_view path,
                                            CommandError& error);

// The compiler's result file, derived from the program of its command (for "wine", the program
// wine runs): the program's own name with ".ERR" in place of the first ".EXE" and everything
// after it, else with ".ERR" added; the name upper-cased, its directory kept. None without a
// program.
std::optional<std::string> ResultFilePath(const CommandLine& command);

// A program named by a relative path with a directory ("examples/tools/vbc", "./vbc") lies beside
// PanoLCD and is taken relative to `programDir`; a bare name is left to the PATH search and an
// absolute path stays as it is.
std::string ProgramBesideDir(std::string_view program, std::string_view programDir);

// A program named without a directory, found as the launcher finds it: the first executable
// regular file of that name in the directories of `searchPath` (":"-separated). A name with a
// directory is returned as it is; none when the search finds nothing.
std::optional<std::string> ResolveProgram(std::string_view program, std::string_view searchPath);

// Why a program could not be started, for the user (Windows-1250): "Program X nelze spustit: "
// and the cause found on the disk (not found, a directory, no right to run it, ...). A path with
// a directory counts from `workingDir`, as the launcher runs it.
std::string StartFailureText(std::string_view program, std::string_view workingDir,
                             std::string_view searchPath);

// A chosen program as the start of a template: quoted when blanks or quotes would split it, its
// "%" doubled so that formatting leaves it as it is.
std::string ProgramTemplate(std::string_view path);

// The template with its program replaced by `path` (written as ProgramTemplate writes it), the
// rest kept as it was typed. Under wine the program is the one wine runs, unless `path` is wine
// itself. A template that passes no file ("%s") gets " %s".
std::string TemplateWithProgram(std::string_view templateText, std::string_view path);

} // namespace panolcd
