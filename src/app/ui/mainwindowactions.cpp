// What each of the main window's actions does: the table that ties the actions to the
// controller, the session, the build commands and the windows.

#include "app/ui/mainwindow.h"

#include "app/mainactions.h"
#include "app/mainformsession.h"
#include "app/ui/aboutbox.h"
#include "build/tooldialogs.h"
#include "editor/ui/editorwindows.h"
#include "framework/environment/debugmask.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/help.h"
#include "framework/environment/ui/helpviewer.h"
#include "framework/windows/windowmessages.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace panolcd {
// Registers one handler per action name through On. The handlers reach the controller and its
// project life cycle as they exist when this runs, and they reach the session, the build commands
// and the windows through this form.
void TAppMainForm::ConnectActions() {
    ProjectLifeCycle& cycle = controller_->LifeCycle();
    MainFormController& ctl = *controller_;
    // Project actions go straight to the controller's life cycle, which decides what each one asks
    // and does.
    On("NewProject_Action", [&cycle] { cycle.NewProjectAction(); });
    On("OpenProject_Action", [&cycle] { cycle.OpenProjectAction(); });
    On("CloseProject_Action", [&cycle] { cycle.CloseProjectAction(); });
    On("SaveProject_Action", [&cycle] { cycle.SaveProjectAction(); });
    On("SaveProjectAs_Action", [&cycle] { cycle.SaveProjectAsAction(); });
    On("Exit_Action", [this] { close(); });

    // Edit actions become edit commands posted to the active child, which decides what delete,
    // undo or paste means in its kind of window.
    On("EditDel_Action", [this] { PostEditCmdToActive(ecDelete); });
    On("EditUndo_Action", [this] { PostEditCmdToActive(ecUndo); });
    On("EditRedo_Action", [this] { PostEditCmdToActive(ecRedo); });
    On("EditCut_Action", [this] { PostEditCmdToActive(ecCut); });
    On("EditCopy_Action", [this] { PostEditCmdToActive(ecCopy); });
    On("EditPaste_Action", [this] { PostEditCmdToActive(ecPaste); });

    // The last build result is cleared only when the controller reports that generation succeeded;
    // the status panels are refreshed either way.
    On("GenPRI_Action", [this, &ctl] {
        if (ctl.GeneratePri())
            build_->ClearResult();
        ShowPanels(); // what the include file left out
    });
    // The command template is copied from the session's compiler settings just before each
    // compile, so a change made in the compiler dialog applies to the next compile. The flag is
    // true for generate-and-compile and false for a plain compile. UpdateActions then shows the
    // new build state.
    const auto compile = [this](bool generate) {
        build_->compilerTemplate = session_->CompilerSettings().CMD;
        build_->Compile(generate);
        UpdateActions();
    };
    On("GenPRIandCompile_Action", [compile] { compile(true); });
    On("Compile_Action", [compile] { compile(false); });
    // UpdateActions runs after the stop so that the stop and compile actions are enabled again to
    // match the build state.
    On("StopCompile_Action", [this] {
        build_->StopCompile();
        UpdateActions();
    });
    // As with compiling, the loader template is read from the session at every run, not once at
    // startup.
    On("RunPRG_Action", [this] {
        build_->loaderTemplate = session_->LoaderSettings().CMD;
        build_->Run();
        UpdateActions();
    });
    On("CompilerCFG_Action",
       [this] { EditToolTemplate(session_->CompilerSettings(), kCompilerDialogName); });
    On("RunPRGCFG_Action",
       [this] { EditToolTemplate(session_->LoaderSettings(), kLoaderDialogName); });

    // The empty name leaves it to the life cycle to decide which program file the editor opens.
    On("OpenEdPRG_Action", [&cycle] { cycle.OpenProgram(""); });
    // The dialog starts in the work folder with filter 1. A cancelled dialog returns no choice,
    // and nothing opens.
    On("OpenEdPANO_Action", [this] {
        const std::optional<FileChoice> choice =
            AskFile(FileDialogKind::EditorOpen, EnvCtx().app.WorkDir, "", 1);
        if (choice)
            OpenInGeneralEditor(choice->fileName);
    });
    On("OpenEdPRI_Action", [this] { OpenPriViewer(); });
    // This action and the other editor actions do nothing unless the active child is an editor
    // window.
    On("SavePRG_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Logic().Save(true);
    });
    On("SavePRGAs_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Logic().SaveAsWithDialog();
    });
    On("ImportFileToEditor_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Logic().InsertFile();
    });
    On("EditorFindNext_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->FindNext();
    });
    // Find, replace, go-to-line and options share the main window's one set of editor dialogs.
    On("EditorFind_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Find(*editorDialogs_->find);
    });
    On("EditorReplace_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Replace(*editorDialogs_->replace);
    });
    On("EditorGoToLine_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->LineJump(*editorDialogs_->gotoLine);
    });
    On("EditorOptions_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->Options(*editorDialogs_->options);
    });
    On("EditorIncFind_Action", [this] {
        if (TVornEdit_MDIChild* editor = ActiveEditor())
            editor->IncrementalFind();
    });

    On("OpenRootWin_Action", [this] { PostProjectCmd(ProjectCmd::ShowProject); });
    // A minimized child is left as it is; any other child toggles between maximized and normal.
    On("MaximizeRestoreMDIChild_Action", [this] {
        QMdiSubWindow* child = mdiArea_->currentSubWindow();
        if (child == nullptr || child->isMinimized())
            return;
        if (child->isMaximized())
            child->showNormal();
        else
            child->showMaximized();
    });
    // ShowButtons brings the zoom buttons in line with the level the controller moved to.
    On("ZoomChange_Action", [this, &ctl] {
        ctl.ZoomCycle();
        ShowButtons();
    });
    On("WindowClose_Action", [this] {
        if (QMdiSubWindow* child = mdiArea_->currentSubWindow())
            child->close();
    });
    On("WindowCloseOthers_Action", [this] { CloseChildren(true); });
    On("WindowCloseAll_Action", [this] { CloseChildren(false); });
    // A maximized or minimized child is first returned to normal, so the size command acts on its
    // normal frame.
    On("OrigFormSize_Action", [this] {
        QMdiSubWindow* child = mdiArea_->currentSubWindow();
        if (child == nullptr)
            return;
        if (child->isMaximized() || child->isMinimized())
            child->showNormal();
        PostEditCmdToActive(ecOrigSize);
    });
    // Only children that take messages get the command. Each one is posted through a zero-delay
    // timer, so it runs after this handler returns. The QPointer skips a child that was closed
    // before the timer fired.
    On("OrigAllFormSize_Action", [this] {
        QMdiSubWindow* active = mdiArea_->currentSubWindow();
        if (active != nullptr && (active->isMaximized() || active->isMinimized()))
            active->showNormal();
        for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
            auto* target = dynamic_cast<MessageTarget*>(child);
            if (target == nullptr)
                continue;
            QPointer<QMdiSubWindow> guard(child);
            QTimer::singleShot(0, this, [guard, target] {
                if (guard)
                    Guarded([&] { target->HandleMessage(kWmEditCmd, ecOrigSize, 0); });
            });
        }
    });
    On("WindowCascade_Action", [this] { mdiArea_->cascadeSubWindows(); });
    On("WindowTileHorizontal_Action", [this] { TileChildren(true); });
    On("WindowTileVertical_Action", [this] { TileChildren(false); });
    On("WindowMinimizeAll_Action", [this] {
        for (QMdiSubWindow* child : mdiArea_->subWindowList())
            child->showMinimized();
    });
    // Example: two minimized children 160 wide land at x 0 and x 160, with their bottoms on the
    // viewport's bottom edge.
    On("WindowArrange_Action", [this] {
        // Minimized windows line up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
            if (!child->isMinimized())
                continue;
            child->move(x, mdiArea_->viewport()->height() - child->height());
            x += child->width();
        }
    });
    On("MainFormMaxRestore_Action", [this] {
        // A maximized or minimized main window goes back to normal; only the normal state goes to
        // maximized.
        if (windowState() == Qt::WindowNoState)
            showMaximized();
        else
            showNormal();
    });

    // Each checkable action passes its new checked state. The layer buttons are numbered 0 for
    // bitmap, 1 for text and 2 for graphic.
    On("HelpScr_Action",
       [this, &ctl] { ctl.SetHelpButton(Action("HelpScr_Action")->isChecked()); });
    On("BmpLayer_Action",
       [this, &ctl] { ctl.SetLayerButton(0, Action("BmpLayer_Action")->isChecked()); });
    On("TextLayer_Action",
       [this, &ctl] { ctl.SetLayerButton(1, Action("TextLayer_Action")->isChecked()); });
    On("GraphicLayer_Action",
       [this, &ctl] { ctl.SetLayerButton(2, Action("GraphicLayer_Action")->isChecked()); });
    // ShowButtons follows because the case button decides whether the case-layer window is shown.
    On("CaseLayer_Action", [this, &ctl] {
        ctl.SetCaseButton(Action("CaseLayer_Action")->isChecked());
        ShowButtons();
    });
    On("Zoom1_Action", [&ctl] { ctl.SetZoom(1); });
    On("Zoom2_Action", [&ctl] { ctl.SetZoom(2); });
    On("Zoom4_Action", [&ctl] { ctl.SetZoom(4); });
    // The controller's current grid step is kept and only the on state changes. That state is also
    // written to the session's designer settings.
    On("Grid_Action", [this, &ctl] {
        const bool on = Action("Grid_Action")->isChecked();
        ctl.SetGrid(ctl.GridStep(), on);
        session_->DesignerSettings().GON = on;
        // Every screen window shows the one grid, the inactive ones too.
        for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
            auto* window = dynamic_cast<ChildWindow*>(child);
            if (ScreenWindowOps* screen = window != nullptr ? window->ScreenOps() : nullptr)
                screen->SetGrid(ctl.GridStep(), on);
        }
    });
    On("TerminalPreview_Action", [this, &ctl] {
        ctl.SetTerminalPreview(Action("TerminalPreview_Action")->isChecked());
        UpdateActions();
    });
    On("ToBackLCDObj_Action", [&ctl] { ctl.SelectedToBack(); });
    On("ToFrontLCDObj_Action", [&ctl] { ctl.SelectedToFront(); });
    On("ClearAllLCDObj_Action", [&ctl] { ctl.ClearAllObjects(); });
    // Each insertable object kind gets its own action. Its name is copied into a string the
    // handler owns, and that name tells the controller what to insert.
    for (const InsertActionDef& insert : InsertActions()) {
        const std::string name(insert.name);
        On(name, [&ctl, name] { ctl.InsertObject(name); });
    }

    // F1 opens the page of the window in front: the active child's when it has one, otherwise
    // the contents, which start with the main window.
    On("HelpContent_Action", [this, &ctl] {
        if (ActiveChild() != ChildKind::None && ctl.HelpGoesToChild())
            PostEditCmdToActive(ecHelp);
        else
            ShowHelpTopic(help_topic::kContents);
    });
    // This differs from HelpContent_Action when no child is open: it opens the main window's page,
    // not the contents.
    On("HelpContext_Action", [this, &ctl] {
        if (ActiveChild() == ChildKind::None)
            ShowHelpTopic(help_topic::kMainWindow);
        else if (ctl.HelpGoesToChild())
            PostEditCmdToActive(ecHelp);
        else
            ShowHelpTopic(help_topic::kContents);
    });
    // The flat choice goes into the app settings before the toolbars are restyled.
    On("FlatToolBars_Action", [this] {
        const bool flat = Action("FlatToolBars_Action")->isChecked();
        session_->AppSettings().FTB = flat;
        SetFlatToolBars(flat);
    });
    On("DiagMask_Action", [] { EditTraceMask(); });
    On("OpenSysWr_Action", [this] { OpenDiagnosticWindow(); });
    // A new modal About box is built on the stack each time and destroyed when exec returns.
    On("About_Action", [this] {
        TAboutBox about(this);
        about.exec();
    });
}

} // namespace panolcd
