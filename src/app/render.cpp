/*
 * Draws a project's screens into files from the command line. RenderCommand parses the arguments
 * into RenderOptions, loads the project, and then either lists the screens or hands over to
 * Render. Render gathers the records of every screen database and keeps either the one screen
 * asked for or all of them. It names an output file for each, then prepares every screen's scene
 * and layers before writing anything, so a bad case choice, a name clash or a refused output fails
 * with no file touched. During Render, the project context's fileNotice callback prints each
 * distinct warning once and counts it.
 */
#include "app/render.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "designer/fonttext.h"
#include "designer/pictureoutput.h"
#include "designer/screenimage.h"
#include "designer/terminalview.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

namespace panolcd {
namespace {

struct RenderOptions {
    std::string project;
    std::string screen; // number, symbol or "all"
    int zoom = 1;
    bool helpScreen = false;
    std::optional<std::uint32_t> layers;
    std::string out;
    bool terminal = false;         // PNGs as the terminal shows the screen
    std::vector<CaseChoice> cases; // the case variants shown
    std::string format;            // of --screen all: ".png" or ".bmp"
    bool list = false;
    std::string sheet;
    bool strict = false; // a warning fails the command before anything is written
};

// Exit status of a command --strict stopped.
constexpr int kExitWarnings = 2;

// The whole text must be an integer, so "2x" fails because `end` stops short; an empty text fails
// through `ec`.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "0,1,2,5": the layers shown.
std::optional<std::uint32_t> LayerSet(std::string_view list) {
    // Each listed layer sets its own bit, so "0,1,2,5" gives 1+2+4+32 = 39. An empty list gives 0,
    // and an empty item such as in "1,,2" fails.
    std::uint32_t set = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const auto layer = Number(list.substr(0, comma));
        // The range 0..31 keeps the shift inside the 32-bit mask.
        if (!layer || *layer < 0 || *layer > 31)
            return std::nullopt;
        set |= std::uint32_t{1} << *layer;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return set;
}

// The failure when the arguments do not make a command.
std::optional<std::string> Parse(const std::vector<std::string>& args, RenderOptions& o) {
    // An option that takes a value matches only when another argument follows it. A trailing
    // "--zoom" therefore falls through to "unexpected argument". The first argument not starting
    // with "--" is the project, and any second one is unexpected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--screen" && hasValue) {
            o.screen = args[++i];
        } else if (arg == "--zoom" && hasValue) {
            const auto zoom = Number(args[++i]);
            if (!zoom || (*zoom != 1 && *zoom != 2 && *zoom != 4))
                return "--zoom takes 1, 2 or 4";
            o.zoom = *zoom;
        } else if (arg == "--help-screen") {
            o.helpScreen = true;
        } else if (arg == "--layers" && hasValue) {
            o.layers = LayerSet(args[++i]);
            if (!o.layers)
                return "--layers takes layer numbers 0..31 separated by commas";
        } else if (arg == "--out" && hasValue) {
            o.out = args[++i];
        } else if (arg == "--terminal") {
            o.terminal = true;
        } else if (arg == "--case" && hasValue) {
            CaseChoice choice;
            if (auto failure = ParseCaseChoice(args[++i], choice))
                return failure;
            o.cases.push_back(std::move(choice));
        } else if (arg == "--format" && hasValue) {
            const std::string format = AsciiUpper(args[++i]);
            if (format != "PNG" && format != "BMP")
                return "--format takes png or bmp";
            o.format = format == "PNG" ? ".png" : ".bmp";
        } else if (arg == "--list") {
            o.list = true;
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "--sheet" && hasValue) {
            o.sheet = args[++i];
            if (AsciiUpper(ExtractFileExt(o.sheet)) != ".PNG")
                return o.sheet + ": the contact sheet is written as .png";
        } else if (o.project.empty() && !arg.starts_with("--")) {
            o.project = arg;
        } else {
            return "unexpected argument " + arg;
        }
    }
    if (o.list) {
        // --list allows exactly two arguments: the project and --list itself.
        if (o.project.empty() || args.size() != 2)
            return "--render --list needs PROJECT.LCD and nothing else";
        return std::nullopt;
    }
    // A contact sheet alone implies every screen.
    if (!o.sheet.empty() && o.screen.empty())
        o.screen = "all";
    if (o.project.empty() || o.screen.empty() || (o.out.empty() && o.sheet.empty()))
        return "--render needs PROJECT.LCD --screen ID|all --out FILE|DIR (or --sheet FILE.png)";
    // For one screen the file's own extension decides the format, so --format is only checked
    // against it. With --screen all, --format names the files instead.
    if (!o.format.empty() && o.screen != "all" && !o.out.empty() &&
        AsciiUpper(ExtractFileExt(o.out)) != AsciiUpper(o.format))
        return "--format " + o.format.substr(1) + " does not match " + o.out;
    return std::nullopt;
}

