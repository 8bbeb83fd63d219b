/*
 * Prepares the program to run before any window exists. It registers the streamable classes, turns
 * argv into stored file names, and finds the program's own path, first from /proc/self/exe and
 * otherwise from argv[0] looked up in PATH. PrepareStart runs the steps in a fixed order:
 * register, find the program files, locate the settings file, take a document argument relative to
 * the current folder, create the user's settings, open them. The first failure message ends it.
 * StartFailureText puts the application description file's name before a message when one is set.
 */
#include "app/startup.h"

#include "build/commandline.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/programfiles.h"
#include "framework/environment/settings.h"
#include "framework/persistence/register.h"
#include "framework/records/register.h"
#include "project/bankfilters.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace panolcd {

void RegisterStreamClasses() {
    RegisterPersistenceClasses();
    RegisterRecordClasses();
    RegisterProjectClasses();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is skipped. Each argument is converted from UTF-8 to the stored encoding.
    for (int i = 1; i < argc; ++i)
        args.push_back(FileNameFromUtf8(argv[i]));
    return args;
}

std::string ProgramPathByName(std::string_view argv0, std::string_view searchPath) {
    // An empty argv0 falls back to the name "panolcd". A name not found in the search path is used
    // as given, and made absolute against the current folder.
    const std::string name = FileNameFromUtf8(argv0.empty() ? "panolcd" : argv0);
    const std::string found = ResolveProgram(name, searchPath).value_or(name);
    std::error_code ec;
    // If making the path absolute fails, std::filesystem::absolute returns an empty path and the
    // result is empty.
    return FromFsPath(std::filesystem::absolute(ToFsPath(found), ec));
}

std::string ProgramPath(const char* argv0) {
    std::error_code ec;
    // Linux's link to the running executable. Where it cannot be read, the name and PATH are used
    // instead.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return FromFsPath(self);
    const char* searchPath = std::getenv("PATH");
    return ProgramPathByName(argv0 ? argv0 : "", searchPath ? searchPath : "");
}

std::optional<std::string> LocateProgramFiles(const std::string& programPath) {
    return FindProgramFiles(programPath, PANOLCD_DATA_FROM_BIN, UserFoldersFromEnvironment(),
                            EnvCtx().settings);
}

std::optional<std::string> PrepareStart(const std::string& programPath,
                                        const std::vector<std::string>& args) {
    RegisterStreamClasses();
    SettingsLocation& settings = EnvCtx().settings;
    // The program files are found before the settings file is located.
    if (auto failure = LocateProgramFiles(programPath))
        return failure;
    LocateSettingsFile(programPath, args, settings);
    std::error_code ec;
    // If the current folder cannot be read, `currentDir` is empty when the document argument is
    // resolved.
    const std::string currentDir = FromFsPath(std::filesystem::current_path(ec));
    if (auto failure = TakeDocumentArgument(args, currentDir, settings))
        return failure;
    if (auto failure = CreateUserSettings(settings))
        return failure;
    return OpenSettings(settings);
}

std::string StartFailureText(std::string_view failure) {
    const std::string& appFile = EnvCtx().app.AppFile;
    if (appFile.empty())
        return std::string(failure);
    return "APP file " + appFile + ": " + std::string(failure);
}

} // namespace panolcd
