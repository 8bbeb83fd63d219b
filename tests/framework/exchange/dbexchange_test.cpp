// Database text export and import over the project schema of the generated application
// description: layout, round trip, header mapping, nesting, commit and failure paths.

#include "app/startup.h"
#include "common/littleendian.h"
#include "common/shortstring.h"
#include "framework/environment/envcontext.h"
#include "framework/exchange/exchangerunner.h"
#include "framework/exchange/steprunner.h"
#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/initiatorcoll.h"
#include "framework/records/recordscontext.h"
#include "project/dbtypes.h"
#include "project/objectrecord.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <filesystem>
#include <string>

namespace panolcd::testing {
namespace {

// Fixture that loads the generated application description and builds test databases by writing
// raw record bytes at column offsets taken from its descriptors.
class DBExchange : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        // Every helper below depends on the descriptors loaded here. Offset, Add and
        // TDataBase::New all read them by type ID.
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
    }

    // The offset of a column in the records of a type.
    static std::size_t Offset(std::uint16_t type, std::string_view column) {
        // Offset sums the element sizes of the columns that come before the named one, in
        // descriptor order. For example, if the first column is 2 bytes and the second 17, the
        // third starts at 19.
        const TRecIniciatorColl& columns = *AppDataBaseDscr(type)->Iniciators;
        std::size_t offset = 0;
        for (int i = 0; i < columns.Count(); ++i) {
            if (columns.Iniciator(i)->IniName() == column)
                return offset;
            offset += columns.Iniciator(i)->GetElSize();
        }
        // An unknown column fails the test but still returns 0, so the caller's write lands at the
        // record start instead of out of bounds.
        ADD_FAILURE() << column;
        return 0;
    }
    // One column assignment for Add. A byte of 0 or more writes that single byte; otherwise the
    // text is stored with StoreShortString at size 16. Wider numbers cannot be set this way.
    struct Value {
        const char* column;
        std::string text; // a text column, or (with byte >= 0) ignored
        int byte = -1;
    };
    static TDBRecordObj& Add(TDataBase& db, const std::vector<Value>& values) {
        const TDataBaseDscrObj& dscr = *db.Descriptor();
        // The buffer starts zeroed and then receives the descriptor's defaults, so every column a
        // test does not name keeps its default value.
        std::vector<std::uint8_t> data(dscr.RecSize, 0);
        dscr.Iniciators->AssignRecValues(data.data());
        for (const Value& v : values) {
            std::uint8_t* at = data.data() + Offset(db.DB_TypeID, v.column);
            if (v.byte >= 0)
                *at = static_cast<std::uint8_t>(v.byte);
            else
                StoreShortString(at, 16, v.text);
        }
        auto record = Create<TDBRecordObj>();
        bool failed = false;
        // The descriptor picks the record type index from the bytes themselves. The failed flag is
        // not checked.
        record->CreateFromData("", dscr.RecTypeIxOf(data), data.data(), data.size(), failed);
        // The reference is taken before ownership moves into the database. It stays valid for as
        // long as the database holds the record.
        TDBRecordObj& ref = *record;
        db.Insert(std::move(record));
        return ref;
    }
    static TDataBase& AddSub(TDBRecordObj& record, TDataBase& owner, std::uint16_t type,
                             const char* column) {
        // The nested database is owned by owner. Its instance address goes little-endian into the
        // record's pointer column, and the database itself goes into the record's sub-database
        // list, so the link in the bytes and the owning list agree.
        auto sub = TDataBase::New(&owner, type, 0, 0);
        TDataBase& ref = *sub;
        WriteLE(record.RecData.data() + Offset(owner.DB_TypeID, column), sub->InstAdr);
        record.EnsureSubDBs().Insert(std::move(sub));
        return ref;
    }
    // Root, fonts, no bitmaps, two screens (objects with case variants), an empty register map.
    static std::unique_ptr<TDataBase> Project() {
        auto root = TDataBase::New(nullptr, kDBRoot, 0, 0);
        // The apostrophe tests quoting: the round-trip test expects it exported as a backquote.
        TDBRecordObj& rec = Add(*root, {{"ProjectName", "Demo's"}});
        TDataBase& fonts = AddSub(rec, *root, kDBFontBanks, "FontBanks");
        Add(fonts, {{"FontNum", "", 1}, {"FontFileName", "a.fnt"}});
        Add(fonts, {{"FontNum", "", 2}, {"FontFileName", "b.fnt"}});
        TDataBase& screens = AddSub(rec, *root, kDBScreens, "Screens");
        TDBRecordObj& scr1 = Add(screens, {{"ScrNum", "", 1}, {"ScrSymb", "MAIN"}});
        TDataBase& objects = AddSub(scr1, screens, kDBScreenObjects, "Objects");
        // The object of kind 12 carries its case variants through the SubDBLink column, like the
        // $0C objects in the import tests.
        TDBRecordObj& caseObj = Add(objects, {{"Kind", "", 12}, {"ObjText", "case"}});
        TDataBase& variants = AddSub(caseObj, objects, kDBCaseVariants, "SubDBLink");
        Add(variants, {{"CaseConstSym", "ON"}});
        Add(variants, {{"CaseConstSym", "OFF"}});
        Add(objects, {{"Kind", "", 1}, {"ObjText", "text"}});
        // The second screen has no symbol and an empty objects database, so an empty nested
        // database is exported too.
        TDBRecordObj& scr2 = Add(screens, {{"ScrNum", "", 2}});
        AddSub(scr2, screens, kDBScreenObjects, "Objects");
        AddSub(rec, *root, kDBRegisterMap, "RegisterMap");
        return root;
    }
    std::string Path(const char* name) const { return (TempDir() / name).string(); }
    bool Import(const std::string& text, TDataBase& target, int insertIx = -1) {
        // Each call overwrites IN.TXT. An insertIx of -1 appends the imported records.
        return ImportDatabase(WriteFile("IN.TXT", text).string(), target, insertIx, -1);
    }
    std::string ShownTexts() {
        std::string all;
        for (const auto& m : User().shown)
            all += m.text + "|";
        return all;
    }
    static std::string Sym(TDataBase& db, int i) {
        return LoadShortString(db.Record(i)->RecData.data() + Offset(db.DB_TypeID, "RegSymbName"),
                               16);
    }
    static std::string Regs(std::initializer_list<const char*> names) {
        // Builds a register-map text with the one column RegSymbName and one record per name. For
        // example, Regs({"A"}) gives "* $00 $5013 { } ['RegSymbName']<('A')>".
        std::string text = "* $00 $5013 { } ['RegSymbName']<";
        for (const char* name : names)
            text += std::string("('") + name + "')";
        return text + ">";
    }
};

