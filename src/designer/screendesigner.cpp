/*
 * Edits one screen record's objects on a canvas. It keeps a scene of TLCDObjects paired with their
 * database records, plus one extra object, frame_, that stands in for a multiple selection and
 * forwards its mouse events to the same handlers as the objects. Object geometry flows into
 * records through StoreObjects and Store, and record changes flow back through watches that call
 * DatabaseChanged and then RefreshFromDatabase. RefreshSelection computes selectedCount_ and
 * selectionBounds_, and UpdateSelectionFrame reads them, so every caller here runs the two in that
 * order. Layers, help mode, scroll, zoom and the terminal preview all alter what is shown and what
 * a command may touch.
 */
#include "designer/screendesigner.h"

#include "common/cp1250.h"
#include "designer/designermarks.h"
#include "designer/objectdialogs.h"
#include "designer/objectswatch.h"
#include "designer/screenimage.h"
#include "designer/selectiongeometry.h"
#include "designer/terminalview.h"
#include "framework/environment/msgbox.h"
#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/recordtype.h"
#include "framework/windows/commands.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectrecords.h"

#include <algorithm>

namespace panolcd {
namespace {

// The selection frame's layer, the last of the 32 layers a 32-bit layer mask can hold.
constexpr std::uint8_t kFrameLayer = 31;

// Compares all four edges, so RefreshSelection can skip telling the host about bounds it already
// reported.
bool SameRect(const LcdRect& a, const LcdRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Window pixels the selection frame reaches beyond the selected objects on each side: 8 at zoom 4
// or more, 4 at zoom 2, and 2 at any other zoom.
int FrameGrowth(int zoom) {
    return zoom >= 4 ? 8 : zoom == 2 ? 4 : 2;
}

} // namespace

ScreenDesigner::ScreenDesigner(DesignerHost& host, int zoom)
    : host_(host), scene_(zoom), frame_(zoom) {
    // The frame starts hidden and disabled, and UpdateSelectionFrame shows it only when more than
    // one object is selected; its handlers receive the frame itself as the object.
    frame_.Kind = kObjMultiSelFrame;
    frame_.Layer = kFrameLayer;
    frame_.Look = LookOfKind(kObjMultiSelFrame);
    frame_.Enabled = false;
    frame_.Visible = false;
    frame_.OnMouseDown = [this](TLCDObject& o, MouseButton b, bool s, int x, int y) {
        ObjectDown(o, b, s, x, y);
    };
    frame_.OnMouseMove = [this](TLCDObject& o, bool s, int x, int y) { ObjectMove(o, s, x, y); };
    frame_.OnMouseUp = [this](TLCDObject& o, MouseButton b, bool s, int x, int y) {
        ObjectUp(o, b, s, x, y);
    };
    // Added to the stack like any object; Adopt and ShowScreen raise it again after objects are
    // added, so it stays above them.
    scene_.Stack().Add(frame_);
}

ScreenDesigner::~ScreenDesigner() = default;

void ScreenDesigner::ShowError(const std::string& text) {
    MsgBox("", text, mb::kIconError | mb::kOk);
}

// While ownChanges_ is above zero, notifications are ignored and the scene is not reloaded from
// records.
void ScreenDesigner::DatabaseChanged() {
    if (ownChanges_ > 0)
        return;
    // A command window may have given an object its variants' database.
    WatchObjects();
    // Runs after WatchObjects, so a variants database that was just added is watched before the
    // objects are refreshed.
    RefreshFromDatabase();
    // What a command or variant window applied is a step of this screen's history too.
    if (historyStarted_)
        RecordStep(ChangeKind::Construct, false);
}

// Collects the objects database and every record's case, on-key and enum variants databases.
// Watches whose database left that list are dropped first, then one watch is made for each listed
// database that has none, so a database that stays keeps its existing watch and no duplicate is
// created. Each new watch calls DatabaseChanged on a change and asks the host to reveal the
// window.
void ScreenDesigner::WatchObjects() {
    std::vector<TDataBase*> watched;
    if (TDataBase* objects = ObjectsDatabase(false)) {
        watched.push_back(objects);
        for (int i = 0; i < objects->Count(); ++i) {
            const TDBRecordObj* record = objects->Record(i);
            for (const std::uint16_t type : {kDBCaseVariants, kDBOnKeyVariants, kDBEnumVariants}) {
                if (TDataBase* variants = record ? record->GetDBTidDataBase(type) : nullptr)
                    watched.push_back(variants);
            }
        }
    }
    std::erase_if(watches_, [&](const std::unique_ptr<ObjectsWatch>& watch) {
        return std::ranges::find(watched, watch->Database()) == watched.end();
    });
    for (TDataBase* database : watched) {
        if (std::ranges::none_of(watches_,
                                 [&](const auto& w) { return w->Database() == database; })) {
            watches_.push_back(std::make_unique<ObjectsWatch>([this] { DatabaseChanged(); },
                                                              [this] { host_.RevealWindow(); }));
            watches_.back()->Watch(database);
        }
    }
}

// With create set and no objects database yet, asks the host to store the screen record and then
// reads the sub-database again. Screen() is checked once more, because the code allows it to be
// null after the store.
TDataBase* ScreenDesigner::ObjectsDatabase(bool create) {
    if (Screen() == nullptr)
        return nullptr;
    TDataBase* objects = Screen()->GetDBTidDataBase(kDBScreenObjects);
    if (objects == nullptr && create && host_.StoreScreenRecord() && Screen() != nullptr)
        objects = Screen()->GetDBTidDataBase(kDBScreenObjects);
    return objects;
}

// Every object that enters the scene through here gets the designer's mouse handlers before it is
// appended with its record.
TLCDObject& ScreenDesigner::Adopt(std::unique_ptr<TLCDObject> object, TDBRecordObj* record) {
    Wire(*object);
    TLCDObject& added = scene_.Append(std::move(object), record);
    // The selection frame stays on top.
    scene_.Stack().BringToFront(frame_);
    return added;
}

// A locked object is disabled, so it takes no presses. A double-click makes the object current_
// before opening its properties, so menu commands act on it.
void ScreenDesigner::Wire(TLCDObject& object) {
    object.MouseCursor = Cursor::Arrow;
    object.Enabled = !object.Locked();
    object.OnMouseDown = [this](TLCDObject& o, MouseButton b, bool s, int x, int y) {
        ObjectDown(o, b, s, x, y);
    };
    object.OnMouseMove = [this](TLCDObject& o, bool s, int x, int y) { ObjectMove(o, s, x, y); };
    object.OnMouseUp = [this](TLCDObject& o, MouseButton b, bool s, int x, int y) {
        ObjectUp(o, b, s, x, y);
    };
    object.OnDoubleClick = [this](TLCDObject& o) {
        current_ = &o;
        Properties(o);
    };
}

// Objects are loaded only while the scene is empty, so showing the screen again just reapplies
// layers and watches. Without an objects database, the screen record is stored instead. The first
// call takes the undo snapshot that the history starts from.
void ScreenDesigner::ShowScreen() {
    TDBRecordObj* screen = Screen();
    if (screen == nullptr)
        return;
    const ScreenRecordView view(screen->RecData);
    ShowScreenBitmaps();
    scene_.SetLayers(view.LayerMask(), (view.ScrFlags() & kObjFlagHelpScreen) != 0);
    host_.ReportLayers(Layers(), Flags());
    if (scene_.Objects().empty()) {
        TDataBase* objects = ObjectsDatabase(false);
        if (objects == nullptr) {
            host_.StoreScreenRecord();
        } else {
            scene_.LoadObjects(objects);
            for (const SceneObject& entry : scene_.Objects())
                Wire(*entry.object);
            scene_.Stack().BringToFront(frame_);
            // The scene and the database are expected to hold one object per record; any
            // difference is reported rather than repaired.
            if (static_cast<int>(scene_.Objects().size()) != objects->Count())
                ShowError("Error: LCDObjects.Count<>DB.Count");
        }
    }
    ApplyLayers();
    WatchObjects();
    if (!historyStarted_) {
        historyStarted_ = true;
        snapshot_ = Snapshot();
    }
}

// For example, symbol S1 and name Main in help mode give "Help[S1]-Main"; an empty name adds no
// dash.
std::string ScreenDesigner::Caption() const {
    if (Screen() == nullptr)
        return {};
    const ScreenRecordView view(Screen()->RecData);
    std::string caption = HelpMode() ? "Help[" + view.ScrSymb() + "]" : view.ScrSymb();
    if (!view.ScrName().empty())
        caption += "-" + view.ScrName();
    return caption;
}

// Writes the shown layer mask and help flag into the screen record and stores it, then lets the
// scene apply them. The selection is recomputed afterwards because IsSelectedVisible reads each
// object's Visible, which can change here.
void ScreenDesigner::ApplyLayers() {
    if (Screen() != nullptr) {
        const ScreenRecordView view(Screen()->RecData);
        view.SetLayerMask(Layers());
        // The help bit is cleared and Flags() is ORed in, so the help bit follows Flags() and the
        // record's other set bits stay.
        view.SetScrFlags(
            static_cast<std::uint8_t>((view.ScrFlags() & ~kObjFlagHelpScreen) | Flags()));
        host_.StoreScreenRecord();
    }
    scene_.SetLayers(Layers(), HelpMode());
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
}

void ScreenDesigner::SetScroll(Scroll scroll) {
    // On the zoom grid, so that the mouse-up rounding never moves an object that was only
    // clicked.
    scroll = {FloorToStep(scroll.h, Zoom()), FloorToStep(scroll.v, Zoom())};
    const Scroll old = ScrollPosition();
    if (old.h == scroll.h && old.v == scroll.v)
        return;
    // Objects keep their LCD place: their window frames move against the scroll.
    for (const SceneObject& entry : scene_.Objects()) {
        // Scrolling right by 10 moves every object's window frame 10 to the left, so its LCD
        // position is unchanged.
        Frame f = entry.object->Bounds();
        f.left += old.h - scroll.h;
        f.top += old.v - scroll.v;
        entry.object->SetBounds(f);
    }
    // The selection frame moves by the same amount, so it keeps surrounding its objects without a
    // call to UpdateSelectionFrame.
    Frame f = frame_.Bounds();
    f.left += old.h - scroll.h;
    f.top += old.v - scroll.v;
    frame_.SetBounds(f);
    // The scene learns the new scroll only after the frames have been moved by the difference from
    // the old one.
    scene_.SetScroll(scroll);
    RefreshSelection(nullptr);
    host_.Invalidate();
}

void ScreenDesigner::SetZoom(int zoom) {
    // Only zooms 1, 2 and 4 are accepted, so one zoom always divides the other and the scroll
    // scaling below has no remainder.
    if (zoom == Zoom() || (zoom != 1 && zoom != 2 && zoom != 4))
        return;
    const Scroll scroll = ScrollPosition();
    const int old = Zoom();
    scene_.SetZoom(zoom, scroll);
    frame_.SetZoom(scroll, zoom);
    // The window scrolls to the same LCD place at the new zoom.
    const Scroll moved = zoom > old ? Scroll{scroll.h * (zoom / old), scroll.v * (zoom / old)}
                                    : Scroll{scroll.h / (old / zoom), scroll.v / (old / zoom)};
    // For example, scroll.h 100 at zoom 2 becomes 200 at zoom 4 and 50 at zoom 1; SetScroll then
    // aligns it to the zoom step and shifts the frames.
    SetScroll(moved);
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

// Bits outside 0–31 are ignored. Showing a layer that is already shown changes nothing and stores
// nothing.
void ScreenDesigner::ShowLayer(int layer) {
    if (layer < 0 || layer > 31)
        return;
    const std::uint32_t layers = Layers() | (std::uint32_t{1} << layer);
    if (layers == Layers())
        return;
    scene_.SetLayers(layers, HelpMode());
    ApplyLayers();
    host_.Invalidate();
}

void ScreenDesigner::HideLayer(int layer) {
    if (layer < 0 || layer > 31)
        return;
    HideLayers(std::uint32_t{1} << layer);
}

// Clears every bit of mask at once; if none of them was shown, the screen record is not stored
// again.
void ScreenDesigner::HideLayers(std::uint32_t mask) {
    const std::uint32_t layers = Layers() & ~mask;
    if (layers == Layers())
        return;
    scene_.SetLayers(layers, HelpMode());
    ApplyLayers();
    host_.Invalidate();
}

void ScreenDesigner::SetHelpMode(bool on) {
    scene_.SetLayers(Layers(), on);
    ApplyLayers();
    host_.Invalidate();
}

std::vector<TLCDObject*> ScreenDesigner::SelectedVisible() const {
    std::vector<TLCDObject*> selected;
    for (const SceneObject& entry : scene_.Objects()) {
        if (IsSelectedVisible(*entry.object))
            selected.push_back(entry.object.get());
    }
    return selected;
}

// The selected flag is read for the currently shown layers, and an object that is not visible
// never counts, even when its flag is set.
bool ScreenDesigner::IsSelectedVisible(const TLCDObject& object) const {
    return (object.StateFor(Layers()) & kObjFlagSelected) != 0 && object.Visible;
}

void ScreenDesigner::DeselectAll(const TLCDObject* except) {
    for (const SceneObject& entry : scene_.Objects()) {
        if (entry.object.get() != except && entry.object->Selected())
            entry.object->Deselect();
    }
}

// Unites the window rectangles of all selected visible objects and reports them to the host only
// when the bounds, the marks or the named kind changed, or when force is set. With one object
// selected, that object is named whatever cause was passed; with none, the bounds stay an empty
// rectangle.
void ScreenDesigner::RefreshSelection(const TLCDObject* cause, bool force) {
    LcdRect bounds{};
    int count = 0;
    const TLCDObject* first = nullptr;
    for (TLCDObject* object : SelectedVisible()) {
        const LcdRect r = object->WindowRect();
        bounds = count == 0 ? r : bounds.United(r);
        first = count == 0 ? object : first;
        ++count;
    }
    // A lone object is named whatever changed it.
    if (count == 1)
        cause = first;
    selectedCount_ = count;
    // The panel shows the bounds, the kind named and the marks: it hears of any change of them.
    // A multiple selection keeps the name the press on one of its objects gave it.
    const std::uint8_t marks = SelectionMarks(scene_);
    const int kind = cause != nullptr ? cause->Kind : -1;
    // A multiple selection refreshed with no cause keeps the kind named before, which is why a
    // kind of -1 does not count as a change when more than one object is selected.
    if (!force && SameRect(bounds, selectionBounds_) && marks == reportedMarks_ &&
        (kind == reportedKind_ || (cause == nullptr && count > 1)))
        return;
    selectionBounds_ = bounds;
    reportedMarks_ = marks;
    reportedKind_ = kind;
    // In 64 bits: damaged records may place objects anywhere in the int range.
    const std::int64_t z = Zoom();
    const std::int64_t m = MetricsOf(Zoom()).margin;
    const Scroll s = ScrollPosition();
    // Window pixels to inclusive LCD pixels. For example, at zoom 2 with margin 2, scroll 0 and a
    // window rect from 10 to 34, left is (2+0+10)/2 = 6 and right is (0+34-2)/2-1 = 15, which is
    // ten LCD pixels.
    selectionLcd_ = count == 0 ? LcdCoords{}
                               : LcdCoords{SaturateToInt((m + s.h + bounds.left) / z),
                                           SaturateToInt((m + s.v + bounds.top) / z),
                                           SaturateToInt((s.h + bounds.right - m) / z - 1),
                                           SaturateToInt((s.v + bounds.bottom - m) / z - 1)};
    host_.ReportSelection(cause, selectionLcd_);
}

// Used when the host needs the report even though nothing changed since the last one.
void ScreenDesigner::ReportSelectionAgain() {
    RefreshSelection(nullptr, true);
}

// Reads selectedCount_ and selectionBounds_, so it only draws the state left by the last
// RefreshSelection.
void ScreenDesigner::UpdateSelectionFrame() {
    // The frame takes every press meant for a multiple selection, so its objects take none and
    // draw no handles; a lone object takes the mouse itself.
    for (TLCDObject* object : SelectedVisible())
        object->Enabled = selectedCount_ <= 1 && !object->Locked();
    if (selectedCount_ > 1) {
        const std::int64_t d = FrameGrowth(Zoom());
        const LcdRect& b = selectionBounds_;
        frame_.Enabled = true;
        frame_.Visible = true;
        frame_.SetFlags(kObjFlagSelected, 0);
        // The rectangle is grown by d on every side, and the third and fourth values are the grown
        // width and height. For example, at zoom 2 a selection from 10 to 50 gives left 6 and
        // width 48.
        frame_.SetBounds({SaturateToInt(b.left - d), SaturateToInt(b.top - d),
                          SaturateToInt(std::int64_t{b.right} - b.left + 2 * d),
                          SaturateToInt(std::int64_t{b.bottom} - b.top + 2 * d)});
        scene_.Stack().BringToFront(frame_);
    } else {
        frame_.Enabled = false;
        frame_.Visible = false;
    }
}

// x and y are relative to the object when one is given, and to the window otherwise. For example,
// at zoom 2 with scroll.h 20, window x 15 reports LCD x (15+20)/2 = 17.
void ScreenDesigner::ReportPosition(const TLCDObject* object, int x, int y) {
    if (object != nullptr) {
        x += object->Bounds().left;
        y += object->Bounds().top;
    }
    const int z = Zoom();
    const Scroll s = ScrollPosition();
    host_.ReportPosition((x + s.h) / z, (y + s.v) / z);
}

// Only one menu waits at a time, and a later ask replaces it; SetTerminalPreview drops it.
void ScreenDesigner::AskMenu(PopupMenu menu, int x, int y) {
    pendingMenu_ = std::make_pair(menu, std::make_pair(x, y));
}

// Returns and clears the pending menu, so each ask is taken at most once.
std::optional<std::pair<PopupMenu, std::pair<int, int>>> ScreenDesigner::TakePendingMenu() {
    auto menu = pendingMenu_;
    pendingMenu_.reset();
    return menu;
}

void ScreenDesigner::InsertObject(std::uint8_t layer, std::uint8_t homeLayer, std::uint8_t helpFlag,
                                  std::uint8_t kind) {
    // Nothing is inserted in the preview, on a layer beyond 31, or on a layer that is not shown.
    if (preview_ || layer >= 32 || (Layers() & (std::uint32_t{1} << layer)) == 0)
        return;
    Change(ChangeKind::Insert, [&] {
        TDataBase* objects = ObjectsDatabase(true);
        if (objects == nullptr)
            return;
        NewObjectSettings settings;
        settings.kind = kind;
        settings.caseLayer = layer;
        settings.caseLayerMode = layer >= kFirstCaseLayer && layer <= kLastCaseLayer;
        settings.helpMode = helpFlag != 0;
        settings.scrollX = ScrollPosition().h;
        settings.scrollY = ScrollPosition().v;
        settings.zoom = Zoom();
        // An empty buffer means no record could be built for these settings, and nothing is added.
        std::vector<std::uint8_t> buffer = NewObjectRecord(settings);
        if (buffer.empty())
            return;
        // The layer and home layer are set after NewObjectRecord and before the object loads the
        // buffer, so the object is built with them.
        ObjectRecordView(buffer).SetLayer(layer);
        ObjectRecordView(buffer).SetHomeLayer(homeLayer);
        auto object = CreateObjectOfKind(kind, Zoom());
        object->LoadFromRecord(buffer, LookOfKind(kind), ScrollPosition(), false);
        // The object is snapped and then written back, so the record holds the snapped position.
        SnapToGridOnInsert(*object);
        object->StoreToRecord(buffer, ScrollPosition());
        // The record type comes from the buffer's content; an unknown type ends the insert before
        // any record is made.
        const std::int16_t recType = objects->Descriptor()->RecTypeIxOf(buffer);
        const TRecordTypeDscr* type = AppRecordTypeAt(recType);
        if (type == nullptr)
            return;
        auto record = std::make_unique<TDBRecordObj>();
        bool failed = false;
        record->CreateFromData(type->RecTypeName, recType, buffer.data(), buffer.size(), failed);
        if (failed)
            return;
        // The raw pointer is kept before ownership moves to the database, and it pairs the scene
        // object with its record.
        TDBRecordObj* stored = record.get();
        stored->Modified = true;
        const int before = objects->Count();
        objects->Insert(std::move(record));
        // The database may refuse the record. The count check catches that, and the object is
        // released when the lambda returns.
        if (objects->Count() == before)
            return; // refused: the object goes with it
        TLCDObject& added = Adopt(std::move(object), stored);
        // What a command kind shows comes from its record, as when the window opens.
        added.RefreshFromRecord(stored, ScrollPosition());
        // The new object becomes the only selection, and it is named as the cause.
        DeselectAll();
        added.ApplyLayers(Layers(), HelpMode());
        added.Select();
        RefreshSelection(&added);
        UpdateSelectionFrame();
    });
}

// Clears every pointer the mouse handlers keep (pressFrames_, current_, captured_, underCursor_)
// before an object leaves the scene, so none of them outlives it.
void ScreenDesigner::Delete(const std::vector<TLCDObject*>& doomed) {
    TDataBase* objects = ObjectsDatabase(false);
    pressFrames_.clear();
    for (TLCDObject* object : doomed) {
        if (object == current_)
            current_ = nullptr;
        if (object == captured_)
            captured_ = nullptr;
        std::erase(underCursor_, object);
        SceneObject taken = scene_.Take(*object);
        // The undo history keeps the record, sub-databases and all.
        if (objects != nullptr && taken.record != nullptr) {
            const int index = objects->IndexOf(taken.record);
            // AtDelete hands the record over and release keeps it alive; removed_ holds it for the
            // undo history.
            if (index >= 0 && objects->AtDelete(index).release() != nullptr)
                removed_.emplace_back(taken.record);
        }
    }
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
}

void ScreenDesigner::DeleteSelection() {
    Change(ChangeKind::Delete, [&] { Delete(SelectedVisible()); });
}

// Deletes the shown, unlocked objects and clears the shown bitmap in one change, then says how
// many locked objects stayed, using the Czech forms for 1, for 2–4 and for 5 or more: 3 gives
// "Zůstaly 3 uzamčené objekty."
void ScreenDesigner::DeleteAll() {
    if (preview_)
        return;
    int kept = 0;
    Change(ChangeKind::Delete, [&] {
        kept = DeleteShownObjects();
        ClearBitmap();
    });
    if (kept == 0)
        return;
    const std::string n = std::to_string(kept);
    const std::string text = kept == 1  ? "Zůstal 1 uzamčený objekt."
                             : kept < 5 ? "Zůstaly " + n + " uzamčené objekty."
                                        : "Zůstalo " + n + " uzamčených objektů.";
    host_.ShowHint(Utf8ToCp1250(text));
}

// Only objects shown for the current layers and help mode are considered. Locked ones are counted
// and left in place, and the count is returned.
int ScreenDesigner::DeleteShownObjects() {
    int kept = 0;
    Change(ChangeKind::Delete, [&] {
        std::vector<TLCDObject*> shown;
        for (const SceneObject& entry : scene_.Objects()) {
            if (!entry.object->IsShownFor(Layers(), HelpMode()))
                continue;
            if (entry.object->Locked())
                ++kept;
            else
                shown.push_back(entry.object.get());
        }
        Delete(shown);
    });
    return kept;
}

void ScreenDesigner::ClearBitmap() {
    // Acts only while the bitmap layer is shown. In help mode the help bitmap is cleared,
    // otherwise the background bitmap, by setting it to kNoBankNum.
    if (Screen() == nullptr || (Layers() & kBitmapLayerBit) == 0)
        return;
    Change(ChangeKind::Screen, [&] {
        const ScreenRecordView view(Screen()->RecData);
        if (HelpMode())
            view.SetHlpBmpNum(kNoBankNum);
        else
            view.SetBmpNum(kNoBankNum);
        ShowScreenBitmaps();
        host_.StoreScreenRecord();
    });
}

void ScreenDesigner::SendSelectionBack() {
    Change(ChangeKind::Order, [&] { MoveSelectionInOrder(false); });
}

void ScreenDesigner::BringSelectionToFront() {
    Change(ChangeKind::Order, [&] { MoveSelectionInOrder(true); });
}

// StoreObjects first writes every object's geometry into its record, so the reordered records
// carry the latest positions. If B of A, B, C is selected, the front order is A, C, B and the back
// order is B, A, C.
void ScreenDesigner::MoveSelectionInOrder(bool toFront) {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr || !StoreObjects())
        return;
    // The record order is the z-order: it is what the window shows when it opens again and the
    // order in which the screen is generated.
    std::vector<TDBRecordObj*> chosen;
    std::vector<TDBRecordObj*> others;
    for (const SceneObject& entry : scene_.Objects())
        (IsSelectedVisible(*entry.object) ? chosen : others).push_back(entry.record);
    if (chosen.empty())
        return;
    std::vector<TDBRecordObj*> order = toFront ? others : chosen;
    const std::vector<TDBRecordObj*>& rest = toFront ? chosen : others;
    order.insert(order.end(), rest.begin(), rest.end());
    PutInOrder(*objects, order);
    ReloadObjects(chosen);
}

// Refreshes the selection because UpdateSelectionFrame disables locked objects, so they stop
// taking the mouse.
void ScreenDesigner::LockSelection() {
    Change(ChangeKind::Lock, [&] {
        for (TLCDObject* object : SelectedVisible())
            object->Lock();
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    });
}

// Unlocks current_ and the objects under the cursor, not the selection, since a locked object
// takes no presses to become selected.
void ScreenDesigner::UnlockUnderCursor() {
    Change(ChangeKind::Unlock, [&] {
        if (current_ != nullptr)
            current_->Unlock();
        for (TLCDObject* object : underCursor_)
            object->Unlock();
    });
}

// Without an objects database this succeeds only for an empty scene. A count mismatch shows an
// error and returns false, which stops Copy, MoveSelectionInOrder and SaveScreenImage.
bool ScreenDesigner::StoreObjects() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr)
        return scene_.Objects().empty();
    if (static_cast<int>(scene_.Objects().size()) != objects->Count()) {
        ShowError("Error: FLCDObjectsList.Count<>WrkDB.Count");
        return false;
    }
    for (const SceneObject& entry : scene_.Objects())
        Store(entry, *objects);
    return true;
}

