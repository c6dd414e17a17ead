// The dump command: per file, the entity records with their references as
// the database keeps them (the default), every reference record of each file
// ("-filerefs"), or the merged entities with all their references
// ("-resolve"). It only reads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kenc/kenc_maint.h"
#include "util/text/str.h"

namespace {

// Filled from all the words before anything is printed. sort starts true, and the last of -sort or
// -nosort wins.
struct DumpCommand {
  std::string db;
  bool hasDb = false;
  std::vector<std::string> files;
  std::string snapshot;
  bool hasSnapshot = false;
  bool filerefs = false, resolve = false, showLinkname = false, showParent = false,
       showType = false, sys = false, sort = true;
};

void usage() {
  static const char* const kLines[] = {
      "dump [db] [options] [files]:\n", " -db db\n",          " -file file(s)\n",
      " -filerefs\n",                  " -resolve\n",         " -s,-snapshot id/name\n",
      " -show_linkname\n",             " -show_parent\n",     " -show_type\n",
      " -[no]sort\n",                  " -sys\n",
  };
  for (const char* line : kLines) std::fputs(line, stdout);
}

// Turns a null string into "" so that printf never receives null.
const char* text(const char* t) { return t ? t : ""; }

// Uses the long name when it is non-empty, otherwise the short name. A null record gives "".
const char* displayName(KdbFEntity* record) {
  if (!record) return "";
  const char* longname = kdb_fFEntityLongname(record);
  return longname && *longname ? longname : text(kdb_fFEntityName(record));
}

const char* kindName(int kind) { return text(kdbKindLongname(kind)); }

// Null when there is no current state, and then each dump prints nothing.
KdbFdb* currentFdb() {
  kdbState* state = kdb_dbCurrentState();
  return state ? state->fdb : nullptr;
}

// With -nosort, every file of the fdb is taken in stored order, and both -file names and the -sys
// filter are ignored. With sorting on, the named files are looked up (unknown names are dropped),
// or, when none are named, every file not in the "Standard" library (compared ignoring case) is
// taken unless -sys is given.
std::vector<KdbFile*> chooseFiles(const DumpCommand& c) {
  KdbFdb* fdb = currentFdb();
  std::vector<KdbFile*> files;
  if (!fdb) return files;
  if (!c.sort) {
    for (KdbFile& file : fdb->files) files.push_back(&file);
  } else {
    if (!c.files.empty()) {
      for (const std::string& name : c.files)
        if (KdbFile* file = kdb_fFileLookupName(fdb, name.c_str())) files.push_back(file);
    } else {
      for (KdbFile& file : fdb->files)
        if (c.sys || strICmp(kdb_fFileLibrary(&file), "Standard") != 0) files.push_back(&file);
    }
    // The sort is stable by name, so equal names end up side by side. This is what unique needs:
    // "-file a.c a.c" leaves one entry.
    std::stable_sort(files.begin(), files.end(), [](KdbFile* a, KdbFile* b) {
      return strCmp(a->name.c_str(), b->name.c_str()) < 0;
    });
    files.erase(std::unique(files.begin(), files.end(),
                            [](KdbFile* a, KdbFile* b) { return a->name == b->name; }),
                files.end());
  }
  // Each chosen file is decoded before its entities or references are read.
  for (KdbFile* file : files) kdb_fFileDecode(file);
  return files;
}

void dumpRecords(const DumpCommand& c) {
  for (KdbFile* file : chooseFiles(c)) {
    std::printf("\nFILE: %s\n", file->name.c_str());
    std::vector<KdbFEntity*> records;
    for (KdbFEntity& record : file->entities) records.push_back(&record);
    // Sorts by display name ignoring case; ties keep their stored order.
    if (c.sort)
      std::stable_sort(records.begin(), records.end(), [](KdbFEntity* a, KdbFEntity* b) {
        return strICmp(displayName(a), displayName(b)) < 0;
      });
    for (KdbFEntity* record : records) {
      std::printf("  %s  [%s]\n", displayName(record), kindName(record->kind));
      if (c.showParent) {
        KdbFEntity* parent = kdb_fFEntityParent(record);
        std::printf("    PARENT: ");
        std::printf("  %s", parent ? displayName(parent) : "<none>");
        std::printf("\n");
      }
      if (c.showLinkname)
        if (const char* link = kdb_fFEntityLinkname(record)) std::printf("    LINKNAME: %s\n", link);
      if (c.showType) {
        const char* type = kdb_fFEntityType(record);
        std::printf("    TYPE: %s\n", type && *type ? type : "<none>");
      }
      std::vector<KdbFReference> refs;
      kdb_fFileReferences(record, refs);
      for (const KdbFReference& ref : refs)
        std::printf("    %d  %s  %s\n", ref.line, kindName(ref.kind), displayName(ref.entity));
    }
  }
}

void dumpFileRefs(const DumpCommand& c) {
  for (KdbFile* file : chooseFiles(c)) {
    std::printf("\nFILE: %s\n", file->name.c_str());
    // A file without an own record still gets its FILE header but lists no references.
    if (!file->own) continue;
    std::vector<KdbFReference> refs;
    kdb_fFileAllReferences(file->own, refs, -1, -1);
    for (const KdbFReference& ref : refs)
      std::printf(" '%s' %s '%s' [%d,%d]\n", displayName(ref.scope), kindName(ref.kind),
                  displayName(ref.entity), ref.line, ref.column);
  }
}

void dumpResolved(const DumpCommand& c) {
  KdbFdb* fdb = currentFdb();
  // A non-zero status from loading the entities prints nothing at all.
  if (!fdb || kdb_fDbLoadEntities(fdb) != 0) return;
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  std::vector<KdbEntity*> entities(all, all + count);
  if (!c.sort) {
    // -nosort prints the entities in the reverse of the list's order.
    std::reverse(entities.begin(), entities.end());
  } else {
    // Entities of the "Standard" library are dropped unless -sys is given.
    if (!c.sys)
      std::erase_if(entities,
                    [](KdbEntity* e) { return strICmp(kdb_eLibrary(e), "Standard") == 0; });
    std::vector<std::pair<std::string, KdbEntity*>> keyed;
    // The key is the resolve name of each entity's primary record, with null turned into "", and
    // it is compared byte by byte. This differs from the case-insensitive file sort.
    for (KdbEntity* e : entities) keyed.emplace_back(text(kdb_eFEntityResolvename(kdb_ePrimary(e))), e);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // After the erase, entities and keyed have the same size, so every slot is overwritten in key
    // order.
    for (size_t i = 0; i < keyed.size(); ++i) entities[i] = keyed[i].second;
  }
  for (KdbEntity* e : entities) {
    std::printf("%s [%s]\n", text(kdb_eLongname(e)), kindName(kdb_eKind(e)));
    KdbReference** refs = nullptr;
    int n = 0;
    kdb_eRefs(e, &refs, &n);
    for (int i = 0; i < n; ++i)
      std::printf("    %s  %s  [%d]\n", kindName(refs[i]->kind), text(kdb_eLongname(refs[i]->entity)),
                  refs[i]->line);
    // Each entity's reference list is freed before moving to the next entity.
    kdb_eReferenceListFree(refs);
  }
}

}  // namespace

