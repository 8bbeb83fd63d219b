// Code generation of a whole project: the golden files of a project that uses every construct,
// and the edge cases of the include file, the project declaration and the driver.

#include "generator/prigrammar.h"
#include "generator/syntaxparser.h"

#include "generator_fixture.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/records/dbcoll.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace panolcd::testing {
namespace {

// The path is built from the source path in __FILE__, so the golden files are found next to this
// test rather than relative to the working directory.
std::string DataFile(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

class GeneratorGolden : public GeneratorTest {
protected:
    // One screen with every construct on the screen proper and its help screen, one with a
    // wait on the help screen, two without object lists.
    void BuildGoldenProject() {
        // The project name, terminal object name and program bank number go into the root record,
        // which the declaration and banner are built from.
        const RootRecordView root(Root().RecData);
        root.SetProjectName("Golden project");
        root.SetTermObjName("PANEL");
        root.SetPrgBankNum(3);
        AddRecord(Sub(kDBFontBanks), [](std::span<std::uint8_t> d) {
            FontBankRecordView(d).SetFontNum(255);
            FontBankRecordView(d).SetFontFileName("big.fnt");
        });
        // Two bitmap banks, numbered 255 and 2.
        for (const auto& [num, file] : {std::pair{255, "skip.bmp"}, {2, "logo.bmp"}})
            AddRecord(Sub(kDBBitmapBanks), [&](std::span<std::uint8_t> d) {
                BitmapBankRecordView(d).SetBmpNum(static_cast<std::uint8_t>(num));
                BitmapBankRecordView(d).SetBmpFileName(file);
            });

        TDataBase& s = *AddScreen(1, "MAIN", "Main screen", 0, 255);
        // Texts: ties in font 1 at Y 20, negative Y, kinds 7..10.
        AddObject(s, Obj(7).X1(10).Y1(20).Param(1).Text("Hello"));
        AddObject(s, Obj(8).X1(10).Y1(5).Param(1).Text("Var1").SymX1("XPOS"));
        AddObject(s, Obj(9).X1(0).Y1(40).Param(0).Text("Reg2"));
        AddObject(s, Obj(10).X1(3).Y1(-1).Param(1).Text("Reg3"));
        AddObject(s, Obj(7).X1(50).Y1(20).Param(1).Text("Tie"));
        // Graphics of every kind, relative forms, graph data of two lines, bar directions.
        AddObject(s, Obj(2).Layer(2).X1(5).Y1(60).Text("marker"));
        AddObject(s, Obj(3).Layer(2).X1(0).Y1(30).X2(239).Y2(30));
        // The relative forms set kOptUseRelDxDy, and one of them takes its dx from the symbol DX.
        AddObject(s, Obj(3).Layer(2).X1(1).Y1(2).X2(11).Y2(22).Options(kOptUseRelDxDy).SymDx("DX"));
        AddObject(s, Obj(4).Layer(2).X1(0).Y1(0).X2(10).Y2(10));
        AddObject(s, Obj(4).Layer(2).X1(2).Y1(3).X2(12).Y2(13).Text("box").Options(kOptUseRelDxDy));
        AddObject(s, Obj(5).Layer(2).X1(4).Y1(70).X2(8).Y2(75));
        AddObject(s, Obj(5).Layer(2).X1(4).Y1(71).X2(8).Y2(79).Options(kOptUseRelDxDy));
        AddObject(s, Obj(6).Layer(2).X1(50).Y1(50).X2(8));
        AddObject(s, Obj(16)
                         .Layer(2)
                         .X1(0)
                         .Y1(100)
                         .X2(100)
                         .Y2(150)
                         .Param(1)
                         .Text("D1\r\nD2")
                         .Options(kOptUseRelDxDy));
        AddObject(s, Obj(17).Layer(2).X1(0).Y1(101).X2(9).Y2(9).Param(7).Text("XY"));
        // One bar per direction from 0 to 4. Only direction 1 uses the relative form.
        for (std::uint32_t dir = 0; dir < 5; ++dir)
            AddObject(s, Obj(18)
                             .Layer(2)
                             .X1(1)
                             .Y1(110 + static_cast<int>(dir))
                             .X2(5)
                             .Y2(120)
                             .Param(dir)
                             .Text("B")
                             .Options(static_cast<std::uint16_t>(dir == 1 ? kOptUseRelDxDy : 0)));
        // Case constructs: an entry block and an ordinary one.
        TDBRecordObj& entry = AddObject(
            s, Obj(12).Layer(2).Y1(10).Text("entry").Options(kOptOnEntryCase).SymDx("MODE"));
        // Each AddCaseVariant gives the case object a named variant with a number; the optional
        // last argument is the variant's comment text.
        AddCaseVariant(s, entry, "ON", 3, "first");
        AddCaseVariant(s, entry, "else", 2);
        TDBRecordObj& other = AddObject(s, Obj(12).Layer(2).Y1(5).SymDx("SEL"));
        AddCaseVariant(s, other, "A", 4);
        AddCaseVariant(s, other, "Else", 31, "never");
        // Case layer 3: bitmaps, a text, a line, an onkey.
        AddObject(s, Obj(19).Layer(3).Param(5).Text("bg"));
        AddObject(s, Obj(19).Layer(3).Param(255));
        AddObject(s, Obj(7).Layer(3).X1(1).Y1(2).Param(2).Text("InCase"));
        AddObject(s, Obj(3).Layer(3).X1(0).Y1(9).X2(5).Y2(9));
        TDBRecordObj& caseKey = AddObject(s, Obj(13).Layer(3));
        AddOnKeyVariant(s, caseKey, "F1", "go");
        AddObject(s, Obj(7).Layer(4).X1(1).Y1(1).Param(2).Text("L4"));
        // The screen's onkey, wait (a second one ignored), editenter, enumeration.
        TDBRecordObj& onkey = AddObject(s, Obj(13).Layer(1).Text("keys"));
        AddOnKeyVariant(s, onkey, "K1", "a:=1\r\nb:=2");
        AddOnKeyVariant(s, onkey, "else", "");
        AddObject(s, Obj(14).Layer(2).Param(10).Text("x:=1\r\ny:=2"));
        // A second wait on the screen; only the first wait of the screen is written.
        AddObject(s, Obj(14).Layer(1).Param(99).Text("ignored"));
        AddObject(s, Obj(15).Layer(2).Text("l1\r\nl2\r\nl3"));
        TDBRecordObj& en = AddObject(s, Obj(11).Layer(1).X1(5).Y1(7).Param(1).SymDx("VAR"));
        // A variant name of 16 characters.
        AddEnumVariant(s, en, "V1234567890ABCDE", "long");
        AddEnumVariant(s, en, "else", "other");
        // The help screen: the font is selected again.
        AddObject(s, Obj(7).X1(1).Y1(1).Param(1).Text("Help").Help(true));
        AddObject(s, Obj(2).Layer(2).X1(3).Y1(3).Help(true));

        // Screen 2 has no objects on its screen proper. Its only object is a wait on the help
        // screen.
        TDataBase& s2 = *AddScreen(2, "$X", "", 255, 4);
        AddObject(s2, Obj(14).Layer(1).Param(0xFFFFFFFB).Help(true));
        // Screens 3 and 4 pass false as the last argument, which makes them the two screens
        // without object lists.
        AddScreen(3, "1A", "Third", 255, 255, false);
        AddScreen(4, "", "", 255, 255, false);
    }
};

TEST_F(GeneratorGolden, ProjectWithEveryConstructMatchesTheGoldenFiles) {
    BuildGoldenProject();
    const GenerationResult result = Generate("GOLDEN");
    ASSERT_TRUE(result.generated) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_TRUE(result.warnings.empty());
    std::string t10 = T10("GOLDEN");
    // The declaration file holds absolute paths under the temporary directory. Removing that
    // prefix everywhere lets the golden file match whichever directory the test runs in.
    const std::string dir = (TempDir() / "").string();
    for (std::size_t at; (at = t10.find(dir)) != std::string::npos;)
        t10.erase(at, dir.size());
    // When PANOLCD_WRITE_GOLDEN is set, the golden files are rewritten from this run, so the
    // comparisons below hold by construction.
    if (std::getenv("PANOLCD_WRITE_GOLDEN")) {
        std::ofstream(DataFile("GOLDEN.PRI"), std::ios::binary) << Pri("GOLDEN");
        std::ofstream(DataFile("GOLDEN.T10"), std::ios::binary) << t10;
    }
    EXPECT_EQ(Pri("GOLDEN"), ReadFile(DataFile("GOLDEN.PRI")));
    EXPECT_EQ(t10, ReadFile(DataFile("GOLDEN.T10")));

    // A second run writes the same files and keeps the first ones as safety copies.
    Clock().now = {2026, 12, 10, 0, 0, 0};
    ASSERT_TRUE(Generate("GOLDEN").generated);
    const std::string first = ReadFile(TempDir() / "GOLDEN.~RI");
    std::string second = Pri("GOLDEN");
    // The second run's stamp text is swapped for the first run's stamp, so any other difference
    // between the two include files fails the comparison. The safety copy .~RI must be the first
    // run's file.
    second.replace(second.find("12/10/26"), 8, "12/09/26 08:05:07");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "GOLDEN.~10"));
}

