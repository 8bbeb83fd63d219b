// The compiler's result file: any lines give a report or an error text, never a fault.

#include "support.h"

#include "build/compileresult.h"

#include <sstream>

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Split as the build commands read the file.
    std::istringstream in{std::string(AsText(data, size))};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string error;
    const std::optional<CompilerReport> report = ParseCompilerReport(lines, "VBC.ERR", error);
    if (!report) {
        if (error.empty())
            Fail("a refused result has no error text");
        return 0;
    }
    if (report->text.size() > 254)
        Fail("the compiler's text is longer than 254 characters");
    if (CompileStatusText(*report).empty())
        Fail("a report has no status text");
    for (const std::string& line : lines)
        Unquote(line);
    return 0;
}
