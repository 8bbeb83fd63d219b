// What the user waits for in windows (offscreen Qt, wall time, each with the window's first
// paint): the main window at start with the sample project, the project window's screen card
// with 256 screens, and the design window of a screen of 300 objects built from its records.
// Run: ./bench (Release build in build-bench/).

#include "app/processcontext.h"
#include "app/startup.h"
#include "app/ui/mainwindow.h"
#include "build/ui/tooldialogs.h"
#include "designer/ui/screenwindow.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/ui/debugmaskdialog.h"
#include "framework/exchange/ui/waitdialog.h"
#include "framework/records/database.h"
#include "framework/windows/udbforms.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "projectwindows/ui/rootwindow.h"

#include "figures.h"
#include "synthetic.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace panolcd::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double applicationMs = 0; // QApplication made, measured once in main

// The window drawn as the screen would get it.
void Paint(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
}

TLcUDBRoot_MDIChild* ProjectWindow(const TAppMainForm& form) {
    for (QMdiSubWindow* window : form.MdiArea()->subWindowList()) {
        if (auto* root = dynamic_cast<TLcUDBRoot_MDIChild*>(window))
            return root;
    }
    return nullptr;
}

// Events handled until the main window shows the project window (it opens the project once it is
// shown); false after ten seconds without it.
bool ProjectWindowShown(TAppMainForm& form) {
    const Clock::time_point start = Clock::now();
    while (ProjectWindow(form) == nullptr) {
        if (Milliseconds(start) > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The program as main() sets it up to open `args` (the user's settings are the benchmark's own,
// see main).
void PrepareProcess(const std::vector<std::string>& args) {
    ResetContext();
    if (const auto failure = PrepareStart(PANOLCD_BENCH_PROGRAM, args))
        throw std::runtime_error(*failure);
    RegisterWaitDialog();
    RegisterDebugMaskDialog();
    RegisterToolDialogs();
    RegisterProjectWindows();
    RegisterScreenWindow();
}

// The way to the window up to Qt: `panolcd` started, the window program in its place with its
// libraries loaded, ended at once (it refuses an unknown option before it makes QApplication).
double ProgramStartMs() {
    return RunProgram({"--no-such-option"}).wallMs;
}

// Process start, QApplication, then the main window made with the sample, shown and painted.
void StartToMainWindow(benchmark::State& state) {
    const std::vector<std::string> args = {PANOLCD_BENCH_SAMPLE};
    PrepareProcess(args);
    double processMs = 0;
    double windowMs = 0;
    for (auto _ : state) {
        const double process = ProgramStartMs();
        const Clock::time_point start = Clock::now();
        auto form = std::make_unique<TAppMainForm>(args);
        form->show();
        if (!ProjectWindowShown(*form)) {
            state.SkipWithError("the sample was not opened");
            break;
        }
        Paint(*form);
        const double window = Milliseconds(start);
        processMs += process;
        windowMs += window;
        state.SetIterationTime((process + applicationMs + window) / 1000);
        state.PauseTiming();
        form.reset();
        CloseProjectColl();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["process ms"] = processMs / n;
    state.counters["QApplication ms"] = applicationMs;
    state.counters["window ms"] = windowMs / n;
}
BENCHMARK(StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window with the 256-screen project open, its project window on the screen card.
struct BigProjectWindows {
    std::unique_ptr<TAppMainForm> form;
    BigProjectWindows() {
        const std::vector<std::string> args = {SyntheticProjectFile(256, 300)};
        PrepareProcess(args);
        form = std::make_unique<TAppMainForm>(args);
        form->resize(1200, 850);
        form->show();
        if (!ProjectWindowShown(*form))
            throw std::runtime_error("the synthetic project was not opened");
        Paint(*form);
    }
    ~BigProjectWindows() {
        form.reset();
        CloseProjectColl();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void CloseWindow(QMdiSubWindow* window) {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A frame of record windows and nothing else, so that only the project window is timed.
class PlainFrame final : public TTrMainForm {
public:
    PlainFrame() : area_(new QMdiArea(this)) { setCentralWidget(area_); }
    QMdiArea* ChildArea() const override { return area_; }

private:
    QMdiArea* area_;
};

void OpenScreenCard(benchmark::State& state) {
    PrepareProcess({});
    EnvCtx().app.LoadAppData(PANOLCD_BENCH_APP_FILE); // the main window would load it
    const ProjectFileResult loaded = LoadProjectFile(SyntheticProjectFile(256, 300));
    if (!loaded.ok) {
        state.SkipWithError(loaded.Text().c_str());
        return;
    }
    auto frame = std::make_unique<PlainFrame>();
    frame->resize(1200, 850);
    frame->show();
    TDataBase* root = ProjectColl();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto* window = dynamic_cast<TLcUDBRoot_MDIChild*>(
            OpenUDBForm("F_LCROOT", root, root->Record(0), -1, 0, -1));
        if (window == nullptr) {
            state.SkipWithError("no project window");
            break;
        }
        Paint(*frame);
        state.SetIterationTime(Milliseconds(start) / 1000);
        state.counters["screens"] = window->CardList(2)->count();
        CloseWindow(window);
    }
    frame.reset();
    CloseProjectColl();
}
BENCHMARK(OpenScreenCard)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenBiggestScreen(benchmark::State& state) {
    BigProjectWindows windows;
    TLcUDBRoot_MDIChild* root = ProjectWindow(*windows.form);
    if (root == nullptr) {
        state.SkipWithError("no project window");
        return;
    }
    QListWidget* screens = root->CardList(2);
    for (auto _ : state) {
        const int before = static_cast<int>(windows.form->MdiArea()->subWindowList().size());
        const Clock::time_point start = Clock::now();
        screens->setCurrentRow(0);
        QTest::keyClick(screens, Qt::Key_Space);
        Paint(*windows.form);
        state.SetIterationTime(Milliseconds(start) / 1000);
        const auto opened = windows.form->MdiArea()->subWindowList();
        if (static_cast<int>(opened.size()) != before + 1) {
            state.SkipWithError("no design window");
            break;
        }
        CloseWindow(opened.back());
    }
}
BENCHMARK(OpenBiggestScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace panolcd::bench

int main(int argc, char** argv) {
    using namespace panolcd::bench;
    // The settings the windows write at their end go to a folder of the benchmark's own.
    const auto home = std::filesystem::temp_directory_path() / "panolcd-bench-home";
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    applicationMs = Milliseconds(start);
    return RunWithFigures(argc, argv,
                          {{"start to a visible main window (sample)",
                            {"StartToMainWindow/manual_time", kWallTime},
                            {},
                            "<= 300 ms"},
                           {"project window, screen card of 256 screens",
                            {"OpenScreenCard/manual_time", kWallTime},
                            {},
                            "-"},
                           {"design window of a 300-object screen",
                            {"OpenBiggestScreen/manual_time", kWallTime},
                            {},
                            "<= 50 ms"}});
}