// A rendered picture is made again from its project at any time: no safety copy beside it.
constexpr bool kRenderSafetyCopy = false;

// Pairs a screen record with the path its picture is written to.
struct Output {
    TDBRecordObj* screen;
    std::string file;
};

// One file in `dir` for each screen, named by ScreenFileStem; screens whose names would be alike
// (letter case does not tell files apart everywhere) get their numbers added. The failure when
// two are still alike.
std::optional<std::string> NameOutputs(const std::vector<TDBRecordObj*>& screens,
                                       const RenderOptions& o, std::vector<Output>& outputs) {
    const std::string& dir = o.out;
    // Help screens beside the screens in one folder.
    const std::string ext = (o.helpScreen ? "_help" : "") + (o.format.empty() ? ".png" : o.format);
    std::vector<std::string> stems;
    for (TDBRecordObj* screen : screens)
        stems.push_back(ScreenFileStem(ScreenRecordView(screen->RecData)));
    // True when another stem equals stem `i` ignoring letter case. Stems "Menu" and "MENU" of
    // screens 3 and 7 become "Menu_3" and "MENU_7".
    const auto shared = [&](std::size_t i) {
        return std::count_if(stems.begin(), stems.end(), [&](const std::string& other) {
                   return SameTextAscii(other, stems[i]);
               }) > 1;
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenRecordView view(screens[i]->RecData);
        names.push_back(shared(i) ? stems[i] + "_" + std::to_string(view.ScrNum()) : stems[i]);
    }
    const std::string folder = EndsWithSeparator(dir) ? dir : AppendSeparator(dir);
    // A numbered name can still equal another screen's plain stem, such as "Menu_3" itself. So
    // every final name is compared with each earlier one, and the first clash is the failure.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (SameTextAscii(names[i], names[j]))
                return folder + names[i] + ext +
                       Utf8ToCp1250(": do jednoho souboru by se zapsaly obrazovky ") +
                       std::to_string(ScreenRecordView(screens[j]->RecData).ScrNum()) + " a " +
                       std::to_string(ScreenRecordView(screens[i]->RecData).ScrNum());
        }
        outputs.push_back({screens[i], folder + names[i] + ext});
    }
    return std::nullopt;
}

// A screen ready to draw: its scene in the help mode asked for, and the layers the designer's
// view and the terminal's show with the case variants asked for.
struct Drawn {
    std::unique_ptr<ScreenScene> scene;
    std::uint32_t designerLayers = 0;
    std::uint32_t terminalLayers = 0;
};

std::string ChoiceText(const CaseChoice& choice) {
    return "--case " + choice.construct + "=" + choice.variant;
}

// The screen loaded and its layers decided; marks in `found` the case choices it has a construct
// for. The failure when a construct it has lacks the variant asked for.
std::optional<std::string> Prepare(TDBRecordObj& screen, const RenderOptions& o,
                                   std::vector<bool>& found, Drawn& drawn) {
    // The scene is drawn at the chosen zoom.
    drawn.scene = std::make_unique<ScreenScene>(o.zoom);
    ScreenScene& scene = *drawn.scene;
    scene.Load(screen);
    // `saved` is the layer set the screen was loaded with; it is the base when no --layers is
    // given.
    const std::uint32_t saved = scene.Layers();
    scene.SetLayers(saved, o.helpScreen);
    const std::vector<CaseConstruct> constructs = CaseConstructs(scene);
    std::uint32_t chosen = 0;
    std::uint32_t replaced = 0; // the case layers of the constructs a choice names
    for (std::size_t i = 0; i < o.cases.size(); ++i) {
        const int at = FindConstruct(constructs, o.cases[i]);
        // A choice whose construct is not on this screen is skipped. The command fails later only
        // if no screen had it.
        if (at < 0)
            continue;
        found[i] = true;
        const CaseConstruct& construct = constructs[static_cast<std::size_t>(at)];
        const int variant = FindVariant(construct, o.cases[i]);
        if (variant < 0)
            return o.project + ": " + ChoiceText(o.cases[i]) + ": case " + construct.variable +
                   " of screen " + std::to_string(ScreenRecordView(screen.RecData).ScrNum()) +
                   " has no variant " + o.cases[i].variant;
        // A later choice of the same construct takes the place of an earlier one.
        std::uint32_t layers = 0;
        // All layers of the construct's variants: for variants on layers 3 and 4, `layers` is
        // 0x18.
        for (const CaseVariant& each : construct.variants)
            layers |= std::uint32_t{1} << each.layer;
        replaced |= layers;
        // The construct's layers are cleared from `chosen` and the picked variant's layer set.
        // Choosing layer 4 gives 0x10, and a later choice of layer 3 for the same construct turns
        // it into 0x08.
        chosen = (chosen & ~layers) |
                 std::uint32_t{1} << construct.variants[static_cast<std::size_t>(variant)].layer;
    }
    // Every variant layer of a named construct is dropped and only the chosen one kept. With
    // `saved` 0x0F and layer 4 chosen: (0x0F & ~0x18) | 0x10 = 0x17.
    drawn.designerLayers = (o.layers.value_or(saved) & ~replaced) | chosen;
    drawn.terminalLayers =
        o.layers ? (*o.layers & ~replaced) | chosen : TerminalLayers(constructs, chosen, saved);
    // The scene keeps the designer's layers. The terminal's set is passed to PaintLcd each time a
    // terminal image is drawn.
    scene.SetLayers(drawn.designerLayers, o.helpScreen);
    return std::nullopt;
}

