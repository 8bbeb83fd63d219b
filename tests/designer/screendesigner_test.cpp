// The screen design window's controller on an in-memory project: inserting, pressing, dragging
// and releasing, selecting by shift and band, moving a group, the menus, copy and paste through
// the clipboard, alignment and sizes, and the keys that store and close.

#include "designer/screendesigner.h"

#include "designer/commandobjects.h"
#include "designer/graphicobjects.h"
#include "designer/objectdialogs.h"
#include "designer_fakes.h"
#include "designer_fixture.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/commands.h"
#include "project/bmpfile.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

TEST_F(Designer, InsertsWhereTheWindowLooksAndOnlyIntoShownLayers) {
    ScreenDesigner& designer = Open(2);
    designer.SetScroll({21, 11}); // kept on the zoom grid: (20, 10)
    EXPECT_EQ(designer.ScrollPosition().h, 20);
    designer.InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjRectangle);
    ASSERT_EQ(Records().Count(), 1);
    const ObjectRecordView view(Records().Record(0)->RecData);
    EXPECT_EQ(view.X1(), 20 / 2 + 10);
    EXPECT_EQ(view.Y1(), 10 / 2 + 10);
    EXPECT_EQ(designer.Scene().Objects().front().record, Records().Record(0));
    EXPECT_TRUE(designer.Scene().Objects().front().object->Selected());

    designer.InsertObject(5, 5, 0, kObjRectangle); // case layer 5 is hidden
    designer.InsertObject(40, 40, 0, kObjRectangle);
    EXPECT_EQ(Records().Count(), 1);
    EXPECT_TRUE(User().shown.empty());
}

TEST_F(Designer, ClicksNeverMoveAndDragsLandOnTheZoomGrid) {
    ScreenDesigner& designer = Open(2);
    designer.SetScroll({13, 7});
    TLCDObject& object = Add(kObjRectangle, {30, 20, 60, 40});
    designer.StoreObjects();
    const std::vector<std::uint8_t> stored = Records().Record(0)->RecData;
    const Frame before = object.Bounds();
    const int changes = designer.ChangeCount();
    for (int i = 0; i < 100; ++i)
        Click(object);
    EXPECT_EQ(object.Bounds(), before);
    EXPECT_EQ(designer.ChangeCount(), changes); // clicks change nothing
    designer.StoreObjects();
    EXPECT_EQ(Records().Record(0)->RecData, stored);

    const Frame c = Center(object);
    Drag(c.left, c.top, c.left + 7, c.top - 3);
    EXPECT_EQ(designer.ChangeCount(), changes + 1); // the drag is one change
    EXPECT_EQ(designer.LastChange(), ChangeKind::Move);
    EXPECT_EQ(object.Bounds().left % 2, 0);
    EXPECT_EQ(object.Bounds().left, before.left + 6);
    EXPECT_EQ(object.Bounds().top, before.top - 4);
}

TEST_F(Designer, ShiftAndBandSelectionAndTheGroupMove) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& a = Add(kObjRectangle, {10, 10, 30, 30});
    TLCDObject& b = Add(kObjRectangle, {50, 10, 70, 30});
    TLCDObject& c = Add(kObjRectangle, {100, 10, 130, 30});
    TLCDObject& locked = Add(kObjRectangle, {12, 50, 20, 60});
    locked.Lock();

    Click(a);
    Click(b, true);
    EXPECT_EQ(Selected(), (std::vector<const TLCDObject*>{&a, &b}));
    EXPECT_FALSE(designer.SelectionFrame().Visible); // shift-selecting until the key is let go
    designer.KeyUp({});
    EXPECT_TRUE(designer.SelectionFrame().Visible);
    EXPECT_EQ(designer.SelectedCount(), 2);
    EXPECT_EQ(host_.lastSelection, (LcdCoords{10, 10, 70, 30}));

    // A band over a and b entirely and c partly; the locked object inside stays out.
    Drag(0, 0, 100, 80);
    EXPECT_EQ(Selected(), (std::vector<const TLCDObject*>{&a, &b}));
    EXPECT_FALSE(a.Enabled); // the selection frame takes the mouse
    const Frame frame = designer.SelectionFrame().Bounds();
    const Frame aBefore = a.Bounds();
    const Frame bBefore = b.Bounds();
    const Frame cBefore = c.Bounds();
    // With Ctrl, so that no guide pulls the group.
    Drag(frame.left + 1, frame.top + 20, frame.left + 8, frame.top + 25, KeyModifiers{false, true});
    EXPECT_EQ(a.Bounds().left, aBefore.left + 7);
    EXPECT_EQ(b.Bounds().top, bBefore.top + 5);
    EXPECT_EQ(c.Bounds(), cBefore);
}

TEST_F(Designer, RightClicksAskForTheirMenu) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& one = Add(kObjRectangle, {10, 10, 40, 40});
    TLCDObject& two = Add(kObjRectangle, {20, 20, 50, 50});
    one.Lock();
    two.Lock();
    // Empty space over two locked objects: the unlock menu, and unlocking frees both.
    designer.MouseDown(MouseButton::Right, false, 30, 30);
    designer.MouseUp(MouseButton::Right, false, 30, 30);
    const auto menu = designer.TakePendingMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->first, PopupMenu::Unlock);
    designer.MenuChosen(MenuCommand::Unlock);
    EXPECT_FALSE(one.Locked());
    EXPECT_FALSE(two.Locked());

    Click(two, false, MouseButton::Right);
    EXPECT_EQ(designer.TakePendingMenu()->first, PopupMenu::Object);
    EXPECT_EQ(designer.CurrentObject(), &two);
    designer.MenuChosen(MenuCommand::Delete);
    EXPECT_EQ(Records().Count(), 1);
    EXPECT_EQ(designer.CurrentObject(), nullptr);

    designer.MouseDown(MouseButton::Right, false, 200, 100);
    EXPECT_EQ(designer.TakePendingMenu()->first, PopupMenu::Background);
    EXPECT_EQ(MenuItems(PopupMenu::Background, false).size(), 1u);
}

