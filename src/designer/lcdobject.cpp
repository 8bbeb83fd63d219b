/*
 * Implements the base design object: a frame in window pixels at a zoom, with a margin of hit
 * areas around an inner area that stands for the record's LCD pixels. It also holds the flags,
 * layer and look read from a screen record. Loading places the frame from the record's
 * coordinates, and storing converts it back through the virtual FrameToRecord. A press picks a
 * handle or the inner area, moves drag or resize the frame, and release snaps it to whole LCD
 * pixels. Painting draws selection marks and then PaintContent, and a stack, when set, orders the
 * objects and receives repaint requests.
 */
#include "designer/lcdobject.h"

#include "common/format.h"
#include "designer/objectkinds.h"
#include "designer/objectstack.h"

#include <algorithm>
#include <limits>

namespace panolcd {
namespace {

// A frame's size as hit areas and painting use it: a damaged record's negative or enormous size
// gives no area or a bounded one.
int SaneSize(int size) {
    // Clamped to 0..2^24: a negative size gives empty areas, and an enormous one stays far from
    // int overflow when added to a position.
    return std::clamp(size, 0, 1 << 24);
}

// Indexed by HitTest's result: arrows for no area and for the inner area, then resize cursors for
// the handles from top-left clockwise, with opposite corners sharing a diagonal.
constexpr Cursor kAreaCursors[kAreaCount] = {
    Cursor::Arrow,  Cursor::Arrow,    Cursor::SizeNwSe, Cursor::SizeNS,   Cursor::SizeNeSw,
    Cursor::SizeWE, Cursor::SizeNwSe, Cursor::SizeNS,   Cursor::SizeNeSw, Cursor::SizeWE,
};

LcdRect Inset(const LcdRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

// Clamps a 64-bit result into int; used wherever position plus size, or a zoom product, might
// overflow.
int SaturateToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Rounds down to a multiple of step, towards minus infinity; example: 7 step 4 gives 4, and -7
// gives -8. A step of 1 or less returns the value unchanged.
int FloorToStep(int value, int step) {
    if (step <= 1)
        return value;
    const int q = value / step;
    return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}

// Each size doubles from zoom 1 to 2 and from 2 to 4; any other zoom gets default metrics.
ZoomMetrics MetricsOf(int zoom) {
    switch (zoom) {
    case 1:
        return {5, 2, 11};
    case 2:
        return {10, 5, 22};
    case 4:
        return {20, 10, 44};
    default:
        return {};
    }
}

TLCDObject::TLCDObject(int zoom) : zoom_(zoom) {
    // A new object is 60 LCD pixels square at the origin, scaled by the zoom.
    bounds_ = {0, 0, 60 * zoom, 60 * zoom};
    Look = LookOfKind(0);
}

TLCDObject::~TLCDObject() {
    // Leaves its stack, if it is on one, before it is destroyed.
    if (stack_ != nullptr)
        stack_->Remove(*this);
}

void TLCDObject::SetBounds(const Frame& frame) {
    bounds_ = frame;
    Repaint();
}

LcdRect TLCDObject::WindowRect() const {
    // Saturating keeps the right and bottom edges in range when a damaged record gives a huge
    // size.
    return {bounds_.left, bounds_.top, SaturateToInt(std::int64_t{bounds_.left} + bounds_.width),
            SaturateToInt(std::int64_t{bounds_.top} + bounds_.height)};
}

std::array<LcdRect, kAreaCount> TLCDObject::Areas() const {
    // Areas lie in the frame's own coordinates. Index 0 (no area) stays empty, 1 is the inner
    // area, and 2..9 are m × m handles from top-left clockwise; example: a 60 × 60 frame with m =
    // 5 has inner 5..55 and the top handle at 27..32.
    const int m = Metrics().margin;
    const int w = SaneSize(bounds_.width);
    const int h = SaneSize(bounds_.height);
    std::array<LcdRect, kAreaCount> areas{};
    areas[1] = {m, m, w - m, h - m};
    areas[2] = {0, 0, m, m};
    areas[3] = {(w - m) / 2, 0, (w + m) / 2, m};
    areas[4] = {w - m, 0, w, m};
    areas[5] = {w - m, (h - m) / 2, w, (h + m) / 2};
    areas[6] = {w - m, h - m, w, h};
    areas[7] = {(w - m) / 2, h - m, (w + m) / 2, h};
    areas[8] = {0, h - m, m, h};
    areas[9] = {0, (h - m) / 2, m, (h + m) / 2};
    return areas;
}

LcdRect TLCDObject::InnerArea() const {
    const LcdRect inner = Areas()[kAreaInner];
    // A frame narrower or lower than two margins gives an empty area at the inner corner instead
    // of a reversed one; example: width 8 and m 5 give left 5, right 5.
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return {inner.left, inner.top, inner.left, inner.top};
    return inner;
}

int TLCDObject::HitTest(int x, int y) const {
    // The multi-selection frame is never hit.
    if (Kind == kObjMultiSelFrame)
        return kAreaNone;
    const auto areas = Areas();
    // The inner area is tried before the handles, so where a small frame makes them overlap the
    // inner area wins. A point in the margin between handles hits nothing.
    for (int i = kAreaInner; i < kAreaCount; ++i) {
        if (areas[static_cast<std::size_t>(i)].Contains(x, y))
            return i;
    }
    return kAreaNone;
}

bool TLCDObject::Hits(int x, int y) {
    if (!HitsOnlyInk())
        return true;
    // The handles of a selected, enabled object always hit, though they hold no ink.
    if (Selected() && Enabled && HitTest(x, y) > kAreaInner)
        return true;
    // What the shape draws around the point, painted into a raster of the tolerance square.
    constexpr int kSide = 2 * kInkTolerance + 1;
    Raster around(kSide, kSide, Colour::White);
    // The painter's origin puts frame point (x, y) at the raster's centre, so any non-white pixel
    // drawn within the tolerance of the point counts as a hit.
    const std::int64_t left = std::int64_t{kInkTolerance} - x;
    const std::int64_t top = std::int64_t{kInkTolerance} - y;
    Painter painter(around, {SaturateToInt(left), SaturateToInt(top),
                             SaturateToInt(left + SaneSize(bounds_.width)),
                             SaturateToInt(top + SaneSize(bounds_.height))});
    PaintContent(painter);
    for (int ry = 0; ry < kSide; ++ry)
        for (int rx = 0; rx < kSide; ++rx)
            if (around.At(rx, ry) != Colour::White)
                return true;
    return false;
}

Cursor TLCDObject::CursorAt(int x, int y) const {
    return kAreaCursors[HitTest(x, y)];
}

int TLCDObject::State() const {
    // A hidden object reports 0 and a locked one 2, whatever the flags; otherwise the flags are
    // returned as they are, selection bit included.
    if (!Visible)
        return 0;
    if (Locked())
        return 2;
    return Flags;
}

void TLCDObject::SetFlags(std::uint8_t set, std::uint8_t clear) {
    // Clear is applied after set, so a bit named in both ends up cleared.
    Flags = static_cast<std::uint8_t>((Flags | set) & ~clear);
}

void TLCDObject::Select() {
    SetFlags(kObjFlagSelected, 0);
    // Enabled is recomputed from the lock on every selection change.
    Enabled = !Locked();
    Repaint();
}

void TLCDObject::Deselect() {
    SetFlags(0, kObjFlagSelected);
    Enabled = !Locked();
    Repaint();
}

void TLCDObject::Lock() {
    SetFlags(kObjFlagLocked, 0);
    Enabled = false;
    Repaint();
}

void TLCDObject::Unlock() {
    SetFlags(0, kObjFlagLocked);
    Enabled = true;
    Repaint();
}

bool TLCDObject::IsShownFor(std::uint32_t layers, bool helpMode) const {
    // Layers above 31 are never shown, which also keeps the shift within 32 bits; the object's
    // help-screen flag must match the mode.
    return Layer < 32 && (layers & (std::uint32_t{1} << Layer)) != 0 && OnHelpScreen() == helpMode;
}

int TLCDObject::StateFor(std::uint32_t layers) const {
    // This is the same layer test without the help-mode check; an object on none of the given
    // layers reports 0.
    return Layer < 32 && (layers & (std::uint32_t{1} << Layer)) != 0 ? State() : 0;
}

void TLCDObject::ApplyLayers(std::uint32_t layers, bool helpMode) {
    // A hidden object loses its selection, and its Enabled stays as it was until it is shown
    // again.
    Visible = IsShownFor(layers, helpMode);
    if (Visible)
        Enabled = !Locked();
    else
        SetFlags(0, kObjFlagSelected);
}

void TLCDObject::SetZoom(Scroll scroll, int zoom) {
    // Only a positive, changed zoom rescales. Positions scale about the scroll origin, so design
    // position h + left keeps its place in the design.
    if (zoom == zoom_ || zoom <= 0 || zoom_ <= 0)
        return;
    const std::int64_t h = scroll.h;
    const std::int64_t v = scroll.v;
    const Frame b = bounds_;
    if (zoom > zoom_) {
        // The ratio is an integer division of the zooms; example: zoom 1 to 2 with h = 10 and left
        // = 5 gives 2 × 15 − 10 = 20. Zooming out divides, truncating toward zero.
        const std::int64_t f = zoom / zoom_;
        bounds_ = {SaturateToInt(f * (h + b.left) - h), SaturateToInt(f * (v + b.top) - v),
                   SaturateToInt(f * b.width), SaturateToInt(f * b.height)};
    } else {
        const std::int64_t f = zoom_ / zoom;
        bounds_ = {SaturateToInt((h + b.left) / f - h), SaturateToInt((v + b.top) / f - v),
                   SaturateToInt(b.width / f), SaturateToInt(b.height / f)};
    }
    zoom_ = zoom;
    Repaint();
}

void TLCDObject::SavePosition() {
    savedLeft_ = bounds_.left;
    savedTop_ = bounds_.top;
}

// Moves relative to the position SavePosition last took, not the current one, so repeated calls
// during a drag do not accumulate.
void TLCDObject::MoveFromSaved(int dx, int dy) {
    SetBounds({SaturateToInt(std::int64_t{savedLeft_} + dx),
               SaturateToInt(std::int64_t{savedTop_} + dy), bounds_.width, bounds_.height});
}

void TLCDObject::BringToFront() {
    if (stack_ != nullptr)
        stack_->BringToFront(*this);
}

void TLCDObject::SendToBack() {
    if (stack_ != nullptr)
        stack_->SendToBack(*this);
}

void TLCDObject::Repaint() const {
    if (stack_ != nullptr)
        stack_->Invalidate(*this);
}

LcdCoords TLCDObject::BaseFrameToRecord(Scroll scroll, const Frame& frame) const {
    // The record's coordinates are the inner area's first and last LCD pixels, inclusive: a margin
    // comes off each side and the result is divided by the zoom. Example: zoom 2, margin 10, left
    // 0, width 42 and no scroll give x1 = 5 and x2 = 15.
    const std::int64_t z = std::max(zoom_, 1);
    const std::int64_t m = Metrics().margin;
    const std::int64_t left = frame.left;
    const std::int64_t top = frame.top;
    return {SaturateToInt((left + scroll.h + m) / z), SaturateToInt((top + scroll.v + m) / z),
            SaturateToInt((left + frame.width + scroll.h - m) / z - 1),
            SaturateToInt((top + frame.height + scroll.v - m) / z - 1)};
}

Frame TLCDObject::BaseRecordToFrame(const LcdCoords& c, Scroll scroll) const {
    const std::int64_t z = zoom_;
    const std::int64_t m = Metrics().margin;
    // Inverse of BaseFrameToRecord: x2 − x1 + 1 pixels of zoom width, plus a margin on each side;
    // 5..15 at zoom 2, margin 10 gives left 0, width 42.
    return {SaturateToInt(c.x1 * z - scroll.h - m), SaturateToInt(c.y1 * z - scroll.v - m),
            SaturateToInt((std::int64_t{c.x2} - c.x1 + 1) * z + 2 * m),
            SaturateToInt((std::int64_t{c.y2} - c.y1 + 1) * z + 2 * m)};
}

LcdCoords TLCDObject::FrameToRecord(Scroll scroll, const Frame& frame) const {
    return BaseFrameToRecord(scroll, frame);
}

Frame TLCDObject::RecordToFrame(const LcdCoords& coords, Scroll scroll) const {
    return BaseRecordToFrame(coords, scroll);
}

void TLCDObject::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                Scroll scroll, bool skipGeometry) {
    const ObjectRecordView view(record);
    Kind = view.Kind();
    Layer = view.Layer();
    // Selection lives in memory only: a record stored elsewhere with the bit set is not selected.
    Flags = static_cast<std::uint8_t>(view.Flags() & ~kObjFlagSelected);
    if (!skipGeometry)
        PlaceAt({view.X1(), view.Y1(), view.X2(), view.Y2()}, scroll);
    // Look is set after placement, and it comes from the caller rather than the record.
    Look = look;
}

void TLCDObject::StoreToRecord(std::span<std::uint8_t> record, Scroll scroll) const {
    // Starts from the record's own fields, so anything this class does not hold survives;
    // StoreFields then adds the subclass's fields.
    ObjectFields fields = LoadObjectFields(record);
    fields.kind = Kind;
    fields.layer = Layer;
    fields.flags = static_cast<std::uint8_t>(Flags & ~kObjFlagSelected);
    // Coordinates go through the virtual FrameToRecord, so each shape stores its own form, such as
    // a circle's centre and radius.
    const LcdCoords c = FrameToRecord(scroll, bounds_);
    fields.x1 = c.x1;
    fields.y1 = c.y1;
    fields.x2 = c.x2;
    fields.y2 = c.y2;
    StoreFields(fields);
    StoreObjectFields(record, fields);
}

void TLCDObject::Paint(Painter& painter) {
    // Selection marks are drawn only when State reports the selected bit, so a hidden object shows
    // none.
    if ((State() & kObjFlagSelected) != 0) {
        const ZoomMetrics metrics = Metrics();
        const LcdRect whole{0, 0, SaneSize(bounds_.width), SaneSize(bounds_.height)};
        const Brush clear{true, Colour::White};
        if (Kind == kObjMultiSelFrame) {
            // The multi-selection frame draws two blue outlines, outer and inset, and no handles.
            painter.Rectangle(whole, Pen{Colour::Blue, 1}, clear);
            painter.Rectangle(Inset(whole, metrics.inset), Pen{Colour::Blue, 1}, clear);
        } else {
            painter.Rectangle(Inset(whole, metrics.inset), Pen{Colour::Red, 1}, clear);
            // Handles 2..9 are filled only for an enabled object.
            if (Enabled) {
                const auto areas = Areas();
                for (int i = 2; i < kAreaCount; ++i)
                    painter.Fill(areas[static_cast<std::size_t>(i)], Colour::Red);
            }
        }
    }
    PaintContent(painter);
}

void TLCDObject::PaintContent(Painter& painter) {
    // The multi-selection frame and the kinds from point to case bitmap draw nothing here; any
    // other kind falls back to the diagnostics box.
    if (Kind == kObjMultiSelFrame || (Kind >= kObjPoint && Kind <= kObjCaseBmp))
        return;
    PaintDiagnostics(painter);
}

void TLCDObject::PaintDiagnostics(Painter& painter) {
    painter.Rectangle(InnerArea(), Pen{Look.pen.colour, zoom_}, Look.brush);
    // The box lists the position and flags, then the enabled state with the last press point, then
    // the saved position.
    const std::string first = std::to_string(bounds_.left) + "," + std::to_string(bounds_.top) +
                              PrintfC(" S=$%2.2X", Flags);
    const std::string second = PrintfC("E=%d", Enabled ? 1 : 0) + " " + std::to_string(downX_) +
                               "," + std::to_string(downY_);
    const std::string third = std::to_string(savedLeft_) + "," + std::to_string(savedTop_);
    painter.Text(6, 6, first, Colour::Black);
    painter.Text(6, 20, second, Colour::Black);
    painter.Text(6, 33, third, Colour::Black);
}

void TLCDObject::MouseDown(MouseButton button, bool shift, int x, int y) {
    // A right press selects the object without dragging it.
    dragging_ = button != MouseButton::Right;
    downX_ = x;
    downY_ = y;
    // An outline shape shows no handles until selected: a press near its ink moves it.
    const bool handlesShown = !HitsOnlyInk() || (Selected() && Enabled);
    Select();
    hitArea_ = handlesShown ? HitTest(x, y) : kAreaInner;
    BringToFront();
    Repaint();
    if (OnMouseDown)
        OnMouseDown(*this, button, shift, x, y);
}

void TLCDObject::MouseMove(bool shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(*this, shift, x, y);
    // Without a drag, a move only updates the cursor of a selected object.
    if (!dragging_) {
        if ((State() & kObjFlagSelected) != 0)
            MouseCursor = CursorAt(x, y);
        return;
    }
    const int min = Metrics().minSize;
    const int dx = x - downX_;
    const int dy = y - downY_;
    Frame b = bounds_;
    const auto left = [&] {
        b.left += dx;
        b.width = std::max(min, b.width - dx);
    };
    const auto top = [&] {
        b.top += dy;
        b.height = std::max(min, b.height - dy);
    };
    const auto right = [&] { b.width = std::max(min, b.width + dx); };
    const auto bottom = [&] { b.height = std::max(min, b.height + dy); };
    // x and y are in the frame's own coordinates. Where the left or top edge moves, the frame
    // shifts under the mouse and the press point stays; where only the right or bottom edge moves,
    // the press point is reset. Example: a right handle pressed at 50 and moved to 53 widens the
    // frame by 3 and sets downX_ to 53.
    switch (hitArea_) {
    case 2:
        left(), top();
        break;
    case 3:
        top();
        break;
    case 4:
        right(), top();
        downX_ = x;
        break;
    case 5:
        right();
        downX_ = x, downY_ = y;
        break;
    case 6:
        right(), bottom();
        downX_ = x, downY_ = y;
        break;
    case 7:
        bottom();
        downX_ = x, downY_ = y;
        break;
    case 8:
        left(), bottom();
        downY_ = y;
        break;
    case 9:
        left();
        break;
    default:
        // A press in the inner area moves the whole frame; the press point stays because it moves
        // with the frame.
        b.left += dx;
        b.top += dy;
        break;
    }
    SetBounds(b);
}

void TLCDObject::MouseUp(MouseButton button, bool shift, int x, int y) {
    if (dragging_) {
        dragging_ = false;
        downX_ = downY_ = 0;
        // At zoom 2 and 4 the released frame is snapped down to whole LCD pixels; example: left 13
        // at zoom 4 becomes 12.
        if (zoom_ == 2 || zoom_ == 4) {
            SetBounds({FloorToStep(bounds_.left, zoom_), FloorToStep(bounds_.top, zoom_),
                       FloorToStep(bounds_.width, zoom_), FloorToStep(bounds_.height, zoom_)});
        }
    }
    if (OnMouseUp)
        OnMouseUp(*this, button, shift, x, y);
    MouseCursor = Cursor::Arrow;
    // A pending double click is reported only after the mouse-up callback.
    if (doubleClickPending_) {
        doubleClickPending_ = false;
        if (OnDoubleClick)
            OnDoubleClick(*this);
    }
}

void TLCDCmdObject::PaintContent(Painter& painter) {
    const LcdRect inner = InnerArea();
    const int z = Zoom();
    const int L = inner.left, T = inner.top, R = inner.right, B = inner.bottom;
    // Pens are as wide as the zoom, and the light edges turn silver when the object is locked.
    const Pen box{Look.pen.colour, z};
    const Pen light{Locked() ? Colour::Silver : Colour::White, z};
    const Pen shadow{Colour::Grey, z};
    // Each zoom has its own offsets for the outline, two light lines on the top and left, and two
    // grey shadow lines on the bottom and right. Any other zoom draws nothing, text included.
    switch (z) {
    case 1:
        painter.Rectangle({L, T, R, B}, box, Look.brush);
        painter.Polyline({{R - 3, T + 1}, {L + 1, T + 1}, {L + 1, B - 2}}, light);
        painter.Polyline({{R - 4, T + 2}, {L + 2, T + 2}, {L + 2, B - 3}}, light);
        painter.Polyline({{L + 2, B - 2}, {R - 2, B - 2}, {R - 2, T + 1}}, shadow);
        painter.Polyline({{L + 3, B - 3}, {R - 3, B - 3}, {R - 3, T + 2}}, shadow);
        break;
    case 2:
        painter.Rectangle({L + 1, T + 1, R, B}, box, Look.brush);
        painter.Polyline({{R - 5, T + 3}, {L + 3, T + 3}, {L + 3, B - 5}}, light);
        painter.Polyline({{R - 7, T + 5}, {L + 5, T + 5}, {L + 5, B - 7}}, light);
        painter.Polyline({{L + 5, B - 3}, {R - 3, B - 3}, {R - 3, T + 5}}, shadow);
        painter.Polyline({{L + 7, B - 5}, {R - 5, B - 5}, {R - 5, T + 7}}, shadow);
        break;
    case 4:
        painter.Rectangle({L + 2, T + 2, R - 1, B - 1}, box, Look.brush);
        painter.Polyline({{R - 10, T + 6}, {L + 6, T + 6}, {L + 6, B - 10}}, light);
        painter.Polyline({{R - 14, T + 10}, {L + 10, T + 10}, {L + 10, B - 14}}, light);
        painter.Polyline({{L + 10, B - 6}, {R - 6, B - 6}, {R - 6, T + 10}}, shadow);
        painter.Polyline({{L + 14, B - 10}, {R - 10, B - 10}, {R - 10, T + 14}}, shadow);
        break;
    default:
        return;
    }
    // The command text goes in the inner area, inset by three LCD pixels on each side.
    PaintCommandText(painter, {L + 3 * z, T + 3 * z, R - 3 * z, B - 3 * z});
}

} // namespace panolcd