// The record bytes are compared before and after the write, so an unchanged object neither marks
// the project modified nor updates open edit windows.
void ScreenDesigner::Store(const SceneObject& entry, TDataBase& objects) const {
    if (entry.record == nullptr)
        return;
    const std::vector<std::uint8_t> before = entry.record->RecData;
    entry.object->StoreToRecord(entry.record->RecData, ScrollPosition());
    if (entry.record->RecData == before)
        return;
    // The project must know that it changed, or closing it would not offer to save.
    entry.record->Modified = true;
    // A window open on the record shows what it holds now, or its OK would put the object back
    // where the window found it.
    objects.EditLinks->UpDateEdits(nullptr, *entry.record);
}

// Writes only the selected enum objects into their records; the other objects changed by Align or
// Size stay unwritten until a full store.
void ScreenDesigner::StoreEnums() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr)
        return;
    for (const SceneObject& entry : scene_.Objects()) {
        if (entry.object->Kind == kObjEnum && entry.object->Selected())
            Store(entry, *objects);
    }
}

// Proceeds only when the scene and the database hold the same records at the same indexes; any
// other state leaves the objects as they are.
void ScreenDesigner::RefreshFromDatabase() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr || static_cast<int>(scene_.Objects().size()) != objects->Count())
        return;
    // Between a deletion and an insertion elsewhere the counts may agree on other records.
    for (std::size_t i = 0; i < scene_.Objects().size(); ++i) {
        if (scene_.Objects()[i].record != objects->Record(static_cast<int>(i)))
            return;
    }
    for (const SceneObject& entry : scene_.Objects())
        entry.object->RefreshFromRecord(entry.record, ScrollPosition());
    // A window may have moved a selected object.
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

