// The screen window's undo history at work: every change runs through Change() and is kept as
// one step; an undo or redo puts the records back and builds the objects anew from them.

#include "designer/screendesigner.h"

#include "common/cp1250.h"
#include "framework/environment/msgbox.h"
#include "framework/records/database.h"
#include "framework/records/dblinks.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/commands.h"
#include "framework/windows/udbedit.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <exception>

namespace panolcd {

bool ScreenDesigner::Change(ChangeKind kind, const std::function<void()>& change,
                            bool continuesLast) {
    // The preview shows the screen; nothing changes it meanwhile.
    if (preview_)
        return false;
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
    if (preview_)
        return cap::kHelp;
    std::uint32_t caps = kScreenEditCaps;
    if (history_.CanUndo() && !PressUnderWay())
        caps |= cap::kUndo;
    if (history_.CanRedo() && !PressUnderWay())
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
    // Not in the middle of a drag (its objects would change under the mouse), nor in the
    // preview, which shows the screen as it is.
    if (preview_ || PressUnderWay())
        return;
    lastArrow_.reset();
    if (!SettleTypedInput(undo))
        return;
    // What the objects show now must be in the records before they are compared or replaced.
    TDataBase* objects = ObjectsDatabase(false);
    const ScreenSnapshot was = TakeSnapshot(objects, {}, {});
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
    // The windows open on the records the step changed show them as they are again; the others
    // keep what was typed into them.
    if (TDataBase* restored = ObjectsDatabase(false)) {
        for (int i = 0; i < restored->Count(); ++i) {
            TDBRecordObj* record = restored->Record(i);
            if (record == nullptr)
                continue;
            const auto at = std::ranges::find(was.order, record);
            if (at == was.order.end() ||
                !(was.images[static_cast<std::size_t>(at - was.order.begin())] == ImageOf(*record)))
                restored->EditLinks->UpDateEdits(nullptr, *record);
        }
    }
    --ownChanges_;
    WatchObjects();
    snapshot_ = Snapshot();
    host_.Invalidate();
}

bool ScreenDesigner::SettleTypedInput(bool undo) {
    bool applied = false;
    // Input already applied when the user then keeps the undo from happening is a step of its
    // own.
    const auto refuse = [&] {
        if (applied)
            RecordStep(ChangeKind::Construct, false);
        return false;
    };
    for (const LeavingRecord& leaving : history_.Leaving(undo)) {
        if (leaving.database == nullptr || leaving.database->EditLinks == nullptr)
            continue;
        // Gathered first: applying changes the database's links.
        std::vector<TUDBEdit_Validator*> typed;
        const TDBEditValidatorsColl& links = *leaving.database->EditLinks;
        for (int i = 0; i < links.Count(); ++i) {
            const TDBEditValidatorLink* link = links.Link(i);
            auto* edit = link != nullptr && link->Record == leaving.record
                             ? dynamic_cast<TUDBEdit_Validator*>(link->Validator)
                             : nullptr;
            if (edit != nullptr && edit->PanelModified())
                typed.push_back(edit);
        }
        for (TUDBEdit_Validator* edit : typed) {
            const std::string caption = edit->Window() != nullptr ? edit->Window()->Caption() : "";
            const std::string text =
                Utf8ToCp1250(undo ? "Zpět zavře okno „" : "Znovu zavře okno „") + caption +
                Utf8ToCp1250(undo ? "“ s nepoužitými úpravami.\r\nPoužít je (Ano), zahodit (Ne), "
                                    "nebo Zpět zrušit (Storno)?"
                                  : "“ s nepoužitými úpravami.\r\nPoužít je (Ano), zahodit (Ne), "
                                    "nebo Znovu zrušit (Storno)?");
            switch (MsgBox("", text, mb::kIconQuestion | mb::kYesNoCancel | mb::kDefaultCancel)) {
            case MsgResult::Yes: {
                // Part of the undo, not a step of its own.
                ++ownChanges_;
                const bool stored = edit->Apply();
                --ownChanges_;
                if (!stored)
                    return refuse(); // the window said why
                applied = true;
                break;
            }
            case MsgResult::No:
                break;
            default:
                return refuse();
            }
        }
    }
    return true;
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

} // namespace panolcd
