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

// Sets the hook run on SIGINT; the process then exits with status 0.
void sysOnInterrupt(SysHook hook);
