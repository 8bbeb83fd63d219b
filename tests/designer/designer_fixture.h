#pragma once
// The screen design window's controller on an in-memory project with one screen, "MAIN", and a
// host that records what the designer asked of its window.

#include "designer/screendesigner.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace panolcd::testing {

class FakeHost final : public DesignerHost {
public:
    TDBRecordObj* screen = nullptr;
    int stores = 0;
    int closes = 0;
    int propertyDialogs = 0;
    bool refuseStores = false;
    std::vector<TDBRecordObj*> opened;
    LcdCoords lastSelection{};
    // What the dialogs of record types were shown, and what the user "confirms" in them; a
    // record type without an answer is cancelled.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> dialogsShown;
    std::map<std::string, std::vector<std::uint8_t>> answers;

    TDBRecordObj* ScreenRecord() override { return screen; }
    void Invalidate() override {}
    void SetCursor(Cursor) override {}
    bool StoreScreenRecord() override {
        ++stores;
        if (screen->GetDBTidDataBase(kDBScreenObjects) == nullptr)
            screen->EnsureSubDBs().Insert(TDataBase::New(nullptr, kDBScreenObjects, 0, 0));
        return !refuseStores;
    }
    void OpenObjectWindow(TDBRecordObj& record) override { opened.push_back(&record); }
    // What the user does in a property dialog; cancelled without one.
    std::function<bool(TLCDObject&)> properties;
    bool EditObjectProperties(TLCDObject& object) override {
        ++propertyDialogs;
        return properties ? properties(object) : false;
    }
    bool RunRecordDialog(const char* type, std::vector<std::uint8_t>& record) override {
        dialogsShown.emplace_back(type, record);
        const auto answer = answers.find(type);
        if (answer == answers.end() || answer->second.size() != record.size())
            return false;
        record = answer->second;
        return true;
    }
    void CloseWindow() override { ++closes; }
    void ScrollTo(int, int) override {}
    void ReportPosition(int, int) override {}
    void ReportSelection(const TLCDObject*, const LcdCoords& selection) override {
        lastSelection = selection;
    }
    void ReportLayers(std::uint32_t, std::uint8_t) override {}
};

constexpr std::uint32_t kBasicLayers = 0x80000007;

class Designer : public DescriptionTest {
protected:
    void SetUp() override {
        DescriptionTest::SetUp();
        EnvCtx().useClipboard = false; // the program's own clipboard stream
        NewProject();
        TDataBase& screens = *SubDataBase(RootRecord(), kDBScreens);
        auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
        ScreenRecordView(screen->RecData).SetScrSymb("MAIN");
        host_.screen = screen.get();
        screens.Insert(std::move(screen));
    }

    ScreenDesigner& Open(int zoom = 1, std::uint32_t layers = kBasicLayers) {
        ScreenRecordView(host_.screen->RecData).SetLayerMask(layers);
        designer_ = std::make_unique<ScreenDesigner>(host_, zoom);
        designer_->ShowScreen();
        return *designer_;
    }
    TDataBase& Records() const { return *host_.screen->GetDBTidDataBase(kDBScreenObjects); }
    // Inserts a graphic object and places it at an LCD rectangle.
    TLCDObject& Add(std::uint8_t kind, LcdCoords c, std::uint8_t layer = kGraphicLayer) {
        designer_->InsertObject(layer, layer, 0, kind);
        EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
        TLCDObject& object = *designer_->Scene().Objects().back().object;
        object.PlaceAt(c, designer_->ScrollPosition());
        return object;
    }
    // Where a press takes the object to move it: its middle, or the first point of its inner
    // area's middle row that does (an outline shape takes it only near what it draws).
    Frame Center(const TLCDObject& o) const {
        const Frame f = o.Bounds();
        const int y = f.top + f.height / 2;
        const auto takes = [&](int x) { return designer_->Scene().Stack().ObjectAt(x, y) == &o; };
        if (takes(f.left + f.width / 2))
            return {f.left + f.width / 2, y, 0, 0};
        for (int x = f.left + o.Metrics().margin; x < f.left + f.width; ++x)
            if (takes(x))
                return {x, y, 0, 0};
        return {f.left + f.width / 2, y, 0, 0};
    }
    void Click(const TLCDObject& o, bool shift = false, MouseButton button = MouseButton::Left) {
        const Frame c = Center(o);
        designer_->MouseDown(button, shift, c.left, c.top);
        designer_->MouseUp(button, shift, c.left, c.top);
    }
    void Drag(int x0, int y0, int x1, int y1, KeyModifiers modifiers = {}) {
        designer_->MouseDown(MouseButton::Left, false, x0, y0);
        designer_->MouseMove(modifiers, (x0 + x1) / 2, (y0 + y1) / 2);
        designer_->MouseMove(modifiers, x1, y1);
        designer_->MouseUp(MouseButton::Left, false, x1, y1);
    }
    std::vector<const TLCDObject*> Selected() const {
        std::vector<const TLCDObject*> selected;
        for (const SceneObject& e : designer_->Scene().Objects())
            if (e.object->Selected())
                selected.push_back(e.object.get());
        return selected;
    }

    FakeHost host_;
    std::unique_ptr<ScreenDesigner> designer_;
};

} // namespace panolcd::testing
