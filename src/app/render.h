#pragma once
// panolcd --render: screens of a project drawn by the designer's own renderer into files, PNG as
// the designer shows them, or as the terminal shows them (one-bit BMP, two-colour PNG, a
// contact sheet of them all).

#include <ostream>
#include <string>
#include <vector>

namespace panolcd {

// `args` follow "--render"; answers the exit status, the failure on one line of `err`; the list
// of screens (--list) goes to `out`.
int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace panolcd
