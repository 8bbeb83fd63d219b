/*
 * Loads, stores and paints the graphic objects of a screen record. The shared base reads the
 * record's parameter, options, symbols and text, and works out the inner area's size in LCD
 * pixels. The vector shapes convert between their window frame and the record's LCD coordinates.
 * They draw through one rasteriser, both as zoomed blocks in the window and onto the LCD picture.
 * The graphs paint a fixed preview, a sine curve or a half-filled bar, chosen by the parameter's
 * low byte.
 */
#include "designer/graphicobjects.h"

#include "designer/lcddraw.h"

#include <algorithm>
#include <cmath>

namespace panolcd {
namespace {

// Values of Style() for a graph: they choose how PaintCurve draws its samples.
constexpr std::uint8_t kGraphPoints = 0;
constexpr std::uint8_t kGraphLine = 1;
constexpr std::uint8_t kGraphBars = 2;
// Values of Style() for a bar: they choose which half of the inner area PaintBar fills; any other
// value draws no bar.
constexpr std::uint8_t kBarTop = 0;
constexpr std::uint8_t kBarBottom = 1;
constexpr std::uint8_t kBarLeft = 2;
constexpr std::uint8_t kBarRight = 3;

} // namespace

void TLCDGraphicBase::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                     Scroll scroll, bool skipGeometry) {
    // The base is told to skip geometry because placing a vector shape reads Options through
    // SouthWestToNorthEast. Placement therefore waits until Options is loaded below.
    TLCDObject::LoadFromRecord(record, look, scroll, true);
    const ObjectRecordView view(record);
    Parameter = view.Param();
    Options = view.Options();
    for (std::size_t i = 0; i < Symbols.size(); ++i)
        Symbols[i] = view.Sym(static_cast<ObjectRecordView::Symbol>(i));
    Text = view.ObjText();
    if (!skipGeometry)
        PlaceAt({view.X1(), view.Y1(), view.X2(), view.Y2()}, scroll);
}

void TLCDGraphicBase::StoreFields(ObjectFields& fields) const {
    fields.param = Parameter;
    fields.options = Options;
    fields.symbols = Symbols;
    fields.objText = Text;
}

int TLCDGraphicBase::LcdWidth() const {
    const LcdRect inner = InnerArea();
    // Zoom is taken as at least 1, so a zero zoom cannot divide by zero; example: an inner area 40
    // pixels wide at zoom 2 is 20 LCD pixels.
    return (inner.right - inner.left) / std::max(Zoom(), 1);
}

int TLCDGraphicBase::LcdHeight() const {
    const LcdRect inner = InnerArea();
    return (inner.bottom - inner.top) / std::max(Zoom(), 1);
}

LcdCoords TLCDVectGrObj::FrameToRecord(Scroll scroll, const Frame& f) const {
    if (Kind == kObjCircle) {
        // The frame holds 2R + 1 pixels across, the centre pixel in the middle; a frame resized
        // out of that shape holds the largest such circle from its top-left.
        const std::int64_t z = std::max(Zoom(), 1);
        const std::int64_t m = Metrics().margin;
        // Example: zoom 2, margin 10 and a 42 × 50 frame give across = min(22, 30) / 2 = 11 and r
        // = 5. The centre is the sixth inner pixel from the left and top, and RecordToFrame gives
        // back a 42 × 42 frame.
        const std::int64_t across =
            std::min(std::int64_t{f.width} - 2 * m, std::int64_t{f.height} - 2 * m) / z;
        const std::int64_t r = (across - 1) / 2;
        // The record holds the centre in X1, Y1, the radius in X2 and 0 in Y2.
        return {SaturateToInt((f.left + std::int64_t{scroll.h} + m) / z + r),
                SaturateToInt((f.top + std::int64_t{scroll.v} + m) / z + r), SaturateToInt(r), 0};
    }
    // The other kinds take x1, y1 as the inner area's top-left LCD pixel and x2, y2 as its
    // bottom-right one.
    const LcdCoords box = BaseFrameToRecord(scroll, f);
    if (!BoxedByCorners())
        return box;
    // The corner flags restore the record's order: with X1 on the right, x1 gets the right pixel
    // and x2 the left.
    return {x1Right_ ? box.x2 : box.x1, y1Bottom_ ? box.y2 : box.y1, x1Right_ ? box.x1 : box.x2,
            y1Bottom_ ? box.y1 : box.y2};
}

