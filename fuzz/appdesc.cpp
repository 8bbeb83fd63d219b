// The application description (*.APP), an object stream: any bytes load or fail with a message.

#include "support.h"

#include "app/processcontext.h"
#include "app/startup.h"
#include "framework/environment/envcontext.h"

#include <exception>

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetContext();
    RegisterStreamClasses();
    const std::string file = ScratchFile("INPUT.APP", AsText(data, size));
    try {
        EnvCtx().app.LoadAppData(file);
    } catch (const std::exception& e) {
        if (std::string_view(e.what()).empty())
            Fail("a refused description has no message");
    }
    ResetContext();
    return 0;
}
