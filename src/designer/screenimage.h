#pragma once
// A screen's picture as files: the colour view the designer shows (PNG) and the one-bit LCD the
// terminal shows (BMP).

#include "designer/screenscene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panolcd {

std::vector<std::uint8_t> ScreenPng(const ScreenScene& scene, const GuiTextRenderer* text);
std::vector<std::uint8_t> ScreenBmp(const ScreenScene& scene);

// The screen at zoom 1 as the LCD shows it with these layers, into the project's folder as its
// identifier + ".bmp" ("Scr" + its number without one); the file written, or none after the user
// was told why.
std::optional<std::string> SaveScreenImageBesideProject(TDBRecordObj& screen, std::uint32_t layers,
                                                        bool helpMode);

} // namespace panolcd
