// The main window's side of recovery copies: what its documents are, the offer at the start
// and the end of a session.
#include "app/ui/mainwindow.h"

#include "app/mainformsession.h"
#include "app/ui/recoverydialog.h"
#include "app/ui/recoveryguard.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "common/ui/filedialogs.h"
#include "designer/ui/screenwindow.h"
#include "editor/ui/editorwindows.h"
#include "framework/records/database.h"
#include "framework/windows/commands.h"
#include "project/projectfile.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace panolcd {

namespace {

std::string RecoveryKey(const TVornEdit_MDIChild* editor) {
    return "editor:" + std::to_string(reinterpret_cast<std::uintptr_t>(editor));
}

} // namespace

std::vector<RecoveryDocument> TAppMainForm::RecoveryDocuments() const {
    std::vector<RecoveryDocument> documents;
    // What a screen window holds reaches the project's records only when stored.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (auto* screen = dynamic_cast<TLCDDisplay_Form*>(child))
            Guarded([screen] { screen->Designer().StoreObjects(); });
    }
    if (TDataBase* project = ProjectColl()) {
        documents.push_back({"project", project->DBFileName, "LCD", project->IsModified(),
                             [project]() -> std::optional<std::string> {
                                 std::string text = ProjectText(*project);
                                 if (text.empty())
                                     return std::nullopt;
                                 return text;
                             }});
    }
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        auto* editor = dynamic_cast<TVornEdit_MDIChild*>(child);
        if (editor == nullptr || editor->IsClosing() || editor->Kind() == ChildKind::PriViewer)
            continue;
        const TextBuffer& text = editor->Editor().Core().Text();
        std::string name = editor->Logic().FileName();
        // A program not yet saved has the stand-in name and no folder.
        if (SameTextAscii(ChangeFileExt(ExtractFileName(name), ""), kNonameFile))
            name.clear();
        const std::string ext = ExtractFileExt(name);
        documents.push_back(
            {RecoveryKey(editor), name,
             editor->Kind() == ChildKind::PrgEditor ? "PRG" : (ext.empty() ? "TXT" : ext.substr(1)),
             text.modified, [&text]() -> std::optional<std::string> {
                 std::string scratch;
                 return std::string(text.Span(0, text.Length(), scratch));
             }});
    }
    return documents;
}

bool TAppMainForm::OfferRecovery() {
    // Unattended, nobody could choose: the copies wait, untouched.
    if (!recovery_->IsOn() || FileDialogsSuppressed())
        return false;
    const std::vector<RecoveryEntry> copies = recovery_->Store().Orphans();
    if (copies.empty())
        return false;
    TRecovery_Dlg dialog(this, copies);
    dialog.exec();
    std::optional<RecoveryEntry> project;
    std::vector<RecoveryEntry> texts;
    for (const RecoveryChoice& choice : dialog.Choices()) {
        if (choice.action == RecoveryAction::Discard)
            recovery_->Store().Remove(choice.copy.id);
        if (choice.action != RecoveryAction::Restore)
            continue;
        // One project can be open: the newest comes back, the others wait for a later start.
        if (choice.copy.kind == "LCD")
            project = choice.copy; // the copies come oldest first
        else
            texts.push_back(choice.copy);
    }
    bool restored = false;
    if (project) {
        Guarded([&] {
            restored =
                controller_->LifeCycle().OpenRecoveredProject(project->copyFile, project->original);
        });
        if (restored)
            recovery_->Keeper().Adopt("project", *project);
    }
    // The texts after the project, which a wait window may load with events running meanwhile:
    // the program's editor then opens on the project's program.
    QMetaObject::invokeMethod(
        this,
        [this, texts, openLast = !restored] {
            if (openLast) {
                Guarded([&] {
                    controller_->LifeCycle().RunProjectCmd(ProjectCmd::OpenLast,
                                                           session_->AppSettings().PRJ);
                });
                UpdateActions();
            }
            for (const RecoveryEntry& copy : texts)
                Guarded([&] { RestoreText(copy); });
        },
        Qt::QueuedConnection);
    return true;
}

void TAppMainForm::RestoreText(const RecoveryEntry& copy) {
    TDataBase* project = ProjectColl();
    const bool projectsProgram =
        copy.kind == "PRG" && project != nullptr &&
        (copy.original.empty()
             ? project->DBFileName.empty()
             : SameTextCp1250(copy.original, ChangeFileExt(project->DBFileName, ".PRG")));
    TVornEdit_MDIChild* editor = nullptr;
    if (projectsProgram) {
        Action("OpenEdPRG_Action")->trigger();
        editor = EditorWindow(ChildKind::PrgEditor);
    } else {
        editor = AddEditorWindow(new TPanoEditor_MDIChild(&session_->EditorSettings()));
    }
    if (editor != nullptr && editor->Logic().RestoreText(copy.copyFile, copy.original))
        recovery_->Keeper().Adopt(RecoveryKey(editor), copy);
}

void TAppMainForm::EndSession() {
    if (sessionEnding_)
        return;
    sessionEnding_ = true;
    Guarded([&] { recovery_->SessionEnds(); });
    // Every event loop ends, also that of a question on the screen; later ones return at once.
    QCoreApplication::exit(0);
}

} // namespace panolcd
