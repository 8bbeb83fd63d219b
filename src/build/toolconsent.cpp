/*
 * Decides whether a compiler or loader template from a profile found beside the document may run,
 * and keeps the user's consent in the default settings file. MayStartTool and AllowTool both start
 * from ProfileToAsk, whose empty answer means the user's own settings and lets the tool start
 * unasked. A consent is one key in [ALLOWED_TOOLS], named by the tool kind and a digest of the
 * resolved profile path. Its value holds the path and the template as quoted PRO and CMD words,
 * and Allowed grants only when both read back equal to the current ones.
 */
#include "build/toolconsent.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/inifile.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/paramscanner.h"
#include "framework/environment/settings.h"
#include "framework/environment/trace.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace panolcd {
namespace {

constexpr char kConsentSection[] = "ALLOWED_TOOLS";

// The path with "." / ".." and symbolic links resolved as far as it exists.
std::string ResolvedPath(const std::string& storedName) {
    // Both filesystem calls report into the same error code. When it is still set at the end, the
    // lexically normalized absolute path is used in place of the resolved one.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(ToFsPath(storedName), ec);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return FromFsPath(ec ? absolute.lexically_normal() : resolved);
}

// The profile in force when it came with the document; empty for the user's own settings.
std::string ProfileToAsk() {
    const SettingsLocation& where = EnvCtx().settings;
    if (!where.profileBesideDocument || where.iniFile.empty())
        return {};
    // Both sides are resolved, so the default settings file reached by another spelling or through
    // a link still counts as the user's own and is not asked about.
    const std::string profile = ResolvedPath(where.iniFile);
    return profile == ResolvedPath(DefaultSettingsFile(where)) ? std::string() : profile;
}

// Keys of a settings file match without regard to letter case and hold no "=": the key is a
// digest of the path, and the value holds the path itself to be compared.
std::string ConsentKey(ToolKind kind, std::string_view profile) {
    // The digest keeps the path's letter case and any "=" out of the key. Two profiles that share
    // a digest share a key; the second one's write replaces the first one's value, and the PRO
    // comparison in Allowed then makes the first one ask again.
    std::uint64_t digest = 14695981039346656037ull; // FNV-1a
    for (const char c : profile) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    return std::string(kind == ToolKind::Compiler ? "WCOMPILE_" : "VSLOADER_") +
           HexDigits(digest, 16);
}

std::string ConsentValue(std::string_view profile, std::string_view templateText) {
    return "PRO=" + QuotedWord(profile) + " CMD=" + QuotedWord(templateText);
}

bool Allowed(ToolKind kind, const std::string& profile, std::string_view templateText) {
    const std::string stored = IniFile(DefaultSettingsFile(EnvCtx().settings))
                                   .Read(kConsentSection, ConsentKey(kind, profile));
    std::string storedProfile;
    std::string storedTemplate;
    std::size_t errorPos = 0;
    const bool error = RunParamParse(
        stored,
        [&](const std::string& keyword) {
            // A missing key reads as empty text and is refused. Any keyword but PRO and CMD makes
            // the callback return true; a value that does not parse, another path or another
            // template also refuses.
            switch (MatchKeyword(keyword, "PRO|CMD|")) {
            case 1:
                storedProfile = ScanWord();
                return false;
            case 2:
                storedTemplate = ScanWord();
                return false;
            default:
                return true;
            }
        },
        errorPos);
    return !error && !stored.empty() && storedProfile == profile && storedTemplate == templateText;
}

// Kept only in a settings file that exists: a new file would lack the sections a start needs.
void Remember(ToolKind kind, const std::string& profile, std::string_view templateText) {
    const std::string file = DefaultSettingsFile(EnvCtx().settings);
    // Without the file nothing is kept, so the same question comes again at the next start.
    if (!FileExistsAnyCase(file))
        return;
    const std::error_code error = IniFile(file).Write(kConsentSection, ConsentKey(kind, profile),
                                                      ConsentValue(profile, templateText));
    // A failed write is only traced: the tool still starts this time, and the next start asks
    // again.
    if (error)
        TraceError(0, "AllowTool(" + file + "): " + error.message());
}

} // namespace

bool MayStartTool(ToolKind kind, std::string_view templateText, std::string_view commandText,
                  const std::function<void(const std::string&)>& status) {
    const std::string profile = ProfileToAsk();
    if (profile.empty() || Allowed(kind, profile, templateText))
        return true;
    const char* tool = kind == ToolKind::Compiler ? "překladač" : "zavaděč";
    const std::string question = "Profil " + profile + Utf8ToCp1250(" spouští ") +
                                 Utf8ToCp1250(tool) + ": " + std::string(commandText) + "\n" +
                                 "Povolit?";
    // Any answer but Yes refuses. The status names only the file name of the profile, not its
    // folder.
    if (MsgBox("", question, mb::kIconWarning | mb::kYesNo | mb::kDefaultNo) != MsgResult::Yes) {
        const char* told = kind == ToolKind::Compiler ? "Překladač nespuštěn: příkaz profilu "
                                                      : "Zavaděč nespuštěn: příkaz profilu ";
        status(Utf8ToCp1250(told) + ExtractFileName(profile) + Utf8ToCp1250(" nebyl povolen"));
        return false;
    }
    Remember(kind, profile, templateText);
    return true;
}

void AllowTool(ToolKind kind, std::string_view templateText) {
    const std::string profile = ProfileToAsk();
    if (!profile.empty())
        Remember(kind, profile, templateText);
}

} // namespace panolcd
