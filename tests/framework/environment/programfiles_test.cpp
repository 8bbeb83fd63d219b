/*
 * Checks where the program finds its files. FindProgramFiles fills a SettingsLocation from the
 * program path and a data folder relative to it, choosing between files beside a build and an
 * installed layout with per-user settings folders. LocateSettingsFile then picks the settings file
 * from that location and the arguments, and CreateUserSettings, OpenSettings and
 * TakeDocumentArgument work on what it picked, so the calls run in that order. Further checks
 * cover which paths count as installed, how paths are stored relative to the program, where the
 * readme and help pages are found, and what TAppExtension derives from an installed location.
 */
#include "framework/environment/programfiles.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/help.h"
#include "support/test_context.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

class ProgramFiles : public testing::ContextTest {
protected:
    // Gives the folder with a closing separator, the form in which SettingsLocation folders are
    // compared.
    std::string Dir(const std::string& relative) const {
        return AppendSeparator(FromFsPath(TempDir() / relative));
    }
    void Touch(const std::string& relative, const std::string& bytes = "x") const {
        const fs::path path = TempDir() / relative;
        // Parent folders are made first so that any nested path can be written; the content
        // defaults to "x".
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // An installed program: prefix/bin/panolcd with its files in prefix/share/panolcd.
    SettingsLocation Installed(const UserFolders& user) {
        Touch("prefix/bin/panolcd");
        Touch("prefix/share/panolcd/panolcd.APP");
        Touch("prefix/share/panolcd/panolcd.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n");
        SettingsLocation where;
        // The data folder is passed relative to the program's folder, and success means no
        // message.
        EXPECT_EQ(FindProgramFiles(Dir("prefix/bin") + "panolcd", "../share/panolcd", user, where),
                  std::nullopt);
        return where;
    }
};

TEST_F(ProgramFiles, BesideABuildEverythingIsBesideTheProgram) {
    // With the application file beside the program, the data folder named below is ignored even
    // though it holds one too.
    Touch("build/bin/panolcd.APP");
    Touch("prefix/share/panolcd/panolcd.APP"); // beside wins
    SettingsLocation where;
    EXPECT_EQ(FindProgramFiles(Dir("build/bin") + "panolcd", "../../prefix/share/panolcd", {"", ""},
                               where),
              std::nullopt);
    EXPECT_EQ(where.exeDir, Dir("build/bin"));
    // Beside a build no data or user folder is set, and program files are the program path with
    // another extension.
    EXPECT_EQ(where.dataDir, "");
    EXPECT_EQ(where.userDir, "");
    EXPECT_EQ(ProgramFile(where, ".FNT"), Dir("build/bin") + "panolcd.FNT");
    EXPECT_EQ(ProgramDir(where), Dir("build/bin"));
    // A profile argument without an extension becomes an INI file in the program folder.
    LocateSettingsFile(where.exePath, {"JOB"}, where);
    EXPECT_EQ(where.iniFile, Dir("build/bin") + "JOB.INI");

    // No description anywhere: the missing one beside the program is reported later.
    SettingsLocation none;
    // Finding nothing anywhere still counts as beside the program, so no failure is returned here.
    EXPECT_EQ(FindProgramFiles(Dir("elsewhere") + "panolcd", "../share/panolcd", {"", "/h"}, none),
              std::nullopt);
    EXPECT_EQ(none.dataDir, "");
}

TEST_F(ProgramFiles, InstalledTheUsersFoldersHoldTheSettings) {
    struct Case {
        UserFolders user;
        std::string userDir;
        std::string homeDir;
    };
    // An absolute configHome takes its own panolcd folder, while an empty or relative one falls
    // back to the home's ".config/panolcd/". With no home, the user folder doubles as the home
    // folder; otherwise the home folder gains a closing separator.
    const Case cases[] = {
        {{"/cfg", "/home/u"}, "/cfg/panolcd/", "/home/u/"},
        {{"", "/home/u"}, "/home/u/.config/panolcd/", "/home/u/"},
        {{"relative/cfg", "/home/u/"}, "/home/u/.config/panolcd/", "/home/u/"},
        {{"/cfg", ""}, "/cfg/panolcd/", "/cfg/panolcd/"},
    };
    for (const Case& c : cases) {
        SettingsLocation where = Installed(c.user);
        EXPECT_EQ(where.dataDir, Dir("prefix/share/panolcd")) << c.user.configHome;
        EXPECT_EQ(where.userDir, c.userDir) << c.user.configHome;
        EXPECT_EQ(where.homeDir, c.homeDir) << c.user.configHome;
        // Program files come from the data folder, not from the user folder.
        EXPECT_EQ(ProgramFile(where, ".LC$"), Dir("prefix/share/panolcd") + "panolcd.LC$");
        LocateSettingsFile(where.exePath, {}, where);
        EXPECT_EQ(where.iniFile, c.userDir + "panolcd.INI");
        // A document argument's extension is replaced by ".INI", and the file is placed in the
        // user folder.
        LocateSettingsFile(where.exePath, {"JOB.LCD"}, where);
        EXPECT_EQ(where.iniFile, c.userDir + "JOB.INI");
    }
    SettingsLocation where;
    // A relative config folder with no home to fall back on fails, and the message names HOME.
    const auto failure = FindProgramFiles(Dir("prefix/bin") + "panolcd", "../share/panolcd",
                                          {"relative", ""}, where);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("HOME"), std::string::npos);
}

