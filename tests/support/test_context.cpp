/*
 * Test fixtures start every test from a freshly reset global context. They install a FakeUserPort
 * and a FixedClock the test can reach, create a private temporary folder and point XDG_STATE_HOME
 * inside it. TearDown unsets the variable, deletes the folder and resets the context again.
 * DescriptionTest adds the stream classes and the generated app data on top of this, and closes
 * the project collection before the base teardown.
 */
#include "support/test_context.h"

#include "app/processcontext.h"
#include "app/startup.h"
#include "common/cp1250.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace panolcd::testing {
namespace {

// Code that runs before a test sets its context up (static objects, plain TESTs) finds one too.
[[maybe_unused]] const bool kContextAtStart = (ResetContext(), true);

} // namespace

MsgResult FakeUserPort::ShowMessage(MsgKind kind, MsgButtons buttons, MsgDefault defaultButton,
                                    const std::string& caption, const std::string& text) {
    shown.push_back({kind, buttons, defaultButton, caption, text});
    // Every message is recorded; queued answers are replayed in order, and Ok is returned once the
    // queue is empty.
    if (answers.empty())
        return MsgResult::Ok;
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
}

void ContextTest::SetUp() {
    ResetContext();
    auto user = std::make_unique<FakeUserPort>();
    // The raw pointer is taken before ownership moves into the context, and it stays valid until
    // the next ResetContext.
    user_ = user.get();
    EnvCtx().user = std::move(user);
    auto clock = std::make_unique<FixedClock>();
    clock_ = clock.get();
    EnvCtx().clock = std::move(clock);

    std::random_device seed;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random suffix keeps folders apart when the same test runs again or in parallel; '/' and
    // '*' are replaced so the name stays a single path component.
    std::string name = "panolcd-" + std::string(info->test_suite_name()) + "-" + info->name() +
                       "-" + std::to_string(seed());
    for (char& c : name) {
        if (c == '/' || c == '*')
            c = '_';
    }
    tempDir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(tempDir_);
    // Recovery copies a test makes stay in its own folder, never among the user's.
    ::setenv("XDG_STATE_HOME", (tempDir_ / "state").c_str(), 1);
}

void ContextTest::TearDown() {
    ::unsetenv("XDG_STATE_HOME");
    // The error_code form keeps a failed removal from throwing during teardown.
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
    ResetContext();
}

std::filesystem::path ContextTest::WriteFile(const std::string& name,
                                             const std::string& bytes) const {
    const auto path = tempDir_ / name;
    // Parent folders are created so names with subfolders, such as
    // state/panolcd/recovery/garbage.info, can be written.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string ContextTest::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void DescriptionTest::SetUp() {
    ContextTest::SetUp();
    RegisterStreamClasses();
    EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
}

void DescriptionTest::TearDown() {
    // Projects are closed while the context still exists, since the base TearDown resets it.
    CloseProjectColl();
    ContextTest::TearDown();
}

std::string Cz(const char* utf8) {
    return Utf8ToCp1250(utf8);
}

} // namespace panolcd::testing
