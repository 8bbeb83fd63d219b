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
        group = group.United(object->WindowRect());
    // The LCD pixels the group covers, and the LCD's, in window pixels; in 64 bits, as damaged
    // records may place objects anywhere in the int range.
    struct Span {
        std::int64_t left, top, right, bottom;
    };
    const Span ink{std::int64_t{group.left} + m, std::int64_t{group.top} + m,
                   std::int64_t{group.right} - m, std::int64_t{group.bottom} - m};
    const Span lcd{-std::int64_t{scroll.h}, -std::int64_t{scroll.v},
                   std::int64_t{240} * zoom - scroll.h, std::int64_t{128} * zoom - scroll.v};
    const auto lands = [&](int dx, int dy) {
        return std::ranges::any_of(pasted, [&](const TLCDObject* copy) {
            Frame f = copy->Bounds();
            f.left = SaturateToInt(std::int64_t{f.left} + dx);
            f.top = SaturateToInt(std::int64_t{f.top} + dy);
            return std::ranges::any_of(present, [&](const TLCDObject* other) {
                return other->Kind == copy->Kind && other->Bounds() == f;
            });
        });
    };
    const auto fit = [](std::int64_t offset, std::int64_t low, std::int64_t high,
                        std::int64_t lcdLow, std::int64_t lcdHigh) {
        if (high - low > lcdHigh - lcdLow)
            return SaturateToInt(lcdLow - low);
        return SaturateToInt(std::clamp(offset, lcdLow - low, lcdHigh - high));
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
            const auto [dx, dy] =
                PasteOffset(pasted, present, Zoom(), ScrollPosition(), gridStep_ * Zoom());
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
