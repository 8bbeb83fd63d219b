// Copy, cut and paste of a screen's objects through the clipboard, in the database text format.

#include "designer/screendesigner.h"

#include "framework/exchange/exchangerunner.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/projectrecords.h"

#include <algorithm>

namespace panolcd {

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
            const auto [dx, dy] =
                CopyOffset(std::vector<const TLCDObject*>(pasted.begin(), pasted.end()), present);
            for (const SceneObject& entry : scene_.Objects()) {
                if ((dx == 0 && dy == 0) ||
                    std::ranges::find(pasted, entry.object.get()) == pasted.end())
                    continue;
                Frame f = entry.object->Bounds();
                f.left = SaturateToInt(std::int64_t{f.left} + dx);
                f.top = SaturateToInt(std::int64_t{f.top} + dy);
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

} // namespace panolcd
