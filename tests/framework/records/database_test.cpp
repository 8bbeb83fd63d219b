/*
 * Tests TDataBase and its instance numbering. Databases come from type descriptors, each taking an
 * instance address from TDBInstMan. The tests cover capacity, update locking, semantics runs, and
 * how nesting databases in records passes InstByte, AuxByte and Owner downward. They also cover
 * modified flags and notification of open list and edit windows. The fixture and the helpers DB,
 * Rec, Add, Nest, FakeList and FakeEdit come from dbtest_util. DBSemantics installs a semantics
 * manager whose slots the tests address by number.
 */
#include "framework/records/database.h"

#include "app/processcontext.h"
#include "common/error.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/restext.h"
#include "framework/records/dbtest_util.h"
#include "framework/records/excvalidators.h"
#include "framework/records/recordscontext.h"
#include "framework/records/semsetters.h"

#include <gtest/gtest.h>

#include <set>

namespace panolcd {
namespace {

using testing::FakeEdit;
using testing::FakeList;
using testing::kBankRec;
using testing::kBanks;
using testing::kObjects;
using testing::kObjRec;
using testing::kRefusedTag;
using testing::kRoot;
using testing::kRootRec;
using testing::kScreenRec;
using testing::kScreens;

// Logs the database phases of its runs, or fails in them.
class TDBLogSem : public TSemantics {
public:
    // Points at the log owned by DBSemantics and is set before any run.
    std::vector<std::string>* log = nullptr;
    bool fails = false;

    std::string ClassName() const override { return "TDBLogSem"; }
    // Phases past the database ones are ignored. Each entry records the type as four hex digits,
    // the phase, the event, and the UpdateLock held during the run.
    void Evaluate(int phase, int event, SemData) override {
        if (phase > kSemPhaseDBEnd)
            return;
        if (fails)
            throw Exception("sem failed");
        log->push_back(HexDigits(CurDB->DB_TypeID, 4) + " phase" + std::to_string(phase) +
                       " event" + std::to_string(event) + " lock" +
                       std::to_string(CurDB->UpdateLock));
    }
};

// Semantics 4 logs, 5 is a device-index semantics, 6 fails; 0..3 name none.
struct DBSemantics {
    std::vector<std::string> log;
    // Both pointers refer to objects owned by the manager once it is installed.
    TSemantics* logging = nullptr;
    TDevIxSetSem* devIx = nullptr;

