/*
 * Drives the life of an LCD project or a bare PRG program: new, open, reopen, recover, save, save
 * as and close. Windows are reached only through MainFormPort, and the project file only through
 * ProjectStore. Editors learn of file changes from a file-command record that is filled first and
 * then broadcast, and their OR-ed replies show whether any save was refused. Actions that must
 * first close the current work post a ProjectCmd, which RunProjectCmd carries out after the
 * dialogs have returned. The mode is read from state on each call: an open project collection
 * means an LCD project, otherwise a PRG file name means a bare program.
 */
#include "app/projectlifecycle.h"

#include "app/projectstore.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/conversions.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/records/database.h"
#include "framework/windows/windowscontext.h"
#include "project/bankmove.h"
#include "project/projectmodel.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace panolcd {
namespace {

constexpr char kLcdExt[] = ".LCD";
constexpr char kPrgExt[] = ".PRG";
constexpr char kPriExt[] = ".PRI";
constexpr char kLcdTemplateExt[] = ".LC$";
constexpr char kPrgTemplateExt[] = ".PR$";

bool HasExt(const std::string& name, const char* ext) {
    return SameTextAscii(ExtractFileExt(name), ext);
}

// The program saved with a project: beside it, a template's as a template.
std::string ProgramNameFor(const std::string& project) {
    // For example "a.LC$" gives "a.PR$", while "a.LCD" or any other extension gives "a.PRG".
    return ChangeFileExt(project, HasExt(project, kLcdTemplateExt) ? kPrgTemplateExt : kPrgExt);
}

bool FileExists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(ToFsPath(name), ec);
}

TFileCmdRec& Rec(FileRecId record) {
    return WindowsCtx().fileCmds.Of(record);
}

} // namespace

// When the system refuses the name, an error box is shown and false is returned, so callers only
// need to stop.
bool AcceptFileName(const std::string& name) {
    if (SystemTakesFileName(name))
        return true;
    MsgBox("", SystemLongFileNameText(name), mb::kIconError | mb::kOk);
    return false;
}

// Examples with the LCD filter and a project: "plan.PRG" becomes "plan.LCD", and "plan.txt"
// becomes "plan.txt.LCD". With "all files", "plan" becomes "plan.LCD" and "plan.txt" is kept as
// typed.
std::string SaveNameFor(const FileChoice& choice, bool project) {
    const std::string& name = choice.fileName;
    const std::string ext = ExtractFileExt(name);
    // What the chosen filter writes; "all files" keeps what was typed.
    std::string wanted;
    bool templateFilter = false;
    switch (choice.filterIndex) {
    case saveFilter::kLcd:
    // Both plain filters give the same result; the project flag alone picks .LCD or .PRG, so a
    // program saved under the LCD filter still gets .PRG.
    case saveFilter::kPrg:
        wanted = project ? kLcdExt : kPrgExt;
        break;
    case saveFilter::kLcdTemplate:
    case saveFilter::kPrgTemplate:
        templateFilter = true;
        wanted = project ? kLcdTemplateExt : kPrgTemplateExt;
        break;
    default:
        if (ext.empty())
            return name + (project ? kLcdExt : kPrgExt);
        break;
    }
    const bool isTemplateExt = HasExt(name, kLcdTemplateExt) || HasExt(name, kPrgTemplateExt);
    const bool isKnownExt = isTemplateExt || HasExt(name, kLcdExt) || HasExt(name, kPrgExt);
    if (wanted.empty()) {
        // "All files": only a project or program extension of the wrong kind is changed.
        if (!isKnownExt)
            return name;
        // A template name keeps being a template: "x.PR$" saved as a project under "all files"
        // becomes "x.LC$".
        templateFilter = isTemplateExt;
        wanted = project ? (templateFilter ? kLcdTemplateExt : kLcdExt)
                         : (templateFilter ? kPrgTemplateExt : kPrgExt);
    }
    // The comparison ignores ASCII case, so "plan.lcd" is kept as it was typed.
    if (SameTextAscii(ext, wanted))
        return name;
    if (ext.empty() || isKnownExt)
        return ChangeFileExt(name, wanted);
    return name + wanted;
}

ProjectLifeCycle::ProjectLifeCycle(MainFormPort& port, ProjectStore& store,
                                   const std::string& programFile)
    : LcdTemplateName(ChangeFileExt(programFile, kLcdTemplateExt)),
      PrgTemplateName(ChangeFileExt(programFile, kPrgTemplateExt)), port_(port), store_(store),
      programDir_(ExtractFilePath(programFile)) {}

