/*
 * Drives the code generator. GenerateProjectCode checks the project file and both output names,
 * then writes the include file and the project declaration one after the other. For each output it
 * opens the exporter, starts a fresh root in the build phase and runs the stepper until
 * CurrentNode falls back to null, then restarts the same root in the emit phase and runs again
 * before closing. StepOnce moves CurrentNode down to the child a node names or up to its parent,
 * so a tree of any depth is walked without recursion. Warnings and left-out lines collect on the
 * single parser that SyntaxParser keeps, and each run clears them first.
 */
#include "generator/syntaxparser.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/conversions.h"
#include "framework/environment/trace.h"
#include "framework/exchange/safetycopy.h"
#include "generator/generationtime.h"
#include "generator/generatorcontext.h"
#include "generator/prigrammar.h"
#include "generator/t10grammar.h"
#include "project/projectmodel.h"

#include <filesystem>
#include <system_error>

namespace panolcd {

TSyntaxParser::TSyntaxParser() = default;
TSyntaxParser::~TSyntaxParser() = default;

// OutputName stays set until CloseOutput, so nodes can read the current file's name during both
// passes; the T10 grammar derives its .bin name from it.
void TSyntaxParser::OpenOutput(std::string_view path) {
    OutputName = std::string(path);
    Exporter->OpenOutput(OutputName);
}

std::string TSyntaxParser::CloseOutput() {
    // Every line the exporter had to cut is reported with its file and line number while
    // OutputName still holds the name, before the file is closed.
    for (const TCodeExporter::CutLine& cut : Exporter->CutLines)
        Warn(OutputName + ":" + std::to_string(cut.number) + ": line cut to " +
             std::to_string(kMaxLineLength) + " characters: " + cut.text);
    std::string error = Exporter->CloseOutput();
    OutputName.clear();
    return error;
}

void TSyntaxParser::StartPri() {
    // The old tree is freed before the new root is made, so two trees are never held together.
    PriRoot.reset();
    PriRoot = std::make_unique<Tterminal_declarations>(*this, nullptr);
    CurrentNode = PriRoot.get();
    CurrentNode->Start(kBuildPhase);
}

void TSyntaxParser::EmitPri() {
    CurrentNode = PriRoot.get();
    // With no tree built, CurrentNode stays null and Run returns at once.
    if (CurrentNode)
        CurrentNode->Start(kEmitPhase);
}

void TSyntaxParser::StartT10() {
    T10Root.reset();
    T10Root = std::make_unique<Tpanocon_project>(*this, nullptr);
    CurrentNode = T10Root.get();
    CurrentNode->Start(kBuildPhase);
}

void TSyntaxParser::EmitT10() {
    CurrentNode = T10Root.get();
    if (CurrentNode)
        CurrentNode->Start(kEmitPhase);
}

void TSyntaxParser::StepOnce() {
    // StepAgain keeps the same node for another step. StepDown enters the child the node now
    // points at, or stays put when it reports none. StepUp returns to the parent, which is null
    // above the root and so ends Run.
    switch (CurrentNode->Step()) {
    case StepDown:
        if (TSyntaxObject* child = CurrentNode->CurrentChild())
            CurrentNode = child;
        break;
    case StepUp:
        CurrentNode = CurrentNode->Parent();
        break;
    case StepAgain:
        break;
    }
}

void TSyntaxParser::Run() {
    while (CurrentNode != nullptr)
        StepOnce();
}

void TSyntaxParser::Warn(std::string text) {
    TraceLine(0, text);
    Warnings.push_back(std::move(text));
}

namespace {

// Equal strings count as the same file without touching the disk. Otherwise filesystem::equivalent
// decides, and an error counts as different because the error_code overload returns false then.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    std::error_code ignored;
    return std::filesystem::equivalent(ToFsPath(a), ToFsPath(b), ignored);
}

// Why an output (or the safety copy it would replace) must not be written: a name too long to be
// held whole, or the project file itself. Empty when it may be written.
std::string RefusedOutput(const std::string& output, const std::string& projectFile) {
    if (!SystemTakesFileName(output))
        return SystemLongFileNameText(output);
    // The safety copy is checked as well, so replacing an output can never turn the project file
    // into a backup.
    if (SameFile(output, projectFile) || SameFile(SafetyCopyName(output), projectFile))
        return output + ": " + Utf8ToCp1250("výstupní soubor by přepsal soubor projektu");
    return {};
}

} // namespace

TSyntaxParser& SyntaxParser() {
    // Kept in the generator context, so its trees and lists outlive a call until the next run
    // replaces them.
    std::unique_ptr<TSyntaxParser>& parser = GeneratorCtx().syntaxParser;
    if (!parser)
        parser = std::make_unique<TSyntaxParser>();
    return *parser;
}

GenerationResult GenerateProjectCode(GeneratorHost& host) {
    GenerationResult result;
    TSyntaxParser& parser = SyntaxParser();
    parser.Warnings.clear();
    parser.LeftOut.clear();

    std::string error;
    const std::optional<LocalDateTime> instant = GenerationInstant(error);
    if (!instant) {
        result.errors.push_back(error);
        return result;
    }

    const std::string projectFile = ProjectFileName();
    // No open project, a never-saved project (empty name) or a missing project file returns with
    // generated false and no errors.
    if (OpenProject() == nullptr || projectFile.empty() || !FindExistingFile(projectFile))
        return result;
    result.priPath = ChangeFileExt(projectFile, ".PRI");
    result.t10Path = ChangeFileExt(projectFile, ".T10");
    for (const std::string& output : {result.priPath, result.t10Path}) {
        std::string refusal = RefusedOutput(output, projectFile);
        // The host is asked for consent only while no refusal is known. Once the PRI name has
        // failed, the T10 name is not asked about either.
        if (refusal.empty() && result.errors.empty() && IsReadOnlyFile(output) &&
            !host.MayReplaceReadOnly(output))
            refusal = output + ": " + Utf8ToCp1250("soubor je jen pro čtení");
        if (!refusal.empty())
            result.errors.push_back(refusal);
    }
    if (!result.errors.empty())
        return result;
    parser.GenTime = FormatGenerationTime(*instant);

    // Pending window edits are taken only after every check has passed. A refusal returns without
    // errors and writes nothing.
    if (!host.CommitPendingEdits())
        return result;

    // The PRI file is finished before the T10 tree is built. A write error in the first file does
    // not stop the second.
    parser.OpenOutput(result.priPath);
    parser.StartPri();
    parser.Run();
    parser.EmitPri();
    parser.Run();
    const std::string priError = parser.CloseOutput();

    parser.OpenOutput(result.t10Path);
    parser.StartT10();
    parser.Run();
    parser.EmitT10();
    parser.Run();
    const std::string t10Error = parser.CloseOutput();

    // "<file>: <reason>"; the writer gives "<file>-<reason>".
    const auto report = [&result](const std::string& path, const std::string& text) {
        if (text.empty())
            return;
        // For example, with path X.PRI and the writer text "X.PRI-disk full", the reported error
        // is "X.PRI: disk full"; a text without that prefix is kept whole.
        const std::string prefix = path + "-";
        result.errors.push_back(path + ": " +
                                (text.starts_with(prefix) ? text.substr(prefix.size()) : text));
    };
    report(result.priPath, priError);
    report(result.t10Path, t10Error);
    result.warnings = parser.Warnings;
    result.leftOut = parser.LeftOut;
    result.generated = result.errors.empty();
    // Announced whenever the PRI file closed without error, even when the T10 file failed.
    if (priError.empty())
        host.PriFileWritten(result.priPath);
    return result;
}

} // namespace panolcd
