// The stats command: opens a database, measures the open, and prints how its
// file is used (format, parse time, blocks by kind, entity, reference and text
// sizes, languages, load speed), optionally with the figures of one file or
// of the largest files and their top entities. It only reads.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"
#include "kdb/objects/kdb_usage.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/memory/mem.h"
#include "util/system/sys.h"
#include "util/system/time.h"

namespace {

// Filled by readOptions. The four counts size the top lists of printFile and printTopFiles; 0 or a
// negative value turns a list off.
struct StatsCommand {
  const char* db = nullptr;
  const char* file = nullptr;
  bool hash = false, hide = false, top = false;
  int nele = 5, neln = 5, ner = 5, nf = 5;
};

// Shared by every printing function; set once before the database is opened.
StatsCommand settings;

// The distinct strings of the string data, with the counts.
struct StringTable {
  std::set<std::string> strings;
  int all = 0;
  long long distinctLength = 0;
};

// Exits through sysExitError after printing, so callers never continue.
[[noreturn]] void usage() {
  static const char* const kLines[] = {
      "Usage: kdb_stats [-db] dbname [-file name] [Options]\n",
      "   [-hash_strings]\n",
      "   [-hide]     \n",
      "   [-neln #]   number of top ents with long names\n",
      "   [-nele #]   number of top ents with long ext names\n",
      "   [-ner #]    number of top ents with refs\n",
      "   [-nf #]     number of top files\n",
      "   [-top]      show top ents\n",
  };
  for (const char* line : kLines) std::fputs(line, stdout);
  std::fflush(stdout);
  sysExitError();
}

[[noreturn]] void optionError(const char* format, const char* word = nullptr) {
  kencCommandError(format, word);
  usage();
}

// An option missing its value ends the loop without an error. The first bare word becomes the
// database and the second the file; a third is an unknown option. "hash" without a dash is also
// accepted.
void readOptions(char** words) {
  StatsCommand& s = settings;
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    const char* value = nullptr;
    if (kencWordIs(word, "-db")) {
      if (!(value = kencNextWord(w))) break;
      s.db = value;
    } else if (kencWordIs(word, "-f,-file")) {
      if (!(value = kencNextWord(w))) break;
      s.file = value;
    } else if (kencWordIs(word, "hash,-hash_strings")) {
      s.hash = true;
    } else if (kencWordIs(word, "-h,-help")) {
      usage();
    } else if (kencWordIs(word, "-hide")) {
      s.hide = true;
    } else if (kencWordIs(word, "-nele,-neln,-ner,-nf")) {
      if (!(value = kencNextWord(w))) break;
      // atoi makes a non-numeric count 0, which suppresses that list.
      int n = std::atoi(value);
      if (kencWordIs(word, "-nele")) s.nele = n;
      else if (kencWordIs(word, "-neln")) s.neln = n;
      else if (kencWordIs(word, "-ner")) s.ner = n;
      else s.nf = n;
    } else if (kencWordIs(word, "-top")) {
      s.top = true;
    } else if (word[0] != '-' && !s.db) {
      s.db = word;
    } else if (word[0] != '-' && !s.file) {
      s.file = word;
    } else {
      optionError("unknown option '%s'", word);
    }
  }
  // Reached after the loop, so a value-less option at the end still leads here when no database
  // was named.
  if (!s.db) optionError("db required");
}

// Without -hide the name itself; with it, every character but '.' as 'x'.
std::string hidden(const std::string& name) {
  if (!settings.hide) return name;
  std::string out = name;
  for (char& c : out)
    if (c != '.') c = 'x';
  return out;
}

// The top N entries by value, in descending order; among equal values the
// earlier entry stays first, and an entry of value 0 is never kept.
template <typename T>
class Top {
 public:
  // A non-positive n gives empty vectors: Insert then keeps nothing and Filled is 0. Values start
  // at 0, so a slot only fills with a larger value.
  explicit Top(int n) : entries_(static_cast<size_t>(n > 0 ? n : 0)), values_(entries_.size(), 0) {}
  // Takes the first slot whose value is strictly smaller, shifts the rest down one and drops the
  // last. With [9,5,0], inserting 5 gives [9,5,5]; inserting 7 into that gives [9,7,5].
  void Insert(T entry, long long value) {
    for (size_t i = 0; i < values_.size(); ++i)
      if (values_[i] < value) {
        for (size_t j = values_.size() - 1; j > i; --j) {
          entries_[j] = entries_[j - 1];
          values_[j] = values_[j - 1];
        }
        entries_[i] = entry;
        values_[i] = value;
        return;
      }
  }
  // Filled slots are always contiguous from the front, because values only enter where they beat a
  // smaller one.
  size_t Filled() const {
    size_t n = 0;
    while (n < values_.size() && values_[n] > 0) ++n;
    return n;
  }
  T Entry(size_t i) const { return entries_[i]; }
  long long Value(size_t i) const { return values_[i]; }