WorkMode ProjectLifeCycle::Mode() const {
    if (ProjectColl() != nullptr)
        return WorkMode::LcdProject;
    return Rec(FileRecId::Prg).FileName.empty() ? WorkMode::Nothing : WorkMode::BareProgram;
}

// The project's file comes first, then a named program. unopened_ is used only when both are
// empty; it holds a last name that failed to open.
std::string ProjectLifeCycle::ReopenName() const {
    std::string name;
    if (const TDataBase* project = ProjectColl())
        name = project->DBFileName;
    else if (!SameTextAscii(Rec(FileRecId::Prg).FileName, kNonameFile))
        name = Rec(FileRecId::Prg).FileName;
    return name.empty() ? unopened_ : name;
}

// The record is filled before the broadcast, because each window reads it while it handles the
// broadcast.
std::uint32_t ProjectLifeCycle::Announce(FileRecId record, const std::string& name,
                                         std::uint8_t command) {
    Rec(record).Set(name, command);
    return port_.BroadcastFileCmd(record);
}

std::uint32_t ProjectLifeCycle::AnnounceCommand(FileRecId record, std::uint8_t command) {
    Rec(record).Command = command;
    return port_.BroadcastFileCmd(record);
}

// New project: close, choose a template, then open it once this action has returned.
void ProjectLifeCycle::NewProjectAction() {
    // When the user keeps the current work, nothing more happens. The template open is posted, so
    // it runs after this action and its dialog have returned.
    if (!CloseProjectAction())
        return;
    const auto choice = port_.AskFile(FileDialogKind::ProjectTemplateOpen, programDir_, "", 1);
    if (!choice || !AcceptFileName(choice->fileName))
        return;
    if (HasExt(choice->fileName, kPrgTemplateExt)) {
        PrgTemplateName = choice->fileName;
        port_.PostProjectCmd(ProjectCmd::NewPrg);
        return;
    }
    // Any other pick starts a new LCD project from the last LcdTemplateName.
    if (HasExt(choice->fileName, kLcdTemplateExt))
        LcdTemplateName = choice->fileName;
    port_.PostProjectCmd(ProjectCmd::NewLcd);
}

void ProjectLifeCycle::OpenProjectAction() {
    if (CloseProjectAction())
        port_.PostProjectCmd(ProjectCmd::OpenDialog);
}

bool ProjectLifeCycle::QuerySave() {
    // The editors keep a No until the query is over, so that saving the project leaves their
    // text alone.
    struct QueryEnd {
        // Its destructor sends fcQueryDone on every return path, including after SaveProjectAction
        // below, which ends the editors' held No.
        ProjectLifeCycle& cycle;
        ~QueryEnd() { cycle.Announce(FileRecId::Saved, "", fcQueryDone); }
    } const end{*this};
    // An editor whose save did not happen stops the rest: nothing more is asked.
    if ((AnnounceCommand(FileRecId::Prg, fcAskSave) & kSaveNotDone) != 0 ||
        (AnnounceCommand(FileRecId::Ed, fcAskSave) & kSaveNotDone) != 0)
        return false;
    if (ProjectColl() == nullptr)
        return true;
    // Asked whenever a project is open, changed or not.
    if (MsgBox("", Utf8ToCp1250("Uložit projekt"), mb::kIconQuestion | mb::kYesNo) !=
        MsgResult::Yes)
        return true;
    return SaveProjectAction();
}

void ProjectLifeCycle::DiscardProject() {
    if (ProjectColl() == nullptr)
        return;
    // Windows showing its records must not outlive it.
    port_.CloseProjectWindows();
    CloseProject();
}

bool ProjectLifeCycle::CloseProjectAction() {
    // Its compiler would go on writing beside a project no longer open.
    if (!port_.MayEndCompile() || !QuerySave())
        return false;
    DiscardProject();
    // QuerySave has already asked, so the editors close without asking. unopened_ is cleared so
    // that ReopenName no longer names a failed file.
    Announce(FileRecId::Pri, "", fcCloseNoAsk);
    Announce(FileRecId::Prg, "", fcCloseNoAsk);
    Announce(FileRecId::Ed, "", fcCloseNoAsk);
    unopened_.clear();
    port_.ProjectClosed();
    return true;
}

bool ProjectLifeCycle::QueryExit() {
    return port_.MayEndCompile() && QuerySave();
}

