/*
 * Runs the tools through QProcess without a shell: Start hands the command to startDetached, while
 * StartChild keeps one owned child in a process group of its own. StartChild stops any earlier
 * child first, Child polls its state without blocking, and StopChild kills the whole group before
 * dropping the QProcess. The destructor calls StopChild, so the child is killed together with the
 * launcher.
 */
#include "build/ui/qtprocesslauncher.h"

#include "common/ui/qtext.h"

#include <QProcess>
#include <QStringList>

#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace panolcd {
namespace {

QStringList Arguments(const CommandLine& command) {
    QStringList arguments;
    for (const std::string& argument : command.arguments)
        arguments << FileNameToQString(argument);
    return arguments;
}

std::string FailureText(const CommandLine& command, const std::string& workingDir) {
    // An unset PATH is passed on as empty text.
    const char* searchPath = std::getenv("PATH");
    return StartFailureText(command.program, workingDir, searchPath == nullptr ? "" : searchPath);
}

} // namespace

QtProcessLauncher::QtProcessLauncher() = default;

QtProcessLauncher::~QtProcessLauncher() {
    StopChild();
}

bool QtProcessLauncher::Start(const CommandLine& command, const std::string& workingDir,
                              std::string& error) {
    if (QProcess::startDetached(FileNameToQString(command.program), Arguments(command),
                                FileNameToQString(workingDir)))
        return true;
    error = FailureText(command, workingDir);
    return false;
}

bool QtProcessLauncher::StartChild(const CommandLine& command, const std::string& workingDir,
                                   std::string& error) {
    StopChild();
    child_ = std::make_unique<QProcess>();
    // Both channels into one, in the order written: the user reads them as a terminal shows
    // them. Nothing reads standard input: a compiler that asks does not hang on a terminal.
    child_->setProcessChannelMode(QProcess::MergedChannels);
    child_->setStandardInputFile(QProcess::nullDevice());
    child_->setWorkingDirectory(FileNameToQString(workingDir));
    // Runs in the child before the program starts. The child becomes the leader of a new group
    // whose id is its pid, which the negative pid in StopChild addresses.
    child_->setChildProcessModifier([] { ::setpgid(0, 0); });
    child_->start(FileNameToQString(command.program), Arguments(command));
    if (child_->waitForStarted())
        return true;
    // A child that did not start is dropped, so Child then reports nothing running and StopChild
    // does nothing.
    child_.reset();
    error = FailureText(command, workingDir);
    return false;
}

ChildState QtProcessLauncher::Child() {
    ChildState state;
    if (!child_)
        return state;
    // Its end is noticed by the event loop; a tick may come before that.
    if (child_->state() == QProcess::Running)
        child_->waitForFinished(0);
    state.running = child_->state() != QProcess::NotRunning;
    state.exited = !state.running;
    state.crashed = state.exited && child_->exitStatus() == QProcess::CrashExit;
    // The exit code is read only once the child is gone; while it runs the state reports 0.
    state.exitCode = state.exited ? child_->exitCode() : 0;
    return state;
}

void QtProcessLauncher::StopChild() {
    if (!child_)
        return;
    if (child_->state() != QProcess::NotRunning) {
        const qint64 pid = child_->processId();
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        child_->kill();
        child_->waitForFinished(3000);
    }
    child_.reset();
}

std::string QtProcessLauncher::TakeChildOutput() {
    if (!child_)
        return {};
    // With merged channels this one read holds standard error too, in the order written.
    const QByteArray bytes = child_->readAllStandardOutput();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

long long QtProcessLauncher::ChildId() const {
    return child_ && child_->state() != QProcess::NotRunning ? child_->processId() : 0;
}

} // namespace panolcd
