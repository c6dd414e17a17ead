// The command line of zp: options, report names and list files.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "zp/zp.h"

namespace {

// The option's aliases, separated by commas, each matched exactly.
bool zpOptionIs(const char* arg, const char* aliases) {
  // Each alias is compared by its length and bytes, so an argument matches only a whole alias. For
  // example, "-out" matches the fourth alias of "-output,-outputdir,-outdir,-out,-o", and "-ou"
  // matches none.
  const size_t length = std::strlen(arg);
  for (const char* alias = aliases; *alias;) {
    const char* end = std::strchr(alias, ',');
    const size_t n = end ? static_cast<size_t>(end - alias) : std::strlen(alias);
    if (n == length && std::strncmp(arg, alias, n) == 0) return true;
    if (!end) break;
    alias = end + 1;
  }
  return false;
}

// Takes a heap text returned by the fil helpers, copies it into a std::string and frees it; null
// gives an empty string.
std::string takeText(char* text) {
  std::string out = text ? text : "";
  memFree(text, "zpOptions");
  return out;
}

struct Report {
  const char* name;
  int row;
};
// Rows 3 and 5 have no name, so the command line can never mark them; the seven marks cover rows
// up to 6.
const Report kReports[] = {
    {"nav_view", 0}, {"code_review", 1}, {"metrics", 2}, {"ken_reports", 4}, {"global_reports", 6},
};

// The value of an optional word after an option: -1 when the next argument
// is none of the words (it is then not taken).
int wordValue(const char* next, const char* const* words, const int* values, int count) {
  // The words are matched exactly, with case, and a value is taken only on a match; otherwise the
  // next argument is left for the main loop.
  if (!next) return -1;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(next, words[i]) == 0) return values[i];
  return -1;
}

// "l" and "long" give 1, "s" and "short" give 0, and "r", "rel" and "relative" give 2.
int fileNameForm(const char* next) {
  static const char* const words[] = {"l", "long", "s", "short", "r", "rel", "relative"};
  static const int values[] = {1, 1, 0, 0, 2, 2, 2};
  return wordValue(next, words, values, 7);
}

int onOff(const char* next) {
  static const char* const words[] = {"on", "off"};
  static const int values[] = {1, 0};
  return wordValue(next, words, values, 2);
}

// One entry of -add: a file, or "@" and a list file whose entries go back
// through here. A list file already being read is not read again.
void addEntry(const std::string& entry, ZpOptions& options, std::set<std::string>& reading);

// reading holds the list files open on the current chain, so a list that names itself, directly or
// through another list, gives a warning instead of endless recursion. The key is removed
// afterwards, so two separate mentions of one list are both read. The key is the real path when
// the file exists; otherwise it is the path made absolute.
void processListFile(const std::string& path, ZpOptions& options, std::set<std::string>& reading) {
  // One name per file, whatever links or ".." lead to it.
  char* resolved = ::realpath(path.c_str(), nullptr);
  const std::string key = resolved ? std::string(resolved) : takeText(filMakeAbs(path.c_str()));
  std::free(resolved);
  if (reading.count(key)) {
    options.warnings.push_back("Warning: list file '" + path + "' names itself; it is not read again");
    return;
  }
  char* text = filLoad(path.c_str());
  if (!text) return;  // an unreadable list file adds nothing
  const std::string content = takeText(text);
  reading.insert(key);
  size_t start = 0;
  // The last line is read even without a final newline. Blank lines and lines whose first
  // non-blank character is '#' are skipped; spaces and tabs at either end are trimmed.
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    size_t last = line.find_last_not_of(" \t");
    addEntry(line.substr(first, last - first + 1), options, reading);
  }
  reading.erase(key);
}

// An empty entry adds nothing, and an entry that starts with '@' reads the list file named after
// the '@'.
void addEntry(const std::string& entry, ZpOptions& options, std::set<std::string>& reading) {
  if (!entry.empty() && entry[0] == '@')
    processListFile(entry.substr(1), options, reading);
  else if (!entry.empty())  // as the project names its files: absolute
    options.addFiles.push_back(takeText(filMakeAbs(entry.c_str())));
}

}  // namespace

// Only part of the accepted options are listed.
const char* zpUsage() {
  return "zp [-db] db [options]\n"
         "  -output directory\n"
         "  -quiet\n"
         "  -verbose\n"
         "  -enable  reports\n"
         "  -disable reports\n"
         "\n"
         "  Available Reports for (enable/disable):\n"
         "    nav_view, code_review, metrics\n"
         "    ken_reports, global_reports\n";
}

