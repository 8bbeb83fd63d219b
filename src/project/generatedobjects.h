#pragma once
// Which objects of a screen the generator writes into the include file, by kind and layer: the
// terminal view draws these and no others, and the design window marks the others.

#include <cstdint>

namespace panolcd {

// Texts, print statements and the edit fields: what a text layer holds.
bool IsPrintedKind(std::uint8_t kind);
// Points, lines, rectangles, circles and the graphs: what the graphics layer holds.
bool IsShapeKind(std::uint8_t kind);

// Whether the generator writes an object of `kind` on `layer` of a screen (or its help screen)
// whose case constructs switch to the case layers `switched`: printed objects on the text layer,
// shapes on the graphics layer, both and case bitmaps and OnKey objects on a switched case layer,
// OnKey objects also on the text layer; enumerations, case constructs, Wait and EditEnter objects
// on any layer. Of Wait, EditEnter and OnKey objects only the first is written (StatementRanks).
bool WrittenOnLayer(std::uint8_t kind, std::uint8_t layer, std::uint32_t switched);

} // namespace panolcd
