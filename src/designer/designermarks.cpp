/*
 * Decides which screen objects get the left-out and off-LCD marks, and hatches those marks into
 * the design raster. MarkedObjects ranks the objects as statements, finds the case layers switched
 * on the screen proper and on the help screen, and combines both tests for each object.
 * SelectionMarks ORs together the marks of the visible selected objects for the status line, and
 * MarkNotes gives the words for them. OutsideLcd and PaintMarks both work in positions shifted by
 * the scroll, using floor division so that negative positions round down.
 */
#include "designer/designermarks.h"

#include "designer/screenscene.h"
#include "designer/selectiongeometry.h"
#include "designer/terminalview.h"
#include "project/generatedobjects.h"
#include "project/projectcontext.h"
#include "project/singlestatements.h"

#include <algorithm>

namespace panolcd {
namespace {

// C++ division truncates toward zero, and this rounds down instead, for a positive step. Example:
// -5 by 4 gives q = -1; -4 > -5, so the result is -2.
std::int64_t FloorDiv(std::int64_t value, std::int64_t step) {
    const std::int64_t q = value / step;
    return q * step > value ? q - 1 : q;
}

} // namespace

std::unordered_map<const TLCDObject*, std::uint8_t>
MarkedObjects(const std::vector<SceneObject>& objects, Scroll scroll, LcdSize lcd) {
    std::vector<ObjectPlace> places;
    places.reserve(objects.size());
    for (const SceneObject& entry : objects)
        places.push_back({entry.object->Kind, entry.object->Layer});
    // One rank per object, in the same order as objects, so ranks[i] belongs to objects[i].
    const std::vector<int> ranks = StatementRanks(places);
    // The case layers of the screen proper and of the help screen.
    const std::uint32_t switched[] = {SwitchedCaseLayers(CaseConstructs(objects, false)),
                                      SwitchedCaseLayers(CaseConstructs(objects, true))};
    std::unordered_map<const TLCDObject*, std::uint8_t> marked;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const TLCDObject& object = *objects[i].object;
        // An OnKey object goes into the screen proper's case variants wherever it lies.
        const bool help = object.OnHelpScreen() && object.Kind != kObjCmdOnKey;
        // A multi-selection frame is never left out by layer and never marked as off the LCD.
        const bool written = object.Kind == kObjMultiSelFrame ||
                             WrittenOnLayer(object.Kind, object.Layer, switched[help ? 1 : 0]);
        const std::uint8_t marks =
            (!written || LeftOutOfInclude(ranks[i]) ? kMarkLeftOut : 0) |
            (object.Kind != kObjMultiSelFrame && OutsideLcd(object, scroll, lcd) ? kMarkOffLcd : 0);
        if (marks != 0)
            marked[&object] = marks;
    }
    return marked;
}

bool OutsideLcd(const TLCDObject& object, Scroll scroll, LcdSize lcd) {
    const int z = object.Zoom();
    // A zoom below 1 would break the division, so such an object is never marked.
    if (z < 1)
        return false;
    // The LCD pixels of what the object draws: a point's pixel, not the frame around it.
    const LcdRect box = ReferenceBoxOf(object);
    // The box is in window pixels, the LCD pixels times z. Shifting by the scroll and dividing by
    // z gives LCD pixels. right and bottom are exclusive, hence the -1. Example: z 2, box 0..8,
    // scroll 0 gives pixels 0..3, which fit an LCD 4 wide.
    const std::int64_t x1 = FloorDiv(std::int64_t{box.left} + scroll.h, z);
    const std::int64_t y1 = FloorDiv(std::int64_t{box.top} + scroll.v, z);
    const std::int64_t x2 = FloorDiv(std::int64_t{box.right} + scroll.h, z) - 1;
    const std::int64_t y2 = FloorDiv(std::int64_t{box.bottom} + scroll.v, z) - 1;
    return x1 < 0 || y1 < 0 || x2 >= lcd.width || y2 >= lcd.height;
}

void PaintMarks(Raster& raster, const LcdRect& rect, std::uint8_t marks, Scroll scroll, int zoom,
                LcdSize lcd) {
    if (marks == 0 || zoom < 1)
        return;
    // The LCD's extent in window pixels, in 64 bits so that width times zoom cannot overflow an
    // int.
    const std::int64_t lcdRight = std::int64_t{lcd.width} * zoom;
    const std::int64_t lcdBottom = std::int64_t{lcd.height} * zoom;
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, raster.Width());
    const int bottom = std::min(rect.bottom, raster.Height());
    // Diagonal strokes z wide in a period of 4z. Where each pixel lies in the period of both
    // patterns is carried along the row rather than divided out at every pixel.
    const std::int64_t period = 4 * std::int64_t{zoom};
    // A remainder kept non-negative, because C++ % takes the sign of a negative dividend.
    const auto phase = [period](std::int64_t along) {
        return ((along % period) + period) % period;
    };
    for (int y = top; y < bottom; ++y) {
        const std::int64_t ay = std::int64_t{y} + scroll.v;
        // falling follows x - y and rising follows x + y. Each grows by one per pixel to the
        // right, so an increment with a wrap replaces a modulo at every pixel. Example: zoom 2
        // gives period 8, and a pixel is on a stroke while its phase is 0 or 1.
        std::int64_t falling = phase(std::int64_t{left} + scroll.h - ay);
        std::int64_t rising = phase(std::int64_t{left} + scroll.h + ay);
        for (int x = left; x < right; ++x) {
            const std::int64_t ax = std::int64_t{x} + scroll.h;
            const bool outside = ax < 0 || ay < 0 || ax >= lcdRight || ay >= lcdBottom;
            // Off-LCD strokes are tested first, so magenta wins where both stroke patterns meet
            // outside the LCD. Inside the LCD, a left-out object still gets its red strokes.
            if ((marks & kMarkOffLcd) != 0 && outside && falling < zoom)
                raster.Set(x, y, Colour::Magenta);
            else if ((marks & kMarkLeftOut) != 0 && rising < zoom)
                raster.Set(x, y, Colour::Red);
            if (++falling == period)
                falling = 0;
            if (++rising == period)
                rising = 0;
        }
    }
}

std::uint8_t SelectionMarks(const ScreenScene& scene) {
    const auto marked =
        MarkedObjects(scene.Objects(), scene.ScrollPosition(), ProjectCtx().lcdSize);
    std::uint8_t marks = 0;
    for (const auto& [object, mark] : marked) {
        // Hidden objects add nothing, even when selected.
        if (object->Visible && (object->StateFor(scene.Layers()) & kObjFlagSelected) != 0)
            marks |= mark;
    }
    return marks;
}

std::string MarkNotes(std::uint8_t marks) {
    std::string notes;
    // Left-out comes before off-LCD. No marks give an empty text.
    if ((marks & kMarkLeftOut) != 0)
        notes += " | negeneruje se";
    if ((marks & kMarkOffLcd) != 0)
        notes += " | mimo LCD";
    return notes;
}

} // namespace panolcd
