// zp: the command-line publisher. Opens a project database, writes the
// publishing choices of its command line into the project settings, runs
// one publishing run with a console progress callback and closes the
// database.
//
//   zp [-db] db [options]
//
// Options are matched exactly (case matters); report names after -enable and
// -disable are not. Exit status 1 after the usage text, a database that
// cannot be opened, no output directory, or a run that failed or was
// cancelled (SIGINT and SIGTERM cancel the run); else 0.
#pragma once

#include <array>
#include <string>
#include <vector>

struct RunMessage;

// The command line, read before anything else runs.
struct ZpOptions {
  std::string db;      // absolute
  std::string output;  // absolute directory; empty when not given
  bool percent = true;
  int verbosity = 3;  // -quiet 1, -verbose 4
  bool reparse = false;
  std::string collection;  // empty when not given
  std::vector<std::string> addFiles;  // absolute
  bool headersFirst = false;
  bool pdfPerFile = false;
  bool enableGiven = false;
  bool disableGiven = false;
  std::array<bool, 7> marks{};  // by report row
  bool metricFullGiven = false;
  int metricFull = 0;
  bool funcFilenamesGiven = false;
  int funcFilenames = 0;
  int funcFullFilenames = 0;
  int metricTitles = 1;
  int funcParameters = 0;
  // Told on the console before the run: unknown report names, list files
  // that name themselves.
  std::vector<std::string> warnings;
};

// What the parse asks of the program: go on, or exit with status 1 after
// printing the error (when not empty) and the usage (when usage is set).
struct ZpParse {
  bool exit = false;
  bool usage = false;
  std::string error;  // "unknown option '-x'", "database must be specified"
};

// Reads argv[first..argc-1].
ZpParse zpOptions(int argc, char** argv, int first, ZpOptions& options);
// Marks the report of a name (any case): true when the name is one.
bool zpMarkReport(const char* name, ZpOptions& options);
// The usage text.
const char* zpUsage();

// Writes the choices into the open database's project settings; a text for
// the console (ending with a newline) when the run cannot go on.
std::string zpWriteChoices(const ZpOptions& options);
// The text printed for a database open status.
std::string zpDbStatusText(int status);

// SIGINT and SIGTERM from here on cancel the run at its next message.
void zpCatchInterrupts();

// The console progress callback, and its state (reset for a new run).
void do_actionsCB(RunMessage message);
void zpProgressReset(const ZpOptions& options);

// The program: never returns.
[[noreturn]] void zpMain(int argc, char** argv);
