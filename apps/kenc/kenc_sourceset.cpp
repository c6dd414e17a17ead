// The sourceset command: lists, shows, creates, renames, redefines and
// deletes the source sets of a database, one option after the other. Signal
// objects added between the operations print every source-set event they
// hear.
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_sourceset.h"
#include "kdb/store/kdb_store.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"

namespace {

// Read at print time, including inside signal callbacks. Only events after -verbose show
// definitions.
bool verbose = false;
// Counter behind SourceSetSignal ids. It only grows, so an id removed with "-signal id" is never
// handed out again.
int signalIds = 0;

// Observer printing each source-set event. Definition events add "=definition" when verbose is set
// at the time of the event.
class SourceSetSignal : public Kdb::SourceSet::Observer {
 public:
  SourceSetSignal() : id_(++signalIds) {}
  int Id() const { return id_; }

  void AfterDefinitionChange(Kdb::SourceSet* set) override { definition("AfterDefinitionChange", set); }
  void AfterNameChange(Kdb::SourceSet* set) override { plain("AfterNameChange", set); }
  void AfterNew(Kdb::SourceSet* set) override { plain("AfterNew", set); }
  void BeforeDefinitionChange(Kdb::SourceSet* set) override { definition("BeforeDefinitionChange", set); }
  void BeforeDelete(Kdb::SourceSet* set) override { plain("BeforeDelete", set); }
  void BeforeNameChange(Kdb::SourceSet* set) override { plain("BeforeNameChange", set); }

 private:
  // For example "SIGNAL 1: AfterNew (A)".
  void plain(const char* event, Kdb::SourceSet* set) const {
    std::printf("SIGNAL %d: %s (%s)\n", id_, event, set->Name().c_str());
  }
  // With verbose set, for example "SIGNAL 1: AfterDefinitionChange (B=abc)"; otherwise the same
  // line without "=abc".
  void definition(const char* event, Kdb::SourceSet* set) const {
    std::printf("SIGNAL %d: %s (%s", id_, event, set->Name().c_str());
    if (verbose) std::printf("=%s", set->Definition().c_str());
    std::printf(")\n");
  }
  int id_;
};

// Function-local static list: its observers are destroyed with it at program exit, unless removed
// earlier by id.
std::list<SourceSetSignal>& signals() {
  static std::list<SourceSetSignal> list;
  return list;
}

// Printed for -help, after which reading continues, and for an unknown option, after which it
// stops.
void usage() {
  static const char* const kLines[] = {
      "sourceset [db] [options]:",
      " -db db                 {open db}",
      " -defn name [defn]      {change source set definition}",
      " -delete name           {delete source set}",
      " -list                  {list all source sets}",
      " -name oldname newname  {change source set name}",
      " -new name [defn]       {create new source set}",
      " -show name             {show source set defn}",
      " -signal [id]           {add signal, or id to turn off}",
      " -verbose",
      "",
      "Examples:",
      " #1 signal object, new, new with defn, list",
      "   -db test.kdc -s -n A -n B b-defn -v -list",
      " #2 signal object, delete first, list",
      "   -db test.kdc -s -d A -list",
      " #3 verbose, two signal objects, change defn, delete first signal object, change name, list:",
      "   -db test.kdc -v -s -s -defn B abc -s 1 -name B A -list",
  };
  for (const char* line : kLines) std::printf("%s\n", line);
}

// The next word as a name that must be present and not empty.
const char* nameArgument(char**& w, const char* missing) {
  const char* name = kencNextWord(w);
  if (!name || !*name) {
    kencCommandError(missing);
    return nullptr;
  }
  return name;
}

// The set named by the next word, which must exist (and, for a change, be in
// a writable database).
Kdb::SourceSet* existing(char**& w, bool change) {
  // The name is read before readiness is checked, so a missing name is reported even without an
  // open database. Level 1 is asked only for changes.
  const char* name = nameArgument(w, "missing name argument");
  if (!name || !kencDbReady(change ? 1 : 0)) return nullptr;
  Kdb::SourceSet* set = Kdb::SourceSet::Lookup(name);
  if (!set) kencCommandError("unknown source set '%s'", name);
  return set;
}

// Without verbose only the definition is printed, with no name.
void show(Kdb::SourceSet* set) {
  if (verbose) std::printf("SHOW: %s\n", set->Name().c_str());
  std::printf("%s\n", set->Definition().c_str());
  if (verbose) std::printf("\n");
}

// Verbose listing cuts each definition to 40 characters through %.40s.
void list() {
  if (verbose) std::printf("LIST:\n");
  std::vector<Kdb::SourceSet*> sets;
  Kdb::SourceSet::List(sets);
  for (Kdb::SourceSet* set : sets) {
    std::printf(" %s", set->Name().c_str());
    if (verbose) std::printf("  [%.40s]", set->Definition().c_str());
    std::printf("\n");
  }
  if (verbose) std::printf("\n");
}

// A following word not starting with '-' is an id to remove; otherwise a new object is added. "-s
// -s -s 1" adds 1 and 2, then removes 1. A non-numeric id gives 0, which matches no object.
void toggleSignal(char**& w) {
  if (w[1] && w[1][0] != '-') {
    int id = std::atoi(kencNextWord(w));
    auto& list = signals();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->Id() == id) {
        if (verbose) std::printf("DELETE SIGNAL OBJECT %d\n\n", id);
        // The loop stops right after erase because the erased iterator may not be advanced.
        list.erase(it);
        break;
      }
    return;
  }
  signals().emplace_back();
  if (verbose) std::printf("ADD SIGNAL OBJECT %d\n\n", signals().back().Id());
}