    // Slots are numbered in insertion order: four nils take 0 to 3, then logging takes 4, device
    // index 5 and failing 6. Moving the manager into the app data replaces any earlier one.
    DBSemantics() {
        auto manager = Create<TSemManColl>();
        for (int i = 0; i < 4; ++i)
            manager->Insert(nullptr);
        auto logSem = Create<TDBLogSem>();
        logSem->log = &log;
        logging = logSem.get();
        manager->Insert(std::move(logSem));
        auto dev = Create<TDevIxSetSem>();
        devIx = dev.get();
        manager->Insert(std::move(dev));
        auto failing = Create<TDBLogSem>();
        failing->fails = true;
        manager->Insert(std::move(failing));
        EnvCtx().app.AppData->SemanticsManager = std::move(manager);
    }
};

class DataBaseTest : public testing::DatabaseTest {};

TEST_F(DataBaseTest, CreatesEveryTypeFromItsDescriptor) {
    const std::uint16_t types[] = {kRoot, kBanks, kScreens, kObjects};
    std::int16_t expectedAdr = -32767;
    for (const std::uint16_t type : types) {
        // Each call takes the next address, starting at -32767, and the two bytes come straight
        // from the arguments.
        auto database = DB(type, 3, 7);
        ASSERT_NE(database->Descriptor(), nullptr);
        EXPECT_EQ(database->Descriptor()->DB_TypeID, type);
        EXPECT_EQ(database->DB_TypeID, type);
        EXPECT_EQ(database->InstAdr, expectedAdr++);
        EXPECT_EQ(database->InstByte, 3);
        EXPECT_EQ(database->AuxByte, 7);
        EXPECT_EQ(database->UpdateLock, 0);
        EXPECT_FALSE(database->NoAttach || database->DBModified);
        EXPECT_EQ(database->Caption(), "D" + std::to_string(type));
    }
}

TEST_F(DataBaseTest, UnknownTypeRaisesAndCreatesNothing) {
    // The failed lookup takes no address, so Current is unchanged afterwards.
    const std::int16_t before = RecordsCtx().instMan.Current();
    try {
        DB(0x5011);
        FAIL() << "no exception";
    } catch (const ExcValidators& e) {
        EXPECT_STREQ(e.what(), "TDataBase.DB_DscrCachePtr=nil DB_TypeID=$5011");
    }
    EXPECT_EQ(RecordsCtx().instMan.Current(), before);
}

// Addresses start at -32767, so the 32766th allocation returns -2.
TEST_F(DataBaseTest, AddressesStopOneBeforeTheNoneMark) {
    TDBInstMan& man = RecordsCtx().instMan;
    std::int16_t last = 0;
    for (int i = 0; i < 32766; ++i)
        last = man.AllocInstAdr();
    EXPECT_EQ(last, -2);
    EXPECT_TRUE(Reported().empty());
    // The next allocation returns -1 and reports the overflow once.
    EXPECT_EQ(man.AllocInstAdr(), -1);
    EXPECT_EQ(Reported(), std::vector<std::string>{"Instance Address Overflow !"});
    man.ResetInstAdr();
    EXPECT_EQ(man.AllocInstAdr(), -32767);
}

// 100000 creations far exceed the 32766 addresses, so released addresses must be reused. The 100
// kept databases must hold distinct addresses.
TEST_F(DataBaseTest, ReleasedAddressesAreHandedOutAgainOnceTheNewOnesAreSpent) {
    std::vector<std::unique_ptr<TDataBase>> kept;
    for (int i = 0; i < 100000; ++i) {
        auto temporary = DB(kObjects);
        ASSERT_NE(temporary->InstAdr, TDBInstMan::kNone) << i;
        if (i % 1000 == 0)
            kept.push_back(std::move(temporary)); // a few stay alive meanwhile
    }
    EXPECT_TRUE(Reported().empty());
    std::set<std::int16_t> live;
    for (const auto& database : kept)
        EXPECT_TRUE(live.insert(database->InstAdr).second) << database->InstAdr;

    // An address of an earlier numbering is not taken back: it may belong to a new database.
    auto old = DB(kObjects);
    // Numbering restarts here, so releasing old's address must not put it back into the new
    // numbering.
    RecordsCtx().instMan.ResetInstAdr();
    auto renumbered = DB(kObjects);
    EXPECT_EQ(renumbered->InstAdr, -32767);
    old.reset();
    kept.clear();
    // These 32765 together with renumbered use every address of the current numbering. Clearing
    // kept freed only addresses from the earlier numbering.
    for (int i = 0; i < 32765; ++i)
        kept.push_back(DB(kObjects));
    // Every address is in use: creating a database fails with the message, nothing is lost.
    EXPECT_THROW(DB(kObjects), Exception);
    EXPECT_EQ(Reported(), std::vector<std::string>{"Instance Address Overflow !"});
    // Releasing one current address lets the next creation succeed.
    kept.pop_back();
    EXPECT_NE(DB(kObjects)->InstAdr, TDBInstMan::kNone);
}

TEST_F(DataBaseTest, ProjectCollRestartsNumbering) {
    DB(kObjects);
    DB(kObjects);
    // Creating the project collection restarts numbering, so its root database takes -32767 and
    // the next database takes -32766.
    EXPECT_EQ(CreateProjectColl().InstAdr, -32767);
    EXPECT_EQ(ProjectColl()->DB_TypeID, kRoot);
    EXPECT_EQ(DB(kObjects)->InstAdr, -32766);
    EXPECT_EQ(CreateProjectColl().InstAdr, -32767);
    CloseProjectColl();
    EXPECT_EQ(ProjectColl(), nullptr);
    EXPECT_TRUE(CollectProjectDBsOfType(kRoot).empty());
    ResetContext();
    // Resetting the context returns numbering to its start value.
    EXPECT_EQ(RecordsCtx().instMan.Current(), TDBInstMan::kStart);
}

TEST_F(DataBaseTest, FullAtMaxRecordsOrWithoutDescriptor) {
    auto banks = DB(kBanks);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(banks->IsFull()) << i;
        // The banks database reports full after four records.
        banks->Insert(Rec(kBankRec));
    }
    EXPECT_TRUE(banks->IsFull());
    // A database built without a descriptor always reports full.
    EXPECT_TRUE(Create<TDataBase>()->IsFull());
}

TEST_F(DataBaseTest, UpdateLockHoldsBackNotification) {
    auto objects = DB(kObjects);
    FakeList lists(*objects);
    objects->Insert(Rec(kObjRec));
    EXPECT_EQ(lists.filled, 1);
    // The lock stops at 255 even after 256 calls.
    for (int i = 0; i < 256; ++i)
        objects->BeginUpdate();
    EXPECT_EQ(objects->UpdateLock, 255);
    // While locked, the insert refreshes no list.
    objects->Insert(Rec(kObjRec));
    EXPECT_EQ(lists.filled, 1);
    while (objects->UpdateLock > 0)
        objects->EndUpdate();
    EXPECT_EQ(lists.filled, 2);
    // Leaving the lock refreshes once, and a call at 0 refreshes again.
    objects->EndUpdate(); // at 0 still refreshes
    EXPECT_EQ(lists.filled, 3);
}

TEST_F(DataBaseTest, SemanticsRunLocksAndAlwaysReleases) {
    DBSemantics sems;
    auto objects = DB(kObjects, 3);
    // Event 2 runs with UpdateLock 1, event 3 runs with 0, and each run logs phases 1 and 2.
    objects->RunDBSemantics(4, 2);
    objects->RunDBSemantics(4, 3);
    // A missing or empty slot runs nothing and logs nothing.
    objects->RunDBSemantics(7, 2); // no such semantics
    objects->RunDBSemantics(2, 2); // an empty slot
    EXPECT_EQ(sems.log,
              (std::vector<std::string>{"5020 phase1 event2 lock1", "5020 phase2 event2 lock1",
                                        "5020 phase1 event3 lock0", "5020 phase2 event3 lock0"}));
    EXPECT_EQ(sems.logging->CurDB, nullptr);
    // The failing semantics throws, yet the lock and CurDB are released afterwards.
    EXPECT_THROW(objects->RunDBSemantics(6, 2), Exception);
    EXPECT_EQ(objects->UpdateLock, 0);
    EXPECT_EQ(AppSemantics(6)->CurDB, nullptr);
    objects->RunDBSemantics(5, 3);
    // The device-index semantics takes its DevIx from the database's InstByte.
    EXPECT_EQ(sems.devIx->DevIx, 3);
}

TEST_F(DataBaseTest, InsertPassesKeysAsTheOwnersFlagsSay) {
    DBSemantics sems;
    auto* screensDscr = AppDataBaseDscr(kScreens);
    // Only screens records run semantics 4, so the log holds one locked run for the screen record.
    screensDscr->RecSemantics = testing::Evaluators({4});
    auto root = DB(kRoot, 3, 7); // passes both bytes
    auto record = Rec(kRootRec);
    TDataBase& banks = Nest(*record, DB(kBanks));     // passes AuxByte on
    TDataBase& screens = Nest(*record, DB(kScreens)); // passes both on
    TDataBase& bankObjects = Nest(Add(banks, Rec(kBankRec)), DB(kObjects));
    TDataBase& screenObjects = Nest(Add(screens, Rec(kScreenRec)), DB(kObjects));
    // The record goes into root last. By then the nested databases are in place, so values pass
    // down through all levels at once.
    Add(*root, std::move(record));

    const struct {
        const char* name;
        TDataBase& db;
        int inst, aux;
    } cases[] = {{"banks", banks, 3, 7},
                 {"screens", screens, 3, 7},
                 {"objects under banks", bankObjects, 0, 7},
                 {"objects under screens", screenObjects, 3, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.db.InstByte, c.inst) << c.name;
        EXPECT_EQ(c.db.AuxByte, c.aux) << c.name;
    }
    EXPECT_EQ(banks.Owner, root.get());
    EXPECT_EQ(screens.Owner, root.get());
    EXPECT_EQ(sems.log,
              (std::vector<std::string>{"5012 phase1 event2 lock1", "5012 phase2 event2 lock1"}));
}

// The sub-databases' own flags do not decide at the first level: an owner without inheritance
// flags passes nothing, whatever the flags of the databases inserted into it.
TEST_F(DataBaseTest, OwnerWithoutFlagsPassesNothing) {
    // The objects descriptor passes no bytes, so the screens nested below get 0 and 0 yet still
    // get their Owner.
    auto objects = DB(kObjects, 5, 6);
    auto record = Rec(kObjRec);
    TDataBase& screens = Nest(*record, DB(kScreens));
    Add(*objects, std::move(record));
    EXPECT_EQ(screens.InstByte, 0);
    EXPECT_EQ(screens.AuxByte, 0);
    EXPECT_EQ(screens.Owner, objects.get());

    auto root = DB(kRoot, 3, 7);
    // With NoAttach set, root neither becomes Owner nor passes AuxByte.
    root->NoAttach = true;
    auto detached = Rec(kRootRec);
    TDataBase& banks = Nest(*detached, DB(kBanks));
    Add(*root, std::move(detached));
    EXPECT_EQ(banks.Owner, nullptr);
    EXPECT_EQ(banks.AuxByte, 0);
}

TEST_F(DataBaseTest, NewRecordSemanticsRunOnlyDeviceIndexSemantics) {
    DBSemantics sems;
    AppDataBaseDscr(kObjects)->RecSemantics = testing::Evaluators({4, 5});
    auto objects = DB(kObjects, 9);
    auto record = Rec(kObjRec);
    // Of the record semantics 4 and 5, only the device-index one runs, taking DevIx 9 from
    // InstByte.
    objects->ApplyNewRecordSemantics(*record);
    EXPECT_EQ(sems.devIx->DevIx, 9);
    EXPECT_TRUE(sems.log.empty());
}

TEST_F(DataBaseTest, RemovalMarksModifiedAndTellsTheWindowsThatShowIt) {
    auto objects = DB(kObjects);
    TDBRecordObj& first = Add(*objects, Rec(kObjRec));
    TDBRecordObj& second = Add(*objects, Rec(kObjRec));
    EXPECT_TRUE(objects->IsModified()); // new records are modified
    objects->ClearModified();
    EXPECT_FALSE(objects->IsModified());
    FakeEdit editsFirst(*objects, first);
    FakeEdit editsSecond(*objects, second);
    // AtDelete returns ownership, marks the database modified, and detaches only the edit window
    // showing that record.
    auto removed = objects->AtDelete(1);
    EXPECT_EQ(removed.get(), &second);
    EXPECT_EQ(editsSecond.detached, std::vector<const TDBRecordObj*>{&second});
    EXPECT_TRUE(editsFirst.detached.empty());
    EXPECT_TRUE(objects->DBModified);
    // An out-of-range index returns nullptr.
    EXPECT_EQ(objects->AtDelete(5), nullptr);
    objects->ClearModified();
    // DeleteAll on a non-empty database marks it modified and detaches the remaining edit. On an
    // empty database it leaves the flag clear.
    objects->DeleteAll();
    EXPECT_TRUE(objects->DBModified);
    EXPECT_EQ(editsFirst.detached, std::vector<const TDBRecordObj*>{&first});
    objects->ClearModified();
    objects->DeleteAll();
    EXPECT_FALSE(objects->DBModified);
}

TEST_F(DataBaseTest, ADatabaseThatGoesEmptiesItsListsAndClosesItsWindows) {
    auto objects = DB(kObjects);
    TDBRecordObj& record = Add(*objects, Rec(kObjRec));
    FakeEdit edit(*objects, record);
    FakeList list(*objects);
    EXPECT_TRUE(objects->IsShown());
    // Destroying the database empties its lists and detaches its edit windows.
    objects.reset();
    EXPECT_TRUE(list.Forgotten());
    EXPECT_EQ(edit.detached, std::vector<const TDBRecordObj*>{&record});
}

TEST_F(DataBaseTest, ModifiedFlagsReachThroughSubDatabases) {
    auto root = DB(kRoot);
    TDBRecordObj& record = Add(*root, Rec(kRootRec));
    TDBRecordObj& bank = Add(Nest(record, DB(kBanks)), Rec(kBankRec));
    root->ClearModified();
    EXPECT_FALSE(root->IsModified() || record.IsModified() || bank.IsModified());
    bank.Modified = true;
    // IsModified looks through sub-databases, while the record's own Modified flag stays false.
    EXPECT_TRUE(record.IsModified());
    EXPECT_TRUE(root->IsModified());
    EXPECT_FALSE(record.Modified);
}

} // namespace
} // namespace panolcd
