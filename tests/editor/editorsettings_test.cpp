// The editor settings entries: every key read and written back, values out of range ignored,
// and the element map read from the entries the MAP key names.

#include "editor/editorsettings.h"

#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "support/test_context.h"

namespace panolcd::testing {
namespace {

class EditorSettings : public ContextTest {
protected:
    // [SECTIONS] points both reading and writing at [Main], and the given lines follow under
    // [Main]. The context is also aimed at this file and section, so every read and write in a
    // test goes through it.
    void UseIni(const std::string& lines) {
        const auto ini =
            WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n"
                                     "[Main]\r\n" +
                                         lines);
        EnvCtx().settings.iniFile = FromFsPath(ini);
        EnvCtx().settings.readSection = "Main";
        EnvCtx().settings.writeSection = "Main";
    }
    // This reads the file from disk, so a test sees exactly what WriteParamToINI or PutSettings
    // stored.
    std::string IniText() const { return ReadFile(TempDir() / "panolcd.INI"); }
};

TEST_F(EditorSettings, KeysReadAndWriteBack) {
    UseIni("ED_PRG= UPD=1 OPT=$0000FFFF TAB=4 BLI=3 UND=100 GUW=30 LNU=2 RMA=72 "
           "FNT='Mono Sans' FSI=12 KEY=1 SEX='prg;pri;txt'\r\n");
    TPanoEditNameObject editor("ED_PRG");
    EXPECT_FALSE(editor.ReadEntry());
    EXPECT_EQ(editor.Options, 0xFFFFu);
    EXPECT_EQ(editor.TabSize, 4);
    EXPECT_EQ(editor.BlockIndent, 3);
    EXPECT_EQ(editor.UndoLimit, 100);
    EXPECT_EQ(editor.GutterWidth, 30);
    EXPECT_EQ(editor.ShowLineNumbers, 2);
    EXPECT_EQ(editor.RightMargin, 72);
    EXPECT_EQ(editor.FontName, "Mono Sans");
    EXPECT_EQ(editor.FontSize, 12);
    EXPECT_EQ(editor.KeyMapping, 1);
    EXPECT_EQ(editor.SyntaxExtensions, "prg;pri;txt");
    EXPECT_EQ(editor.ElementMap, nullptr); // no MAP key
    // The written line keeps the order of the keys read. It also gains MAP='@ED_PRGMAP', a name
    // built from the entry's own name, although no MAP key was read.
    editor.WriteParamToINI();
    EXPECT_NE(IniText().find("ED_PRG= UPD=1 OPT=$0000FFFF TAB=4 BLI=3 UND=100 GUW=30 LNU=2 "
                             "RMA=72 FNT='Mono Sans' FSI=12 KEY=1 SEX='prg;pri;txt' "
                             "MAP='@ED_PRGMAP'\r\n"),
              std::string::npos)
        << IniText();
}

TEST_F(EditorSettings, OutOfRangeAndBadValuesKeepTheDefaults) {
    // LNU=3 and KEY=2 lie outside their ranges, and TAB=x is no number.
    UseIni("ED_PRI=LNU=3 KEY=2 TAB=x\r\n");
    TPanoEditNameObject editor("ED_PRI");
    EXPECT_TRUE(editor.ReadEntry()); // the bad number is an error of the entry
    // The out-of-range LNU leaves line numbers at 0.
    EXPECT_EQ(editor.ShowLineNumbers, 0);
    EXPECT_EQ(editor.KeyMapping, 1); // the classic map stays
    EXPECT_EQ(editor.TabSize, 8);
    // OPT and SEX are absent, so their defaults stand: 0x6BEA7 and "prg;pri".
    EXPECT_EQ(editor.Options, 0x6BEA7u);
    EXPECT_EQ(editor.SyntaxExtensions, "prg;pri");
}

TEST_F(EditorSettings, MapKeyReadsTheElementEntries) {
    UseIni("ED_PANO=MAP='@LEX'\r\n"
           "@LEX=PFX=lx MAX=1\r\n"
           "LX00=FGD=$00FF0000 BGD=$00000080 STY=5\r\n"
           "LX01=STY=2\r\n");
    TPanoEditNameObject editor("ED_PANO");
    EXPECT_FALSE(editor.ReadEntry());
    ASSERT_NE(editor.ElementMap, nullptr);
    EXPECT_EQ(editor.ElementMap->PFX, "LX");
    // The count is MAX + 1, so 1 gives 2.
    ASSERT_EQ(editor.ElementMap->Count(), 2u);
    const TLexElementMap& first = editor.ElementMap->Element(0)->Map;
    EXPECT_EQ(first.Foreground, 0xFF0000u);
    EXPECT_EQ(first.Background, 0x80u);
    EXPECT_EQ(first.Style, 5);
    const TLexElementMap& second = editor.ElementMap->Element(1)->Map;
    EXPECT_EQ(second.Foreground, 0u); // defaults for what the entry leaves out
    // Fields missing from an element entry take foreground 0 and background 0xFFFFFF.
    EXPECT_EQ(second.Background, 0xFFFFFFu);
    EXPECT_EQ(second.Style, 2);
    // An index past the map gives nullptr.
    EXPECT_EQ(editor.ElementMap->Element(2), nullptr);
    // An element entry name is the prefix plus the index in two uppercase hex digits: 13 is 0x0D,
    // giving "LX0D".
    EXPECT_EQ(TLexElementMapColl::ElementEntryName("LX", 13), "LX0D");
}

TEST_F(EditorSettings, PutSettingsWritesEverythingThatGetSettingsReadsBack) {
    // With only UPD=1, GetSettings must equal the syntax's default settings.
    UseIni("ED_PRG= UPD=1\r\n");
    TPanoEditNameObject editor("ED_PRG");
    editor.ReadEntry();
    TSmartEditorSettings settings = editor.GetSettings();
    EXPECT_EQ(settings, VornBasicSyntax().DefaultSettings());
    settings.TabSize = 3;
    settings.FontName = "Bob's Mono"; // an apostrophe: written in double quotes
    settings.SyntaxExtensions = "prg;txt";
    settings.LineNumbers = ShowLineNumbers::DefaultFont;
    settings.ElementMap[13] = {0x0000FF, 0x00FF00, 3};
    editor.PutSettings(settings);

    // A second object reading the same entry shows that PutSettings reached the file, not just the
    // first object.
    TPanoEditNameObject reread("ED_PRG");
    EXPECT_FALSE(reread.ReadEntry()) << IniText();
    EXPECT_EQ(reread.GetSettings(), settings) << IniText();
    EXPECT_NE(IniText().find("FNT=\"Bob's Mono\""), std::string::npos);
    EXPECT_NE(IniText().find("@ED_PRG0D= FGD=$000000FF BGD=$0000FF00 STY=3"), std::string::npos)
        << IniText();
}

TEST_F(EditorSettings, AShortMapSuppliesOnlyItsElementsAndAHugeOneIsClamped) {
    // @M declares MAX=5 but defines only E00 and E05. @N declares MAX=100000 with only F0D.
    UseIni("ED_PRG=MAP='@M'\r\n@M=PFX=E MAX=5\r\nE00=FGD=$00000001\r\nE05=FGD=$00000005\r\n"
           "ED_PRI=MAP='@N'\r\n@N=PFX=F MAX=100000\r\nF0D=FGD=$0000000D\r\n");
    const TElementMap defaults = VornBasicSyntax().DefaultElementMap(0);
    TPanoEditNameObject shortMap("ED_PRG");
    shortMap.ReadEntry();
    const TSmartEditorSettings first = shortMap.GetSettings();
    // The settings map has 14 elements either way. The short map is filled up from the syntax
    // defaults, and the huge one is cut to 14.
    ASSERT_EQ(first.ElementMap.size(), 14u);
    EXPECT_EQ(first.ElementMap[0].Foreground, 1u);
    EXPECT_EQ(first.ElementMap[5].Foreground, 5u);
    for (std::size_t i = 6; i < 14; ++i)
        EXPECT_EQ(first.ElementMap[i], defaults[i]) << i;
    TPanoEditNameObject hugeMap("ED_PRI");
    hugeMap.ReadEntry();
    const TSmartEditorSettings second = hugeMap.GetSettings();
    ASSERT_EQ(second.ElementMap.size(), 14u);
    // Even with MAX=100000, element 13 is read from F0D (13 = 0x0D).
    EXPECT_EQ(second.ElementMap[13].Foreground, 0x0Du);
}

// Each kind of editor keeps its colours in a map of its own. In an old profile all three name one
// shared map: it seeds each kind until that kind stores colours of its own.
TEST_F(EditorSettings, EachKindKeepsItsOwnColoursAndASharedMapSeedsThem) {
    const std::string kinds[] = {"ED_PRG", "ED_PRI", "ED_PANO"};
    const struct {
        const char* profile;
        std::uint32_t seeded; // element 13's colour before any kind stores its own
    } profiles[] = {
        {"ED_PRG= UPD=1\r\nED_PRI= UPD=1\r\nED_PANO= UPD=1\r\n",
         VornBasicSyntax().DefaultElementMap(0)[13].Foreground},
        {"ED_PRG= UPD=1 MAP='@PROPMAP'\r\nED_PRI= UPD=1 MAP='@PROPMAP'\r\n"
         "ED_PANO= UPD=1 MAP='@PROPMAP'\r\n@PROPMAP= PFX=@PROP MAX=13\r\n"
         "@PROP0D= FGD=$00000011 BGD=$00000022 STY=1\r\n",
         0x11},
    };
    // Each call reads through a fresh object, so it sees only what the INI holds.
    const auto colour = [](const std::string& kind) {
        TPanoEditNameObject entry(kind);
        entry.ReadEntry();
        return entry.GetSettings().ElementMap[13].Foreground;
    };
    // store reads a kind's settings, changes element 13's foreground and writes through
    // PutSettings and then WriteParamToINI.
    const auto store = [](const std::string& kind, std::uint32_t foreground) {
        TPanoEditNameObject entry(kind);
        entry.ReadEntry();
        TSmartEditorSettings settings = entry.GetSettings();
        settings.ElementMap[13].Foreground = foreground;
        entry.PutSettings(settings);
        entry.WriteParamToINI(); // as at the program's end
    };
    // The first row has no MAP keys, so every kind starts from the syntax defaults. The second row
    // names the shared @PROPMAP for all three kinds, and its @PROP0D seeds element 13 with 0x11.
    for (const auto& row : profiles) {
        UseIni(row.profile);
        for (const std::string& kind : kinds)
            EXPECT_EQ(colour(kind), row.seeded) << kind << "\n" << IniText();
        // Storing for ED_PANO must leave the other two at the seed, so its colours cannot go into
        // the shared @PROPMAP.
        store("ED_PANO", 0x99);
        EXPECT_EQ(colour("ED_PRG"), row.seeded) << IniText();
        EXPECT_EQ(colour("ED_PRI"), row.seeded) << IniText();
        EXPECT_EQ(colour("ED_PANO"), 0x99u) << IniText();
        // A second kind now stores its own colour, and ED_PANO's 0x99 must survive it.
        store("ED_PRG", 0x55);
        EXPECT_EQ(colour("ED_PRG"), 0x55u) << IniText();
        EXPECT_EQ(colour("ED_PRI"), row.seeded) << IniText();
        EXPECT_EQ(colour("ED_PANO"), 0x99u) << IniText();
    }
}

} // namespace
} // namespace panolcd::testing
