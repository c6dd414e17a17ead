/*
 * Turns the analyzer's progress reports and the database statuses into lines on standard output.
 * kencProgressCB filters each report by the run's options, counting load failures and noting
 * refused files as it goes. The last percentage and the last announced file are kept in file-scope
 * state, so each is printed only once while it lasts. kencProgressReset starts a new count but
 * leaves the refused-file flag set once it is raised. kencError and kencDbError close the database
 * and exit with a failure status, while kencWarning only prints.
 */
#include "kenc/kenc_console.h"

#include <cstdio>
#include <string>

#include "cfront/kenc_host.h"
#include "kdb/kdb.h"
#include "kenc/kenc.h"
#include "util/text/str.h"
#include "util/system/sys.h"

namespace {

// The last percentage printed, and the file of the last "Analyze" or
// " Include" line (so each is announced once while it lasts).
int g_lastPercent = 0;
// Holds the remembered file name; the separate flag tells "none yet" apart from a remembered empty
// name.
std::string g_statusMsg;
bool g_hasStatusMsg = false;
// Set once a file was refused: the run then ends with a failure status.
bool g_filesRefused = false;
// Sources that could not be loaded in this analysis.
int g_openFailures = 0;

// Formats one of our own constant message formats with up to two texts.
std::string format(const char* fmt, const char* a, const char* b) {
  // Two snprintf passes: the first measures and the second writes into a string one byte longer
  // for the terminator, which is then cut off. Example: "file '%s' missing" with "x.c" measures 18
  // and allocates 19. Null texts print as empty, and a failed or empty format gives an empty
  // string.
  const char* x = a ? a : "";
  const char* y = b ? b : "";
  int n = std::snprintf(nullptr, 0, fmt, x, y);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt, x, y);
  out.resize(static_cast<size_t>(n));
  return out;
}

// True (and the name remembered) when the file differs from the remembered
// one, ignoring case.
bool newStatusFile(const char* file) {
  if (g_hasStatusMsg && strICmp(g_statusMsg.c_str(), file) == 0) return false;
  g_statusMsg = file;
  g_hasStatusMsg = true;
  return true;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void kencProgressReset() {
  g_lastPercent = 0;
  g_statusMsg.clear();
  g_hasStatusMsg = false;
  g_openFailures = 0;
}

int kencOpenFailures() { return g_openFailures; }

// Handles one analyzer report. The interrupt check comes first, and code 19 is counted before any
// filtering, so the failure count holds even in quiet mode or when no file is given. Reports
// without a file are dropped, except codes 0, 1 and 9, which carry their subject in text.
int kencProgressCB(int code, const char* file, int line, float fraction, const char* text) {
  const KencOptions& o = kencOpts();
  // Ctrl-C during an analysis: stop after the current file; the interrupt
  // itself ends the program once the database is whole again.
  if (sysInterruptPending()) kencCancelled();
  if (code == 19) ++g_openFailures;
  if (!file && code != 0 && code != 1 && code != 9) return 0;
  if (code == 22) g_filesRefused = true;
  if (o.percent) {
    // A percentage prints only when the whole number changes and at least 1% is reached; since the
    // last value starts at 0, 0% never prints. Example: fractions 0.251 and then 0.259 both give
    // 25, which prints once. In quiet mode a carriage return lets the next value overwrite it.
    int percent = static_cast<int>(fraction * 100.0);
    if (percent != g_lastPercent && fraction >= 0.01f) {
      g_lastPercent = percent;
      std::printf("%d%%%c", percent, o.quiet ? '\r' : '\n');
      std::fflush(stdout);
    }
  }
  // Quiet mode shows only the percentage and, with the lines option, the parse position, also
  // overwritten in place; none of the messages in the switch below print.
  if (o.quiet) {
    if (code == 13 && o.lines) {
      std::printf("Parse %s, line %d\r", orEmpty(file), line);
      std::fflush(stdout);
    }
    return 0;
  }
  switch (code) {
    case 0:
      if (o.verbose) std::printf("  Error: bad include path '%s'\n", orEmpty(text));
      break;
    case 1:
      if (o.verbose) std::printf("  Error: unable to open macro list file '%s'\n", orEmpty(text));
      break;
    case 6:
      if (o.verbose)
        std::printf("  File '%s' assumed to be %s based on content\n", orEmpty(file), orEmpty(text));
      break;
    case 9:
      if (o.verbose) {
        std::printf("  Warning: found include file '%s'\n", orEmpty(text));
        std::printf("    in project, not in include path\n");
      }
      break;
    case 11:
      if (o.verbose) {
        std::printf("  Warning: missing include file '%s'", orEmpty(text));
        std::printf("  (%s, line %d)\n", orEmpty(file), line);
      }
      break;
    case 13:
      if (o.lines) std::printf("Parse %s, line %d\n", orEmpty(file), line);
      break;
    case 14:
      // Include and Analyze lines share one remembered name, so an Analyze for the file just
      // announced as an include is not printed again.
      if (o.show_includes && newStatusFile(file)) std::printf(" Include %s\n", file);
      break;
    case 15:
      if (newStatusFile(file)) std::printf("Analyze %s\n", file);
      break;
    case 19:
      std::printf("  Error: unable to open file '%s'\n", orEmpty(file));
      break;
    case 21:
      std::printf("  Warning: %s  (%s, line %d)\n", orEmpty(text), orEmpty(file), line);
      break;
    case 22:
      std::printf("  Error: file '%s' is too large to analyse (%s bytes)\n", orEmpty(file), orEmpty(text));
      break;
    case 23:
      std::printf("  Warning: source file '%s' not found\n", orEmpty(file));
      break;
    case 20:
      if (o.verbose) {
        std::printf("  Warning: used undefined macro '%s'", orEmpty(text));
        std::printf("  (%s, line %d)\n", orEmpty(file), line);
      }
      break;
    default:
      break;
  }
  // Flushed after each report so that progress shows while the analysis runs.
  std::fflush(stdout);
  return 0;
}

bool kencFilesRefused() { return g_filesRefused; }

void kencError(const char* fmt, const char* a, const char* b) {
  std::printf("Error: %s\n", format(fmt, a, b).c_str());
  std::printf("  use 'kenc -help' to see available options\n");
  std::fflush(stdout);
  kdbDbClose();
  sysExitError();
}

// Statuses 2 to 13 have fixed texts. Any other status is written as "#" and its number into the
// caller's buffer, which is then returned, so the buffer must outlive the text's use. Example: 42
// gives "#42".
const char* kencDbErrorText(int status, char* buffer, int size) {
  switch (status) {
    case 2: return "database is locked by another process";
    case 3: return "database has been changed externally";
    case 4: return "database is corrupt";
    case 5: return "database has old version";
    case 6: return "database has unknown version";
    case 7: return "unable to create database";
    case 8: return "unable to delete database";
    case 9: return "unable to modify database";
    case 10: return "unable to open database";
    case 11: return "unable to write database";
    case 12: return "can't create demo, another db is open";
    case 13: return "demo db is invalid";
    default:
      std::snprintf(buffer, static_cast<size_t>(size), "#%d", status);
      return buffer;
  }
}

void kencDbError(int status) {
  if (status == 0) return;
  // 32 bytes hold "#", the digits of any int and the terminator.
  char buffer[32];
  std::printf("Error: %s\n", kencDbErrorText(status, buffer, sizeof buffer));
  std::fflush(stdout);
  kdbDbClose();
  sysExitError();
}

void kencWarning(const char* fmt, const char* a, const char* b) {
  std::printf("Warning: %s\n", format(fmt, a, b).c_str());
  std::fflush(stdout);
}
