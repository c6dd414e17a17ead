// kperl_run [-db FILE] SCRIPT [ARGUMENT TEXT]
//
// Runs one Perl script in the embedded interpreter with a console runner:
// the script's messages (Kenwise::Api::print) go to standard output, its
// progress to standard error. With -db the database is opened first. A
// failure prints its text to standard error and exits with status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "kdb/kdb.h"
#include "kperl/script_runner.h"
#include "lang/lang_profiles.h"
#include "util/system/vlthome.h"

namespace {

class ConsoleRunner : public ScriptRunner {
 public:
  void Message(const char* text) override {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
  int Progress(double percent, int /*allowCancel*/, const char* text) override {
    if (percent >= 0) std::fprintf(stderr, "(%d%%) %s\n", static_cast<int>(percent), text ? text : "");
    return 0;
  }
};

int usage() {
  std::fputs("usage: kperl_run [-db FILE] SCRIPT [ARGUMENT TEXT]\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vlthomeInitArgv0(argv[0]);
  int next = 1;
  const char* db = nullptr;
  if (next < argc && std::strcmp(argv[next], "-db") == 0) {
    if (next + 1 >= argc) return usage();
    db = argv[next + 1];
    next += 2;
  }
  if (next >= argc) return usage();
  const char* script = argv[next++];
  std::string args;
  for (int i = next; i < argc; ++i) {
    if (i > next) args += ' ';
    args += argv[i];
  }
  if (db) {
    langInstall();
    int status = kdbDbOpen(db);
    if (status != 0) {
      std::fprintf(stderr, "kperl_run: cannot open %s: %s\n", db, kdbStatusName(status));
      if (kdbDbIsOpen()) kdbDbClose();
      return 1;
    }
  }
  ConsoleRunner runner;
  std::string error;
  int failed = runner.Run(script, next < argc ? args.c_str() : nullptr, &error);
  if (db) kdbDbClose();
  if (failed) {
    if (error.empty()) error = "the script failed";
    if (error.back() != '\n') error += '\n';
    std::fputs(error.c_str(), stderr);
    return 1;
  }
  return 0;
}