std::vector<std::uint8_t> Picture(const Drawn& drawn, const RenderOptions& o,
                                  const std::string& file) {
    const ScreenScene& scene = *drawn.scene;
    // A .bmp file is always the terminal's picture, whether or not --terminal was given.
    if (AsciiUpper(ExtractFileExt(file)) == ".BMP")
        return TerminalBmp(scene.PaintLcd(drawn.terminalLayers).Image(), o.zoom);
    if (o.terminal)
        return TerminalPng(scene.PaintLcd(drawn.terminalLayers).Image(), o.zoom);
    const FontTextRenderer text;
    // The designer's view, drawn with the layers Prepare left set on the scene.
    return ScreenPng(scene, &text);
}

std::vector<std::uint8_t> Sheet(const std::vector<TDBRecordObj*>& screens,
                                const std::vector<Drawn>& drawn, const RenderOptions& o) {
    std::vector<SheetScreen> entries;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenRecordView view(screens[i]->RecData);
        // Every sheet entry is the terminal's image, labelled with the screen's number and symbol,
        // for example "3 MENU".
        entries.push_back({drawn[i].scene->PaintLcd(drawn[i].terminalLayers).Image(),
                           std::to_string(view.ScrNum()) + " " + view.ScrSymb()});
    }
    const FontTextRenderer text;
    return ContactSheetPng(entries, o.zoom, &text);
}

// `warnings` counts the warnings written so far; with --strict the first one stops the command
// before anything is written, answering an empty failure.
std::optional<std::string> Render(const RenderOptions& o, const std::size_t& warnings) {
    std::vector<TDBRecordObj*> screens;
    for (TDataBase* database : FindProjectDBs(kDBScreens)) {
        for (int i = 0; i < database->Count(); ++i) {
            // Empty slots in a database are skipped.
            if (TDBRecordObj* record = database->Record(i))
                screens.push_back(record);
        }
    }
    std::vector<Output> outputs;
    if (o.screen == "all") {
        // With only --sheet there are no single files to name.
        if (!o.out.empty()) {
            if (auto failure = NameOutputs(screens, o, outputs))
                return failure;
        }
    } else {
        const auto number = Number(o.screen);
        std::vector<TDBRecordObj*> one;
        for (TDBRecordObj* screen : screens) {
            const ScreenRecordView view(screen->RecData);
            // A screen matches by number or by its symbol ignoring letter case, and the first
            // match wins. So "5" can also pick a screen whose symbol is "5".
            if ((number && *number == view.ScrNum()) || SameTextAscii(view.ScrSymb(), o.screen)) {
                one.push_back(screen);
                break;
            }
        }
        if (one.empty())
            return o.project + ": no screen " + o.screen;
        screens = one;
        if (!o.out.empty()) {
            outputs.push_back({screens.front(), o.out});
            const std::string ext = AsciiUpper(ExtractFileExt(o.out));
            // Checked after the output is recorded, but still before anything is written.
            if (ext != ".PNG" && ext != ".BMP")
                return o.out + ": the picture is written as .png or .bmp";
        }
    }
    if (!o.sheet.empty() && screens.empty())
        return o.project + ": no screen to put on the contact sheet " + o.sheet;
    // Every screen prepared and every output checked before the first is written.
    std::vector<Drawn> drawn(screens.size());
    std::vector<bool> found(o.cases.size(), false);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        // Prepare stops at the first failing screen. Screens after it keep empty Drawn entries,
        // but the command returns at once.
        if (auto failure = Prepare(*screens[i], o, found, drawn[i]))
            return failure;
    }
    for (std::size_t i = 0; i < o.cases.size(); ++i) {
        // Every --case must match a construct on at least one screen. A numeric construct names a
        // layer, any other names a variable.
        if (!found[i])
            return o.project + ": " + ChoiceText(o.cases[i]) + ": no case construct " +
                   (Number(o.cases[i].construct) ? "switches to layer " : "on variable ") +
                   o.cases[i].construct;
    }
    if (o.strict && warnings > 0)
        return std::string();
    const std::vector<std::string> projectFiles = ProjectFiles(o.project);
    for (Output& output : outputs) {
        // Each output, and the sheet below, is checked against the project's own files before the
        // first write.
        if (auto refused = CheckPictureOutput(output.file, projectFiles, kRenderSafetyCopy))
            return refused;
    }
    std::string sheet = o.sheet;
    if (!sheet.empty()) {
        if (auto refused = CheckPictureOutput(sheet, projectFiles, kRenderSafetyCopy))
            return refused;
    }
    if (o.screen == "all" && !o.out.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(ToFsPath(o.out), ec);
        if (ec)
            return o.out + ": " + ec.message();
    }
    for (const Output& output : outputs) {
        // The output's screen is found by its record pointer. Its index selects the prepared
        // Drawn, and the picture is drawn only now.
        const auto at = std::find(screens.begin(), screens.end(), output.screen) - screens.begin();
        if (auto failure = WritePicture(
                output.file, Picture(drawn[static_cast<std::size_t>(at)], o, output.file),
                kRenderSafetyCopy))
            return failure;
    }
    if (!sheet.empty())
        return WritePicture(sheet, Sheet(screens, drawn, o), kRenderSafetyCopy);
    return std::nullopt;
}