TEST_F(Designer, CopyAndPasteFollowTheListAndTheShownLayers) {
    ScreenDesigner& designer = Open(1, kBasicLayers);
    Add(kObjRectangle, {10, 10, 20, 20});
    Add(kObjText, {0, 0, 0, 0}, kTextLayer);
    Add(kObjEnum, {0, 40, 0, 0}, kTextLayer);
    for (const SceneObject& e : designer.Scene().Objects())
        e.object->Select();
    EXPECT_TRUE(designer.Copy());
    const std::string clip(ClipBoardStreamMan().Stream().Data().begin(),
                           ClipBoardStreamMan().Stream().Data().end());
    EXPECT_LT(clip.find("($04"), clip.find("($07")) << clip; // list order
    EXPECT_LT(clip.find("($07"), clip.find("($0B"));

    // With case layer 7 the lowest shown: everything but the enumeration lands there.
    designer.ShowLayer(7);
    designer.ShowLayer(9);
    designer.Paste();
    ASSERT_EQ(Records().Count(), 5);
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(ObjectRecordView(Records().Record(i)->RecData).Layer(), 7);
    EXPECT_EQ(designer.Scene().Objects().size(), 5u);

    // No case layer, the graphic layer hidden: only the text and the enumeration come in.
    designer.HideLayers(0x7FFFFFF8 | 0x4);
    designer.Paste();
    ASSERT_EQ(Records().Count(), 7);
    EXPECT_EQ(ObjectRecordView(Records().Record(5)->RecData).Kind(), kObjText);
    EXPECT_EQ(ObjectRecordView(Records().Record(6)->RecData).Kind(), kObjEnum);
    EXPECT_TRUE(User().shown.empty());
}

