// Feeds files to a fuzz target without libFuzzer: every file named, and every file in the
// folders named (a folder that does not exist holds nothing). A fault aborts through the
// sanitizers; an input slower than the fuzzer's time limit fails too.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        std::error_code ec;
        if (fs::is_directory(named, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(named, ec)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else if (fs::exists(named, ec)) {
            inputs.push_back(named);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    // Sanitizer builds run several times slower than the fuzzer's build.
    constexpr auto kLimit = std::chrono::seconds(5);
    int slow = 0;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", input.c_str());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (std::chrono::steady_clock::now() - start > kLimit) {
            std::fprintf(stderr, "  took longer than %lld s\n",
                         static_cast<long long>(kLimit.count()));
            ++slow;
        }
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return slow == 0 ? 0 : 1;
}