void ProjectLifeCycle::RunProjectCmd(ProjectCmd command, const std::string& lastProject) {
    switch (command) {
    // With no name, OpenLcdProject only shows the root window and OpenProgram only brings the PRG
    // editor forward.
    case ProjectCmd::ShowProject:
        if (ProjectColl() != nullptr)
            OpenLcdProject("");
        else
            OpenProgram("");
        return;
    case ProjectCmd::NewLcd:
        OpenLcdTemplate();
        return;
    case ProjectCmd::NewPrg:
        OpenPrgTemplate();
        return;
    case ProjectCmd::OpenDialog: {
        const auto choice =
            port_.AskFile(FileDialogKind::ProjectOpen, EnvCtx().app.WorkDir, "", saveFilter::kLcd);
        if (choice && AcceptFileName(choice->fileName))
            OpenFromDialogChoice(choice->fileName);
        return;
    }
    case ProjectCmd::OpenLast:
        // A name refused stays the one to reopen: the settings keep what they held.
        unopened_ = lastProject;
        if (!AcceptFileName(lastProject))
            return;
        unopened_.clear();
        if (HasExt(lastProject, kLcdExt)) {
            port_.SetLcdToolbarsVisible(true);
            // A missing LCD file opens the LCD template instead; if the template is also missing,
            // OpenLcdProject starts a new project.
            OpenLcdProject(FileExistsAnyCase(lastProject) ? ExistingSpelling(lastProject)
                                                          : LcdTemplateName);
        } else {
            // A last name that is neither LCD nor PRG discards the project and opens nothing.
            DiscardProject();
            if (HasExt(lastProject, kPrgExt)) {
                port_.SetLcdToolbarsVisible(false);
                OpenProgram(FileExistsAnyCase(lastProject) ? ExistingSpelling(lastProject)
                                                           : PrgTemplateName);
            }
        }
        // A missing or damaged file is named again at exit, so that it can be retried.
        if (ReopenName().empty() && (HasExt(lastProject, kLcdExt) || HasExt(lastProject, kPrgExt)))
            unopened_ = lastProject;
        return;
    }
}

// A template chosen in the open dialog starts a new project from it, as New project does.
void ProjectLifeCycle::OpenFromDialogChoice(const std::string& fileName) {
    // LCD and LC$ leave discarding to OpenLcdProject; the other extensions discard the project
    // here first, and an unknown extension opens nothing.
    if (HasExt(fileName, kLcdExt)) {
        port_.SetLcdToolbarsVisible(true);
        OpenLcdProject(fileName);
        return;
    }
    if (HasExt(fileName, kLcdTemplateExt)) {
        LcdTemplateName = fileName;
        OpenLcdTemplate();
        return;
    }
    DiscardProject();
    if (HasExt(fileName, kPrgTemplateExt)) {
        PrgTemplateName = fileName;
        OpenPrgTemplate();
        return;
    }
    if (HasExt(fileName, kPrgExt)) {
        port_.SetLcdToolbarsVisible(false);
        OpenProgram(fileName);
    }
}

void ProjectLifeCycle::OpenLcdTemplate() {
    port_.SetLcdToolbarsVisible(true);
    // The PR$ beside the chosen LC$ becomes the program template when it exists, so the project
    // and its program start from the same pair.
    const std::string prgTemplate = ChangeFileExt(LcdTemplateName, kPrgTemplateExt);
    if (FileExistsAnyCase(prgTemplate))
        PrgTemplateName = ExistingSpelling(prgTemplate);
    OpenLcdProject(ExistingSpelling(LcdTemplateName));
    if (FileExistsAnyCase(PrgTemplateName))
        OpenProgram(ExistingSpelling(PrgTemplateName));
}

void ProjectLifeCycle::OpenPrgTemplate() {
    port_.SetLcdToolbarsVisible(false);
    OpenProgram(ExistingSpelling(PrgTemplateName));
}

void ProjectLifeCycle::OpenLcdProject(const std::string& name) {
    // An empty name loads nothing and only shows the root window.
    if (!name.empty()) {
        // The actions close the project before they open another; should one still be open,
        // its windows must not outlive it.
        DiscardProject();
        if (!FileExistsAnyCase(name)) {
            // A missing file (the template included) starts the content of a new project.
            NewProject();
            if (TDataBase* project = ProjectColl())
                project->ClearModified();
        } else if (const std::string file = ExistingSpelling(name); store_.Load(file)) {
            TDataBase* project = ProjectColl();
            // A loaded template gets no file name, so a later save asks for one; its program
            // becomes the unnamed file and an unnamed PRI is closed. A real project loads the PRG
            // and PRI beside it.
            if (!SameTextAscii(file, LcdTemplateName)) {
                if (project != nullptr)
                    project->DBFileName = file;
                Announce(FileRecId::Prg, ExistingSpelling(ChangeFileExt(file, kPrgExt)), fcLoad);
                Announce(FileRecId::Pri, ExistingSpelling(ChangeFileExt(file, kPriExt)), fcLoad);
            } else {
                if (project != nullptr)
                    project->DBFileName.clear();
                Announce(FileRecId::Prg, kNonameFile, fcRenameNoname);
                Announce(FileRecId::Pri, "", fcCloseIfUnnamed);
            }
            if (project != nullptr)
                project->ClearModified();
        }
    }
    ShowRootWindow();
}