Frame TLCDVectGrObj::RecordToFrame(const LcdCoords& c, Scroll scroll) const {
    if (Kind == kObjCircle) {
        const std::int64_t z = Zoom();
        const std::int64_t m = Metrics().margin;
        const std::int64_t r = c.x2;
        const int side = SaturateToInt((2 * r + 1) * z + 2 * m);
        return {SaturateToInt((c.x1 - r) * z - scroll.h - m),
                SaturateToInt((c.y1 - r) * z - scroll.v - m), side, side};
    }
    // Other kinds pass through as they are. Corner shapes are first sorted into top-left and
    // bottom-right, since the record may name either corner first.
    if (!BoxedByCorners())
        return BaseRecordToFrame(c, scroll);
    return BaseRecordToFrame(
        {std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)},
        scroll);
}

void TLCDVectGrObj::PlaceAt(const LcdCoords& c, Scroll scroll) {
    // A vertical line keeps its direction flag for when it is widened.
    x1Right_ = c.x1 > c.x2 || (c.x1 == c.x2 && SouthWestToNorthEast());
    // Example: X1 = 10, X2 = 3 sets x1Right_. The frame still spans 3..10, and FrameToRecord
    // stores X1 = 10, X2 = 3 again.
    y1Bottom_ = c.y1 > c.y2;
    TLCDGraphicBase::PlaceAt(c, scroll);
}

void TLCDVectGrObj::DrawShape(LcdCanvas& canvas, const LcdCoords& c, Colour ink) const {
    switch (Kind) {
    case kObjPoint:
        LcdDot(canvas, c.x1, c.y1, ink);
        break;
    case kObjLine:
        LcdLine(canvas, c.x1, c.y1, c.x2, c.y2, ink);
        break;
    case kObjRectangle:
    case kObjFilledRect: {
        // A rectangle's size comes from the inner area rather than from X2, Y2, so it covers what
        // the frame shows; an empty inner area draws nothing.
        const int w = LcdWidth();
        const int h = LcdHeight();
        if (w <= 0 || h <= 0)
            return;
        const int left = std::min(c.x1, c.x2);
        const int top = std::min(c.y1, c.y2);
        // Right and bottom are exclusive: left + w is one past the last pixel.
        const LcdRect r{left, top, SaturateToInt(std::int64_t{left} + w),
                        SaturateToInt(std::int64_t{top} + h)};
        if (Kind == kObjRectangle)
            LcdFrame(canvas, r, ink);
        else
            canvas.FillRect(r, Index(ink));
        break;
    }
    case kObjCircle:
        // For a circle, X2 carries the radius.
        LcdCircle(canvas, c.x1, c.y1, c.x2, ink);
        break;
    default:
        break;
    }
}

void TLCDVectGrObj::PaintContent(Painter& painter) {
    const int m = Metrics().margin;
    const Frame b = Bounds();
    // The record's coordinates counted from the inner area's top-left, drawn as z × z blocks.
    const LcdCoords at = FrameToRecord({}, {-m, -m, b.width, b.height});
    // The zoomed canvas starts at the inner area's top-left, where the frame shifted by -m puts
    // LCD coordinate 0.
    ZoomedCanvas zoomed(painter, m, m, std::max(Zoom(), 1));
    // A locked shape is drawn silver. A filled rectangle takes the brush colour and the other
    // shapes take the pen colour.
    const Colour ink = Locked()                 ? Colour::Silver
                       : Kind == kObjFilledRect ? Look.brush.colour
                                                : Look.pen.colour;
    DrawShape(zoomed, at, ink);
}

void TLCDVectGrObj::PaintLcd(LcdCanvas& lcd, Scroll scroll) const {
    // On the LCD picture the shape is drawn in black at the record's own coordinates, scroll
    // included.
    DrawShape(lcd, FrameToRecord(scroll, Bounds()), Colour::Black);
}

int SampleOffset(int half, int count, int i) {
    // Spreads one sine period (6.28 for 2π) over count samples and truncates towards zero;
    // example: half 20, count 4, i 1 gives trunc(19.99…) = 19.
    return static_cast<int>(std::trunc(half * std::sin(6.28 / count * i)));
}

