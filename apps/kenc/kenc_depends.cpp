// The depends command: loads, edits, prints and stores the dependency
// records of a database's files through one working set, and exchanges the
// set with XML files. Options act left to right.
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_depends.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/sysfile.h"

namespace {

// Set by -verbose; because options run left to right, only the -get, -read and -list options that
// come after it print their extra lines.
bool verbose = false;

// The one set that every option reads and edits. It is created on first use and never freed, so it
// lasts for the whole process, including across separate calls to kencDepends.
Kdb::Depends& workingSet() {
  static auto* set = new Kdb::Depends();
  return *set;
}

void usage() {
  static const char* const kLines[] = {
      "depends [db] [files] [options]:", "  -add {kind} {items}", "  -db db",          "  -delete {files}",
      "  -get {kind}",                   "  -info [files]",       "  -list",           "  -read {filename}",
      "  -read_xml {file}",              "  -save {filename}",    "  -save_xml [file]", "  -set {kind} {items}",
      "  -snapshot {snapshot}",          "  -verbose",
  };
  for (const char* line : kLines) std::printf("%s\n", line);
}

bool isOption(const char* word) { return word[0] == '-'; }

// The words up to the next option (or the end), taken.
std::vector<std::string> list(char**& w) {
  // w is taken by reference, so the caller's loop skips the words taken here. A word is taken only
  // after w[1] has been checked to exist and not start with '-'.
  std::vector<std::string> out;
  while (w[1] && !isOption(w[1])) out.emplace_back(kencNextWord(w));
  return out;
}

// Prints one header line per kind, with that kind's values under it indented two more spaces. With
// prefix "   " that gives "   kind:" and then "     value".
void printSet(const Kdb::Depends& set, const char* prefix) {
  std::set<std::string> kinds;
  set.Kinds(kinds);
  Kdb::Depends::Values values;
  for (const std::string& kind : kinds) {
    std::printf("%s%s:\n", prefix, kind.c_str());
    set.Lookup(kind, values);
    for (const std::string& value : values) std::printf("%s  %s\n", prefix, value.c_str());
  }
}

// Reads a file's records into a fresh set; false when it has none.
bool readRecords(const std::string& file, Kdb::Depends& set) {
  // A relative name counts as having no records without Read being called. A status of 0 from Read
  // is the only success.
  return filIsAbs(file.c_str()) && set.Read(file) == 0;
}

void info(const std::vector<std::string>& files) {
  // With no file names given, it prints the working set instead. That case needs no open database.
  if (files.empty()) return printSet(workingSet(), "");
  for (const std::string& word : files) {
    std::printf(" %s", word.c_str());
    Kdb::Depends set;
    // A file whose records cannot be read keeps its name line, marked [unknown].
    if (!readRecords(kencAbsolute(word), set)) std::printf("  [unknown]");
    std::printf("\n");
    printSet(set, "   ");
  }
}

void listFiles() {
  // Indexed by the status FileStatus returns; a status outside 0 to 3 prints no marker.
  static const char* const kMarkers[] = {"", "[Old Parse]", "[No Parse]", "[No File]"};
  std::set<std::string> names;
  Kdb::Depends::Files(names);
  for (const std::string& name : names) {
    // A relative name is given status 2, which shows "[No Parse]", without asking FileStatus.
    int state = filIsAbs(name.c_str()) ? Kdb::Depends::FileStatus(name) : 2;
    std::printf("%s  %s\n", name.c_str(), state >= 0 && state <= 3 ? kMarkers[state] : "");
    // Declared inside the loop, so each file's records start from an empty set and do not pile up
    // across files.
    Kdb::Depends set;
    if (verbose && readRecords(name, set)) printSet(set, "  ");
  }
}

// Merges an XML file into the working set; false when it cannot be read.
bool readXml(const std::string& file) {
  char* text = filLoad(file.c_str());
  if (!text) return false;
  Kdb::Depends read;
  read.ParseXml(text);
  // The loaded text is freed only after ParseXml has used it.
  memFreeAny(text, "filLoad");
  std::set<std::string> kinds;
  read.Kinds(kinds);
  Kdb::Depends::Values values;
  for (const std::string& kind : kinds) {
    read.Lookup(kind, values);
    // With replace false, as -add passes it, the file's values are merged into the working set and
    // do not replace what each kind already holds.
    workingSet().Add(kind, values, false);
  }
  return true;
}

// replace is true for "-set" (word[1] == 's') and false for "-add". The item list may be empty and
// is passed on as it is.
bool setKind(char**& w, bool replace) {
  if (!w[1] || isOption(w[1])) {
    kencCommandError("no kind specified");
    return false;
  }
  std::string kind = kencNextWord(w);
  if (!Kdb::Depends::IsValidKind(kind)) {
    kencCommandError("invalid kind");
    return false;
  }
  workingSet().Add(kind, list(w), replace);
  return true;
}

// The file words of an option that needs at least one.
bool files(char**& w, const char* missing, std::vector<std::string>& out) {
  out = list(w);
  if (out.empty()) kencCommandError(missing);
  return !out.empty();
}

// One option; false ends the reading.
bool option(char**& w) {
  const char* word = *w;
  std::vector<std::string> names;
  // -add and -set share one path and differ only in whether the kind's values are replaced.
  if (kencWordIs(word, "-add,-set")) return setKind(w, word[1] == 's');
  if (kencWordIs(word, "-db")) {
    const char* name = kencNextWord(w);
    if (!name) {
      kencCommandError("missing db argument");
      return false;
    }
    kencCheckStatus(kdbDbOpen(name), 1);
  } else if (kencWordIs(word, "-delete")) {
    // The file names are taken before the database check. Delete's status 1 means the file was not
    // found; any other status prints nothing.
    if (!files(w, "no filename specified", names) || !kencDbReady(1)) return false;
    for (const std::string& name : names)
      if (Kdb::Depends::Delete(kencAbsolute(name)) == 1) std::printf("file not found to delete\n");
  } else if (kencWordIs(word, "-get")) {
    if (!w[1] || isOption(w[1])) {
      kencCommandError("no kind specified");
      return false;
    }
    std::string kind = kencNextWord(w);
    if (verbose) std::printf("GET %s\n", kind.c_str());
    Kdb::Depends::Values values;
    workingSet().Lookup(kind, values);
    for (const std::string& value : values) std::printf("  %s\n", value.c_str());
  } else if (kencWordIs(word, "-help,-h")) {
    usage();
  } else if (kencWordIs(word, "-info,-i")) {
    names = list(w);
    // Only a named file list needs the database, since an empty list prints the working set.
    if (!names.empty() && !kencDbReady(0)) return false;
    info(names);
  } else if (kencWordIs(word, "-list,-l")) {
    if (!kencDbReady(0)) return false;
    listFiles();
  } else if (kencWordIs(word, "-read")) {
    if (!w[1] || isOption(w[1])) {
      kencCommandError("no filename specified");
      return false;
    }
    std::string name = kencAbsolute(kencNextWord(w));
    if (!kencDbReady(0)) return false;
    // The records are read into the shared working set, so a later -get, -info or -save sees them.
    const bool found = workingSet().Read(name) == 0;
    if (verbose) std::printf("READ %s  %s\n", name.c_str(), found ? "" : "[NOT FOUND");
  } else if (kencWordIs(word, "-read_xml")) {
    if (!files(w, "no xml file specified", names)) return false;
    for (const std::string& name : names)
      if (!readXml(name)) kencCommandError("unable to read xml file '%s'", name.c_str());
  } else if (kencWordIs(word, "-save")) {
    if (!w[1] || isOption(w[1])) {
      kencCommandError("no filename specified");
      return false;
    }
    std::string name = kencAbsolute(kencNextWord(w));
    if (!kencDbReady(1)) return false;
    // The write status decides whether reading goes on, so a failed -save stops any options after
    // it.
    return kencStatusOk(workingSet().Write(name));
  } else if (kencWordIs(word, "-save_xml")) {
    std::string xml = workingSet().Xml();
    // Without a following non-option word, the XML goes to stdout.
    if (w[1] && !isOption(w[1])) {
      const char* file = kencNextWord(w);
      // A new file takes the old one's place only once it is complete.
      if (sysfileReplace(file, xml.data(), xml.size()) != SYSFILE_OK)
        kencCommandError("unable to write xml file '%s'", file);
    } else {
      std::fputs(xml.c_str(), stdout);
    }
  } else if (kencWordIs(word, "-snapshot,-s")) {
    if (!kencDbReady(0)) return false;
    // The snapshot switch's own result decides whether later options run.
    return kencSwitchSnapshot(w, "missing snapshot argument", verbose, nullptr);
  } else if (kencWordIs(word, "-verbose,-v")) {
    verbose = true;
  } else if (isOption(word)) {
    kencCommandError("unknown option '%s'", word);
    usage();
    return false;
  } else if (!kdbDbIsOpen()) {
    // The first bare word opens the database when none is open yet.
    kencCheckStatus(kdbDbOpen(word), 1);
  } else {
    // A bare file name after the database starts a file list as -info.
    names.emplace_back(word);
    // Takes every bare word up to the next option into the same list.
    for (std::string& name : list(w)) names.push_back(std::move(name));
    info(names);
  }
  return true;
}

}  // namespace

void kencDepends(char** words) {
  // option leaves w on the last word it took, so ++w moves to the next option. The first false
  // return stops the whole command.
  for (char** w = words; *w; ++w)
    if (!option(w)) break;
}
