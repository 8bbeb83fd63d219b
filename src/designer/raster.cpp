/*
 * Holds window pixels as palette indices in row-major order and draws objects into them through
 * Painter. A Painter shifts an object's coordinates by the top-left of its bounds and clips to
 * those bounds intersected with the raster. Every fill goes through Fill64, which clips in 64-bit
 * arithmetic before touching pixels. That lets coordinates from damaged records reach any int
 * value without overflowing. Rectangles and lines are built from pen blocks z × z pixels wide;
 * text is handed to an optional GuiTextRenderer.
 */
#include "designer/raster.h"

#include "designer/lcddraw.h"
#include "designer/lcdobject.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace panolcd {

// Grey and any value not listed give mid grey.
Rgb RgbOf(Colour colour) {
    switch (colour) {
    case Colour::White:
        return {255, 255, 255};
    case Colour::Black:
        return {0, 0, 0};
    case Colour::Red:
        return {255, 0, 0};
    case Colour::Yellow:
        return {255, 255, 0};
    case Colour::Green:
        return {0, 255, 0};
    case Colour::DarkGreen:
        return {0, 128, 0};
    case Colour::Cyan:
        return {0, 255, 255};
    case Colour::Blue:
        return {0, 0, 255};
    case Colour::Silver:
        return {192, 192, 192};
    case Colour::Magenta:
        return {255, 0, 255};
    case Colour::Grey:
    default:
        return {128, 128, 128};
    }
}

// Negative sizes become 0, giving an empty raster.
Raster::Raster(int width, int height, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Index(fill)) {}

