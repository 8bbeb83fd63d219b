#include "framework/environment/help.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/trace.h"

namespace panolcd {
namespace {

// Beside a build the README is the source tree's; the build says where that is.
#ifdef PANOLCD_SOURCE_README
constexpr std::string_view kSourceReadme = PANOLCD_SOURCE_README;
#else
constexpr std::string_view kSourceReadme;
#endif

} // namespace

std::string HelpTopicPage(int topic) {
    const std::string page =
        ExtractFilePath(EnvCtx().app.HelpFile) + "topic" + std::to_string(topic) + ".html";
    if (FileExistsAnyCase(page))
        return ExistingSpelling(page);
    TraceLine(0, "Help topic " + std::to_string(topic) + ": " + page + " not found");
    ReportMissingHelp();
    return {};
}

std::string ReadmeFile(const SettingsLocation& location, std::string_view sourceReadme) {
    // Installed: <prefix>/share/panolcd/ holds the program's files, <prefix>/share/doc/panolcd/
    // its documents.
    const std::string readme = location.dataDir.empty()
                                   ? std::string(sourceReadme)
                                   : ExpandFileName("../doc/panolcd/README.md", location.dataDir);
    return !readme.empty() && FileExistsAnyCase(readme) ? ExistingSpelling(readme) : std::string();
}

bool ReportMissingHelp() {
    if (EnvCtx().helpMissingReported)
        return false;
    EnvCtx().helpMissingReported = true;
    std::string text = Utf8ToCp1250("Nápověda není nainstalována.");
    const std::string readme = ReadmeFile(EnvCtx().settings, FileNameFromUtf8(kSourceReadme));
    if (!readme.empty())
        text += Utf8ToCp1250("\nPopis programu je v souboru ") + readme;
    MsgBox("", text, mb::kIconInformation | mb::kOk);
    return true;
}

} // namespace panolcd