TEST_F(DBExchange, ExportImportExportIsByteIdentical) {
    auto target = TDataBase::New(nullptr, kDBRoot, 0, 0);
    auto original = Project();
    // The source is exported once. Its text is both the reference for the second export and the
    // input for the import.
    ASSERT_TRUE(ExportDatabase(Path("A.LCD"), *original));
    const std::string first = ReadFile(Path("A.LCD"));

    // The import takes the same addresses when numbering restarts after the target.
    RecordsCtx().instMan.ResetInstAdr();
    RecordsCtx().instMan.AllocInstAdr();
    ASSERT_TRUE(ImportDatabase(Path("A.LCD"), *target, -1, -1)) << ShownTexts();
    ASSERT_TRUE(ExportDatabase(Path("B.LCD"), *target));
    // Byte equality covers column order, indentation, the pointer values of nested databases and
    // the line ends together.
    EXPECT_EQ(ReadFile(Path("B.LCD")), first);

    // rfind at position 0 tests for a prefix. The header holds the marker, the instance byte, the
    // type ID in hex, the title in braces and the column list.
    EXPECT_EQ(first.rfind(Cz("* $00 $5000 { Projekt LCD } \r\n['ProjectName';"), 0), 0u);
    EXPECT_NE(first.find("]\r\n<\r\n('Demo`s';"), std::string::npos);
    EXPECT_NE(first.find(Cz("\r\n  * $00 $5010 { Banky fontů } \r\n  ['FontNum';")),
              std::string::npos);
    EXPECT_NE(first.find("\r\n    * $00 $5020 "), std::string::npos);
    EXPECT_TRUE(first.ends_with("\r\n  <\r\n  >\r\n>\r\n"));
    // Every LF must follow a CR. Reading i - 1 is in range because the text starts with the
    // header, never with a line end.
    for (std::size_t i = first.find('\n'); i != std::string::npos; i = first.find('\n', i + 1))
        ASSERT_EQ(first[i - 1], '\r') << i;
    EXPECT_EQ(target->Record(0)->SubDBs->Count(), 3); // fonts, screens, register map
}

