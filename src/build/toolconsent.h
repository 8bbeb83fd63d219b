#pragma once
// The user's word before a profile that came with a project starts a program. A project folder
// received from someone else may hold a profile beside the document whose compiler or loader
// template is any command: such a template runs only once the user has seen its command line and
// allowed it. The consent is kept in the user's own settings file (section [ALLOWED_TOOLS]), one
// key per profile and tool holding the profile's path and the template allowed; another path or
// another template asks again. The settings the user chose (the default ones, or a profile named
// on the command line) are the user's own and are never asked about.

#include <functional>
#include <string>
#include <string_view>

namespace panolcd {

enum class ToolKind { Compiler, Loader };

// Whether the tool may be started now with `templateText`, whose command line for this start is
// `commandText`. Asks (Ne being the default answer) when the settings are a profile found beside
// the document and this template of it was not allowed before; a Yes is remembered. On a No
// nothing is started and `status` is told why.
bool MayStartTool(ToolKind kind, std::string_view templateText, std::string_view commandText,
                  const std::function<void(const std::string&)>& status);

// The user gave the template in the settings dialog: it is allowed without asking.
void AllowTool(ToolKind kind, std::string_view templateText);

} // namespace panolcd
