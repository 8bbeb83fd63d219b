#pragma once

namespace panolcd {

// The program's title: the main window's caption and the caption of the editor windows'
// message boxes.
inline constexpr const char* kProgramTitle = "PanoLCD";
// Its version, as --version, the about box and the generated files' banner give it.
inline constexpr const char* kProgramVersion = "V2.10 11.11.2001";

} // namespace panolcd