TEST_F(ProgramFiles, TheFirstStartCopiesTheInstalledSettings) {
    SettingsLocation where = Installed({FromFsPath(TempDir() / "cfg"), "/home/u"});
    // The installed file is made read-only, so the check below shows that the copy does not
    // inherit that.
    fs::permissions(TempDir() / "prefix/share/panolcd/panolcd.INI", fs::perms::owner_read);
    LocateSettingsFile(where.exePath, {}, where);
    ASSERT_EQ(CreateUserSettings(where), std::nullopt);
    // The copy holds the installed bytes unchanged.
    EXPECT_EQ(ReadFile(ToFsPath(where.iniFile)), "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n");
    EXPECT_EQ(OpenSettings(where), std::nullopt);
    // The copy is the user's: writable, and kept at the next start.
    EXPECT_NE(fs::status(ToFsPath(where.iniFile)).permissions() & fs::perms::owner_write,
              fs::perms::none);
    std::ofstream(ToFsPath(where.iniFile), std::ios::app) << "B=2\r\n";
    // A second run keeps the user's file, including the added "B=2".
    ASSERT_EQ(CreateUserSettings(where), std::nullopt);
    EXPECT_NE(ReadFile(ToFsPath(where.iniFile)).find("B=2"), std::string::npos);
    // Only the finished file is left in the user folder.
    for (const auto& entry : fs::directory_iterator(ToFsPath(where.userDir)))
        EXPECT_EQ(entry.path().filename(), "panolcd.INI"); // no partial copy left

    // A named profile is never made up, but the default beside it is, for the values that
    // semantics keep there.
    SettingsLocation other = Installed({FromFsPath(TempDir() / "cfg2"), "/home/u"});
    LocateSettingsFile(other.exePath, {"JOB"}, other);
    // The JOB profile is not created, only the default panolcd.INI in the same folder.
    EXPECT_EQ(CreateUserSettings(other), std::nullopt);
    EXPECT_FALSE(fs::exists(ToFsPath(other.iniFile)));
    EXPECT_TRUE(fs::exists(ToFsPath(other.userDir + "panolcd.INI")));

    // A settings folder that cannot be made is reported and nothing is written.
    Touch("blocked");
    SettingsLocation blocked = Installed({FromFsPath(TempDir() / "blocked"), "/home/u"});
    LocateSettingsFile(blocked.exePath, {}, blocked);
    const auto failure = CreateUserSettings(blocked);
    ASSERT_TRUE(failure.has_value());
    // rfind at position 0 checks that the message starts with that text.
    EXPECT_EQ(failure->rfind("INI file " + blocked.iniFile + " not created from ", 0), 0u);
}

TEST_F(ProgramFiles, InstalledFilesAreThoseUnderTheDataFolder) {
    SettingsLocation where = Installed({"/cfg", "/home/u"});
    Touch("prefix/share/panolcd/examples/DEMO.LCD");
    fs::create_symlink(TempDir() / "prefix/share/panolcd/examples", TempDir() / "linked");
    const std::string data = Dir("prefix/share/panolcd");
    struct Case {
        std::string file;
        bool installed;
    };
    const Case cases[] = {
        {data + "examples/DEMO.LCD", true},
        {data + "examples/NEW.bmp", true}, // not there yet
        {data + "panolcd.INI", true},
        {Dir("prefix/share/panolcd/../panolcd/examples") + "DEMO.LCD", true},
        {Dir("linked") + "DEMO.LCD", true},
        {Dir("prefix/share/panolcd2") + "DEMO.LCD", false},
        {Dir("prefix/share") + "DEMO.LCD", false},
        {Dir("work") + "DEMO.LCD", false},
        {"", false},
    };
    // Paths count by their real location under the data folder. A file not yet there counts, and
    // ".." or a symlink into the folder is resolved. A sibling "panolcd2" sharing the name's start
    // does not count, nor do the parent folder and other folders, and an empty path never counts.
    for (const Case& c : cases)
        EXPECT_EQ(IsInstalledFile(where, c.file), c.installed) << c.file;
    // Beside a build the program has no files of its own to keep.
    EXPECT_FALSE(IsInstalledFile(SettingsLocation{}, data + "examples/DEMO.LCD"));
}

