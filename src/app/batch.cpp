/*
 * Runs the program's command-line batch commands without a window. RunBatchCommand dispatches on
 * the first argument and checks the argument count. For --convert, --generate and --render it
 * loads the application description first through LoadDescription, and an exception there closes
 * any open project and becomes an error line. Every command reports failures as lines on err and
 * returns EXIT_SUCCESS or EXIT_FAILURE; --recover-list writes its listing to out.
 */
#include "app/batch.h"

#include "app/render.h"
#include "app/startup.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/programfiles.h"
#include "framework/records/database.h"
#include "generator/syntaxparser.h"
#include "project/pictureimport.h"
#include "project/projectfile.h"
#include "recovery/recoverystore.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace panolcd {
namespace {

constexpr const char* kConvert = "--convert";
constexpr const char* kGenerate = "--generate";
constexpr const char* kRender = "--render";
constexpr const char* kImportImage = "--import-image";
constexpr const char* kRecoverList = "--recover-list";

// Always answers EXIT_FAILURE, so callers can return its result directly.
int Fail(std::ostream& err, const std::string& text) {
    err << FileNameToUtf8(text) << '\n'; // file names as the file system spells them
    return EXIT_FAILURE;
}

// Loads the program's own description, beside it or installed (the include file's banner then
// names the program and command boxes are drawn with its default font); the failure text when
// it cannot be loaded.
std::optional<std::string> LoadDescription(const std::string& programPath) {
    // The stream classes are registered before the description loads, in the same order
    // FreshContext uses.
    RegisterStreamClasses();
    LocateProgramFiles(programPath); // batch commands need no folder for settings
    const std::string appFile = ProgramFile(EnvCtx().settings, ".APP");
    try {
        EnvCtx().app.LoadAppData(appFile);
    } catch (const std::exception& e) {
        // The load failure is turned into a returned text that names the file; nothing is thrown
        // from here.
        return "APP file " + appFile + ": " + e.what();
    }
    return std::nullopt;
}

int Convert(const std::string& programPath, const std::string& in, const std::string& out,
            std::ostream& err) {
    if (const auto failure = LoadDescription(programPath))
        return Fail(err, *failure);
    const ProjectFileResult loaded = LoadProjectFile(in);
    if (!loaded.ok)
        return Fail(err, loaded.Text()); // nothing is written
    // The project is saved from ProjectColl and closed before the result is checked, so both
    // outcomes leave no project open.
    const ProjectFileResult saved = SaveProjectFile(*ProjectColl(), out);
    CloseProjectColl();
    if (!saved.ok)
        return Fail(err, saved.Text());
    return EXIT_SUCCESS;
}

int Generate(const std::string& programPath, const std::string& project, std::ostream& err) {
    if (const auto failure = LoadDescription(programPath))
        return Fail(err, *failure);
    // The generation time follows the user's locale.
    std::setlocale(LC_TIME, "");
    // The program bank line names the full path of the project's files.
    const std::string fullName =
        ExpandFileName(project, FromFsPath(std::filesystem::current_path()));
    const ProjectFileResult loaded = LoadProjectFile(fullName);
    if (!loaded.ok)
        return Fail(err, loaded.Text());
    NullGeneratorHost host;
    const GenerationResult result = GenerateProjectCode(host);
    // Closed before any reporting, so each return below leaves no project open.
    CloseProjectColl();
    for (const std::string& warning : result.warnings)
        err << "panolcd: warning: " << FileNameToUtf8(warning) << '\n';
    if (!result.errors.empty())
        return Fail(err, result.errors.front());
    // A run with no errors that generated nothing still fails.
    if (!result.generated)
        return Fail(err, fullName + ": nothing generated");
    // The project named as the user gave it, so that editors can jump to it.
    for (const std::string& object : result.leftOut)
        err << FileNameToUtf8(project) << ": warning: " << object << '\n';
    return EXIT_SUCCESS;
}

// --import-image IN OUT.BMP [--threshold N | --dither] [--crop]
int ImportImageCommand(const std::vector<std::string>& args, std::ostream& err) {
    constexpr const char* kNeeds =
        "panolcd: --import-image needs IN OUT.BMP [--threshold N | --dither] [--crop]";
    PictureConversion conversion;
    std::vector<std::string> files;
    bool threshold = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--dither") {
            conversion.dither = true;
        } else if (arg == "--crop") {
            conversion.fit = PictureFit::Crop;
        } else if (arg == "--threshold" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            char* end = nullptr;
            const long level = std::strtol(value.c_str(), &end, 10);
            // The whole value must be a decimal number: "128" passes, "12a" stops end at 'a', and
            // "0", "300" or an empty value are refused.
            if (value.empty() || *end != 0 || level < 1 || level > 255)
                return Fail(err, "panolcd: --threshold takes 1..255");
            conversion.threshold = static_cast<int>(level);
            threshold = true;
        } else if (!arg.starts_with("--")) {
            files.push_back(arg);
        } else {
            return Fail(err, kNeeds);
        }
    }
    // Exactly two file names are needed. --threshold and --dither exclude each other, --crop
    // combines with either, and a later --threshold overrides an earlier one.
    if (files.size() != 2 || (threshold && conversion.dither))
        return Fail(err, kNeeds);
    // ImportPicture answers an error text on failure and nothing on success.
    if (const auto failure = ImportPicture(files[0], files[1], conversion))
        return Fail(err, "panolcd: " + *failure);
    return EXIT_SUCCESS;
}

