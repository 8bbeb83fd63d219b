#pragma once
// Starting an external program: the loader, left to run on its own, and the compiler, kept as a
// child so that the user can see it run and stop it. The Qt side starts them; tests record what
// would have run. The compiler's output is collected for the user to read.

#include "build/commandline.h"

#include <string>

namespace panolcd {

// The compiler child as last seen.
struct ChildState {
    bool running = false;
    bool exited = false; // it ran and is gone; the fields below tell how
    bool crashed = false;
    int exitCode = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts a program that runs on its own. False with a reason (Windows-1250, naming the
    // program) when it could not be started.
    virtual bool Start(const CommandLine& command, const std::string& workingDir,
                       std::string& error) = 0;
    // Starts the one kept child, as Start; a previous child must have ended or been stopped.
    virtual bool StartChild(const CommandLine& command, const std::string& workingDir,
                            std::string& error) = 0;
    virtual ChildState Child() = 0;
    // Ends the child and whatever it started, and waits until it is gone.
    virtual void StopChild() = 0;
    // What the child wrote to its standard output and error since the last call, as bytes.
    virtual std::string TakeChildOutput() = 0;
};

} // namespace panolcd
