#pragma once
// Help topics: one HTML page per topic, topic<N>.html, in the directory of the help file setting.

#include "framework/environment/settings.h"

#include <string>
#include <string_view>

namespace panolcd {

// The page of a help topic; empty when it does not exist (the request is then traced, and the
// first such request of a run says so in a message box, see ReportMissingHelp).
std::string HelpTopicPage(int topic);

// The program's description on disk: the installed README under the doc folder, or beside a
// build `sourceReadme`, the one in the source tree. Empty when that file does not exist.
std::string ReadmeFile(const SettingsLocation& location, std::string_view sourceReadme);

// "Nápověda není nainstalována" with where the README is, in a message box the first time of a
// run; later requests are only traced. Returns whether the box was shown.
bool ReportMissingHelp();

} // namespace panolcd
