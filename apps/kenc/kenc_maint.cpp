/*
 * Dispatches the maintenance commands and holds the helpers they share. kencMaintenance takes an
 * optional leading "pause" and handles "abort". It then runs the first kCommands entry whose
 * alternatives contain the command word, passing it the remaining words, and ends with a success
 * exit. An unknown word prints the command list and ends with an error exit. A known entry without
 * a run function is reported as unavailable, also as an error.
 */
#include "kenc/kenc_maint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kenc/kenc_objcmds.h"
#include "util/text/str.h"
#include "util/system/sys.h"

namespace {

// One dispatch entry: alternatives is matched by kencWordIs, so "blob" and "blobs" reach the same
// entry, while listed is the single name shown to the user.
struct Command {
  const char* alternatives;
  const char* listed;             // its line in the list of commands
  void (*run)(char** words);      // null: not built into this program
};

// Searched front to back and the first match wins; the same order is the order of the printed
// command list.
const Command kCommands[] = {
    {"architecture,architectures", "architecture", nullptr},
    {"blob,blobs", "blobs", kencBlobs},
    {"block,blocks", "blocks", kencBlocks},
    {"context", "context", nullptr},
    {"depends", "depends", nullptr},
    {"dump", "dump", kencDumpCommand},
    {"filter,filters", "filter", nullptr},
    {"ib,infobrowser", "infobrowser", kencInfoBrowserCommand},
    {"load", "load", kencLoadCommand},
    {"metric,metrics", "metrics", kencMetricCommand},
    {"readfile", "readfile", kencReadfileCommand},
    {"snapshot,snapshots", "snapshot", nullptr},
    {"sourceset,sourcesets", "sourceset", kencSourceset},
    {"stats", "stats", kencStats},
    {"storedfile,storedfiles", "storedfile", kencStoredfile},
};

// Lists every entry, including those with a null run, then ends with an error exit; because it
// never returns, kencMaintenance can use command afterwards without a null check.
[[noreturn]] void listCommands() {
  std::printf("Options: \n");
  for (const Command& c : kCommands) std::printf("  %s\n", c.listed);
  std::fflush(stdout);
  sysExitError();
}

}  // namespace

int kencWordIs(const char* word, const char* alternatives) {
  return kencWordIn(word, alternatives, 0);
}

// Compares only pieces whose length equals the word's, so a prefix never matches. Example: "blobs"
// against "blob,blobs": piece "blob" has length 4, not 5, and is skipped; piece "blobs" compares
// equal and 1 is returned. An empty piece (as in "a,,b") matches only the empty word.
int kencWordIn(const char* word, const char* alternatives, int noCase) {
  if (!word || !alternatives) return 0;
  size_t n = std::strlen(word);
  for (const char* p = alternatives;;) {
    const char* end = std::strchr(p, ',');
    size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (len == n && (noCase ? strNICmp(p, word, static_cast<int>(n))
                            : std::strncmp(p, word, n)) == 0)
      return 1;
    if (!end) return 0;
    p = end + 1;
  }
}

void kencCommandError(const char* format, const char* argument) {
  std::printf("Error: ");
  std::printf(format, argument ? argument : "");
  std::printf("\n\n");
  std::fflush(stdout);
}

void kencCheckStatus(int status, int allowOld) {
  if (status == 0) return;
  if (allowOld && (status == 5 || status == 6)) return;
  std::printf("Error: %s\n", kdbStatusName(status));
  std::fflush(stdout);
  sysExitError();
}

// w must point at a word, not at the terminating null, because w[1] is read before anything else.
const char* kencNextWord(char**& w) {
  if (!w[1]) return nullptr;
  return *++w;
}

Kdb::Snapshot kencSnapshotArgument(const char* word) {
  Kdb::Snapshot snapshot;
  if (!word || !kdbDbIsOpen()) return snapshot;
  // atoi reads only leading digits, so "12abc" selects id 12; a word with no leading number gives
  // 0 and falls through to the exact "0" test, then to lookup by name.
  const int id = std::atoi(word);
  if (id != 0) Kdb::Snapshot::LookupId(snapshot, id);
  else if (std::strcmp(word, "0") == 0) Kdb::Snapshot::Latest(snapshot);
  else Kdb::Snapshot::Lookup(snapshot, word);
  return snapshot;
}

int kencDbReady(int writable) {
  if (!kdbDbIsOpen()) {
    kencCommandError("no db open");
    return 0;
  }
  if (writable && kdbDbCheckReadonly()) {
    kencCommandError("db is readonly");
    return 0;
  }
  return 1;
}

void kencMaintenance(char** words) {
  bool pause = false;
  // "pause" is recognised only as the very first word; after the command it waits for a line on
  // standard input before the success exit.
  if (*words && std::strcmp(*words, "pause") == 0) {
    pause = true;
    ++words;
  }
  const char* word = *words;
  if (word && std::strcmp(word, "abort") == 0) sysFatal();
  const Command* command = nullptr;
  for (const Command& c : kCommands)
    if (kencWordIs(word, c.alternatives)) {
      command = &c;
      break;
    }
  // A null word also lands here, since kencWordIn returns 0 for null.
  if (!command) listCommands();
  if (!command->run) {
    // Known, but not part of this build: a failure, not a silent success.
    std::printf("Error: the %s command is not available in this version\n\n", command->listed);
    std::fflush(stdout);
    sysExitError();
  }
  // The command gets the words after its own word; unless it exits itself, the dispatcher performs
  // the success exit after it returns.
  command->run(words + 1);
  std::fflush(stdout);
  if (pause) {
    std::printf("\nPress Return To Exit\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
  }
  sysExitOk();
}