// Makes the object the only selection. A kind with its own window gets its geometry written into
// its record, and the screen record is stored, before that window opens on the record. Other kinds
// are edited by the host in one undoable change.
void ScreenDesigner::Properties(TLCDObject& object) {
    const int index = scene_.IndexOf(object);
    if (index < 0)
        return;
    DeselectAll(&object);
    object.Select();
    RefreshSelection(&object);
    UpdateSelectionFrame();
    TDBRecordObj* record = scene_.Objects()[static_cast<std::size_t>(index)].record;
    if (TraitsOf(object.Kind).ownWindow) {
        if (record == nullptr)
            return;
        object.StoreToRecord(record->RecData, ScrollPosition());
        if (host_.StoreScreenRecord())
            host_.OpenObjectWindow(*record);
        return;
    }
    Change(ChangeKind::Properties, [&] {
        if (host_.EditObjectProperties(object)) {
            RefreshSelection(&object);
            UpdateSelectionFrame();
        }
    });
}

void ScreenDesigner::Align(int horizontal, int vertical) {
    Change(ChangeKind::Align, [&] {
        AlignObjects(SelectedVisible(), horizontal, vertical, Zoom(), ScrollPosition());
        StoreEnums();
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    });
}

void ScreenDesigner::CentreOnLcd(bool horizontal, bool vertical) {
    // Each axis asked for is passed to Align as mode 5, and the other as mode 0.
    Align(horizontal ? 5 : 0, vertical ? 5 : 0);
}

