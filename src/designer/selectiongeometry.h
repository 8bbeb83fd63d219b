#pragma once
// Where the alignment and size commands put a selection of objects: reference rectangles (a
// point's pixel, a circle's square), the alignment modes and the size modes, every position and
// size on the zoom grid.

#include "designer/lcdobject.h"

#include <vector>

namespace panolcd {

// The window pixels of what an object draws on the LCD: a point's pixel, a circle's square, the
// inner area of its frame for the others.
LcdRect ReferenceBoxOf(const TLCDObject& object);

// Horizontal then vertical mode: 1 first edges together, 2 centres to the middle object's, 3 far
// edges together, 4 spread between the first and the last, 5 centred on the LCD as shown.
void AlignObjects(const std::vector<TLCDObject*>& objects, int horizontal, int vertical, int zoom,
                  Scroll scroll);
// Width then height mode: 1 the smallest, 2 the largest, 3 the given size in LCD pixels.
void SizeObjects(const std::vector<TLCDObject*>& objects, int widthMode, int heightMode, int width,
                 int height, int zoom, Scroll scroll);

} // namespace panolcd
