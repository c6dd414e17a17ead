// Crash handler.
//
// Once installed, a fault of the process (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// and SIGABRT, which is how sysFatal ends the process) appends a plain-text
// report to the program's log file (its path with the extension "log"),
// starts the crash-report program `faultnote` on that log by absolute path,
// waits for it, and then lets the fault take its course: the previous
// handler (or the default action) ends the process.
//
// The report: date, operating system, the fault and its code address, the
// message set with SetMessage (a failed contract check, for example), the
// registers and the call stack. The handler runs on its own signal stack so
// that a stack overflow is reported too, and it makes only
// async-signal-safe calls: everything it needs is prepared by Install.
#pragma once

#include <csignal>
#include <cstdint>

class FaultNote {
 public:
  // Installs the handler (nothing when installed already): saves the
  // previous handlers, sets the default log file name and finds the
  // crash-report program under the home directory's bin directory.
  static void Install();
  // Puts the previous handlers back.
  static void Uninstall();
  static int IsInstalled();

  // The log file; with no name, the running program's path with its
  // extension (if any) replaced by "log": /opt/vlt/bin/zp gives zp.log.
  static void SetLogFileName(const char* name = nullptr);
  // The text of the report's "Message:" line.
  static void SetMessage(const char* text);

  // Handles the crash options of a command line, before any other option:
  // "-crash_log" installs the handler, "-no_crash_log" uninstalls it and
  // turns installByDefault off (both words are removed from the vector);
  // "-abort" ends the program at once through sysFatal, writing a report (a
  // test of the handler). With installByDefault still set after the walk,
  // the handler is installed. The vector must end with its null marker, as
  // main's does; it moves down with the removed words.
  static void ProcessArgs(int* argc, char*** argv, int installByDefault);

  // The signal handler.
  static void Filter(int signal, siginfo_t* info, void* context);

  // The module that holds `address`, the number of its load segment
  // (from 1) and the offset within that segment; 1 when found, else 0 with
  // an empty module path. Only modules loaded when the handler was
  // installed are known.
  static int LogicalAddress(std::uintptr_t address, const char** module, int* section,
                            std::uintptr_t* offset);
};

// Installs the handler for the lifetime of a scope.
class FaultNoteScope {
 public:
  FaultNoteScope() { FaultNote::Install(); }
  ~FaultNoteScope() { FaultNote::Uninstall(); }
  FaultNoteScope(const FaultNoteScope&) = delete;
  FaultNoteScope& operator=(const FaultNoteScope&) = delete;
};
