#include "designer/lcddraw.h"

#include "designer/lcdobject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace panolcd {
namespace {

// Products of two 33-bit coordinate differences need more than 64 bits.
__extension__ using Wide = __int128;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return a % b != 0 && a < 0 ? q - 1 : q;
}

// ceil(a / b) for b > 0.
std::int64_t CeilDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return static_cast<std::int64_t>(a % b != 0 && a > 0 ? q + 1 : q);
}

// The steps i in first..last (inclusive) of 0..n whose position from + s·i (s = ±1) lies in
// lo..hi-1; first > last when there are none.
struct Steps {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

Steps StepsWithin(std::int64_t from, int s, std::int64_t n, std::int64_t lo, std::int64_t hi) {
    const std::int64_t a = s > 0 ? lo - from : from - (hi - 1);
    const std::int64_t b = s > 0 ? hi - 1 - from : from - lo;
    return {std::max<std::int64_t>(a, 0), std::min(b, n)};
}

bool Within(const LcdRect& r, std::int64_t x, std::int64_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::int64_t FloorSqrt(std::int64_t c) {
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(c)));
    while (s > 0 && s * s > c)
        --s;
    while ((s + 1) * (s + 1) <= c)
        ++s;
    return s;
}

} // namespace

int ZoomedCanvas::X(std::int64_t x) const {
    return SaturateToInt(originX_ + x * zoom_);
}

int ZoomedCanvas::Y(std::int64_t y) const {
    return SaturateToInt(originY_ + y * zoom_);
}

void ZoomedCanvas::FillRect(const LcdRect& rect, std::uint8_t colour) {
    target_.FillRect({X(rect.left), Y(rect.top), X(rect.right), Y(rect.bottom)}, colour);
}

LcdRect ZoomedCanvas::Reach() const {
    const LcdRect t = target_.Reach();
    if (t.right <= t.left || t.bottom <= t.top || zoom_ <= 0)
        return {};
    const std::int64_t z = zoom_;
    return {SaturateToInt(FloorDiv(t.left - originX_, z)),
            SaturateToInt(FloorDiv(t.top - originY_, z)),
            SaturateToInt(FloorDiv(std::int64_t{t.right} - 1 - originX_, z) + 1),
            SaturateToInt(FloorDiv(std::int64_t{t.bottom} - 1 - originY_, z) + 1)};
}

void ZoomedCanvas::InkBlock(int x, int y, int z) {
    target_.FillRect({X(x), Y(y), X(std::int64_t{x} + z), Y(std::int64_t{y} + z)},
                     Index(Colour::Black));
}

void LcdDot(LcdCanvas& canvas, int x, int y, Colour colour) {
    canvas.FillRect({x, y, SaturateToInt(std::int64_t{x} + 1), SaturateToInt(std::int64_t{y} + 1)},
                    Index(colour));
}

void LcdLine(LcdCanvas& canvas, int x0, int y0, int x1, int y1, Colour colour) {
    const LcdRect reach = canvas.Reach();
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0);
    const std::int64_t dy = std::abs(std::int64_t{y1} - y0);
    const int sx = x1 < x0 ? -1 : 1;
    const int sy = y1 < y0 ? -1 : 1;
    const bool alongX = dx >= dy;
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const Steps steps = alongX ? StepsWithin(x0, sx, major, reach.left, reach.right)
                               : StepsWithin(y0, sy, major, reach.top, reach.bottom);
    for (std::int64_t i = steps.first; i <= steps.last; ++i) {
        // The other axis at step i: i·minor/major rounded, a tie towards the first end; the
        // same pixel the error term of the stepwise algorithm arrives at.
        const std::int64_t k =
            major == 0 ? 0 : CeilDiv(Wide{2} * i * minor - major, Wide{2} * major);
        const std::int64_t x = std::int64_t{x0} + sx * (alongX ? i : k);
        const std::int64_t y = std::int64_t{y0} + sy * (alongX ? k : i);
        if (Within(reach, x, y))
            LcdDot(canvas, static_cast<int>(x), static_cast<int>(y), colour);
    }
}

void LcdCircle(LcdCanvas& canvas, int cx, int cy, int r, Colour colour) {
    if (r < 0)
        return;
    const LcdRect reach = canvas.Reach();
    const std::int64_t rr = std::int64_t{r} * r;
    // Step y of the first octant puts (x, y) with x the largest whose left neighbour's midpoint
    // lies inside the circle, (x - 1/2)² + y² < r², and its seven mirror images; the octant
    // ends where x falls below y. Each image has cx ± y or cy ± y as one coordinate, so only
    // the steps that put one of those inside the reach are worked out.
    const auto step = [&](std::int64_t y) {
        std::int64_t x = r;
        if (y > 0) {
            const std::int64_t c = rr - y * y;
            if (c <= 0)
                return;
            const std::int64_t s = FloorSqrt(c);
            x = s * (s + 1) < c ? s + 1 : s;
        }
        if (x < y)
            return;
        const std::int64_t px[] = {cx + x, cx - x, cx + y, cx - y};
        const std::int64_t py[] = {cy + y, cy - y, cy + x, cy - x};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const std::int64_t points[2][2] = {{px[i], py[j]}, {px[2 + i], py[2 + j]}};
                for (const auto& p : points)
                    if (Within(reach, p[0], p[1]))
                        LcdDot(canvas, static_cast<int>(p[0]), static_cast<int>(p[1]), colour);
            }
    };
    const Steps ranges[] = {StepsWithin(cx, 1, r, reach.left, reach.right),
                            StepsWithin(cx, -1, r, reach.left, reach.right),
                            StepsWithin(cy, 1, r, reach.top, reach.bottom),
                            StepsWithin(cy, -1, r, reach.top, reach.bottom)};
    for (const Steps& range : ranges)
        for (std::int64_t y = range.first; y <= range.last; ++y)
            step(y);
}

void LcdFrame(LcdCanvas& canvas, const LcdRect& r, Colour colour) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const std::uint8_t c = Index(colour);
    canvas.FillRect({r.left, r.top, r.right, r.top + 1}, c);
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

} // namespace panolcd