// Records what the generator asks of the windows.
struct RecordingHost final : GeneratorHost {
    std::vector<std::string> calls;
    bool refuse = false;
    bool CommitPendingEdits() override {
        calls.push_back("commit");
        return !refuse;
    }
    void PriFileWritten(const std::string& path) override {
        // Only the file name is recorded, so the expectations do not depend on the temporary
        // directory.
        calls.push_back("written " + ExtractFileName(path));
    }
};

using ScreenSetup = std::function<void(TDataBase&)>;

// A screen's objects grouped once: each list of a screen kind and layer keeps database order,
// and the statement written is the first of its kind (of its layer for OnKey), whatever the
// screen kind.
TEST_F(GeneratorTest, ScreenObjectsAreGroupedByKindAndLayerInDatabaseOrder) {
    TDataBase& objects = *AddScreen(1, "S", "");
    // Indexes 0 to 8: text L1, help wait L1, text L3, help text L1, text L1, wait L1, onkey L3,
    // onkey L3, onkey L2.
    const std::vector<Obj> list = {
        Obj(kObjText).Layer(1),     Obj(kObjCmdWait).Layer(1).Help(true),
        Obj(kObjText).Layer(3),     Obj(kObjText).Layer(1).Help(true),
        Obj(kObjText).Layer(1),     Obj(kObjCmdWait).Layer(1),
        Obj(kObjCmdOnKey).Layer(3), Obj(kObjCmdOnKey).Layer(3),
        Obj(kObjCmdOnKey).Layer(2),
    };
    std::vector<TDBRecordObj*> records;
    for (const Obj& o : list)
        records.push_back(&AddObject(objects, o));
    const ScreenObjects grouped(&objects);
    const auto on = [&](bool help, std::uint8_t layer) {
        const std::span<TDBRecordObj* const> span = grouped.OnLayer(help, layer);
        return std::vector<TDBRecordObj*>(span.begin(), span.end());
    };
    const auto at = [&](std::initializer_list<int> indexes) {
        std::vector<TDBRecordObj*> picked;
        for (const int i : indexes)
            picked.push_back(records[static_cast<std::size_t>(i)]);
        return picked;
    };
    // Lists are split by help or proper screen and by layer but not by kind. Layer 1 proper holds
    // the texts 0 and 4 and the wait 5, in database order.
    EXPECT_EQ(on(false, 1), at({0, 4, 5}));
    EXPECT_EQ(on(true, 1), at({1, 3}));
    EXPECT_EQ(on(false, 3), at({2, 6, 7}));
    EXPECT_EQ(on(false, 2), at({8}));
    EXPECT_TRUE(on(true, 3).empty());
    // An unused layer yields an empty span rather than failing.
    EXPECT_TRUE(on(false, 255).empty());
    EXPECT_EQ(grouped.All(), records);

    // The help wait, record 1, comes before the proper wait, record 5, in database order. It is
    // the written one, because help and proper screens count together.
    EXPECT_EQ(grouped.WrittenStatement(kObjCmdWait, kTextLayer), records[1]);
    // For OnKey the first of each layer is written: record 6 on layer 3. No OnKey is written for
    // kTextLayer or kGraphicLayer here.
    EXPECT_EQ(grouped.WrittenStatement(kObjCmdOnKey, 3), records[6]);
    EXPECT_EQ(grouped.WrittenStatement(kObjCmdOnKey, kTextLayer), nullptr);
    EXPECT_EQ(grouped.WrittenStatement(kObjCmdOnKey, kGraphicLayer), nullptr);
    EXPECT_EQ(grouped.WrittenStatement(kObjEditEnter, kTextLayer), nullptr);
    // Each statement object's rank is its 1-based order among those of its kind, counted per layer
    // for OnKey. Waits 1 and 5 get 1 and 2, and onkeys 6 and 7 get 1 and 2. Texts and the layer-2
    // onkey get 0.
    EXPECT_EQ(grouped.Ranks(), (std::vector<int>{0, 1, 0, 0, 0, 2, 1, 2, 0}));
}