void ScreenDesigner::Size(int widthMode, int heightMode, int width, int height) {
    Change(ChangeKind::Size, [&] {
        SizeObjects(SelectedVisible(), widthMode, heightMode, width, height, Zoom(),
                    ScrollPosition());
        StoreEnums();
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    });
}

// Returns nothing without a screen or when the store fails. The image uses PreviewLayers, so it
// shows the variants the terminal preview would show.
std::optional<std::string> ScreenDesigner::SaveScreenImage() {
    if (Screen() == nullptr || !StoreObjects())
        return std::nullopt;
    return SaveScreenImageBesideProject(*Screen(), PreviewLayers(), HelpMode());
}

void ScreenDesigner::EditCommand(std::uint32_t code) {
    // In the preview only kEditStore runs, so objects cannot change while the terminal view is
    // shown.
    if (preview_ && code != kEditStore)
        return;
    switch (code) {
    case kEditCut:
        Cut();
        break;
    case kEditCopy:
        Copy();
        break;
    case kEditPaste:
        Paste();
        break;
    case kEditDelete:
        DeleteSelection();
        break;
    case kEditStore:
        StoreObjects();
        break;
    case ecUndo:
        Undo();
        break;
    case ecRedo:
        Redo();
        break;
    default:
        break;
    }
}

