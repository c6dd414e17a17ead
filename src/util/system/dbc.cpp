/*
 * Implements contract checks and warnings. A failed check is formatted once, printed through
 * dbcOutput, and then either handed to the failure callback or stored as the crash report's
 * message before sysFatal ends the process. Warnings use the same formatting and output but stop
 * after printing. The option handler is registered during static initialisation, and in phase 0 it
 * writes the global that the check macros test.
 */
#include "util/system/dbc.h"

#include <csignal>
#include <cstdio>
#include <fstream>

#include "util/system/faultnote.h"
#include "util/text/stringutils.h"
#include "util/system/sys.h"

// Starts at 0 so checks run before options are read. The option handler overwrites it with
// -dbc_intensity, or with 0 when that option is absent, so a dbcSetIntensity call made before
// option parsing is lost.
int intensity = 0;

namespace {

DbcFailureCallback g_failureCallback = nullptr;

// Constructing this registrar during static initialisation is what hands dbcOptionsHandler to the
// option registry; nothing in this file reads it.
const CmdlineRegistrar g_dbcOptions(dbcOptionsHandler);

// A null label, file or message becomes empty text, because building a std::string from a null
// pointer is undefined behaviour.
std::string orEmpty(const char* text) { return text ? text : ""; }

// "<label>: <expression>: <file>(<line>): <message>", built whole (no bound)
// so that the callback and the crash report get the complete text.
std::string contractText(const char* label, const char* expression, const char* file, int line,
                         const char* message) {
  return orEmpty(label) + ": " + orEmpty(expression) + ": " + orEmpty(file) + "(" +
         std::to_string(line) + "): " + orEmpty(message);
}

// The flush puts the line out before a following SIGTRAP or sysFatal can stop the process.
void printLine(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

bool dbcDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Only the line that begins "TracerPid:" matters; the text after its 10 characters is the
    // tracer's id, which is 0 when no tracer is attached. A missing file, a missing line or an
    // unparsable id all count as no debugger.
    if (line.rfind("TracerPid:", 0) == 0) {
      try {
        return VLT::StringUtils::toInt(line.substr(10), false) != 0;
      } catch (const VLT::StringUtils::BadConversion&) {
        return false;
      }
    }
  }
  return false;
}

const char* dbcKindName(int kind) {
  switch (kind) {
    case DBC_KIND_PRECONDITION: return "Precondition";
    case DBC_KIND_CHECK: return "Check condition";
    case DBC_KIND_POSTCONDITION: return "Postcondition";
    default: return "";
  }
}

void dbcSetFailureCallback(DbcFailureCallback callback) { g_failureCallback = callback; }

void dbcSetIntensity(int value) { intensity = value; }

void dbcOutput(const char* text, bool breakInDebugger) {
  if (dbcDebuggerAttached()) {
    printLine(stderr, orEmpty(text));
    if (breakInDebugger) std::raise(SIGTRAP);
  } else {
    printLine(stdout, orEmpty(text));
  }
}

void dbcCheck(int kind, bool condition, const char* message, int line, const char* file,
              const char* expression) {
  if (condition) return;
  std::string text = "Failed " + contractText(dbcKindName(kind), expression, file, line, message);
  dbcOutput(text.c_str(), true);
  // With a callback the check returns after printing, and the caller continues past the failed
  // condition.
  if (g_failureCallback) {
    g_failureCallback(kind, text.c_str(), line, file, expression);
    return;
  }
  // The text is stored before sysFatal so the crash handler's report shows it on its Message line.
  FaultNote::SetMessage(text.c_str());
  sysFatal();
}

void dbcCheck(int kind, bool condition, const std::string& message, int line, const char* file,
              const char* expression) {
  dbcCheck(kind, condition, message.c_str(), line, file, expression);
}

void dbcWarn(const char* label, const char* expression, const char* message, int line,
             const char* file, bool breakInDebugger) {
  dbcOutput(contractText(label, expression, file, line, message).c_str(), breakInDebugger);
}

void dbcWarn(const char* label, const char* expression, const std::string& message, int line,
             const char* file, bool breakInDebugger) {
  dbcWarn(label, expression, message.c_str(), line, file, breakInDebugger);
}

void dbcWarnShort(const char* label, const char* message, int line, const char* file,
                  bool breakInDebugger) {
  std::string text = orEmpty(label) + ": " + orEmpty(file) + "(" + std::to_string(line) +
                     "): " + orEmpty(message);
  dbcOutput(text.c_str(), breakInDebugger);
}

void dbcWarnShort(const char* label, const std::string& message, int line, const char* file,
                  bool breakInDebugger) {
  dbcWarnShort(label, message.c_str(), line, file, breakInDebugger);
}

int dbcOptionsHandler(int phase, CommandLine& options) {
  // Only phase 0 acts; every phase returns 0.
  if (phase != 0) return 0;
  intensity = options.intValue("-dbc_intensity", 0);
  if (options.helpRequested()) {
    options.appendHelp("\tDesign By Contract\n");
    options.appendHelp("\t" + std::string(72, '-') + "\n");
    options.appendHelp("\t-dbc_intensity <intensity value> (set the runtime debug intensity)\n");
    options.appendHelp("\n");
  }
  return 0;
}
