// The storedfile and blobs commands: list, read, write and delete the stored
// copies of source files of the current snapshot and the database's blobs.
// Words are handled left to right, each option acting at once; the first
// error ends the command.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/store/kdb_blob.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/store/kdb_store.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/time.h"

namespace {

// A word is an option only when it is non-null and starts with '-', so a contents or name word
// that begins with '-' is never taken as an argument; for example, "-write f.c -x" stores the
// file's disk contents and then rejects "-x" as an unknown option.
bool isOption(const char* word) { return word && word[0] == '-'; }


// Opens the named database (old and unknown versions accepted).
void openDb(const char* name, bool analyze) {
  // The storedfile command passes analyze as true and gets kdbDbOpenAnalyze with no second
  // argument; blobs opens with plain kdbDbOpen, and either status is handed to kencCheckStatus.
  kencCheckStatus(analyze ? kdbDbOpenAnalyze(name, nullptr) : kdbDbOpen(name), 1);
}

// ---- storedfile ----------------------------------------------------------

void storedfileUsage() {
  static const char* const kLines[] = {
      "storedfile [db] [options]:", " -db db", " -delete filename", " -list", " -read filename",
      " -s,-snapshot id/name", " -write filename [\"contents\"]", " -verbose",
  };
  for (const char* line : kLines) std::printf("%s\n", line);
}

// The file-name argument: the next word made absolute; empty when missing.
std::string fileArgument(char**& w) {
  // w is a reference, so the word taken here moves the caller's loop pointer and is not seen again
  // as an option.
  const char* word = kencNextWord(w);
  // Both the end of the words (null) and an empty word count as missing; the empty result is what
  // callers test with name.empty() to stop the command.
  if (!word || !*word) {
    kencCommandError("missing filename argument");
    return {};
  }
  if (filIsAbs(word)) return word;
  // When filMakeAbs yields nothing, the word is kept as typed; the buffer is released under the
  // same "filMakeAbs" tag it was allocated with.
  char* abs = filMakeAbs(word);
  std::string out = abs ? abs : word;
  memFreeAny(abs, "filMakeAbs");
  return out;
}

// Makes the snapshot named by the next word current; false after an error.
// needsReparse: the message for a switch that needs a reparse (null: ignored).
bool switchSnapshot(char**& w, const char* missing, bool announce, const char* needsReparse) {
  const char* word = kencNextWord(w);
  if (!word || !*word) {
    kencCommandError(missing);
    return false;
  }
  // The word may be an id or a name; any word kencSnapshotArgument cannot resolve ends the command
  // before the current snapshot changes.
  Kdb::Snapshot snapshot = kencSnapshotArgument(word);
  if (!snapshot.IsValid()) {
    kencCommandError("unknown snapshot '%s'", word);
    return false;
  }
  if (announce) std::printf("SNAPSHOT: %s\n", word);
  // The announcement is printed before the switch. A true result from MakeCurrent is treated as
  // the switch needing a reparse, and it is an error only when a message is given; blobs passes
  // null, so there it is ignored.
  if (snapshot.MakeCurrent() && needsReparse) {
    kencCommandError(needsReparse);
    return false;
  }
  return true;
}

void storedfileList(bool verbose) {
  if (verbose) std::printf("LIST:\n");
  std::vector<std::string> names;
  Kdb::StoredFile::List(names);
  for (const std::string& name : names) {
    std::printf(" %s", name.c_str());
    int timestamp = 0;
    // A nonzero status leaves a marker in place of the time, and the listing goes on with the next
    // name.
    if (Kdb::StoredFile::Timestamp(name, timestamp) != 0)
      std::printf("  [ERROR READING TIMESTAMP]");
    else
      std::printf("  [%s]", kencTimeText(timestamp).c_str());
    std::printf("\n");
  }
  if (verbose) std::printf("\n");
}

void storedfileRead(const std::string& name, bool verbose) {
  std::string text;
  std::printf("READ %s: ", name.c_str());
  // Any nonzero status from Read is shown as "<does not exist>".
  if (Kdb::StoredFile::Read(name, text) == 0) std::printf("%s\n", text.c_str());
  else std::printf("<does not exist>\n");
  if (verbose) std::printf("\n");
}

// Stores a full version: the given contents now, or the file's contents on
// disk with its modification time. False (nothing stored) when the file cannot
// be read or the store refuses the write.
bool storedfileWrite(const std::string& name, const char* contents, bool verbose) {
  std::string text;
  time_t timestamp;
  if (contents) {
    text = contents;
    // Given contents are stamped with the current time; contents read from disk carry the file's
    // modification time.
    timestamp = timeCurrent();
  } else {
    char* loaded = filLoad(name.c_str());
    if (!loaded) {
      kencCommandError("cannot read file '%s'", name.c_str());
      return false;
    }
    text = loaded;
    memFreeAny(loaded, "filLoad");
    timestamp = filModTime(name.c_str());
  }
  if (verbose)
    std::printf("WRITE %s [%s] \"%s\"\n", name.c_str(), kencTimeText(timestamp).c_str(), text.c_str());
  // The time_t is narrowed to int for the store. Store's own return is not looked at; success is
  // taken from the store's last status just below.
  Kdb::StoredFile::Store(name, text, static_cast<int>(timestamp));
  return kencStatusOk(kdb_sDbLastStatus(kdbDbStore()));
}

// ---- blobs ---------------------------------------------------------------

void blobsUsage() {
  static const char* const kLines[] = {
      "blobs [db] [options]:", "  -db db",           "  -delete {kind...}", "  -list_kinds",
      "  -list",                "  -read {kind}",     "  -save {kind text}", "  -snapshot {snapshot}",
      "  -verbose",
  };
  for (const char* line : kLines) std::printf("%s\n", line);
}

// A blob kind word: a whole decimal number from 0 to 255.
bool blobKind(const char* word, int& kind) {
  // errno is cleared first so that only an overflow in this strtol call is seen. Traces: "7" gives
  // 7; "7x" fails on *end; "" fails because end equals word; "256" and "-1" fail the range; " 12"
  // and "+3" pass, since strtol skips leading space and takes a sign.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(word, &end, 10);
  if (end == word || *end || errno || value < 0 || value > 255) {
    kencCommandError("bad blob kind '%s'", word);
    return false;
  }
  kind = static_cast<int>(value);
  return true;
}

// The next word as a blob kind, which must be there and not an option.
bool nextBlobKind(char**& w, int& kind) {
  // w[1] is looked at before advancing, so a missing kind or a following option is reported
  // without being consumed.
  if (!w[1] || isOption(w[1])) {
    kencCommandError("no kind specified");
    return false;
  }
  return blobKind(kencNextWord(w), kind);
}

void blobsList() {
  KdbStore* store = kdbDbStore();
  std::vector<KdbBlock*> blocks;
  // Blocks are collected from the store and then from its global part; the set below prints a
  // block found in both only once.
  kdb_sBlockCollect(store, blocks, Kdbs_Blob);
  kdb_sBlockCollectGlobal(store, blocks, Kdbs_Blob);
  std::set<KdbBlock*> seen;
  for (KdbBlock* block : blocks) {
    if (!seen.insert(block).second) continue;
    int kind = Kdb::Blob::BlockKind(block);
    std::string text;
    Kdb::Blob::Read(store, kind, text);
    // Texts of 50 characters or more are cut to their first 50 and "..." is added, so an exactly
    // 50-character text also gets the mark. A kind that reads nothing prints ''.
    if (text.size() >= 50) text = text.substr(0, 50) + "...";
    std::printf("  %s - '%s'\n", Kdb::Blob::KindName(kind), text.c_str());
  }
}

}  // namespace

