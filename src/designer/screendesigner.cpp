#include "designer/screendesigner.h"

#include "common/cp1250.h"
#include "designer/objectdialogs.h"
#include "designer/objectswatch.h"
#include "designer/screenimage.h"
#include "designer/selectiongeometry.h"
#include "framework/environment/msgbox.h"
#include "framework/exchange/exchangerunner.h"
#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/recordtype.h"
#include "framework/windows/commands.h"
#include "framework/windows/udblook.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <exception>

namespace panolcd {
namespace {

constexpr std::uint8_t kFrameLayer = 31;

void ShowError(const std::string& text) {
    MsgBox("", text, mb::kIconError | mb::kOk);
}

LcdRect Union(const LcdRect& a, const LcdRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool SameRect(const LcdRect& a, const LcdRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int FrameGrowth(int zoom) {
    return zoom >= 4 ? 8 : zoom == 2 ? 4 : 2;
}

} // namespace

ScreenDesigner::ScreenDesigner(DesignerHost& host, int zoom)
    : host_(host), scene_(zoom), frame_(zoom) {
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
    scene_.Stack().Add(frame_);
}

ScreenDesigner::~ScreenDesigner() = default;

void ScreenDesigner::DatabaseChanged() {
    if (ownChanges_ > 0)
        return;
    // A command window may have given an object its variants' database.
    WatchObjects();
    RefreshFromDatabase();
    // What a command or variant window applied is a step of this screen's history too.
    if (historyStarted_)
        RecordStep(ChangeKind::Construct, false);
}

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

bool ScreenDesigner::Change(ChangeKind kind, const std::function<void()>& change,
                            bool continuesLast) {
    // A change inside another one is part of it: one user action, one step.
    if (ownChanges_ > 0) {
        change();
        return true;
    }
    ++changeCount_;
    lastChange_ = kind;
    // The selection the change started from is the one its undo gives back.
    snapshot_.selected = SelectedRecords();
    bool ok = true;
    ++ownChanges_;
    try {
        change();
    } catch (const std::exception& e) {
        ShowError(e.what());
        ok = false;
    }
    --ownChanges_;
    WatchObjects();
    RecordStep(kind, continuesLast);
    host_.Invalidate();
    return ok;
}

std::vector<TDBRecordObj*> ScreenDesigner::SelectedRecords() const {
    std::vector<TDBRecordObj*> selected;
    for (const SceneObject& entry : scene_.Objects()) {
        if (entry.record != nullptr && IsSelectedVisible(*entry.object))
            selected.push_back(entry.record);
    }
    return selected;
}

ScreenSnapshot ScreenDesigner::Snapshot() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects != nullptr && static_cast<int>(scene_.Objects().size()) == objects->Count())
        StoreObjects();
    std::vector<TDBRecordObj*> selected = SelectedRecords();
    std::vector<std::uint8_t> screen;
    if (Screen() != nullptr && Screen()->RecData.size() >= ScreenRecordView::kSize) {
        const auto& data = Screen()->RecData;
        screen.assign(data.begin(), data.begin() + ScreenRecordView::kBmpNum + 1);
        screen.push_back(data[ScreenRecordView::kHlpBmpNum]);
    }
    return TakeSnapshot(objects, std::move(selected), std::move(screen));
}

void ScreenDesigner::RecordStep(ChangeKind kind, bool continuesLast) {
    ScreenSnapshot now = Snapshot();
    if (!history_.Record(kind, snapshot_, now, std::move(removed_), continuesLast))
        ShowError(Utf8ToCp1250("Objekty obrazovky změnilo jiné okno tak, že úpravy nelze vrátit: "
                               "historie úprav okna byla vymazána."));
    removed_.clear();
    snapshot_ = std::move(now);
}

std::uint32_t ScreenDesigner::EditCaps() const {
    std::uint32_t caps = kScreenEditCaps;
    if (history_.CanUndo())
        caps |= cap::kUndo;
    if (history_.CanRedo())
        caps |= cap::kRedo;
    return caps;
}

void ScreenDesigner::Undo() {
    Restore(true);
}

void ScreenDesigner::Redo() {
    Restore(false);
}

void ScreenDesigner::Restore(bool undo) {
    // Not in the middle of a drag: its objects would change under the mouse.
    if (buttonDown_ || captured_ != nullptr)
        return;
    // What the objects show now must be in the records before they are compared or replaced.
    TDataBase* objects = ObjectsDatabase(false);
    RestoredState state;
    ++ownChanges_;
    const ScreenHistory::Outcome outcome =
        undo ? history_.Undo(objects, state) : history_.Redo(objects, state);
    --ownChanges_;
    if (outcome == ScreenHistory::Outcome::Nothing)
        return;
    if (outcome == ScreenHistory::Outcome::Lost) {
        ShowError(Utf8ToCp1250("Úpravu obrazovky nelze vrátit, její záznamy už neexistují: "
                               "historie úprav okna byla vymazána."));
        snapshot_ = Snapshot();
        return;
    }
    ++ownChanges_;
    if (TDBRecordObj* screen = Screen(); screen != nullptr && !state.screen.empty() &&
                                         screen->RecData.size() >= ScreenRecordView::kSize) {
        std::copy(state.screen.begin(), state.screen.end() - 1, screen->RecData.begin());
        screen->RecData[ScreenRecordView::kHlpBmpNum] = state.screen.back();
        ShowScreenBitmaps();
        host_.StoreScreenRecord();
    }
    ReloadObjects(state.selected);
    // The windows open on the records show them as they are again.
    if (TDataBase* restored = ObjectsDatabase(false)) {
        for (int i = 0; i < restored->Count(); ++i) {
            if (TDBRecordObj* record = restored->Record(i))
                restored->EditLinks->UpDateEdits(nullptr, *record);
        }
    }
    --ownChanges_;
    WatchObjects();
    snapshot_ = Snapshot();
    host_.Invalidate();
}

void ScreenDesigner::ReloadObjects(const std::vector<TDBRecordObj*>& selected) {
    current_ = nullptr;
    captured_ = nullptr;
    underCursor_.clear();
    pressFrames_.clear();
    groupMoving_ = false;
    shiftSelecting_ = false;
    bandState_ = 0;
    scene_.LoadObjects(ObjectsDatabase(false));
    for (const SceneObject& entry : scene_.Objects()) {
        Wire(*entry.object);
        if (std::ranges::find(selected, entry.record) != selected.end())
            entry.object->Select();
    }
    scene_.Stack().BringToFront(frame_);
    scene_.SetLayers(Layers(), HelpMode());
    const std::vector<TLCDObject*> chosen = SelectedVisible();
    if (chosen.size() > 1) {
        for (TLCDObject* object : chosen)
            object->Enabled = false; // the selection frame takes the mouse
    }
    selectionBounds_ = {-1, -1, -1, -1}; // reported whatever the bounds are now
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
}

TDataBase* ScreenDesigner::ObjectsDatabase(bool create) {
    if (Screen() == nullptr)
        return nullptr;
    TDataBase* objects = Screen()->GetDBTidDataBase(kDBScreenObjects);
    if (objects == nullptr && create && host_.StoreScreenRecord() && Screen() != nullptr)
        objects = Screen()->GetDBTidDataBase(kDBScreenObjects);
    return objects;
}

TLCDObject& ScreenDesigner::Adopt(std::unique_ptr<TLCDObject> object, TDBRecordObj* record) {
    Wire(*object);
    TLCDObject& added = scene_.Append(std::move(object), record);
    // The selection frame stays on top.
    scene_.Stack().BringToFront(frame_);
    return added;
}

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

std::string ScreenDesigner::Caption() const {
    if (Screen() == nullptr)
        return {};
    const ScreenRecordView view(Screen()->RecData);
    std::string caption = HelpMode() ? "Help[" + view.ScrSymb() + "]" : view.ScrSymb();
    if (!view.ScrName().empty())
        caption += "-" + view.ScrName();
    return caption;
}

void ScreenDesigner::ApplyLayers() {
    if (Screen() != nullptr) {
        const ScreenRecordView view(Screen()->RecData);
        view.SetLayerMask(Layers());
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
        Frame f = entry.object->Bounds();
        f.left += old.h - scroll.h;
        f.top += old.v - scroll.v;
        entry.object->SetBounds(f);
    }
    Frame f = frame_.Bounds();
    f.left += old.h - scroll.h;
    f.top += old.v - scroll.v;
    frame_.SetBounds(f);
    scene_.SetScroll(scroll);
    RefreshSelection(nullptr);
    host_.Invalidate();
}

void ScreenDesigner::SetZoom(int zoom) {
    if (zoom == Zoom() || (zoom != 1 && zoom != 2 && zoom != 4))
        return;
    const Scroll scroll = ScrollPosition();
    const int old = Zoom();
    scene_.SetZoom(zoom, scroll);
    frame_.SetZoom(scroll, zoom);
    // The window scrolls to the same LCD place at the new zoom.
    const Scroll moved = zoom > old ? Scroll{scroll.h * (zoom / old), scroll.v * (zoom / old)}
                                    : Scroll{scroll.h / (old / zoom), scroll.v / (old / zoom)};
    SetScroll(moved);
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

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

bool ScreenDesigner::IsSelectedVisible(const TLCDObject& object) const {
    return (object.StateFor(Layers()) & kObjFlagSelected) != 0 && object.Visible;
}

void ScreenDesigner::DeselectAll(const TLCDObject* except) {
    for (const SceneObject& entry : scene_.Objects()) {
        if (entry.object.get() != except && entry.object->Selected())
            entry.object->Deselect();
    }
}

void ScreenDesigner::RefreshSelection(const TLCDObject* cause) {
    LcdRect bounds{};
    int count = 0;
    const TLCDObject* first = nullptr;
    for (TLCDObject* object : SelectedVisible()) {
        const LcdRect r = object->WindowRect();
        bounds = count == 0 ? r : Union(bounds, r);
        first = count == 0 ? object : first;
        ++count;
    }
    // A lone object is named whatever changed it.
    if (count == 1)
        cause = first;
    selectedCount_ = count;
    if (SameRect(bounds, selectionBounds_))
        return;
    selectionBounds_ = bounds;
    const int z = Zoom();
    const int m = MetricsOf(z).margin;
    const Scroll s = ScrollPosition();
    selectionLcd_ =
        count == 0 ? LcdCoords{}
                   : LcdCoords{(m + s.h + bounds.left) / z, (m + s.v + bounds.top) / z,
                               (s.h + bounds.right - m) / z - 1, (s.v + bounds.bottom - m) / z - 1};
    host_.ReportSelection(cause, selectionLcd_);
}

void ScreenDesigner::UpdateSelectionFrame() {
    // The frame takes every press meant for a multiple selection, so its objects take none and
    // draw no handles; a lone object takes the mouse itself.
    for (TLCDObject* object : SelectedVisible())
        object->Enabled = selectedCount_ <= 1 && !object->Locked();
    if (selectedCount_ > 1) {
        const int d = FrameGrowth(Zoom());
        frame_.Enabled = true;
        frame_.Visible = true;
        frame_.SetFlags(kObjFlagSelected, 0);
        frame_.SetBounds({selectionBounds_.left - d, selectionBounds_.top - d,
                          selectionBounds_.right - selectionBounds_.left + 2 * d,
                          selectionBounds_.bottom - selectionBounds_.top + 2 * d});
        scene_.Stack().BringToFront(frame_);
    } else {
        frame_.Enabled = false;
        frame_.Visible = false;
    }
}

void ScreenDesigner::ReportPosition(const TLCDObject* object, int x, int y) {
    if (object != nullptr) {
        x += object->Bounds().left;
        y += object->Bounds().top;
    }
    const int z = Zoom();
    const Scroll s = ScrollPosition();
    host_.ReportPosition((x + s.h) / z, (y + s.v) / z);
}

void ScreenDesigner::AskMenu(PopupMenu menu, int x, int y) {
    pendingMenu_ = std::make_pair(menu, std::make_pair(x, y));
}

std::optional<std::pair<PopupMenu, std::pair<int, int>>> ScreenDesigner::TakePendingMenu() {
    auto menu = pendingMenu_;
    pendingMenu_.reset();
    return menu;
}

void ScreenDesigner::InsertObject(std::uint8_t layer, std::uint8_t homeLayer, std::uint8_t helpFlag,
                                  std::uint8_t kind) {
    if (layer >= 32 || (Layers() & (std::uint32_t{1} << layer)) == 0)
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
        std::vector<std::uint8_t> buffer = NewObjectRecord(settings);
        if (buffer.empty())
            return;
        ObjectRecordView(buffer).SetLayer(layer);
        ObjectRecordView(buffer).SetHomeLayer(homeLayer);
        auto object = CreateObjectOfKind(kind, Zoom());
        object->LoadFromRecord(buffer, LookOfKind(kind), ScrollPosition(), false);
        SnapToGridOnInsert(*object);
        object->StoreToRecord(buffer, ScrollPosition());
        const std::int16_t recType = objects->Descriptor()->RecTypeIxOf(buffer);
        const TRecordTypeDscr* type = AppRecordTypeAt(recType);
        if (type == nullptr)
            return;
        auto record = std::make_unique<TDBRecordObj>();
        bool failed = false;
        record->CreateFromData(type->RecTypeName, recType, buffer.data(), buffer.size(), failed);
        if (failed)
            return;
        TDBRecordObj* stored = record.get();
        stored->Modified = true;
        const int before = objects->Count();
        objects->Insert(std::move(record));
        if (objects->Count() == before)
            return; // refused: the object goes with it
        TLCDObject& added = Adopt(std::move(object), stored);
        // What a command kind shows comes from its record, as when the window opens.
        added.RefreshFromRecord(stored, ScrollPosition());
        DeselectAll();
        added.ApplyLayers(Layers(), HelpMode());
        added.Select();
        RefreshSelection(&added);
        UpdateSelectionFrame();
    });
}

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

