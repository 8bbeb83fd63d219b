/*
 * Turns the file names that the bank windows show and store into full names and back. A bare name
 * typed into an edit is joined to the project directory. A full name is cut back to its bare part
 * when its directory matches the project's, as SameDirectory decides. SameDirectory asks the file
 * system first and falls back to comparing normalised text, so it also answers for directories
 * that do not exist. The other helpers build the messages about names that cannot be stored or
 * files that could not be used, and the default map file name.
 */
#include "project/bankfiles.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/conversions.h"

#include <filesystem>
#include <system_error>

namespace panolcd {
namespace {

// A directory as a comparable path: "\" read as "/", "." and ".." folded, no final separator.
std::string Normalised(std::string_view dir) {
    std::string path(dir);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    // lexically_normal folds "." and ".." and doubled separators without touching the disk:
    // "C:\proj\..\data\" becomes "C:/proj/../data/" and then "C:/data/".
    std::string folded = std::filesystem::path(path).lexically_normal().generic_string();
    // The size test keeps a lone "/" from being emptied, while "C:/data/" ends as "C:/data".
    while (folded.size() > 1 && folded.back() == '/')
        folded.pop_back();
    return folded;
}

} // namespace

std::string ProjectDirectory(std::string_view projectFileName) {
    return ExtractFilePath(projectFileName);
}

std::string ResolveBankFile(std::string_view text, std::string_view projectDir) {
    // The text is cut before the directory test. An empty text stays empty and never becomes the
    // bare project directory.
    std::string name(text.substr(0, kBankFileNameMax));
    if (!name.empty() && !HasDirectoryPart(name))
        name = std::string(projectDir) + name;
    return name;
}

bool SameDirectory(std::string_view a, std::string_view b) {
    // Two empty names match, as when neither side has a project file; one empty name never matches
    // a real one.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    std::error_code error;
    const std::filesystem::path pa = ToFsPath(a);
    const std::filesystem::path pb = ToFsPath(b);
    // Both must exist as directories before equivalent is asked. Any failure there, reported
    // through error, leaves the decision to the textual comparison.
    if (std::filesystem::is_directory(pa, error) && std::filesystem::is_directory(pb, error)) {
        const bool same = std::filesystem::equivalent(pa, pb, error);
        if (!error)
            return same;
    }
    return Normalised(a) == Normalised(b);
}

std::string StoredBankFileName(std::string_view fileName, std::string_view projectDir) {
    if (!projectDir.empty() && HasDirectoryPart(fileName) &&
        SameDirectory(ExtractFilePath(fileName), projectDir))
        return ExtractFileName(fileName);
    return std::string(fileName);
}

std::string SearchStartDirectory(std::string_view editText, std::string_view projectDir,
                                 std::string_view workDir) {
    if (std::string dir = ExtractFilePath(editText); !dir.empty())
        return dir;
    if (!projectDir.empty())
        return std::string(projectDir);
    return std::string(workDir);
}

std::optional<std::string> UnstorableFileName(std::string_view fileName) {
    bool lossy = false;
    const std::string text = FileNameText(fileName, &lossy);
    if (lossy)
        return Utf8ToCp1250("Jméno souboru obsahuje znaky, které nelze uložit: ") + text;
    if (fileName.size() > kBankFileNameMax)
        return LongFileNameText(fileName);
    return std::nullopt;
}

std::string UnusableBankFilesText(const std::vector<std::string>& files,
                                  std::string_view projectDir) {
    std::string names;
    for (const std::string& file : files)
        names += (names.empty() ? "" : ", ") + FileNameText(StoredBankFileName(file, projectDir));
    if (names.empty())
        return {};
    return Utf8ToCp1250("Chybějící nebo vadné soubory písem a obrázků: ") + names;
}

std::string DefaultMapFile(std::string_view projectFileName) {
    if (projectFileName.empty())
        return {};
    return ChangeFileExt(projectFileName, ".MAP");
}

} // namespace panolcd