// The names are compared without regard to case, for example "METRICS" marks row 2.
bool zpMarkReport(const char* name, ZpOptions& options) {
  for (const Report& report : kReports)
    if (strICmp(name, report.name) == 0) {
      options.marks[static_cast<size_t>(report.row)] = true;
      return true;
    }
  return false;
}

// A value option that stands last ends the loop, leaving the earlier options in place; the
// database check still follows.
ZpParse zpOptions(int argc, char** argv, int first, ZpOptions& options) {
  ZpParse result;
  auto fail = [&](const std::string& message) {
    result.exit = true;
    result.usage = true;
    result.error = message;
    return result;
  };
  std::set<std::string> reading;
  for (int i = first; i < argc; ++i) {
    const char* arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // An option that takes a value but stands last ends the options.
    auto value = [&]() -> const char* {
      if (next) ++i;
      return next;
    };
    if (zpOptionIs(arg, "-db")) {
      const char* db = value();
      if (!db) break;
      options.db = takeText(filMakeAbs(db));
    } else if (zpOptionIs(arg, "-help,-h,-?")) {
      result.exit = true;
      result.usage = next == nullptr;
      return result;
    } else if (zpOptionIs(arg, "-output,-outputdir,-outdir,-out,-o")) {
      const char* dir = value();
      if (!dir) break;
      options.output = takeText(filMakeAbsDir(dir));
    } else if (zpOptionIs(arg, "-percent")) {
      options.percent = true;
    } else if (zpOptionIs(arg, "-quiet,-q")) {
      options.verbosity = 1;
    } else if (zpOptionIs(arg, "-verbose,-v")) {
      options.verbosity = 4;
    } else if (zpOptionIs(arg, "-reparse,-rebuild")) {
      options.reparse = true;
    } else if (zpOptionIs(arg, "-collection,-co,-c")) {
      const char* name = value();
      if (!name) break;
      options.collection = name;
    } else if (zpOptionIs(arg, "-add,-a")) {
      const char* entry = value();
      if (!entry) break;
      addEntry(entry, options, reading);
    } else if (zpOptionIs(arg, "-headersfirst")) {
      options.headersFirst = true;
    } else if (zpOptionIs(arg, "-pdfperfile")) {
      options.pdfPerFile = true;
    } else if (zpOptionIs(arg, "-enable") || zpOptionIs(arg, "-disable")) {
      const bool enable = std::strcmp(arg, "-enable") == 0;
      (enable ? options.enableGiven : options.disableGiven) = true;
      // Every following argument that does not begin with '-' is taken as a report name. For
      // example, "zp -enable metrics proj.kdb" takes proj.kdb as an unknown report, which only
      // warns, and then fails with "database must be specified".
      for (; i + 1 < argc && argv[i + 1][0] != '-'; ++i)
        if (!zpMarkReport(argv[i + 1], options))
          options.warnings.push_back(std::string("Warning: unknown report '") + argv[i + 1] + "' after " + arg +
                                     " ignored");
    } else if (zpOptionIs(arg, "-metricsfullfilenames")) {
      // With no form word after it, the option means 1 (long).
      options.metricFullGiven = true;
      const int form = fileNameForm(next);
      options.metricFull = form < 0 ? 1 : form;
      if (form >= 0) ++i;
    } else if (zpOptionIs(arg, "-nometricsfullfilenames")) {
      options.metricFullGiven = true;
      options.metricFull = 0;
    } else if (zpOptionIs(arg, "-metricsfuncfilenames")) {
      // Without on or off after it, the value stays at its current setting, which is 0 unless set
      // earlier, but it is still marked as given and so is written.
      options.funcFilenamesGiven = true;
      const int on = onOff(next);
      if (on >= 0) {
        options.funcFilenames = on;
        ++i;
      }
    } else if (zpOptionIs(arg, "-metricsfuncfullfilenames")) {
      // This option also switches the filename column on, unless an earlier option already chose
      // it.
      if (!options.funcFilenamesGiven) {
        options.funcFilenamesGiven = true;
        options.funcFilenames = 1;
      }
      const int form = fileNameForm(next);
      options.funcFullFilenames = form < 0 ? 1 : form;
      if (form >= 0) ++i;
    } else if (zpOptionIs(arg, "-metricstitles")) {
      const int on = onOff(next);
      options.metricTitles = on < 0 ? 1 : on;
      if (on >= 0) ++i;
    } else if (zpOptionIs(arg, "-metricsfuncparameters")) {
      const int on = onOff(next);
      options.funcParameters = on < 0 ? 1 : on;
      if (on >= 0) ++i;
    } else if (arg[0] != '-' && options.db.empty()) {
      options.db = takeText(filMakeAbs(arg));
    } else {
      return fail(std::string("unknown option '") + arg + "'");
    }
  }
  if (options.db.empty()) return fail("database must be specified");
  return result;
}