void ScreenDesigner::DeleteAll() {
    Change(ChangeKind::Delete, [&] {
        DeleteShownObjects();
        ClearBitmap();
    });
}

void ScreenDesigner::DeleteShownObjects() {
    Change(ChangeKind::Delete, [&] {
        std::vector<TLCDObject*> shown;
        for (const SceneObject& entry : scene_.Objects()) {
            if (entry.object->IsShownFor(Layers(), HelpMode()))
                shown.push_back(entry.object.get());
        }
        Delete(shown);
    });
}

void ScreenDesigner::ClearBitmap() {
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

void ScreenDesigner::LockSelection() {
    Change(ChangeKind::Lock, [&] {
        for (TLCDObject* object : SelectedVisible())
            object->Lock();
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    });
}

void ScreenDesigner::UnlockUnderCursor() {
    Change(ChangeKind::Unlock, [&] {
        if (current_ != nullptr)
            current_->Unlock();
        for (TLCDObject* object : underCursor_)
            object->Unlock();
    });
}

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

void ScreenDesigner::StoreEnums() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr)
        return;
    for (const SceneObject& entry : scene_.Objects()) {
        if (entry.object->Kind == kObjEnum && entry.object->Selected())
            Store(entry, *objects);
    }
}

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

bool ScreenDesigner::Copy() {
    TDataBase* objects = ObjectsDatabase(false);
    if (objects == nullptr || !StoreObjects())
        return false;
    auto temporary = TDataBase::New(nullptr, objects->DB_TypeID, 0, 0);
    for (const SceneObject& entry : scene_.Objects()) {
        if (IsSelectedVisible(*entry.object) && entry.record != nullptr)
            temporary->Insert(TDBRecordObj::CopyOf(*entry.record, 0));
    }
    if (temporary->Count() == 0)
        return false;
    const bool written = ExportDatabase("", *temporary);
    // The copies share their originals' sub-databases; they are not theirs to free.
    for (int i = 0; i < temporary->Count(); ++i) {
        if (TDBRecordObj* copy = temporary->Record(i))
            copy->SubDBs.reset();
    }
    return written;
}

