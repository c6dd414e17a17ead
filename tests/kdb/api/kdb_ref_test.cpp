// Entities, references, lookups and libraries read back through the public
// interface from databases written by an analysis pass.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "kdb_api_support.h"
#include "util/child_process.h"

namespace kdbapi {
namespace {

// Collects long names up to the null entry that ends an entity list; a null list yields an empty
// vector.
std::vector<std::string> Names(KdbEntity** list) {
  std::vector<std::string> names;
  for (KdbEntity** p = list; p && *p; p++) names.push_back(kdbEntityLongname(*p));
  return names;
}

// Written by one process, read back by another through the public interface.
TEST_F(ApiTest, ProgramReadsBackInANewProcess) {
  // The writer runs in a child, so everything read below comes from the file and not from memory
  // built by this process.
  ChildResult writer = runChild([this] { CreateProgram(); });
  ASSERT_TRUE(writer.exited(0)) << writer.output;

  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  KdbEntity* f = Find("f", "c function");
  KdbEntity* main = Find("main", "c function");
  KdbEntity* g = Find("g", "c object global");
  KdbEntity* t = Find("T", "c typedef");
  KdbEntity* max = Find("MAX", "c macro");
  KdbEntity* a = kdbLookupFile(Path("a.c").c_str());
  KdbEntity* h = kdbLookupFile("F.H");  // by short name, case ignored
  ASSERT_TRUE(f && main && g && t && max && a && h);
  // The header's unresolved declaration of f and a.c's definition end up as one function entity.
  // That is why f later shows a "c declarein" reference.
  EXPECT_EQ(Find("f", "c unresolved function"), nullptr) << "declaration merged into f";

  // Entity fields.
  EXPECT_EQ(kdbEntityKind(f), kFunction);
  EXPECT_EQ(kdbEntityLanguage(f), 2);
  EXPECT_STREQ(kdbEntityName(f), "f");
  EXPECT_STREQ(kdbEntityType(f), "int");
  EXPECT_EQ(kdbEntityIsFunction(f), 1);
  EXPECT_EQ(kdbEntityIsFile(a), 1);
  EXPECT_EQ(kdbEntityIsFile(f), 0);
  const char* params = nullptr;
  // The parameter text comes from the parameter n written under f, giving "int n".
  EXPECT_EQ(kdbEntityParameters(f, &params, 1), 1);
  EXPECT_STREQ(params, "int n");
  EXPECT_STREQ(kdbEntityFreetext(f, 1), "mail@host");
  EXPECT_STREQ(kdbEntityValue(max), "10");
  // g's type was written as a T inside a.c while f.h defined another T. Find returned one typedef,
  // and g is typed by that same entity.
  EXPECT_EQ(kdbEntityTypedBy(g), t);
  EXPECT_EQ(kdbLookupEntityById(kdbEntityId(f)), f);
  EXPECT_EQ(kdbLookupUniquename(kdbEntityUniquename(f)), f);
  // A unique name that matches no entity gives null.
  EXPECT_EQ(kdbLookupUniquename("zf"), nullptr);
  EXPECT_EQ(kdbEntityDeclFile(f), a);
  KdbEntity* file = nullptr;
  int line = 0;
  kdbEntityDeclLocation(f, &file, &line);
  EXPECT_EQ(file, a);
  EXPECT_EQ(line, 2);
  kdbEntityDeclLocation(a, &file, &line);
  EXPECT_EQ(file, a);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(kdbEntityMetricValue(f, kdbMetricLookup("CountLineCode")), 7.0);
  EXPECT_STREQ(kdbFileLibraryName(Path("a.c").c_str()), "Mine");
  EXPECT_STREQ(kdbLibraryName(kdbEntityLibrary(f)), "Mine");

  // A call and its inverse.
  KdbReference** refs = nullptr;
  // The kind text filters references. main has one call, to f, at the line and column WriteProgram
  // gave it (5, 3).
  ASSERT_EQ(kdbEntityReferences(main, "c call", nullptr, 0, &refs), 1);
  EXPECT_EQ(kdbReferenceEntity(refs[0]), f);
  EXPECT_EQ(kdbReferenceScope(refs[0]), main);
  EXPECT_EQ(kdbReferenceFile(refs[0]), a);
  EXPECT_EQ(kdbReferenceLine(refs[0]), 5);
  EXPECT_EQ(kdbReferenceColumn(refs[0]), 3);
  kdbListReferenceFree(refs);
  // The callby reference is the inverse stored on f: its entity is the caller main and its scope
  // is f. The third argument keeps only referenced entities of kind function.
  ASSERT_EQ(kdbEntityReferences(f, "c callby", "c function", 0, &refs), 1);
  EXPECT_EQ(kdbReferenceKind(refs[0]), kCallby);
  EXPECT_EQ(kdbReferenceEntity(refs[0]), main);
  EXPECT_EQ(kdbReferenceScope(refs[0]), f);
  kdbListReferenceFree(refs);
  EXPECT_EQ(kdbEntityReferenceCount(f, "c declarein"), 1) << "the header's declaration";
  EXPECT_EQ(kdbEntityReferenceCount(f, "c no such kind"), 0);
  EXPECT_EQ(kdbEntityHasReference(f, kdbKindListParse("c callby")), 1);
  EXPECT_EQ(kdbEntityHasReference(f, kdbKindListParse("c include")), 0);
  // A null kind list matches even for a null entity, while a real kind list on a null entity
  // matches nothing.
  EXPECT_EQ(kdbEntityHasReference(nullptr, nullptr), 1);
  EXPECT_EQ(kdbEntityHasReference(nullptr, kdbKindListParse("c call")), 0);

  // References by position in a file.
  ASSERT_EQ(kdbListFileReferenceAt(a, &refs, 5, 3), 2) << "the call and its inverse";
  kdbListReferenceFree(refs);
  // For an entity that is not a file the count is 0, but an empty list is still returned and must
  // be freed.
  EXPECT_EQ(kdbListFileReferenceAt(f, &refs, -1, -1), 0) << "f is no file";
  ASSERT_NE(refs, nullptr);
  kdbListReferenceFree(refs);
  EXPECT_EQ(kdbLookupEntityFile(a, "main", 5, 0), main);

  // Inactive lines.
  int* starts = nullptr;
  int* ends = nullptr;
  // The one inactive range comes back as parallel start and end arrays. A file without inactive
  // lines returns 0 and sets starts to null.
  ASSERT_EQ(kdbLookupInactiveLines(a, &starts, &ends), 1);
  EXPECT_EQ(starts[0], 10);
  EXPECT_EQ(ends[0], 12);
  EXPECT_EQ(kdbLookupInactiveLines(h, &starts, &ends), 0);
  EXPECT_EQ(starts, nullptr);
  EXPECT_EQ(kdbFileLineIsActive(a, 11), 0);
  EXPECT_EQ(kdbFileLineIsActive(a, 5), 1);
  EXPECT_EQ(kdbFileLineIsActive(f, 11), 1) << "only files have inactive lines";

  // Files and their relative names.
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  // Only a.c and f.h are file entities, so the count is 2.
  EXPECT_EQ(count, 2);
  const std::string dirName = std::filesystem::path(dir_).filename().string();
  // The relative name keeps one directory above the files: both sit directly in the temporary
  // directory, so a.c reads as that directory's name plus "/a.c".
  EXPECT_EQ(std::string(kdbEntityRelname(a)), dirName + "/a.c");
  EXPECT_EQ(kdbEntityRelname(f), nullptr);
}

TEST_F(ApiTest, EntityAndReferenceLists) {
  CreateProgram();
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  KdbEntity** all = nullptr;
  int count = 0;
  // kdbListEntity hands out the database's own index. The same pointer and count come back later,
  // after the free below.
  kdbListEntity(&all, &count);
  ASSERT_GT(count, 5);
  // The index itself is never freed by the list functions.
  kdbListEntityFree(all);
  KdbEntity** functions = nullptr;
  int functionCount = 0;
  // "~unresolved" drops unresolved kinds, leaving f and main, the two defined functions.
  KdbKindList* kinds = kdbKindListParse("c function ~unresolved");
  kdbListEntityFilter(all, kinds, &functions, &functionCount);
  kdbKindListFree(kinds);
  EXPECT_EQ(functionCount, 2);
  KdbEntity** again = nullptr;
  int againCount = 0;
  kdbListEntity(&again, &againCount);
  EXPECT_EQ(again, all);
  EXPECT_EQ(againCount, count);
  // The duplicate has the same entries in the same order. It and the filtered list belong to the
  // caller and are both freed.
  KdbEntity** copy = kdbListEntityDuplicate(functions);
  EXPECT_EQ(Names(copy), Names(functions));
  kdbListEntityFree(copy);
  kdbListEntityFree(functions);

  // Lookups by long and short name.
  KdbEntity** found = nullptr;
  int n = 0;
  // Every lookup returns a list even when nothing matches, so each one is freed.
  kdbLookupEntity("F", nullptr, 1, &found, &n);
  EXPECT_EQ(n, 0) << "C names keep their case";
  kdbListEntityFree(found);
  kdbLookupEntity("a.c", nullptr, 0, &found, &n);
  EXPECT_EQ(n, 0) << "a file's long name is its full path";
  kdbListEntityFree(found);
  kdbLookupEntity("A.C", "c file", 1, &found, &n);
  EXPECT_EQ(n, 1) << "file names by short name, case ignored";
  kdbListEntityFree(found);
  kdbLookupEntity("f", "no such kind", 1, &found, &n);
  EXPECT_EQ(n, 0);
  kdbListEntityFree(found);

  // Reference filters, uniqueness and appending.
  KdbEntity* a = kdbLookupFile("a.c");
  KdbReference** refs = nullptr;
  int refCount = 0;
  kdbListReference(a, &refs, &refCount);
  // a.c's own references are its three definitions. All three differ, so the unique "c define"
  // filter below keeps all of them.
  ASSERT_EQ(refCount, 3) << "a.c defines f, g and main";
  KdbReference** unique = nullptr;
  int uniqueCount = 0;
  kdbListReferenceFilter(refs, kdbKindListParse("c define"), nullptr, 1, &unique, &uniqueCount);
  EXPECT_EQ(uniqueCount, 3);
  KdbReference** none = nullptr;
  // A null input list yields an empty, non-null list with count 0, which the appends below then
  // grow.
  kdbListReferenceFilter(nullptr, nullptr, nullptr, 0, &none, &uniqueCount);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(uniqueCount, 0);
  // Each append returns the new length: 3, then 6 after appending the three filtered references,
  // then 7. Appending a null reference leaves it at 7.
  EXPECT_EQ(kdbListReferenceAppend(&none, refs, 0), 3);
  EXPECT_EQ(kdbListReferenceAppend(&none, unique, 1), 6);
  EXPECT_EQ(kdbListReferenceAppendOne(&none, refs[0], 0), 7);
  EXPECT_EQ(kdbListReferenceAppendOne(&none, nullptr, 0), 7);
  // The same referenced entity, listed twice, passes once with unique.
  KdbReference** twice = nullptr;
  // The 7 entries refer to only f, g and main, so the unique filter keeps 3.
  kdbListReferenceFilter(none, nullptr, nullptr, 1, &twice, &uniqueCount);
  EXPECT_EQ(uniqueCount, 3);
  kdbListReferenceFree(twice);
  kdbListReferenceFree(none);
  // A copied reference stands on its own and is released with kdbReferenceDestroy, which also
  // accepts null.
  KdbReference* copied = kdbReferenceCopy(refs[1]);
  EXPECT_EQ(kdbReferenceLine(copied), kdbReferenceLine(refs[1]));
  kdbReferenceDestroy(copied);
  kdbReferenceDestroy(nullptr);
  kdbListReferenceFree(refs);

  int* ids = nullptr;
  int kindCount = 0;
  kdbListEntityKinds(&ids, &kindCount);
  EXPECT_GT(kindCount, 100);
  // The kind id array carries a 0 right after its kindCount entries.
  EXPECT_EQ(ids[kindCount], 0);
  kdbListKindFree(ids);

  // Without a database every query answers nothing.
  kdbDbClose();
  // After close, kdbListEntity sets the list to null and the count to 0, and the lookups by file,
  // id and unique name all give null.
  kdbListEntity(&all, &count);
  EXPECT_EQ(all, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(kdbLookupFile("a.c"), nullptr);
  EXPECT_EQ(kdbLookupEntityById(1), nullptr);
  EXPECT_EQ(kdbLookupUniquename("cf"), nullptr);
}

// Writes one file per path in an analysis pass of a fresh database.
void WriteFiles(const std::string& db, const std::vector<std::pair<std::string, const char*>>& files) {
  ASSERT_EQ(kdbDbCreate(db.c_str(), kCpp), 0);
  ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  for (const auto& [path, library] : files) {
    kdbWriteFileBegin(path.c_str(), nullptr, kCodeFile, kCpp, library);
    // Each file gets one global named "in_" plus its stem, so /elsewhere/std.c yields in_std;
    // tests tell files apart by these names.
    const std::string name = "in_" + std::filesystem::path(path).stem().string();
    kdbWriteEntity(name.c_str(), name.c_str(), nullptr, "int", kGlobalObject, nullptr);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
  }
  // The database is left open after the pass so the caller can query it at once.
  ASSERT_EQ(kdbAnalyzeEnd(), 0);
}

TEST_F(ApiTest, RelativeNamesKeepOneDirectory) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> relnames;
  };
  // The relative name keeps the directory shared by all files plus one level above it. For
  // example, /a/b/x.c and /a/b/y.c share /a/b and read b/x.c, while adding /a/z.c moves the shared
  // part to /a. The last case matches /A/B and /a/b ignoring case, and each name keeps its own
  // spelling.
  const Case cases[] = {
      {{"/a/b/x.c", "/a/b/y.c"}, {"b/x.c", "b/y.c"}},
      {{"/a/b/x.c", "/a/b/y.c", "/a/z.c"}, {"a/b/x.c", "a/b/y.c", "a/z.c"}},
      {{"/p/f.c"}, {"p/f.c"}},
      {{"/A/B/x.c", "/a/b/c/y.c"}, {"B/x.c", "b/c/y.c"}},
  };
  int round = 0;
  for (const Case& c : cases) {
    // Each case writes a fresh database file, closing the previous case's database first.
    CloseAll();
    std::vector<std::pair<std::string, const char*>> files;
    for (const std::string& file : c.files) files.emplace_back(file, nullptr);
    WriteFiles(Path("r" + std::to_string(round++) + ".kdc"), files);
    std::vector<std::string> relnames;
    for (const std::string& file : c.files) relnames.push_back(kdbEntityRelname(kdbLookupFile(file.c_str())));
    EXPECT_EQ(relnames, c.relnames);
  }
}

TEST_F(ApiTest, LibraryFilters) {
  // There are three files in three libraries: std.c in Standard, outside the temporary directory;
  // mine.c in Mine; and plain.c in none.
  WriteFiles(db_, {{"/elsewhere/std.c", "Standard"}, {Path("mine.c"), "Mine"}, {Path("plain.c"), nullptr}});
  // The helper runs the library filter over all entities and keeps only non-file names, sorted, so
  // each expectation compares the globals.
  auto filtered = [](const char* filter) {
    KdbEntity** all = nullptr;
    kdbListEntity(&all, nullptr);
    KdbEntity** kept = nullptr;
    kdbListEntityFilterLibrary(all, filter, &kept, nullptr);
    std::vector<std::string> names;
    for (KdbEntity** p = kept; p && *p; p++)
      if (!kdbEntityIsFile(*p)) names.push_back(kdbEntityName(*p));
    std::sort(names.begin(), names.end());
    kdbListEntityFree(kept);
    return names;
  };
  using V = std::vector<std::string>;
  // Across these cases, a leading ~ excludes, names match ignoring case and leading spaces, and
  // spaces or commas separate terms. A bare ~ or a null filter keeps everything, and an unknown
  // name keeps nothing.
  EXPECT_EQ(filtered("~Standard"), (V{"in_mine", "in_plain"}));
  EXPECT_EQ(filtered("Standard"), V{"in_std"});
  EXPECT_EQ(filtered(" standard"), V{"in_std"});
  EXPECT_EQ(filtered("~"), (V{"in_mine", "in_plain", "in_std"}));
  EXPECT_EQ(filtered(nullptr), (V{"in_mine", "in_plain", "in_std"}));
  EXPECT_EQ(filtered("Unknown"), V{});
  EXPECT_EQ(filtered("Mine,Standard"), (V{"in_mine", "in_std"}));
  EXPECT_EQ(filtered("~mine ~Unknown,~STANDARD"), V{"in_plain"});

  KdbLibrary** libraries = nullptr;
  int count = 0;
  kdbListLibrary(nullptr, &libraries, &count);
  // The list holds three entries: the null library first, then Mine, then Standard, and Mine
  // compares below Standard.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(kdbLibraryName(libraries[0]), nullptr) << "files without a library come first";
  EXPECT_STREQ(kdbLibraryName(libraries[1]), "Mine");
  EXPECT_EQ(kdbLibraryIsStandard(libraries[2]), 1);
  // Library lookup ignores case, so "STANDARD" finds the same entry.
  EXPECT_EQ(kdbLibraryCompare(libraries[2], kdbLibraryLookup("STANDARD")), 0);
  EXPECT_LT(kdbLibraryCompare(libraries[1], libraries[2]), 0);
  EXPECT_EQ(kdbEntityInLibraries(kdbLookupFile("mine.c"), libraries), 1);
  // A null library list contains no library, so the answer is 0.
  EXPECT_EQ(kdbEntityInLibraries(kdbLookupFile("mine.c"), nullptr), 0);
  kdbListLibraryFree(libraries);

  // The standard files stay out of the common prefix of relative names.
  const std::string dirName = std::filesystem::path(dir_).filename().string();
  // std.c, in Standard, is left out of the shared prefix, so mine.c keeps the temporary
  // directory's name.
  EXPECT_EQ(std::string(kdbEntityRelname(kdbLookupFile("mine.c"))), dirName + "/mine.c");

  // A new open builds a new table.
  kdbDbClose();
  // The table is gone after close and is still empty right after the reopen. Only after a filter
  // call is "mine" found, again ignoring case.
  EXPECT_EQ(kdbLibraryLookup("Mine"), nullptr);
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  EXPECT_EQ(kdbLibraryLookup("Mine"), nullptr);
  EXPECT_EQ(filtered("Mine"), V{"in_mine"});
  EXPECT_NE(kdbLibraryLookup("mine"), nullptr);
}

// Not run by default (--gtest_also_run_disabled_tests): lookups by name and
// kind in a database of 100,000 entities.
TEST_F(ApiTest, DISABLED_LookupBenchmark) {
  using Clock = std::chrono::steady_clock;
  // The duration is converted through microseconds, so the milliseconds keep a fractional part.
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 1000.0;
  };
  // 100 files of 1000 entities give 100,000. Odd indexes are functions and even ones globals.
  constexpr int kFiles = 100, kPerFile = 1000;
  auto start = Clock::now();
  ASSERT_EQ(kdbDbCreate(db_.c_str(), kCpp), 0);
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  for (int file = 0; file < kFiles; file++) {
    const std::string path = Path("f" + std::to_string(file) + ".c");
    KdbWEntity* own = kdbWriteFileBegin(path.c_str(), nullptr, kCodeFile, kCpp, nullptr);
    for (int i = 0; i < kPerFile; i++) {
      const std::string name = "e" + std::to_string(file) + "_" + std::to_string(i);
      KdbWEntity* e = kdbWriteEntity(name.c_str(), name.c_str(), nullptr, "int",
                                     i % 2 ? kFunction : kGlobalObject, nullptr);
      kdbWriteReference(own, e, kDefine, i + 1, 0, nullptr, 0);
    }
    ASSERT_EQ(kdbWriteFileEnd(), 0);
  }
  ASSERT_EQ(kdbAnalyzeEnd(), 0);
  kdbDbClose();
  const double written = ms(Clock::now() - start);