// Stored relative to the build folder and read back against wherever the program now is; an
// installed program reads relative names against its data and stores full paths.
TEST_F(ProgramFiles, PathsBesideTheProgramAreStoredRelativeToIt) {
    // Beside a build only exeDir is set, while the installed location also has dataDir.
    SettingsLocation build;
    build.exeDir = "/b/bin/";
    SettingsLocation installed;
    installed.exeDir = "/usr/bin/";
    installed.dataDir = "/usr/share/panolcd/";
    const struct {
        const SettingsLocation& where;
        const char* file;
        const char* stored;
        const char* read;
    } table[] = {
        {build, "/b/bin/examples/DEMO.LCD", "examples/DEMO.LCD", "/b/bin/examples/DEMO.LCD"},
        {build, "/b/bin/../bin/A.LCD", "A.LCD", "/b/bin/A.LCD"},
        {build, "/b/bin2/A.LCD", "/b/bin2/A.LCD", "/b/bin2/A.LCD"},
        {build, "", "", ""},
        {installed, "/usr/share/panolcd/examples/DEMO.LCD", "/usr/share/panolcd/examples/DEMO.LCD",
         "/usr/share/panolcd/examples/DEMO.LCD"},
        {installed, "examples/DEMO.LCD", "examples/DEMO.LCD",
         "/usr/share/panolcd/examples/DEMO.LCD"},
    };
    // Beside a build, paths under the program folder lose that folder and "../bin" is folded away;
    // all other paths, and every installed one, are stored in full. Reading puts relative names
    // back against the program folder, or the data folder when installed.
    for (const auto& row : table) {
        EXPECT_EQ(StoreBesideProgram(row.where, row.file), row.stored) << row.file;
        EXPECT_EQ(ExpandBesideProgram(row.where, row.stored), row.read) << row.file;
    }
}

TEST_F(ProgramFiles, HelpPagesAndTheReadmeAreFoundInstalledAndBesideABuild) {
    SettingsLocation where = Installed({"/cfg", "/home/u"});
    const std::string source = FromFsPath(TempDir() / "src/README.md");
    const std::string installed = Dir("prefix/share/doc/panolcd") + "README.md";
    // Both lookups give empty while neither readme exists.
    EXPECT_EQ(ReadmeFile(where, source), ""); // none there
    EXPECT_EQ(ReadmeFile(SettingsLocation{}, source), "");
    Touch("prefix/share/doc/panolcd/README.md");
    Touch("src/README.md");
    // Installed, the readme sits under share/doc/panolcd next to the data folder; beside a build
    // the given source path is used.
    EXPECT_EQ(ReadmeFile(where, source), installed);
    EXPECT_EQ(ReadmeFile(SettingsLocation{}, source), source); // beside a build

    // HelpTopicPage reads the location and the help file from the shared context, so both are set
    // first.
    EnvCtx().settings = where;
    const std::string help = Dir("prefix/share/panolcd/help");
    EnvCtx().app.HelpFile = help + "index.html";
    EXPECT_EQ(HelpTopicPage(help_topic::kContents), "");
    EXPECT_EQ(HelpTopicPage(help_topic::kScreenWindow), "");
    EXPECT_TRUE(User().shown.empty()); // the viewer says it, not a message box
    Touch("prefix/share/panolcd/help/index.html");
    Touch("prefix/share/panolcd/help/TOPIC2.HTML"); // a name copied from elsewhere
    EXPECT_EQ(HelpTopicPage(help_topic::kContents), help + "index.html");
    // A page named in capitals is still found for kScreenWindow, while kFind has no page here and
    // gives empty.
    EXPECT_EQ(HelpTopicPage(help_topic::kScreenWindow), help + "TOPIC2.HTML");
    EXPECT_EQ(HelpTopicPage(help_topic::kFind), "");
}

