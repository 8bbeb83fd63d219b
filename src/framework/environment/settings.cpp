/*
 * Finds the program's settings file, checks it, and gives the rest of the program read and write
 * access to its keys. SetProgramPath splits the program path, and LocateSettingsFile picks the
 * file from the first argument or the default name. OpenSettings then checks that file and stores
 * its read and write sections in the location. The read and write functions use the location held
 * in the environment context. They read nothing until its iniFile is set, and they write nothing
 * until OpenSettings has found a write section.
 */
#include "framework/environment/settings.h"

#include "common/paths.h"
#include "common/shortstring.h"
#include "framework/environment/conversions.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/inifile.h"
#include "framework/environment/trace.h"

#include <filesystem>

namespace panolcd {
namespace {

// Section names from [SECTIONS] are cut to this many characters by CutShortString.
constexpr std::size_t kSectionNameMax = 200;
// A number's text is cut to this many characters before it is parsed.
constexpr std::size_t kNumberTextMax = 127;

} // namespace

void SetProgramPath(std::string_view exePath, SettingsLocation& location) {
    const std::string path(exePath);
    location.exePath = path;
    location.exeDir = ExtractFilePath(path);
    // The extension is dropped, so a path ending in "bin/PANOLCD.EXE" gives exeName "PANOLCD".
    location.exeName = ChangeFileExt(ExtractFileName(path), "");
}

std::string DefaultSettingsFile(const SettingsLocation& location) {
    // userDir is set only for an installed program. For example, exeDir "/build/" with exeName
    // "PANOLCD" and no userDir gives "/build/PANOLCD.INI".
    const std::string& settingsDir = location.userDir.empty() ? location.exeDir : location.userDir;
    return settingsDir + location.exeName + ".INI";
}

bool IsSettingsFile(std::string_view path) {
    const auto found = FindExistingFile(path);
    std::error_code ec;
    // Missing files and directories are no profile. The lookup may match a name that differs in
    // letter case.
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        return false;
    return !IniFile(FromFsPath(*found)).Read("SECTIONS", "RD_SECTION").empty();
}

void LocateSettingsFile(std::string_view exePath, const std::vector<std::string>& args,
                        SettingsLocation& location) {
    SetProgramPath(exePath, location);
    // An empty first argument selects no profile: "<exe dir>.INI" would name no one's file.
    if (args.empty() || args.front().empty()) {
        location.iniFile = DefaultSettingsFile(location);
        return;
    }
    const std::string& settingsDir = location.userDir.empty() ? location.exeDir : location.userDir;
    const std::string profile = ChangeFileExt(args.front(), ".INI");
    // Argument "job.lcd" gives settingsDir + "job.INI". Argument "../p/job.lcd" has a directory
    // part, so "../p/job.INI" is used as it stands, relative to the current folder.
    location.iniFile = HasDirectoryPart(profile) ? profile : settingsDir + profile;
}

std::optional<std::string> OpenSettings(SettingsLocation& location) {
    IniFile ini(location.iniFile);
    if (!ini.Exists()) {
        // The profile name comes from a project name; on a case-sensitive file system its
        // settings file may differ in letter case ("JOB.LCD" beside "job.ini").
        const auto found = FindExistingFile(location.iniFile);
        std::error_code ec;
        if (!found || std::filesystem::is_directory(*found, ec))
            return "INI file " + location.iniFile + " not found";
        location.iniFile = FromFsPath(*found);
        // The file is reopened under the spelling found on disk, so later reads use the real name.
        ini = IniFile(location.iniFile);
    }
    location.readSection = CutShortString(ini.Read("SECTIONS", "RD_SECTION"), kSectionNameMax);
    // The read section must be named and must hold keys. An empty write section is allowed and
    // turns off WriteIniString.
    if (location.readSection.empty())
        return "INI file " + location.iniFile + " RD_SECTION not specified";
    if (ini.Keys(location.readSection).empty())
        return "INI file " + location.iniFile + " RD_SECTION=" + location.readSection +
               " not valid";
    location.writeSection = CutShortString(ini.Read("SECTIONS", "WR_SECTION"), kSectionNameMax);
    return std::nullopt;
}

std::string ReadIniString(std::string_view section, std::string_view key) {
    const std::string& path = EnvCtx().settings.iniFile;
    // Before LocateSettingsFile has run, every read gives "".
    if (path.empty())
        return {};
    return IniFile(path).Read(section, key);
}

bool ReadIniNumber(std::string_view section, std::string_view key, std::int32_t max,
                   std::int32_t min, std::int32_t& value) {
    std::string text = ReadIniString(section, key).substr(0, kNumberTextMax);
    // The limits are passed as max, then min.
    StrToIntLim(text, kShortStringMax, value, 0, max, min);
    return text.empty();
}

void WriteIniString(std::string_view key, std::string_view text) {
    const SettingsLocation& location = EnvCtx().settings;
    if (location.writeSection.empty() || location.iniFile.empty())
        return;
    const std::error_code error = IniFile(location.iniFile).Write(location.writeSection, key, text);
    // A failed write does not stop the caller. It is only traced on channel 0, with the errno
    // text.
    if (error)
        TraceError(0, "WriteIniString(" + location.iniFile + ") " + std::string(key) + ": " +
                          IoErrorTextForErrno(error.value(), true));
}

} // namespace panolcd
