/*
 * Finds and reads the HTML help pages. It resolves a topic number to its page in the help folder,
 * strips pages to plain text so they can be searched by words, extracts page titles, and builds
 * the message shown when help is missing, pointing to a README. Page texts are UTF-8, but they are
 * lowered and compared after conversion to Windows-1250, which is what Lower expects. The folder
 * comes from the help file setting in the environment context.
 */
#include "framework/environment/help.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/trace.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace panolcd {
namespace {

// Beside a build the README is the source tree's; the build says where that is.
#ifdef PANOLCD_SOURCE_README
constexpr std::string_view kSourceReadme = PANOLCD_SOURCE_README;
#else
// Empty when the build names no source README, so ReadmeFile then finds nothing beside a build.
constexpr std::string_view kSourceReadme;
#endif

// Lowers byte by byte, so the length and every byte position stay the same; HtmlTitle relies on
// that.
std::string Lower(std::string cp1250) {
    std::transform(cp1250.begin(), cp1250.end(), cp1250.begin(), Cp1250Lower);
    return cp1250;
}

// Reads the whole file as raw bytes; nullopt only when it cannot be opened.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entities a page may use; numeric ones are taken as Unicode.
std::string Entity(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
    };
    for (const auto& [entity, text] : kNamed)
        if (name == entity)
            return std::string(text);
    // A numeric entity, decimal or "x" hexadecimal, goes through Windows-1250 and back to UTF-8. A
    // character that code page lacks, a bad number or an unknown name all give a blank.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        try {
            const unsigned long code =
                std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
            const auto byte = UnicodeToCp1250(static_cast<char32_t>(code));
            if (byte)
                return Cp1250ToUtf8(std::string(1, static_cast<char>(*byte)));
        } catch (const std::exception&) {
        }
    }
    return " ";
}

} // namespace

std::string HelpDir() {
    return ExtractFilePath(EnvCtx().app.HelpFile);
}

std::string HelpPageName(int topic) {
    // Topic 12, for example, gives "topic12.html".
    return topic == help_topic::kContents ? std::string(kHelpContentsName)
                                          : "topic" + std::to_string(topic) + ".html";
}

std::string HelpTopicPage(int topic) {
    const std::string page = HelpDir() + HelpPageName(topic);
    // The page is found in any letter case, and the spelling on disk is returned.
    if (FileExistsAnyCase(page))
        return ExistingSpelling(page);
    TraceLine(0, "Help topic " + std::to_string(topic) + ": " + page + " not found");
    return {};
}

std::string HtmlPlainText(std::string_view html) {
    std::string text;
    // Starting as true drops leading white space.
    bool blank = true; // runs of white space become one blank
    auto put = [&](std::string_view piece) {
        for (const char c : piece) {
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (space && blank)
                continue;
            text += space ? ' ' : c;
            blank = space;
        }
    };
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] == '<') {
            // Script and style hold no text a reader sees.
            for (const std::string_view skipped : {"<style", "<script"}) {
                if (Lower(std::string(html.substr(at, skipped.size()))) == skipped) {
                    const std::string close = "</" + std::string(skipped.substr(1));
                    const std::size_t end = Lower(std::string(html)).find(close, at);
                    at = end == std::string_view::npos ? html.size() : end;
                }
            }
            const std::size_t end = html.find('>', at);
            at = end == std::string_view::npos ? html.size() : end + 1;
            // Each tag becomes a blank so that words on either side stay apart: "a<br>b" gives "a
            // b".
            put(" ");
        } else if (html[at] == '&') {
            const std::size_t end = html.find(';', at);
            // Without a ';' within 10 characters, the '&' is kept as text and scanning resumes
            // right after it.
            if (end == std::string_view::npos || end - at > 10) {
                put("&");
                ++at;
            } else {
                put(Entity(html.substr(at + 1, end - at - 1)));
                at = end + 1;
            }
        } else {
            put(html.substr(at, 1));
            ++at;
        }
    }
    return std::string(TrimBlanks(text));
}

std::string HtmlTitle(std::string_view html) {
    const std::string lower = Lower(std::string(html));
    const std::size_t open = lower.find("<title>");
    // Both tags are searched in a lowered copy with the same byte positions, so the offsets index
    // the original; 7 is the length of "<title>".
    const std::size_t close = open == std::string::npos ? open : lower.find("</title>", open);
    if (close == std::string::npos)
        return {};
    return HtmlPlainText(html.substr(open + 7, close - open - 7));
}

std::vector<HelpSearchHit> SearchHelpPages(const std::string& dir, std::string_view words) {
    // Compared in Windows-1250, whose case table knows the Czech letters.
    std::vector<std::string> wanted;
    std::istringstream split(Lower(Utf8ToCp1250(words)));
    // The words are split on white space; with no words there are no hits.
    for (std::string word; split >> word;)
        wanted.push_back(word);
    std::vector<HelpSearchHit> hits;
    if (wanted.empty())
        return hits;
    std::error_code error;
    std::vector<std::filesystem::path> pages;
    // A folder that cannot be read sets `error` and yields no entries. The ".html" comparison is
    // case-sensitive.
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(dir), error))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    // Sorting the paths gives the file-name order of the hits.
    std::sort(pages.begin(), pages.end());
    for (const std::filesystem::path& page : pages) {
        const std::optional<std::string> html = ReadText(page);
        if (!html)
            continue;
        const std::string text = Lower(Utf8ToCp1250(HtmlPlainText(*html)));
        // Each word only has to occur somewhere as a substring, so "help" also matches inside a
        // longer word.
        if (std::all_of(wanted.begin(), wanted.end(), [&](const std::string& word) {
                return text.find(word) != std::string::npos;
            }))
            hits.push_back({FromFsPath(page), HtmlTitle(*html)});
    }
    return hits;
}

std::string ReadmeFile(const SettingsLocation& location, std::string_view sourceReadme) {
    // Installed: <prefix>/share/panolcd/ holds the program's files, <prefix>/share/doc/panolcd/
    // its documents.
    const std::string readme = location.dataDir.empty()
                                   ? std::string(sourceReadme)
                                   : ExpandFileName("../doc/panolcd/README.md", location.dataDir);
    return !readme.empty() && FileExistsAnyCase(readme) ? ExistingSpelling(readme) : std::string();
}

std::string HelpNotInstalledText() {
    std::string text = Utf8ToCp1250("Nápověda není nainstalována: chybí ") + HelpDir() +
                       std::string(kHelpContentsName) + ".";
    // The build's UTF-8 README path is converted to the program's file-name encoding first.
    const std::string readme = ReadmeFile(EnvCtx().settings, FileNameFromUtf8(kSourceReadme));
    if (!readme.empty())
        text += Utf8ToCp1250("\nPopis programu je v souboru ") + readme;
    return text;
}

} // namespace panolcd
