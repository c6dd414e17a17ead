// Four small commands that print what the database's services compute:
// readfile (how a source file is found and its text), metric (project and
// code-set metrics), load (an open as the other tools do it, optionally
// expanding every entity filter) and ib (the information views of
// entities as indented trees). None of them writes the database.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "infoview/infoview_common.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/objects/kdb_filter.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/model/readfile.h"
#include "kenc/kenc_maint.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// The array must end with nullptr.
void printLines(const char* const* lines) {
  for (const char* const* line = lines; *line; ++line) std::fputs(*line, stdout);
}

// Opens the database; a status the command cannot accept ends the program.
void openDb(const std::string& db, bool resolve) {
  // The open uses the resolve flag as it stands when the database word is read, so -resolve takes
  // effect only if it comes before the database.
  const int status = resolve ? kdbDbOpen(db.c_str()) : kdbDbOpenAnalyze(db.c_str(), nullptr);
  kencCheckStatus(status, 1);
}

bool isOption(const char* word) { return word[0] == '-'; }

// --- readfile

const char* const kReadfileUsage[] = {
    "readfile [db] [options]:\n", "  use name or id for snapshot (0 for latest)\n",
    " -db db\n",                  " -lookup file\n",
    " -read file\n",              " -resolve\n",
    " -snapshot snapshot\n",      " -verbose\n",
    nullptr};

// Finds the file as the command's lookup snapshot sees it; prints the
// "not found" line when nothing is.
bool findFile(const Kdb::Snapshot& snapshot, const char* word, Readfile& file) {
  std::string name = word;
  if (!filIsAbs(word)) {
    // If filMakeAbs fails, the name is kept as typed. The "not found" message always shows the
    // typed word.
    char* absolute = filMakeAbs(word);
    if (absolute) name = absolute;
    memFree(absolute, "filMakeAbs");
  }
  if (readfileLookup(snapshot, name, file)) return true;
  std::printf("file '%s' not found\n", word);
  return false;
}

}  // namespace

// Words act in order: the database opens as soon as it is named, and -snapshot affects only the
// -lookup and -read options after it. There is no -help word, so "-help" reaches the last branch
// and prints an error and the usage.
void kencReadfileCommand(char** words) {
  Kdb::Snapshot snapshot;
  bool resolve = false, hasDb = false;
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      if (!w[1]) {
        kencCommandError("no db specified after -db");
        return;
      }
      openDb(*++w, resolve);
      hasDb = true;
    } else if (kencWordIs(word, "-lookup") || kencWordIs(word, "-read")) {
      const bool lookup = kencWordIs(word, "-lookup");
      if (!w[1]) {
        kencCommandError(lookup ? "no file specified after -lookup"
                                : "no file specified after -read");
        return;
      }
      const char* name = *++w;
      Readfile file;
      // A file that is not found skips to the next word and does not end the command.
      if (!findFile(snapshot, name, file)) continue;
      const char* where = file.IsOnDisk() ? "On Disk" : "In DB";
      if (lookup) {
        std::string longName, shortName;
        file.Name(longName);
        file.ShortName(shortName);
        std::printf("File: %s\n  %s\n  Longname:  %s\n  Shortname: %s\n  Timestamp: %lld\n", name,
                    where, longName.c_str(), shortName.c_str(),
                    static_cast<long long>(file.Time()));
      } else {
        std::string text;
        // Read's status 0 is the only success.
        if (file.Read(text, true) == 0)
          std::printf("File '%s' contents (%s)\n%s\n", name, where, text.c_str());
        else
          std::printf("unsuccessful read of file '%s'\n", name);
      }
    } else if (kencWordIs(word, "-resolve")) {
      resolve = true;
    } else if (kencWordIs(word, "-s,-snapshot")) {
      const char* name = w[1];
      // An empty name is refused the same way as a missing one.
      if (!name || !*name) {
        kencCommandError("missing name argument");
        return;
      }
      ++w;
      snapshot = kencSnapshotArgument(name);
      if (!snapshot.IsValid()) {
        kencCommandError("unknown snapshot '%s'", name);
        return;
      }
      std::printf("Snapshot: %s\n", name);
    } else if (kencWordIs(word, "-verbose,-v")) {
      // Changes nothing this command prints.
    } else if (!isOption(word) && !hasDb) {
      // Only the first bare word opens a database; any later one is reported as unknown.
      openDb(word, resolve);
      hasDb = true;
    } else {
      kencCommandError("unknown option '%s'", word);
      printLines(kReadfileUsage);
      return;
    }
  }
}

