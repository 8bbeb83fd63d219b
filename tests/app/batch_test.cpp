// The batch commands: the one line a failed --convert leaves on standard error, and the output
// it never writes then. Successful conversions run as program tests.

#include "app/batch.h"
#include "common/cp1250.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/bmpfile.h"
#include "project/dbtypes.h"
#include "project/objectrecord.h"
#include "project/pictureimport.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/deadline.h"
#include "support/png_decode.h"
#include "support/test_context.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

// Each test copies the generated application description beside a program path in its own
// directory. Removing the copy is what makes a command fail with a message naming panolcd.APP.
class Batch : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        std::filesystem::copy_file(PANOLCD_GENERATED_APP_FILE, TempDir() / "panolcd.APP");
    }
    // Both streams are cleared first, so each check sees only this run's output. The command's
    // status is returned.
    int Run(std::vector<std::string> args) {
        err_.str("");
        out_.str("");
        return RunBatchCommand((TempDir() / "panolcd").string(), args, out_, err_);
    }
    // The one-bit picture of a --render, or an empty one after a failure.
    BmpImage Rendered(std::vector<std::string> options, const char* file = "T.BMP") {
        // Always renders the sample project, with any extra options after --out. The default
        // output is T.BMP.
        std::vector<std::string> args{"--render", PANOLCD_SAMPLE_PROJECT, "--out", Path(file)};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(Run(args), 0) << err_.str();
        const BmpReadResult read = ReadBmpFile(Path(file));
        // A failed read gives an empty image, so a later comparison fails instead of reading past
        // the end.
        return read.ok ? read.image : BmpImage{};
    }
    std::string Path(const char* name) const { return (TempDir() / name).string(); }
    // The sample converted into the test's directory as JOB.LCD, changed by `change` while open.
    std::string Job(const std::function<void()>& change) {
        // Converts the sample, loads it, applies the change and saves it again. The project is
        // closed before the command runs on the file.
        EXPECT_EQ(Run({"--convert", PANOLCD_SAMPLE_PROJECT, Path("JOB.LCD")}), 0) << err_.str();
        EXPECT_TRUE(LoadProjectFile(Path("JOB.LCD")).ok);
        change();
        EXPECT_TRUE(SaveProjectFile(*ProjectColl(), Path("JOB.LCD")).ok);
        CloseProjectColl();
        // Saving over the converted file leaves a JOB.~CD safety copy, as converting a file onto
        // itself does. It is removed so the directory holds only the job.
        std::filesystem::remove(Path("JOB.~CD"));
        return Path("JOB.LCD");
    }
    // Reaches the open project's first screen database. It is valid only while a project is
    // loaded, which is inside a Job change.
    static TDataBase& Screens() { return *FindProjectDBs(kDBScreens).front(); }
    static std::vector<std::uint8_t> ReadBytes(const std::string& file) {
        const std::string text = ReadFile(file);
        return {text.begin(), text.end()};
    }
    std::ostringstream err_;
    std::ostringstream out_;
};

TEST_F(Batch, FailuresLeaveOneLineAndNoOutput) {
    EXPECT_TRUE(IsBatchCommand({"--convert"}));
    EXPECT_FALSE(IsBatchCommand({"JOB.LCD"}));
    WriteFile("BAD.LCD", "* $00 $5000 { } ['ProjectName']\r\n<('P'");
    WriteFile("KEEP.LCD", "old");
    EXPECT_EQ(Run({"--convert", Path("BAD.LCD"), Path("NEW.LCD")}), 1);
    EXPECT_EQ(err_.str().rfind(Path("BAD.LCD") + ":2:", 0), 0u) << err_.str();
    // The only newline is the last character, so the error is exactly one line.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1);
    EXPECT_FALSE(std::filesystem::exists(Path("NEW.LCD")));
    // An existing output survives a failed conversion unchanged, and no safety copy is made of it.
    EXPECT_EQ(Run({"--convert", Path("BAD.LCD"), Path("KEEP.LCD")}), 1);
    EXPECT_EQ(ReadFile(Path("KEEP.LCD")), "old");
    EXPECT_FALSE(std::filesystem::exists(Path("KEEP.~CD")));

    // With no output named, the conversion fails.
    EXPECT_EQ(Run({"--convert", Path("BAD.LCD")}), 1);
    std::filesystem::remove(TempDir() / "panolcd.APP");
    EXPECT_EQ(Run({"--convert", Path("BAD.LCD"), Path("NEW.LCD")}), 1);
    EXPECT_NE(err_.str().find("panolcd.APP"), std::string::npos) << err_.str();
    // A batch failure shows the user no dialog.
    EXPECT_TRUE(User().shown.empty());
}

