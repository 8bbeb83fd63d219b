#pragma once
// Help: one HTML page per topic, topic<N>.html, and the contents page index.html, in the folder
// of the help file setting. The pages are UTF-8.

#include "framework/environment/settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace panolcd {

// The topics the windows and dialogs ask for. Every window takes its number from here, so that
// the pages can be checked against this one list.
namespace help_topic {
inline constexpr int kContents = 0;
inline constexpr int kMainWindow = 1;
inline constexpr int kScreenWindow = 2;
inline constexpr int kProjectWindow = 3;
inline constexpr int kFontBank = 4;
inline constexpr int kBitmapBank = 5;
inline constexpr int kRegisterMap = 6;
inline constexpr int kPriViewer = 7;
inline constexpr int kCase = 8;
inline constexpr int kCaseVariant = 9;
inline constexpr int kOnKey = 10;
inline constexpr int kOnKeyVariant = 11;
inline constexpr int kWait = 12;
inline constexpr int kEditEnter = 13;
inline constexpr int kEnum = 14;
inline constexpr int kEnumVariant = 15;
inline constexpr int kPrgEditor = 16;
inline constexpr int kGeneralEditor = 17;
inline constexpr int kEditorPage = 100;
inline constexpr int kFind = 500;
inline constexpr int kReplace = 501;
inline constexpr int kEditorOptions = 502;
} // namespace help_topic

// Every topic above but the contents, which is index.html.
inline constexpr std::array kHelpTopics = {
    help_topic::kMainWindow, help_topic::kScreenWindow,  help_topic::kProjectWindow,
    help_topic::kFontBank,   help_topic::kBitmapBank,    help_topic::kRegisterMap,
    help_topic::kPriViewer,  help_topic::kCase,          help_topic::kCaseVariant,
    help_topic::kOnKey,      help_topic::kOnKeyVariant,  help_topic::kWait,
    help_topic::kEditEnter,  help_topic::kEnum,          help_topic::kEnumVariant,
    help_topic::kPrgEditor,  help_topic::kGeneralEditor, help_topic::kEditorPage,
    help_topic::kFind,       help_topic::kReplace,       help_topic::kEditorOptions,
};

inline constexpr std::string_view kHelpContentsName = "index.html";

// The folder of the pages (from the help file setting), ending in a separator.
std::string HelpDir();

// The file name of a topic's page in `dir`: index.html for the contents, topic<N>.html otherwise.
std::string HelpPageName(int topic);

// The page of a topic in HelpDir(); empty when it does not exist (the request is then traced).
std::string HelpTopicPage(int topic);

// The text of an HTML page without its tags, with the entities and white space a page uses
// resolved: what a reader sees, for searching.
std::string HtmlPlainText(std::string_view html);

// The <title> of a page, empty when it has none.
std::string HtmlTitle(std::string_view html);

struct HelpSearchHit {
    std::string file; // full path
    std::string title;
};

// The pages (*.html) of `dir` whose text holds every word of `words` (UTF-8, as the pages),
// regardless of case; in file-name order. Unreadable pages are left out.
std::vector<HelpSearchHit> SearchHelpPages(const std::string& dir, std::string_view words);

// The program's description on disk: the installed README under the doc folder, or beside a
// build `sourceReadme`, the one in the source tree. Empty when that file does not exist.
std::string ReadmeFile(const SettingsLocation& location, std::string_view sourceReadme);

// "Nápověda není nainstalována" with the missing contents page and where the README is.
std::string HelpNotInstalledText();

} // namespace panolcd
