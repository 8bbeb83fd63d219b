// Copy, cut and paste of a screen's objects through the clipboard, in the database text format.

#include "designer/screendesigner.h"

#include "common/cp1250.h"
#include "framework/exchange/exchangerunner.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <string>
#include <string_view>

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

namespace {

// Why the paste puts no object of `kind` at home on `homeLayer` onto the screen showing `layers`.
enum class Refusal { None, CaseConstruct, LayerHidden };

// The lowest case layer shown, 0 for none: pasted objects go there.
std::uint8_t LowestCaseLayer(std::uint32_t layers) {
    for (int layer = kFirstCaseLayer; layer <= kLastCaseLayer; ++layer) {
        if ((layers & (std::uint32_t{1} << layer)) != 0)
            return static_cast<std::uint8_t>(layer);
    }
    return 0;
}

Refusal PasteRefusal(std::uint8_t kind, std::uint8_t homeLayer, std::uint32_t layers) {
    // A case layer is one variant of a construct: a construct of its own is no part of one.
    if (LowestCaseLayer(layers) != 0)
        return kind == kObjEnum || kind == kObjCmdCase ? Refusal::CaseConstruct : Refusal::None;
    return homeLayer < 32 && (layers & (std::uint32_t{1} << homeLayer)) != 0 ? Refusal::None
                                                                             : Refusal::LayerHidden;
}

// "What (count): why", in Windows-1250.
std::string Said(std::string_view what, int count, std::string_view why) {
    return Utf8ToCp1250(std::string(what) + " (" + std::to_string(count) +
                        "): " + std::string(why));
}

} // namespace

void ScreenDesigner::SayOfClipboard(const std::string& text) {
    // A word of an earlier cut or paste goes with the next one that has none.
    if (text.empty() && !clipboardSaid_)
        return;
    clipboardSaid_ = !text.empty();
    host_.ShowHint(text);
}

void ScreenDesigner::Cut() {
    int refused = 0;
    for (const SceneObject& entry : scene_.Objects()) {
        if (IsSelectedVisible(*entry.object) && entry.record != nullptr &&
            PasteRefusal(entry.object->Kind, ObjectRecordView(entry.record->RecData).HomeLayer(),
                         Layers()) == Refusal::CaseConstruct)
            ++refused;
    }
    if (!Copy())
        return;
    DeleteSelection();
    SayOfClipboard(refused == 0 ? std::string()
                                : Said("Vyjmuto do schránky", refused,
                                       "konstrukce Case a Enum zůstávají ve schránce; sem je "
                                       "vložit nelze, dokud je zobrazena vrstva Case"));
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
        const std::uint8_t lowestCase = LowestCaseLayer(Layers());
        std::vector<const TLCDObject*> present;
        for (const SceneObject& entry : scene_.Objects())
            present.push_back(entry.object.get());
        std::vector<TDBRecordObj*> dropped;
        std::vector<TLCDObject*> pasted;
        int constructs = 0;
        int hidden = 0;
        for (int i = before; i < objects->Count(); ++i) {
            TDBRecordObj* record = objects->Record(i);
            if (record == nullptr)
                continue;
            const ObjectRecordView view(record->RecData);
            view.SetFlags(
                static_cast<std::uint8_t>((view.Flags() & ~kObjFlagHelpScreen) | Flags()));
            view.SetLayer(lowestCase != 0 ? lowestCase : view.HomeLayer());
            const Refusal refusal = PasteRefusal(view.Kind(), view.HomeLayer(), Layers());
            if (refusal != Refusal::None) {
                ++(refusal == Refusal::CaseConstruct ? constructs : hidden);
                dropped.push_back(record);
                continue;
            }
            // The selection goes to what comes in, and stays where nothing does.
            if (pasted.empty())
                DeselectAll();
            TLCDObject& added =
                Adopt(ScreenScene::ObjectOfRecord(*record, Zoom(), ScrollPosition()), record);
            added.ApplyLayers(Layers(), HelpMode());
            added.Select();
            added.BringToFront();
            pasted.push_back(&added);
        }
        for (TDBRecordObj* record : dropped)
            objects->FreeObj(record);
        // What did not come in is said, with why.
        std::string refused;
        if (constructs > 0)
            refused = Said("Nevloženo", constructs,
                           "konstrukce Case a Enum se do zobrazené vrstvy Case nevkládají, "
                           "skryjte vrstvy Case");
        if (hidden > 0)
            refused += (refused.empty() ? "" : "; ") +
                       Said("Nevloženo", hidden, "vrstva objektu není zobrazena");
        SayOfClipboard(refused);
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
