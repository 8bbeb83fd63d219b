#pragma once
// A design window without a window, for work done without a screen (benchmarks, fuzzing): the
// screen record is stored where it is, every dialog is cancelled and nothing is drawn.

#include "designer/screendesigner.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"

namespace panolcd {

class HeadlessDesignerHost final : public DesignerHost {
public:
    TDBRecordObj* screen = nullptr;

    TDBRecordObj* ScreenRecord() override { return screen; }
    void Invalidate() override {}
    void SetCursor(Cursor) override {}
    bool StoreScreenRecord() override {
        if (screen->GetDBTidDataBase(kDBScreenObjects) == nullptr)
            screen->EnsureSubDBs().Insert(TDataBase::New(nullptr, kDBScreenObjects, 0, 0));
        return true;
    }
    void OpenObjectWindow(TDBRecordObj&) override {}
    bool EditObjectProperties(TLCDObject&) override { return false; }
    bool RunRecordDialog(const char*, std::vector<std::uint8_t>&) override { return false; }
    void CloseWindow() override {}
    void ScrollTo(int, int) override {}
    void ReportPosition(int, int) override {}
    void ReportSelection(const TLCDObject*, const LcdCoords&) override {}
    void ReportLayers(std::uint32_t, std::uint8_t) override {}
};

} // namespace panolcd
