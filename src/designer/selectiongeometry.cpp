/*
 * Computes where the alignment and size commands put a selection of designer objects. ReferenceOf
 * gives the rectangle an object is aligned by, and PlaceAt moves a frame so that this rectangle
 * starts at a target on the zoom step. AlignObjects applies one mode along the horizontal axis and
 * then one along the vertical. It does so through per-axis start, size and place helpers that read
 * each frame afresh, so the vertical pass sees the horizontal pass's moves. SizeObjects runs its
 * width and height modes the same way, and ReferenceBoxOf separately reports the drawn box in
 * window pixels.
 */
#include "designer/selectiongeometry.h"

#include "designer/graphicobjects.h"
#include "designer/textobjects.h"
#include "project/projectcontext.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace panolcd {
namespace {

// The reference rectangle of an object for alignment: a point's pixel, a circle's square.
struct Reference {
    int left, top, width, height;
};

// A text drawn in a font the designer can measure takes the font's size whatever its frame says:
// a size given to it would not outlive the screen's next reload.
bool SizedByFont(const TLCDObject& object) {
    const auto* text = dynamic_cast<const TLCDTextObj*>(&object);
    return text != nullptr && text->Font().Measurable();
}

// A point aligns by its pixel just inside the margin, with no size: frame left 10 and margin 2
// give left 12, width 0. A circle aligns by the square of its smaller side at the frame corner, so
// a 20 × 14 frame gives 14 × 14.
Reference ReferenceOf(const TLCDObject& object) {
    const Frame f = object.Bounds();
    const int m = object.Metrics().margin;
    if (object.Kind == kObjPoint)
        return {f.left + m, f.top + m, 0, 0};
    if (object.Kind == kObjCircle) {
        const int s = std::min(f.width, f.height);
        return {f.left, f.top, s, s};
    }
    return {f.left, f.top, f.width, f.height};
}

// Moves an object so that its reference rectangle starts at (left, top), on the zoom grid.
void PlaceAt(TLCDObject& object, std::optional<int> left, std::optional<int> top, bool square) {
    const int z = object.Zoom();
    Frame f = object.Bounds();
    const int m = object.Metrics().margin;
    // A point's reference lies a margin inside its frame, so the frame goes a margin before the
    // target; this inverts ReferenceOf.
    const int offset = object.Kind == kObjPoint ? m : 0;
    if (left)
        f.left = FloorToStep(*left - offset, z);
    if (top)
        f.top = FloorToStep(*top - offset, z);
    if (square && object.Kind == kObjCircle) {
        const int s = FloorToStep(std::min(f.width, f.height), z);
        f.width = f.height = s;
    }
    object.SetBounds(f);
}

} // namespace

// Unlike ReferenceOf, the margin is taken off. A point is one LCD pixel from the margin inside:
// left 10, margin 2 and zoom 3 give 12..15. A circle's side is its smaller side less both margins,
// so 20 × 14 with margin 2 gives 10.
LcdRect ReferenceBoxOf(const TLCDObject& object) {
    // In 64 bits: damaged records may place objects anywhere in the int range.
    const Frame f = object.Bounds();
    const std::int64_t m = object.Metrics().margin;
    const std::int64_t left = std::int64_t{f.left} + m;
    const std::int64_t top = std::int64_t{f.top} + m;
    std::int64_t right = std::int64_t{f.left} + f.width - m;
    std::int64_t bottom = std::int64_t{f.top} + f.height - m;
    if (object.Kind == kObjPoint) {
        right = left + object.Zoom();
        bottom = top + object.Zoom();
    } else if (object.Kind == kObjCircle) {
        // Clamped at 0 so a frame smaller than two margins gives an empty square, not an inverted
        // one.
        const std::int64_t side = std::max<std::int64_t>(0, std::min(f.width, f.height) - 2 * m);
        right = left + side;
        bottom = top + side;
    }
    return {SaturateToInt(left), SaturateToInt(top), SaturateToInt(right), SaturateToInt(bottom)};
}

