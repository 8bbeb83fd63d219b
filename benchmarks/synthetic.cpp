/*
 * Builds the text of a synthetic `.LCD` project and runs the program as a child process for the
 * benchmarks. MakeSyntheticProject drives a Writer through Screen once per screen, appending
 * headers, records and closing brackets to one text, while the Writer hands out sub-database link
 * numbers and Screen adds to the caller's object count. SyntheticProjectFile writes that text to a
 * temporary folder, has the program convert it through RunProgram, and caches the resulting path
 * per size. RunProgram spawns the program with its output discarded and reports exit status, wall
 * time and peak memory.
 */
#include "synthetic.h"

#include "common/cp1250.h"
#include "common/format.h"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>

namespace panolcd::bench {
namespace {

// Every line, header and record ends in CR LF, including the closing bracket of the root block.
constexpr const char* kEol = "\r\n";

// The kinds in the order a screen cycles through them; the constructs come often enough that
// every screen has variants.
constexpr std::array<int, 18> kKinds = {0x02, 0x03, 0x04, 0x07, 0x0C, 0x05, 0x06, 0x08, 0x09,
                                        0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};

// The Czech literals are UTF-8 in the source but the project text must hold Windows-1250 bytes, so
// each one passes through here before it is appended.
std::string Cp(const char* utf8) {
    return Utf8ToCp1250(utf8);
}

// Sub-database links are numbered in the order the databases appear in the text.
class Writer {
public:
    std::string text;
    // The first link handed out is $8003, and each call to Link takes the next number, so the
    // order of Link calls fixes the numbering.
    int nextLink = 3;

    // Sets the top bit on the counter: with nextLink 3 this yields "$8003" and leaves nextLink at
    // 4.
    std::string Link() { return PrintfC("$%04X", 0x8000 | nextLink++); }

