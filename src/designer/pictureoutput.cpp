/*
 * Decides where a screen picture may be written and writes it. ScreenFileStem builds a name from
 * the screen symbol. ProjectFiles lists every file the project owns, including the files its font
 * and bitmap banks name. CheckPictureOutput rejects an output that would replace one of those
 * files and otherwise adopts the spelling of an existing file. WritePicture puts the bytes in
 * place through a ReplacingFile. Error texts are converted to Windows-1250.
 */
#include "designer/pictureoutput.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/exchange/safetycopy.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/bankfiles.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace panolcd {
namespace {

// Whether writing `output` would replace `file`: the same name but for case, or the same file on
// disk.
bool WouldReplace(const std::string& output, const std::string& file) {
    std::error_code ec;
    // Relative names are expanded against the current directory, so two spellings of the same path
    // compare as one.
    const std::string cwd = FromFsPath(std::filesystem::current_path(ec));
    if (SameTextCp1250(ExpandFileName(output, cwd), ExpandFileName(file, cwd)))
        return true;
    // This catches different names for the same file on disk, such as a link.
    return SameExistingFile(output, file);
}

} // namespace

std::string ScreenFileStem(const ScreenRecordView& view) {
    std::string stem = view.ScrSymb();
    // Each byte that is not an ASCII letter, digit, "_" or "-" becomes "_". The u < 0x80 test
    // stops a locale-dependent isalnum from accepting Windows-1250 letters. For example, "Main
    // Menu/2" becomes "Main_Menu_2".
    for (char& c : stem) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 0x80) && c != '_' && c != '-')
            c = '_';
    }
    // A screen whose symbol is empty and whose number is 5 gives "screen5".
    return stem.empty() ? "screen" + std::to_string(view.ScrNum()) : stem;
}

std::vector<std::string> ProjectFiles(const std::string& project) {
    // The project file itself, then three files with the same stem and different extensions.
    std::vector<std::string> files{project};
    for (const char* ext : {".PRG", ".PRI", ".T10"})
        files.push_back(ChangeFileExt(project, ext));
    const std::string dir = ProjectDirectory(project);
    for (const std::uint16_t banks : {kDBFontBanks, kDBBitmapBanks}) {
        for (TDataBase* database : FindProjectDBs(banks)) {
            for (int i = 0; i < database->Count(); ++i) {
                // Font and bitmap banks alike: the file name at the same place.
                TDBRecordObj* bank = database->Record(i);
                // Null records are skipped, and so are banks with an empty file name.
                const std::string name =
                    bank != nullptr ? FontBankRecordView(bank->RecData).FontFileName() : "";
                if (!name.empty())
                    files.push_back(ResolveBankFile(name, dir));
            }
        }
    }
    return files;
}

std::optional<std::string> CheckPictureOutput(std::string& output,
                                              const std::vector<std::string>& projectFiles,
                                              bool safetyCopy) {
    for (const std::string& file : projectFiles) {
        // Keeping a safety copy writes a second file, so its name is checked too.
        if (WouldReplace(output, file) ||
            (safetyCopy && WouldReplace(SafetyCopyName(output), file)))
            return output + Utf8ToCp1250(": výstupní soubor by přepsal soubor projektu ") + file;
    }
    // The output is rewritten only after every check passes; on failure the caller's name is left
    // unchanged.
    output = ExistingSpelling(output);
    return std::nullopt;
}

std::optional<std::string> WritePicture(const std::string& file,
                                        const std::vector<std::uint8_t>& bytes, bool safetyCopy) {
    int code = 0;
    std::unique_ptr<ReplacingFile> out = ReplacingFile::Create(file, code);
    if (out != nullptr) {
        // An empty copy name means no safety copy is kept.
        if (!safetyCopy)
            out->SetCopyName({});
        // Commit runs only if the whole write succeeded.
        if (out->Write(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) &&
            out->Commit())
            return std::nullopt;
        // Either the ReplacingFile's own error or, when Create returned null, the code Create set.
        code = out->Error();
    }
    return Utf8ToCp1250("Soubor nelze zapsat: ") + file + " (" + std::strerror(code) + ")";
}

} // namespace panolcd