// Status 0 is success; any other status is reported by its kdbStatusName and ends the caller's
// command.
bool kencStatusOk(int status) {
  if (status == 0) return true;
  kencCommandError("%s", kdbStatusName(status));
  return false;
}

// An empty string stands in when timeStrFixed5 gives no text.
std::string kencTimeText(time_t seconds) {
  timeRecord t;
  timeFromTimeT(seconds, &t);
  char* text = timeStrFixed5(&t);
  std::string out = text ? text : "";
  memFreeAny(text, "timeStrFixed5");
  return out;
}

void kencStoredfile(char** words) {
  bool verbose = false;
  // Each branch may advance w past the words it consumes. -verbose affects only the options after
  // it, so "-list -v" lists without the header and "-v -list" lists with it.
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      const char* name = kencNextWord(w);
      if (!name) return kencCommandError("missing db argument");
      openDb(name, true);
    } else if (kencWordIs(word, "-delete,-d")) {
      std::string name = fileArgument(w);
      // The filename is checked before the database, so a missing name is reported even when no
      // database is open. Delete and write pass 1 to kencDbReady; list, read and snapshot pass 0.
      if (name.empty() || !kencDbReady(1)) return;
      if (verbose) std::printf("DELETE: %s\n", name.c_str());
      // The result of Delete is not checked, and the command goes on.
      Kdb::StoredFile::Delete(name);
    } else if (kencWordIs(word, "-list,-l")) {
      if (!kencDbReady(0)) return;
      storedfileList(verbose);
    } else if (kencWordIs(word, "-read,-r")) {
      std::string name = fileArgument(w);
      if (name.empty() || !kencDbReady(0)) return;
      storedfileRead(name, verbose);
    } else if (kencWordIs(word, "-s,-snapshot")) {
      if (!kencDbReady(0)) return;
      if (!switchSnapshot(w, "missing name argument", true, "snapshot needs reparse")) return;
    } else if (kencWordIs(word, "-write,-w")) {
      std::string name = fileArgument(w);
      if (name.empty() || !kencDbReady(1)) return;
      // Contents are optional: "-write f.c text" stores "text", while "-write f.c -list" loads f.c
      // from disk and then lists.
      const char* contents = w[1] && !isOption(w[1]) ? kencNextWord(w) : nullptr;
      if (!storedfileWrite(name, contents, verbose)) return;
    } else if (kencWordIs(word, "-verbose,-v")) {
      verbose = true;
    } else if (isOption(word)) {
      kencCommandError("unknown option '%s'", word);
      storedfileUsage();
      return;
    } else if (!kdbDbIsOpen()) {
      openDb(word, true);
    } else {
      std::string name = word;
      // As in fileArgument, a relative name that cannot be made absolute is read as typed.
      if (!filIsAbs(word)) {
        char* abs = filMakeAbs(word);
        if (abs) name = abs;
        memFreeAny(abs, "filMakeAbs");
      }
      storedfileRead(name, verbose);
    }
  }
}

