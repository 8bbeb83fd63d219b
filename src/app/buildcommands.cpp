#include "app/buildcommands.h"

#include "build/toolconsent.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/programtitle.h"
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

std::uint32_t Announce(MainFormPort& port, FileRecId record, std::uint8_t command) {
    WindowsCtx().fileCmds.Of(record).Command = command;
    return port.BroadcastFileCmd(record);
}

// The lines of the compiler's output the failure message repeats.
constexpr std::size_t kOutputLinesInMessage = 8;

// The last `count` non-empty lines of `text`, as the user reads them.
std::string LastLines(std::string_view text, std::size_t count) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    std::size_t from = text.size();
    for (std::size_t lines = 0; from > 0 && lines < count; ++lines) {
        const std::size_t newline = text.rfind('\n', from - 1);
        from = newline == std::string_view::npos ? 0 : newline;
    }
    if (from < text.size() && text[from] == '\n')
        ++from;
    return ProgramOutputText(text.substr(from));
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

std::string BuildCommands::WinePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return FileNameFromUtf8(prefix);
    const char* home = std::getenv("HOME");
    return FileNameFromUtf8(home == nullptr ? "" : home) + "/.wine";
}

bool BuildCommands::MayStopCompile() {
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
    CollectOutput();
    launcher_.StopChild();
    EndWait(Utf8ToCp1250("Překlad zastaven"));
}

void BuildCommands::EndWait(const std::string& status) {
    waiting_ = false;
    lastSeen_.reset();
    status_(status);
}

void BuildCommands::CollectOutput() {
    const std::string bytes = launcher_.TakeChildOutput();
    if (bytes.empty())
        return;
    // A compiler that writes without end is shown by its last lines, whole.
    constexpr std::size_t kKept = 256 * 1024;
    output_ += bytes;
    if (output_.size() > kKept) {
        const std::size_t cut = output_.find('\n', output_.size() - kKept);
        output_.erase(0, cut == std::string::npos ? output_.size() - kKept : cut + 1);
    }
    port_.ShowCompilerOutput(ProgramOutputText(output_));
}

void BuildCommands::Compile(bool generate) {
    if (!MayStopCompile())
        return;
    const TDataBase* project = ProjectColl();
    if (project != nullptr && project->DBFileName.empty()) {
        MsgBox("", Utf8ToCp1250("Projekt *.LCD je třeba nejdříve uložit"),
               mb::kIconInformation | mb::kOk);
        return;
    }
    const std::string& program = WindowsCtx().fileCmds.Prg.FileName;
    if (project == nullptr && program.empty()) {
        MsgBox("", Utf8ToCp1250("Není otevřen projekt ani program, není co přeložit."),
               mb::kIconInformation | mb::kOk);
        return;
    }
    if (project == nullptr && SameTextAscii(program, kNonameFile)) {
        MsgBox("", Utf8ToCp1250("Projekt *.PRG je třeba nejdříve uložit"),
               mb::kIconInformation | mb::kOk);
        return;
    }
    // Whatever the last compile said is no news of this one.
    Forget();
    // The compiler reads the file: text the user chose not to save must not pass for compiled.
    if ((Announce(port_, FileRecId::Prg, fcSave) & kSaveNotDone) != 0) {
        status_(Utf8ToCp1250("Překlad se nespustil: program nebyl uložen"));
        return;
    }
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
    // A profile that came with the project runs its compiler only once the user allowed it.
    if (!MayStartTool(ToolKind::Compiler, compilerTemplate, command->text, status_))
        return;
    // The result lies beside the program the launcher will find, so a bare name is looked up
    // the same way first.
    const char* searchPath = std::getenv("PATH");
    const std::optional<std::string> compiler =
        ResolveProgram(command->program, searchPath == nullptr ? "" : searchPath);
    if (!compiler) {
        NotStarted(*command,
                   StartFailureText(command->program, ExtractFilePath(BaseFile()),
                                    searchPath == nullptr ? "" : searchPath),
                   true);
        return;
    }
    CommandLine resolved = *command;
    resolved.program = *compiler;
    const std::optional<std::string> result = ResultFilePath(resolved);
    if (!result) {
        // Nothing could ever be read: say so rather than wait for ever.
        resultPath_.clear();
        MsgBox("", Utf8ToCp1250("Nelze určit soubor s výsledkem překladu: ") + command->text,
               mb::kIconError | mb::kOk);
        return;
    }
    // Relative to the program's directory, in whatever letter case the file has; a Windows
    // compiler's own folder as Wine names it.
    resultPath_ = ExpandFileName(FromWineName(*result, WinePrefix()), ExtractFilePath(BaseFile()));
    std::string kept;
    if (const std::optional<std::filesystem::path> old = FindExistingFile(resultPath_)) {
        std::error_code ec;
        if (!std::filesystem::remove(*old, ec) || ec)
            kept = FromFsPath(*old);
    }
    // A result file that stays as it is now was written by an earlier compile.
    before_ = StampOfFile(resultPath_);
    output_.clear();
    port_.ShowCompilerOutput("");
    if (!Start(*command, true))
        return;
    waiting_ = true;
    lastSeen_.reset();
    status_(kept.empty() ? Utf8ToCp1250("Překlad běží")
                         : Utf8ToCp1250("Překlad běží; starý výsledek ") + kept +
                               Utf8ToCp1250(" nelze smazat, čeká se na nový"));
}