bool ProjectLifeCycle::OpenRecoveredProject(const std::string& copyFile,
                                            const std::string& original) {
    // Loads the copy but names the original, so a save goes to the original and not to the copy.
    DiscardProject();
    port_.SetLcdToolbarsVisible(true);
    if (!store_.Load(copyFile))
        return false;
    TDataBase* project = ProjectColl();
    if (project == nullptr)
        return false;
    project->DBFileName = original;
    if (!original.empty()) {
        Announce(FileRecId::Prg, ExistingSpelling(ChangeFileExt(original, kPrgExt)), fcLoad);
        Announce(FileRecId::Pri, ExistingSpelling(ChangeFileExt(original, kPriExt)), fcLoad);
    } else {
        Announce(FileRecId::Prg, kNonameFile, fcRenameNoname);
        Announce(FileRecId::Pri, "", fcCloseIfUnnamed);
    }
    project->ClearModified();
    // Set after ClearModified, which would otherwise clear it again.
    project->DBModified = true; // what the copy holds was never saved
    ShowRootWindow();
    return true;
}

void ProjectLifeCycle::ShowRootWindow() {
    const BusyCursorGuard busy(&port_);
    // An existing root window is only raised; a new one is created only when none exists.
    if (port_.RaiseRootWindow())
        return;
    TDataBase* project = ProjectColl();
    if (project == nullptr)
        return; // nothing to show: the load failed and said why
    port_.CreateRootWindow(*project, RootRecord(project));
}

void ProjectLifeCycle::OpenProgram(const std::string& name) {
    const BusyCursorGuard busy(&port_);
    TFileCmdRec& prg = Rec(FileRecId::Prg);
    // The record is filled before the editor is raised or created, because CreatePrgEditor opens
    // the file that this record names.
    if (!name.empty())
        prg.Set(name, fcLoad);
    else
        prg.Command = fcCloseIfUnnamed;
    if (port_.RaisePrgEditor()) {
        if (!name.empty())
            port_.BroadcastFileCmd(FileRecId::Prg);
    } else if (!prg.FileName.empty()) {
        port_.CreatePrgEditor();
    }
    // A program template opens as the unnamed file, so saving it asks for a name.
    if (!name.empty() && SameTextAscii(name, PrgTemplateName))
        Announce(FileRecId::Prg, kNonameFile, fcRenameNoname);
}

bool ProjectLifeCycle::ProgramEditorReady() {
    if (port_.HasPrgEditor())
        return true;
    // Only the program's editor writes a bare program; without one nothing would be saved.
    MsgBox("", Utf8ToCp1250("Program nelze uložit: není otevřen v editoru programu."),
           mb::kIconError | mb::kOk);
    return false;
}

bool ProjectLifeCycle::CommitPendingEdits() {
    // Any window that refuses to commit its pending edits sets kCommitRefused and stops the save
    // before any file is written.
    return (port_.BroadcastEditCmd(ecCommitEdits) & kCommitRefused) == 0;
}

bool ProjectLifeCycle::SaveInPlace() {
    if (TDataBase* project = ProjectColl()) {
        // Pending edits are committed before the store writes, so the file holds them; the editors
        // save after the project.
        if (!CommitPendingEdits() || !store_.Save(project->DBFileName))
            return false;
        const std::uint32_t replies =
            AnnounceCommand(FileRecId::Prg, fcSave) | AnnounceCommand(FileRecId::Ed, fcSave);
        // The collection is looked up again after the broadcasts instead of reusing the earlier
        // pointer.
        if (TDataBase* saved = ProjectColl())
            saved->ClearModified();
        port_.BroadcastEditCmd(ecAfterSave);
        // The project is written; a program left unsaved is no saved work.
        return (replies & kSaveNotDone) == 0;
    }
    if (!ProgramEditorReady())
        return false;
    const std::uint32_t replies =
        AnnounceCommand(FileRecId::Prg, fcSave) | AnnounceCommand(FileRecId::Ed, fcSave);
    return (replies & kSaveNotDone) == 0;
}