TEST_F(Batch, GenerateFailuresWriteNothing) {
    EXPECT_TRUE(IsBatchCommand({"--generate"}));
    EXPECT_EQ(Run({"--generate"}), 1);
    EXPECT_EQ(err_.str(), "panolcd: --generate needs PROJECT.LCD\n");

    // A project the program wrote, then a malformed fixed time: nothing is generated.
    ASSERT_EQ(Run({"--convert", PANOLCD_SAMPLE_PROJECT, Path("JOB.LCD")}), 0) << err_.str();
    ::setenv("SOURCE_DATE_EPOCH", "12x", 1);
    EXPECT_EQ(Run({"--generate", Path("JOB.LCD")}), 1);
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(err_.str(), "SOURCE_DATE_EPOCH is not a number of seconds: 12x\n");
    EXPECT_FALSE(std::filesystem::exists(Path("JOB.PRI")));
    EXPECT_FALSE(std::filesystem::exists(Path("JOB.T10")));

    // The previous include file cannot make way (a directory holds its safety copy's name): it
    // stays as it was, the declaration is still written, and the command fails.
    WriteFile("JOB.PRI", "old");
    // A directory, with a file inside, takes the safety copy's name, so the old include file
    // cannot be moved aside.
    std::filesystem::create_directory(Path("JOB.~RI"));
    WriteFile("JOB.~RI/keep", "x");
    EXPECT_EQ(Run({"--generate", Path("JOB.LCD")}), 1);
    EXPECT_EQ(err_.str().rfind(Path("JOB.PRI") + ": ", 0), 0u) << err_.str();
    EXPECT_EQ(ReadFile(Path("JOB.PRI")), "old");
    EXPECT_TRUE(std::filesystem::exists(Path("JOB.T10")));
}

TEST_F(Batch, ProjectsUnderADirectoryWindows1250CannotSpellAreConvertedAndGenerated) {
    // A directory name whose characters Windows-1250 cannot hold.
    const std::filesystem::path dir = TempDir() / std::filesystem::path(u8"プロジェクト");
    std::filesystem::create_directory(dir);
    // The arguments as main takes them from the command line.
    const std::string job = FileNameFromUtf8((dir / "JOB.LCD").string());
    ASSERT_EQ(Run({"--convert", PANOLCD_SAMPLE_PROJECT, job}), 0) << err_.str();
    EXPECT_EQ(ReadFile(dir / "JOB.LCD"), ReadFile(PANOLCD_SAMPLE_PROJECT));
    // Converting a project onto itself leaves the old file as JOB.~CD.
    ASSERT_EQ(Run({"--convert", job, job}), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "JOB.~CD"));

    ASSERT_EQ(Run({"--generate", job}), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "JOB.PRI"));
    // Only the path written into the declaration loses what it cannot hold, with a warning
    // that names the directory as the file system spells it.
    EXPECT_NE(ReadFile(dir / "JOB.T10").find("/" + std::string(6, '?') + "/JOB.bin\r\n"),
              std::string::npos);
    EXPECT_NE(err_.str().find("warning"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"--convert", FileNameFromUtf8((dir / "NONE.LCD").string()), job}), 1);
    // The error names the path the way the file system spells it, not the stored name.
    EXPECT_EQ(err_.str().rfind((dir / "NONE.LCD").string() + ": ", 0), 0u) << err_.str();
}

// The include file takes one Wait and one EditEnter object a screen (and one OnKey object a
// layer): the command names every further one after the project as the user gave it, and succeeds.
TEST_F(Batch, GenerateNamesTheObjectsTheIncludeFileLeavesOut) {
    const std::string job = Job([] {
        TDataBase& objects = *Screens().Record(0)->GetDBTidDataBase(kDBScreenObjects);
        // By the warnings' ordinals, screen 1 of the sample already holds one Wait and one
        // EditEnter object. The objects added here become the second Wait, the second EditEnter
        // and the third Wait.
        for (const auto& [type, kind] : {std::pair(schema::kRecObjectWait, kObjCmdWait),
                                         std::pair(schema::kRecObjectEditEnter, kObjEditEnter),
                                         std::pair(schema::kRecObjectWait, kObjCmdWait)}) {
            auto record = TDBRecordObj::New({}, 0, type);
            record->RecData = NewObjectRecord({kind});
            objects.Insert(std::move(record));
        }
    });
    const std::filesystem::path before = std::filesystem::current_path();
    // Running from the test's directory with a relative name shows the warnings naming the project
    // as it was given. The old directory is restored before any check.
    std::filesystem::current_path(TempDir());
    const int status = Run({"--generate", "JOB.LCD"});
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err_.str(), "JOB.LCD: warning: screen 1: second Wait object is not generated\n"
                          "JOB.LCD: warning: screen 1: second EditEnter object is not generated\n"
                          "JOB.LCD: warning: screen 1: third Wait object is not generated\n");
    // The include file still holds the screen's first Wait.
    EXPECT_NE(ReadFile(Path("JOB.PRI")).find("wait(Tlacitko<>0)"), std::string::npos);
}