void kencDumpCommand(char** words) {
  DumpCommand c;
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      const char* value = kencNextWord(w);
      // A -db with no value stops reading the words; the db check below then decides whether to go
      // on.
      if (!value) break;
      c.db = value;
      c.hasDb = true;
    } else if (kencWordIs(word, "-file,-f")) {
      while (w[1] && w[1][0] != '-') c.files.emplace_back(*++w);
    } else if (kencWordIs(word, "-filerefs")) {
      c.filerefs = true;
    } else if (kencWordIs(word, "-help,-h")) {
      usage();
      return;
    } else if (kencWordIs(word, "-nosort")) {
      c.sort = false;
    } else if (kencWordIs(word, "-resolve")) {
      c.resolve = true;
    } else if (kencWordIs(word, "-s,-snapshot")) {
      const char* value = kencNextWord(w);
      if (!value) {
        kencCommandError("missing snapshot");
        break;
      }
      c.snapshot = value;
      c.hasSnapshot = true;
    } else if (kencWordIs(word, "-show_linkname")) {
      c.showLinkname = true;
    } else if (kencWordIs(word, "-show_parent")) {
      c.showParent = true;
    } else if (kencWordIs(word, "-show_type")) {
      c.showType = true;
    } else if (kencWordIs(word, "-sort")) {
      c.sort = true;
    } else if (kencWordIs(word, "-sys")) {
      c.sys = true;
    } else if (word[0] == '-') {
      kencCommandError("unknown option '%s'", word);
      usage();
      return;
    } else if (!c.hasDb) {
      c.db = word;
      c.hasDb = true;
    } else {
      c.files.emplace_back(word);
      while (w[1] && w[1][0] != '-') c.files.emplace_back(*++w);
    }
  }
  if (!c.hasDb) {
    kencCommandError("no db specified");
    return;
  }
  kencCheckStatus(kdbDbOpenAnalyze(c.db.c_str(), nullptr), 0);
  if (c.hasSnapshot) {
    Kdb::Snapshot snapshot = kencSnapshotArgument(c.snapshot.c_str());
    if (!snapshot.IsValid()) {
      kencCommandError("unknown snapshot '%s'", c.snapshot.c_str());
      return;
    }
    // A failed MakeCurrent is passed to kencCheckStatus as a fixed status.
    if (snapshot.MakeCurrent()) kencCheckStatus(5, 0);
  }
  // Only one dump runs: -filerefs wins over -resolve, which wins over the default.
  if (c.filerefs) dumpFileRefs(c);
  else if (c.resolve) dumpResolved(c);
  else dumpRecords(c);
}
