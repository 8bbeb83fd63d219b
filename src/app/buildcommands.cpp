#include "app/buildcommands.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/environment/trace.h"
#include "framework/records/database.h"
#include "framework/records/recordscontext.h"
#include "framework/windows/windowscontext.h"

#include <cstdlib>
#include <fstream>

namespace panolcd {
namespace {

// Says that a tool has no command yet, and where to give it one. "→" has no Windows-1250 form:
// the text keeps it escaped as a file name would, which the box shows as it is.
void NotSetUp(std::string_view text) {
    MsgBox("", FileNameFromUtf8(text), mb::kIconError | mb::kOk);
}

void Announce(MainFormPort& port, FileRecId record, std::uint8_t command) {
    WindowsCtx().fileCmds.Of(record).Command = command;
    port.BroadcastFileCmd(record);
}

} // namespace

BuildCommands::BuildCommands(MainFormPort& port, ProcessLauncher& launcher,
                             std::function<bool()> generate,
                             std::function<void(const std::string&)> status)
    : port_(port), launcher_(launcher), generate_(std::move(generate)), status_(std::move(status)) {
}

std::string BuildCommands::BaseFile() {
    if (const TDataBase* project = ProjectColl())
        return project->DBFileName;
    return WindowsCtx().fileCmds.Prg.FileName;
}

std::optional<CommandLine> BuildCommands::ToolCommand(const std::string& templateText,
                                                      const std::string& extension,
                                                      CommandError& error) {
    error.message.clear();
    const std::string base = BaseFile();
    if (base.empty() || templateText.empty())
        return std::nullopt;
    const std::string file = ChangeFileExt(base, extension);
    if (!FileExistsAnyCase(file))
        return std::nullopt;
    std::optional<CommandLine> command =
        BuildCommandLine(templateText, ExistingSpelling(file), error);
    // Started in the project's folder, so a program beside PanoLCD is named by its full path.
    if (command)
        command->program = ProgramBesideDir(command->program, ProgramDir(EnvCtx().settings));
    return command;
}

bool BuildCommands::CompilerRunning() {
    return launcher_.Child().running;
}

bool BuildCommands::MayGoOn() {
    if (!CompilerRunning())
        return true;
    // A hung compiler would otherwise stay, and a second one write the same files.
    if (MsgBox("", Utf8ToCp1250("Překlad ještě běží. Zastavit jej?"),
               mb::kIconQuestion | mb::kYesNo | mb::kDefaultNo) != MsgResult::Yes)
        return false;
    StopCompile();
    return true;
}

void BuildCommands::StopCompile() {
    launcher_.StopChild();
    waiting_ = false;
    lastSeen_.reset();
    status_(Utf8ToCp1250("Překlad zastaven"));
}

void BuildCommands::Compile(bool generate) {
    if (!MayGoOn())
        return;
    const TDataBase* project = ProjectColl();
    if (project != nullptr && project->DBFileName.empty()) {
        MsgBox("", Utf8ToCp1250("Projekt *.LCD je třeba nejdříve uložit"),
               mb::kIconInformation | mb::kOk);
        return;
    }
    const std::string& program = WindowsCtx().fileCmds.Prg.FileName;
    if (project == nullptr && (program.empty() || SameTextAscii(program, kNonameFile))) {
        MsgBox("", Utf8ToCp1250("Projekt *.PRG je třeba nejdříve uložit"),
               mb::kIconInformation | mb::kOk);
        return;
    }
    // Whatever the last compile said is no news of this one.
    Forget();
    Announce(port_, FileRecId::Prg, fcSave);
    Announce(port_, FileRecId::Ed, fcSave);
    WindowsCtx().fileCmds.Saved.Set("", fcClearErrMark);
    port_.BroadcastFileCmd(FileRecId::Saved);
    if (generate && project != nullptr && generate_ && !generate_())
        return;
    waiting_ = false;
    result_.Clear();

    if (compilerTemplate.empty()) {
        NotSetUp("Překladač není nastaven (Nastavení → Spuštění překladače)");
        return;
    }
    CommandError error;
    const std::optional<CommandLine> command = ToolCommand(compilerTemplate, ".PRG", error);
    if (!command) {
        MsgBox("",
               error.message.empty() ? "Nelze spustit: chyba nebo soubor *.prg neexistuje"
                                     : error.message,
               mb::kIconError | mb::kOk);
        return;
    }
    // The result lies beside the program the launcher will find, so a bare name is looked up
    // the same way first.
    const char* searchPath = std::getenv("PATH");
    const std::optional<std::string> compiler =
        ResolveProgram(command->program, searchPath == nullptr ? "" : searchPath);
    std::optional<std::string> result;
    if (compiler) {
        CommandLine resolved = *command;
        resolved.program = *compiler;
        result = ResultFilePath(resolved);
    }
    if (!result) {
        // Nothing could ever be read: say so rather than wait for ever.
        resultPath_.clear();
        MsgBox("", Utf8ToCp1250("Nelze určit soubor s výsledkem překladu: ") + command->text,
               mb::kIconError | mb::kOk);
        return;
    }
    // Relative to the program's directory, in whatever letter case the file has.
    resultPath_ = ExpandFileName(*result, ExtractFilePath(BaseFile()));
    if (const std::optional<std::filesystem::path> old = FindExistingFile(resultPath_)) {
        std::error_code ignored;
        std::filesystem::remove(*old, ignored);
    }
    if (!Start(*command, true)) {
        status_("");
        return;
    }
    status_(Utf8ToCp1250("Překlad běží"));
    waiting_ = true;
    lastSeen_.reset();
}

void BuildCommands::Forget() {
    waiting_ = false;
    resultPath_.clear();
    lastSeen_.reset();
    result_.Clear();
    status_("");
}

void BuildCommands::Run() {
    if (!MayGoOn())
        return;
    if (loaderTemplate.empty()) {
        NotSetUp("Zavaděč není nastaven (Nastavení → Spuštění programu)");
        return;
    }
    CommandError error;
    const std::optional<CommandLine> command = ToolCommand(loaderTemplate, ".bin", error);
    if (!command) {
        MsgBox("",
               error.message.empty() ? "Nelze spustit: chyba nebo soubor *.bin neexistuje"
                                     : error.message,
               mb::kIconError | mb::kOk);
        return;
    }
    Start(*command, false);
}

bool BuildCommands::Start(const CommandLine& command, bool child) {
    std::string reason;
    const std::string dir = ExtractFilePath(BaseFile());
    if (child ? launcher_.StartChild(command, dir, reason) : launcher_.Start(command, dir, reason))
        return true;
    ReportInternalError(reason + "\n" + command.text);
    return false;
}

void BuildCommands::Tick() {
    if (!waiting_ || resultPath_.empty())
        return;
    // Asked before the file is looked for: a compiler gone by now wrote all it ever will.
    const ChildState child = launcher_.Child();
    const std::optional<std::filesystem::path> file = FindExistingFile(resultPath_);
    const FileStamp seen = file ? StampOfFile(FromFsPath(*file)) : FileStamp();
    if (!seen.exists) {
        if (child.exited)
            NoResult(child);
        return; // not written yet
    }
    if (child.exited) {
        CheckResult(*file);
        return;
    }
    // Nothing locks a file being written here: it is read once it stood still for a tick.
    if (!lastSeen_ || *lastSeen_ != seen) {
        lastSeen_ = seen;
        return;
    }
    CheckResult(*file);
}

void BuildCommands::NoResult(const ChildState& child) {
    waiting_ = false;
    const std::string how = child.crashed ? Utf8ToCp1250("Překladač byl ukončen")
                                          : Utf8ToCp1250("Překladač skončil (kód ") +
                                                std::to_string(child.exitCode) + ")";
    status_(how);
    MsgBox("", how + Utf8ToCp1250(" a nezapsal výsledek ") + resultPath_, mb::kIconError | mb::kOk);
}

void BuildCommands::CheckResult(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return; // the next tick tries again
    waiting_ = false;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string error;
    const std::optional<CompilerReport> report =
        ParseCompilerReport(lines, FromFsPath(file), error);
    if (!report) {
        MsgBox("", error, mb::kIconError | mb::kOk);
        return;
    }
    const FileCmdRecs& records = WindowsCtx().fileCmds;
    result_.line = report->line;
    result_.begin = report->begin;
    result_.end = report->end;
    // A file named without its directory lies beside the program.
    result_.file = report->file.empty() || HasDirectoryPart(report->file)
                       ? report->file
                       : ExpandFileName(report->file, ExtractFilePath(BaseFile()));
    if (!records.Prg.FileName.empty() && SameTextCp1250(records.Prg.FileName, result_.file))
        result_.where = ErrorPlace::Program;
    else if (!records.Pri.FileName.empty() && SameTextCp1250(records.Pri.FileName, result_.file))
        result_.where = ErrorPlace::Screens;
    else
        result_.where = ErrorPlace::Other;
    status_(CompileStatusText(*report));
    if (ReportsError(*report))
        port_.ShowErrorLocation(result_);
}

} // namespace panolcd