void ScreenDesigner::MenuChosen(MenuCommand command) {
    if (preview_)
        return;
    switch (command) {
    case MenuCommand::Properties:
        if (current_ != nullptr)
            Properties(*current_);
        break;
    case MenuCommand::Delete:
        // A menu on a single object deletes only that object; a menu on the selection frame, or
        // with no current object, deletes the whole selection.
        if (current_ != nullptr && current_ != &frame_)
            Change(ChangeKind::Delete, [&] { Delete({current_}); });
        else
            DeleteSelection();
        break;
    case MenuCommand::Lock:
        LockSelection();
        break;
    case MenuCommand::Unlock:
        UnlockUnderCursor();
        break;
    case MenuCommand::SendBack:
        SendSelectionBack();
        break;
    case MenuCommand::BringFront:
        BringSelectionToFront();
        break;
    case MenuCommand::ClearBitmap:
        ClearBitmap();
        break;
    case MenuCommand::Align: {
        std::vector<std::uint8_t> modes(kAlignmentRecordSize, 0);
        if (host_.RunRecordDialog(kAlignmentRecord, modes))
            Align(modes[0], modes[1]);
        break;
    }
    case MenuCommand::AlignOne: {
        std::vector<std::uint8_t> centre(kSingleAlignRecordSize, 0);
        if (host_.RunRecordDialog(kSingleAlignRecord, centre))
            CentreOnLcd(centre[0] == 1, centre[1] == 1);
        break;
    }
    case MenuCommand::Sizes: {
        std::vector<std::uint8_t> sizes(kAlignSizeRecordSize, 0);
        if (!host_.RunRecordDialog(kAlignSizeRecord, sizes))
            break;
        const RecordView view(sizes);
        // The size dialog's record holds the two modes in bytes 0 and 1 and the width and height
        // as 32-bit values at offsets 2 and 6.
        Size(sizes[0], sizes[1], view.Get<std::int32_t>(2), view.Get<std::int32_t>(6));
        break;
    }
    case MenuCommand::ScreenParameters:
        EditScreenParameters();
        break;
    case MenuCommand::None:
        break;
    }
}

