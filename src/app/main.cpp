// The program's entry. What needs no window runs here, without Qt's libraries loaded: the
// version, the usage and the batch commands. Everything else (the window, Qt's own options, a
// picture import) goes to the window program, which takes this process's place.

#include "app/batch.h"
#include "app/processcontext.h"
#include "app/startup.h"
#include "app/windowprogram.h"
#include "common/programtitle.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The text --help prints to standard output as it stands. It is printed only when --help is the
// first argument, and it is plain ASCII apart from nothing, so no conversion of the arguments'
// encoding touches it.
constexpr const char* kUsage =
    "Usage: panolcd [PROFILE | PROJECT.LCD | PROGRAM.PRG]\n"
    "       panolcd --generate PROJECT.LCD\n"
    "       panolcd --convert IN.LCD OUT.LCD\n"
    "       panolcd --render PROJECT.LCD --screen ID|all [--zoom 1|2|4] [--help-screen]\n"
    "               [--layers LIST] [--case LAYER=VARIANT]... [--terminal]\n"
    "               [--format png|bmp] [--strict] --out FILE|DIR | --sheet SHEET.png\n"
    "       panolcd --render PROJECT.LCD --list\n"
    "       panolcd --import-image PICTURE OUT.BMP [--threshold N | --dither] [--crop]\n"
    "       panolcd --recover-list\n"
    "       panolcd --version | --help\n"
    "\n"
    "PROFILE selects the settings file: its name with the extension .INI\n"
    "(in the settings folder when it has no directory). Without it panolcd.INI\n"
    "in the settings folder is used: beside the program in a build folder;\n"
    "installed, $XDG_CONFIG_HOME/panolcd (~/.config/panolcd), made from the\n"
    "installed default at the first start. A project or program that exists\n"
    "and has no settings file of its own name (found as a profile would be)\n"
    "opens with the default settings.\n"
    "\n"
    "Batch commands run without a window and without a settings file; they read\n"
    "the program's description panolcd.APP (and --render its font panolcd.FNT):\n"
    "  --generate PROJECT.LCD    writes PROJECT.PRI and PROJECT.T10 beside the project\n"
    "                            (previous versions are kept as .~RI and .~10;\n"
    "                            SOURCE_DATE_EPOCH fixes the generation time)\n"
    "  --convert IN.LCD OUT.LCD  reads the project file IN and writes it as OUT\n"
    "                            (an existing OUT is kept as OUT.~CD)\n"
    "  --render PROJECT.LCD      draws the screen ID (its number or symbol) into FILE:\n"
    "                            .png as the designer shows it, .bmp as the terminal shows\n"
    "                            it (so the .png too with --terminal), both at --zoom;\n"
    "                            --screen all writes SYMBOL.png (--format bmp: .bmp) for\n"
    "                            every screen into DIR, SYMBOL_help.png with --help-screen;\n"
    "                            --layers 0,1,2 shows those layers (default: the screen's);\n"
    "                            --case 3=ELSE or --case STAV=2 shows the variant ELSE, or\n"
    "                            the second, of the case construct of layer 3 or variable\n"
    "                            STAV (repeatable; default: the screen's, else the first);\n"
    "                            --sheet SHEET.png draws the screens as the terminal shows\n"
    "                            them side by side with their numbers and symbols;\n"
    "                            --list prints each screen's number, symbol and name;\n"
    "                            a bitmap refused or missing, a font missing, no default\n"
    "                            font: a line FILE: warning: ... on standard error, and\n"
    "                            with --strict exit status 2 and nothing written\n"
    "  --import-image PICTURE    makes an LCD bitmap (one-bit BMP, 240 x 128) of a PNG,\n"
    "                            JPEG, GIF or BMP: fitted whole, or --crop to fill the LCD;\n"
    "                            ink below --threshold N (default 128) or --dither\n"
    "  --recover-list            prints the recovery copies of unsaved work (time, size,\n"
    "                            document) kept in $XDG_STATE_HOME/panolcd/recovery\n"
    "                            (~/.local/state/panolcd/recovery)\n"
    "Exit status 0 on success (warnings too); 1 with one line on standard error on\n"
    "failure; 2 when --render --strict found a warning.\n"
    "\n"
    "PANOLCD_NO_DIALOGS set in the environment suppresses message boxes, file\n"
    "dialogs and record dialogs, for unattended runs.\n";

} // namespace

// The order matters: the two answers that need nothing (version, usage) come first, then the
// choice between the window program and a batch run. Only a batch run resets and releases the
// context here.
int main(int argc, char** argv) {
    using namespace panolcd;
    // The arguments the user typed, without the program name: args[0] is the first of them, the
    // one batch.h's checks look at.
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    // Only an exact first argument counts, so "panolcd X.LCD --version" is not caught here and
    // goes on like any other argument list. The empty test keeps args[0] in range when no argument
    // was given.
    if (!args.empty() && args[0] == "--version") {
        std::cout << kProgramTitle << ' ' << kProgramVersion << '\n';
        return EXIT_SUCCESS;
    }
    // The same rule as --version: only as the first argument, and answered before anything else is
    // looked at.
    if (!args.empty() && args[0] == "--help") {
        std::cout << kUsage;
        return EXIT_SUCCESS;
    }
    // Worked out from argv[0] only after the two early answers, which do not need it. Both the
    // window program and the batch run get it, the batch run to find the description beside the
    // program.
    const std::string programPath = ProgramPath(argv[0]);
    // A batch command that reads pictures needs a picture reader set, and none is set on this
    // path, so it goes to the window program just as a plain start does. Every other batch command
    // stays here.
    if (!IsBatchCommand(args) || NeedsPictureReader(args))
        return RunWindowProgram(programPath, argv, std::cerr);
    // Reset just before the batch command and released right after it; the window-program path has
    // returned before either.
    ResetContext();
    // The four-argument form: printed lists (the screens of --render --list, the copies of
    // --recover-list) go to standard output, and messages go to standard error. Its answer becomes
    // the exit status as it is: 0, 1 or 2.
    const int status = RunBatchCommand(programPath, args, std::cout, std::cerr);
    ReleaseContext();
    // Returned only after the release, which is why the status is kept in a local first.
    return status;
}
