// The window program's main block, started by `panolcd` for everything that needs Qt: the
// settings are checked and the main window runs; a batch command that reads pictures runs
// before any Qt object exists.

#include "app/batch.h"
#include "app/processcontext.h"
#include "app/startup.h"
#include "app/ui/mainwindow.h"
#include "app/ui/sessionend.h"
#include "app/windowprogram.h"
#include "build/ui/tooldialogs.h"
#include "common/cp1250.h"
#include "common/programtitle.h"
#include "common/ui/filedialogs.h"
#include "designer/ui/screenwindow.h"
#include "framework/dataentry/ui/qtdialogport.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/ui/debugmaskdialog.h"
#include "framework/environment/ui/qtclipboardport.h"
#include "framework/environment/ui/qtuserport.h"
#include "framework/exchange/ui/waitdialog.h"
#include "project/ui/picturereader.h"
#include "projectwindows/ui/rootwindow.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

bool HasQtOptions(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg.starts_with('-'))
            return true;
    }
    return false;
}

std::optional<std::string> CheckStart(const std::string& programPath,
                                      const std::vector<std::string>& args) {
    auto error = panolcd::PrepareStart(programPath, args);
    if (error)
        std::cerr << panolcd::FileNameToUtf8(*error) << '\n';
    return error;
}

} // namespace

int main(int argc, char** argv) {
    using namespace panolcd;
    ResetContext();
    std::vector<std::string> args = ProgramArguments(argc, argv);

    const std::string programPath = StartedProgramPath(argv[0]);
    // Batch commands that read pictures come here for Qt's picture readers.
    SetPictureReader(&ReadPictureWithQt);
    if (IsBatchCommand(args)) {
        const int status = RunBatchCommand(programPath, args, std::cout, std::cerr);
        ReleaseContext();
        return status;
    }
    if (!args.empty() && args[0].rfind("--", 0) == 0) {
        std::cerr << "panolcd: unknown option " << argv[1] << '\n';
        return EXIT_FAILURE;
    }

    // Batch commands keep the signals' defaults.
    CatchSessionEndSignals();

    // Qt's own options (-platform xcb, -style ...) are Qt's to take out of the arguments before
    // the first one selects the settings. Without them the settings are checked before Qt opens
    // the display, so that a missing settings file is reported even where none can be opened.
    const bool qtOptions = HasQtOptions(args);
    std::optional<std::string> startError;
    if (!qtOptions)
        startError = CheckStart(programPath, args);

    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setDesktopFileName("org.panolcd.panolcd");
    QApplication::setWindowIcon(QIcon(":/icons/panolcd.svg"));
    // Qt's own buttons and dialogs speak the program's language when Qt's Czech texts are
    // installed (Debian's qt6-translations-l10n).
    QTranslator qtTexts;
    if (qtTexts.load("qtbase_cs", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // Qt takes the user's locale for everything; numbers in files and records stay C's.
    std::setlocale(LC_NUMERIC, "C");
    if (qtOptions) {
        args = ProgramArguments(argc, argv);
        startError = CheckStart(programPath, args);
    }
    auto port = std::make_unique<QtUserPort>();
    QtUserPort* userPort = port.get();
    auto dialogs = std::make_unique<QtDialogPort>();
    QtDialogPort* dialogPort = dialogs.get();
    if (!std::getenv("PANOLCD_NO_DIALOGS")) {
        EnvCtx().user = std::move(port);
        EnvCtx().dialogs = std::move(dialogs);
    } else {
        SuppressFileDialogs(true);
    }
    EnvCtx().clipboard = std::make_unique<QtClipboardPort>();
    RegisterWaitDialog();
    RegisterDebugMaskDialog();
    RegisterToolDialogs();
    RegisterProjectWindows();
    RegisterScreenWindow();
    // Unattended runs step exchanges to their end without a window.
    QtWaitStepRunner waitRunner;
    if (!std::getenv("PANOLCD_NO_DIALOGS"))
        InstallStepRunner(&waitRunner);

    if (startError) {
        MsgBox("", *startError, mb::kIconError | mb::kOk);
        return EXIT_FAILURE;
    }

    int status = EXIT_FAILURE;
    {
        std::unique_ptr<TAppMainForm> mainForm;
        try {
            mainForm = std::make_unique<TAppMainForm>(args);
        } catch (const std::exception& e) {
            const std::string text = StartFailureText(e.what());
            std::cerr << FileNameToUtf8(text) << '\n';
            MsgBox("", text, mb::kIconError | mb::kOk);
            ReleaseContext();
            return EXIT_FAILURE;
        }
        userPort->SetMainWindow(mainForm.get());
        dialogPort->SetMainWindow(mainForm.get());
        waitRunner.SetMainWindow(mainForm.get());
        mainForm->show();
        WatchSessionEnd(*mainForm);
        status = QApplication::exec();
        RestoreSessionEndSignals();
    }
    InstallStepRunner(nullptr);
    ReleaseContext();
    return status;
}
