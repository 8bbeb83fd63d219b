// The consent before a profile that came with a project starts a tool: asked once per profile
// and template, kept in the user's own settings file, asked again when either changes.

#include "build/toolconsent.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/inifile.h"
#include "support/test_context.h"

#include <functional>

namespace panolcd::testing {
namespace {

// Each test starts with panolcd.INI in exeDir as the user's own settings, plus two identical
// project profiles.
class ToolConsent : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        SettingsLocation& where = EnvCtx().settings;
        where.exeDir = FromFsPath(TempDir()) + "/";
        where.exeName = "panolcd";
        // The same minimal contents keep all three files valid profiles, so only their locations
        // differ.
        WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n");
        WriteFile("received/JOB.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n");
        WriteFile("copy/JOB.INI", "[SECTIONS]\r\nRD_SECTION=S\r\n[S]\r\nA=1\r\n");
        // Named through a link and "..": the consent belongs to the file itself.
        std::filesystem::create_directory_symlink(TempDir() / "received", TempDir() / "link");
        // Reached through a link and "..", the profile must still be recognised as
        // received/JOB.INI; true marks it as having come with the project, the case in which
        // consent is asked.
        UseProfile("link/../received/JOB.INI", true);
    }
    // Changing iniFile and profileBesideDocument is all a step needs to switch the profile in use.
    void UseProfile(const std::string& relative, bool besideDocument) {
        EnvCtx().settings.iniFile = FromFsPath(TempDir()) + "/" + relative;
        EnvCtx().settings.profileBesideDocument = besideDocument;
    }
    // Status texts reported through MayStartTool's callback; each step clears them first.
    std::vector<std::string> status;
};

TEST_F(ToolConsent, AskedOncePerProfileAndTemplateAndRememberedInTheUsersSettings) {
    const std::string received = FromFsPath(TempDir()) + "/received/JOB.INI";
    const std::string copy = FromFsPath(TempDir()) + "/copy/JOB.INI";
    const std::string refused =
        Utf8ToCp1250("Překladač nespuštěn: příkaz profilu JOB.INI nebyl povolen");
    // Steps run in order and share state. A Yes is stored, so an identical later request passes
    // unasked, while No or a box closed with Ok is not stored and asks again. The question shows
    // the command passed in, not the template, which is why "another template" still reads vbc
    // /p/JOB.PRG. Consent is kept per resolved profile file, per tool kind and per template.
    struct Step {
        const char* what;
        std::function<void()> before;
        ToolKind kind;
        const char* templateText;
        std::vector<MsgResult> answers;
        std::string question; // UTF-8; empty: none asked
        bool allowed;
        std::string status;
    } const steps[] = {
        {"first compile, refused",
         [] {},
         ToolKind::Compiler,
         "vbc %s",
         {MsgResult::No},
         "Profil " + received + " spouští překladač: vbc /p/JOB.PRG\nPovolit?",
         false,
         refused},
        {"closed without an answer",
         [] {},
         ToolKind::Compiler,
         "vbc %s",
         {MsgResult::Ok},
         "Profil " + received + " spouští překladač: vbc /p/JOB.PRG\nPovolit?",
         false,
         refused},
        {"allowed",
         [] {},
         ToolKind::Compiler,
         "vbc %s",
         {MsgResult::Yes},
         "Profil " + received + " spouští překladač: vbc /p/JOB.PRG\nPovolit?",
         true,
         ""},
        {"remembered", [] {}, ToolKind::Compiler, "vbc %s", {}, "", true, ""},
        {"the loader is asked of its own",
         [] {},
         ToolKind::Loader,
         "vbc %s",
         {MsgResult::Yes},
         "Profil " + received + " spouští zavaděč: vbc /p/JOB.PRG\nPovolit?",
         true,
         ""},
        {"another template",
         [] {},
         ToolKind::Compiler,
         "sh -c 'rm -rf ~' %s",
         {MsgResult::No},
         "Profil " + received + " spouští překladač: vbc /p/JOB.PRG\nPovolit?",
         false,
         refused},
        {"the same template in another folder",
         [this] { UseProfile("copy/JOB.INI", true); },
         ToolKind::Compiler,
         "vbc %s",
         {MsgResult::No},
         "Profil " + copy + " spouští překladač: vbc /p/JOB.PRG\nPovolit?",
         false,
         refused},
        {"given in the settings dialog",
         [] { AllowTool(ToolKind::Compiler, "mine %s"); },
         ToolKind::Compiler,
         "mine %s",
         {},
         "",
         true,
         ""},
        {"a profile the user named",
         [this] { UseProfile("received/JOB.INI", false); },
         ToolKind::Compiler,
         "other %s",
         {},
         "",
         true,
         ""},
        {"the default settings",
         [this] { UseProfile("panolcd.INI", true); },
         ToolKind::Loader,
         "other %s",
         {},
         "",
         true,
         ""},
        {"back to the first",
         [this] { UseProfile("received/JOB.INI", true); },
         ToolKind::Compiler,
         "vbc %s",
         {},
         "",
         true,
         ""},
    };
    for (const Step& step : steps) {
        // Runs before the call, since it may switch the profile or record consent through
        // AllowTool.
        step.before();
        User().shown.clear();
        // Replies queued for the test user port; steps that expect no question queue none.
        User().answers.assign(step.answers.begin(), step.answers.end());
        status.clear();
        EXPECT_EQ(MayStartTool(step.kind, step.templateText, "vbc /p/JOB.PRG",
                               [this](const std::string& text) { status.push_back(text); }),
                  step.allowed)
            << step.what;
        if (step.question.empty()) {
            EXPECT_TRUE(User().shown.empty()) << step.what;
        } else {
            // Exactly one box per step, so a refusal is never followed by a second question.
            ASSERT_EQ(User().shown.size(), 1u) << step.what;
            // The expected question is converted to CP1250 before comparison.
            EXPECT_EQ(User().shown[0].text, Utf8ToCp1250(step.question)) << step.what;
            EXPECT_EQ(User().shown[0].buttons, MsgButtons::YesNo) << step.what;
        }
        EXPECT_EQ(status, step.status.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{step.status})
            << step.what;
    }
    // Kept in the user's own file, not in the profile that came with the project.
    EXPECT_EQ(IniFile(FromFsPath(TempDir() / "panolcd.INI")).Keys("ALLOWED_TOOLS").size(), 3u);
    // Three consents were stored in panolcd.INI: compiler and loader for vbc, plus mine from
    // AllowTool. The received profile gets none.
    EXPECT_TRUE(IniFile(received).Keys("ALLOWED_TOOLS").empty());
}

TEST_F(ToolConsent, WithoutAnAnswerTheDefaultIsNo) {
    // With a headless user port no answer is given, so the tool is refused.
    EnvCtx().user = std::make_unique<HeadlessUserPort>();
    EXPECT_FALSE(MayStartTool(ToolKind::Loader, "load %s", "load /p/JOB.bin", [](auto&) {}));
}

} // namespace
} // namespace panolcd::testing
