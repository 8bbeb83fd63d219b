/*
 * Works out where the program's files live and where the user's settings go. FindProgramFiles
 * fills the SettingsLocation from the executable path, an optional data folder relative to it, and
 * the user's environment folders. ProgramDir, ProgramFile and the expand and store helpers then
 * resolve names against the data folder when one was found, and against the executable's folder
 * otherwise. TakeDocumentArgument may take a start document from the command line and place the
 * settings file again. CreateUserSettings copies the installed INI into the user folder when it is
 * not there yet.
 */
#include "framework/environment/programfiles.h"

#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/conversions.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace panolcd {
namespace {

std::string Environment(const char* name) {
    // An unset variable gives an empty string, which FindProgramFiles treats as absent.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsFile(const std::string& storedName) {
    std::error_code ec;
    // Errors, a missing file among them, give false through ec instead of throwing.
    return std::filesystem::is_regular_file(ToFsPath(storedName), ec);
}

// The path with symbolic links and "." / ".." resolved as far as it exists.
std::string ResolvedPath(const std::string& storedName) {
    std::error_code ec;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(ToFsPath(storedName), ec), ec);
    // When ec reports a failure, the path is only normalised lexically and no links are resolved.
    return FromFsPath(ec ? ToFsPath(storedName).lexically_normal() : resolved);
}

std::string NormalDir(const std::filesystem::path& dir) {
    // The trailing separator lets file names be appended directly, as dataDir + description does.
    return AppendSeparator(FromFsPath(dir.lexically_normal()));
}

} // namespace

UserFolders UserFoldersFromEnvironment() {
    return {Environment("XDG_CONFIG_HOME"), Environment("HOME")};
}

std::optional<std::string> FindProgramFiles(std::string_view exePath,
                                            std::string_view dataFromExeDir,
                                            const UserFolders& user, SettingsLocation& location) {
    SetProgramPath(exePath, location);
    // The three folders are cleared first, so a skipped or failed search leaves no value from an
    // earlier call.
    location.dataDir.clear();
    location.userDir.clear();
    location.homeDir.clear();
    const std::string description = location.exeName + ".APP";
    // No data folder is used when none is configured or when "<exeName>.APP" sits beside the
    // executable. dataDir then stays empty, and ProgramDir falls back to exeDir.
    if (dataFromExeDir.empty() || IsFile(location.exeDir + description))
        return std::nullopt;
    const std::string dataDir =
        NormalDir(ToFsPath(location.exeDir) / ToFsPath(std::string(dataFromExeDir)));
    if (!IsFile(dataDir + description))
        return std::nullopt; // reported as a missing description when it is loaded
    location.dataDir = dataDir;
    // Relative folders in the environment are ignored, as the base directory rules ask.
    const bool absoluteHome = !user.home.empty() && user.home.front() == '/';
    // XDG_CONFIG_HOME wins. With only HOME, the folder is HOME/.config/<exeName>.
    if (!user.configHome.empty() && user.configHome.front() == '/')
        location.userDir = NormalDir(ToFsPath(user.configHome) / ToFsPath(location.exeName));
    else if (absoluteHome)
        location.userDir = NormalDir(ToFsPath(user.home) / ".config" / ToFsPath(location.exeName));
    else
        return "INI file " + location.exeName +
               ".INI: no folder for the user's settings (neither XDG_CONFIG_HOME nor HOME is set)";
    // homeDir falls back to the settings folder when HOME is not absolute, which here happens only
    // with an absolute XDG_CONFIG_HOME.
    location.homeDir = absoluteHome ? AppendSeparator(user.home) : location.userDir;
    return std::nullopt;
}

std::string ProgramDir(const SettingsLocation& location) {
    return location.dataDir.empty() ? location.exeDir : location.dataDir;
}

std::string ProgramFile(const SettingsLocation& location, std::string_view ext) {
    // The name is the executable's name with `ext`; a data folder changes only the folder it is
    // taken from.
    const std::string beside = ChangeFileExt(location.exePath, ext);
    if (location.dataDir.empty())
        return beside;
    return location.dataDir + ExtractFileName(beside);
}