TEST_F(Batch, RenderWritesEveryScreenOrOneAsTheLcdShowsIt) {
    EXPECT_TRUE(IsBatchCommand({"--render"}));
    const std::string dir = Path("shots");
    ASSERT_EQ(
        Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "all", "--zoom", "2", "--out", dir}),
        0)
        << err_.str();
    // The four bytes every PNG file starts with.
    for (const char* name : {"SCR_HLAVNI.png", "SCR_PREHLED.png"})
        EXPECT_EQ(ReadFile(std::filesystem::path(dir) / name).substr(0, 4), "\x89PNG") << name;

    // The screen is named by its symbol in lower case, and only layer 1 is drawn.
    ASSERT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "scr_prehled", "--layers", "1",
                   "--out", Path("LCD.BMP")}),
              0)
        << err_.str();
    const BmpReadResult lcd = ReadBmpFile(Path("LCD.BMP"));
    ASSERT_TRUE(lcd.ok) << lcd.error;
    EXPECT_EQ(lcd.image.width, 240);
    EXPECT_EQ(lcd.image.bitsPerPixel, 1);
    EXPECT_TRUE(std::any_of(lcd.image.ink.begin(), lcd.image.ink.end(),
                            [](std::uint8_t pixel) { return pixel != 0; }));

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const failures[] = {
        {{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "9", "--out", Path("X.png")},
         "no screen 9"},
        {{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1", "--zoom", "3", "--out", "X.png"},
         "--zoom takes 1, 2 or 4"},
        {{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1", "--layers", "1,40", "--out", "X"},
         "--layers takes"},
        {{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1"}, "--render needs"},
        {{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1", "--out", Path("X.gif")},
         "written as .png or .bmp"},
        {{"--render", Path("NONE.LCD"), "--screen", "1", "--out", Path("X.png")}, "NONE.LCD"},
    };
    // Each failure returns 1 and leaves one line on standard error.
    for (const Case& c : failures) {
        EXPECT_EQ(Run(c.args), 1) << c.error;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
    }
    // No failed run leaves a file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("X.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("X.gif")));
}

// The terminal's view: a BMP and a --terminal PNG at zoom 2 are the zoom-1 picture in 2 × 2
// blocks, the PNG in two colours.
TEST_F(Batch, TheTerminalViewFollowsTheZoomInPngAndBmp) {
    const BmpImage one = Rendered({"--screen", "1"});
    ASSERT_EQ(one.width, 240);
    // More than 200 ink pixels, so the block comparison below is not between blank pictures.
    ASSERT_GT(std::count(one.ink.begin(), one.ink.end(), 1), 200);
    const BmpImage two = Rendered({"--screen", "1", "--zoom", "2"});
    // Zoom 2 doubles the 240 × 128 LCD to 480 × 256.
    ASSERT_EQ(two.width, 480);
    ASSERT_EQ(two.height, 256);
    ASSERT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1", "--zoom", "2", "--terminal",
                   "--out", Path("T.png")}),
              0)
        << err_.str();
    const auto png = DecodePng(ReadBytes(Path("T.png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->depth, 1);
    // Index 0 is white and index 1 is black ink.
    EXPECT_EQ(png->palette, (std::vector<std::array<std::uint8_t, 3>>{{255, 255, 255}, {0, 0, 0}}));
    ASSERT_EQ(png->width, 480);
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 480; ++x) {
            // Each zoom-2 pixel must equal the zoom-1 pixel at half its position: (5, 3) comes
            // from (2, 1).
            wrong += two.Ink(x, y) != one.Ink(x / 2, y / 2);
            wrong += png->pixels[static_cast<std::size_t>(y * 480 + x)] != (two.Ink(x, y) ? 1 : 0);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Every screen of the sample at zoom 4, as the designer shows it, in a small file a decoder reads.
TEST_F(Batch, RenderedPngsAreDeflatedAndDecode) {
    ASSERT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "all", "--zoom", "4", "--out",
                   Path("z4")}),
              0)
        << err_.str();
    for (const char* name : {"z4/SCR_HLAVNI.png", "z4/SCR_PREHLED.png"}) {
        const std::vector<std::uint8_t> bytes = ReadBytes(Path(name));
        // The limit is 20 × 1024 = 20480 bytes.
        EXPECT_LT(bytes.size(), 20u * 1024) << name;
        const auto png = DecodePng(bytes);
        ASSERT_TRUE(png) << name;
        // The zoom-4 LCD is 960 × 512. The picture is 11 pixels wider and 13 pixels taller than
        // that: 971 × 525.
        EXPECT_EQ(png->width, 240 * 4 + 11);
        EXPECT_EQ(png->height, 128 * 4 + 13);
        EXPECT_EQ(png->depth, 4); // the designer's eleven colours
    }
}

// --case shows one variant of a construct, named by one of its layers or its variable, the
// variant by its constant or position; the picture is the one its layer alone gives.
TEST_F(Batch, CaseChoosesTheVariantTheTerminalShows) {
    // The default font beside the program draws the variants' texts.
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    // Layers 0..2 together with just one of case layers 3, 4 or 5. The checks below make sure
    // neighbouring pictures differ, so the cases can tell them apart.
    const BmpImage layer3 = Rendered({"--screen", "1", "--layers", "0,1,2,3"});
    const BmpImage layer4 = Rendered({"--screen", "1", "--layers", "0,1,2,4"});
    const BmpImage layer5 = Rendered({"--screen", "1", "--layers", "0,1,2,5"});
    ASSERT_NE(layer3.ink, layer4.ink);
    ASSERT_NE(layer4.ink, layer5.ink);
    struct Case {
        const char* choice;
        const BmpImage& expected;
    } const cases[] = {
        {"3=0", layer3},       {"STAV=1", layer4}, {"5=1", layer4},
        {"stav=else", layer5}, {"4=3", layer5},    {"STAV=2", layer4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rendered({"--screen", "1", "--case", c.choice}).ink, c.expected.ink) << c.choice;
    // Without a choice the screen's own case layer; the last choice of a construct wins.
    EXPECT_EQ(Rendered({"--screen", "1"}).ink, layer3.ink);
    // STAV=1 and then 3=ELSE name the same construct, and the later choice, else, wins.
    EXPECT_EQ(Rendered({"--screen", "1", "--case", "STAV=1", "--case", "3=ELSE"}).ink, layer5.ink);

    // Forms with no '=' or no layer, layers outside 3..30, layer 9 without a construct, variables
    // without one, and a variant the construct does not have.
    struct Failure {
        std::vector<std::string> args;
        const char* error;
    } const failures[] = {
        {{"--case", "3"}, "--case takes LAYER=VARIANT"},
        {{"--case", "=1"}, "--case takes LAYER=VARIANT"},
        {{"--case", "31=1"}, "layer 31 is not a case layer (3..30)"},
        {{"--case", "2=1"}, "layer 2 is not a case layer (3..30)"},
        {{"--case", "9=1"}, "--case 9=1: no case construct switches to layer 9"},
        {{"--case", "TEPLOTA=1"}, "no case construct on variable TEPLOTA"},
        {{"--case", "STAV=7"}, "--case STAV=7: case STAV of screen 1 has no variant 7"},
        {{"--case", "REZIM=2"}, "no case construct on variable REZIM"},
    };
    for (const Failure& f : failures) {
        std::vector<std::string> args{"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1",
                                      "--out",    Path("F.bmp")};
        args.insert(args.end(), f.args.begin(), f.args.end());
        EXPECT_EQ(Run(args), 1) << f.error;
        EXPECT_NE(err_.str().find(f.error), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
    }
    // No failed run writes the picture.
    EXPECT_FALSE(std::filesystem::exists(Path("F.bmp")));
}

TEST_F(Batch, ListPrintsEveryScreenOnALine) {
    // One line per screen on standard output: its number, symbol and title, separated by tabs.
    ASSERT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--list"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "1\tSCR_HLAVNI\tHlavní obrazovka\n2\tSCR_PREHLED\tPřehled – nápověda\n");
    EXPECT_EQ(err_.str(), "");
    // --list takes the project alone. Anything more fails, with nothing on standard output.
    EXPECT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--list", "--screen", "1"}), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "panolcd: --render --list needs PROJECT.LCD and nothing else\n");
}

// All screens as BMPs, help screens beside them under their own names.
TEST_F(Batch, AllScreensAsBmpsAndHelpScreens) {
    for (const bool help : {false, true}) {
        std::vector<std::string> args{"--render", PANOLCD_SAMPLE_PROJECT,
                                      "--screen", "all",
                                      "--format", "bmp",
                                      "--zoom",   "2",
                                      "--out",    Path("bmps")};
        // The second run writes into the same directory, so the help pictures end up beside the
        // first run's.
        if (help)
            args.push_back("--help-screen");
        ASSERT_EQ(Run(args), 0) << err_.str();
    }
    for (const char* name : {"SCR_HLAVNI", "SCR_PREHLED", "SCR_HLAVNI_help", "SCR_PREHLED_help"}) {
        const BmpReadResult read = ReadBmpFile(Path("bmps/") + name + ".bmp");
        ASSERT_TRUE(read.ok) << name;
        EXPECT_EQ(read.image.width, 480) << name;
    }
    // The help picture written among all screens matches the one --help-screen renders alone.
    EXPECT_EQ(ReadBmpFile(Path("bmps/SCR_HLAVNI_help.bmp")).image.ink,
              Rendered({"--screen", "1", "--zoom", "2", "--help-screen"}).ink);
    EXPECT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "all", "--format", "gif",
                   "--out", Path("x")}),
              1);
    EXPECT_EQ(err_.str(), "panolcd: --format takes png or bmp\n");
    // A .png name with --format bmp is refused, not silently written as BMP.
    EXPECT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "1", "--format", "bmp", "--out",
                   Path("x.png")}),
              1);
    EXPECT_NE(err_.str().find("--format bmp does not match"), std::string::npos) << err_.str();
}

