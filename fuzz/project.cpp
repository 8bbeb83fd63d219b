// The project file (*.LCD): any bytes load or are refused with a message and no project left
// open; a project that loads saves, and what it saves loads and saves again to the same bytes.

#include "support.h"

#include "framework/records/database.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"

using namespace panolcd;
using namespace panolcd::fuzz;

namespace {

std::string SaveOpenProject(const std::string& name) {
    TDataBase* root = OpenProject();
    if (root == nullptr)
        Fail("a loaded project is not open");
    const std::string file = ScratchDir() + name;
    const ProjectFileResult saved = SaveProjectFile(*root, file);
    if (!saved.ok)
        Fail("a loaded project does not save: " + saved.Text());
    return ReadWholeFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    const ProjectFileResult loaded = LoadProjectFile(ScratchFile("INPUT.LCD", AsText(data, size)));
    if (!loaded.ok) {
        if (loaded.message.empty())
            Fail("a refused project has no message");
        if (OpenProject() != nullptr)
            Fail("a refused project stays open");
        return 0;
    }
    const std::string first = SaveOpenProject("FIRST.LCD");
    const ProjectFileResult again = LoadProjectFile(ScratchDir() + "FIRST.LCD");
    if (!again.ok)
        Fail("a saved project does not load: " + again.Text());
    if (SaveOpenProject("SECOND.LCD") != first)
        Fail("the second save differs from the first");
    CloseProjectColl();
    return 0;
}