// One line a screen: number, symbol, name, between tabs.
void List(std::ostream& out) {
    for (TDataBase* database : FindProjectDBs(kDBScreens)) {
        for (int i = 0; i < database->Count(); ++i) {
            if (TDBRecordObj* record = database->Record(i)) {
                const ScreenRecordView view(record->RecData);
                // ScrNum is printed as an int. The symbol and name are stored in Windows-1250 and
                // converted to UTF-8 for the terminal.
                out << static_cast<int>(view.ScrNum()) << '\t' << Cp1250ToUtf8(view.ScrSymb())
                    << '\t' << Cp1250ToUtf8(view.ScrName()) << '\n';
            }
        }
    }
}

} // namespace

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RenderOptions options;
    if (const auto failure = Parse(args, options)) {
        err << "panolcd: " << *failure << '\n';
        return EXIT_FAILURE;
    }
    const ProjectFileResult loaded = LoadProjectFile(options.project);
    if (!loaded.ok) {
        err << FileNameToUtf8(loaded.Text()) << '\n';
        return EXIT_FAILURE;
    }
    if (options.list) {
        List(out);
        CloseProjectColl();
        return EXIT_SUCCESS;
    }
    // What a window would show in a message box, or leave out, said once on a line each.
    std::set<std::string> said;
    std::size_t warnings = 0;
    ProjectCtx().fileNotice = [&](const std::string& file, const std::string& why) {
        // An empty file name stands for the project itself.
        const std::string line =
            FileNameToUtf8(file.empty() ? options.project : file) + ": warning: " + why;
        if (said.insert(line).second) {
            err << line << '\n';
            ++warnings;
        }
    };
    struct Unhook {
        // Clears the callback when the block ends, even if Render throws. The callback captures
        // `said`, `warnings` and `err` by reference and must not outlive this call.
        ~Unhook() { ProjectCtx().fileNotice = nullptr; }
    };
    std::optional<std::string> failure;
    {
        const Unhook unhook; // the notice writes to `err` and counts here
        failure = Render(options, warnings);
    }
    CloseProjectColl();
    // Warnings found before writing: nothing was written, and the count is reported with the
    // warnings exit status.
    if (failure && failure->empty()) {
        err << "panolcd: --strict: " << warnings << (warnings == 1 ? " warning" : " warnings")
            << ", nothing written\n";
        return kExitWarnings;
    }
    if (failure) {
        err << FileNameToUtf8(*failure) << '\n';
        return EXIT_FAILURE;
    }
    if (options.strict && warnings > 0)
        return kExitWarnings; // said while the files were written
    return EXIT_SUCCESS;
}

} // namespace panolcd
