/*
 * Sets up and tears down the main window's core state. The constructor traces the program title
 * and command line, sets the trace mask, makes one settings object per named entry, applies the
 * start document, trace and terminal values, and starts the environment. The destructor copies the
 * trace value back, has each settings object write itself, then frees them in the reverse order of
 * creation. The header's accessors hand out these objects for as long as the session lives.
 */
#include "app/mainformsession.h"

#include "common/programtitle.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/paramtrace.h"
#include "framework/environment/programfiles.h"
#include "framework/environment/trace.h"
#include "project/lcdbitmap.h"

#include <exception>
#include <initializer_list>

namespace panolcd {

namespace {
constexpr const char* kMainFormClass = "TAppMainForm";
}

MainFormSession::MainFormSession(const std::vector<std::string>& args) {
    TraceLine(0, std::string(kProgramTitle) + " " + kProgramVersion);
    std::string commandLine = EnvCtx().settings.exePath;
    // Exactly three argument slots are traced, and missing ones are padded with empty strings, so
    // args {"a.LCD"} gives "<exe> a.LCD  " with two trailing blanks; arguments past the third are
    // left out.
    for (std::size_t i = 0; i < 3; ++i)
        commandLine += " " + (i < args.size() ? args[i] : std::string());
    TraceLine(0, commandLine);

    // Without a DM key every category but bit 31 is on.
    SetTraceMask(kDefaultTraceMask);
    // Made first because PRJ, TXS and TER are read from it right below.
    appSettings_ = MakeTracedParamObject<TAppNameObject>("APP");
    // A document named on the command line is what the start opens, and then the last one.
    if (!EnvCtx().settings.startDocument.empty())
        appSettings_->PRJ = EnvCtx().settings.startDocument;
    else
        appSettings_->PRJ = ExpandBesideProgram(EnvCtx().settings, appSettings_->PRJ);
    EnvCtx().trace.txs = appSettings_->TXS;
    ApplyTerminalType(appSettings_->TER);
    compilerSettings_ = MakeTracedParamObject<TWCompilerNameObject>("WCOMPILE");
    loaderSettings_ = MakeTracedParamObject<TVSLoaderNameObject>("VSLOADER");
    // The order of these names must match the indexes the accessors use: 0 is the PRG editor, 1
    // the PRI viewer and 2 the general editors.
    const char* const editorEntries[] = {"ED_PRG", "ED_PRI", "ED_PANO"};
    for (std::size_t i = 0; i < editorSettings_.size(); ++i)
        editorSettings_[i] = MakeTracedParamObject<TPanoEditNameObject>(editorEntries[i]);
    designerSettings_ = MakeTracedParamObject<TDesignerNameObject>("DESIGNER");
    windowSettings_ = MakeTracedParamObject<TMainWinNameObject>("MAINWIN");
    recoverySettings_ = MakeTracedParamObject<TRecoveryNameObject>("RECOVERY");

    if (TraceEnabled(1))
        TraceLine(0, std::string(kMainFormClass) + ".FormCreate  Entry" + MemoryReportText());
    EnvCtx().app.InitEnvironment();
}

MainFormSession::~MainFormSession() {
    // The trace value may have changed during the session, so it is copied back before the APP
    // entry is written below.
    appSettings_->TXS = EnvCtx().trace.txs;
    // Freed in reverse order of creation; each writes its entry when it asks for updating.
    for (TNameObject* settings : std::initializer_list<TNameObject*>{
             recoverySettings_.get(), windowSettings_.get(), designerSettings_.get(),
             editorSettings_[2].get(), editorSettings_[1].get(), editorSettings_[0].get(),
             loaderSettings_.get(), compilerSettings_.get(), appSettings_.get()}) {
        // Each write is caught on its own, so one failing entry does not stop the others from
        // being written.
        try {
            settings->WriteParamToINI();
        } catch (const std::exception& e) {
            // The program is closing; the settings stay as they were on disk.
            TraceError(0, settings->GetKeyName() + ": " + e.what());
        }
    }
    // Freed only after every write above has run, in the same order as the write list.
    recoverySettings_.reset();
    windowSettings_.reset();
    designerSettings_.reset();
    for (auto& settings : editorSettings_)
        settings.reset();
    loaderSettings_.reset();
    compilerSettings_.reset();
    appSettings_.reset();
    if (TraceEnabled(1))
        TraceLine(0, std::string(kMainFormClass) + ".FormDestroy Exit " + MemoryReportText());
}

} // namespace panolcd