void ScreenDesigner::Cut() {
    if (Copy())
        DeleteSelection();
}

namespace {

// How far pasted objects go in window pixels: a grid step (`step` window pixels) away from the
// originals while these are on the screen (further on past earlier copies), and onto the LCD in
// any case.
std::pair<int, int> PasteOffset(const std::vector<TLCDObject*>& pasted,
                                const std::vector<const TLCDObject*>& present, int zoom,
                                Scroll scroll, int step) {
    const int m = MetricsOf(zoom).margin;
    LcdRect group = pasted.front()->WindowRect();
    for (const TLCDObject* object : pasted)
        group = Union(group, object->WindowRect());
    // The LCD pixels the group covers, and the LCD's, in window pixels.
    const LcdRect ink{group.left + m, group.top + m, group.right - m, group.bottom - m};
    const LcdRect lcd{-scroll.h, -scroll.v, 240 * zoom - scroll.h, 128 * zoom - scroll.v};
    const auto lands = [&](int dx, int dy) {
        return std::ranges::any_of(pasted, [&](const TLCDObject* copy) {
            Frame f = copy->Bounds();
            f.left += dx;
            f.top += dy;
            return std::ranges::any_of(present, [&](const TLCDObject* other) {
                return other->Kind == copy->Kind && other->Bounds() == f;
            });
        });
    };
    const auto fit = [](int offset, int low, int high, int lcdLow, int lcdHigh) {
        if (high - low > lcdHigh - lcdLow)
            return lcdLow - low;
        return std::clamp(offset, lcdLow - low, lcdHigh - high);
    };
    int dx = 0;
    int dy = 0;
    if (lands(0, 0)) {
        // Towards the LCD's far edges unless the copy would leave it there.
        const int sx = ink.right + step <= lcd.right ? step : -step;
        const int sy = ink.bottom + step <= lcd.bottom ? step : -step;
        dx = sx;
        dy = sy;
        for (int i = 0; i < 30 && lands(dx, dy); ++i) {
            if (fit(dx + sx, ink.left, ink.right, lcd.left, lcd.right) != dx + sx ||
                fit(dy + sy, ink.top, ink.bottom, lcd.top, lcd.bottom) != dy + sy)
                break;
            dx += sx;
            dy += sy;
        }
    }
    return {fit(dx, ink.left, ink.right, lcd.left, lcd.right),
            fit(dy, ink.top, ink.bottom, lcd.top, lcd.bottom)};
}

} // namespace