 private:
  std::vector<T> entries_;
  std::vector<long long> values_;
};

// Splits the string data at NUL bytes. "ab\0cd" gives "ab" and "cd", since a final piece without a
// NUL still counts. "ab\0" gives only "ab", because the loop stops when the end is reached just
// after a NUL. Empty pieces between two NULs count as strings.
void hashAdd(StringTable& table, const KdbFile& file) {
  const std::vector<char>& data = file.strings;
  size_t start = 0;
  for (size_t i = 0; i <= data.size(); ++i) {
    if (i < data.size() && data[i] != '\0') continue;
    if (i == data.size() && start == i) break;
    std::string text(data.data() + start, i - start);
    ++table.all;
    if (table.strings.insert(text).second) table.distinctLength += static_cast<long long>(text.size());
    start = i + 1;
  }
}

// Null names become "" so that lengths and printing never see a null pointer.
const char* text(const char* t) { return t ? t : ""; }

// Multi-language databases print one name per set bit of the low eight flag bits. Single-language
// databases print the code's name for 1 to 13, or the number otherwise. Maintain databases print
// no language line.
void printLanguage(KdbStore* store) {
  static const char* const kFlagNames[] = {"Ada ", "C ", "C# ", "Fortran ", "Java ", "Jovial ", "Pascal ", "Plm "};
  static const char* const kCodeNames[] = {"",          "Ada83",     "Ada95", "Ada05",  "C",
                                           "C++",       "C#",        "Fortran77", "Fortran90",
                                           "Fortran95", "Java",      "Jovial", "Pascal", "Plm"};
  if (kdb_sDbIsMultiLanguage(store)) {
    std::printf("  Languages:   ");
    int flags = kdb_sDbLanguageFlags(store);
    for (int bit = 0; bit < 8; ++bit)
      if (flags & (1 << bit)) std::printf("%s", kFlagNames[bit]);
    std::printf("\n");
  } else if (!kdb_sDbIsMaintain(store)) {
    int code = kdb_sDbLanguageCode(store);
    if (code >= 1 && code <= 13) std::printf("  Language:    %s\n", kCodeNames[code]);
    else std::printf("  Language:    %d\n", code);
  }
}

// The file is looked up by name again, so printTopFiles passes long names here. A file without a
// block reports size 0.
void printFile(KdbFdb* fdb, const std::string& name) {
  KdbFile* file = kdb_fFileLookupName(fdb, name.c_str());
  std::printf("\n------ %s ------\n", hidden(name).c_str());
  if (!file) {
    std::printf("  <not found>\n");
    return;
  }
  int unresolved = 0;
  for (KdbFEntity& record : file->entities)
    if (kdbKindIsUnresolved(record.kind)) ++unresolved;
  std::printf("  Size: %d\n", file->block ? kdb_sBlockSize(file->block) : 0);
  std::printf("  Ents: %d (unres=%d)\n", kdb_fHeaderCount(file), unresolved);
  std::printf("  Refs: %d\n", kdb_fHeaderNumRef(file));
  std::printf("  Data: %d\n", kdb_fHeaderStringData(file));
  const StatsCommand& s = settings;
  if (s.nele > 0) {
    // Entities are ranked by unique-name length, but each is printed by long name with its unique
    // name in brackets.
    Top<KdbFEntity*> top(s.nele);
    for (KdbFEntity& record : file->entities)
      top.Insert(&record, static_cast<long long>(std::string(text(kdb_fFEntityUniquename(&record))).size()));
    if (top.Filled()) std::printf("  Top-Ent-Long-Ext:\n");
    for (size_t i = 0; i < top.Filled(); ++i)
      std::printf("    %s [%s]\n", hidden(text(kdb_fFEntityLongname(top.Entry(i)))).c_str(),
                  hidden(text(kdb_fFEntityUniquename(top.Entry(i)))).c_str());
  }
  if (s.neln > 0) {
    Top<KdbFEntity*> top(s.neln);
    for (KdbFEntity& record : file->entities)
      top.Insert(&record, static_cast<long long>(std::string(text(kdb_fFEntityLongname(&record))).size()));
    if (top.Filled()) std::printf("  Top-Ent-Long-Name:\n");
    for (size_t i = 0; i < top.Filled(); ++i)
      std::printf("    %s\n", hidden(text(kdb_fFEntityLongname(top.Entry(i)))).c_str());
  }
  if (s.ner > 0) {
    Top<KdbFEntity*> top(s.ner);
    // Ranked by the count kdb_fFileReferences returns; the filled vector is discarded for each
    // entity.
    for (KdbFEntity& record : file->entities) {
      std::vector<KdbFReference> refs;
      top.Insert(&record, kdb_fFileReferences(&record, refs));
    }
    if (top.Filled()) std::printf("  Top-Ent-Refs:\n");
    for (size_t i = 0; i < top.Filled(); ++i)
      std::printf("    %s [%lld]\n", hidden(text(kdb_fFEntityLongname(top.Entry(i)))).c_str(),
                  top.Value(i));
  }
}