// A paste beside the originals still on the screen, always on the LCD, and grabbed at once:
// one object by itself, several by their selection frame.
TEST_F(Designer, APasteLandsBesideItsOriginalsInsideTheLcdAndIsGrabbedAtOnce) {
    struct Case {
        const char* what;
        int zoom;
        bool cut;
        std::vector<LcdCoords> originals;
        std::vector<LcdCoords> pasted;
    };
    const Case cases[] = {
        {"one object", 1, false, {{10, 10, 20, 20}}, {{18, 18, 28, 28}}},
        {"a grid step is 8 LCD pixels at any zoom",
         2,
         false,
         {{10, 10, 20, 20}},
         {{18, 18, 28, 28}}},
        {"a group keeps its arrangement",
         1,
         false,
         {{10, 10, 20, 20}, {40, 30, 50, 35}},
         {{18, 18, 28, 28}, {48, 38, 58, 43}}},
        {"at the far corner it goes the other way",
         4,
         false,
         {{225, 115, 239, 127}},
         {{217, 107, 231, 119}}},
        {"the originals gone: where they were", 1, true, {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"from beyond the LCD: onto it", 1, true, {{250, 130, 260, 140}}, {{229, 117, 239, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenDesigner& designer = Open(c.zoom);
        designer.DeleteShownObjects();
        std::vector<TLCDObject*> originals;
        for (const LcdCoords& at : c.originals)
            originals.push_back(&Add(kObjRectangle, at));
        for (TLCDObject* o : originals)
            o->Select();
        if (c.cut)
            designer.Cut();
        else
            ASSERT_TRUE(designer.Copy());
        designer.Paste();
        const std::size_t kept = c.cut ? 0 : originals.size();
        ASSERT_EQ(designer.Scene().Objects().size(), kept + c.pasted.size());
        ASSERT_TRUE(designer.StoreObjects());
        std::vector<TLCDObject*> pasted;
        for (std::size_t i = 0; i < c.pasted.size(); ++i) {
            const SceneObject& entry = designer.Scene().Objects()[kept + i];
            pasted.push_back(entry.object.get());
            const ObjectRecordView view(entry.record->RecData);
            EXPECT_EQ((LcdCoords{view.X1(), view.Y1(), view.X2(), view.Y2()}), c.pasted[i]);
        }
        // The press goes to the copy (or its frame), never to an original beneath.
        std::vector<Frame> before;
        for (TLCDObject* o : originals)
            before.push_back(c.cut ? Frame{} : o->Bounds());
        const Frame grab =
            pasted.size() > 1 ? designer.SelectionFrame().Bounds() : Center(*pasted.front());
        const Frame moved = pasted.front()->Bounds();
        const int x = grab.left + grab.width / 2;
        const int y = grab.top + grab.height / 2;
        Drag(x, y, x + 8 * c.zoom, y, KeyModifiers{false, true}); // no guide pulls it
        EXPECT_EQ(pasted.front()->Bounds().left, moved.left + 8 * c.zoom);
        for (std::size_t i = 0; i < kept; ++i)
            EXPECT_EQ(originals[i]->Bounds(), before[i]);
        EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    }
}

// Every kind, inserted and then read back from its record as the window does when it opens:
// the two look the same.
TEST_F(Designer, ANewObjectLooksAsItWillWhenTheWindowOpensAgain) {
    const auto picture = [this](std::vector<std::string>& texts) {
        Raster raster(360, 240, Colour::White);
        FakeTextRenderer text;
        designer_->Paint(raster, &text);
        texts = text.texts;
        return Picture(raster);
    };
    // The default font beside the program: the text kinds have their size.
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    EnvCtx().settings.exeDir = TempDir().string() + "/";
    EnvCtx().settings.exeName = "panolcd";
    EnvCtx().settings.exePath = EnvCtx().settings.exeDir + "panolcd";
    for (std::uint8_t kind = kObjPoint; kind <= kObjCaseBmp; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const std::uint8_t layer = kind == kObjCaseBmp ? kFirstCaseLayer : kGraphicLayer;
        Open(2, kBasicLayers | (std::uint32_t{1} << kFirstCaseLayer));
        designer_->DeleteShownObjects();
        designer_->InsertObject(layer, layer, 0, kind);
        ASSERT_EQ(Records().Count(), 1);
        designer_->MouseDown(MouseButton::Left, false, 350, 230); // nothing selected
        designer_->MouseUp(MouseButton::Left, false, 350, 230);
        std::vector<std::string> insertedTexts;
        const std::vector<std::string> inserted = picture(insertedTexts);
        ASSERT_TRUE(designer_->StoreObjects());
        std::vector<std::string> reopenedTexts;
        Open(2, kBasicLayers | (std::uint32_t{1} << kFirstCaseLayer));
        EXPECT_TRUE(inserted == picture(reopenedTexts));
        EXPECT_EQ(insertedTexts, reopenedTexts);
    }
}

// Shift-clicked objects, once the key is let go, are a multiple selection like a band's.
TEST_F(Designer, AShiftSelectionLooksLikeABandSelection) {
    ScreenDesigner& designer = Open(2);
    TLCDObject& a = Add(kObjRectangle, {10, 10, 30, 30});
    TLCDObject& b = Add(kObjRectangle, {50, 10, 70, 30});
    const auto picture = [&] {
        Raster raster(360, 240, Colour::White);
        designer.Paint(raster, nullptr);
        return Picture(raster);
    };
    Click(a);
    Click(b, true);
    designer.KeyUp({});
    const std::vector<std::string> shifted = picture();
    Drag(0, 0, 300, 200);
    EXPECT_EQ(Selected(), (std::vector<const TLCDObject*>{&a, &b}));
    EXPECT_TRUE(shifted == picture());
}

TEST_F(Designer, CutDeletesOnlyWhatWasCopied) {
    ScreenDesigner& designer = Open(1);
    Add(kObjRectangle, {10, 10, 20, 20});
    // A record the window does not know: the copy refuses, and the cut deletes nothing.
    Records().Insert(TDBRecordObj::New({}, 0, schema::kRecObject));
    designer.Scene().Objects().front().object->Select();
    designer.Cut();
    EXPECT_EQ(Records().Count(), 2);
    EXPECT_EQ(designer.Scene().Objects().size(), 1u);
    ASSERT_FALSE(User().shown.empty());
    EXPECT_EQ(User().shown.back().text, "Error: FLCDObjectsList.Count<>WrkDB.Count");
}

TEST_F(Designer, AlignmentAndSizes) {
    ScreenDesigner& designer = Open(2);
    designer.SetScroll({10, 0});
    TLCDObject& a = Add(kObjRectangle, {10, 10, 29, 19});
    TLCDObject& b = Add(kObjRectangle, {40, 30, 49, 59});
    TLCDObject& c = Add(kObjRectangle, {90, 50, 99, 59});
    for (TLCDObject* o : {&a, &b, &c})
        o->Select();
    designer.Align(1, 0);
    EXPECT_EQ(b.Bounds().left, a.Bounds().left);
    EXPECT_EQ(c.Bounds().left, a.Bounds().left);

    designer.Align(0, 4); // spread: the first and last stay
    EXPECT_EQ(b.Bounds().top, (a.Bounds().top + c.Bounds().top) / 2 / 2 * 2);

    // Centre on the LCD at zoom 2 with H = 10: a frame 40 wide goes to 240 - 10 - 20.
    a.SetBounds({0, 0, 40, 40});
    b.Deselect();
    c.Deselect();
    designer.Align(5, 0);
    EXPECT_EQ(a.Bounds().left, 210);
    ProjectCtx().lcdSize = {128, 64}; // a TER=3 terminal's LCD: 128 - 10 - 20
    designer.Align(5, 0);
    EXPECT_EQ(a.Bounds().left, 98);

    for (TLCDObject* o : {&a, &b, &c})
        o->Select();
    c.SetBounds({c.Bounds().left, c.Bounds().top, 65, c.Bounds().height});
    designer.Size(2, 0, 0, 0); // the largest width, on the zoom grid
    EXPECT_EQ(b.Bounds().width, 64);
    EXPECT_EQ(a.Bounds().width, 64);
    designer.Size(3, 3, 20, 8);
    const LcdCoords bc = b.FrameToRecord(designer.ScrollPosition(), b.Bounds());
    EXPECT_EQ(bc.x2 - bc.x1, 20);
    EXPECT_EQ(bc.y2 - bc.y1, 8);

    // A south-west line keeps its left edge; the width moves its right one.
    auto* line = dynamic_cast<TLCDVectGrObj*>(&Add(kObjLine, {50, 10, 30, 40}));
    ASSERT_NE(line, nullptr);
    line->Options |= kOptLineSwNe;
    line->PlaceAt({50, 10, 30, 40}, designer.ScrollPosition());
    for (TLCDObject* o : {&a, &b, &c})
        o->Deselect();
    const int left = line->Bounds().left;
    designer.Size(3, 0, 5, 0);
    EXPECT_EQ(line->Bounds().left, left);
    EXPECT_GT(line->Bounds().width, 0);
    EXPECT_EQ(line->FrameToRecord(designer.ScrollPosition(), line->Bounds()).x1, 35);
}

TEST_F(Designer, TheMenusRunTheirDialogsAndApplyWhatWasConfirmed) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& a = Add(kObjRectangle, {10, 10, 29, 19});
    TLCDObject& b = Add(kObjRectangle, {40, 30, 49, 59});
    a.Select();
    b.Select();
    host_.answers[kAlignmentRecord] = {1, 0};
    designer.MenuChosen(MenuCommand::Align);
    EXPECT_EQ(b.Bounds().left, a.Bounds().left);
    ASSERT_EQ(host_.dialogsShown.size(), 1u);
    EXPECT_EQ(host_.dialogsShown.back().second, (std::vector<std::uint8_t>{0, 0}));

    const Frame before = b.Bounds();
    designer.MenuChosen(MenuCommand::Sizes); // cancelled
    EXPECT_EQ(b.Bounds(), before);
    EXPECT_EQ(host_.dialogsShown.back().second, std::vector<std::uint8_t>(10, 0));
    host_.answers[kAlignSizeRecord] = {3, 0, 25, 0, 0, 0, 0, 0, 0, 0};
    designer.MenuChosen(MenuCommand::Sizes);
    const LcdCoords bc = b.FrameToRecord({}, b.Bounds());
    EXPECT_EQ(bc.x2 - bc.x1, 25);

    b.Deselect();
    host_.answers[kSingleAlignRecord] = {1, 0};
    designer.MenuChosen(MenuCommand::AlignOne);
    EXPECT_EQ(a.Bounds().left, 120 - a.Bounds().width / 2);
    EXPECT_EQ(MenuItems(PopupMenu::Object, true)[1].command, MenuCommand::AlignOne);

    // The screen parameters are the record's first 83 bytes; the rest stays.
    const ScreenRecordView screen(host_.screen->RecData);
    screen.SetHlpBmpNum(3);
    const std::vector<std::uint8_t> record = host_.screen->RecData;
    std::vector<std::uint8_t> edited(record.begin(), record.begin() + 83);
    ScreenRecordView(edited).SetScrNum(7);
    ScreenRecordView(edited).SetScrName("Nova");
    host_.answers[kScreenParametersRecord] = edited;
    const int stores = host_.stores;
    designer.MenuChosen(MenuCommand::ScreenParameters);
    EXPECT_EQ(host_.dialogsShown.back().second,
              std::vector<std::uint8_t>(record.begin(), record.begin() + 83));
    EXPECT_EQ(screen.ScrNum(), 7);
    EXPECT_EQ(designer.Caption(), "MAIN-Nova");
    EXPECT_TRUE(std::equal(record.begin() + 83, record.end(), host_.screen->RecData.begin() + 83));
    EXPECT_EQ(host_.stores, stores + 1);

    designer.SetHelpMode(true);
    host_.answers[kScreenHelpRecord] = {255};
    designer.MenuChosen(MenuCommand::ScreenParameters);
    EXPECT_EQ(host_.dialogsShown.back().second, std::vector<std::uint8_t>{3});
    EXPECT_EQ(screen.HlpBmpNum(), 255);
    EXPECT_EQ(screen.ScrNum(), 7);

    // A store the screens refuse (another screen's number) takes the edit back.
    designer.SetHelpMode(false);
    host_.refuseStores = true;
    ScreenRecordView(host_.answers[kScreenParametersRecord]).SetScrNum(2);
    designer.MenuChosen(MenuCommand::ScreenParameters);
    EXPECT_EQ(screen.ScrNum(), 7);
}

// A command window replacing an object's record notifies the objects database: the construct
// shows what the record holds at once.
TEST_F(Designer, ARecordChangedElsewhereIsShownAtOnce) {
    ScreenDesigner& designer = Open(1);
    designer.InsertObject(kTextLayer, kTextLayer, 0, kObjCmdWait);
    auto& wait = dynamic_cast<TLCDCmdWaitObj&>(*designer.Scene().Objects().back().object);
    ASSERT_TRUE(designer.StoreObjects());

    TDBRecordObj& record = *Records().Record(0);
    ObjectRecordView(record.RecData).SetObjText("K = 1");
    Records().NotifyChanged();
    EXPECT_EQ(wait.Lines().back(), " K = 1;");

    // The designer's own changes are no news to it.
    ObjectRecordView(record.RecData).SetObjText("K = 2");
    designer.InsertObject(kTextLayer, kTextLayer, 0, kObjCmdWait);
    EXPECT_EQ(wait.Lines().back(), " K = 1;");

    // A variant added in a variant window: the case object's variants' database reports it.
    designer.InsertObject(kTextLayer, kTextLayer, 0, kObjCmdCase);
    auto& caseObject = dynamic_cast<TLCDCaseObj&>(*designer.Scene().Objects().back().object);
    TDBRecordObj& caseRecord = *Records().Record(Records().Count() - 1);
    caseRecord.EnsureSubDBs().Insert(TDataBase::New(nullptr, kDBCaseVariants, 0, 0));
    Records().NotifyChanged(); // the object window applied its record with the new database
    auto variant = TDBRecordObj::New({}, 0, schema::kRecCaseVariant);
    CaseVariantRecordView(variant->RecData).SetCaseConstSym("7");
    caseRecord.GetDBTidDataBase(kDBCaseVariants)->Insert(std::move(variant));
    ASSERT_EQ(caseObject.Lines().size(), 3u);
    EXPECT_NE(caseObject.Lines()[1].find('7'), std::string::npos);
}

TEST_F(Designer, KeysStoreCloseAndOpenProperties) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& box = Add(kObjRectangle, {10, 10, 20, 20});
    designer.KeyDown(DesignerKey::Space, {});
    EXPECT_EQ(host_.propertyDialogs, 1);
    designer.InsertObject(kTextLayer, kTextLayer, 0, kObjCmdWait);
    designer.KeyDown(DesignerKey::Space, {});
    ASSERT_EQ(host_.opened.size(), 1u);
    EXPECT_EQ(host_.opened.front(), Records().Record(1));

    box.SetBounds(box.RecordToFrame({33, 44, 55, 66}, {}));
    ProjectColl()->ClearModified();
    EXPECT_TRUE(designer.KeyDown(DesignerKey::Escape, {}));
    EXPECT_TRUE(ProjectColl()->IsModified()); // closing the project will offer to save
    EXPECT_EQ(host_.closes, 1);
    EXPECT_EQ(ObjectRecordView(Records().Record(0)->RecData).X1(), 33);

    designer.KeyDown(DesignerKey::Delete, {}); // the wait box is selected
    EXPECT_EQ(Records().Count(), 1);
    EXPECT_EQ(designer.EditCaps(), 0xC78u | cap::kUndo); // the deletion can be taken back
}

TEST_F(Designer, TheScreenImageIsTheLcdAtZoom1) {
    SetProjectFileName((TempDir() / "JOB.LCD").string());
    ScreenDesigner& designer = Open(4);
    designer.SetScroll({40, 20});
    TLCDObject& box = Add(kObjFilledRect, {5, 6, 9, 8});
    box.Select(); // no selection marks in the picture
    const auto file = designer.SaveScreenImage();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, (TempDir() / "MAIN.bmp").string());
    const BmpReadResult image = ReadBmpFile(*file);
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.image.width, 240);
    int ink = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 240; ++x)
            ink += image.image.Ink(x, y);
    EXPECT_EQ(ink, 5 * 3);
    EXPECT_TRUE(image.image.Ink(5, 6));
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown.back().text, Cz("Uloženo do ") + *file);

    // A folder that cannot take the file: said so, never "Uloženo do".
    SetProjectFileName((TempDir() / "none" / "JOB.LCD").string());
    EXPECT_FALSE(designer.SaveScreenImage());
    EXPECT_EQ(User().shown.back().text.rfind(Cz("Uloženo"), 0), std::string::npos);

    // Nor beside an installed sample, though its folder could take it.
    EnvCtx().settings.dataDir = TempDir().string() + "/";
    SetProjectFileName((TempDir() / "JOB.LCD").string());
    std::filesystem::remove(TempDir() / "MAIN.bmp");
    EXPECT_FALSE(designer.SaveScreenImage());
    EXPECT_EQ(User().shown.back().text, Cz("Obrázek nelze uložit do ") + *file);
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "MAIN.bmp"));
}

