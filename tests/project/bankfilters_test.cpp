// Bank and screen numbers: unique in their database, new records numbered after the highest,
// as the project's own description declares them.

#include "project/bankfilters.h"

#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <vector>

namespace panolcd::testing {
namespace {

// Fixture helpers that build records and whole databases directly, so each case sets exactly which
// numbers are already taken.
class BankFilters : public DescriptionTest {
protected:
    // A database of `type` whose records carry `numbers` in their first byte.
    static std::unique_ptr<TDataBase> Banks(std::uint16_t type,
                                            const std::vector<std::uint8_t>& numbers) {
        auto database = TDataBase::New(nullptr, type, 0, 0);
        // One record per entry, duplicates included: the replace test relies on two records that
        // both hold 9.
        for (const std::uint8_t number : numbers)
            database->Insert(Record(type, number));
        return database;
    }
    static std::unique_ptr<TDBRecordObj> Record(std::uint16_t type, std::uint8_t number) {
        auto record = TDBRecordObj::New("", 0, RecTypeOf(type));
        // Byte 0 of the record data is where the filters read and write the bank or screen number.
        record->RecData[0] = number;
        return record;
    }
    // Any type other than the two bank databases falls through to the screen record type, which is
    // how kDBScreens is handled.
    static std::int16_t RecTypeOf(std::uint16_t type) {
        switch (type) {
        case kDBFontBanks:
            return schema::kRecFontBank;
        case kDBBitmapBanks:
            return schema::kRecBitmapBank;
        default:
            return schema::kRecScreen;
        }
    }
};

// The filters come from the description file, so this also covers their streaming.
TEST_F(BankFilters, NewRecordsAreNumberedAfterTheHighestNumberOnAByte) {
    struct Case {
        std::uint16_t type;
        std::vector<std::uint8_t> numbers;
        std::uint8_t expected;
    };
    // Traced: font banks {3, 7, 5} give 7 + 1 = 8; {255} wraps to 0 on a byte; an empty database
    // starts at 1; bitmap banks skip 255, so {3, 255} give 4; screens count 255 as a number, so
    // {4, 255, 1} wrap to 0.
    const Case cases[] = {
        {kDBFontBanks, {3, 7, 5}, 8}, {kDBFontBanks, {255}, 0},
        {kDBFontBanks, {}, 1},        {kDBBitmapBanks, {3, 255}, 4}, // 255 is "no bitmap"
        {kDBScreens, {0, 2}, 3},      {kDBScreens, {4, 255, 1}, 0},
    };
    for (const Case& c : cases) {
        auto database = Banks(c.type, c.numbers);
        // Filter 0 is the first filter the database got from the description; the assertion stops
        // the case before a null would be used.
        TDBFilterValidator* filter = database->Filter(0);
        ASSERT_NE(filter, nullptr) << c.type;
        auto record = Record(c.type, 0);
        record->Modified = false;
        filter->InitNewRecord(*database, *record);
        // The type and the count of numbers identify the failing case in the message.
        EXPECT_EQ(record->RecData[0], c.expected) << c.type << " " << int(c.numbers.size());
        // A new screen also takes its name from the number, so {0, 2} gives "Obrazovka 3".
        if (c.type == kDBScreens) {
            EXPECT_EQ(ScreenRecordView(record->RecData).ScrName(),
                      "Obrazovka " + std::to_string(c.expected));
        }
    }
}

// Records 0 to 3 hold 3, 5, 9 and 9, so a number is free only if no record other than the one
// being replaced holds it.
TEST_F(BankFilters, ANumberIsTakenOnlyOnceOnAddAndReplace) {
    auto database = Banks(kDBFontBanks, {3, 5, 9, 9});
    TDBFilterValidator* filter = database->Filter(0);
    ASSERT_NE(filter, nullptr);
    struct Case {
        int stored; // index of the record replaced, -1 for an added one
        std::uint8_t number;
        bool accepted;
    };
    // Replacing record 1 (number 5) by 5 is accepted because only the replaced record holds it,
    // while replacing record 2 by 9 fails since record 3 still holds 9.
    const Case cases[] = {
        {-1, 4, true}, {-1, 5, false}, {-1, 9, false}, {1, 5, true}, // unchanged number
        {1, 6, true},  {1, 3, false},  {2, 9, false},                // the other 9 still has it
    };
    for (const Case& c : cases) {
        auto candidate = Record(kDBFontBanks, c.number);
        // A negative index means the candidate is added; otherwise it replaces the stored record
        // at that index.
        const bool accepted =
            c.stored < 0 ? filter->CheckInsert(*database, *candidate)
                         : filter->CheckReplace(*database, *database->Record(c.stored), *candidate);
        EXPECT_EQ(accepted, c.accepted) << c.stored << " " << int(c.number);
    }
}

// Accepting a screen numbered 7 writes 7 into AuxByte of its screen-object sub-database; refusing
// number 1, already held by the stored screen, leaves AuxByte at 0.
TEST_F(BankFilters, AnAcceptedScreenHandsItsNumberToItsObjects) {
    auto screens = Banks(kDBScreens, {1});
    auto candidate = Record(kDBScreens, 7);
    TDBColl& subs = candidate->EnsureSubDBs();
    subs.Insert(TDataBase::New(nullptr, kDBScreenObjects, 0, 0));
    ASSERT_TRUE(screens->Filter(0)->CheckInsert(*screens, *candidate));
    EXPECT_EQ(subs.DataBase(0)->AuxByte, 7);

    auto taken = Record(kDBScreens, 1);
    TDBColl& takenSubs = taken->EnsureSubDBs();
    takenSubs.Insert(TDataBase::New(nullptr, kDBScreenObjects, 0, 0));
    EXPECT_FALSE(screens->Filter(0)->CheckInsert(*screens, *taken));
    EXPECT_EQ(takenSubs.DataBase(0)->AuxByte, 0);
}

TEST_F(BankFilters, SemanticsTheDescriptionLacksRejectAndNumberNothing) {
    auto database = Banks(kDBFontBanks, {3});
    // Built directly with semantics the description does not declare: the insert is refused and
    // InitNewRecord leaves the number at 4.
    TDBProjScr_FilterValidator filter(-1, 77, 200);
    auto record = Record(kDBFontBanks, 4);
    EXPECT_FALSE(filter.CheckInsert(*database, *record));
    filter.InitNewRecord(*database, *record);
    EXPECT_EQ(record->RecData[0], 4);
    // A key the semantics cannot load (a record without data) is no key at all.
    TDBProjFnt_FilterValidator numbered(schema::kSemNumberMax, schema::kSemNumberEqual);
    // A default-constructed record carries no data, so its key cannot be loaded and the insert is
    // refused.
    TDBRecordObj empty;
    EXPECT_FALSE(numbered.CheckInsert(*database, empty));
}

} // namespace
} // namespace panolcd::testing
