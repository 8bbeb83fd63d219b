/*
 * Tests the entries the program keeps in its settings file. Each test writes a panolcd.INI whose
 * read and write section is Main and points the environment's settings at it. It also writes an
 * empty application description beside a program path in the test's directory. A name object then
 * reads an entry, the test may change it, the object writes it back, and the test checks the
 * file's text. Texts holding any byte are checked in APP, WCOMPILE and ED_PRG, and the traces a
 * MainFormSession leaves on a console window are checked row by row.
 */
#include "app/appnameobject.h"

#include "app/mainformsession.h"
#include "app/mainwinsettings.h"
#include "app/startup.h"
#include "build/toolsettings.h"
#include "common/paths.h"
#include "editor/editorsettings.h"
#include "framework/environment/console.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/trace.h"
#include "framework/records/appdata.h"
#include "framework/records/appdatastream.h"
#include "project/lcdbitmap.h"
#include "project/projectcontext.h"
#include "support/test_context.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

// Collects trace output as the diagnostic window's console shows it.
struct Lines : TraceChannelWindow {
    Console console{400, 40};
    // Each trace message is applied the way the diagnostic window applies it, so the rows read as
    // the user would see them.
    void HandleTraceMessage(int message, const std::string* text) override {
        ApplyTraceMessage(console, message, text);
    }
    // Trailing blanks are cut. On a row of blanks only, find_last_not_of gives npos and npos + 1
    // wraps to 0, so Row returns an empty text.
    std::string Row(int row) const {
        const std::string& text = console.RowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

class AppSettingsTest : public testing::ContextTest {
protected:
    // Writes an ini file with one APP line in section Main. It then sets the program's directory
    // to the test directory with a trailing '/' and the program path to "panolcd" inside it.
    void UseEntry(const std::string& app) {
        const auto ini =
            WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n"
                                     "[Main]\r\nAPP=" +
                                         app + "\r\n");
        EnvCtx().settings.iniFile = FromFsPath(ini);
        EnvCtx().settings.readSection = "Main";
        EnvCtx().settings.writeSection = "Main";
        EnvCtx().settings.exeDir = FromFsPath(TempDir()) + "/";
        EnvCtx().settings.exeName = "panolcd";
        EnvCtx().settings.exePath = EnvCtx().settings.exeDir + "panolcd";
        // The session loads the application description beside the program.
        RegisterStreamClasses();
        // A default TAppData is written as panolcd.APP.
        const TAppData description;
        WriteAppData(EnvCtx().settings.exeDir + "panolcd.APP", &description, nullptr);
    }
    // The whole file is read back, so the tests check for whole lines with find.
    std::string IniText() const { return ReadFile(TempDir() / "panolcd.INI"); }
};

TEST_F(AppSettingsTest, ReadsEveryKey) {
    // DM takes '$' and hexadecimal digits, and PRJ keeps its blank inside single quotes.
    UseEntry("DM=$FFFFFFFF TXS=0 TER=3 RLE=80 FTB=1 PRJ='/home/u/My Project.LCD'");
    TAppNameObject app;
    // ReadEntry returns true on a failure, so false means the entry was read.
    EXPECT_FALSE(app.ReadEntry());
    // DM is not kept in the object: it sets the process-wide trace mask.
    EXPECT_EQ(TraceMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(app.TXS);
    EXPECT_EQ(app.TER, 3);
    EXPECT_EQ(LcdSizeOfTerminal(app.TER, {}).width, 128);
    EXPECT_EQ(LcdSizeOfTerminal(app.TER, {}).height, 64);
    EXPECT_EQ(app.RLE, 80);
    EXPECT_TRUE(app.FTB);
    EXPECT_EQ(app.PRJ, "/home/u/My Project.LCD");
}

TEST_F(AppSettingsTest, TheMainWindowsPlaceIsKeptAsHexadecimalBytes) {
    struct Case {
        const char* entry;
        bool error;
        std::string geo;
        const char* written;
    };
    // GEO is read as pairs of hexadecimal digits in either case and written in upper case.
    // "01d9D0cb00ff" gives the six bytes 01 D9 D0 CB 00 FF, so the expected text is built with an
    // explicit length to keep its zero byte. When GEO ends up empty (an odd digit count, or no
    // MAINWIN entry at all), the written entry holds UPD=1 alone.
    const Case cases[] = {
        {"MAINWIN= UPD=1 GEO=01d9D0cb00ff STA=00", false, std::string("\x01\xD9\xD0\xCB\0\xFF", 6),
         "MAINWIN= UPD=1 GEO=01D9D0CB00FF STA=00\r\n"},
        {"MAINWIN= GEO=01D STA=00", true, "", "MAINWIN= UPD=1\r\n"}, // odd: stops the parse
        // A settings file from before the entry: nothing kept, the entry written at exit.
        {"APP= UPD=1", false, "", "MAINWIN= UPD=1\r\n"},
    };
    for (const Case& c : cases) {
        // UseEntry prepares the context. The file is then rewritten so that it holds the case's
        // line in place of an APP entry.
        UseEntry("DM=0");
        WriteFile("panolcd.INI", std::string("[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n"
                                             "[Main]\r\n") +
                                     c.entry + "\r\n");
        TMainWinNameObject settings;
        EXPECT_EQ(settings.ReadEntry(), c.error) << c.entry;
        EXPECT_EQ(settings.GEO, c.geo) << c.entry;
        settings.WriteParamToINI();
        EXPECT_NE(IniText().find(c.written), std::string::npos) << IniText();
    }
}

TEST_F(AppSettingsTest, UnknownTerminalTypeChangesNothing) {
    // TER=7 is no known terminal type, so TER keeps its default of 10, a 240-pixel-wide LCD.
    UseEntry("TER=7 TXS=2");
    TAppNameObject app;
    app.ReadEntry();
    EXPECT_EQ(app.TER, 10);
    EXPECT_EQ(LcdSizeOfTerminal(app.TER, {}).width, 240);
    EXPECT_FALSE(app.TXS); // only 1 means true
}

TEST_F(AppSettingsTest, WritesBackInKeyOrder) {
    // The keys are given out of order and PRJ is given in double quotes. The writer puts every key
    // in a fixed order, fills in the defaults TXS=1, TER=10 and FTB=0, and writes PRJ in single
    // quotes.
    UseEntry("UPD=1 DM=$FFFFFFFF RLE=75 PRJ=\"/p/a.LCD\"");
    TAppNameObject app;
    app.ReadEntry();
    // 76.5 lies halfway and goes to the even 76. By the same rule, 77.5 would go to 78.
    app.RLE = 76.5; // rounds half to even
    app.WriteParamToINI();
    EXPECT_NE(
        IniText().find("APP= UPD=1 DM=$FFFFFFFF TXS=1 TER=10 RLE=76 FTB=0 PRJ='/p/a.LCD'\r\n"),
        std::string::npos)
        << IniText();

    // What was written reads back the same.
    SetTraceMask(0);
    // The mask was cleared just before this, so 0xFFFFFFFF can only come from reading the written
    // DM again.
    TAppNameObject again;
    again.ReadEntry();
    EXPECT_EQ(TraceMask(), 0xFFFFFFFFu);
    EXPECT_EQ(again.PRJ, "/p/a.LCD");
}

TEST_F(AppSettingsTest, TheLastProjectReadsBackWhateverQuotesItsPathHolds) {
    // A path holding ' is written in double quotes, a path holding " is written in single quotes,
    // and an empty path is written as ''.
    struct Case {
        const char* prj;
        const char* written;
    } const cases[] = {
        {"/home/o'brien/A.LCD", "PRJ=\"/home/o'brien/A.LCD\""},
        {"/p/say \"hi\".LCD", "PRJ='/p/say \"hi\".LCD'"},
        {"", "PRJ=''"},
    };
    for (const Case& c : cases) {
        UseEntry("UPD=1");
        {
            // The object that writes is gone before a fresh one reads, so the read value can only
            // come from the file.
            TAppNameObject app;
            app.ReadEntry();
            app.PRJ = c.prj;
            app.WriteParamToINI();
        }
        EXPECT_NE(IniText().find(std::string(c.written) + "\r\n"), std::string::npos) << IniText();
        TAppNameObject again;
        EXPECT_FALSE(again.ReadEntry());
        EXPECT_EQ(again.PRJ, c.prj);
    }
}

// Every byte value at the start, inside and at the end of a text, beside both quotes, reads back
// through the settings file in each entry that keeps a quoted text.
TEST_F(AppSettingsTest, QuotedTextsOfEveryByteValueReadBackFromTheFile) {
    // All 256 byte values in ascending order. A reversed copy follows in the list.
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    std::vector<std::string> values = {every,
                                       std::string(every.rbegin(), every.rend()),
                                       "/home/Q'x\"y/JOB.LCD",
                                       "  both ' and \" ",
                                       "''",
                                       "\"\"",
                                       "#13",
                                       "x'#9"};
    // For each byte b, a four-byte text: b, ', ", b. This puts both quotes beside every byte,
    // including a zero byte and line ends.
    for (int byte = 0; byte < 256; ++byte)
        values.push_back(std::string(1, static_cast<char>(byte)) + "'\"" + static_cast<char>(byte));
    struct Entry {
        const char* name;
        // A cap of npos means that the whole text goes in one piece.
        std::size_t cap; // the longest text the entry keeps
        std::function<void(TNameObject&, const std::string&)> put;
        std::function<std::string(const TNameObject&)> get;
    };
    const Entry entries[] = {
        {"APP", std::string::npos,
         [](TNameObject& o, const std::string& v) { static_cast<TAppNameObject&>(o).PRJ = v; },
         [](const TNameObject& o) { return static_cast<const TAppNameObject&>(o).PRJ; }},
        {"WCOMPILE", TCommandNameObject::kTemplateCap,
         [](TNameObject& o, const std::string& v) {
             static_cast<TWCompilerNameObject&>(o).CMD = v;
         },
         [](const TNameObject& o) { return static_cast<const TWCompilerNameObject&>(o).CMD; }},
        {"ED_PRG", 128,
         [](TNameObject& o, const std::string& v) {
             // Two texts in one entry: the second is the first reversed. The getter checks it, so
             // a text that swallowed the keys after it would show up.
             auto& editor = static_cast<TPanoEditNameObject&>(o);
             editor.FontName = v;
             editor.SyntaxExtensions = std::string(v.rbegin(), v.rend());
         },
         [](const TNameObject& o) {
             const auto& editor = static_cast<const TPanoEditNameObject&>(o);
             EXPECT_EQ(editor.SyntaxExtensions,
                       std::string(editor.FontName.rbegin(), editor.FontName.rend()));
             return editor.FontName;
         }},
    };
    // A fresh object for each write and each read. Any name other than APP and WCOMPILE is taken
    // as an editor entry of that name.
    const auto make = [](const std::string& name) -> std::unique_ptr<TNameObject> {
        if (name == "APP")
            return std::make_unique<TAppNameObject>();
        if (name == "WCOMPILE")
            return std::make_unique<TWCompilerNameObject>();
        return std::make_unique<TPanoEditNameObject>(name);
    };
    UseEntry("");
    for (const Entry& entry : entries) {
        for (const std::string& whole : values) {
            // A text longer than the entry keeps goes in pieces, each read back whole.
            for (std::size_t at = 0; at < whole.size(); at += entry.cap) {
                const std::string value = whole.substr(at, entry.cap);
                const std::unique_ptr<TNameObject> written = make(entry.name);
                // UPD is set on the writer so that its value can be checked after the text is
                // read.
                written->UPD = 1;
                entry.put(*written, value);
                written->WriteParamToINI();
                const std::unique_ptr<TNameObject> read = make(entry.name);
                EXPECT_FALSE(read->ReadEntry())
                    << entry.name << " " << ::testing::PrintToString(value);
                ASSERT_EQ(entry.get(*read), value) << entry.name;
                EXPECT_EQ(read->UPD, 1) << entry.name; // the keys after the text are read too
            }
        }
    }
}

// Entries written before texts could hold any byte read as they always did.
TEST_F(AppSettingsTest, OlderQuotedTextsReadAsBefore) {
    // An unclosed quote reads to the end of the entry. An unquoted word is read in upper case, so
    // "/plain/word" becomes "/PLAIN/WORD".
    struct Case {
        const char* entry;
        const char* prj;
    } const cases[] = {
        {"PRJ='/a b/c.LCD' UPD=1", "/a b/c.LCD"},
        {"PRJ=\"/o'brien/#1.LCD\" UPD=1", "/o'brien/#1.LCD"},
        {"PRJ='say \"hi\";{x}' UPD=1", "say \"hi\";{x}"},
        {"PRJ='' UPD=1", ""},
        {"UPD=1 PRJ='/open/end", "/open/end"},
        {"UPD=1 PRJ=/plain/word", "/PLAIN/WORD"},
    };
    for (const Case& c : cases) {
        UseEntry(c.entry);
        TAppNameObject app;
        EXPECT_FALSE(app.ReadEntry()) << c.entry;
        EXPECT_EQ(app.PRJ, c.prj) << c.entry;
        EXPECT_EQ(app.UPD, 1) << c.entry;
    }
}

TEST_F(AppSettingsTest, TheSessionSetsTheLcdSizeOfTheTerminalType) {
    // Terminal type 3 makes the session set the project's LCD to 128 × 64. The session is created
    // and destroyed inside the block.
    UseEntry("TER=3");
    { MainFormSession session({}); }
    EXPECT_EQ(ProjectCtx().lcdSize.width, 128);
    EXPECT_EQ(ProjectCtx().lcdSize.height, 64);
}

TEST_F(AppSettingsTest, SessionTracesAndRemembersSettings) {
    UseEntry("UPD=1 DM=1 TXS=1");
    Lines lines;
    // The channel is registered before the session starts and removed only after it ends, so both
    // the creation traces and the exit traces reach the console.
    RegisterTraceChannel(0, &lines);
    {
        MainFormSession session({"JOB.LCD"});
        EXPECT_EQ(session.AppSettings().UPD, 1);
        session.AppSettings().PRJ = "/w/JOB.LCD";
    }
    UnregisterTraceChannel(0, &lines);

    const SettingsLocation& where = EnvCtx().settings;
    EXPECT_EQ(lines.Row(0), "PanoLCD V2.10 11.11.2001");
    EXPECT_EQ(lines.Row(1), where.exePath + " JOB.LCD"); // two empty arguments follow
    // The creation trace names the settings file, the section and the entry's raw text.
    EXPECT_EQ(lines.Row(2), "APP:TAppNameObject/TAppNameObject.Create INIFile=" + where.iniFile +
                                "[Main],APP=UPD=1 DM=1 TXS=1");
    EXPECT_EQ(lines.Row(3), "OK");
    // After the read, the object's keys are traced in written order, with DM as eight hexadecimal
    // digits.
    EXPECT_EQ(lines.Row(4),
              "APP:TAppNameObject=[ UPD=1 DM=$00000001 TXS=1 TER=10 RLE=75 FTB=0 PRJ='']");
    // The tool settings follow in creation order, then the form's entry and exit.
    EXPECT_EQ(lines.Row(5).rfind("WCOMPILE:TWCompilerNameObject/TWCompilerNameObject.Create", 0),
              0u);
    // Skips the tool entries, up to VSLOADER and then to the first TAppMainForm row. It stops at
    // row 40, the last row the test looks at.
    int row = 6;
    while (row < 40 && lines.Row(row).rfind("VSLOADER:TVSLoaderNameObject/", 0) != 0)
        ++row;
    while (row < 40 && lines.Row(row).rfind("TAppMainForm", 0) != 0)
        ++row;
    EXPECT_EQ(lines.Row(row), "TAppMainForm.FormCreate  EntryViewFreeMem not implem.");
    EXPECT_EQ(lines.Row(row + 1), "TAppMainForm.FormDestroy Exit ViewFreeMem not implem.");
    // The PRJ set while the session ran is written when the session ends.
    EXPECT_NE(IniText().find("PRJ='/w/JOB.LCD'"), std::string::npos);
}

TEST_F(AppSettingsTest, ToolTemplatesReadAndWriteBack) {
    struct Case {
        const char* entry;
        const char* cmd;
        const char* written;
    } const cases[] = {
        {"UPD=1 CMD='/opt/vb/wcomp %s'", "/opt/vb/wcomp %s", " UPD=1 CMD='/opt/vb/wcomp %s'"},
        {"UPD=1 CMD=\"it's %s\"", "it's %s", " UPD=1 CMD=\"it's %s\""},
        {"UPD=1", "", " UPD=1 CMD=''"},
    };
    for (const Case& c : cases) {
        UseEntry("");
        WriteFile("panolcd.INI", std::string("[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n"
                                             "[Main]\r\nWCOMPILE=") +
                                     c.entry + "\r\n");
        TWCompilerNameObject compiler;
        compiler.ReadEntry();
        EXPECT_EQ(compiler.CMD, c.cmd) << c.entry;
        compiler.WriteParamToINI();
        EXPECT_NE(IniText().find(std::string("WCOMPILE=") + c.written + "\r\n"), std::string::npos)
            << IniText();
        TWCompilerNameObject again;
        again.ReadEntry();
        EXPECT_EQ(again.CMD, c.cmd);
    }
}

TEST_F(AppSettingsTest, ADocumentNamedAtStartIsOpenedFirst) {
    UseEntry("UPD=1 PRJ='/w/LAST.LCD'");
    // A document named at start replaces the remembered project. The replacement is written when
    // the session ends.
    EnvCtx().settings.startDocument = "/w/NEW.LCD";
    {
        MainFormSession session({"/w/NEW.LCD"});
        EXPECT_EQ(session.AppSettings().PRJ, "/w/NEW.LCD");
    }
    EXPECT_NE(IniText().find("PRJ='/w/NEW.LCD'"), std::string::npos);
}

TEST_F(AppSettingsTest, MaskZeroSilencesTheCreationTraces) {
    UseEntry("DM=0");
    Lines lines;
    RegisterTraceChannel(0, &lines);
    { MainFormSession session({}); }
    UnregisterTraceChannel(0, &lines);
    // The two start-up lines and the traced creation (which starts before DM is known) remain.
    EXPECT_EQ(lines.Row(0), "PanoLCD V2.10 11.11.2001");
    // Rows 1..39 hold no "Form" text, so the form's entry and exit traces are silenced by DM=0.
    for (int row = 1; row < 40; ++row)
        EXPECT_EQ(lines.Row(row).find("Form"), std::string::npos) << lines.Row(row);
}

} // namespace
} // namespace panolcd