// ---- Editing aids: arrows, grid, guides, select all, duplicate

// The LCD pixels an object covers as the window shows them: its inner area.
LcdRect Inner(const TLCDObject& o) {
    const Frame f = o.Bounds();
    const int m = o.Metrics().margin;
    return {f.left + m, f.top + m, f.left + f.width - m, f.top + f.height - m};
}

LcdCoords Lcd(const ScreenDesigner& designer, const TLCDObject& o) {
    return o.FrameToRecord(designer.ScrollPosition(), o.Bounds());
}

LcdCoords Plus(LcdCoords c, LcdCoords by) {
    return {c.x1 + by.x1, c.y1 + by.y1, c.x2 + by.x2, c.y2 + by.y2};
}

TEST_F(Designer, ArrowsMoveAndResizeTheSelectionAtEveryZoomAndScroll) {
    ScreenDesigner& designer = Open(1, kBasicLayers | 0x8); // case layer 3 shown
    designer.SetGrid(5, false);
    TLCDObject& a = Add(kObjRectangle, {40, 30, 59, 49});
    TLCDObject& locked = Add(kObjRectangle, {100, 30, 119, 49});
    TLCDObject& hidden = Add(kObjRectangle, {150, 30, 169, 49}, 3);
    a.Select();
    locked.Select();
    locked.Lock();
    designer.HideLayer(3); // deselects what it hides
    hidden.Select();
    const KeyModifiers none, shift{true}, ctrl{false, true}, both{true, true};
    struct Case {
        int zoom;
        Scroll scroll;
        DesignerKey key;
        KeyModifiers mods;
        LcdCoords by;
        ChangeKind kind;
    };
    const Case cases[] = {
        {1, {0, 0}, DesignerKey::Right, none, {1, 0, 1, 0}, ChangeKind::Nudge},
        {2, {0, 0}, DesignerKey::Left, none, {-1, 0, -1, 0}, ChangeKind::Nudge},
        {4, {40, 20}, DesignerKey::Down, none, {0, 1, 0, 1}, ChangeKind::Nudge},
        {2, {10, 6}, DesignerKey::Up, shift, {0, -5, 0, -5}, ChangeKind::Nudge},
        {4, {0, 0}, DesignerKey::Right, shift, {5, 0, 5, 0}, ChangeKind::Nudge},
        {1, {0, 0}, DesignerKey::Right, ctrl, {0, 0, 1, 0}, ChangeKind::Resize},
        {2, {8, 4}, DesignerKey::Down, ctrl, {0, 0, 0, 1}, ChangeKind::Resize},
        {4, {12, 0}, DesignerKey::Left, both, {0, 0, -5, 0}, ChangeKind::Resize},
        {1, {3, 1}, DesignerKey::Up, ctrl, {0, 0, 0, -1}, ChangeKind::Resize},
    };
    for (const Case& c : cases) {
        designer.SetZoom(c.zoom);
        designer.SetScroll(c.scroll);
        const LcdCoords before = Lcd(designer, a);
        const LcdCoords lockedBefore = Lcd(designer, locked);
        const LcdCoords hiddenBefore = Lcd(designer, hidden);
        const int changes = designer.ChangeCount();
        EXPECT_TRUE(designer.KeyDown(c.key, c.mods));
        EXPECT_EQ(Lcd(designer, a), Plus(before, c.by)) << "zoom " << c.zoom;
        EXPECT_EQ(Lcd(designer, locked), lockedBefore);
        EXPECT_EQ(Lcd(designer, hidden), hiddenBefore);
        EXPECT_EQ(designer.ChangeCount(), changes + 1);
        EXPECT_EQ(designer.LastChange(), c.kind);
        EXPECT_EQ(designer.SelectionInLcd(), Lcd(designer, a)); // reported as it moved
    }

    // A burst of repeats: one change each, of one kind the history can merge.
    designer.SetZoom(1);
    designer.SetScroll({});
    const int changes = designer.ChangeCount();
    for (int i = 0; i < 4; ++i)
        designer.KeyDown(DesignerKey::Down, none);
    EXPECT_EQ(designer.ChangeCount(), changes + 4);
    EXPECT_EQ(designer.LastChange(), ChangeKind::Nudge);

    // At the LCD's edge and at one pixel of size the keys change nothing, and say so by no
    // change at all.
    a.SetBounds(a.RecordToFrame({0, 0, 0, 9}, designer.ScrollPosition()));
    for (const auto& [key, mods] : {std::pair{DesignerKey::Left, none},
                                    {DesignerKey::Up, shift},
                                    {DesignerKey::Left, ctrl}}) {
        EXPECT_TRUE(designer.KeyDown(key, mods));
        EXPECT_EQ(Lcd(designer, a), (LcdCoords{0, 0, 0, 9}));
    }
    EXPECT_EQ(designer.ChangeCount(), changes + 4);
    // Nothing selected: the arrows are still the window's (they never scroll it).
    a.Deselect();
    EXPECT_TRUE(designer.KeyDown(DesignerKey::Right, none));
    EXPECT_EQ(designer.ChangeCount(), changes + 4);
}