TEST_F(GeneratorTest, ScreenContentsEdgeCases) {
    // x233 is the length a 254-character case bitmap comment is cut to. y254 is the full text of
    // the uncut-from-the-end case.
    const std::string x233(233, 'x'), y254(254, 'y');
    struct Case {
        const char* name;
        ScreenSetup setup;
        std::string expected;
        std::string absent;
    };
    const std::vector<Case> cases = {
        {"no help objects still write help", [](TDataBase&) {}, "begin\r\nhelp\r\nend;\r\n\r\n",
         ""},
        {"font line once per font, font 0 first",
         [](TDataBase& s) {
             AddObject(s, Obj(7).Y1(1).Param(1).Text("a"));
             AddObject(s, Obj(7).Y1(2).Param(1).Text("b"));
             AddObject(s, Obj(7).Y1(0).Param(0).Text("c"));
         },
         "  font 0;\r\n  position 0,0;print \"c\";\r\n  font 1;\r\n  position 0,1;print "
         "\"a\";\r\n  position 0,2;print \"b\";\r\nhelp\r\n",
         ""},
        {"help screen selects its font again",
         [](TDataBase& s) {
             AddObject(s, Obj(7).Param(1).Text("p"));
             AddObject(s, Obj(7).Param(1).Text("h").Help(true));
         },
         "  font 1;\r\n  position 0,0;print \"p\";\r\nhelp\r\n  font 1;\r\n", ""},
        {"negative Y after non-negative in the same font",
         [](TDataBase& s) {
             AddObject(s, Obj(8).Y1(-1).Text("n"));
             AddObject(s, Obj(8).Y1(5).Text("p"));
         },
         "  position 0,5;print p;\r\n  position 0,-1;print n;\r\n", ""},
        {"sizes of damaged coordinates wrap in 32 bits",
         [](TDataBase& s) {
             AddObject(
                 s, Obj(4).Layer(2).X1(INT32_MIN).X2(INT32_MAX).Y1(INT32_MAX).Y2(INT32_MIN).Options(
                        kOptUseRelDxDy));
         },
         "  rect rel, -2147483648,2147483647,-1,1;\r\n", ""},
        {"case layer text outside a case is not written",
         [](TDataBase& s) { AddObject(s, Obj(7).Layer(3).Text("c")); }, "begin\r\nhelp\r\n",
         "print"},
        {"a case body outside 3..30 still forgets the font",
         [](TDataBase& s) {
             AddObject(s, Obj(7).Param(1).Text("a"));
             TDBRecordObj& c = AddObject(s, Obj(12).Layer(2).SymDx("V"));
             AddCaseVariant(s, c, "X", 2);
             AddObject(s, Obj(11).Param(1).SymDx("E"));
         },
         "  case V of \r\n    X: \r\n      ;\r\n  end;\r\n  font 1;\r\n  position 0,0;\r\n  case E "
         "of\r\n  end;\r\n",
         ""},
        {"case and onkey without variant databases, onkey in its case layer only",
         [](TDataBase& s) {
             TDBRecordObj& c = AddObject(s, Obj(12).Layer(2).SymDx("V"));
             AddCaseVariant(s, c, "K", 5, "c");
             AddObject(s, Obj(12).Layer(2).Y1(1).SymDx("W"));
             AddObject(s, Obj(13).Layer(5).Text("five"));
             AddObject(s, Obj(13).Layer(2).Text("two"));
         },
         "  case V of \r\n    K:  { c }\r\n      begin \r\n        onkey { five }\r\n        "
         "end;\r\n      end;\r\n  end;\r\n  case W of \r\n  end;\r\n",
         "two"},
        {"a long case bitmap comment is cut before its end",
         [](TDataBase& s) {
             TDBRecordObj& c = AddObject(s, Obj(12).Layer(2).SymDx("V"));
             AddCaseVariant(s, c, "K", 3);
             AddObject(s, Obj(19).Layer(3).Param(1).Text(std::string(254, 'x')));
         },
         "\r\n        bitmap 1; { " + x233 + " }\r\n", ""},
        {"long comments and quoted texts keep their end",
         [](TDataBase& s) {
             AddObject(s, Obj(2).Layer(2).Text(std::string(254, 'y')));
             AddObject(s, Obj(7).Text(std::string(254, 'y')));
         },
         "  position 0,0;print \"" + y254.substr(2) + "\";\r\n  point 0,0;{ " + y254.substr(4) +
             " }\r\n",
         ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh project with one screen numbered 1. The expected text only
        // has to appear somewhere in the include file, and the absent text, when given, must not
        // appear at all.
        NewProject();
        c.setup(*AddScreen(1, "S", ""));
        ASSERT_TRUE(Generate().generated) << c.name;
        const std::string pri = Pri();
        EXPECT_NE(pri.find(c.expected), std::string::npos) << c.name << "\n" << pri;
        if (!c.absent.empty()) {
            EXPECT_EQ(pri.find(c.absent), std::string::npos) << c.name << "\n" << pri;
        }
    }
}

// Screen 7 has an empty name, so its heading uses the number with the 63-character description as
// a comment. Screen 8, named "else", is the only one that gets a constant. The "$A" name is
// written as it stands.
TEST_F(GeneratorTest, HeadingsAndConstantsOfScreens) {
    const std::string name63(63, 'n');
    AddScreen(7, "", name63, 255, 255, false);
    AddScreen(8, "else", "", 255, 255, false);
    AddScreen(9, "$A", "x", 255, 255, false);
    ASSERT_TRUE(Generate().generated);
    const std::string pri = Pri();
    EXPECT_NE(pri.find("constant\r\n  PanoLCD_GenTime = \"12/09/26 08:05:07\";\r\n  else = 8;\r\n"
                       "\r\nterminal :7;{ " +
                       name63 + " }\r\nbegin\r\nend;\r\n\r\n"),
              std::string::npos)
        << pri;
    EXPECT_NE(pri.find("terminal :$A;{ x }\r\n"), std::string::npos);
}

TEST_F(GeneratorTest, NothingIsGeneratedWithoutASavedProjectFile) {
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const std::string lcd = (TempDir() / "PROJ.LCD").string();
    // In each case no project file exists on disk. Generation must fail without an error message,
    // without calling the host and without writing the include file.
    for (const Case& c : {Case{"no project", [] { CloseProject(); }},
                          {"never saved", [] {}},
                          {"file deleted", [&lcd] { SetProjectFileName(lcd); }}}) {
        NewProject();
        c.setup();
        RecordingHost host;
        const GenerationResult result = GenerateProjectCode(host);
        EXPECT_FALSE(result.generated) << c.name;
        EXPECT_TRUE(result.errors.empty()) << c.name;
        EXPECT_TRUE(host.calls.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(TempDir() / "PROJ.PRI")) << c.name;
    }
}

TEST_F(GeneratorTest, HostIsAskedForEditsBeforeAndToldOfThePriAfter) {
    const std::string lcd = WriteFile("PROJ.LCD", "x").string();
    SetProjectFileName(lcd);
    RecordingHost host;
    const GenerationResult result = GenerateProjectCode(host);
    EXPECT_TRUE(result.generated);
    EXPECT_EQ(result.priPath, (TempDir() / "PROJ.PRI").string());
    EXPECT_EQ(result.t10Path, (TempDir() / "PROJ.T10").string());
    // The host commits its edits before anything is written and hears of the include file
    // afterwards. Both outputs sit next to the project file with the PRI and T10 extensions.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"commit", "written PROJ.PRI"}));
    // The parser's output name is back to empty after generation.
    EXPECT_EQ(SyntaxParser().OutputName, "");

    // A window that refused its edits stops the generation before anything is written.
    std::filesystem::remove(result.priPath);
    RecordingHost refusing;
    refusing.refuse = true;
    EXPECT_FALSE(GenerateProjectCode(refusing).generated);
    EXPECT_EQ(refusing.calls, (std::vector<std::string>{"commit"}));
    EXPECT_FALSE(std::filesystem::exists(result.priPath));
}

TEST_F(GeneratorTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    // A directory named PROJ.~RI stops the existing PRI from being renamed to its safety copy, so
    // writing the new PRI fails.
    WriteFile("PROJ.~RI/keep", "x"); // the old file cannot step aside
    WriteFile("PROJ.PRI", "old");
    SetProjectFileName(WriteFile("PROJ.LCD", "x").string());
    RecordingHost host;
    const GenerationResult result = GenerateProjectCode(host);
    EXPECT_FALSE(result.generated);
    ASSERT_EQ(result.errors.size(), 1u);
    // The error is the output path, then ": ", then the localized text built by Cz.
    EXPECT_EQ(result.errors[0], result.priPath + ": " + Cz("Přístup k souboru odmítnut"));
    EXPECT_EQ(Pri(), "old");
    // The T10 output has its own safety copy and is still written, but the host is not told of a
    // PRI that was never replaced.
    EXPECT_NE(T10().find("[PRG_BANKS]"), std::string::npos);
    EXPECT_EQ(host.calls, std::vector<std::string>{"commit"});
}

TEST_F(GeneratorTest, MalformedSourceDateEpochWritesNothing) {
    // "1e9" is not a whole number of seconds. The error stops the generation before the host is
    // called or any file is written.
    setenv("SOURCE_DATE_EPOCH", "1e9", 1);
    SetProjectFileName(WriteFile("PROJ.LCD", "x").string());
    RecordingHost host;
    const GenerationResult result = GenerateProjectCode(host);
    EXPECT_FALSE(result.generated);
    EXPECT_EQ(result.errors,
              std::vector<std::string>{"SOURCE_DATE_EPOCH is not a number of seconds: 1e9"});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "PROJ.PRI"));
    // With a valid SOURCE_DATE_EPOCH, the time stamp comes from that value instead of the
    // fixture's clock.
    setenv("SOURCE_DATE_EPOCH", "1000000000", 1);
    ASSERT_TRUE(Generate().generated);
    EXPECT_NE(Pri().find("\"09/09/01 01:46:40\""), std::string::npos);
}