void ScreenDesigner::EditScreenParameters() {
    if (Screen() == nullptr)
        return;
    // The dialog edits a copy of a byte range of the screen record: one byte at kHlpBmpNum in help
    // mode, otherwise kBmpNum + 1 bytes starting at kScrNum. The bytes from before the dialog are
    // kept so they can be put back.
    const bool help = HelpMode();
    // The parameters are the record's leading bytes up to the background bitmap; the help
    // screen has only its bitmap.
    const std::size_t first = help ? ScreenRecordView::kHlpBmpNum : ScreenRecordView::kScrNum;
    const std::size_t size = help ? 1 : ScreenRecordView::kBmpNum + 1;
    const auto begin = static_cast<std::ptrdiff_t>(first);
    const auto end = static_cast<std::ptrdiff_t>(first + size);
    const std::vector<std::uint8_t> before(Screen()->RecData.begin() + begin,
                                           Screen()->RecData.begin() + end);
    std::vector<std::uint8_t> parameters = before;
    if (!host_.RunRecordDialog(help ? kScreenHelpRecord : kScreenParametersRecord, parameters))
        return;
    Change(ChangeKind::Screen, [&] {
        const auto apply = [&](const std::vector<std::uint8_t>& bytes) {
            TDBRecordObj* screen = Screen();
            if (screen == nullptr)
                return false;
            std::ranges::copy(bytes, screen->RecData.begin() + begin);
            ShowScreenBitmaps();
            return host_.StoreScreenRecord();
        };
        // A refused store (a number or identifier another screen has) must not stay in the
        // record, or every later store would be refused too.
        if (!apply(parameters))
            apply(before);
    });
}