TEST_F(Designer, MovesResizesAndInsertsLandOnTheGrid) {
    ScreenDesigner& designer = Open(2);
    designer.SetGrid(8, true);
    designer.InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjRectangle); // at 10, 10
    designer.SetScroll({20, 10});
    designer.InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjRectangle); // at 20, 15
    ASSERT_EQ(Records().Count(), 2);
    EXPECT_EQ(ObjectRecordView(Records().Record(0)->RecData).X1(), 8);
    EXPECT_EQ(ObjectRecordView(Records().Record(0)->RecData).Y1(), 8);
    EXPECT_EQ(ObjectRecordView(Records().Record(1)->RecData).X1(), 24); // halfway: up
    EXPECT_EQ(ObjectRecordView(Records().Record(1)->RecData).Y1(), 16);
    designer.DeleteShownObjects();

    designer.SetScroll({});
    TLCDObject& a = Add(kObjRectangle, {20, 20, 39, 39});
    struct Case {
        bool ctrl;
        int dx, dy; // window pixels at zoom 2
        LcdCoords lands;
    };
    const Case cases[] = {
        {false, 26, 6, {32, 24, 51, 43}}, // 33, 23 to the nearest lines
        {true, 26, 6, {33, 23, 52, 42}},  // Ctrl: where the mouse put it
    };
    for (const Case& c : cases) {
        a.SetBounds(a.RecordToFrame({20, 20, 39, 39}, designer.ScrollPosition()));
        const Frame m = Center(a);
        designer.MouseDown(MouseButton::Left, false, m.left, m.top);
        designer.MouseMove(KeyModifiers{false, c.ctrl}, m.left + c.dx, m.top + c.dy);
        designer.MouseUp(MouseButton::Left, false, m.left + c.dx, m.top + c.dy);
        EXPECT_EQ(Lcd(designer, a), c.lands) << c.ctrl;
    }
    // The right handle: only the right edge goes to the grid (its end, 45, to 48).
    a.SetBounds(a.RecordToFrame({20, 20, 39, 39}, designer.ScrollPosition()));
    const Frame f = a.Bounds();
    const int hx = f.left + f.width - 2;
    const int hy = f.top + f.height / 2;
    designer.MouseDown(MouseButton::Left, false, hx, hy);
    designer.MouseMove(KeyModifiers{}, hx + 10, hy + 4);
    designer.MouseUp(MouseButton::Left, false, hx + 10, hy + 4);
    EXPECT_EQ(Lcd(designer, a), (LcdCoords{20, 20, 47, 39}));

    // Off: nothing snaps.
    designer.SetGrid(8, false);
    a.SetBounds(a.RecordToFrame({20, 20, 39, 39}, designer.ScrollPosition()));
    Drag(Center(a).left, Center(a).top, Center(a).left + 26, Center(a).top + 6);
    EXPECT_EQ(Lcd(designer, a), (LcdCoords{33, 23, 52, 42}));
}

