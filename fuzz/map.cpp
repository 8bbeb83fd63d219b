// The register map file (CSV): any bytes give a map or are refused, the user told why.

#include "support.h"

#include "framework/records/database.h"
#include "project/registermap.h"

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    const std::unique_ptr<TDataBase> map =
        ReadMapFile(ScratchFile("INPUT.MAP", AsText(data, size)));
    if (map == nullptr && MessagesShown() == 0)
        Fail("a refused map file is refused without a message");
    return 0;
}
