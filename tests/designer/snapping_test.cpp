// The snapping geometry: which guide line wins within reach, the grid's nearest line on either
// side of its origin, and how far a span may go without leaving an area.

#include "designer/snapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace panolcd {
namespace {

TEST(Snapping, TheNearestGuideWithinReachWins) {
    // Another object spans 100..140 (centre 120); the LCD 0..240 (centre 120).
    const std::vector<Span> others{{100, 140}, {0, 240}};
    const std::vector<int> lines = GuideLines(others);
    EXPECT_EQ(lines, (std::vector<int>{100, 120, 140, 0, 120, 240}));
    struct Case {
        Span dragged;
        DragEdges edges;
        std::optional<int> delta;
        int line;
    };
    const Case cases[] = {
        {{143, 163}, DragEdges::Whole, -3, 140}, // left edge onto its right edge, at the reach
        {{144, 164}, DragEdges::Whole, std::nullopt, 0}, // one pixel beyond
        {{78, 98}, DragEdges::Whole, 2, 100},            // right edge onto its left edge
        {{109, 129}, DragEdges::Whole, 1, 120},          // centre 119 onto the centres
        {{2, 12}, DragEdges::Whole, -2, 0},              // onto the LCD's left edge
        {{50, 238}, DragEdges::End, 2, 240},             // a resize pulls only its edge
        {{98, 238}, DragEdges::End, 2, 240},             // ...the begin at 98 does not count
        {{98, 170}, DragEdges::Begin, 2, 100},
        {{30, 97}, DragEdges::Begin, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Snap> snap = SnapToGuides(c.dragged, c.edges, lines);
        ASSERT_EQ(snap.has_value(), c.delta.has_value()) << c.dragged.begin;
        if (snap) {
            EXPECT_EQ(snap->delta, *c.delta) << c.dragged.begin;
            EXPECT_EQ(snap->line, c.line) << c.dragged.begin;
            // The dragged line lands on the guide exactly.
            const Span moved = c.dragged.Shifted(snap->delta);
            EXPECT_TRUE(moved.begin == c.line || moved.end == c.line || moved.Centre() == c.line ||
                        c.edges == DragEdges::End)
                << c.dragged.begin;
        }
    }
    // A reach of 0 snaps only what is already there; no lines, no snap.
    EXPECT_FALSE(SnapToGuides({101, 130}, DragEdges::Whole, lines, 0));
    EXPECT_FALSE(SnapToGuides({101, 130}, DragEdges::Whole, {}));
}

TEST(Snapping, TheGridsNearestLineOnBothSidesOfItsOrigin) {
    struct Case {
        int value, step, origin, delta;
    };
    const Case cases[] = {
        {13, 8, 0, 3},    {11, 8, 0, -3},  {12, 8, 0, 4}, // halfway rounds up
        {-3, 8, 0, 3},    {-5, 8, 0, -3},                 // left of the origin
        {17, 16, -6, -7}, {19, 16, -6, 7},                // a scrolled origin
        {40, 1, 0, 0},    {41, 32, 0, -9},                // steps 1 and 32
        {5, 0, 0, 0},     {5, -4, 0, 0},                  // no grid
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToGrid(c.value, c.step, c.origin), c.delta)
            << c.value << " step " << c.step << " origin " << c.origin;
}

TEST(Snapping, SpansStayInsideAndNeverMoveFurtherOut) {
    const Span lcd{0, 240};
    struct Case {
        Span span;
        int wanted, allowed;
    };
    const Case cases[] = {
        {{10, 20}, -8, -8}, {{3, 20}, -8, -3},  {{-5, 20}, -8, 0},    {{-5, 20}, 8, 8},
        {{200, 236}, 8, 4}, {{200, 250}, 8, 0}, {{200, 250}, -8, -8}, {{0, 240}, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepInside(c.span, lcd, c.wanted), c.allowed) << c.span.begin << " " << c.wanted;
}

TEST(Snapping, GridStepsStayWithinOneToThirtyTwo) {
    for (const auto& [step, kept] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {8, 8}, {32, 32}, {33, 32}})
        EXPECT_EQ(ClampGridStep(step), kept);
}

} // namespace
} // namespace panolcd