    // Opens a sub-database block with a type line holding the comment in braces, the column names
    // and a "<" line, each indented by `indent` spaces. End must close it with ">" at the same
    // indent.
    void Header(int indent, int type, const char* comment, const std::string& columns) {
        const std::string pad(static_cast<std::size_t>(indent), ' ');
        text += pad + PrintfC("* $00 $%04X { ", type) + Cp(comment) + " } " + kEol;
        text += pad + columns + kEol + pad + "<" + kEol;
    }
    void End(int indent) {
        text += std::string(static_cast<std::size_t>(indent), ' ') + ">" + kEol;
    }
    void Line(int indent, const std::string& record) {
        text += std::string(static_cast<std::size_t>(indent), ' ') + record + kEol;
    }
};

// The second corner is always 40 to the right of and 10 below the first, and the options field is
// always zero. `symbols` must already hold six quoted fields, each ending in ';', as every
// caller's literal does.
std::string ObjectRecord(int kind, int layer, int home, int flags, std::uint32_t param, int x,
                         int y, const std::string& symbols, const std::string& objText,
                         const std::string& link) {
    return PrintfC("($%02X;$%02X;$%02X;$%02X;$%08X;$0000;$%08X;$%08X;$%08X;$%08X;", kind, layer,
                   home, flags, param, x, y, x + 40, y + 10) +
           symbols + "'" + objText + "';" + link + ")";
}

// Writes one screen's record and then its object block, adding one to `count` per object record.
// The screen's link is taken before any object's, so it numbers ahead of the enum, case and on-key
// blocks nested under it.
void Screen(Writer& w, int screen, int objects, std::size_t& count) {
    const std::string objectsLink = w.Link();
    // The screen number field is (screen + 1) modulo 256, so screen 255 is written as $00.
    w.Line(2, PrintfC("($%02X;'SCR_%03d';'", (screen + 1) % 256, screen) + Cp("Obrazovka č. ") +
                  std::to_string(screen) + Cp(" – řízení čerpadla") + "';$FF;$FF;$7FFFFFFF;$00;" +
                  objectsLink + ")");
    w.Header(4, 0x5020, "Objekty obrazovky",
             "['Kind';'Layer';'HomeLayer';'Flags';'Param';'Options';'X1';'Y1';'X2';'Y2';"
             "'SymX1';'SymY1';'SymX2';'SymY2';'SymDx';'SymDy';'ObjText';'SubDBLink']");
    const std::string noSymbols = "'';'';'';'';'';'';";
    int caseLayer = 3; // the next free case layer (3..30)
    for (int i = 0; i < objects; ++i) {
        int kind = kKinds[static_cast<std::size_t>(i) % kKinds.size()];
        // A screen's statement takes one on-key, wait and enter object; the rest are texts.
        if ((kind == 0x0D || kind == 0x0E || kind == 0x0F) && i >= static_cast<int>(kKinds.size()))
            kind = 0x07;
        // Case constructs take two case layers each while there are free ones (14 a screen). A
        // construct on the layers of another writes that one's objects too, so screens of more
        // objects would generate code growing with the square of their objects: the larger
        // projects would not be the smaller ones' work scaled.
        if (kind == 0x0C && caseLayer > 29)
            kind = 0x07;
        // Positions repeat with the index: object 5 sits at x 185 and at y 115 % 110 = 5.
        const int x = (i * 37) % 200;
        const int y = (i * 23) % 110;
        const int flags = i % 29 == 28 ? 0x80 : 0; // now and then on the help screen
        // The count rises before the switch, so every object adds one to the project's total
        // whatever its kind.
        ++count;
        switch (kind) {
        case 0x07: {
            // Texts take turns on the text layer and on the last case's layers.
            const int layer = caseLayer > 4 && i % 2 == 1 ? caseLayer - 1 - (i / 18) % 2 : 1;
            w.Line(4, ObjectRecord(kind, layer, 1, flags, 1, x, y, "'X0';'';'';'';'';'';",
                                   Cp("Teplota v místnosti č. ") + std::to_string(i), "$FFFF"));
            break;
        }
        case 0x0B: {
            // The link is taken before the enum block is written, so it numbers in text order. The
            // same holds for the case and on-key objects.
            const std::string link = w.Link();
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 1, x, y, "'';'';'';'';'REZIM';'AUTO';",
                                   Cp("Automatický"), link));
            w.Header(6, 0x5024, "Hodnoty Enum", "['EnumConstSym';'EnumConstStr']");
            w.Line(6, "('RUCNI';'" + Cp("Ruční") + "')");
            w.Line(6, "('AUTO';'" + Cp("Automatický") + "')");
            w.Line(6, "('else';'" + Cp("Neznámý režim") + "')");
            w.End(6);
            break;
        }
        case 0x0C: {
            const std::string link = w.Link();
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 0, x, y, "'';'';'';'';'STAV';'';",
                                   Cp("stav stroje"), link));
            w.Header(6, 0x5022, "Varianty Case", "['CaseConstSym';'CaseLayer';'CaseConstComment']");
            // The two variants take caseLayer and the layer after it. The increment below keeps
            // the next case off them, and once caseLayer reaches 31 the check above turns further
            // cases into texts.
            w.Line(6, PrintfC("('0';$%02X;'", caseLayer) + Cp("Stroj stojí") + "')");
            w.Line(6, PrintfC("('ELSE';$%02X;'", caseLayer + 1) + Cp("Stroj běží") + "')");
            caseLayer += 2;
            w.End(6);
            break;
        }
        case 0x0D: {
            const std::string link = w.Link();
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 0, x, y, noSymbols, Cp("klávesy"), link));
            w.Header(6, 0x5023, "Varianty OnKey", "['OnKeyConstSym';'OnKeyConstCode']");
            w.Line(6, "('K_F1';'Obrazovka:=2;')");
            // The on-key code holds a CR LF inside the quoted string, so this record spans two
            // lines of the text.
            w.Line(6, "('K_ENTER';'Potvrzeno:=1;\r\nUloz(Teplota);')");
            w.Line(6, "('else';'')");
            w.End(6);
            break;
        }
        case 0x08:
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 0, x, y, noSymbols, "\"Tlak=\",Tlak:5",
                                   "$FFFF"));
            break;
        case 0x09:
        case 0x0A:
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 0, x, y, noSymbols, "Teplota:4", "$FFFF"));
            break;
        case 0x0E:
            w.Line(4, ObjectRecord(kind, 1, 1, flags, 30, x, y, noSymbols, "wait(Tlacitko<>0)",
                                   "$FFFF"));
            break;
        case 0x0F:
            w.Line(4,
                   ObjectRecord(kind, 1, 1, flags, 0, x, y, noSymbols, "Uloz(Teplota);", "$FFFF"));
            break;
        case 0x10:
            w.Line(4, ObjectRecord(kind, 2, 2, flags, 1, x, y, "'GX';'GY';'';'';'GW';'GH';",
                                   "10,yData,0,100", "$FFFF"));
            break;
        case 0x11:
            w.Line(4, ObjectRecord(kind, 2, 2, flags, 0, x, y, noSymbols,
                                   "10,xData,yData,0,50,0,100", "$FFFF"));
            break;
        case 0x12:
            w.Line(4,
                   ObjectRecord(kind, 2, 2, flags, 1, x, y, noSymbols, "Hladina,0,100", "$FFFF"));
            break;
        case 0x13:
            w.Line(4, ObjectRecord(kind, 2, 2, flags, 0, x, y, noSymbols, Cp("porucha čerpadla"),
                                   "$FFFF"));
            break;
        default: // the graphics
            w.Line(4, ObjectRecord(kind, 2, 2, flags, 0, x, y,
                                   i % 3 == 0 ? "'X0+5';'Y0+15';'';'';'SIRKA';'VYSKA';" : noSymbols,
                                   Cp("rámeček č. ") + std::to_string(i), "$FFFF"));
            break;
        }
    }
    w.End(4);
}

} // namespace

