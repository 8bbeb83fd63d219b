/*
 * Provides the one-axis arithmetic of dragging in the designer: clamping the grid step, guide
 * lines from spans, the nearest guide, the grid delta and limits on moves. The functions keep no
 * state.
 */
#include "designer/snapping.h"

#include <algorithm>
#include <cstdlib>

namespace panolcd {

int ClampGridStep(int step) {
    return std::clamp(step, kGridStepMin, kGridStepMax);
}

std::vector<int> GuideLines(std::span<const Span> spans) {
    std::vector<int> lines;
    lines.reserve(spans.size() * 3);
    for (const Span& s : spans) {
        lines.push_back(s.begin);
        lines.push_back(s.Centre());
        lines.push_back(s.end);
    }
    return lines;
}

std::optional<Snap> SnapToGuides(Span dragged, DragEdges edges, std::span<const int> lines,
                                 int reach) {
    int own[3] = {};
    int count = 0;
    if (edges == DragEdges::Whole) {
        own[count++] = dragged.begin;
        own[count++] = dragged.Centre();
        own[count++] = dragged.end;
    } else {
        own[count++] = edges == DragEdges::Begin ? dragged.begin : dragged.end;
    }
    std::optional<Snap> best;
    for (const int line : lines) {
        for (int i = 0; i < count; ++i) {
            const int delta = line - own[i];
            if (std::abs(delta) > reach)
                continue;
            // The strict comparison keeps the earlier line on a tie.
            if (!best || std::abs(delta) < std::abs(best->delta))
                best = Snap{delta, line};
        }
    }
    return best;
}

int SnapToGrid(int value, int step, int origin) {
    if (step < 1)
        return 0;
    // Floor modulo, so lines left of the origin are as near as those right of it.
    int offset = (value - origin) % step;
    if (offset < 0)
        offset += step;
    // With step 8 and origin 0, 13 gives +3, 11 gives −3, 12 gives +4 and −3 gives +3.
    return 2 * offset >= step ? step - offset : -offset;
}

int KeepInside(Span span, Span area, int wanted) {
    // A move is limited by the area edge it heads to: span 5..20 in 0..100 wanting −8 gets −5, and
    // a span already left of it gets 0.
    if (wanted < 0)
        return std::max(wanted, std::min(0, area.begin - span.begin));
    return std::min(wanted, std::max(0, area.end - span.end));
}

} // namespace panolcd