std::string ExpandBesideProgram(const SettingsLocation& location, std::string_view stored) {
    if (stored.empty())
        return {};
    return ExpandFileName(stored, ProgramDir(location));
}

std::string StoreBesideProgram(const SettingsLocation& location, std::string_view file) {
    // The name is kept as given when a data folder is in use, the executable's folder is unknown
    // or the name is empty.
    if (!location.dataDir.empty() || location.exeDir.empty() || file.empty())
        return std::string(file);
    const std::string full = ExpandFileName(file, location.exeDir);
    const std::string dir = AppendSeparator(ExpandFileName(location.exeDir, "/"));
    // Only a file inside the executable's folder is stored relative to it; anything else keeps the
    // text it came with.
    return full.starts_with(dir) ? full.substr(dir.size()) : std::string(file);
}

bool IsInstalledFile(const SettingsLocation& location, std::string_view file) {
    if (location.dataDir.empty() || file.empty())
        return false;
    // Both sides are resolved, so a link or ".." path into the data folder still counts. The
    // trailing separator stops "/opt/data2/x" from matching "/opt/data".
    const std::string dataDir = AppendSeparator(ResolvedPath(location.dataDir));
    return ResolvedPath(std::string(file)).starts_with(dataDir);
}

std::optional<std::string> TakeDocumentArgument(const std::vector<std::string>& args,
                                                std::string_view currentDir,
                                                SettingsLocation& location) {
    if (args.empty())
        return std::nullopt;
    const std::string ext = ExtractFileExt(args.front());
    const bool project = SameTextAscii(ext, ".LCD");
    // Only the first argument is looked at, and only with the extension .LCD or .PRG in any letter
    // case.
    if (!project && !SameTextAscii(ext, ".PRG"))
        return std::nullopt;
    // The document's own profile, when it is one: another program's INI of that name is not.
    if (IsSettingsFile(location.iniFile)) {
        // A name without a folder finds its profile among the user's own settings.
        location.profileBesideDocument = HasDirectoryPart(args.front());
        return std::nullopt;
    }
    const std::string document = ExpandFileName(args.front(), currentDir);
    // A name the system cannot take is reported with the text SystemLongFileNameText builds for
    // it.
    if (!SystemTakesFileName(document))
        return SystemLongFileNameText(document);
    if (!FileExistsAnyCase(document))
        return std::string(project ? "Projekt " : "Program ") + document + " neexistuje";
    // The spelling found on disk is kept, so a name matched regardless of case is stored as the
    // file really is named.
    location.startDocument = ExistingSpelling(document);
    LocateSettingsFile(location.exePath, {}, location);
    return std::nullopt;
}

std::optional<std::string> CreateUserSettings(const SettingsLocation& location) {
    // Made whatever profile was chosen: the values that semantics keep go there.
    const std::string userSettings = DefaultSettingsFile(location);
    // Nothing happens when no user folder was found or a settings file already exists there, so an
    // existing one is not overwritten.
    if (location.userDir.empty() || FileExistsAnyCase(userSettings))
        return std::nullopt;
    const std::string installed = ProgramFile(location, ".INI");
    const std::filesystem::path target = ToFsPath(userSettings);
    // Copied under a name of its own and renamed, so that two first starts at once both find
    // a whole file.
    const std::filesystem::path partial =
        ToFsPath(location.userDir + "." + location.exeName + ".INI." +
                 std::to_string(static_cast<unsigned long>(::getpid())));
    std::error_code ec;
    // Each step runs only while ec is clear, so the first failure skips the rest.
    std::filesystem::create_directories(ToFsPath(location.userDir), ec);
    if (!ec)
        std::filesystem::copy_file(ToFsPath(installed), partial,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    // The installed file may be read-only; the copy is the user's to change.
    if (!ec)
        std::filesystem::permissions(
            partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add, ec);
    // rename replaces an existing target. If another start renamed its copy first, this one
    // replaces it with an equally whole copy.
    if (!ec)
        std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::error_code ignored;
        // The partial copy is removed on any failure. An error while removing it is ignored, so
        // the first error is the one reported.
        std::filesystem::remove(partial, ignored);
        return "INI file " + userSettings + " not created from " + installed + ": " + ec.message();
    }
    return std::nullopt;
}

} // namespace panolcd
