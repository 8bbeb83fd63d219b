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

// The terminal's picture with each LCD pixel a zoom × zoom block: a one-bit BMP, or a PNG of two
// colours (white paper, black ink) as the BMP has.
std::vector<std::uint8_t> TerminalBmp(const BmpImage& lcd, int zoom);
std::vector<std::uint8_t> TerminalPng(const BmpImage& lcd, int zoom);

// A screen on a contact sheet: its terminal picture and the line under it.
struct SheetScreen {
    BmpImage lcd;
    std::string caption; // Windows-1250
};

// The screens in rows of up to three, each framed, enlarged by `zoom`, its caption under it in
// `text`'s font (none without one); an empty vector without screens.
std::vector<std::uint8_t> ContactSheetPng(const std::vector<SheetScreen>& screens, int zoom,
                                          const GuiTextRenderer* text);

// The screen at zoom 1 as the LCD shows it with these layers, into the project's folder under
// the name --render gives it (ScreenFileStem, "_help" in help mode, ".bmp") and by its rules
// (CheckPictureOutput), a replaced file kept as its safety copy; the user is told where it went.
// The file written, or none after the user was told why.
std::optional<std::string> SaveScreenImageBesideProject(TDBRecordObj& screen, std::uint32_t layers,
                                                        bool helpMode);

} // namespace panolcd
