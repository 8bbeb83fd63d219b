#pragma once
// The marks the design window lays over objects that will not reach the terminal as drawn: an
// object the include file leaves out (one on a layer the generator does not write it from, a
// further Wait, EditEnter or OnKey object), and an object that reaches beyond the LCD. They are the
// window's only: the LCD picture (PaintLcd, the rendered .bmp) never shows them.

#include "designer/lcdobject.h"
#include "designer/raster.h"
#include "project/lcdbitmap.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace panolcd {

class ScreenScene;
struct SceneObject;

inline constexpr std::uint8_t kMarkLeftOut = 0x1; // not written into the include file
inline constexpr std::uint8_t kMarkOffLcd = 0x2;  // partly or wholly beyond the LCD

// The marks of the objects that have any (objects in list order, as the generator reads them).
std::unordered_map<const TLCDObject*, std::uint8_t>
MarkedObjects(const std::vector<SceneObject>& objects, Scroll scroll, LcdSize lcd);

// Some LCD pixel of what the object draws (its reference box) lies outside the LCD.
bool OutsideLcd(const TLCDObject& object, Scroll scroll, LcdSize lcd);

// Hatches an object's frame `rect` in the raster: a left-out object all over with red strokes
// rising to the right, one beyond the LCD with magenta strokes falling to the right where the
// frame lies outside the LCD (a damaged object over the whole window leaves the LCD readable).
// A stroke is z pixels wide every 4z, so it reads alike at every zoom, and the strokes stay put
// on the LCD while the window scrolls.
void PaintMarks(Raster& raster, const LcdRect& rect, std::uint8_t marks, Scroll scroll, int zoom,
                LcdSize lcd);

// The marks of the window's selection (the selected objects shown), together.
std::uint8_t SelectionMarks(const ScreenScene& scene);

// The status line's words for marks, each after " | " (Windows-1250).
std::string MarkNotes(std::uint8_t marks);

} // namespace panolcd
