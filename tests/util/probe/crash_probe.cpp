// Child program of the crash handler tests.
//
//   util_crash_probe [crash options] MODE
//
// It handles the crash options first, as the command-line programs do, and
// then: fatal (sysFatal), null (writes through a null pointer), dbc (a
// failing precondition), overflow (endless recursion), repeat (a fault under
// ten calls of one function), deep (a fault under 600 alternating calls),
// home (prints the home directory), args (prints what is left of argv and
// whether the handler is installed).

#include <cstdio>
#include <cstring>

#include "util/system/dbc.h"
#include "util/system/faultnote.h"
#include "util/system/sys.h"
#include "util/system/vlthome.h"

namespace {

volatile int g_sink = 0;
volatile bool g_forever = true;
int* volatile g_null = nullptr;

// The faults must reach the crash handler, not the sanitizers' own checks.
#define PROBE_NO_SANITIZE __attribute__((noinline, no_sanitize("address", "undefined")))

PROBE_NO_SANITIZE void writeThroughNull() { *g_null = 1; }

PROBE_NO_SANITIZE int recurseForever(int n) {
  volatile char pad[256];
  pad[0] = static_cast<char>(n);
  int r = (g_forever ? recurseForever(n + 1) : 0) + pad[0];
  g_sink = g_sink + r;
  return r;
}

// Calls go through pointers that the optimiser cannot see through, so that
// every level keeps its own frame at any optimisation level.
PROBE_NO_SANITIZE int recurse(int n);
PROBE_NO_SANITIZE int ping(int n);
PROBE_NO_SANITIZE int pong(int n);
int (*volatile g_recurse)(int) = recurse;
int (*volatile g_ping)(int) = ping;
int (*volatile g_pong)(int) = pong;

PROBE_NO_SANITIZE int recurse(int n) {
  if (n == 0) {
    writeThroughNull();
    return 0;
  }
  int r = g_recurse(n - 1);
  g_sink = g_sink + r;  // keeps the call from becoming a jump
  return r + 1;
}

PROBE_NO_SANITIZE int ping(int n) {
  if (n == 0) {
    writeThroughNull();
    return 0;
  }
  int r = g_pong(n - 1);
  g_sink = g_sink + r;
  return r + 1;
}

PROBE_NO_SANITIZE int pong(int n) {
  if (n == 0) {
    writeThroughNull();
    return 0;
  }
  int r = g_ping(n - 1);
  g_sink = g_sink + r;
  return r + 1;
}

}  // namespace

int main(int argc, char** argv) {
  FaultNote::ProcessArgs(&argc, &argv, 1);
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "fatal") == 0) sysFatal();
  if (std::strcmp(mode, "null") == 0) writeThroughNull();
  if (std::strcmp(mode, "dbc") == 0) {
    dbcCheck(DBC_KIND_PRECONDITION, false, "db is 0", 42, "src/kdb/kdb_db", "db!=0");
  }
  if (std::strcmp(mode, "overflow") == 0) recurseForever(0);
  if (std::strcmp(mode, "repeat") == 0) recurse(10);
  if (std::strcmp(mode, "deep") == 0) ping(600);
  if (std::strcmp(mode, "home") == 0) {
    std::printf("%s\n", vlthomeGet());
    return 0;
  }
  if (std::strcmp(mode, "args") == 0) {
    for (int i = 0; i < argc; ++i) std::printf("%s ", argv[i]);
    std::printf("%s| installed=%d\n", argv[argc] ? "(no end marker) " : "", FaultNote::IsInstalled());
    return 0;
  }
  std::fprintf(stderr, "util_crash_probe: unknown mode '%s'\n", mode);
  return 3;
}
