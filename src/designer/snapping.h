#pragma once
// Where a dragged edge lands: on a guide line (an edge or centre of another object or of the LCD)
// within reach, else on the grid. One axis at a time, in window pixels; the designer feeds it
// the boxes of what is shown and draws the guide that won.

#include <optional>
#include <span>
#include <vector>

namespace panolcd {

// The grid's step in LCD pixels.
inline constexpr int kGridStepMin = 1;
inline constexpr int kGridStepMax = 32;
inline constexpr int kGridStepDefault = 8;
int ClampGridStep(int step);

// How far (window pixels, at every zoom) a guide pulls an edge.
inline constexpr int kGuideReach = 3;

// One axis of a box: begin inclusive, end exclusive.
struct Span {
    int begin = 0;
    int end = 0;
    int Centre() const { return begin + (end - begin) / 2; }
    Span Shifted(int by) const { return {begin + by, end + by}; }
};

// What of a dragged span follows the mouse: all of it (a move) or one edge (a resize).
enum class DragEdges { Whole, Begin, End };

// The begin, centre and end of each span: the lines others snap to.
std::vector<int> GuideLines(std::span<const Span> spans);

struct Snap {
    int delta = 0; // to add to the dragged edges
    int line = 0;  // the guide line reached
};

// The nearest guide line within `reach` of the dragged lines (begin, centre and end of a whole
// span; one edge of a resize); the first line wins a tie. None when nothing is near.
std::optional<Snap> SnapToGuides(Span dragged, DragEdges edges, std::span<const int> lines,
                                 int reach = kGuideReach);

// The delta that puts `value` on the nearest line of a grid of `step` pixels through `origin`
// (halfway rounds up). 0 for a step below 1.
int SnapToGrid(int value, int step, int origin);

// How far a span may move, limited to `wanted`, without leaving `area` further than it already
// does: a span inside stays inside, one beyond an edge never moves further out.
int KeepInside(Span span, Span area, int wanted);

} // namespace panolcd