TEST_F(GeneratorTest, WithoutScreensDatabaseBannerAndConstantsAreWritten) {
    TDBColl& subs = *Root().SubDBs;
    for (int i = 0; i < subs.Count(); ++i)
        if (subs.DataBase(i)->DB_TypeID == kDBScreens)
            subs.AtFree(i);
    ASSERT_TRUE(FindProjectDBs(kDBScreens).empty());
    RootRecordView(Root().RecData).SetProjectName(std::string(90, 'P'));
    ASSERT_TRUE(Generate().generated);
    // Every banner line is 94 characters wide: the rule is "{" + 92 + "}", the name line is "{ " +
    // 90 + " }", and the 50-character text line plus 40 spaces also fills 90.
    const std::string rule = "{" + std::string(92, '=') + "}\r\n";
    EXPECT_EQ(Pri(), rule + "{ " + std::string(90, 'P') + " }\r\n{ " +
                         "Include file generated by panolcd V2.10 11.11.2001" +
                         std::string(40, ' ') + " }\r\n" + rule +
                         "\r\nconstant\r\n  PanoLCD_GenTime = \"12/09/26 08:05:07\";\r\n\r\n");
}

TEST_F(GeneratorTest, ProjectDeclarationSections) {
    // Frees every root subdatabase of the given type, so the section built from it has no source.
    const auto drop = [](std::uint16_t type) {
        TDBColl& subs = *Root().SubDBs;
        for (int i = 0; i < subs.Count(); ++i)
            if (subs.DataBase(i)->DB_TypeID == type)
                subs.AtFree(i);
    };
    const std::string bmp = "[BMP_BANKS]\r\nBMP_Count=1\r\nBMP_Bank0=none\r\n";
    const std::string fnt = "[FNT_BANKS]\r\nFnt_Count=1\r\nFnt_Bank0=system\r\n";
    const std::string prg = "[PRG_BANKS]\r\nPrg_Count=1\r\nPrg_Bank0=";
    struct Case {
        std::function<void()> setup;
        std::string expected; // then the path of PROJ.bin, CR LF
    };
    // A missing bank database drops its section and the blank line after it. An emptied bitmap
    // database still writes its section, with count 0. The program bank line always closes the
    // file with the path of PROJ.bin.
    for (const Case& c : {Case{[] {}, bmp + "\r\n" + fnt + "\r\n" + prg},
                          {[&] { drop(kDBBitmapBanks); }, fnt + "\r\n" + prg},
                          {[&] { drop(kDBFontBanks); }, bmp + "\r\n" + prg},
                          {[&] { drop(kDBFontBanks), drop(kDBBitmapBanks); }, prg},
                          {[] { Sub(kDBBitmapBanks).AtFree(0); },
                           "[BMP_BANKS]\r\nBMP_Count=0\r\n\r\n" + fnt + "\r\n" + prg}}) {
        NewProject();
        c.setup();
        ASSERT_TRUE(Generate().generated);
        EXPECT_EQ(T10(), c.expected + (TempDir() / "PROJ.bin").string() + "\r\n");
    }
    // Without a root record there is nothing to declare: no file, only the safety copy.
    OpenProject()->AtFree(0);
    ASSERT_TRUE(Generate().generated);
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "PROJ.T10"));
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "PROJ.~10"));
}