void TLCDGraphObj::PaintContent(Painter& painter) {
    const LcdRect inner = InnerArea();
    const int z = Zoom();
    // Graph, XY graph and any other kind get green, cyan and magenta frames; a locked object turns
    // both frame and ink silver.
    Colour pen = Kind == kObjGraph     ? Colour::Green
                 : Kind == kObjGraphXY ? Colour::Cyan
                                       : Colour::Magenta;
    const Colour ink = Locked() ? Colour::Silver : Colour::Black;
    if (Locked())
        pen = Colour::Silver;
    LcdRect plot = inner;
    // At zoom 2 the plot is inset by 1 at the left and top. At zoom 4 it is inset by 2 there and
    // by 1 at the right and bottom; other zooms use the inner area as it is.
    if (z == 2)
        plot = {inner.left + 1, inner.top + 1, inner.right, inner.bottom};
    else if (z == 4)
        plot = {inner.left + 2, inner.top + 2, inner.right - 1, inner.bottom - 1};
    painter.Rectangle(plot, Pen{pen, z}, Look.brush);
    if (Kind == kObjBar)
        PaintBar(painter, ink);
    else
        PaintCurve(painter, plot, ink);
}

void TLCDGraphObj::PaintCurve(Painter& painter, const LcdRect& plot, Colour ink) const {
    const int z = Zoom();
    const int w = plot.right - plot.left;
    const int half = (plot.bottom - plot.top) / 2;
    // There is about one sample per 3, 6 or 8 window pixels at zoom 1, 2 and any other zoom;
    // example: a 90-pixel plot at zoom 1 gives count 30 and step 3.
    const int count = z == 1 ? w / 3 : z == 2 ? w / 6 : w / 8;
    // A plot wider than any window comes from a damaged record: its frame is enough.
    constexpr int kWidest = 1 << 16;
    if (count < 1 || w > kWidest)
        return;
    const int step = w / count;
    // Lines and bars start at the plot's left edge, which lies inside the inner area's by z / 2.
    const int shift = Style() == kGraphPoints ? 0 : z / 2;
    const LcdRect inner = InnerArea();
    const int top = inner.top;
    // x counts from the inner area's left, not the plot's. y swings half the plot's height around
    // its middle, downwards first, since y grows down.
    const auto x = [&](int i) { return inner.left + step * i + shift; };
    const auto y = [&](int i) { return top + half + SampleOffset(half, count, i); };
    const Pen pen{ink, z};
    switch (Style()) {
    case kGraphPoints:
        // Points draw count + 1 samples, the last closing the period. Lines join those samples in
        // count segments, and bars draw count uprights from the plot's bottom row.
        for (int i = 0; i <= count; ++i)
            painter.Fill({x(i), y(i), x(i) + z, y(i) + z}, ink);
        break;
    case kGraphLine:
        for (int i = 0; i < count; ++i)
            painter.Line({x(i), y(i)}, {x(i + 1), y(i + 1)}, pen);
        break;
    case kGraphBars:
        for (int i = 0; i < count; ++i)
            painter.Line({x(i), plot.bottom - 1}, {x(i), y(i)}, pen);
        break;
    default:
        break;
    }
}

void TLCDGraphObj::PaintBar(Painter& painter, Colour ink) const {
    const int z = Zoom();
    // d and a inset the bar by half the zoom at the left and top, and f takes one more pixel off
    // the right and bottom at zoom 4. hh and hw are half of the remaining height and width.
    const int d = z / 2;
    const int a = d;
    const int f = z == 4 ? 1 : 0;
    const LcdRect inner = InnerArea();
    const int L = inner.left, T = inner.top, R = inner.right, B = inner.bottom;
    const int hh = (B - f - T - a) / 2;
    const int hw = (R - f - L - d) / 2;
    LcdRect bar;
    switch (Style()) {
    case kBarTop:
        // Example at zoom 1 with inner top 0 and bottom 40: hh = 20, so the top bar spans 0..20
        // and the bottom bar 20..40.
        bar = {L + d, T + a, R - f, T + hh - f};
        break;
    case kBarBottom:
        bar = {L + d, T + a + hh, R - f, B - f};
        break;
    case kBarLeft:
        bar = {L + d, T + a, L + hw - f, B - f};
        break;
    case kBarRight:
        bar = {L + d + hw, T + a, R - f, B - f};
        break;
    default:
        return;
    }
    painter.Rectangle(bar, Pen{ink, z}, Brush{false, ink});
}

} // namespace panolcd