// One line a copy: its time, its size, the document (or what a new one is) and whether the
// program that wrote it still runs (then it is no crash's).
int RecoverListCommand(std::ostream& out, std::ostream& err) {
    const std::string folder = RecoveryFolderFromEnvironment();
    // An empty answer means no folder could be derived from the environment, as the message
    // states.
    if (folder.empty())
        return Fail(err, "panolcd: no folder for recovery copies (neither XDG_STATE_HOME nor HOME "
                         "is set)");
    const std::vector<RecoveryEntry> entries = RecoveryStore(folder).List();
    if (entries.empty())
        out << "Žádné obnovovací kopie v " << FileNameToUtf8(folder) << '\n';
    for (const RecoveryEntry& entry : entries) {
        // The entry's time is taken as a time_t count of seconds.
        const std::time_t time = static_cast<std::time_t>(entry.time);
        std::tm local{};
        char when[32] = "?";
        // If the local time cannot be computed, the column shows "?".
        if (::localtime_r(&time, &local) != nullptr)
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        // An entry without an original file is shown as a new document of its kind, and a note is
        // added while its owner process still runs.
        out << when << "  " << entry.size << " B  "
            << (entry.original.empty() ? "(nový dokument " + entry.kind + ")"
                                       : FileNameToUtf8(entry.original))
            << (StillRuns(entry.owner) ? "  (program běží)" : "") << '\n';
    }
    return EXIT_SUCCESS;
}

} // namespace

bool IsBatchCommand(const std::vector<std::string>& args) {
    // Only the first argument is examined; argument counts are checked later in RunBatchCommand.
    return !args.empty() && (args[0] == kConvert || args[0] == kGenerate || args[0] == kRender ||
                             args[0] == kImportImage || args[0] == kRecoverList);
}

bool NeedsPictureReader(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == kImportImage;
}

int RunBatchCommand(const std::string& programPath, const std::vector<std::string>& args,
                    std::ostream& err) {
    // This overload sends the commands' normal output to std::cout.
    return RunBatchCommand(programPath, args, std::cout, err);
}

int RunBatchCommand(const std::string& programPath, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == kConvert) {
        if (args.size() != 3)
            return Fail(err, "panolcd: --convert needs IN.LCD OUT.LCD");
        try {
            return Convert(programPath, args[1], args[2], err);
        } catch (const std::exception& e) {
            // An exception may arrive after the project has loaded, so the project is closed here
            // before the message is reported.
            CloseProjectColl();
            return Fail(err, std::string("panolcd: ") + e.what());
        }
    }
    if (!args.empty() && args[0] == kGenerate) {
        if (args.size() != 2)
            return Fail(err, "panolcd: --generate needs PROJECT.LCD");
        try {
            return Generate(programPath, args[1], err);
        } catch (const std::exception& e) {
            CloseProjectColl();
            return Fail(err, std::string("panolcd: ") + e.what());
        }
    }
    if (!args.empty() && args[0] == kRender) {
        try {
            if (const auto failure = LoadDescription(programPath))
                return Fail(err, *failure);
            // The render command receives the arguments after its flag; its argument count is not
            // checked here.
            return RenderCommand({args.begin() + 1, args.end()}, out, err);
        } catch (const std::exception& e) {
            CloseProjectColl();
            return Fail(err, std::string("panolcd: ") + e.what());
        }
    }
    if (!args.empty() && args[0] == kImportImage)
        return ImportImageCommand({args.begin() + 1, args.end()}, err);
    if (!args.empty() && args[0] == kRecoverList) {
        if (args.size() != 1)
            return Fail(err, "panolcd: --recover-list takes no arguments");
        return RecoverListCommand(out, err);
    }
    // With no arguments at all, the message ends after "unknown command ".
    return Fail(err, "panolcd: unknown command " + (args.empty() ? std::string() : args[0]));
}

} // namespace panolcd
