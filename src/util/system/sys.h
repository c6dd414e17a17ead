// Process hooks and the fatal stop.
//
// sysFatal is the one way the core library gives up: it runs the registered
// fatal callback, then ends the process with a failure status through
// abort(), which the crash handler (when installed) catches to write its
// report and start faultnote.
#pragma once

using SysHook = void (*)();

[[noreturn]] void sysFatal();
void sysFatalCallbackSet(SysHook callback);

[[noreturn]] void sysExitOk();     // exit(0)
[[noreturn]] void sysExitError();  // exit(1)

// Sets (or with nullptr clears) the hook run at normal process exit.
void sysAtExit(SysHook hook);

// Sets the hook run on SIGINT; the process then exits with status 0 (the
// hook may end it with another status itself).
void sysOnInterrupt(SysHook hook);

// Sections that must not be cut short by an interrupt, such as an update of
// a file that is only whole again at its end. Holds nest. An interrupt that
// arrives while a hold is in place is remembered, and the hook and exit run
// when the outermost hold is released; until then sysInterruptPending tells
// long loops inside the section to stop at their next safe point.
void sysInterruptHold();
void sysInterruptRelease();
bool sysInterruptPending();