// 240 × 128 with run-length compressed 8 bits (every pixel index 0) or 16 × 16 with one bit:
// pictures a bitmap bank refuses, byte by byte.
std::string RefusedBmp(bool wrongSize) {
    // Writes the low size bytes of value, lowest first: le(62, 4) is 3E 00 00 00.
    const auto le = [](std::uint32_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::string palette("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8);
    // At one bit, 16 pixels fill 2 bytes, padded to 4, so 16 rows take 64 bytes. The 8-bit picture
    // gets only the two bytes given.
    const std::string pixels = wrongSize ? std::string(64, '\0') : std::string("\x00\x01", 2);
    // A 14-byte file header, a 40-byte info header and two 4-byte palette entries come before the
    // pixels. That same 62 is the pixel offset written below.
    const std::uint32_t size = 14 + 40 + 8 + static_cast<std::uint32_t>(pixels.size());
    // The compression field is 1 (run-length, 8 bits) for the large picture and 0 for the small
    // one, and the colour count is 2.
    return "BM" + le(size, 4) + le(0, 4) + le(62, 4) + le(40, 4) + le(wrongSize ? 16 : 240, 4) +
           le(wrongSize ? 16 : 128, 4) + le(1, 2) + le(wrongSize ? 1 : 8, 2) +
           le(wrongSize ? 0 : 1, 4) + le(static_cast<std::uint32_t>(pixels.size()), 4) + le(0, 4) +
           le(0, 4) + le(2, 4) + le(0, 4) + palette + pixels;
}

// What a design window would say about the files of the screens, or leave out, --render says on
// standard error; --strict makes it a failure that writes nothing.
TEST_F(Batch, RenderWarnsOfTheFilesTheScreensCannotUse) {
    const std::filesystem::path sample =
        std::filesystem::path(PANOLCD_SAMPLE_PROJECT).parent_path();
    // The sample's folder is copied here fresh for every case.
    const std::string dir = Path("job") + "/";
    // Screen 1's background and help background from bank 0, maybe renamed from "none".
    const auto bankZero = [&](const std::string& name) {
        std::string text = ReadFile(dir + "DEMO.LCD");
        const auto replace = [&](const std::string& from, const std::string& to) {
            ASSERT_NE(text.find(from), std::string::npos) << from;
            text.replace(text.find(from), from.size(), to);
        };
        replace("$01;$02;$7FFFFFFF", "$00;$00;$7FFFFFFF");
        replace("($00;'none')", "($00;'" + name + "')");
        WriteFile("job/DEMO.LCD", text);
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string warnings;
    } const cases[] = {
        {"every file there", [] {}, ""},
        {"bank 0 none", [&] { bankZero("NONE"); }, ""},
        {"bank 0 missing", [&] { bankZero("chybi.bmp"); },
         dir + "chybi.bmp: warning: bitmap of bank 0 not found\n"},
        {"pixel format", [&] { WriteFile("job/pozadi.bmp", RefusedBmp(false)); },
         dir + "pozadi.bmp: warning: BMP musí být černobílá (monochrome)\n"},
        {"size", [&] { WriteFile("job/pozadi.bmp", RefusedBmp(true)); },
         dir + "pozadi.bmp: warning: Nedovolené rozměry BMP\n"},
        {"missing bitmap", [&] { std::filesystem::remove(dir + "pozadi.bmp"); },
         dir + "pozadi.bmp: warning: bitmap of bank 1 not found\n"},
        {"missing font", [&] { std::filesystem::remove(dir + "velky.fnt"); },
         dir + "velky.fnt: warning: font of bank 1 not found; the default font is drawn\n"},
        {"no default font", [&] { std::filesystem::remove(Path("panolcd.FNT")); },
         Path("panolcd.FNT") + ": warning: no default font; the texts of font bank 0 are not "
                               "drawn\n"},
        {"missing font, no default font",
         [&] {
             std::filesystem::remove(dir + "velky.fnt");
             std::filesystem::remove(Path("panolcd.FNT"));
         },
         dir + "velky.fnt: warning: font of bank 1 not found; the default font is drawn\n" +
             Path("panolcd.FNT") +
             ": warning: no default font; the texts of font bank 1 are not drawn\n" +
             Path("panolcd.FNT") +
             ": warning: no default font; the texts of font bank 0 are not drawn\n"},
    };
    // Each case starts from a fresh copy and the default font, so no damage carries over to the
    // next case.
    for (const Case& c : cases) {
        std::filesystem::remove_all(Path("job"));
        std::filesystem::copy(sample, Path("job"), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, Path("panolcd.FNT"),
                                   std::filesystem::copy_options::overwrite_existing);
        c.damage();
        const std::vector<std::string> render{"--render", dir + "DEMO.LCD", "--screen",
                                              "all",      "--format",       "bmp",
                                              "--out",    Path("out")};
        std::filesystem::remove_all(Path("out"));
        EXPECT_EQ(Run(render), 0) << c.name;
        EXPECT_EQ(err_.str(), c.warnings) << c.name;
        EXPECT_TRUE(std::filesystem::exists(Path("out/SCR_HLAVNI.bmp"))) << c.name;

        std::filesystem::remove_all(Path("out"));
        std::vector<std::string> strict = render;
        strict.push_back("--strict");
        // The warning count sets the --strict outcome. Any warning gives status 2, a summary line
        // after the warnings and no output directory; none gives 0.
        const auto count = std::count(c.warnings.begin(), c.warnings.end(), '\n');
        EXPECT_EQ(Run(strict), count == 0 ? 0 : 2) << c.name;
        const std::string stop = "panolcd: --strict: " + std::to_string(count) +
                                 (count == 1 ? " warning" : " warnings") + ", nothing written\n";
        EXPECT_EQ(err_.str(), count == 0 ? "" : c.warnings + stop) << c.name;
        EXPECT_EQ(std::filesystem::exists(Path("out")), count == 0) << c.name;
    }
}

// The contact sheet: each screen's terminal picture in its frame, in a row, captions under them.
TEST_F(Batch, TheContactSheetHoldsEveryScreen) {
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    ASSERT_EQ(
        Run({"--render", PANOLCD_SAMPLE_PROJECT, "--screen", "all", "--sheet", Path("sheet.png")}),
        0)
        << err_.str();
    const auto sheet = DecodePng(ReadBytes(Path("sheet.png")));
    ASSERT_TRUE(sheet);
    // An 8-pixel margin, then each screen's 240 pixels with a 1-pixel frame on each side and an
    // 8-pixel gap after it: 8 + 2 × 250 = 508.
    EXPECT_EQ(sheet->width, 8 + 2 * (240 + 2 + 8));
    const BmpImage screens[] = {Rendered({"--screen", "1"}), Rendered({"--screen", "2"})};
    const auto at = [&](int x, int y) {
        const auto& rgb =
            sheet->palette[sheet->pixels[static_cast<std::size_t>(y * sheet->width + x)]];
        // The sum of red, green and blue: 0 is black and 765 is white.
        return rgb[0] + rgb[1] + rgb[2];
    };
    int wrong = 0;
    for (int i = 0; i < 2; ++i) {
        // Screen 2 starts at 258, its pixels fill columns 259..498 and its frame stands at 258 and
        // 499.
        const int left = 8 + i * 250;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 240; ++x)
                wrong += (at(left + 1 + x, 9 + y) == 0) != screens[i].Ink(x, y);
        // The frame, then the caption's ink under it.
        EXPECT_LT(at(left, 8), 3 * 255) << i;
        EXPECT_LT(at(left + 241, 8 + 129), 3 * 255) << i;
        int caption = 0;
        // The caption is looked for below the bottom frame row (137), in the cell's left 120
        // columns.
        for (int y = 8 + 130; y < sheet->height; ++y)
            for (int x = left; x < left + 120; ++x)
                caption += at(x, y) == 0;
        EXPECT_GT(caption, 20) << i;
    }
    EXPECT_EQ(wrong, 0);

    // Nothing to draw, or no PNG to draw it in.
    const std::string empty = Job([] {
        // Deleting every screen leaves a project with nothing to put on the sheet.
        while (Screens().Count() > 0)
            Screens().AtDelete(0);
    });
    EXPECT_EQ(Run({"--render", empty, "--sheet", Path("none.png")}), 1);
    EXPECT_NE(err_.str().find("no screen to put on the contact sheet"), std::string::npos)
        << err_.str();
    EXPECT_EQ(Run({"--render", PANOLCD_SAMPLE_PROJECT, "--sheet", Path("none.bmp")}), 1);
    EXPECT_NE(err_.str().find("the contact sheet is written as .png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("none.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("none.bmp")));
}

// A text whose position is far beyond the LCD (a damaged record) is drawn at once at every zoom.
TEST_F(Batch, RenderOfAFarAwayTextEndsAtOnce) {
    const std::string job = Job([] {
        TDataBase& objects = *Screens().Record(0)->GetDBTidDataBase(kDBScreenObjects);
        for (int i = 0; i < objects.Count(); ++i) {
            const ObjectRecordView object(objects.Record(i)->RecData);
            // Every text object of screen 1 is moved to an x far beyond the LCD.
            if (object.Kind() == kObjText)
                object.SetX1(600000000);
        }
    });
    // The default font beside the program draws the sample's texts.
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    // Fails the test if the renders below take longer than 60 seconds.
    const Deadline deadline(std::chrono::seconds(60), "--render of a far away text");
    for (const char* zoom : {"1", "2", "4"}) {
        EXPECT_EQ(Run({"--render", job, "--screen", "all", "--zoom", zoom, "--out", Path("all")}),
                  0)
            << err_.str();
        EXPECT_EQ(ReadFile(Path("all/SCR_HLAVNI.png")).substr(0, 4), "\x89PNG") << zoom;
    }
    EXPECT_EQ(Run({"--render", job, "--screen", "1", "--out", Path("LCD.BMP")}), 0) << err_.str();
    EXPECT_TRUE(ReadBmpFile(Path("LCD.BMP")).ok);
}

// Screens whose names make one file name get their numbers added; where even that leaves two
// alike the command fails before it writes anything.
TEST_F(Batch, RenderOfAllScreensWritesOneFileForEachScreen) {
    const auto addScreen = [](std::uint8_t number, const std::string& symbol) {
        // Appends a screen record with the given number and symbol and no objects.
        auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
        ScreenRecordView(screen->RecData).SetScrNum(number);
        ScreenRecordView(screen->RecData).SetScrSymb(symbol);
        Screens().Insert(std::move(screen));
    };
    const std::string job = Job([&] {
        // A.B and A_B both make A_B, so each gets its number: A_B_7 and A_B_8. Č and Ř both become
        // '_', which gives _ERP_9 and _ERP_10. a.b differs only in letter case and is numbered
        // too. An empty symbol gives screen12.
        addScreen(7, "A.B");
        addScreen(8, "A_B");
        addScreen(9, Cz("ČERP"));
        addScreen(10, Cz("ŘERP"));
        addScreen(11, "a.b"); // alike but for letter case
        addScreen(12, "");
    });
    ASSERT_EQ(Run({"--render", job, "--screen", "all", "--out", Path("all")}), 0) << err_.str();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(Path("all")))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"A_B_7.png", "A_B_8.png", "SCR_HLAVNI.png",
                                                 "SCR_PREHLED.png", "_ERP_10.png", "_ERP_9.png",
                                                 "a_b_11.png", "screen12.png"}));

    const std::string clash = Job([&] {
        addScreen(7, "A.B");
        addScreen(8, "A_B");
        // A.B and A_B become A_B_7 and A_B_8, and this screen already makes A_B_7. The two alike
        // names make the run fail before any file or directory is made.
        addScreen(9, "A_B_7");
    });
    EXPECT_EQ(Run({"--render", clash, "--screen", "all", "--out", Path("clash")}), 1);
    EXPECT_NE(err_.str().find("A_B_7.png"), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(Path("clash")));
}