void kencBlobs(char** words) {
  bool verbose = false;
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    // The kind is reset for every word; only -delete, -read and -save fill it.
    int kind = 0;
    if (kencWordIs(word, "-db")) {
      const char* name = kencNextWord(w);
      if (!name) return kencCommandError("missing db argument");
      openDb(name, false);
    } else if (kencWordIs(word, "-delete")) {
      // -delete needs at least one kind word right after it.
      if (!w[1] || isOption(w[1])) return kencCommandError("no kind specified");
      // Every kind is checked before any blob goes.
      std::vector<int> kinds;
      while (w[1] && !isOption(w[1])) {
        if (!blobKind(kencNextWord(w), kind)) return;
        kinds.push_back(kind);
      }
      // Kinds are parsed before the database check, so a bad kind is reported even with no
      // database open. Deletion stops at the first failing status, and kinds already deleted stay
      // deleted.
      if (!kencDbReady(1)) return;
      for (int k : kinds)
        if (!kencStatusOk(Kdb::Blob::Delete(kdbDbStore(), k))) return;
    } else if (kencWordIs(word, "-help,-h")) {
      blobsUsage();
    } else if (kencWordIs(word, "-list,-l")) {
      if (!kencDbReady(0)) return;
      blobsList();
    } else if (kencWordIs(word, "-list_kinds,-kinds")) {
      // Only the names of kinds 0 and 1 are printed, although blobKind accepts 0 to 255.
      for (int k = 0; k <= 1; ++k) std::printf("%d - %s\n", k, Kdb::Blob::KindName(k));
    } else if (kencWordIs(word, "-read")) {
      if (!nextBlobKind(w, kind) || !kencDbReady(0)) return;
      std::string text;
      bool found = Kdb::Blob::Read(kdbDbStore(), kind, text);
      if (verbose) std::printf("READ %d  %s", kind, found ? "" : "[NOT FOUND");
      // Without -verbose, a missing or empty blob prints nothing at all.
      if (!text.empty()) std::printf("%s\n", text.c_str());
      else if (verbose) std::printf("\n");
    } else if (kencWordIs(word, "-save")) {
      if (!nextBlobKind(w, kind)) return;
      // The text is the very next word even when it begins with '-'; only the end of the words
      // counts as missing.
      const char* text = kencNextWord(w);
      if (!text) return kencCommandError("no text specified");
      if (!kencDbReady(1)) return;
      if (!kencStatusOk(Kdb::Blob::Save(kdbDbStore(), kind, text))) return;
    } else if (kencWordIs(word, "-snapshot,-s")) {
      if (!kencDbReady(0)) return;
      // The snapshot is announced only under -verbose, and no reparse message is passed, so
      // whatever MakeCurrent returns the switch stands.
      if (!switchSnapshot(w, "missing snapshot argument", verbose, nullptr)) return;
    } else if (kencWordIs(word, "-verbose,-v")) {
      verbose = true;
    } else if (isOption(word) || kdbDbIsOpen()) {
      kencCommandError("unknown option '%s'", word);
      blobsUsage();
      return;
    } else {
      openDb(word, false);
    }
  }
}
