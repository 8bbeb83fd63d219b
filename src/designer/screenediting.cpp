// The screen designer's editing aids: the grid, snapping and guides while dragging, and the
// keyboard's moves, resizes, select all and duplicate.

#include "designer/screendesigner.h"

#include "designer/selectiongeometry.h"
#include "framework/persistence/streamable.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"

#include <algorithm>
#include <cstdlib>

namespace panolcd {
namespace {

Span SpanOf(const LcdRect& box, bool across) {
    return across ? Span{box.left, box.right} : Span{box.top, box.bottom};
}

DragEdges EdgesOfArea(int area, bool across, bool& dragged) {
    dragged = true;
    if (area == kAreaInner)
        return DragEdges::Whole;
    // Handles clockwise from the top-left: 2 TL, 3 T, 4 TR, 5 R, 6 BR, 7 B, 8 BL, 9 L.
    const bool begin =
        across ? (area == 2 || area == 8 || area == 9) : (area == 2 || area == 3 || area == 4);
    const bool end =
        across ? (area == 4 || area == 5 || area == 6) : (area == 6 || area == 7 || area == 8);
    dragged = begin || end;
    return begin ? DragEdges::Begin : DragEdges::End;
}

bool OnLine(const LcdRect& box, const GuideLine& guide) {
    const Span s = SpanOf(box, guide.vertical);
    return s.begin == guide.at || s.end == guide.at || s.Centre() == guide.at;
}

} // namespace

// The step is clamped before the comparison, so a request that differs only by an out-of-range
// step that clamps to the current one changes nothing and causes no repaint; any real change
// repaints so the dots appear or vanish.
void ScreenDesigner::SetGrid(int step, bool on) {
    step = ClampGridStep(step);
    if (step == gridStep_ && on == gridOn_)
        return;
    gridStep_ = step;
    gridOn_ = on;
    host_.Invalidate();
}

LcdRect ScreenDesigner::ReferenceBox(const TLCDObject& object) const {
    return ReferenceBoxOf(object);
}

// Window pixels are LCD pixels times the zoom, shifted back by the scroll: an LCD of 128 by 64 at
// zoom 2, scrolled 10 across, gives left -10, top 0, right 246, bottom 128.
LcdRect ScreenDesigner::LcdBox() const {
    const LcdSize lcd = ProjectCtx().lcdSize;
    const Scroll s = ScrollPosition();
    return {-s.h, -s.v, lcd.width * Zoom() - s.h, lcd.height * Zoom() - s.v};
}

// The LCD's span comes first, then one span per visible object shown in the current layers and
// help mode; the objects in `dragged` are left out so a moving box is never offered its own edges
// as targets.
std::vector<int> ScreenDesigner::GuideTargets(bool across,
                                              const std::vector<const TLCDObject*>& dragged) const {
    std::vector<Span> spans{SpanOf(LcdBox(), across)};
    for (const SceneObject& entry : scene_.Objects()) {
        const TLCDObject& object = *entry.object;
        if (!object.Visible || !object.IsShownFor(Layers(), HelpMode()) ||
            std::ranges::find(dragged, &object) != dragged.end())
            continue;
        spans.push_back(SpanOf(ReferenceBox(object), across));
    }
    return GuideLines(spans);
}

// A guide always wins over the grid, and the grid is tried only while it is on. The grid is
// measured from the LCD's own left or top in window pixels, so it stays tied to LCD pixel 0
// whatever the scroll: a step of 8 at zoom 2 snaps to every 16th window pixel.
int ScreenDesigner::SnapAxis(bool across, const LcdRect& box, DragEdges edges,
                             const std::vector<const TLCDObject*>& dragged) {
    const Span span = SpanOf(box, across);
    const std::vector<int> lines = GuideTargets(across, dragged);
    if (const std::optional<Snap> snap = SnapToGuides(span, edges, lines)) {
        // The line reached is kept for painting; callers that reject the snap drop it again.
        guides_.push_back({across, snap->line});
        return snap->delta;
    }
    if (!gridOn_)
        return 0;
    // An End drag snaps the edge it moves; Begin and Whole snap the leading edge, and a whole box
    // moves with it.
    const int value = edges == DragEdges::End ? span.end : span.begin;
    const int origin = SpanOf(LcdBox(), across).begin;
    return SnapToGrid(value, gridStep_ * Zoom(), origin);
}

// Only a target that reports Dragging() is followed, so a press elsewhere leaves dragged_ null and
// the later snapping does nothing.
void ScreenDesigner::BeginDrag(TLCDObject* target, bool shift) {
    guides_.clear();
    shiftAtPress_ = shift;
    dragged_ = target != nullptr && target->Dragging() ? target : nullptr;
    if (dragged_ == nullptr)
        return;
    draggedRaw_ = dragPress_ = dragged_->Bounds();
    groupDx_ = groupDy_ = 0;
    // For a group move the frame stands in for the selection, but snapping uses the union of the
    // selected objects' reference boxes, so their pixels rather than the frame meet the guides;
    // with nothing selected the box is empty.
    if (dragged_ == &frame_ && groupMoving_) {
        const std::vector<TLCDObject*> selected = SelectedVisible();
        groupBox_ = selected.empty() ? LcdRect{} : ReferenceBox(*selected.front());
        for (const TLCDObject* object : selected)
            groupBox_ = groupBox_.United(ReferenceBox(*object));
    }
}

// One-axis mode needs Shift to be down now but not at the press, because Shift at the press means
// something else. The larger movement wins and a tie goes across: dx 5, dy -3 drops dy.
void ScreenDesigner::SnapGroupDelta(int& dx, int& dy) {
    const bool oneAxis = dragModifiers_.shift && !shiftAtPress_;
    const bool acrossOnly = oneAxis && std::abs(dx) >= std::abs(dy);
    const bool downOnly = oneAxis && !acrossOnly;
    if (acrossOnly)
        dy = 0;
    if (downOnly)
        dx = 0;
    // Ctrl turns off snapping but keeps the axis lock. The frame and every selected object are
    // excluded as targets, and the box tested is the group box shifted by the current delta.
    if (!dragModifiers_.ctrl) {
        std::vector<const TLCDObject*> dragged{&frame_};
        for (const TLCDObject* object : SelectedVisible())
            dragged.push_back(object);
        const LcdRect box{groupBox_.left + dx, groupBox_.top + dy, groupBox_.right + dx,
                          groupBox_.bottom + dy};
        if (!downOnly)
            dx += SnapAxis(true, box, DragEdges::Whole, dragged);
        if (!acrossOnly)
            dy += SnapAxis(false, box, DragEdges::Whole, dragged);
    }
    // Kept so that SnapDraggedObject can place the frame where the objects went.
    groupDx_ = dx;
    groupDy_ = dy;
}

void ScreenDesigner::SnapDraggedObject(TLCDObject& object) {
    // The raw frame is taken before any lock or snap changes the object.
    draggedRaw_ = object.Bounds();
    Frame f = draggedRaw_;
    // The frame is never snapped itself: its place is the press position plus the group delta, and
    // its size is unchanged.
    if (&object == &frame_) {
        // The frame goes where its objects went, snapped or not.
        frame_.SetBounds(
            {dragPress_.left + groupDx_, dragPress_.top + groupDy_, f.width, f.height});
        return;
    }
    const int area = object.DragArea();
    bool acrossOnly = false;
    bool downOnly = false;
    // Only a whole-object drag can be locked to one axis; the axis with the larger distance from
    // the press wins, and the locked coordinate returns to its press value before snapping.
    if (area == kAreaInner && dragModifiers_.shift && !shiftAtPress_) {
        acrossOnly = std::abs(f.left - dragPress_.left) >= std::abs(f.top - dragPress_.top);
        downOnly = !acrossOnly;
        if (acrossOnly)
            f.top = dragPress_.top;
        else
            f.left = dragPress_.left;
        object.SetBounds(f);
    }
    // Ctrl stops here, after the axis lock but before any guide or grid.
    if (dragModifiers_.ctrl)
        return;
    const std::vector<const TLCDObject*> dragged{&object, &frame_};
    const int min = object.Metrics().minSize;
    // Each axis is snapped on its own. An axis is skipped when the handle does not move it (the
    // top handle across) or when the Shift lock forbids it. The second axis measures the box as
    // the first axis left it.
    for (const bool across : {true, false}) {
        bool moves = false;
        const DragEdges edges = EdgesOfArea(area, across, moves);
        if (!moves || (across && downOnly) || (!across && acrossOnly))
            continue;
        const std::size_t guidesBefore = guides_.size();
        const int delta = SnapAxis(across, ReferenceBox(object), edges, dragged);
        Frame snapped = object.Bounds();
        int& start = across ? snapped.left : snapped.top;
        int& size = across ? snapped.width : snapped.height;
        // Whole and Begin drags shift the start. Begin also shrinks the size so the opposite edge
        // stays put, while End only grows or shrinks the size.
        if (edges != DragEdges::End)
            start += delta;
        if (edges == DragEdges::Begin)
            size -= delta;
        if (edges == DragEdges::End)
            size += delta;
        // A snap that would make the object smaller than its minimum is refused for this axis,
        // along with the guide it added: with width 4, minimum 2 and a Begin delta of +3, the
        // width would fall to 1, so the axis keeps its unsnapped frame.
        if (size < min) {
            guides_.resize(guidesBefore);
            continue;
        }
        object.SetBounds(snapped);
    }
    // A circle's square follows only its shorter side: a guide its edge never reached goes.
    const LcdRect box = ReferenceBox(object);
    std::erase_if(guides_, [&](const GuideLine& guide) { return !OnLine(box, guide); });
}

// The reference box's top-left is snapped, and the frame is moved by the same amount, so a
// circle's square or a point's pixel lands on the grid rather than the frame around it.
void ScreenDesigner::SnapToGridOnInsert(TLCDObject& object) const {
    if (!gridOn_)
        return;
    const LcdRect box = ReferenceBox(object);
    const LcdRect lcd = LcdBox();
    const int step = gridStep_ * Zoom();
    Frame f = object.Bounds();
    f.left += SnapToGrid(box.left, step, lcd.left);
    f.top += SnapToGrid(box.top, step, lcd.top);
    object.SetBounds(f);
}

std::pair<int, int>
ScreenDesigner::CopyOffset(const std::vector<const TLCDObject*>& copies,
                           const std::vector<const TLCDObject*>& present) const {
    if (copies.empty())
        return {0, 0};
    LcdRect box = ReferenceBox(*copies.front());
    for (const TLCDObject* copy : copies)
        box = box.United(ReferenceBox(*copy));
    const LcdRect lcd = LcdBox();
    // The grid step in window pixels, in 64 bits like the rest of the arithmetic.
    const std::int64_t step = std::int64_t{gridStep_} * Zoom();
    // In 64 bits: damaged records may place objects anywhere in the int range.
    struct Axis {
        std::int64_t begin, end, lcdBegin, lcdEnd;
        // The offset nearest `offset` that keeps the span on the LCD; a span larger than the
        // LCD starts where the LCD does.
        std::int64_t Fit(std::int64_t offset) const {
            // For example, with an LCD from 0 to 256 and a span from 250 to 290, the result is
            // clamp(0, -250, -34), which is -34: the copies slide back just onto the LCD.
            if (end - begin > lcdEnd - lcdBegin)
                return lcdBegin - begin;
            return std::clamp(offset, lcdBegin - begin, lcdEnd - end);
        }
        // A step on, or back where on goes off the LCD; none when neither stays on it.
        std::int64_t Away(std::int64_t offset, std::int64_t by) const {
            // The step goes forward when the far edge still fits and backward when the near edge
            // still fits; otherwise it returns 0, meaning no step on this axis.
            if (end + offset + by <= lcdEnd)
                return by;
            return begin + offset - by >= lcdBegin ? -by : 0;
        }
    };
    const Axis x{box.left, box.right, lcd.left, lcd.right};
    const Axis y{box.top, box.bottom, lcd.top, lcd.bottom};
    // The copies moved so would lie exactly on objects of their kinds already there.
    const auto lands = [&](std::int64_t dx, std::int64_t dy) {
        return std::ranges::any_of(copies, [&](const TLCDObject* copy) {
            Frame f = copy->Bounds();
            f.left = SaturateToInt(f.left + dx);
            f.top = SaturateToInt(f.top + dy);
            return std::ranges::any_of(present, [&](const TLCDObject* other) {
                return other->Kind == copy->Kind && other->Bounds() == f;
            });
        });
    };
    std::int64_t dx = x.Fit(0);
    std::int64_t dy = y.Fit(0);
    const std::int64_t sx = x.Away(dx, step);
    const std::int64_t sy = y.Away(dy, step);
    // The copies are stepped only when they would land on an object and at least one axis can
    // step. The step directions sx and sy are fixed from the first offset, and further steps stop
    // after 30, as soon as a place is free, or when the next step would take the box off the LCD.
    if (lands(dx, dy) && (sx != 0 || sy != 0)) {
        dx += sx;
        dy += sy;
        // Past the copies made before, as far as the LCD goes.
        for (int i = 0;
             i < 30 && lands(dx, dy) && x.Fit(dx + sx) == dx + sx && y.Fit(dy + sy) == dy + sy;
             ++i) {
            dx += sx;
            dy += sy;
        }
    }
    // The result is saturated to the int range.
    return {SaturateToInt(dx), SaturateToInt(dy)};
}

// The move is asked in LCD pixels and scaled by the zoom. The whole selection shifts by one
// amount, so positions within the group are kept.
void ScreenDesigner::Nudge(int dx, int dy, bool continuesLast) {
    const std::vector<TLCDObject*> selected = SelectedVisible();
    if (selected.empty())
        return;
    LcdRect box = ReferenceBox(*selected.front());
    for (const TLCDObject* object : selected)
        box = box.United(ReferenceBox(*object));
    const LcdRect lcd = LcdBox();
    const int z = Zoom();
    // KeepInside is checked on the union box against the LCD on each axis, so a nudge at the LCD's
    // edge can shrink to zero. When both axes come out zero, no undo step is made.
    const int x = KeepInside(SpanOf(box, true), SpanOf(lcd, true), dx * z);
    const int y = KeepInside(SpanOf(box, false), SpanOf(lcd, false), dy * z);
    if (x == 0 && y == 0)
        return;
    Change(
        ChangeKind::Nudge,
        [&] {
            for (TLCDObject* object : selected) {
                Frame f = object->Bounds();
                f.left += x;
                f.top += y;
                object->SetBounds(f);
            }
            StoreEnums();
            RefreshSelection(nullptr);
            UpdateSelectionFrame();
        },
        continuesLast);
}

void ScreenDesigner::ResizeSelection(int dw, int dh, bool continuesLast) {
    const LcdRect lcd = LcdBox();
    const int z = Zoom();
    std::vector<std::pair<TLCDObject*, Frame>> resized;
    // Points are skipped. When growing, an edge can move only as far as KeepInside lets the right
    // or bottom edge go within the LCD; shrinking is limited only by the minimum size.
    for (TLCDObject* object : SelectedVisible()) {
        if (object->Kind == kObjPoint)
            continue; // a point has no size
        const int min = object->Metrics().minSize;
        const LcdRect box = ReferenceBox(*object);
        const auto grow = [&](int wanted, bool across) {
            const Span edge = across ? Span{box.right, box.right} : Span{box.bottom, box.bottom};
            return KeepInside(edge, SpanOf(lcd, across), wanted);
        };
        Frame f = object->Bounds();
        if (object->Kind == kObjCircle) {
            // Its radius, by the step, for either key.
            const int by = 2 * (dw != 0 ? dw : dh) * z;
            const int allowed = by > 0 ? std::min(grow(by, true), grow(by, false)) : by;
            const int side = std::max(min, std::min(f.width, f.height) + allowed);
            f.width = f.height = side;
        } else {
            f.width = std::max(min, f.width + (dw > 0 ? grow(dw * z, true) : dw * z));
            f.height = std::max(min, f.height + (dh > 0 ? grow(dh * z, false) : dh * z));
        }
        // Only objects that really change are collected, so a resize held at the LCD's edge or at
        // the minimum size records no empty undo step.
        if (!(f == object->Bounds()))
            resized.emplace_back(object, f);
    }
    if (resized.empty())
        return;
    Change(
        ChangeKind::Resize,
        [&] {
            for (const auto& [object, frame] : resized)
                object->SetBounds(frame);
            StoreEnums();
            RefreshSelection(nullptr);
            UpdateSelectionFrame();
        },
        continuesLast);
}

// Only layers, help mode and the lock decide what is chosen. The previous selection is cleared
// first, and a pending Shift selection ends.
void ScreenDesigner::SelectAll() {
    std::vector<TLCDObject*> chosen;
    for (const SceneObject& entry : scene_.Objects()) {
        TLCDObject& object = *entry.object;
        if (object.IsShownFor(Layers(), HelpMode()) && !object.Locked())
            chosen.push_back(&object);
    }
    DeselectAll();
    for (TLCDObject* object : chosen) {
        object->Select();
        // With several, the selection frame takes the mouse.
        object->Enabled = chosen.size() < 2;
    }
    shiftSelecting_ = false;
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

// Nothing happens unless there is a selection and an objects database; the database is not created
// here.
void ScreenDesigner::DuplicateSelection() {
    std::vector<TLCDObject*> originals = SelectedVisible();
    TDataBase* objects = ObjectsDatabase(false);
    if (originals.empty() || objects == nullptr)
        return;
    // Every scene object counts as present, the originals included, so copies that would sit
    // exactly on them are offset.
    std::vector<const TLCDObject*> present;
    for (const SceneObject& entry : scene_.Objects())
        present.push_back(entry.object.get());
    // The originals are there: the copies go a grid step away.
    const auto [dx, dy] =
        CopyOffset(std::vector<const TLCDObject*>(originals.begin(), originals.end()), present);
    Change(ChangeKind::Duplicate, [&] {
        // The records hold what the window shows before they are copied.
        if (!StoreObjects())
            return;
        std::vector<TLCDObject*> copies;
        for (TLCDObject* original : originals) {
            const int index = scene_.IndexOf(*original);
            TDBRecordObj* source =
                index < 0 ? nullptr : scene_.Objects()[static_cast<std::size_t>(index)].record;
            if (source == nullptr)
                continue;
            // Through a stream, so that a construct's variants are its copy's own.
            std::unique_ptr<TDBRecordObj> owned = CloneAs(*source);
            if (owned == nullptr)
                continue;
            TDBRecordObj* record = owned.get();
            owned->Modified = true;
            const int before = objects->Count();
            objects->Insert(std::move(owned));
            // The count is unchanged when the database refused the record.
            if (objects->Count() == before)
                continue; // refused: the record went with it
            // The new object is built from the cloned record at the current zoom and scroll, then
            // moved. Its new place is written back into the record, so record and object agree
            // before Adopt pairs them.
            auto object = ScreenScene::ObjectOfRecord(*record, Zoom(), ScrollPosition());
            Frame f = object->Bounds();
            f.left += dx;
            f.top += dy;
            object->SetBounds(f);
            object->StoreToRecord(record->RecData, ScrollPosition());
            TLCDObject& added = Adopt(std::move(object), record);
            added.ApplyLayers(Layers(), HelpMode());
            copies.push_back(&added);
        }
        // The selection moves to the copies only when at least one was made.
        if (copies.empty())
            return;
        DeselectAll();
        for (TLCDObject* copy : copies) {
            copy->Select();
            copy->Enabled = copies.size() < 2;
        }
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    });
}

// Dots are clipped to both the LCD and the raster.
void ScreenDesigner::PaintGrid(Raster& raster) const {
    if (!gridOn_)
        return;
    // A dot where a grid line crosses another, on the bare LCD only: it never spoils a picture.
    const LcdRect lcd = LcdBox();
    const int step = gridStep_ * Zoom();
    const int right = std::min(lcd.right, raster.Width());
    const int bottom = std::min(lcd.bottom, raster.Height());
    // The first grid column at or right of window pixel 0, counted from the LCD's left: with left
    // -10 and a step of 16, (10 + 15) / 16 * 16 is 16, so the first column is x = 6. An LCD that
    // starts on-screen starts its grid at its own left.
    const int firstX = lcd.left + std::max(0, -lcd.left + step - 1) / step * step;
    const int firstY = lcd.top + std::max(0, -lcd.top + step - 1) / step * step;
    for (int y = firstY; y < bottom; y += step) {
        for (int x = firstX; x < right; x += step) {
            if (raster.At(x, y) == Colour::White)
                raster.Set(x, y, Colour::Grey);
        }
    }
}

} // namespace panolcd
