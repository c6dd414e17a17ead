#include "util/system/sys.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

SysHook g_fatalCallback = nullptr;
SysHook g_exitHook = nullptr;
volatile SysHook g_interruptHook = nullptr;
volatile std::sig_atomic_t g_holds = 0;
volatile std::sig_atomic_t g_pending = 0;

void runExitHook() {
  if (g_exitHook) g_exitHook();
}

void runInterrupt() {
  SysHook hook = g_interruptHook;
  if (hook) hook();
  sysExitOk();
}

void onInterrupt(int) {
  if (g_holds > 0) {
    g_pending = 1;
    return;
  }
  runInterrupt();
}

}  // namespace

void sysFatal() {
  // The slot is emptied before the call, so a callback that itself ends in
  // sysFatal (say, out of memory while reporting) runs once and stops.
  SysHook callback = g_fatalCallback;
  g_fatalCallback = nullptr;
  if (callback) callback();
  // Callers print their message on standard output first; abort() would
  // drop whatever is still buffered.
  std::fflush(nullptr);
  // abort() raises SIGABRT: the crash handler, when installed, writes its
  // report for this point of execution; otherwise the process simply ends
  // with a failure status.
  std::abort();
}

void sysFatalCallbackSet(SysHook callback) { g_fatalCallback = callback; }

void sysExitOk() { std::exit(0); }

void sysExitError() { std::exit(1); }

void sysAtExit(SysHook hook) {
  if (hook && !g_exitHook) std::atexit(runExitHook);
  g_exitHook = hook;
}

void sysOnInterrupt(SysHook hook) {
  g_interruptHook = hook;
  std::signal(SIGINT, onInterrupt);
}

void sysInterruptHold() { g_holds = g_holds + 1; }

void sysInterruptRelease() {
  if (g_holds > 0) g_holds = g_holds - 1;
  if (g_holds == 0 && g_pending) {
    g_pending = 0;
    runInterrupt();
  }
}

bool sysInterruptPending() { return g_pending != 0; }
