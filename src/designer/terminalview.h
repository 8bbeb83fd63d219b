#pragma once
// The screen as the terminal shows it: of every case construct one variant only (the terminal
// runs one branch of each case statement), and nothing that is only the designer's (frames,
// handles, command boxes). Shared by the design window's terminal preview and the command-line
// renderer.

#include "designer/raster.h"
#include "designer/screenscene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panolcd {

struct CaseVariant {
    std::string constant; // Windows-1250
    std::uint8_t layer = 0;
};

// A case construct of the screen: its control variable and variants in list order.
struct CaseConstruct {
    std::string variable;
    std::vector<CaseVariant> variants;
};

// The case constructs of the screen the scene shows (the help screen's in help mode), in the
// screen's list order; variants outside the case layers are left out.
std::vector<CaseConstruct> CaseConstructs(const ScreenScene& scene);
// The same of the screen proper or of its help screen.
std::vector<CaseConstruct> CaseConstructs(const std::vector<SceneObject>& objects, bool help);
// The case layers the constructs switch to: the only ones whose objects the generator writes.
std::uint32_t SwitchedCaseLayers(const std::vector<CaseConstruct>& constructs);

// What the terminal shows: the bitmap, text and graphics layers and, of each construct, the
// first variant whose layer is in `chosen`, else the first whose layer is in `shown`, else its
// first variant. Case layers no construct switches to never show on the terminal.
std::uint32_t TerminalLayers(const std::vector<CaseConstruct>& constructs, std::uint32_t chosen,
                             std::uint32_t shown);

// A variant asked for as LAYER=VARIANT: LAYER names the construct by one of its case layers
// (3..30) or by its control variable, VARIANT is a variant's constant (letter case ignored) or,
// when no constant is alike, its position from 1.
struct CaseChoice {
    std::string construct;
    std::string variant;
};

// The failure when `text` is no LAYER=VARIANT or its layer number is no case layer.
std::optional<std::string> ParseCaseChoice(std::string_view text, CaseChoice& choice);

// The construct a choice names; -1 for none.
int FindConstruct(const std::vector<CaseConstruct>& constructs, const CaseChoice& choice);
// The variant of the construct a choice names; -1 for none.
int FindVariant(const CaseConstruct& construct, const CaseChoice& choice);

// The terminal's picture enlarged: each LCD pixel a zoom × zoom block.
BmpImage ZoomedImage(const BmpImage& lcd, int zoom);

// The preview colours: ink and the LCD's background; outside the LCD the window's surface.
inline constexpr Colour kTerminalInk = Colour::Black;
inline constexpr Colour kTerminalPaper = Colour::White;
inline constexpr Colour kTerminalSurface = Colour::Silver;

// The window's client area as the terminal preview shows it from `scroll`: each LCD pixel a
// zoom × zoom block of ink or paper, the surface around the LCD.
void PaintTerminal(Raster& raster, const BmpImage& lcd, int zoom, Scroll scroll);

} // namespace panolcd