// An output is never the project or a file it names, and it is put in place as a new file.
TEST_F(Batch, RenderNeverReplacesTheProjectsFilesAndWritesANewFile) {
    const std::string job = Job([] {});
    // Both files stand beside JOB.LCD under the names of the sample's bitmap and font banks, so
    // the project finds them there.
    WriteFile("pozadi.bmp", "keep"); // the sample's bitmap bank 1
    WriteFile("velky.fnt", "keep");  // and its font bank 1
    std::filesystem::create_symlink(job, Path("link.png"));
    // hard.bmp is a second name for the font file.
    std::filesystem::create_hard_link(Path("velky.fnt"), Path("hard.bmp"));
    struct Case {
        const char* out;
        const char* named;
    } const refused[] = {
        {"pozadi.bmp", "pozadi.bmp"},
        {"POZADI.BMP", "pozadi.bmp"}, // the project finds its bitmap under any letter case
        {"link.png", "JOB.LCD"},
        {"hard.bmp", "velky.fnt"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Run({"--render", job, "--screen", "1", "--out", Path(c.out)}), 1) << c.out;
        // The failure ends what is said, after the warnings of the files "keep" stands for.
        const std::string err = err_.str();
        // Looking back from the second-to-last character finds the newline before the last line.
        // For "a\nb\n" it finds index 1 and gives "b\n".
        const std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
        EXPECT_EQ(last.rfind(Path(c.out) + ": ", 0), 0u) << err;
        EXPECT_NE(last.find(c.named), std::string::npos) << err;
    }
    EXPECT_EQ(ReadFile(Path("pozadi.bmp")), "keep");
    EXPECT_EQ(ReadFile(Path("velky.fnt")), "keep");
    // The refused upper-case name was not created as a new file either.
    EXPECT_FALSE(std::filesystem::exists(Path("POZADI.BMP")));
    EXPECT_TRUE(LoadProjectFile(job).ok);
    CloseProjectColl();

    // A picture replaced is a new file: another name of the old one keeps the old bytes, and no
    // safety copy is left beside it.
    WriteFile("old.png", "old");
    // shot.png is a second name for old.png. old.png keeping "old" shows that the render put a new
    // file under shot.png rather than writing into the shared one.
    std::filesystem::create_hard_link(Path("old.png"), Path("shot.png"));
    ASSERT_EQ(Run({"--render", job, "--screen", "1", "--out", Path("shot.png")}), 0) << err_.str();
    EXPECT_EQ(ReadFile(Path("shot.png")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(ReadFile(Path("old.png")), "old");
    EXPECT_FALSE(std::filesystem::exists(Path("shot.~NG")));
}

} // namespace
} // namespace panolcd::testing