TEST_F(Designer, GuidesPullEdgesWithinThreeWindowPixelsAtEveryZoom) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& anchor = Add(kObjRectangle, {20, 40, 79, 59});
    TLCDObject& b = Add(kObjRectangle, {10, 80, 40, 89});
    for (const int zoom : {1, 2, 4}) {
        designer.SetZoom(zoom);
        for (const int d : {-4, -3, 0, 2, 3, 4}) {
            b.SetBounds(b.RecordToFrame({10, 80, 40, 89}, designer.ScrollPosition()));
            const int right = Inner(anchor).right;
            const Frame m = Center(b);
            const int dx = right + d - Inner(b).left;
            designer.MouseDown(MouseButton::Left, false, m.left, m.top);
            designer.MouseMove(KeyModifiers{}, m.left + dx, m.top);
            const bool near = d >= -3 && d <= 3;
            EXPECT_EQ(Inner(b).left, near ? right : right + d) << "zoom " << zoom << " d " << d;
            const std::vector<GuideLine> guides =
                near ? std::vector<GuideLine>{{true, right}} : std::vector<GuideLine>{};
            EXPECT_EQ(designer.Guides(), guides) << "zoom " << zoom << " d " << d;
            // Ctrl lets the mouse have its way.
            designer.MouseMove(KeyModifiers{false, true}, m.left + dx, m.top);
            EXPECT_EQ(Inner(b).left, right + d);
            EXPECT_TRUE(designer.Guides().empty());
            designer.MouseUp(MouseButton::Left, false, m.left + dx, m.top);
            EXPECT_TRUE(designer.Guides().empty());
        }
    }

    // Centre to centre, and the LCD's edges and middle, at zoom 2 scrolled.
    designer.SetZoom(2);
    designer.SetScroll({10, 4});
    const int z = 2;
    const LcdRect lcd{-10, -4, 240 * z - 10, 128 * z - 4};
    // The line, and how far b's line that goes onto it lies from b's left edge (b is 31 LCD
    // pixels wide).
    for (const auto& [line, ownOffset] :
         {std::pair{Inner(anchor).left + (Inner(anchor).right - Inner(anchor).left) / 2, 31},
          {lcd.right, 62},
          {lcd.left + 120 * z, 31},
          {lcd.left, 0}}) {
        b.SetBounds(b.RecordToFrame({10, 80, 40, 89}, designer.ScrollPosition()));
        const Frame m = Center(b);
        const int dx = line + 2 - ownOffset - Inner(b).left;
        designer.MouseDown(MouseButton::Left, false, m.left, m.top);
        designer.MouseMove(KeyModifiers{}, m.left + dx, m.top);
        EXPECT_EQ(Inner(b).left + ownOffset, line);
        EXPECT_EQ(designer.Guides(), (std::vector<GuideLine>{{true, line}}));
        designer.MouseUp(MouseButton::Left, false, m.left + dx, m.top);
    }
}

