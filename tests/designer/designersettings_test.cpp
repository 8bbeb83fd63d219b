// The designer's settings entry: the grid read, clamped to 1..32 and written back.

#include "designer/designersettings.h"

#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "support/test_context.h"

namespace panolcd::testing {
namespace {

// Each case writes a fresh settings file whose read and write sections are both Main, then reads
// and writes the designer entry through it.
class DesignerSettings : public ContextTest {
protected:
    // The given lines follow the [Main] header, and the environment's settings are pointed at that
    // file and section, so the entry is read from it and written back to it.
    void UseIni(const std::string& lines) {
        const auto ini = WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\n"
                                                  "WR_SECTION=Main\r\n[Main]\r\n" +
                                                      lines);
        EnvCtx().settings.iniFile = FromFsPath(ini);
        EnvCtx().settings.readSection = "Main";
        EnvCtx().settings.writeSection = "Main";
    }
    std::string IniText() const { return ReadFile(TempDir() / "panolcd.INI"); }
};

TEST_F(DesignerSettings, TheGridIsReadClampedAndWrittenBack) {
    struct Case {
        const char* entry;
        bool error;
        int step;
        bool on;
        const char* written;
    };
    // Steps below 1 become 1 and above 32 become 32, any nonzero GON is on, an unreadable step
    // reports an error and keeps 8, and a missing entry gives 8 and off.
    const Case cases[] = {
        {"DESIGNER= UPD=1 GRD=4 GON=1", false, 4, true, "DESIGNER= UPD=1 GRD=4 GON=1\r\n"},
        {"DESIGNER= GRD=0 GON=0", false, 1, false, "DESIGNER= UPD=1 GRD=1 GON=0\r\n"},
        {"DESIGNER= GRD=500", false, 32, false, "DESIGNER= UPD=1 GRD=32 GON=0\r\n"},
        {"DESIGNER= GRD=-7 GON=5", false, 1, true, "DESIGNER= UPD=1 GRD=1 GON=1\r\n"},
        {"DESIGNER= GRD=x", true, 8, false, "DESIGNER= UPD=1 GRD=8 GON=0\r\n"},
        // A settings file from before the entry: the defaults, written at exit.
        {"APP= UPD=1", false, 8, false, "DESIGNER= UPD=1 GRD=8 GON=0\r\n"},
        {"DESIGNER= UPD=0 GRD=16", false, 16, false, nullptr}, // never written
    };
    for (const Case& c : cases) {
        UseIni(std::string(c.entry) + "\r\n");
        TDesignerNameObject settings;
        EXPECT_EQ(settings.ReadEntry(), c.error) << c.entry;
        EXPECT_EQ(settings.GRD, c.step) << c.entry;
        EXPECT_EQ(settings.GON, c.on) << c.entry;
        // An entry read with UPD=0 leaves the file byte for byte as UseIni wrote it; every other
        // case must find the entry written with UPD=1 and the clamped values.
        settings.WriteParamToINI();
        if (c.written != nullptr)
            EXPECT_NE(IniText().find(c.written), std::string::npos) << IniText();
        else
            EXPECT_EQ(IniText(), std::string("[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n"
                                             "[Main]\r\n") +
                                     c.entry + "\r\n");
    }
}

} // namespace
} // namespace panolcd::testing