namespace panolcd::testing {
namespace {

// Pictures of a test: a .png is a white square with a black left half.
std::optional<GreyImage> HalfBlack(const std::string& fileName, std::string& error) {
    // Any name not ending in .png fails with an error text. A .png name gives a 128 × 128 grey
    // picture with its left 64 columns black (0) and the rest white (255).
    if (!fileName.ends_with(".png")) {
        error = "unreadable " + fileName;
        return std::nullopt;
    }
    GreyImage picture{128, 128, std::vector<std::uint8_t>(128 * 128, 255)};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x)
            picture.levels[static_cast<std::size_t>(y * 128 + x)] = 0;
    return picture;
}

TEST_F(Batch, ImportImageWritesAnLcdBitmapOrSaysWhyNot) {
    // The current reader is kept and set back at the end, so later tests get it back.
    const PictureReader before = CurrentPictureReader();
    SetPictureReader(&HalfBlack);
    EXPECT_TRUE(IsBatchCommand({"--import-image"}));
    ASSERT_EQ(Run({"--import-image", Path("a.png"), Path("A.BMP"), "--crop"}), 0) << err_.str();
    const BmpReadResult cropped = ReadBmpFile(Path("A.BMP"));
    ASSERT_TRUE(cropped.ok) << cropped.error;
    EXPECT_EQ(cropped.image.width, 240);
    EXPECT_EQ(cropped.image.bitsPerPixel, 1);
    // Cropping keeps the black left edge at x = 0 and white at the right edge, x = 239.
    EXPECT_TRUE(cropped.image.Ink(0, 0));
    EXPECT_FALSE(cropped.image.Ink(239, 0));
    // Fitted whole: the square stands in the middle, its black half from x = 56 to 119.
    ASSERT_EQ(Run({"--import-image", Path("a.png"), Path("B.BMP"), "--threshold", "1"}), 0);
    const BmpReadResult fitted = ReadBmpFile(Path("B.BMP"));
    ASSERT_TRUE(fitted.ok);
    // 64 black columns of 128 rows: 8192 ink pixels.
    EXPECT_EQ(std::count(fitted.image.ink.begin(), fitted.image.ink.end(), 1), 64 * 128);
    EXPECT_FALSE(fitted.image.Ink(55, 0));
    EXPECT_TRUE(fitted.image.Ink(56, 0));
    EXPECT_TRUE(fitted.image.Ink(119, 127));
    EXPECT_FALSE(fitted.image.Ink(120, 0));

    // No output named, threshold 0, a threshold together with --dither, --zoom with nothing after
    // it, and a .gif the reader refuses.
    const std::vector<std::vector<std::string>> refused = {
        {"--import-image", Path("a.png")},
        {"--import-image", Path("a.png"), Path("C.BMP"), "--threshold", "0"},
        {"--import-image", Path("a.png"), Path("C.BMP"), "--threshold", "9", "--dither"},
        {"--import-image", Path("a.png"), Path("C.BMP"), "--zoom"},
        {"--import-image", Path("a.gif"), Path("C.BMP")},
    };
    for (const auto& args : refused) {
        EXPECT_EQ(Run(args), 1) << args.back();
        EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
    }
    // None of the refused runs writes the output.
    EXPECT_FALSE(std::filesystem::exists(Path("C.BMP")));
    SetPictureReader(before);
}

} // namespace
} // namespace panolcd::testing