void ScreenDesigner::Paste() {
    TDataBase* objects = ObjectsDatabase(true);
    if (objects == nullptr)
        return;
    Change(ChangeKind::Paste, [&] {
        const int before = objects->Count();
        if (!ImportDatabase("", *objects, -1, -1)) {
            // All or nothing: what a failed paste added goes again.
            while (objects->Count() > before)
                objects->AtFree(objects->Count() - 1);
            return;
        }
        if (objects->Count() > before)
            DeselectAll();
        std::uint8_t lowestCase = 0;
        for (int layer = kFirstCaseLayer; layer <= kLastCaseLayer && lowestCase == 0; ++layer) {
            if ((Layers() & (std::uint32_t{1} << layer)) != 0)
                lowestCase = static_cast<std::uint8_t>(layer);
        }
        std::vector<const TLCDObject*> present;
        for (const SceneObject& entry : scene_.Objects())
            present.push_back(entry.object.get());
        std::vector<TDBRecordObj*> dropped;
        std::vector<TLCDObject*> pasted;
        for (int i = before; i < objects->Count(); ++i) {
            TDBRecordObj* record = objects->Record(i);
            if (record == nullptr)
                continue;
            const ObjectRecordView view(record->RecData);
            view.SetFlags(
                static_cast<std::uint8_t>((view.Flags() & ~kObjFlagHelpScreen) | Flags()));
            view.SetLayer(view.HomeLayer());
            bool create = false;
            if (lowestCase != 0) {
                create = view.Kind() != kObjEnum && view.Kind() != kObjCmdCase;
                if (create)
                    view.SetLayer(lowestCase);
            } else {
                create = view.Layer() < 32 && (Layers() & (std::uint32_t{1} << view.Layer())) != 0;
            }
            if (!create) {
                dropped.push_back(record);
                continue;
            }
            TLCDObject& added =
                Adopt(ScreenScene::ObjectOfRecord(*record, Zoom(), ScrollPosition()), record);
            added.ApplyLayers(Layers(), HelpMode());
            added.Select();
            added.BringToFront();
            pasted.push_back(&added);
        }
        for (TDBRecordObj* record : dropped)
            objects->FreeObj(record);
        if (!pasted.empty()) {
            const auto [dx, dy] = PasteOffset(pasted, present, Zoom(), ScrollPosition(), gridStep_ * Zoom());
            for (const SceneObject& entry : scene_.Objects()) {
                if ((dx == 0 && dy == 0) ||
                    std::ranges::find(pasted, entry.object.get()) == pasted.end())
                    continue;
                Frame f = entry.object->Bounds();
                f.left += dx;
                f.top += dy;
                entry.object->SetBounds(f);
                entry.object->StoreToRecord(entry.record->RecData, ScrollPosition());
            }
        }
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
        if (static_cast<int>(scene_.Objects().size()) != objects->Count())
            ShowError("Error: LCDObjects.Count<>DB.Count");
    });
}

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