TEST_F(ProgramFiles, ADocumentWithoutAProfileOpensWithTheDefaultSettings) {
    const std::string settings = "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n";
    Touch("work/JOB.LCD");
    Touch("work/OWN.LCD");
    Touch("work/OWN.INI", settings);
    Touch("work/own2.lcd");
    Touch("work/OWN2.ini", settings);
    Touch("work/PROG.prg");
    // Another program's settings of the same name are no profile of the document.
    Touch("work/OTHER.LCD");
    Touch("work/OTHER.INI", "[Window]\r\nWidth=800\r\n");
    Touch("work/EMPTY.PRG");
    // Settings that name only a section to write are no profile either.
    Touch("work/EMPTY.INI", "[SECTIONS]\r\nWR_SECTION=S\r\n");
    Touch("work/DIR.LCD");
    // A folder named like the profile is no profile.
    fs::create_directories(TempDir() / "work" / "DIR.INI");
    struct Case {
        std::string argument;
        std::string startDocument; // empty: the argument stays the profile
        std::string iniFile;
        bool besideDocument; // the profile came with the document
        std::string message; // of a start that cannot go on
    };
    const std::string work = Dir("work");
    // 300 letters push the name past what the system allows.
    const std::string tooLong = work + std::string(300, 'n') + ".LCD";
    const Case cases[] = {
        {work + "JOB.LCD", work + "JOB.LCD", "/opt/pano/PROG.INI", false, ""},
        {"JOB.LCD", work + "JOB.LCD", "/opt/pano/PROG.INI", false, ""}, // from the current folder
        {work + "PROG.PRG", work + "PROG.prg", "/opt/pano/PROG.INI", false, ""},
        {work + "OWN.LCD", "", work + "OWN.INI", true, ""},
        {work + "own2.lcd", "", work + "own2.INI", true, ""},
        {work + "OTHER.LCD", work + "OTHER.LCD", "/opt/pano/PROG.INI", false, ""},
        {work + "EMPTY.PRG", work + "EMPTY.PRG", "/opt/pano/PROG.INI", false, ""},
        {work + "DIR.LCD", work + "DIR.LCD", "/opt/pano/PROG.INI", false, ""},
        {work + "NONE.LCD", "", work + "NONE.INI", false,
         "Projekt " + work + "NONE.LCD neexistuje"},
        {"NONE.PRG", "", "/opt/pano/NONE.INI", false, "Program " + work + "NONE.PRG neexistuje"},
        {tooLong, "", ChangeFileExt(tooLong, ".INI"), false,
         Utf8ToCp1250("Jméno souboru je delší, než systém dovoluje, soubor nelze použít: ") +
             tooLong},
        {work + "JOB", "", work + "JOB.INI", false, ""},
    };
    // A document whose same-named INI beside it is a real profile keeps the argument as the
    // profile. Otherwise the document opens with the program's default settings. Relative names
    // are taken in work, and a name in other letter case finds the file on disk, as PROG.PRG finds
    // PROG.prg. An argument without an extension stays the profile.
    for (const Case& c : cases) {
        SettingsLocation where;
        LocateSettingsFile("/opt/pano/PROG", {c.argument}, where);
        // TakeDocumentArgument returns a message only when the start cannot go on, and value_or
        // turns no message into "".
        EXPECT_EQ(TakeDocumentArgument({c.argument}, work, where).value_or(""), c.message)
            << c.argument;
        EXPECT_EQ(where.startDocument, c.startDocument) << c.argument;
        EXPECT_EQ(where.iniFile, c.iniFile) << c.argument;
        EXPECT_EQ(where.profileBesideDocument, c.besideDocument) << c.argument;
    }
}

TEST_F(ProgramFiles, InstalledTheWorkFolderIsTheUsers) {
    // The test works on the shared context's settings, because ReadSettings reads them there.
    SettingsLocation& where = EnvCtx().settings;
    where = Installed({"/cfg", "/home/u"});
    where.iniFile = FromFsPath(WriteFile("P.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nX=1\r\n"));
    where.readSection = "S";
    TAppExtension& app = EnvCtx().app;
    app.ReadSettings();
    // Installed, the application and help files come from the data folder, the work folder is the
    // home folder, and the work settings file is in the user folder.
    EXPECT_EQ(app.AppFile, Dir("prefix/share/panolcd") + "panolcd.APP");
    EXPECT_EQ(app.HelpFile, Dir("prefix/share/panolcd") + "help/index.html");
    EXPECT_EQ(app.WorkDir, "/home/u/");
    EXPECT_EQ(app.WorkIniFile, "/cfg/panolcd/panolcd.INI");
    // A work folder the user names is used as everywhere.
    where.iniFile =
        FromFsPath(WriteFile("P.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nAppWork=/w\r\n"));
    // Naming a work folder moves the work settings file there too, as it would beside a build.
    app.ReadSettings();
    EXPECT_EQ(app.WorkDir, "/w/");
    EXPECT_EQ(app.WorkIniFile, "/w/panolcd.INI");
}

} // namespace
} // namespace panolcd