Colour Raster::At(int x, int y) const {
    // Reads outside the raster return white, so callers need not clip them.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Colour::White;
    // Row-major order: row y starts at y * width.
    return static_cast<Colour>(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void Raster::Set(int x, int y, Colour colour) {
    // Writes outside the raster are ignored.
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[static_cast<std::size_t>(y) * width_ + x] = Index(colour);
}

void Raster::Clear(Colour colour) {
    std::fill(pixels_.begin(), pixels_.end(), Index(colour));
}

// For example, bounds {-5,10,20,30} on a 16 × 16 raster give the offset (-5,10) and the clip
// {0,10,16,16}.
Painter::Painter(Raster& raster, const LcdRect& bounds, const GuiTextRenderer* text)
    : raster_(raster), dx_(bounds.left),
      dy_(bounds.top), clip_{std::max(bounds.left, 0), std::max(bounds.top, 0),
                             std::min(bounds.right, raster.Width()),
                             std::min(bounds.bottom, raster.Height())},
      text_(text) {}

void Painter::FillRect(const LcdRect& rect, std::uint8_t colour) {
    Fill64(rect.left, rect.top, rect.right, rect.bottom, colour);
}

// In 64 bits: an object's coordinates from a damaged record may lie anywhere in the int range.
// Cut at the clip on both sides before narrowing, so that what is left lies inside the raster;
// nullopt when nothing is.
std::optional<LcdRect> Painter::Clipped(std::int64_t left, std::int64_t top, std::int64_t right,
                                        std::int64_t bottom) const {
    const std::int64_t l = std::max<std::int64_t>(left + dx_, clip_.left);
    const std::int64_t t = std::max<std::int64_t>(top + dy_, clip_.top);
    const std::int64_t r = std::min<std::int64_t>(right + dx_, clip_.right);
    const std::int64_t b = std::min<std::int64_t>(bottom + dy_, clip_.bottom);
    // Nothing is left when the clipped rectangle is empty or inverted.
    if (l >= r || t >= b)
        return std::nullopt;
    // The casts keep their values: each bound lies between clip edges, which are ints.
    return LcdRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                   static_cast<int>(b)};
}

void Painter::Fill64(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                     std::uint8_t colour) {
    // Colour indices outside the palette paint nothing.
    if (colour >= Index(Colour::Count))
        return;
    const std::optional<LcdRect> area = Clipped(left, top, right, bottom);
    if (!area)
        return;
    for (int y = area->top; y < area->bottom; ++y)
        for (int x = area->left; x < area->right; ++x)
            raster_.Set(x, y, static_cast<Colour>(colour));
}

void Painter::InkBlock(int x, int y, int z) {
    // A z of 0 or less gives an empty area and paints nothing.
    Fill64(x, y, std::int64_t{x} + z, std::int64_t{y} + z, Index(Colour::Black));
}

LcdRect Painter::Reach() const {
    // An empty clip gives an empty reach.
    if (clip_.right <= clip_.left || clip_.bottom <= clip_.top)
        return {};
    // The clip is moved back into object coordinates by subtracting the offset.
    return {SaturateToInt(clip_.left - dx_), SaturateToInt(clip_.top - dy_),
            SaturateToInt(clip_.right - dx_), SaturateToInt(clip_.bottom - dy_)};
}

void Painter::Dot(int x, int y, Colour colour) {
    Fill64(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1, Index(colour));
}

void Painter::PenDot(std::int64_t x, std::int64_t y, const Pen& pen) {
    // A pen width below 1 is treated as 1.
    const int w = std::max(pen.width, 1);
    // For example, a 3-wide pen at (10,10) covers 9..11 on both axes.
    Fill64(x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w, Index(pen.colour));
}

void Painter::Rectangle(const LcdRect& rect, const Pen& pen, const Brush& brush) {
    // An empty rectangle gets neither a fill nor an outline.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The fill stops one pixel inside every edge, and the outline covers the border.
    if (!brush.clear)
        Fill64(std::int64_t{rect.left} + 1, std::int64_t{rect.top} + 1,
               std::int64_t{rect.right} - 1, std::int64_t{rect.bottom} - 1, Index(brush.colour));
    // Each side as the pen's blocks along it would paint it.
    const int w = std::max(pen.width, 1);
    // For example, rect {0,0,10,5} with w = 1 gives top (0,0)-(10,1), bottom (0,4)-(10,5), left
    // (0,0)-(1,5) and right (9,0)-(10,5): the sides on right-1 and bottom-1.
    const std::int64_t o = w / 2;
    const std::int64_t l = std::int64_t{rect.left} - o;
    const std::int64_t t = std::int64_t{rect.top} - o;
    const std::int64_t r = std::int64_t{rect.right} - 1 - o;
    const std::int64_t b = std::int64_t{rect.bottom} - 1 - o;
    const std::uint8_t colour = Index(pen.colour);
    Fill64(l, t, r + w, t + w, colour);
    Fill64(l, b, r + w, b + w, colour);
    Fill64(l, t, l + w, b + w, colour);
    Fill64(r, t, r + w, b + w, colour);
}

void Painter::Line(Point from, Point to, const Pen& pen) {
    // A line whose pen blocks all miss the clip is not walked: a damaged record's graph holds
    // thousands of lines a million pixels long, far outside the window.
    const std::int64_t o = std::max(pen.width, 1) / 2;
    const std::int64_t w = std::max(pen.width, 1);
    // The box spans every pen block the line could paint.
    if (!Clipped(std::int64_t{std::min(from.x, to.x)} - o, std::int64_t{std::min(from.y, to.y)} - o,
                 std::int64_t{std::max(from.x, to.x)} - o + w,
                 std::int64_t{std::max(from.y, to.y)} - o + w))
        return;
    // Each pixel of the thin line gets a pen block.
    WalkLine(from.x, from.y, to.x, to.y, [&](int x, int y) { PenDot(x, y, pen); });
}

void Painter::Polyline(std::initializer_list<Point> points, const Pen& pen) {
    const Point* previous = nullptr;
    // Consecutive points are joined; fewer than two points draw nothing.
    for (const Point& p : points) {
        if (previous != nullptr)
            Line(*previous, p, pen);
        // Elements of the initializer_list stay alive for the whole loop, so the pointer remains
        // valid.
        previous = &p;
    }
}

void Painter::Text(int x, int y, std::string_view text, Colour colour, const LcdRect* clip) {
    if (text_ == nullptr)
        return;
    // Without a given clip the painter's own clip is used; a given clip is in object coordinates
    // and is shifted and cut by Clipped.
    std::optional<LcdRect> area = clip_;
    if (clip != nullptr)
        area = Clipped(clip->left, clip->top, clip->right, clip->bottom);
    if (!area || area->right <= area->left || area->bottom <= area->top)
        return;
    const std::int64_t rx = std::int64_t{x} + dx_;
    const std::int64_t ry = std::int64_t{y} + dy_;
    // A text starting far outside (a damaged record) would not reach the raster anyway.
    constexpr std::int64_t kReach = 1 << 16;
    // Text runs right and down, so a start up to 65536 pixels left of or above the area may still
    // show, while a start at or beyond its right or bottom edge cannot.
    if (rx < area->left - kReach || ry < area->top - kReach || rx >= area->right ||
        ry >= area->bottom)
        return;
    // The casts keep their values, because rx and ry lie between the area's int edges and 65536
    // below them.
    text_->DrawText(raster_, *area, static_cast<int>(rx), static_cast<int>(ry), text, colour);
}

} // namespace panolcd