// --- metric

void kencMetricCommand(char** words) {
  static const char* const kUsage[] = {"metric [db] [options]:\n", " -db db\n", nullptr};
  std::string db;
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      // A -db with no value stops reading, and the check below then reports that no database was
      // given unless one was named earlier.
      if (!w[1]) break;
      db = *++w;
    } else if (kencWordIs(word, "-help,-h")) {
      // Prints the usage and keeps going, so the metrics still print when a database is named.
      printLines(kUsage);
    } else if (!isOption(word) && db.empty()) {
      db = word;
    } else {
      kencCommandError("unknown option '%s'", word);
      printLines(kUsage);
      return;
    }
  }
  if (db.empty()) {
    kencCommandError("no db specified");
    return;
  }
  kencCheckStatus(kdbDbOpen(db.c_str()), 0);
  std::printf("Project Metrics:\n");
  KdbMetric** list = nullptr;
  const int count = kdbMetricListLanguage(0, &list);
  const std::vector<KdbMetric*> metrics(list, list + count);  // the list is reused by later calls
  for (KdbMetric* metric : metrics)
    std::printf(" %s = %d\n", kdbMetricName(metric), static_cast<int>(kdbDbMetricValue(metric)));
  const char* const* names = nullptr;
  // names is reused by CollectionMetricNames below, so the collection names are copied before that
  // call.
  const std::vector<std::string> sets = [&] {
    const int n = Collection::ListCollections(&names);
    return std::vector<std::string>(names, names + n);
  }();
  const int n = CollectionMetricNames(&names);
  const std::vector<std::string> setMetrics(names, names + n);
  // Collections are printed in the reverse of their listed order.
  for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
    std::printf("\nCollection %s:\n", set->c_str());
    for (const std::string& metric : setMetrics)
      std::printf(" %s = %d\n", metric.c_str(),
                  static_cast<int>(CollectionMetricValue(set->c_str(), metric.c_str())));
  }
  kdbDbClose();
}

// --- load and ib share their reading of words

namespace {

// Holds what load and ib share: the database name and the help, quiet and verbose flags.
struct Words {
  std::string db;
  bool hasDb = false;
  bool help = false, quiet = false, verbose = false;

