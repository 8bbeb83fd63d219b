/*
 * Builds a screen's objects from its records and paints them into the window or into the LCD
 * picture. Each record becomes an object that goes at once to the end of the record-paired list
 * and to the top of the stack; Take removes it from both. Zoom and layers are held here and pushed
 * to every object when they change, while the scroll position is only stored. Both kinds of
 * painting take the objects in the stack's paint order.
 */
#include "designer/screenscene.h"

#include "designer/commandobjects.h"
#include "designer/designermarks.h"
#include "designer/graphicobjects.h"
#include "designer/lcddraw.h"
#include "designer/terminalview.h"
#include "designer/textobjects.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/generatedobjects.h"
#include "project/projectcontext.h"
#include "project/projectrecords.h"

namespace panolcd {

void ScreenScene::Load(TDBRecordObj& screen) {
    const ScreenRecordView view(screen.RecData);
    background_.SetBitmap(view.BmpNum());
    helpBitmap_.SetBitmap(view.HlpBmpNum());
    LoadObjects(screen.GetDBTidDataBase(kDBScreenObjects));
    // Layers are applied last, once the objects exist to take them.
    SetLayers(view.LayerMask(), (view.ScrFlags() & kObjFlagHelpScreen) != 0);
}

void ScreenScene::LoadObjects(TDataBase* records) {
    objects_.clear();
    if (records == nullptr)
        return;
    for (int i = 0; i < records->Count(); ++i) {
        if (TDBRecordObj* record = records->Record(i))
            Append(ObjectOfRecord(*record, zoom_, scroll_), record);
    }
}

std::unique_ptr<TLCDObject> ScreenScene::ObjectOfRecord(TDBRecordObj& record, int zoom,
                                                        Scroll scroll) {
    const std::uint8_t kind = ObjectRecordView(record.RecData).Kind();
    auto object = CreateObjectOfKind(kind, zoom);
    object->LoadFromRecord(record.RecData, LookOfKind(kind), scroll, false);
    object->RefreshFromRecord(&record, scroll);
    return object;
}

TLCDObject& ScreenScene::Append(std::unique_ptr<TLCDObject> object, TDBRecordObj* record) {
    TLCDObject& added = *object;
    // The reference is taken before the pointer moves into the list. The object stays where it is
    // on the heap, so the stack's entry remains valid.
    stack_.Add(added);
    objects_.push_back({std::move(object), record});
    return added;
}

SceneObject ScreenScene::Take(const TLCDObject& object) {
    const int index = IndexOf(object);
    // An object not in the list gives back an empty SceneObject.
    if (index < 0)
        return {};
    // Moved out before the erase so the object outlives its slot; the stack is then cleared of it
    // through the taken pointer.
    SceneObject taken = std::move(objects_[static_cast<std::size_t>(index)]);
    objects_.erase(objects_.begin() + index);
    stack_.Remove(*taken.object);
    return taken;
}

int ScreenScene::IndexOf(const TLCDObject& object) const {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i].object.get() == &object)
            return static_cast<int>(i);
    }
    return -1;
}

void ScreenScene::SetZoom(int zoom, Scroll scroll) {
    // With the same zoom, nothing is touched.
    if (zoom == zoom_)
        return;
    for (const SceneObject& entry : objects_)
        entry.object->SetZoom(scroll, zoom);
    zoom_ = zoom;
}

void ScreenScene::SetLayers(std::uint32_t layers, bool helpMode) {
    layers_ = layers;
    helpMode_ = helpMode;
    for (const SceneObject& entry : objects_)
        entry.object->ApplyLayers(layers, helpMode);
}

const BmpImage* ScreenScene::ShownBitmapFor(std::uint32_t layers) const {
    return ShownBitmapFor(layers, ~std::uint32_t{0});
}

