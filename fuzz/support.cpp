/*
 * Sets up what every fuzz target shares. ScratchDir makes one folder per process on first use,
 * fills it with copies of the sample's fonts and pictures, and removes it at exit. FreshContext
 * rebuilds the process context for each input: it registers the stream classes, installs a user
 * port that answers messages headlessly while counting them, and loads the application
 * description. Fail prints its message as UTF-8 and aborts.
 */
#include "support.h"

#include "app/processcontext.h"
#include "app/startup.h"
#include "common/cp1250.h"
#include "framework/environment/envcontext.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace panolcd::fuzz {
namespace {

// The folder name carries the process id, so fuzzer processes running side by side each write
// their own scratch files.
std::string MakeScratchDir() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("panolcd-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The render target's projects name the sample's fonts and pictures by bare file names.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PANOLCD_FUZZ_SAMPLE_DIR, ec)) {
        const std::string ext = entry.path().extension().string();
        // The extension comparison is case-sensitive: only files ending in lowercase ".fnt" or
        // ".bmp" are copied, and a failed copy is ignored through ec.
        if (ext == ".fnt" || ext == ".bmp")
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
    // Registered once, because ScratchDir's static calls MakeScratchDir only on first use.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(ScratchDir(), ignored);
    });
    // The trailing separator lets callers append a bare file name, as ScratchFile does.
    return dir.string() + "/";
}

// Set to zero by FreshContext and raised by each ShowMessage of CountingUserPort.
int shown = 0;

// Answers as without a user interface, and counts.
class CountingUserPort final : public UserPort {
public:
    void Beep() override {}
    MsgResult ShowMessage(MsgKind kind, MsgButtons buttons, MsgDefault defaultButton,
                          const std::string& caption, const std::string& text) override {
        ++shown;
        // The answer comes from HeadlessUserPort; this class only adds the count.
        return headless_.ShowMessage(kind, buttons, defaultButton, caption, text);
    }
    void RequestAppClose() override {}

private:
    HeadlessUserPort headless_;
};

} // namespace

int MessagesShown() {
    return shown;
}

const std::string& ScratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const dir = new std::string(MakeScratchDir());
    return *dir;
}

void FreshContext() {
    ResetContext();
    RegisterStreamClasses();
    EnvCtx().useClipboard = false;
    EnvCtx().user = std::make_unique<CountingUserPort>();
    // The count is cleared before the description loads, so messages shown while loading it still
    // count for this input.
    shown = 0;
    try {
        EnvCtx().app.LoadAppData(PANOLCD_FUZZ_APP_FILE);
    } catch (const std::exception& e) {
        Fail(std::string("the description " PANOLCD_FUZZ_APP_FILE " does not load: ") + e.what());
    }
}

std::string ScratchFile(std::string_view name, std::string_view bytes) {
    const std::string path = ScratchDir() + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A single check after the write catches both a file that did not open and a write that
    // failed.
    if (!out)
        Fail("cannot write the scratch file " + path);
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void Fail(const std::string& what) {
    // The message is taken as CP1250 text and converted before printing.
    std::fprintf(stderr, "fuzz target: %s\n", Cp1250ToUtf8(what).c_str());
    std::abort();
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace panolcd::fuzz
