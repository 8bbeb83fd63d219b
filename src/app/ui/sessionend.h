#pragma once
// The signals that end a session — SIGTERM (kill, a logout), SIGHUP (a closed terminal) and
// SIGINT (Ctrl+C) — end the program without a question, its unsaved work in recovery copies. A
// handler may only set a flag; a timer of the main window looks at it, also while a dialog is
// open. A second signal ends the program at once.

namespace panolcd {

class TAppMainForm;

// From the start of the program, so that none ends it before the window is there.
void CatchSessionEndSignals();
void RestoreSessionEndSignals();
// Ends the window's session once a signal came (checked five times a second).
void WatchSessionEnd(TAppMainForm& form);

} // namespace panolcd
