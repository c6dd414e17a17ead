// The snapshot command: lists, creates, renames, annotates, deletes and
// switches the snapshots of a database, one option after the other. Signal
// objects added between the options print every snapshot event they hear.
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/store/kdb_store.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"

namespace {

// Set by -verbose and read when later options run, so it only affects what follows it on the
// command line: creation lines, timestamps in the listing, and the messages of signal toggling.
bool verbose = false;
// Set by -resolve. Decides whether openDb uses kdbDbOpen or kdbDbOpenAnalyze, and whether
// -list_files prints names as well as the count. It applies only to options read after it.
bool resolve = false;
// Counter behind SnapshotSignal ids. It only ever grows, so the first object made gets 1 and the
// next 2.
int signalIds = 0;  // ids are never reused within one run

// An invalid snapshot, or one whose name is empty, prints as "<LATEST>". Name is only asked of a
// valid snapshot.
std::string nameOf(const Kdb::Snapshot& snapshot) {
  std::string name;
  if (snapshot.IsValid()) snapshot.Name(name);
  return name.empty() ? "<LATEST>" : name;
}

// Observer that prints one line per snapshot event, for example "SIGNAL 2: AfterNew of rel1".
class SnapshotSignal : public Kdb::SnapshotObserver {
 public:
  // The id comes from pre-incrementing the shared counter, so ids start at 1.
  SnapshotSignal() : id_(++signalIds) {}
  int Id() const { return id_; }

  void BeginDelete(const Kdb::Snapshot& s) override { line("BeginDelete of", s); }
  void AfterNew(const Kdb::Snapshot& s) override { line("AfterNew of", s); }
  void BeginSwitch(const Kdb::Snapshot& previous) override { line("BeginSwitch from", previous); }
  // This event carries no snapshot, so the current one is looked up after the switch has happened.
  void AfterSwitch() override {
    Kdb::Snapshot current;
    Kdb::Snapshot::Current(current);
    line("AfterSwitch to", current);
  }

