#pragma once
// Compile (with or without generating the include file first), run, and the wait for the
// compiler's result file: its report on the status bar and its error line in the right editor.

#include "app/mainformports.h"
#include "build/compileresult.h"
#include "build/processlauncher.h"
#include "common/paths.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace panolcd {

class BuildCommands {
public:
    // `generate` writes the include file of the open project (false when it failed).
    BuildCommands(MainFormPort& port, ProcessLauncher& launcher, std::function<bool()> generate,
                  std::function<void(const std::string&)> status);

    // The templates in force ("WCOMPILE", "VSLOADER").
    std::string compilerTemplate;
    std::string loaderTemplate;

    // The project's file, or the bare program's.
    static std::string BaseFile();
    // The command for the base file with `extension`; none when the template or the base file
    // is empty or the file is missing. A bad template is refused with `error` set.
    static std::optional<CommandLine>
    ToolCommand(const std::string& templateText, const std::string& extension, CommandError& error);

    // Both ask first whether to stop a compiler that still runs; a no does nothing.
    void Compile(bool generate);
    void Run();
    bool CompilerRunning();
    // Asks whether to stop a compiler that still runs and stops it; false when the user keeps
    // it running.
    bool MayStopCompile();
    // Stops the compiler and ends the wait for it.
    void StopCompile();
    // The system tick: while waiting, reads a result file that stood still since the last tick.
    void Tick();
    bool Waiting() const { return waiting_; }
    const TCompileResult& Result() const { return result_; }
    void ClearResult() { result_.Clear(); }
    // The project went away: its compiler is stopped, and no compile of it is waited for or
    // told of any more.
    void Forget();
    const std::string& ResultPath() const { return resultPath_; }

    // Where Wine keeps its drives: $WINEPREFIX, else ~/.wine.
    static std::string WinePrefix();

private:
    // `child`: the compiler, kept to be watched and stopped; else the loader, left to itself.
    bool Start(const CommandLine& command, bool child);
    // Tells that a tool could not be started, and why.
    void NotStarted(const CommandLine& command, const std::string& reason, bool compiler);
    // The compiler ended without a result file: it says so rather than wait for ever.
    void NoResult(const ChildState& child);
    void CheckResult(const std::filesystem::path& file);
    // Ends the wait with `status` on the status bar.
    void EndWait(const std::string& status);
    // Takes what the compiler wrote since the last look and shows it.
    void CollectOutput();

    MainFormPort& port_;
    ProcessLauncher& launcher_;
    std::function<bool()> generate_;
    std::function<void(const std::string&)> status_;
    TCompileResult result_;
    std::string resultPath_;
    bool waiting_ = false;
    // The result file's size and time at the last tick, to see that it is written out.
    std::optional<FileStamp> lastSeen_;
    // The result file as this compile found it: a file still so is an earlier compile's.
    FileStamp before_;
    // The compiler's output of this compile, for the message when it fails.
    std::string output_;
};

} // namespace panolcd