// "Fnt_Bank0=" is 10 characters, so the 200-character font file name keeps 117 characters and the
// line is 127. The font cut is silent; only the cut program path gives a warning, and that warning
// quotes the full path.
TEST_F(GeneratorTest, DeclarationLinesAreCutTo127AndACutProgramPathIsReported) {
    FontBankRecordView(Sub(kDBFontBanks).Record(0)->RecData).SetFontFileName(std::string(200, 'f'));
    const std::string name(120, 'N');
    const GenerationResult result = Generate(name);
    ASSERT_TRUE(result.generated);
    const std::string t10 = T10(name);
    EXPECT_NE(t10.find("Fnt_Bank0=" + std::string(117, 'f') + "\r\n"), std::string::npos);
    const std::string full = "Prg_Bank0=" + (TempDir() / (name + ".bin")).string();
    EXPECT_NE(t10.find(full.substr(0, 127) + "\r\n"), std::string::npos);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "Prg_Bank path cut to 127 characters: " + full);
}

TEST_F(GeneratorTest, AStatementLineCutToTheLineWidthIsReported) {
    // The statement is written indented inside the wait. Indent plus statement is cut to
    // kMaxLineLength and ";" is appended, so the semicolon outlives the cut.
    const std::string statement = std::string(249, 'w') + "END;"; // 253 characters
    AddObject(*AddScreen(1, "S", ""), Obj(kObjCmdWait).Layer(2).Text(statement));
    const GenerationResult result = Generate();
    ASSERT_TRUE(result.generated);
    const std::string pri = Pri();
    const std::size_t at = pri.find(std::string(249, 'w'));
    ASSERT_NE(at, std::string::npos);
    const std::size_t lineStart = pri.rfind("\r\n", at) + 2;
    const std::string written = pri.substr(lineStart, pri.find("\r\n", at) - lineStart);
    const std::string indent(written.find('w'), ' ');
    // The statement's text is cut at the line width; the line goes on after it.
    EXPECT_EQ(written, (indent + statement).substr(0, kMaxLineLength) + ";");
    // The line number is the count of line feeds before the line's start, plus one. The warning
    // quotes the whole line, uncut.
    const std::size_t lineNumber =
        1 + static_cast<std::size_t>(std::count(pri.begin(), pri.begin() + lineStart, '\n'));
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], (TempDir() / "PROJ.PRI").string() + ":" +
                                      std::to_string(lineNumber) +
                                      ": line cut to 255 characters: " + indent + statement + ";");
}