std::optional<std::string> ScreenDesigner::SaveScreenImage() {
    if (Screen() == nullptr || !StoreObjects())
        return std::nullopt;
    return SaveScreenImageBesideProject(*Screen(), Layers(), HelpMode());
}

void ScreenDesigner::EditCommand(std::uint32_t code) {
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

void ScreenDesigner::MouseDown(MouseButton button, bool shift, int x, int y) {
    pendingMenu_.reset();
    pressFrames_.clear();
    for (const SceneObject& entry : scene_.Objects())
        pressFrames_.emplace_back(entry.object.get(), entry.object->Bounds());
    TLCDObject* target = scene_.Stack().ObjectAt(x, y);
    if (target != nullptr) {
        captured_ = target;
        const Frame f = target->Bounds();
        target->MouseDown(button, shift, x - f.left, y - f.top);
    } else {
        EmptyDown(button, shift, x, y);
    }
    BeginDrag(target, shift);
    if (button != MouseButton::Right) {
        RefreshSelection(target);
        if (!shiftSelecting_)
            UpdateSelectionFrame();
    }
    host_.Invalidate();
}

void ScreenDesigner::MouseMove(bool shift, int x, int y) {
    MouseMove(KeyModifiers{shift, false, false}, x, y);
}

void ScreenDesigner::MouseMove(KeyModifiers modifiers, int x, int y) {
    dragModifiers_ = modifiers;
    if (!modifiers.shift)
        shiftAtPress_ = false; // a Shift pressed from now on holds the drag to one axis
    guides_.clear();
    TLCDObject* target = captured_ != nullptr ? captured_ : scene_.Stack().ObjectAt(x, y);
    if (target == nullptr) {
        EmptyMove(x, y);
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
    if (target->Dragging() || groupMoving_)
        host_.Invalidate();
}

void ScreenDesigner::MouseUp(MouseButton button, bool shift, int x, int y) {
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
    for (const auto& [object, frame] : pressFrames_)
        moved = moved || (scene_.IndexOf(*object) >= 0 && !(object->Bounds() == frame));
    pressFrames_.clear();
    if (moved)
        Change(ChangeKind::Move, [] {});
    host_.Invalidate();
}

void ScreenDesigner::DoubleClick(int x, int y) {
    if (TLCDObject* target = scene_.Stack().ObjectAt(x, y))
        target->DoubleClick();
}

void ScreenDesigner::ObjectDown(TLCDObject& object, MouseButton button, bool shift, int x, int y) {
    ReportPosition(&object, x, y);
    if (button == MouseButton::Right) {
        underCursor_.clear();
        current_ = &object;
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
    if (&object == &frame_) {
        groupStartX_ = x + object.Bounds().left;
        groupStartY_ = y + object.Bounds().top;
        groupMoving_ = true;
        for (TLCDObject* selected : SelectedVisible())
            selected->SavePosition();
        frame_.SavePosition();
    } else if (shift) {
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
    FinishPress();
}

void ScreenDesigner::EmptyDown(MouseButton button, bool /*shift*/, int x, int y) {
    ReportPosition(nullptr, x, y);
    if (button == MouseButton::Right) {
        current_ = nullptr;
        underCursor_.clear();
        bool frameUnder = false;
        for (TLCDObject* object : scene_.Stack().PaintOrder()) {
            if (!object->Visible || !object->WindowRect().Contains(x, y))
                continue;
            if (object == &frame_)
                frameUnder = true;
            else
                underCursor_.push_back(object);
        }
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
    bandState_ = 1;
    band_ = {x, y, x, y};
}

void ScreenDesigner::EmptyMove(int x, int y) {
    ReportPosition(nullptr, x, y);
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
    if (bandState_ == 2)
        SelectByBand();
    bandState_ = 0;
    if (!shiftSelecting_) {
        RefreshSelection(nullptr);
        UpdateSelectionFrame();
    }
}

void ScreenDesigner::SelectByBand() {
    const LcdRect band{std::min(band_.left, band_.right), std::min(band_.top, band_.bottom),
                       std::max(band_.left, band_.right) + 1,
                       std::max(band_.top, band_.bottom) + 1};
    std::vector<TLCDObject*> chosen;
    for (const SceneObject& entry : scene_.Objects()) {
        TLCDObject& object = *entry.object;
        if (!object.IsShownFor(Layers(), HelpMode()) || object.Locked())
            continue;
        const LcdRect r = object.WindowRect();
        if (band.Contains(r.left, r.top) && band.Contains(r.right - 1, r.bottom - 1))
            chosen.push_back(&object);
    }
    for (TLCDObject* object : chosen)
        object->Select();
    if (chosen.size() > 1) {
        for (TLCDObject* object : chosen)
            object->Enabled = false;
    }
    bandState_ = 0;
    host_.SetCursor(Cursor::Cross);
}

bool ScreenDesigner::KeyDown(DesignerKey key, KeyModifiers mods, bool repeat) {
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
    case DesignerKey::F11:
        if (!mods.ctrl)
            return false;
        SaveScreenImage();
        return true;
    case DesignerKey::Enter:
    case DesignerKey::Escape:
        if (host_.StoreScreenRecord() && StoreObjects())
            host_.CloseWindow();
        return true;
    case DesignerKey::Space: {
        const std::vector<TLCDObject*> selected = SelectedVisible();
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
        if (mods.ctrl)
            ResizeSelection(dx, dy, repeat);
        else
            Nudge(dx, dy, repeat);
        return true;
    }
    case DesignerKey::Y:
    case DesignerKey::Z:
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
    if (!modifiers.None() || !shiftSelecting_)
        return;
    shiftSelecting_ = false;
    RefreshSelection(nullptr);
    UpdateSelectionFrame();
    host_.Invalidate();
}

void ScreenDesigner::MenuChosen(MenuCommand command) {
    switch (command) {
    case MenuCommand::Properties:
        if (current_ != nullptr)
            Properties(*current_);
        break;
    case MenuCommand::Delete:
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

void ScreenDesigner::Paint(Raster& raster, const GuiTextRenderer* text) const {
    scene_.Paint(raster, text);
    PaintGrid(raster);
    if (bandState_ == 2) {
        Painter painter(raster, raster.Bounds());
        const LcdRect band{std::min(band_.left, band_.right), std::min(band_.top, band_.bottom),
                           std::max(band_.left, band_.right) + 1,
                           std::max(band_.top, band_.bottom) + 1};
        painter.Rectangle(band, Pen{Colour::Black, 1}, Brush{true, Colour::White});
    }
    for (const GuideLine& guide : guides_) {
        for (int i = 0; i < (guide.vertical ? raster.Height() : raster.Width()); ++i)
            raster.Set(guide.vertical ? guide.at : i, guide.vertical ? i : guide.at,
                       Colour::Magenta);
    }
}

} // namespace panolcd