// The root writer takes links $8003 to $8005 for fonts, bitmaps and the screen list. The inner
// writer continues from $8006, so the screens' links follow in order.
SyntheticProject MakeSyntheticProject(int screens, int objectsPerScreen) {
    Writer w;
    const std::string fonts = w.Link();
    const std::string bitmaps = w.Link();
    const std::string screenList = w.Link();
    SyntheticProject project;
    // The register map's link follows every screen's; the root line is written last.
    std::string body;
    {
        Writer inner;
        inner.nextLink = w.nextLink;
        inner.Header(2, 0x5010, "Banky fontů", "['FontNum';'FontFileName';'FontPreviewStr']");
        inner.Line(2, "($00;'system';'ABC123')");
        inner.End(2);
        inner.Header(2, 0x5011, "Banky bitmap", "['BmpNum';'BmpFileName']");
        inner.Line(2, "($00;'none')");
        inner.End(2);
        inner.Header(2, 0x5012, "Obrazovky",
                     "['ScrNum';'ScrSymb';'ScrName';'BmpNum';'HlpBmpNum';'LayerMask';'ScrFlags';"
                     "'Objects']");
        for (int s = 0; s < screens; ++s)
            Screen(inner, s, objectsPerScreen, project.objects);
        inner.End(2);
        // Taken only after every screen, so the register map's link numbers after all of the
        // screens' links.
        const std::string map = inner.Link();
        inner.Header(2, 0x5013, "Mapa registrů",
                     "['AddrReg';'TypReg';'BitOffs_SSize';'RegSymbName';'RegFormat']");
        inner.Line(2, "($0010;$00;$00;'Teplota';'%1.1f')");
        inner.Line(2, "($0011;$01;$03;'Tlacitko';'')");
        inner.Line(2, "($0020;$00;$00;'Tlak';'%5d')");
        inner.Line(2, "($07D0;$00;$08;'REZIM';'')");
        inner.End(2);
        // The root header and record go into the outer writer only now, because the record needs
        // the map link. The inner text is placed after them.
        w.Header(0, 0x5000, "Projekt LCD",
                 "['ProjectName';'TermObjName';'PrgBankNum';'FontBanks';'BitmapBanks';'Screens';"
                 "'RegisterMap']");
        w.Line(0, "('" + Cp("Syntetický projekt – čerpací stanice") + "';'Term1';$02;" + fonts +
                      ";" + bitmaps + ";" + screenList + ";" + map + ")");
        body = std::move(inner.text);
    }
    // The final ">" closes the root block that the header above opened at indent 0.
    project.text = std::move(w.text) + body + ">" + kEol;
    return project;
}

std::string SyntheticProjectFile(int screens, int objectsPerScreen) {
    // One entry per (screens, objectsPerScreen) pair for the life of the process. An empty path
    // marks a size not yet written.
    static std::map<std::pair<int, int>, std::string> written;
    std::string& path = written[{screens, objectsPerScreen}];
    if (!path.empty())
        return path;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("panolcd-bench-" + std::to_string(screens) + "x" + std::to_string(objectsPerScreen));
    std::filesystem::create_directories(folder);
    const auto raw = folder / "RAW.LCD";
    // The stream is a temporary, so it is closed and the file flushed at the end of this
    // statement, before the program reads it.
    std::ofstream(raw, std::ios::binary) << MakeSyntheticProject(screens, objectsPerScreen).text;
    // Saved once by the program: the text as users' files hold it.
    const auto file = folder / "SYNT.LCD";
    // If the conversion fails, the cached path stays empty, so a later call for the same size
    // writes and converts again.
    if (RunProgram({"--convert", raw.string(), file.string()}).status != 0)
        throw std::runtime_error("panolcd --convert " + raw.string() + " failed");
    path = file.string();
    return path;
}

ProgramRun RunProgram(const std::vector<std::string>& args) {
    std::string program = PANOLCD_BENCH_PROGRAM;
    // argv needs writable char pointers, so the program path and the arguments are copied into
    // strings that outlive the spawn.
    std::vector<std::string> copies = args;
    std::vector<char*> argv = {program.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ProgramRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error go to /dev/null, leaving the benchmark's own output
    // untouched.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The clock starts before the spawn, so wallMs covers process creation as well as the run.
    const auto start = std::chrono::steady_clock::now();
    // The child inherits this process's environment.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn or wait returns the defaults: status -1, with zero time and memory.
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal reports -1, the same as one that never started.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The kilobyte figure is divided by 1024, so 51200 kB gives 50.0.
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kB
    return run;
}

} // namespace panolcd::bench
