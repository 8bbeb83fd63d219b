// The screen window's mouse and keys: presses on objects and on empty space, dragging objects, the
// selection frame and the rubber band, and the keys the window takes before its controls.

#include "designer/screendesigner.h"

#include "framework/windows/commands.h"

#include <algorithm>

namespace panolcd {

// Every object's bounds are recorded at the press, before anything moves, so that MouseUp can tell
// whether the drag changed anything.
void ScreenDesigner::MouseDown(MouseButton button, bool shift, int x, int y) {
    // Cleared first, so that the test at the end reacts only to a menu asked for during this
    // press.
    pendingMenu_.reset();
    if (preview_)
        return;
    // A press whose release never came ends first.
    EndPress();
    // A mouse press breaks a run of arrow keys, so the next arrow press in KeyDown never continues
    // the last one.
    lastArrow_.reset();
    pressing_ = true;
    pressButton_ = button;
    lastX_ = x;
    lastY_ = y;
    pressFrames_.clear();
    for (const SceneObject& entry : scene_.Objects())
        pressFrames_.emplace_back(entry.object.get(), entry.object->Bounds());
    // The right button reaches locked objects too, for their menu.
    TLCDObject* target = button == MouseButton::Right ? scene_.Stack().ObjectUnder(x, y)
                                                      : scene_.Stack().ObjectAt(x, y);
    // For a locked object, LockedDown opens its menu and EndPress releases the press at once. No
    // drag starts, and every bounds still equals its press frame, so no change is recorded.
    if (target != nullptr && target->Locked()) {
        LockedDown(*target, x, y);
        EndPress();
        return;
    }
    if (target != nullptr) {
        // While captured_ is set, MouseMove and MouseUp send to this object even after the mouse
        // leaves it.
        captured_ = target;
        const Frame f = target->Bounds();
        // The object gets coordinates from its own top-left corner. A press at (50, 30) on an
        // object whose bounds start at (40, 20) arrives as (10, 10).
        target->MouseDown(button, shift, x - f.left, y - f.top);
    } else {
        EmptyDown(button, shift, x, y);
    }
    BeginDrag(target, shift);
    // A right press keeps the selection as ObjectDown or EmptyDown left it for the menu.
    if (button != MouseButton::Right) {
        RefreshSelection(target);
        // While Shift-selecting, the frame is left as it is until KeyUp sees every modifier
        // released.
        if (!shiftSelecting_)
            UpdateSelectionFrame();
    }
    host_.Invalidate();
    // The menu takes the mouse: its release never comes here.
    if (pendingMenu_)
        EndPress();
}

// Releases at the last position the press reached, with Shift off. With no press under way it does
// nothing, so MouseDown can call it before every press.
void ScreenDesigner::EndPress() {
    if (pressing_)
        MouseUp(pressButton_, false, lastX_, lastY_);
}

// The other two modifiers are passed as false.
void ScreenDesigner::MouseMove(bool shift, int x, int y) {
    MouseMove(KeyModifiers{shift, false, false}, x, y);
}

void ScreenDesigner::MouseMove(KeyModifiers modifiers, int x, int y) {
    if (preview_)
        return;
    dragModifiers_ = modifiers;
    if (!modifiers.shift)
        shiftAtPress_ = false; // a Shift pressed from now on holds the drag to one axis
    // Guides are dropped on every move, so none outlive the position they were drawn for.
    guides_.clear();
    // Kept only during a press, for the release EndPress sends in its place.
    if (pressing_) {
        lastX_ = x;
        lastY_ = y;
    }
    // A band follows the mouse over objects too.
    const bool banding = captured_ == nullptr && bandState_ != 0 && buttonDown_;
    // The captured object comes first. While a band is drawn, nothing is targeted. Otherwise the
    // move goes to the object under the mouse, which only sets the cursor.
    TLCDObject* target = captured_ != nullptr ? captured_
                         : banding            ? nullptr
                                              : scene_.Stack().ObjectAt(x, y);
    if (target == nullptr) {
        EmptyMove(x, y);
        // bandState_ is 0 with no band, 1 after a press on empty space and 2 once that press has
        // moved. The arrow shows only while a band is being drawn.
        host_.SetCursor(bandState_ == 2 ? Cursor::Arrow : Cursor::Cross);
        return;
    }
    // The drag goes on from where the mouse alone put the object; snapping only shows it
    // elsewhere.
    const bool snapping = target == dragged_ && target->Dragging();
    if (snapping)
        target->SetBounds(draggedRaw_);
    const Frame f = target->Bounds();
    target->MouseMove(modifiers.shift, x - f.left, y - f.top);
    if (snapping)
        SnapDraggedObject(*target);
    host_.SetCursor(target->MouseCursor);
    // Hovering repaints nothing; only a drag or a group move does.
    if (target->Dragging() || groupMoving_)
        host_.Invalidate();
}

void ScreenDesigner::MouseUp(MouseButton button, bool shift, int x, int y) {
    // A release whose press already ended (EndPress) has nothing left to do.
    if (preview_ || !pressing_)
        return;
    // Cleared before anything else, so the real release that follows an EndPress returns at the
    // test above.
    pressing_ = false;
    TLCDObject* target = captured_;
    captured_ = nullptr;
    dragged_ = nullptr;
    guides_.clear();
    if (target != nullptr) {
        const Frame f = target->Bounds();
        target->MouseUp(button, shift, x - f.left, y - f.top);
    } else {
        EmptyUp(x, y);
    }
    // A drag that moved or resized anything is one change, made when the button comes up.
    bool moved = false;
    // IndexOf is tested before Bounds is read, so objects taken out of the scene during the press
    // are skipped. An object pressed at left 10 and released at left 14 sets moved.
    for (const auto& [object, frame] : pressFrames_)
        moved = moved || (scene_.IndexOf(*object) >= 0 && !(object->Bounds() == frame));
    pressFrames_.clear();
    // The move has already happened. Change only records the step from its last snapshot to the
    // records as they are now.
    if (moved)
        Change(ChangeKind::Move, [] {});
    host_.Invalidate();
}

void ScreenDesigner::DoubleClick(int x, int y) {
    if (preview_)
        return;
    // ObjectAt, unlike the right button's ObjectUnder, does not reach locked objects, so they take
    // no double click.
    if (TLCDObject* target = scene_.Stack().ObjectAt(x, y))
        target->DoubleClick();
}

// The locked object becomes current without being selected, and the selection is cleared so that
// the menu acts on that object alone.
void ScreenDesigner::LockedDown(TLCDObject& object, int x, int y) {
    ReportPosition(nullptr, x, y);
    DeselectAll();
    current_ = &object;
    underCursor_.clear();
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    AskMenu(PopupMenu::LockedObject, x, y);
    host_.Invalidate();
}

void ScreenDesigner::ObjectDown(TLCDObject& object, MouseButton button, bool shift, int x, int y) {
    ReportPosition(&object, x, y);
    if (button == MouseButton::Right) {
        underCursor_.clear();
        current_ = &object;
        // frame_ is the selection frame. A right press on it keeps the selection and asks for the
        // menu at window coordinates, which are the object-relative x, y plus its bounds.
        if (&object == &frame_) {
            AskMenu(PopupMenu::MultiSelection, x + object.Bounds().left, y + object.Bounds().top);
            return;
        }
        DeselectAll(&object);
        object.Select();
        RefreshSelection(&object);
        UpdateSelectionFrame();
        const bool locked = object.StateFor(Layers()) == 2;
        AskMenu(locked ? PopupMenu::LockedObject : PopupMenu::Object, x + object.Bounds().left,
                y + object.Bounds().top);
        return;
    }
    buttonDown_ = true;
    // The group's start is kept in window coordinates. The selected objects and the frame save
    // their positions, so each move sets the whole offset from there instead of adding to the last
    // one.
    if (&object == &frame_) {
        groupStartX_ = x + object.Bounds().left;
        groupStartY_ = y + object.Bounds().top;
        groupMoving_ = true;
        for (TLCDObject* selected : SelectedVisible())
            selected->SavePosition();
        frame_.SavePosition();
    } else if (shift) {
        // Lasts until KeyUp sees every modifier released; the selected objects stay disabled
        // meanwhile.
        shiftSelecting_ = true;
        for (TLCDObject* selected : SelectedVisible())
            selected->Enabled = false;
    } else {
        DeselectAll(&object);
    }
}

void ScreenDesigner::ObjectMove(TLCDObject& object, bool /*shift*/, int x, int y) {
    ReportPosition(&object, x, y);
    if (!groupMoving_ || &object != &frame_)
        return;
    // The group stays on the zoom grid however the mouse moved.
    const int z = Zoom();
    // x is relative to the frame, so adding the frame's left gives a window position that stays
    // comparable with groupStartX_ while the frame itself moves.
    int dx = FloorToStep(x + object.Bounds().left - groupStartX_, z);
    int dy = FloorToStep(y + object.Bounds().top - groupStartY_, z);
    SnapGroupDelta(dx, dy);
    for (TLCDObject* selected : SelectedVisible())
        selected->MoveFromSaved(dx, dy);
}

void ScreenDesigner::ObjectUp(TLCDObject& object, MouseButton /*button*/, bool /*shift*/, int x,
                              int y) {
    ReportPosition(&object, x, y);
    if (groupMoving_ && &object == &frame_) {
        // The frame's own drag followed the mouse; it goes where its objects went.
        groupMoving_ = false;
        selectionBounds_ = {};
    }
    // Object releases also end the band state and refresh the selection.
    FinishPress();
}

void ScreenDesigner::EmptyDown(MouseButton button, bool /*shift*/, int x, int y) {
    ReportPosition(nullptr, x, y);
    if (button == MouseButton::Right) {
        current_ = nullptr;
        underCursor_.clear();
        bool frameUnder = false;
        // Gathers the visible objects whose window rectangle holds the point, in paint order, with
        // the selection frame counted apart.
        for (TLCDObject* object : scene_.Stack().PaintOrder()) {
            if (!object->Visible || !object->WindowRect().Contains(x, y))
                continue;
            if (object == &frame_)
                frameUnder = true;
            else
                underCursor_.push_back(object);
        }
        // The selection frame wins, then any other object under the point, then the background,
        // but only while layer bit 0 is shown. With none of these, no menu opens.
        if (frameUnder) {
            AskMenu(PopupMenu::MultiSelection, x, y);
        } else if (!underCursor_.empty()) {
            DeselectAll();
            AskMenu(PopupMenu::Unlock, x, y);
        } else if ((Layers() & kBitmapLayerBit) != 0) {
            AskMenu(PopupMenu::Background, x, y);
        }
        return;
    }
    buttonDown_ = true;
    DeselectAll();
    // The band starts as a single point. It is drawn only after EmptyMove raises bandState_ to 2.
    bandState_ = 1;
    band_ = {x, y, x, y};
}

void ScreenDesigner::EmptyMove(int x, int y) {
    ReportPosition(nullptr, x, y);
    // A move with no band or no button down only reports the position.
    if (bandState_ == 0 || !buttonDown_)
        return;
    bandState_ = 2;
    band_.right = x;
    band_.bottom = y;
    host_.Invalidate();
}

void ScreenDesigner::EmptyUp(int x, int y) {
    ReportPosition(nullptr, x, y);
    FinishPress();
}

void ScreenDesigner::FinishPress() {
    buttonDown_ = false;
    StoreEnums();
    // A click on empty space that never moved leaves bandState_ at 1. It selects nothing, and the
    // selection was already cleared by EmptyDown.
    if (bandState_ == 2)
        SelectByBand();
    bandState_ = 0;
    if (!shiftSelecting_) {
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    }
}

void ScreenDesigner::SelectByBand() {
    // The corners are ordered, because a band drawn up or left has right below left, and the +1
    // takes in the last pixel. From (50, 40) to (10, 20) gives {10, 20, 51, 41}.
    const LcdRect band{std::min(band_.left, band_.right), std::min(band_.top, band_.bottom),
                       std::max(band_.left, band_.right) + 1,
                       std::max(band_.top, band_.bottom) + 1};
    std::vector<TLCDObject*> chosen;
    for (const SceneObject& entry : scene_.Objects()) {
        TLCDObject& object = *entry.object;
        if (!object.IsShownFor(Layers(), HelpMode()) || object.Locked())
            continue;
        const LcdRect r = object.WindowRect();
        // Only objects wholly inside are chosen: their first and last pixels, (left, top) and
        // (right - 1, bottom - 1), must both lie in the band.
        if (band.Contains(r.left, r.top) && band.Contains(r.right - 1, r.bottom - 1))
            chosen.push_back(&object);
    }
    for (TLCDObject* object : chosen)
        object->Select();
    if (chosen.size() > 1) {
        // With several objects chosen, the selection frame takes the mouse instead of them.
        for (TLCDObject* object : chosen)
            object->Enabled = false;
    }
    bandState_ = 0;
    host_.SetCursor(Cursor::Cross);
}

// Returns true for a key it handled, and false to let the key go on to the window's controls.
bool ScreenDesigner::KeyDown(DesignerKey key, KeyModifiers mods, bool repeat,
                             std::optional<std::uint64_t> time) {
    const bool arrow = key == DesignerKey::Left || key == DesignerKey::Right ||
                       key == DesignerKey::Up || key == DesignerKey::Down;
    std::optional<ArrowPress> last;
    // The swap clears lastArrow_ on every key. Only an arrow keeps the previous press in last, so
    // any other key breaks a run.
    last.swap(lastArrow_);
    if (!arrow)
        last.reset();
    // F12 and Ctrl+F11 are tested before the preview check, so they also work in the preview.
    if (key == DesignerKey::F12 && mods.None()) {
        SetTerminalPreview(!preview_);
        return true;
    }
    // The picture of what the terminal shows, the same with the preview on or off.
    if (key == DesignerKey::F11 && mods.ctrl) {
        SaveScreenImage();
        return true;
    }
    // In the preview the window only scrolls: the arrows go to the scroll bars.
    if (preview_ && key != DesignerKey::Home)
        return false;
    switch (key) {
    case DesignerKey::Delete:
        if (mods.shift)
            Cut();
        else
            DeleteSelection();
        return true;
    case DesignerKey::Insert:
        if (mods.shift)
            Paste();
        else if (mods.ctrl)
            Copy();
        else
            return false;
        return true;
    case DesignerKey::Enter:
    case DesignerKey::Escape:
        // Both keys store and close. If the screen record fails to store, the objects are not
        // stored and the window stays open.
        if (host_.StoreScreenRecord() && StoreObjects())
            host_.CloseWindow();
        return true;
    case DesignerKey::Space: {
        const std::vector<TLCDObject*> selected = SelectedVisible();
        // Properties open only when exactly one visible object is selected.
        if (selected.size() == 1) {
            current_ = selected.front();
            Properties(*selected.front());
        }
        return true;
    }
    case DesignerKey::Home:
        host_.ScrollTo(0, 0);
        return true;
    case DesignerKey::Left:
    case DesignerKey::Right:
    case DesignerKey::Up:
    case DesignerKey::Down: {
        // The arrows edit; the window scrolls with its bars, the wheel and Home.
        const int step = mods.shift ? gridStep_ : 1;
        const int dx = key == DesignerKey::Left ? -step : key == DesignerKey::Right ? step : 0;
        const int dy = key == DesignerKey::Up ? -step : key == DesignerKey::Down ? step : 0;
        // A press continues the run only with the same key and modifiers, no change since the last
        // press, a time not earlier than its time, and a gap of at most kKeyBurstMs.
        const bool burst = time && last && last->key == key && last->modifiers == mods &&
                           last->changes == changeCount_ && *time >= last->time &&
                           *time - last->time <= kKeyBurstMs;
        if (mods.ctrl)
            ResizeSelection(dx, dy, repeat || burst);
        else
            Nudge(dx, dy, repeat || burst);
        // Stored after the edit, so its count includes the edit's own change; any later change
        // raises changeCount_ and ends the run. A press without a time stores nothing.
        if (time)
            lastArrow_ = ArrowPress{key, mods, *time, changeCount_};
        return true;
    }
    case DesignerKey::Y:
    case DesignerKey::Z:
        // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo. Any Alt, and Ctrl+Shift+Y, are passed on.
        if (!mods.ctrl || mods.alt || (key == DesignerKey::Y && mods.shift))
            return false;
        if (key == DesignerKey::Z && !mods.shift)
            Undo();
        else
            Redo();
        return true;
    case DesignerKey::A:
    case DesignerKey::D:
        if (!mods.ctrl || mods.shift || mods.alt)
            return false;
        if (key == DesignerKey::A)
            SelectAll();
        else
            DuplicateSelection();
        return true;
    default:
        return false;
    }
}

void ScreenDesigner::KeyUp(KeyModifiers modifiers) {
    // Shift-selection ends only when every modifier is up. The selection and frame that were held
    // back are then refreshed.
    if (!modifiers.None() || !shiftSelecting_)
        return;
    shiftSelecting_ = false;
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

} // namespace panolcd