  start = Clock::now();
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  const double opened = ms(Clock::now() - start);
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  // The count is at least the written entities, since the file entities are listed too.
  ASSERT_GE(count, kFiles * kPerFile);

  constexpr int kLookups = 100;
  start = Clock::now();
  for (int i = 0; i < kLookups; i++) {
    // 2 * i + 1 is always odd, so the name is a function, and the largest index, 199, stays below
    // kPerFile.
    const std::string name = "e" + std::to_string(i % kFiles) + "_" + std::to_string(2 * i + 1);
    KdbEntity** found = nullptr;
    int n = 0;
    kdbLookupEntity(name.c_str(), "c function", 0, &found, &n);
    ASSERT_EQ(n, 1) << name;
    kdbListEntityFree(found);
  }
  const double perLookup = ms(Clock::now() - start) / kLookups;
  start = Clock::now();
  KdbEntity** functions = nullptr;
  int functionCount = 0;
  KdbKindList* kinds = kdbKindListParse("c function");
  // The kind filter runs over a duplicate of the index, so the timing includes the copy.
  kdbListEntityFilter(kdbListEntityDuplicate(all), kinds, &functions, &functionCount);
  kdbKindListFree(kinds);
  kdbListEntityFree(functions);
  const double byKind = ms(Clock::now() - start);
  std::printf("entities %d: write %.0f ms, open %.0f ms, lookup by name and kind %.2f ms, "
              "list by kind (%d) %.2f ms\n",
              count, written, opened, perLookup, functionCount, byKind);
}

}  // namespace
}  // namespace kdbapi
