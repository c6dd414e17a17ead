// The report steps that the installation's Perl scripts write: the code
// review (PDF), the API documentation (with its HTML Help compile), "Globals
// Report" and "Globals Used".
//
// The run does not pass options on a script's command line: it stores them
// in the project settings (output directory, file list, PDF name), which the
// script reads with project_lookup, and starts the script through the
// script runner. The script talks back through a step runner: its print
// becomes a level-3 message, its progress raises the step's percent and is
// answered with the run's failed flag (so a cancelled run tells the script to
// stop), its yield a bare progress tick.
//
// A script that dies, or that is missing, does not fail the run (the later
// steps still run), but it is an error of the run: a level-1 "Error:" message
// names the script and its error text, and GenerateReports reports the run as
// failed at its end.
#pragma once

#include <string>
#include <vector>

#include "kperl/script_runner.h"

// The runner of one installation script (a path relative to the
// installation's Perl module directory). run joins the argument texts with
// single blanks; run() passes no arguments. Each makes the runner current,
// clears a pending cancel where the report asks for it, runs the script and
// makes the previous runner current again: 0 ran, 1 failed (error, when
// given, receives the script's error text).
class ReportScriptRunner : public ScriptRunner {
 public:
  int run(std::string* error = nullptr);
  int run(const std::vector<std::string>& args, std::string* error = nullptr);
  const char* script() const { return script_; }

 protected:
  ReportScriptRunner(const char* script, bool clearsCancel) : script_(script), clearsCancel_(clearsCancel) {}

 private:
  int runWith(const char* args, std::string* error);
  const char* script_;
  bool clearsCancel_;
};

class Apidoc : public ReportScriptRunner {
 public:
  Apidoc() : ReportScriptRunner("Apidoc/apidoc.pl", true) {}
};
class Codereview : public ReportScriptRunner {
 public:
  Codereview() : ReportScriptRunner("Codereview/zp_codereview.pl", true) {}
};
class Globalreports : public ReportScriptRunner {
 public:
  Globalreports() : ReportScriptRunner("Globalreports/globalreports.pl", false) {}
};
class Ioreports : public ReportScriptRunner {
 public:
  Ioreports() : ReportScriptRunner("Ioreports/ioreports.pl", false) {}
};

// The publishing run's step runner of a report: creating it runs the script
// without arguments; its messages and progress feed the run.
template <class Report>
class ReportStep : public Report {
 public:
  ReportStep();
  void Message(const char* text) override;
  int Progress(double percent, int allowCancel, const char* text) override;
  void Yield() override;
};

// The work of the steps, once the publishing run has announced them and
// prepared their directories. GenerateCr runs one counted step for the whole
// project (Zp_CollectionsAll, its files in headers-first order when
// Cr_HeadersFirst begins with '1') or one per selected code set, stopping at
// a failed run; it stores the PDF name, the files and the code set for the
// script. The others run their script as one counted step.
void GenerateCr();
void runApidocStep();
void runGlobalsUsedStep();
void runGlobalsReportStep();

// The HTML Help compile of the API documentation: apidoc.hhp in the apidoc
// directory, compiled by GetChmCompiler's program started there with the
// project's name as its one argument (no shell). No compiler is a note
// ("Html Help compiler, hhc.exe, not found."); a compiler that cannot be
// started or ends with a status other than 0 is a step error.
void runChmCompile();
// The HTML Help compiler: the path given to SetChmCompiler, else "hhc" or
// "chmcmd" found on PATH; null when there is none. The text stays valid until
// the next call of either.
const char* GetChmCompiler();
void SetChmCompiler(const char* path);

// Cr_PdfOutputFile becomes <cr directory>/<name>.pdf (the name made safe for
// a file name, as the table of contents links it).
void SetCrPdf(const char* name);

// Moves each header directly after its source of the same base name in front
// of it: one pass from the front, swapping neighbours where file i ends in an
// extension of ExtCpp (or else ExtC) and file i + 1 in one of ExtHeader and
// the names without their extensions are equal.
void crHeadersFirstOrder(std::vector<std::string>& files);