// Files are ranked by block size; entities without a file record or block are skipped.
void printTopFiles(KdbFdb* fdb) {
  Top<KdbEntity*> top(settings.nf);
  std::vector<KdbEntity*> files;
  kdb_fListFileEntities(fdb, files);
  for (KdbEntity* entity : files) {
    KdbFile* file = kdbEntityFileRecord(entity, 0);
    if (file && file->block) top.Insert(entity, kdb_sBlockSize(file->block));
  }
  for (size_t i = 0; i < top.Filled(); ++i) printFile(fdb, text(kdbEntityLongname(top.Entry(i))));
}

void print(double loadTime) {
  KdbFdb* fdb = kdbDbFdb();
  KdbStore* store = kdb_fDbStore(fdb);
  KdbBlock** blocks = nullptr;
  int blockCount = 0;
  kdb_sBlockList(store, &blocks, &blockCount);
  int files = 0, fileBytes = 0, projects = 0, projectBytes = 0;
  // Parse and ParseSystem blocks count as files and Project blocks as projects. Other kinds appear
  // only in the total block count.
  for (int i = 0; i < blockCount; ++i) {
    int kind = kdb_sBlockKind(blocks[i]);
    if (kind == Kdbs_Parse || kind == Kdbs_ParseSystem) {
      ++files;
      fileBytes += kdb_sBlockSize(blocks[i]);
    } else if (kind == Kdbs_Project) {
      ++projects;
      projectBytes += kdb_sBlockSize(blocks[i]);
    }
  }
  int fileSize = 0, freeCount = 0, used = 0;
  kdb_sDbUsage(store, &fileSize, &freeCount, &used);

  StringTable table;
  long long raw = 0, references = 0, stringData = 0, commentData = 0;
  // Without a file database the per-file sums stay 0.
  if (fdb)
    for (const KdbFile& file : fdb->files) {
      raw += kdb_fHeaderCount(&file);
      references += kdb_fHeaderNumRef(&file);
      stringData += kdb_fHeaderStringData(&file);
      commentData += kdb_fHeaderCommentData(&file);
      if (settings.hash) hashAdd(table, file);
    }
  int entities = kdbEntityCount(), unknowns = 0;
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  for (int i = 0; i < count; ++i)
    if (all[i] && kdbKindIsUnknown(kdbEntityKind(all[i]))) ++unknowns;

  std::printf("\n%s\n", hidden(settings.db).c_str());
  if (kdb_sDbIsMaintain(store))
    std::printf("  Format:      Maintain\n  Build:       created=%d, converted=%d, modified=%d\n",
                kdb_sDbBuildCreated(store), kdb_sDbBuildConverted(store), kdb_sDbBuildModified(store));
  else
    std::printf("  Format:      %s\n", kdb_sDbIsMultiLanguage(store) ? "Kenwise ML" : "Kenwise SL");
  std::printf("  Parsetime:   %s\n", kencTimeText(kdbDbParseTime()).c_str());
  std::printf("  Size:        %-6d\n", fileSize);
  std::printf("  Blocks:      %-6d (%d%%)\n", blockCount, used);
  std::printf("  Projects:    %-6d (%d)\n", projects, projectBytes);
  std::printf("  Files:       %-6d (%d)\n", files, fileBytes);
  std::printf("  Entities:    %-6d (raw=%lld)\n", entities, raw);
  std::printf("  Unknowns:    %-6d\n", unknowns);
  std::printf("  Uniques:     %-6d\n", kdbUniqueNameCount());
  std::printf("  References:  %-6lld\n", references);
  std::printf("  StringData:  %-6lld\n", stringData);
  std::printf("  CommentData: %-6lld\n", commentData);
  if (settings.hash)
    std::printf("  StringItems: %-6d (raw=%d)  StringHash:  %-6lld\n",
                static_cast<int>(table.strings.size()), table.all, table.distinctLength);
  printLanguage(store);
  // Rates are printed only for opens that took at least a second. For example, 20000 entities in
  // 2.5 s gives EPS=8000.
  if (loadTime >= 1.0)
    std::printf("  LoadTime: %.3f  (EPS=%d, REPS=%d)\n", loadTime, static_cast<int>(entities / loadTime),
                static_cast<int>(static_cast<double>(raw) / loadTime));
  // -file takes precedence over -top.
  if (settings.file) printFile(fdb, settings.file);
  else if (settings.top) printTopFiles(fdb);
}

double seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are cut to whole milliseconds before scaling: 1 s and 234567800 ns gives 1.234.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec / 1000000) / 1000.0;
}

}  // namespace

// Options are read first, and may exit. Only kdbDbOpen is timed; the printing is not.
void kencStats(char** words) {
  readOptions(words);
  double start = seconds();
  kencCheckStatus(kdbDbOpen(settings.db), 1);
  double loadTime = seconds() - start;
  print(loadTime);
}