bool ProjectLifeCycle::SaveAs(const std::string& name) {
    if (!AcceptFileName(name))
        return false;
    // With no name, OpenProgram brings an existing PRG editor forward, or creates one when a
    // program file is named, so that the program can be saved along.
    OpenProgram("");
    TDataBase* project = ProjectColl();
    if (project == nullptr) {
        if (!ProgramEditorReady())
            return false;
        const std::uint32_t replies =
            Announce(FileRecId::Prg, name, fcSaveAs) | AnnounceCommand(FileRecId::Ed, fcSave);
        return (replies & kSaveNotDone) == 0;
    }
    if (!CommitPendingEdits())
        return false;
    // Fonts and pictures named beside the old file go along, or are named in full.
    BankFilesMove banks;
    // Commit runs only after both Prepare and the store's Save have succeeded.
    if (!banks.Prepare(ProjectFileName(), name) || !store_.Save(name))
        return false;
    banks.Commit();
    if (TDataBase* saved = ProjectColl())
        saved->DBFileName = name;
    const std::uint32_t replies =
        Announce(FileRecId::Prg, ExistingSpelling(ProgramNameFor(name)), fcSaveAs) |
        AnnounceCommand(FileRecId::Ed, fcSave);
    if (TDataBase* saved = ProjectColl())
        saved->ClearModified();
    port_.BroadcastEditCmd(ecAfterSave);
    return (replies & kSaveNotDone) == 0;
}

bool ProjectLifeCycle::MayReplace(const FileChoice& choice, const std::string& name) {
    // Lists each file this save would write, paired with the file the current work already owns,
    // so that overwriting its own file is not asked about.
    std::vector<std::pair<std::string, std::string>> replaced; // {file, what it is now}
    // The dialog asked about the name as chosen when it existed.
    if (name != choice.fileName || !FileExists(name)) {
        const TDataBase* project = ProjectColl();
        replaced.emplace_back(name, project != nullptr ? project->DBFileName
                                                       : Rec(FileRecId::Prg).FileName);
    }
    if (ProjectColl() != nullptr)
        replaced.emplace_back(ProgramNameFor(name), Rec(FileRecId::Prg).FileName);
    for (const auto& [file, own] : replaced) {
        // Both sides go through ExistingSpelling, so the same file spelled in other letters is not
        // asked about.
        if (!FileExistsAnyCase(file) || ExistingSpelling(file) == ExistingSpelling(own))
            continue;
        if (MsgBox("",
                   "Soubor " + FileNameText(ExistingSpelling(file)) +
                       Utf8ToCp1250(" existuje. Přepsat?"),
                   mb::kIconQuestion | mb::kYesNo | mb::kDefaultNo) != MsgResult::Yes)
            return false;
    }
    return true;
}

bool ProjectLifeCycle::AskSaveName(const std::string& initialDir, const std::string& fileName) {
    const bool project = ProjectColl() != nullptr;
    // The default filter follows the mode: LCD for a project, PRG for a bare program.
    const auto choice = port_.AskFile(FileDialogKind::ProjectSave, initialDir, fileName,
                                      project ? saveFilter::kLcd : saveFilter::kPrg);
    if (!choice)
        return false;
    const std::string name = SaveNameFor(*choice, project);
    // One file of a name: a spelling in other letters replaces the file that is there.
    return MayReplace(*choice, name) && SaveAs(ExistingSpelling(name));
}

bool ProjectLifeCycle::SaveProjectAction() {
    if (const TDataBase* project = ProjectColl()) {
        const std::string name = project->DBFileName;
        if (name.empty())
            return AskSaveName(EnvCtx().app.WorkDir, "");
        // The installed sample is the program's, not the user's: it is saved elsewhere.
        if (IsInstalledFile(EnvCtx().settings, name))
            return AskSaveName(EnvCtx().app.WorkDir, ExtractFileName(name));
        if (FileExistsAnyCase(name))
            return SaveInPlace();
        // The file was deleted meanwhile: propose its old place.
        return AskSaveName(ExtractFilePath(name), ExtractFileName(name));
    }
    const std::string program = Rec(FileRecId::Prg).FileName;
    // The unnamed placeholder counts as never saved, so a name is asked for.
    if (program.empty() || SameTextAscii(program, kNonameFile))
        return AskSaveName(EnvCtx().app.WorkDir, "");
    if (FileExistsAnyCase(program))
        return SaveInPlace();
    return AskSaveName(ExtractFilePath(program), ExtractFileName(program));
}

bool ProjectLifeCycle::SaveProjectAsAction() {
    // Always asks for a name, starting in the work folder.
    return AskSaveName(EnvCtx().app.WorkDir, "");
}

} // namespace panolcd