 private:
  void line(const char* event, const Kdb::Snapshot& s) const {
    std::printf("SIGNAL %d: %s %s\n", id_, event, nameOf(s).c_str());
  }
  int id_;
};

// Signal objects live until the program ends unless removed by id.
std::list<SnapshotSignal>& signals() {
  // Allocated once and never deleted, so neither the list nor its observers are destroyed at
  // program exit.
  static auto* list = new std::list<SnapshotSignal>();
  return *list;
}

// Printed after an unknown option, just before the reading stops.
void usage() {
  static const char* const kLines[] = {
      "snapshot [db] [options]:",
      "  use name or id for snapshot (0 for latest)",
      " -db db",
      " -delete snapshot",
      " -get_comment snapshot",
      " -get_mapping snapshot",
      " -list",
      " -list_files",
      " -new name [comments]",
      " -new_historic name copy timestamp [comments]",
      " -resolve",
      " -set_comment snapshot comment",
      " -set_mapping snapshot mapping",
      " -set_name snapshot name",
      " -signal [id]",
      " -switch snapshot",
      " -verbose",
  };
  for (const char* line : kLines) std::printf("%s\n", line);
}

// With -resolve the database is opened through kdbDbOpen; otherwise it is opened through
// kdbDbOpenAnalyze. Either status goes to kencCheckStatus.
void openDb(const char* name) { kencCheckStatus(resolve ? kdbDbOpen(name) : kdbDbOpenAnalyze(name, nullptr), 1); }

// The snapshot named by the next word; false after an error.
bool snapshotArgument(char**& w, Kdb::Snapshot& out, bool copy = false) {
  // Readiness level 0 is enough here; newName and the changing options ask for level 1, the
  // writable one.
  if (!kencDbReady(0)) return false;
  const char* word = kencNextWord(w);
  // A missing word and an empty word are rejected alike. The copy flag only picks the message used
  // for the second argument of -new_historic.
  if (!word || !*word) {
    kencCommandError(copy ? "missing copy argument" : "missing name argument");
    return false;
  }
  // Per the usage text, the word may be a name or an id, with 0 naming the latest.
  out = kencSnapshotArgument(word);
  if (!out.IsValid()) {
    kencCommandError(copy ? "unknown copy snapshot '%s'" : "unknown snapshot '%s'", word);
    return false;
  }
  return true;
}

// The name of a new snapshot: present, not empty, not used; the database
// writable and able to hold snapshots.
const char* newName(char**& w) {
  // Checks run in order: a writable database, a non-empty name, a name no snapshot has yet, and
  // only then whether the database can hold snapshots.
  if (!kencDbReady(1)) return nullptr;
  const char* name = kencNextWord(w);
  if (!name || !*name) {
    kencCommandError("missing name argument");
    return nullptr;
  }
  Kdb::Snapshot used;
  Kdb::Snapshot::Lookup(used, name);
  if (used.IsValid()) {
    kencCommandError("snapshot '%s' aleady used", name);
    return nullptr;
  }
  if (!Kdb::Snapshot::CanHoldSnapshots()) {
    kencCommandError("cannot make snapshots of a version 2 db");
    return nullptr;
  }
  return name;
}

// w[1] is the word after the last consumed one. It is taken as a comment only when it exists and
// does not start with '-'. So "-new rel1 -list" creates rel1 with comment "" and -list is still
// read as an option.
const char* optionalComment(char**& w) { return w[1] && w[1][0] != '-' ? kencNextWord(w) : ""; }

// A failed creation: the store's status, or that it could not be written.
bool created(const Kdb::Snapshot& snapshot, const char* name) {
  // An invalid result means creation failed. The store's last status is reported, or
  // Kdb_DBUnableWrite when that status is 0, so a failure is never reported as success.
  if (!snapshot.IsValid()) {
    int status = kdb_sDbLastStatus(kdbDbStore());
    kencStatusOk(status != 0 ? status : Kdb_DBUnableWrite);
    return false;
  }
  if (verbose) std::printf("NEW: %s [%d]\n", name, snapshot.Id());
  return true;
}

// One line " id name" per snapshot; verbose adds a header, the time in brackets and a closing
// blank line.
void list() {
  if (verbose) std::printf("LIST:\n");
  std::vector<Kdb::Snapshot> all;
  Kdb::Snapshot::List(all);
  for (const Kdb::Snapshot& s : all) {
    std::string name;
    s.Name(name);
    std::printf(" %d %s", s.Id(), name.c_str());
    if (verbose) std::printf(" [%s]", kencTimeText(s.Time()).c_str());
    std::printf("\n");
  }
  if (verbose) std::printf("\n");
}

// The file count is always printed; the names only with -resolve, and null entries are skipped.
void listFiles() {
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  std::printf("List: (%d files)\n", count);
  if (!resolve) return;
  for (int i = 0; i < count; ++i)
    if (files[i]) std::printf("  %s\n", kdbEntityName(files[i]));
  std::printf("\n");
}

// The order must match the kLatest and kMissing tables in setField, which are indexed by the
// enumerator's value.
enum class Field { Comment, Mapping, Name };

// "-set_comment", "-set_mapping" and "-set_name".
bool setField(char**& w, Field field) {
  static const char* const kLatest[] = {"cannot set comment for latest", "cannot set mapping for latest",
                                        "cannot set name for latest"};
  static const char* const kMissing[] = {"missing comment", "missing mapping", "missing name"};
  const int f = static_cast<int>(field);
  Kdb::Snapshot snapshot;
  if (!snapshotArgument(w, snapshot)) return false;
  if (snapshot.IsLatest()) {
    kencCommandError(kLatest[f]);
    return false;
  }
  const char* text = kencNextWord(w);
  // A comment or mapping may be the empty string; a name may not.
  if (!text || (field == Field::Name && !*text)) {
    kencCommandError(kMissing[f]);
    return false;
  }
  // Writability is checked only after all arguments were read and validated.
  if (!kencDbReady(1)) return false;
  int status = 0;
  switch (field) {
    case Field::Comment: status = snapshot.SetComment(text); break;
    case Field::Mapping: status = snapshot.SetMapping(text); break;
    case Field::Name: {
      Kdb::Snapshot other;
      Kdb::Snapshot::Lookup(other, text);
      // Renaming a snapshot to its own name passes, because the found snapshot equals the one
      // being renamed.
      if (other.IsValid() && other != snapshot) {
        kencCommandError("snapshot '%s' aleady used", text);
        return false;
      }
      status = snapshot.Rename(text);
      break;
    }
  }
  return kencStatusOk(status);
}

// The name is fetched first so the "current snapshot" message can show it. Latest and current are
// refused before writability is checked.
bool deleteSnapshot(char**& w) {
  Kdb::Snapshot snapshot;
  if (!snapshotArgument(w, snapshot)) return false;
  std::string name;
  snapshot.Name(name);
  if (snapshot.IsLatest()) {
    kencCommandError("cannot delete latest");
    return false;
  }
  if (snapshot.IsCurrent()) {
    kencCommandError("cannot delete current snapshot '%s'", name.c_str());
    return false;
  }
  if (!kencDbReady(1)) return false;
  snapshot.Delete();
  // Delete's own result is not used; the outcome is read from the store's last status.
  return kencStatusOk(kdb_sDbLastStatus(kdbDbStore()));
}

// One option; false ends the reading.
bool option(char**& w) {
  // w points at the option word. Arguments are consumed through kencNextWord(w), so kencSnapshot's
  // ++w lands on the word after them.
  const char* word = *w;
  Kdb::Snapshot snapshot;
  if (kencWordIs(word, "-db")) {
    const char* name = kencNextWord(w);
    if (!name) {
      kencCommandError("missing db argument");
      return false;
    }
    openDb(name);
  } else if (kencWordIs(word, "-delete,-d")) {
    return deleteSnapshot(w);
  } else if (kencWordIs(word, "-get_comment,-get_mapping")) {
    if (!snapshotArgument(w, snapshot)) return false;
    std::string text;
    // Index 5 is the first letter after "-get_": 'c' in "-get_comment", 'm' in "-get_mapping".
    const bool comment = word[5] == 'c';
    if (comment) snapshot.Comment(text);
    else snapshot.Mapping(text);
    std::printf("%s%s\n", comment ? "COMMENT: " : "Mapping: ", text.c_str());
  } else if (kencWordIs(word, "-list,-l")) {
    if (!kencDbReady(0)) return false;
    list();
  } else if (kencWordIs(word, "-list_files")) {
    if (!kencDbReady(0)) return false;
    listFiles();
  } else if (kencWordIs(word, "-new,-n")) {
    const char* name = newName(w);
    if (!name) return false;
    const char* comment = optionalComment(w);
    Kdb::Snapshot::Create(snapshot, name, comment);
    return created(snapshot, name);
  } else if (kencWordIs(word, "-new_historic")) {
    // Argument order: new name, the snapshot to copy, a timestamp, then an optional comment.
    const char* name = newName(w);
    if (!name) return false;
    Kdb::Snapshot copy;
    if (!snapshotArgument(w, copy, true)) return false;
    const char* time = kencNextWord(w);
    // atoi yields 0 for a missing or non-numeric timestamp, and both are reported as missing.
    const int timestamp = time ? std::atoi(time) : 0;
    if (timestamp == 0) {
      kencCommandError("missing timestamp argument");
      return false;
    }
    const char* comment = optionalComment(w);
    Kdb::Snapshot::CreateHistoric(snapshot, timestamp, copy, name, comment);
    return created(snapshot, name);
  } else if (kencWordIs(word, "-resolve")) {
    resolve = true;
  } else if (kencWordIs(word, "-set_comment")) {
    return setField(w, Field::Comment);
  } else if (kencWordIs(word, "-set_mapping")) {
    return setField(w, Field::Mapping);
  } else if (kencWordIs(word, "-set_name")) {
    return setField(w, Field::Name);
  } else if (kencWordIs(word, "-signal,-s")) {
    // Adding and removing signal objects goes through kencToggleSignal, with this command's list
    // and verbose flag.
    kencToggleSignal(w, signals(), verbose, "\n");
  } else if (kencWordIs(word, "-switch")) {
    if (!snapshotArgument(w, snapshot)) return false;
    // A true result from MakeCurrent is reported as "NEEDS REPARSE".
    if (snapshot.MakeCurrent()) std::printf("NEEDS REPARSE\n");
  } else if (kencWordIs(word, "-verbose,-v")) {
    verbose = true;
  } else if (word[0] == '-') {
    kencCommandError("unknown option '%s'", word);
    usage();
    return false;
  } else if (!kdbDbIsOpen()) {
    openDb(word);
  } else {
    // A bare word after the database lists the snapshots once.
    list();
  }
  return true;
}

}  // namespace

// Walks the null-terminated word array and stops at the first option that returns false; later
// words are ignored.
void kencSnapshot(char** words) {
  for (char** w = words; *w; ++w)
    if (!option(w)) break;
}