  // After the last word: the usage text when asked for (or after a wrong
  // word), "db required" without a database; true when the command goes on.
  bool ready(const char* const* usage) const {
    if (help) {
      printLines(usage);
      return false;
    }
    // An unknown word sets help, so it prints the usage and never reaches this line.
    if (!hasDb) std::printf("db required\n");
    return hasDb;
  }
};

// The words both commands know; false when the word is none of them. A
// "-db" without its argument reports it and stops the words.
bool sharedWord(char**& w, Words& c) {
  const char* word = *w;
  if (kencWordIs(word, "-db")) {
    if (!w[1]) {
      kencCommandError("no db specified after -db");
      c.help = true;  // stops the words and prints the usage text
      return true;
    }
    c.db = *++w;
    c.hasDb = true;
  } else if (kencWordIs(word, "-h,-help")) {
    c.help = true;
  } else if (kencWordIs(word, "-q,-quiet")) {
    // -quiet and -verbose clear each other, so whichever comes last wins.
    c.quiet = true;
    c.verbose = false;
  } else if (kencWordIs(word, "-v,-verbose")) {
    c.verbose = true;
    c.quiet = false;
  } else if (!isOption(word) && !c.hasDb) {
    c.db = word;
    c.hasDb = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void kencLoadCommand(char** words) {
  static const char* const kUsage[] = {"load [db] [options]:\n", " -close\n", " -db db\n",
                                       " -filter\n",             " -resolve\n", " -verbose\n",
                                       nullptr};
  Words c;
  bool close = false, filter = false, resolve = false;
  // Reading stops as soon as help is set, whether by -help, a bad -db or an unknown word.
  for (char** w = words; *w && !c.help; ++w) {
    if (sharedWord(w, c)) continue;
    if (kencWordIs(*w, "-close")) {
      close = true;
    } else if (kencWordIs(*w, "-filter")) {
      // -filter also turns on resolve, so the database is opened through kdbDbOpen before the
      // filters are expanded.
      filter = resolve = true;
    } else if (kencWordIs(*w, "-resolve")) {
      resolve = true;
    } else {
      kencCommandError("unknown option '%s'", *w);
      c.help = true;
    }
  }
  if (!c.ready(kUsage)) return;
  openDb(c.db, resolve);
  if (filter) {
    KdbFilter** filters = nullptr;
    int count = 0;
    filterList(&filters, &count, 0);
    for (int i = 0; i < count; ++i) {
      if (!c.quiet) std::printf("Filter %s:\n", filterName(filters[i]));
      const char** names = nullptr;
      int n = 0;
      // Only the names are asked for; the entity array is passed as null.
      filterExpand(filters[i], nullptr, &names, &n, nullptr);
      if (c.verbose)
        for (int k = 0; k < n; ++k) std::printf("  %s\n", names[k]);
    }
  }
  // Without -close, the database stays open after the command.
  if (close) kdbDbClose();
}

void kencInfoBrowserCommand(char** words) {
  static const char* const kUsage[] = {"ib [db] [entity(s)] [options]:\n",
                                       " -db db\n",
                                       " -entity entity(s)\n",
                                       " -full\n",
                                       " -quiet\n",
                                       " -verbose\n",
                                       nullptr};
  Words c;
  bool full = false;
  std::vector<std::string> names;
  for (char** w = words; *w && !c.help; ++w) {
    // Once a database is set, the first bare word starts the entity list, which takes every bare
    // word up to the next option. A bare word after that goes to sharedWord, which refuses it, so
    // it is reported as unknown.
    const bool bareName = !isOption(*w) && c.hasDb && names.empty();
    if (!bareName && sharedWord(w, c)) continue;
    if (bareName || kencWordIs(*w, "-e,-ent,-ents,-entity")) {
      if (bareName) names.emplace_back(*w);
      while (w[1] && !isOption(w[1])) names.emplace_back(*++w);
    } else if (kencWordIs(*w, "-full")) {
      full = true;
    } else {
      kencCommandError("unknown option '%s'", *w);
      c.help = true;
    }
  }
  if (!c.ready(kUsage)) return;
  kencCheckStatus(kdbDbOpen(c.db.c_str()), 1);
  std::vector<KdbEntity*> entities;
  // With no names given, every entity is shown, skipping null entries.
  if (names.empty()) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i)
      if (all[i]) entities.push_back(all[i]);
  }
  for (const std::string& name : names) {
    KdbEntity** found = nullptr;
    int count = 0;
    // The matches for each name are added to the list, so overlapping names can show an entity
    // twice. The lookup list is freed once its entries are copied.
    kdbLookupEntity(name.c_str(), nullptr, 1, &found, &count);
    entities.insert(entities.end(), found, found + count);
    kdbListEntityFree(found);
  }
  std::string text;
  for (KdbEntity* entity : entities) {
    InfoView* view = infoView(entity);
    if (!view) continue;
    text.clear();
    // The long-name header line appears only in the default mode, neither quiet nor verbose.
    if (!c.quiet && !c.verbose) {
      const char* longname = kdbEntityLongname(entity);
      text.append(" ").append(longname ? longname : "").append("\n");
    }
    InfoField** sections = nullptr;
    const int n = infoViewSections(view, &sections);
    infoWalkFields(sections, n, 0, full, c.verbose ? &text : nullptr);
    if (c.verbose) text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Each entity's view is destroyed once its text is written.
    infoViewDestroy(view);
  }
  kdbDbClose();
}
