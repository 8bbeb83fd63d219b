#pragma once

namespace panolcd {

// The program's title: the main window's caption and the caption of the editor windows'
// message boxes.
inline constexpr const char* kProgramTitle = "PanoLCD";

} // namespace panolcd