TEST_F(DBExchange, AnEmptyDatabaseWritesItsHeaderAndReadsBackEmpty) {
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    ASSERT_TRUE(ExportDatabase(Path("E.TXT"), *db));
    const std::string text = ReadFile(Path("E.TXT"));
    // Even an empty database writes its column header followed by an empty pair of angle brackets.
    EXPECT_NE(text.find("]\r\n<\r\n>\r\n"), std::string::npos);
    EXPECT_TRUE(Import(text, *db));
    EXPECT_EQ(db->Count(), 0);
}

TEST_F(DBExchange, HeaderColumnsAreMappedByNameAndUnknownOnesSkipped) {
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    // 'regsymbname' matches RegSymbName regardless of letter case. The unknown 'Bogus' column and
    // its value 'x' are skipped. Only the first database in the text is read.
    ASSERT_TRUE(Import("* $00 $5013 {c} ['regsymbname';'Bogus';'AddrReg'] < ('R1';'x';$0010) >"
                       "* $00 $5013 {second database: not read} [] < ( ) >",
                       *db));
    ASSERT_EQ(db->Count(), 1);
    EXPECT_EQ(Sym(*db, 0), "R1");
    // AddrReg is read at offset 0, so it is the first column of a register-map record, and $0010
    // is stored little-endian as 0x10.
    EXPECT_EQ(ReadLE<std::uint16_t>(db->Record(0)->RecData.data()), 0x10);
}

// A validator that does no UI work. HasControl returns true, so the database treats it as an
// attached list.
struct WaitingList final : DBLookValidator {
    void FillList(TDBLookValidatorLink&) override {}
    void SelectRow(int, int) override {}
    bool HasControl() const override { return true; }
    void ForgetDataBase() override {}
};

TEST_F(DBExchange, RecordsAreInsertedAtTheIndexInTextOrderOrAppended) {
    WaitingList list; // outlives the database's link to it
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    ASSERT_TRUE(Import(Regs({"A", "B", "C"}), *db));
    list.ExpectInserted = true;
    db->LookLinks->Insert(std::make_unique<TDBLookValidatorLink>(&list));
    // Inserting at index 1 places X and Y before B, in text order. The link's selection moves to
    // X, the first inserted record.
    ASSERT_TRUE(Import(Regs({"X", "Y"}), *db, 1));
    EXPECT_EQ(db->LookLinks->Link(0)->SelRecord, db->Record(1)); // the first record inserted
    ASSERT_TRUE(Import(Regs({"Z"}), *db, -1));
    std::string order;
    for (int i = 0; i < db->Count(); ++i)
        order += Sym(*db, i);
    // A, then X and Y inserted at index 1, then Z appended gives AXYBCZ.
    EXPECT_EQ(order, "AXYBCZ");
}

TEST_F(DBExchange, FailuresLeaveTheTargetUnchanged) {
    struct Case {
        const char* text;
        std::string shown; // part of a message shown
    };
    const Case cases[] = {
        {"* $00 $5010 { } ['FontNum'] < ($01) >", Cz("Nesouhlasí typ souboru Databáze")},
        {"* $00 $7777 { no descriptor } [] < >", "DB_TypeID=$7777"},
        {"* $00 $5013 { } ['RegSymbName'] < ('A') ('B' >", Cz("Očekáván znak")},
        {"x", Cz("Očekáván znak")},
    };
    for (const Case& c : cases) {
        auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
        // Each target starts with one KEEP record, so "unchanged" means that record is still the
        // only one.
        Add(*db, {{"RegSymbName", "KEEP"}});
        User().shown.clear();
        EXPECT_FALSE(Import(c.text, *db)) << c.text;
        EXPECT_EQ(db->Count(), 1) << c.text;
        EXPECT_NE(ShownTexts().find(c.shown), std::string::npos) << c.text << ShownTexts();
    }
}