void ScreenDesigner::ShowScreenBitmaps() {
    if (Screen() == nullptr)
        return;
    const ScreenRecordView view(Screen()->RecData);
    scene_.SetBackground(view.BmpNum());
    scene_.SetHelpBitmap(view.HlpBmpNum());
}

// Turning the preview on ends any press or band drag and clears the guides, so no stale drag state
// survives into the preview. The cursor is an arrow in the preview and a cross otherwise.
void ScreenDesigner::SetTerminalPreview(bool on) {
    if (on == preview_)
        return;
    // A drag under way ends where it is, as if the button came up.
    if (on && (PressUnderWay() || bandState_ != 0)) {
        captured_ = nullptr;
        dragged_ = nullptr;
        buttonDown_ = false;
        pressing_ = false;
        groupMoving_ = false;
        bandState_ = 0;
        guides_.clear();
    }
    preview_ = on;
    pendingMenu_.reset();
    host_.SetCursor(on ? Cursor::Arrow : Cursor::Cross);
    host_.Invalidate();
}

// The list grows as needed, and -1 marks a construct with no variant chosen.
void ScreenDesigner::ChoosePreviewVariant(std::size_t construct, int variant) {
    if (construct >= previewVariants_.size())
        previewVariants_.resize(construct + 1, -1);
    previewVariants_[construct] = variant;
    host_.Invalidate();
}

