#pragma once
// Starts the tools without a shell: the program and its arguments as they are. The loader runs
// detached; the compiler is a child in a process group of its own, so that stopping it also ends
// what it started (wine, a script's commands).

#include "build/processlauncher.h"

#include <memory>

class QProcess;

namespace panolcd {

class QtProcessLauncher final : public ProcessLauncher {
public:
    QtProcessLauncher();
    ~QtProcessLauncher() override;
    QtProcessLauncher(const QtProcessLauncher&) = delete;
    QtProcessLauncher& operator=(const QtProcessLauncher&) = delete;

    bool Start(const CommandLine& command, const std::string& workingDir,
               std::string& error) override;
    bool StartChild(const CommandLine& command, const std::string& workingDir,
                    std::string& error) override;
    ChildState Child() override;
    void StopChild() override;
    std::string TakeChildOutput() override;
    // The child's process id while it runs, else 0.
    long long ChildId() const;

private:
    std::unique_ptr<QProcess> child_;
};

} // namespace panolcd