TEST_F(DBExchange, ANestedDatabaseMarkedExplicitIsRefused) {
    auto root = TDataBase::New(nullptr, kDBRoot, 0, 0);
    // The nested font database is marked '#', and the message names '*' as the marker expected
    // there.
    const bool ok = Import("* $00 $5000 { } ['ProjectName';'FontBanks'] < ('p';$8001)"
                           "# $00 $5010 { } ['FontNum'] < > >",
                           *root);
    EXPECT_FALSE(ok);
    EXPECT_EQ(root->Count(), 0);
    EXPECT_NE(ShownTexts().find("'*'"), std::string::npos) << ShownTexts();
}

TEST_F(DBExchange, NestedDatabasesTakeTheirInstanceBytesByMarker) {
    struct Case {
        const char* outer;
        const char* inner;
        int instByte;
        int auxByte;
    };
    const Case cases[] = {
        {"* $05", "* $09", 5, 0}, // inherited from the enclosing database
        {"* $00", "* $09", 9, 0}, // nothing to inherit: its own
        {"* $05", "@ $07", 0, 7}, // auxiliary
    };
    for (const Case& c : cases) {
        auto root = TDataBase::New(nullptr, kDBRoot, 0, 0);
        // The pointer value $8001 links the record to the nested database that follows it in the
        // text.
        ASSERT_TRUE(Import(std::string(c.outer) + " $5000 {} ['FontBanks'] < ($8001) " + c.inner +
                               " $5010 {} ['FontNum'] < ($01) > >",
                           *root))
            << c.inner << ShownTexts();
        const TDataBase* fonts = root->Record(0)->GetDBTidDataBase(kDBFontBanks);
        ASSERT_NE(fonts, nullptr);
        EXPECT_EQ(fonts->InstByte, c.instByte) << c.outer << c.inner;
        EXPECT_EQ(fonts->AuxByte, c.auxByte) << c.outer << c.inner;
        // The nested database is owned by the imported database itself, whatever its marker.
        EXPECT_EQ(fonts->Owner, root.get());
    }
}

TEST_F(DBExchange, ColumnsANestedHeaderLeavesOutTakeTheirDefaultsInEveryDatabase) {
    // Two case objects, each with its variants. The first variants name every column, the
    // second only the symbol: their layer and comment are the defaults, not the values before.
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"['CaseConstSym';'CaseLayer';'CaseConstComment'] < ('ON';$07;'note') >",
         "['CaseConstSym'] < ('OFF') >"},
        {"['CaseConstSym'] < ('ON') >", "['CaseConstSym'] < ('OFF') >"},
        {"['CaseConstSym';'CaseLayer';'CaseConstComment'] < ('ON';$07;'note') >",
         "['CaseConstComment';'CaseLayer';'CaseConstSym'] < ('c';$08;'OFF') >"},
    };
    for (const Case& c : cases) {
        auto objects = TDataBase::New(nullptr, kDBScreenObjects, 0, 0);
        // Two objects of kind $0C, each followed by its own variants database. Record(1) is the
        // second object, whose variants come from c.second.
        ASSERT_TRUE(Import(std::string("* $00 $5020 {} ['Kind';'SubDBLink'] < ($0C;$8001) "
                                       "* $00 $5022 {} ") +
                               c.first + " ($0C;$8002) * $00 $5022 {} " + c.second + " >",
                           *objects))
            << ShownTexts();
        ASSERT_EQ(objects->Count(), 2);
        const TDataBase* variants = objects->Record(1)->GetDBTidDataBase(kDBCaseVariants);
        ASSERT_NE(variants, nullptr);
        ASSERT_EQ(variants->Count(), 1);
        const std::uint8_t* data = variants->Record(0)->RecData.data();
        // Only the third case names CaseLayer and the comment for the second variants; in the
        // other cases they must be the defaults.
        const bool named = std::string(c.second).find("CaseLayer") != std::string::npos;
        EXPECT_EQ(LoadShortString(data + Offset(kDBCaseVariants, "CaseConstSym"), 16), "OFF");
        EXPECT_EQ(data[Offset(kDBCaseVariants, "CaseLayer")], named ? 8 : kFirstCaseLayer)
            << c.first;
        EXPECT_EQ(LoadShortString(data + Offset(kDBCaseVariants, "CaseConstComment"), 63),
                  named ? "c" : "")
            << c.first;
    }
}