// Each case gives the project file the name of an output. The refusal names the output it would
// hit, so a project at SELF.~RI refuses because of SELF.PRI. The project file keeps its content
// and no output is created.
TEST_F(GeneratorTest, OutputsThatWouldReplaceTheProjectAreRefused) {
    struct Case {
        std::string project;
        std::string refusal;
    } const cases[] = {
        {(TempDir() / "SELF.PRI").string(), "SELF.PRI: "},
        {(TempDir() / "SELF.T10").string(), "SELF.T10: "},
        {(TempDir() / "SELF.~RI").string(), "SELF.PRI: "},
        {(TempDir() / "SELF.~10").string(), "SELF.T10: "},
    };
    for (const Case& c : cases) {
        // The temporary directory and its separator are stripped because WriteFile takes a path
        // relative to that directory.
        WriteFile(c.project.substr(TempDir().string().size() + 1), "project");
        SetProjectFileName(c.project);
        NullGeneratorHost host;
        const GenerationResult result = GenerateProjectCode(host);
        EXPECT_FALSE(result.generated) << c.project;
        ASSERT_FALSE(result.errors.empty()) << c.project;
        EXPECT_NE(result.errors[0].find(c.refusal), std::string::npos) << result.errors[0];
        EXPECT_EQ(ReadFile(c.project), "project");
        std::filesystem::remove(c.project);
        for (const char* output : {"SELF.PRI", "SELF.T10", "SELF.~RI", "SELF.~10"})
            EXPECT_FALSE(std::filesystem::exists(TempDir() / output)) << c.project;
    }
}

