// Pasting the clipboard into a screen (the database text of screen objects): any text pastes
// whole or not at all; what was pasted copies and pastes again, and undo takes it all away.

#include "support.h"

#include "designer/headlesshost.h"
#include "designer/screendesigner.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"

using namespace panolcd;
using namespace panolcd::fuzz;

namespace {

int Objects(const HeadlessDesignerHost& host) {
    const TDataBase* objects = host.screen->GetDBTidDataBase(kDBScreenObjects);
    return objects != nullptr ? objects->Count() : 0;
}

void CheckScene(const ScreenDesigner& designer, const HeadlessDesignerHost& host) {
    if (static_cast<int>(designer.Scene().Objects().size()) != Objects(host))
        Fail("the screen shows other objects than its records hold");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    NewProject();
    HeadlessDesignerHost host;
    {
        auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
        ScreenRecordView(screen->RecData).SetScrSymb("MAIN");
        ScreenRecordView(screen->RecData).SetLayerMask(0x80000007);
        host.screen = screen.get();
        SubDataBase(RootRecord(), kDBScreens)->Insert(std::move(screen));
    }
    {
        ScreenDesigner designer(host, 1);
        designer.ShowScreen();
        TClipBoardStreamMan& clipboard = ClipBoardStreamMan();
        clipboard.BeginWrite();
        clipboard.Stream().Write(data, size);
        clipboard.EndWrite();
        designer.Paste();
        CheckScene(designer, host);
        const int pasted = Objects(host);
        // What was pasted is selected; a copy of it (locked objects stay behind) pastes again.
        int selected = 0;
        for (const SceneObject& entry : designer.Scene().Objects())
            selected +=
                entry.object->Selected() && !entry.object->Locked() && entry.object->Visible;
        if (selected > 0) {
            if (!designer.Copy())
                Fail("pasted objects do not copy");
            designer.Paste();
            CheckScene(designer, host);
            if (Objects(host) != pasted + selected)
                Fail("a copy of pasted objects does not paste whole");
            designer.Undo();
            designer.Undo();
            CheckScene(designer, host);
            if (Objects(host) != 0)
                Fail("undo leaves pasted objects behind");
        }
    }
    CloseProjectColl();
    return 0;
}