TEST_F(Designer, GuidesFollowAPointsPixelAndACirclesSquare) {
    ScreenDesigner& designer = Open(2);
    TLCDObject& point = Add(kObjPoint, {50, 20, 70, 30});   // draws one pixel, at 50, 20
    TLCDObject& circle = Add(kObjCircle, {150, 40, 10, 0}); // centre 150, 40, radius 10
    TLCDObject& b = Add(kObjRectangle, {10, 80, 20, 89});
    const int m = MetricsOf(2).margin;
    const int pixel = point.Bounds().left + m;
    const int circleRight = circle.Bounds().left + m + 21 * 2; // 2R + 1 pixels across
    const int frameMiddle = Inner(point).left + (Inner(point).right - Inner(point).left) / 2;
    // b's left edge two pixels short of the point's pixel: pulled onto it; of the right edge or
    // the middle of the point's frame (which it does not draw): left alone.
    for (const auto& [line, snaps] : {std::pair{pixel, true},
                                      {Inner(point).right, false},
                                      {frameMiddle, false},
                                      {circleRight, true}}) {
        b.SetBounds(b.RecordToFrame({10, 80, 20, 89}, designer.ScrollPosition()));
        const Frame c = Center(b);
        const int dx = line - 2 - Inner(b).left;
        designer.MouseDown(MouseButton::Left, false, c.left, c.top);
        designer.MouseMove(KeyModifiers{}, c.left + dx, c.top);
        EXPECT_EQ(Inner(b).left, snaps ? line : line - 2) << line;
        designer.MouseUp(MouseButton::Left, false, c.left + dx, c.top);
    }
}

TEST_F(Designer, ShiftAfterThePressHoldsTheDragToOneAxis) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& a = Add(kObjRectangle, {30, 30, 49, 49});
    TLCDObject& other = Add(kObjRectangle, {150, 90, 169, 99});
    const Frame start = a.Bounds();
    const Frame c = Center(a);
    designer.MouseDown(MouseButton::Left, false, c.left, c.top);
    designer.MouseMove(KeyModifiers{false, true}, c.left + 30, c.top + 7);
    EXPECT_EQ(a.Bounds().top, start.top + 7);
    designer.MouseMove(KeyModifiers{true, true}, c.left + 30, c.top + 7);
    EXPECT_EQ(a.Bounds().left, start.left + 30);
    EXPECT_EQ(a.Bounds().top, start.top); // mostly across: across only
    designer.MouseMove(KeyModifiers{true, true}, c.left + 5, c.top + 40);
    EXPECT_EQ(a.Bounds().left, start.left);
    EXPECT_EQ(a.Bounds().top, start.top + 40);
    designer.MouseUp(MouseButton::Left, true, c.left + 5, c.top + 40);
    EXPECT_EQ(a.Bounds().top, start.top + 40);

    // Shift at the press adds to the selection; that drag moves freely.
    const Frame o = other.Bounds();
    const Frame oc = Center(other);
    designer.MouseDown(MouseButton::Left, true, oc.left, oc.top);
    designer.MouseMove(KeyModifiers{true, true}, oc.left - 30, oc.top - 7);
    EXPECT_EQ(other.Bounds().left, o.left - 30);
    EXPECT_EQ(other.Bounds().top, o.top - 7);
    designer.MouseUp(MouseButton::Left, true, oc.left - 30, oc.top - 7);
}