std::vector<int>
ScreenDesigner::PreviewVariants(const std::vector<CaseConstruct>& constructs) const {
    // Each construct on its own, as its case statement runs on the terminal (two constructs may
    // switch to the same layers): the variant chosen for it, else the one of the case layer chosen
    // above, else the first shown, else its first.
    std::vector<int> shown;
    for (std::size_t i = 0; i < constructs.size(); ++i) {
        const auto& variants = constructs[i].variants;
        const int chosen = i < previewVariants_.size() ? previewVariants_[i] : -1;
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < variants.size()) {
            shown.push_back(chosen);
            continue;
        }
        const std::uint32_t above =
            previewCaseLayer_ >= kFirstCaseLayer && previewCaseLayer_ <= kLastCaseLayer
                ? std::uint32_t{1} << previewCaseLayer_
                : 0;
        // Bits 0–2 are cleared, so the variant is matched on the remaining layers only, and only
        // when exactly one variant's layer bit is left. For example, with variants on layers 5 and
        // 6 and only bit 6 left, pick is 1; with two bits left, nothing matches and pick stays 0.
        const std::uint32_t layer = TerminalLayers({constructs[i]}, above, Layers()) & ~0x7u;
        int pick = 0;
        for (std::size_t v = 0; v < variants.size(); ++v) {
            if (layer == std::uint32_t{1} << variants[v].layer) {
                pick = static_cast<int>(v);
                break;
            }
        }
        shown.push_back(pick);
    }
    return shown;
}

// Pairs each construct's variable with its variants' constants and the variant index the preview
// shows.
std::vector<PreviewCase> ScreenDesigner::PreviewCases() const {
    const std::vector<CaseConstruct> constructs = CaseConstructs(scene_);
    const std::vector<int> shown = PreviewVariants(constructs);
    std::vector<PreviewCase> cases;
    for (std::size_t i = 0; i < constructs.size(); ++i) {
        PreviewCase entry{constructs[i].variable, {}, shown[i]};
        for (const CaseVariant& variant : constructs[i].variants)
            entry.constants.push_back(variant.constant);
        cases.push_back(std::move(entry));
    }
    return cases;
}

// Starts from the layers TerminalLayers gives with no constructs, and adds the layer of each
// construct's shown variant; a construct with no variants adds none.
std::uint32_t ScreenDesigner::PreviewLayers() const {
    const std::vector<CaseConstruct> constructs = CaseConstructs(scene_);
    const std::vector<int> shown = PreviewVariants(constructs);
    std::uint32_t layers = TerminalLayers({}, 0, 0);
    for (std::size_t i = 0; i < constructs.size(); ++i) {
        const auto& variants = constructs[i].variants;
        if (!variants.empty())
            layers |= std::uint32_t{1} << variants[static_cast<std::size_t>(shown[i])].layer;
    }
    return layers;
}

// The preview paints only the LCD image for PreviewLayers. Otherwise the scene, the grid, the
// rubber band while bandState_ is 2 and then the guides are drawn over one another in that order.
void ScreenDesigner::Paint(Raster& raster, const GuiTextRenderer* text) const {
    if (preview_) {
        PaintTerminal(raster, scene_.PaintLcd(PreviewLayers()).Image(), Zoom(), ScrollPosition());
        return;
    }
    scene_.Paint(raster, text);
    PaintGrid(raster);
    if (bandState_ == 2) {
        Painter painter(raster, raster.Bounds());
        // The band's corners are sorted and the far edges made inclusive, so a drag from 10 back
        // to 4 draws the rectangle 4 to 11.
        const LcdRect band{std::min(band_.left, band_.right), std::min(band_.top, band_.bottom),
                           std::max(band_.left, band_.right) + 1,
                           std::max(band_.top, band_.bottom) + 1};
        painter.Rectangle(band, Pen{Colour::Black, 1}, Brush{true, Colour::White});
    }
    // Each guide spans the whole raster: a vertical one covers every row at column at, and a
    // horizontal one covers every column at row at.
    for (const GuideLine& guide : guides_) {
        for (int i = 0; i < (guide.vertical ? raster.Height() : raster.Width()); ++i)
            raster.Set(guide.vertical ? guide.at : i, guide.vertical ? i : guide.at,
                       Colour::Magenta);
    }
}

} // namespace panolcd