TEST_F(GeneratorTest, AProjectUnderADirectoryWindows1250CannotSpellIsGenerated) {
    // The two directory characters have no Windows-1250 form. Generation still succeeds and writes
    // both files into the directory.
    const std::filesystem::path dir = TempDir() / std::filesystem::path(u8"日本");
    std::filesystem::create_directory(dir);
    const std::string lcd = FromFsPath(dir / "P.LCD");
    WriteFile(FileNameToUtf8(lcd).substr(TempDir().string().size() + 1), "x");
    SetProjectFileName(lcd);
    NullGeneratorHost host;
    const GenerationResult result = GenerateProjectCode(host);
    ASSERT_TRUE(result.generated) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_TRUE(std::filesystem::exists(dir / "P.PRI"));
    const std::string t10 = ReadFile(dir / "P.T10");
    EXPECT_NE(t10.find("=" + TempDir().string() + "/?\?/P.bin\r\n"), std::string::npos) << t10;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("Windows-1250 cannot hold"), std::string::npos);
}

// A screen statement is written once: further Wait, EditEnter and OnKey objects stay out of the
// include file, and the generation names each of them.
TEST_F(GeneratorTest, ObjectsBeyondAScreensSingleStatementAreNamed) {
    struct Case {
        const char* name;
        ScreenSetup setup;
        std::string written;
        std::vector<std::string> leftOut;
    };
    const std::vector<Case> cases = {
        {"second wait, on any layer",
         [](TDataBase& s) {
             AddObject(s, Obj(kObjCmdWait).Text("first"));
             AddObject(s, Obj(kObjCmdWait).Layer(2).Text("second"));
         },
         "wait 0, \r\n    first;",
         {"screen 4: second Wait object is not generated"}},
        {"a help screen wait counts as the screen's",
         [](TDataBase& s) {
             AddObject(s, Obj(kObjCmdWait).Help(true).Text("help"));
             AddObject(s, Obj(kObjCmdWait).Text("proper"));
         },
         "wait 0, \r\n    help;",
         {"screen 4: second Wait object is not generated"}},
        {"third and further edit enters",
         [](TDataBase& s) {
             for (const char* text : {"ee1", "ee2", "ee3", "ee4"})
                 AddObject(s, Obj(kObjEditEnter).Text(text));
         },
         "EditEnter \r\n    begin \r\n      ee1\r\n",
         {"screen 4: second EditEnter object is not generated",
          "screen 4: third EditEnter object is not generated",
          "screen 4: 4th EditEnter object is not generated"}},
        {"one onkey a layer; none outside text and case layers",
         [](TDataBase& s) {
             TDBRecordObj& c = AddObject(s, Obj(kObjCmdCase).Layer(2).SymDx("V"));
             AddCaseVariant(s, c, "K", 5);
             AddObject(s, Obj(kObjCmdOnKey).Layer(5).Text("five"));
             AddObject(s, Obj(kObjCmdOnKey).Text("one"));
             AddObject(s, Obj(kObjCmdOnKey).Layer(5).Text("five again"));
             AddObject(s, Obj(kObjCmdOnKey).Layer(2).Text("two"));
             AddObject(s, Obj(kObjCmdOnKey).Layer(2).Text("two again"));
             AddObject(s, Obj(kObjCmdOnKey).Help(true).Text("one again"));
         },
         "onkey { five }",
         {"screen 4: second OnKey object of layer 5 is not generated",
          "screen 4: second OnKey object is not generated"}},
    };
    for (const Case& c : cases) {
        NewProject();
        c.setup(*AddScreen(4, "S", ""));
        const GenerationResult result = Generate();
        ASSERT_TRUE(result.generated) << c.name;
        const std::string pri = Pri();
        EXPECT_NE(pri.find(c.written), std::string::npos) << c.name << "\n" << pri;
        // None of these words may reach the include file in any case, even though the left-out
        // messages themselves contain "second".
        for (const char* lost : {"second", "proper", "again", "ee2", "ee3", "ee4"})
            EXPECT_EQ(pri.find(lost), std::string::npos) << c.name << ": " << lost << "\n" << pri;
        EXPECT_EQ(result.leftOut, c.leftOut) << c.name;
    }
}

} // namespace
} // namespace panolcd::testing