// A pointer column holding a value with no sub-database behind it must be written as none.
TEST_F(DBExchange, PointersWithoutSubDatabaseAreWrittenAsNone) {
    auto root = TDataBase::New(nullptr, kDBRoot, 0, 0);
    TDBRecordObj& rec = Add(*root, {{"ProjectName", "p"}});
    // -300 as an unsigned 16-bit value is 65236, which is $FED4, so the text must not contain that
    // raw value.
    WriteLE<std::int16_t>(rec.RecData.data() + Offset(kDBRoot, "Screens"), -300);
    ASSERT_TRUE(ExportDatabase(Path("P.LCD"), *root));
    const std::string text = ReadFile(Path("P.LCD"));
    EXPECT_EQ(text.find("$FED4"), std::string::npos);
    auto back = TDataBase::New(nullptr, kDBRoot, 0, 0);
    ASSERT_TRUE(ImportDatabase(Path("P.LCD"), *back, -1, -1)) << ShownTexts();
    EXPECT_FALSE(back->Record(0)->SubDBs); // $FFFF reads as "no nested database"
}

TEST_F(DBExchange, ImportStopsWhenTheTargetIsFull) {
    auto db = TDataBase::New(nullptr, kDBFontBanks, 0, 0);
    // The database is filled to one below MaxRecords. The first imported record then fills it, and
    // the second is refused.
    for (int i = 0; i < db->Descriptor()->MaxRecords - 1; ++i)
        Add(*db, {{"FontNum", "", i}});
    EXPECT_FALSE(Import("* $00 $5010 { } ['FontNum'] < ($01) ($02) >", *db));
    EXPECT_EQ(db->Count(), db->Descriptor()->MaxRecords);
    EXPECT_NE(ShownTexts().find("Database full"), std::string::npos);
}

// Twice the same exports are cancelled by their step runners. Both the export file and its ~CD
// copy must keep their contents.
TEST_F(DBExchange, CancelledExportsLeaveTheFileAndItsCopyAsTheyWere) {
    WriteFile("C.LCD", "good");
    WriteFile("C.~CD", "older");
    WriteFile("C.CSV", "csv");
    auto original = Project();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SyncStepRunner cancelling(3);
        EXPECT_FALSE(ExportDatabase(Path("C.LCD"), *original, &cancelling));
        SyncStepRunner cancellingCsv(1);
        EXPECT_FALSE(ExportCSV(Path("C.CSV"), *original, "\"H\"", &cancellingCsv));
    }
    EXPECT_EQ(ReadFile(Path("C.LCD")), "good");
    EXPECT_EQ(ReadFile(Path("C.~CD")), "older");
    EXPECT_EQ(ReadFile(Path("C.CSV")), "csv");
    // Exactly three entries means no temporary or partial file was left behind by either attempt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST_F(DBExchange, AnUnwritableFileIsReportedAndNothingIsTouched) {
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    // The directory does not exist. The failure is reported through the user port.
    EXPECT_FALSE(ExportDatabase(Path("NODIR/X.LCD"), *db));
    EXPECT_FALSE(User().shown.empty());
}

TEST_F(DBExchange, AMissingSavedSemanticsIsReportedOnlyForFiles) {
    // No saved semantics with ID 999 exists. The new record marks the database modified.
    AppDataBaseDscr(kDBRegisterMap)->SavedSemId = 999;
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    Add(*db, {{"RegSymbName", "R"}}); // new, so modified
    // An empty name exports to the clipboard, which shows no message for the missing semantics. A
    // file export shows exactly one.
    ASSERT_TRUE(ExportDatabase("", *db));
    EXPECT_TRUE(User().shown.empty());
    ASSERT_TRUE(ExportDatabase(Path("S.TXT"), *db));
    EXPECT_EQ(ShownTexts(), "TLexicalElemWriter.Create: ChfSavedSem not found|");
}

TEST_F(DBExchange, TheClipboardCarriesRecordsWhenTheNameIsEmpty) {
    auto db = TDataBase::New(nullptr, kDBRegisterMap, 0, 0);
    Add(*db, {{"RegSymbName", "R"}});
    ASSERT_TRUE(ExportDatabase("", *db));
    // An empty name goes through the clipboard both ways. Importing at index 0 adds a copy of the
    // one record, giving 2.
    ASSERT_TRUE(ImportDatabase("", *db, 0, -1));
    EXPECT_EQ(db->Count(), 2);
}

} // namespace
} // namespace panolcd::testing