void BuildCommands::Forget() {
    if (CompilerRunning()) {
        CollectOutput();
        launcher_.StopChild();
    }
    waiting_ = false;
    resultPath_.clear();
    lastSeen_.reset();
    result_.Clear();
    status_("");
}

void BuildCommands::Run() {
    if (!MayStopCompile())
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
    if (MayStartTool(ToolKind::Loader, loaderTemplate, command->text, status_))
        Start(*command, false);
}

void BuildCommands::NotStarted(const CommandLine& command, const std::string& reason,
                               bool compiler) {
    // The tools are the user's setting, not a fault of the program: an ordinary message.
    const std::string what =
        Utf8ToCp1250(compiler ? "Překlad se nespustil" : "Zavaděč se nespustil");
    if (compiler)
        EndWait(what);
    CaptionedMsgBox(kProgramTitle,
                    what + ".\n" + reason + Utf8ToCp1250("\nPříkazová řádka: ") + command.text,
                    mb::kIconError | mb::kOk);
}

bool BuildCommands::Start(const CommandLine& command, bool child) {
    std::string reason;
    const std::string dir = ExtractFilePath(BaseFile());
    if (child ? launcher_.StartChild(command, dir, reason) : launcher_.Start(command, dir, reason))
        return true;
    NotStarted(command, reason, child);
    return false;
}

void BuildCommands::Tick() {
    if (!waiting_ || resultPath_.empty())
        return;
    // Asked before the file is looked for: a compiler gone by now wrote all it ever will.
    const ChildState child = launcher_.Child();
    CollectOutput();
    const std::optional<std::filesystem::path> file = FindExistingFile(resultPath_);
    const FileStamp seen = file ? StampOfFile(FromFsPath(*file)) : FileStamp();
    // An earlier compile's file that could not be removed is no result of this one.
    if (!seen.exists || seen == before_) {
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
    const std::string how = child.crashed ? Utf8ToCp1250("Překladač byl ukončen")
                                          : Utf8ToCp1250("Překladač skončil (kód ") +
                                                std::to_string(child.exitCode) + ")";
    EndWait(how);
    std::string text = how + Utf8ToCp1250(" a nezapsal výsledek ") + resultPath_;
    if (const std::string tail = LastLines(output_, kOutputLinesInMessage); !tail.empty())
        text += Utf8ToCp1250("\n\nJeho výstup končí:\n") + tail;
    MsgBox("", text, mb::kIconError | mb::kOk);
}

void BuildCommands::CheckResult(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return; // the next tick tries again
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string error;
    const std::optional<CompilerReport> report =
        ParseCompilerReport(lines, FromFsPath(file), error);
    if (!report) {
        EndWait(Utf8ToCp1250("Výsledek překladu nelze přečíst"));
        MsgBox("", error, mb::kIconError | mb::kOk);
        return;
    }
    const FileCmdRecs& records = WindowsCtx().fileCmds;
    result_.line = report->line;
    result_.begin = report->begin;
    result_.end = report->end;
    // A Windows compiler names the file as Wine showed it; one named without its directory
    // lies beside the program.
    const std::string named = FromWineName(report->file, WinePrefix());
    result_.file = named.empty() || HasDirectoryPart(named)
                       ? named
                       : ExpandFileName(named, ExtractFilePath(BaseFile()));
    if (!records.Prg.FileName.empty() && SameTextCp1250(records.Prg.FileName, result_.file))
        result_.where = ErrorPlace::Program;
    else if (!records.Pri.FileName.empty() && SameTextCp1250(records.Pri.FileName, result_.file))
        result_.where = ErrorPlace::Screens;
    else
        result_.where = ErrorPlace::Other;
    EndWait(CompileStatusText(*report));
    if (ReportsError(*report))
        port_.ShowErrorLocation(result_);
}

} // namespace panolcd