const BmpImage* ScreenScene::ShownBitmapFor(std::uint32_t layers, std::uint32_t caseLayers) const {
    if ((layers & kBitmapLayerBit) == 0)
        return nullptr;
    if ((layers & kCaseLayerBits) != 0) {
        // The search runs from the list's end. The first case bitmap shown on the masked layers
        // decides: its bitmap if it has one, else the search stops and falls back to the help or
        // background bitmap.
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            const auto* caseBitmap = dynamic_cast<const TLCDCaseBmpObj*>(it->object.get());
            if (caseBitmap == nullptr || !caseBitmap->IsShownFor(layers & caseLayers, helpMode_))
                continue;
            if (const BmpImage* bitmap = caseBitmap->Bitmap())
                return bitmap;
            break;
        }
    }
    return helpMode_ ? helpBitmap_.Bitmap() : background_.Bitmap();
}

void ScreenScene::PaintBitmap(LcdCanvas& canvas, const BmpImage* bitmap, int zoom,
                              std::int64_t originX, std::int64_t originY) const {
    if (bitmap == nullptr)
        return;
    // Each picture at its own size: a 128 × 64 one is never stretched over 240 × 128.
    ZoomedCanvas zoomed(canvas, originX, originY, zoom);
    // Each ink pixel becomes one block of zoom × zoom window pixels, offset by the origin.
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x)
            if (bitmap->Ink(x, y))
                zoomed.InkBlock(x, y, 1);
}

LcdRect ScreenScene::LcdArea(int zoom) {
    const LcdSize lcd = ProjectCtx().lcdSize;
    // The margins hold the corner mark that Paint draws to right + 10 and bottom + 12. A 240 × 128
    // LCD at zoom 2 gives {0, 0, 491, 269}.
    return {0, 0, lcd.width * zoom + 11, lcd.height * zoom + 13};
}

void ScreenScene::Paint(Raster& raster, const GuiTextRenderer* text) const {
    const int z = zoom_;
    const int h = scroll_.h;
    const int v = scroll_.v;
    Painter window(raster, raster.Bounds(), text);
    PaintBitmap(window, ShownBitmap(), z, -h, -v);

    const LcdSize lcd = ProjectCtx().lcdSize;
    // The LCD's right and bottom edges in window pixels. At zoom 2 with width 240 and a horizontal
    // scroll of 100, right is 380.
    const int right = lcd.width * z - h;
    const int bottom = lcd.height * z - v;
    window.Polyline({{right + 10, bottom}, {right, bottom}, {right, bottom + 12}},
                    Pen{Colour::Blue, 1});
    // The z-wide edge line is offset by z / 2 (1 at zoom 3). It runs from the top down the right
    // side and back along the bottom to the left edge.
    const int b = z / 2;
    window.Polyline({{right + b, -v}, {right + b, bottom + b}, {-h, bottom + b}},
                    Pen{Colour::Blue, z});

    // Marks are worked out once and painted right after their object, so later objects can cover
    // them.
    const auto marked = MarkedObjects(objects_, scroll_, lcd);
    for (TLCDObject* object : stack_.PaintOrder()) {
        if (!object->Visible)
            continue;
        Painter painter(raster, object->PaintArea(), text);
        object->Paint(painter);
        if (const auto mark = marked.find(object); mark != marked.end())
            PaintMarks(raster, object->WindowRect(), mark->second, scroll_, z, lcd);
    }
}

LcdImage ScreenScene::PaintLcd(std::uint32_t layers) const {
    // Only what the generator writes: nothing of a layer it leaves out, nor of a case layer no
    // construct switches to; an enumeration is written whatever its layer.
    const std::uint32_t switched = SwitchedCaseLayers(CaseConstructs(objects_, helpMode_));
    LcdImage image(ProjectCtx().lcdSize);
    PaintBitmap(image, ShownBitmapFor(layers, switched), 1, 0, 0);
    for (TLCDObject* object : stack_.PaintOrder()) {
        // An object is written only if it belongs to the scene's help mode and the generator
        // writes its kind on its layer.
        if (object->OnHelpScreen() == helpMode_ &&
            WrittenOnLayer(object->Kind, object->Layer, switched) &&
            (object->Kind == kObjEnum || object->IsShownFor(layers, helpMode_)))
            object->PaintLcd(image, scroll_);
    }
    return image;
}

} // namespace panolcd