TEST_F(Designer, TheSelectionFrameSnapsAsAGroupAndTheGuideIsDrawn) {
    ScreenDesigner& designer = Open(1);
    TLCDObject& anchor = Add(kObjRectangle, {60, 40, 99, 59});
    TLCDObject& a = Add(kObjRectangle, {10, 80, 19, 89});
    TLCDObject& b = Add(kObjRectangle, {30, 100, 39, 109});
    designer.SetGrid(8, true);
    Drag(a.Bounds().left - 2, a.Bounds().top - 2, b.Bounds().left + b.Bounds().width + 2,
         b.Bounds().top + b.Bounds().height + 2);
    ASSERT_EQ(designer.SelectedCount(), 2);
    const Frame frame = designer.SelectionFrame().Bounds();
    const int right = Inner(anchor).right;
    const int dx = right + 2 - Inner(a).left; // the group's left edge 2 off the anchor's right
    const int x = frame.left + 1;
    const int y = frame.top + 20;
    designer.MouseDown(MouseButton::Left, false, x, y);
    designer.MouseMove(KeyModifiers{}, x + dx, y + 3);
    EXPECT_EQ(Inner(a).left, right);
    EXPECT_EQ(Inner(b).left, right + 20);
    EXPECT_EQ(Inner(a).top % 8, 0); // across a guide, down the grid
    EXPECT_EQ(designer.SelectionFrame().Bounds().left - frame.left, right - 10);
    ASSERT_EQ(designer.Guides(), (std::vector<GuideLine>{{true, right}}));

    Raster raster(300, 200);
    designer.Paint(raster, nullptr);
    EXPECT_EQ(raster.At(right, 2), Colour::Magenta);
    EXPECT_EQ(raster.At(right, 190), Colour::Magenta);
    EXPECT_EQ(raster.At(right + 1, 2), Colour::White);
    EXPECT_EQ(raster.At(16, 16), Colour::Grey); // a grid dot on the bare LCD
    EXPECT_EQ(raster.At(17, 16), Colour::White);
    EXPECT_EQ(raster.At(16, 136), Colour::White); // none below the LCD
    designer.MouseUp(MouseButton::Left, false, x + dx, y + 3);
    EXPECT_TRUE(designer.Guides().empty());
    Raster after(300, 200);
    designer.Paint(after, nullptr);
    EXPECT_EQ(after.At(right, 2), Colour::White);
}

TEST_F(Designer, CtrlASelectsEveryShownUnlockedObject) {
    ScreenDesigner& designer = Open(1, kBasicLayers | 0x8);
    TLCDObject& a = Add(kObjRectangle, {10, 10, 19, 19});
    TLCDObject& b = Add(kObjRectangle, {30, 10, 59, 19}, kTextLayer);
    TLCDObject& locked = Add(kObjRectangle, {70, 10, 79, 19});
    TLCDObject& hidden = Add(kObjRectangle, {90, 10, 99, 19}, 3);
    locked.Lock();
    designer.HideLayer(3);
    EXPECT_FALSE(designer.KeyDown(DesignerKey::A, {})); // a plain A is not the window's
    const int changes = designer.ChangeCount();
    EXPECT_TRUE(designer.KeyDown(DesignerKey::A, KeyModifiers{false, true}));
    EXPECT_EQ(Selected(), (std::vector<const TLCDObject*>{&a, &b}));
    EXPECT_FALSE(hidden.Selected());
    EXPECT_EQ(designer.SelectedCount(), 2);
    EXPECT_TRUE(designer.SelectionFrame().Visible);
    EXPECT_FALSE(a.Enabled); // the frame takes the mouse
    EXPECT_EQ(host_.lastSelection, (LcdCoords{10, 10, 59, 19}));
    EXPECT_EQ(designer.ChangeCount(), changes); // selecting changes nothing
}

TEST_F(Designer, CtrlDDuplicatesTheSelectionOneGridStepOnAsOneChange) {
    ScreenDesigner& designer = Open(2);
    designer.SetScroll({20, 8});
    designer.SetGrid(5, false);
    TLCDObject& a = Add(kObjRectangle, {10, 10, 29, 19});
    TLCDObject& circle = Add(kObjCircle, {60, 40, 10, 0});
    TLCDObject& locked = Add(kObjRectangle, {100, 10, 109, 19});
    locked.Lock();
    a.Select();
    circle.Select();
    const int changes = designer.ChangeCount();
    EXPECT_TRUE(designer.KeyDown(DesignerKey::D, KeyModifiers{false, true}));
    EXPECT_EQ(designer.ChangeCount(), changes + 1);
    EXPECT_EQ(designer.LastChange(), ChangeKind::Duplicate);
    ASSERT_EQ(Records().Count(), 5);
    ASSERT_EQ(designer.Scene().Objects().size(), 5u);
    const ObjectRecordView copyA(Records().Record(3)->RecData);
    const ObjectRecordView copyCircle(Records().Record(4)->RecData);
    EXPECT_EQ((LcdCoords{copyA.X1(), copyA.Y1(), copyA.X2(), copyA.Y2()}),
              (LcdCoords{15, 15, 34, 24}));
    EXPECT_EQ(copyCircle.Kind(), kObjCircle);
    EXPECT_EQ((LcdCoords{copyCircle.X1(), copyCircle.Y1(), copyCircle.X2()}),
              (LcdCoords{65, 45, 10}));
    EXPECT_EQ(designer.Scene().Objects()[3].record, Records().Record(3));
    const TLCDObject& copy = *designer.Scene().Objects()[3].object;
    EXPECT_EQ(Selected(),
              (std::vector<const TLCDObject*>{&copy, designer.Scene().Objects()[4].object.get()}));
    EXPECT_EQ(designer.SelectedCount(), 2);
    // The originals are as they were.
    const ObjectRecordView originalA(Records().Record(0)->RecData);
    EXPECT_EQ(originalA.X1(), 10);

    // At the LCD's corner the copy goes the step the other way, never onto its original.
    TLCDObject& corner = Add(kObjRectangle, {230, 120, 237, 125});
    designer.KeyDown(DesignerKey::D, KeyModifiers{false, true});
    ASSERT_EQ(Records().Count(), 7);
    const ObjectRecordView back(Records().Record(6)->RecData);
    EXPECT_EQ((LcdCoords{back.X1(), back.Y1(), back.X2(), back.Y2()}),
              (LcdCoords{225, 115, 232, 120}));
    EXPECT_FALSE(corner.Selected());

    // Nothing selected: nothing copied, no change.
    designer.DeleteSelection();
    const int before = designer.ChangeCount();
    designer.KeyDown(DesignerKey::D, KeyModifiers{false, true});
    EXPECT_EQ(designer.ChangeCount(), before);
    EXPECT_TRUE(User().shown.empty());
}

} // namespace
} // namespace panolcd::testing