void AlignObjects(const std::vector<TLCDObject*>& selected, int horizontal, int vertical, int zoom,
                  Scroll scroll) {
    if (selected.empty())
        return;
    // The middle of the project's terminal's LCD.
    const LcdSize lcd = ProjectCtx().lcdSize;
    // Halving comes before the zoom: width 128, zoom 2 and scroll 10 give 118, and width 127 gives
    // 126 less 10, so 116.
    const int lcdMiddleX = lcd.width / 2 * zoom - scroll.h;
    const int lcdMiddleY = lcd.height / 2 * zoom - scroll.v;
    // The first pass works on left and width, the second on top and height, each with its own
    // mode; an unknown mode leaves that axis alone.
    for (const bool across : {true, false}) {
        const int mode = across ? horizontal : vertical;
        const auto start = [&](const TLCDObject* o) {
            const Reference r = ReferenceOf(*o);
            return across ? r.left : r.top;
        };
        const auto size = [&](const TLCDObject* o) {
            const Reference r = ReferenceOf(*o);
            return across ? r.width : r.height;
        };
        const auto place = [&](TLCDObject* o, int at, bool square) {
            if (across)
                PlaceAt(*o, at, std::nullopt, square);
            else
                PlaceAt(*o, std::nullopt, at, square);
        };
        switch (mode) {
        case 1: {
            int least = start(selected.front());
            for (const TLCDObject* o : selected)
                least = std::min(least, start(o));
            for (TLCDObject* o : selected)
                place(o, least, false);
            break;
        }
        // Sorted by centre, the lower median is taken (index 1 of 3 or of 4). The stable sort
        // keeps selection order among equal centres. Centre 50 and size 21 put an object at 40.
        case 2: {
            std::vector<TLCDObject*> sorted = selected;
            std::stable_sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) {
                return start(a) + size(a) / 2 < start(b) + size(b) / 2;
            });
            const TLCDObject* middle = sorted[(sorted.size() - 1) / 2];
            const int centre = start(middle) + size(middle) / 2;
            for (TLCDObject* o : selected)
                place(o, centre - size(o) / 2, true);
            break;
        }
        case 3: {
            int most = start(selected.front()) + size(selected.front());
            for (const TLCDObject* o : selected)
                most = std::max(most, start(o) + size(o));
            for (TLCDObject* o : selected)
                place(o, most - size(o), true);
            break;
        }
        // The first and last by start stay put, and the step is rounded down once. First 0, last
        // 10 and four objects place the inner two at 3 and 6. With two objects nothing moves.
        case 4: {
            if (selected.size() < 2)
                break;
            std::vector<TLCDObject*> sorted = selected;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [&](auto* a, auto* b) { return start(a) < start(b); });
            const int first = start(sorted.front());
            const int last = start(sorted.back());
            const int n = static_cast<int>(sorted.size());
            for (int i = 1; i + 1 < n; ++i)
                place(sorted[static_cast<std::size_t>(i)], first + i * ((last - first) / (n - 1)),
                      false);
            break;
        }
        case 5:
            for (TLCDObject* o : selected)
                place(o, (across ? lcdMiddleX : lcdMiddleY) - size(o) / 2, true);
            break;
        default:
            break;
        }
    }
}

// Modes 1 and 2 take the smallest or largest extent in the selection, and mode 3 writes the given
// size through record coordinates.
void SizeObjects(const std::vector<TLCDObject*>& selected, int widthMode, int heightMode, int width,
                 int height, int zoom, Scroll scroll) {
    if (selected.empty())
        return;
    const int z = zoom;
    const Scroll s = scroll;
    for (const bool across : {true, false}) {
        const int mode = across ? widthMode : heightMode;
        const auto extent = [&](const TLCDObject* o) {
            const Frame f = o->Bounds();
            if (o->Kind == kObjCircle)
                return std::min(f.width, f.height);
            return across ? f.width : f.height;
        };
        if (mode == 1 || mode == 2) {
            int chosen = extent(selected.front());
            for (const TLCDObject* o : selected)
                chosen = mode == 1 ? std::min(chosen, extent(o)) : std::max(chosen, extent(o));
            chosen = FloorToStep(chosen, z);
            if (chosen <= 0)
                continue;
            for (TLCDObject* o : selected) {
                // Font-sized text is skipped: its frame follows its font and text.
                if (SizedByFont(*o))
                    continue;
                Frame f = o->Bounds();
                if (o->Kind == kObjCircle)
                    f.width = f.height = chosen;
                else if (across)
                    f.width = chosen;
                else
                    f.height = chosen;
                o->SetBounds(f);
            }
        } else if (mode == 3) {
            const int value = across ? width : height;
            for (TLCDObject* o : selected) {
                LcdCoords c = o->FrameToRecord(s, o->Bounds());
                const auto* shape = dynamic_cast<const TLCDVectGrObj*>(o);
                // X1 (Y1) on the frame's right (bottom) edge.
                const bool flipped =
                    shape != nullptr && (across ? shape->X1IsRight() : shape->Y1IsBottom());
                std::int32_t& first = across ? c.x1 : c.y1;
                std::int32_t& second = across ? c.x2 : c.y2;
                if (o->Kind == kObjCircle) {
                    // Only the width pass changes a circle, writing half the value into x2, so 20
                    // gives 10.
                    if (across)
                        c.x2 = value / 2;
                } else if (flipped && o->Kind == kObjPoint) {
                    // The point stays where it is; the far corner of its handle moves.
                    second = SaturateToInt(std::int64_t{first} - value);
                } else if (flipped) {
                    // The left (top) edge stays; the frame never inverts.
                    first = SaturateToInt(std::int64_t{second} + value);
                } else {
                    // Summed in 64 bits before narrowing so coordinates near the int limits do not
                    // overflow; x1 5 and width 12 give x2 17.
                    second = SaturateToInt(std::int64_t{first} + value);
                }
                o->PlaceAt(c, s);
            }
        }
    }
}

} // namespace panolcd