// One option; false ends the reading.
bool option(char**& w, bool& named) {
  const char* word = *w;
  if (kencWordIs(word, "-db")) {
    const char* db = kencNextWord(w);
    if (!db) {
      kencCommandError("missing db argument");
      return false;
    }
    kencCheckStatus(kdbDbOpenAnalyze(db, nullptr), 1);
    named = true;
  } else if (kencWordIs(word, "-defn")) {
    // The set must exist in a writable database. The definition must be present and non-empty
    // here, unlike -new, where it is optional.
    Kdb::SourceSet* set = existing(w, true);
    if (!set) return false;
    const char* defn = nameArgument(w, "missing defn argument");
    if (!defn) return false;
    if (verbose) std::printf("SET DEFN: %s=%s\n", set->Name().c_str(), defn);
    if (!kencStatusOk(Kdb::SourceSet::SetDefinition(set, defn))) return false;
    if (verbose) std::printf("\n");
  } else if (kencWordIs(word, "-delete,-d")) {
    Kdb::SourceSet* set = existing(w, true);
    if (!set) return false;
    if (verbose) std::printf("DELETE: %s\n", set->Name().c_str());
    if (!kencStatusOk(Kdb::SourceSet::Delete(set))) return false;
    if (verbose) std::printf("\n");
  } else if (kencWordIs(word, "-help,-h")) {
    usage();
  } else if (kencWordIs(word, "-list,-l")) {
    if (!kencDbReady(0)) return false;
    list();
  } else if (kencWordIs(word, "-name")) {
    Kdb::SourceSet* set = existing(w, true);
    if (!set) return false;
    const char* name = nameArgument(w, "missing new name argument");
    if (!name) return false;
    if (Kdb::SourceSet::Lookup(name)) {
      kencCommandError("new name '%s' is not unique", name);
      return false;
    }
    if (verbose) std::printf("SET NAME: %s=%s\n", set->Name().c_str(), name);
    if (!kencStatusOk(Kdb::SourceSet::SetName(set, name))) return false;
    if (verbose) std::printf("\n");
  } else if (kencWordIs(word, "-new,-n")) {
    // The name is checked before the database is checked for being writable.
    const char* name = nameArgument(w, "missing name argument");
    if (!name || !kencDbReady(1)) return false;
    if (Kdb::SourceSet::Lookup(name)) {
      kencCommandError("name '%s' is not unique", name);
      return false;
    }
    // Optional definition, taken only when the next word does not start with '-'. In "-n A -n B
    // b-defn", A gets "" and B gets "b-defn".
    const char* defn = w[1] && w[1][0] != '-' ? kencNextWord(w) : "";
    if (verbose) std::printf("NEW: %s\n", name);
    if (!Kdb::SourceSet::New(name, defn)) {
      // New returned null: the store's last status is reported, or Kdb_DBUnableWrite if it is 0.
      int status = kdb_sDbLastStatus(kdbDbStore());
      kencStatusOk(status != 0 ? status : Kdb_DBUnableWrite);
      return false;
    }
    if (verbose) std::printf("\n");
  } else if (kencWordIs(word, "-show")) {
    Kdb::SourceSet* set = existing(w, false);
    if (!set) return false;
    show(set);
  } else if (kencWordIs(word, "-signal,-s")) {
    toggleSignal(w);
  } else if (kencWordIs(word, "-verbose,-v")) {
    verbose = true;
  } else if (word[0] == '-') {
    kencCommandError("unknown option '%s'", word);
    usage();
    return false;
  } else if (!named) {
    kencCheckStatus(kdbDbOpenAnalyze(word, nullptr), 1);
    named = true;
  } else {
    if (!kencDbReady(0)) return false;
    Kdb::SourceSet* set = Kdb::SourceSet::Lookup(word);
    if (!set) {
      kencCommandError("unknown source set '%s'", word);
      return false;
    }
    show(set);
  }
  return true;
}

}  // namespace

// named starts false on each call, so the first bare word of every command is taken as the
// database.
void kencSourceset(char** words) {
  bool named = false;
  for (char** w = words; *w; ++w)
    if (!option(w, named)) break;
}
