// The compilation order through the Ada analysis driver, over a real Ada
// database on disk: the full and the incremental order, the stored per-file
// lists, and the order's messages for missing units, renamings, cycles,
// units declared twice, a missing package Standard and a cancel.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ada/front/kenada.h"
#include "cfront/host_recorder.h"
#include "kdb/kdb.h"
#include "kdb/write/kdb_writer.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_proj.h"
#include "util/fil_tempdir.h"
#include "util/system/vlthome.h"

namespace {

using Names = std::vector<std::string>;

class OrderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("VLT_KDB_PROJECT_DEBUG");
    langInstall();
  }
  void SetUp() override {
    tmp_.mkdir("home/conf/kenwise/ada/ada95");
    standard_ = tmp_.write("home/conf/kenwise/ada/ada95/standard.ads", "package Standard is end Standard;\n");
    vlthomeSet((tmp_ / "home").c_str());
    db_ = tmp_ / "p.kda";
    ASSERT_EQ(adaProjCreate(db_.c_str(), 2, nullptr), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  void TearDown() override { langProjDbClose(); }

  // Writes a source file and adds it to the project.
  std::string add(const std::string& name, const std::string& text) {
    std::string path = tmp_.write(name, text);
    adaProjAddFile(path.c_str(), nullptr);
    return path;
  }

  int analyze(int reparse = 0) {
    host_.msgs.clear();
    return ada::kenada_Analyze(HostRecorder::callback, reparse, 0);
  }

  // The files of the messages with one of the codes, in order.
  Names files(int code, int other = -1) const {
    Names out;
    for (const HostMsg& m : host_.msgs)
      if ((m.code == code || m.code == other) && m.file != "-") out.push_back(m.file);
    return out;
  }
  Names parsed() const { return files(11, 13); }
  Names preparsed() const { return files(7, 8); }
  Names texts(int code) const {
    Names out;
    for (const HostMsg& m : host_.msgs)
      if (m.code == code) out.push_back(m.text);
    return out;
  }

  // What the database writer leaves behind: a record of each file as it is
  // on disk, so that the next analysis finds the files unchanged.
  void recordAnalysed(const Names& paths) {
    constexpr int kAdaFile = 0x101B;
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    for (const std::string& path : paths) {
      kdbWriteFileBegin(path.c_str(), nullptr, kAdaFile, LANG_DIALECT_ADA95, nullptr);
      ASSERT_EQ(kdbWriteFileEnd(), 0);
    }
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
  }

  static Names stored(int (*get)(const char*, const char* const**, int*, int*), const std::string& file) {
    const char* const* items = nullptr;
    int count = 0;
    int present = 0;
    get(file.c_str(), &items, &count, &present);
    return Names(items, items + count);
  }

  TempDir tmp_;
  HostRecorder host_;
  std::string standard_, db_;
};

TEST_F(OrderTest, FullThenIncrementalOrder) {
  std::string q = add("q.ads", "with P;\npackage Q is end Q;\n");
  std::string pb = add("p.adb", "package body P is end P;\n");
  std::string p = add("p.ads", "package P is end P;\n");
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(parsed(), (Names{standard_, p, pb, q}));
  EXPECT_EQ(preparsed(), (Names{standard_, pb, p, q}));  // in name order
  EXPECT_EQ(host_.codes()[0], 8);                         // the standard file comes first
  EXPECT_EQ(texts(10).size(), 1u);
  EXPECT_EQ(stored(adaProjGetParseDeclaresEntities, p), Names{"P-spec"});
  EXPECT_EQ(stored(adaProjGetParseDependsEntities, q), (Names{"P-spec", "standard-spec"}));
  EXPECT_EQ(stored(adaProjGetParseDependsEntities, standard_), Names{});
  EXPECT_EQ(stored(adaProjGetParseRenamedEntities, p), Names{});

  // Nothing changed since the last analysis (the lists come back from the
  // database file): nothing is read or parsed.
  recordAnalysed({standard_, p, pb, q});
  langProjDbClose();
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  EXPECT_EQ(analyze(), 0);
  EXPECT_EQ(preparsed(), Names{});
  EXPECT_EQ(parsed(), Names{});
  EXPECT_EQ(host_.codes(), (std::vector<int>{10, 11, 11, 18}));

  // A changed specification: it and what depends on it are parsed again,
  // with what they need, level by level; only it is read again.
  tmp_.write("p.ads", "package P is X : Integer; end P;\n");
  std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  EXPECT_EQ(analyze(), 0);
  EXPECT_EQ(preparsed(), Names{p});
  EXPECT_EQ(parsed(), (Names{standard_, p, pb, q}));
}

TEST_F(OrderTest, AChangedBodyNeedsItsSpecificationButNotItsUsers) {
  std::string q = add("q.ads", "with P;\npackage Q is end Q;\n");
  std::string pb = add("p.adb", "package body P is end P;\n");
  std::string p = add("p.ads", "package P is end P;\n");
  EXPECT_EQ(analyze(1), 0);
  recordAnalysed({standard_, p, pb, q});
  std::filesystem::last_write_time(pb, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  EXPECT_EQ(analyze(), 0);
  EXPECT_EQ(parsed(), (Names{standard_, p, pb}));
}

TEST_F(OrderTest, AMissingChildUnitFallsBackToItsParent) {
  std::string r = add("r.ads", "with P.Q;\npackage R is end R;\n");
  std::string p = add("p.ads", "package P is end P;\n");
  EXPECT_EQ(analyze(1), 0);
  ASSERT_EQ(texts(17), Names{"Library unit P.Q-spec needed"});
  EXPECT_EQ(files(17), Names{r});
  EXPECT_EQ(parsed(), (Names{standard_, p, r}));
}

TEST_F(OrderTest, ALoneSubprogramBodyNeedsNoSpecification) {
  std::string r = add("r.adb", "procedure R is begin null; end R;\n");
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(texts(17), Names{});
  EXPECT_EQ(texts(5), Names{});
  EXPECT_EQ(stored(adaProjGetParseDeclaresEntities, r), Names{"R-specbody"});
  EXPECT_EQ(stored(adaProjGetParseDependsEntities, r), (Names{"R-optspec", "standard-spec"}));
  // Its users find it under its specification's and its body's names.
  std::string s = add("s.adb", "with R;\nseparate (R) procedure S is begin null; end S;\n");
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(texts(17), Names{});
  EXPECT_EQ(parsed(), (Names{standard_, r, s}));
}

TEST_F(OrderTest, UnitsAreFoundThroughRenamings) {
  add("p.ads", "package P is end P;\n");
  add("r.ads", "with P;\npackage R renames P;\n");
  std::string c = add("p-c.ads", "package P.C is end P.C;\n");
  std::string u = add("u.ads", "with R.C;\npackage U is end U;\n");
  // Renamings that lead back to each other end the search.
  add("a.ads", "package A renames B;\n");
  add("b.ads", "package B renames A;\n");
  std::string v = add("v.ads", "with A.X;\npackage V is end V;\n");
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(texts(17), Names{"Library unit A.X-spec needed"});
  Names order = parsed();
  auto at = [&](const std::string& f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
  EXPECT_LT(at(c), at(u));
  EXPECT_LT(at(tmp_ / "a.ads"), at(v));
}

TEST_F(OrderTest, ACycleParsesNothing) {
  std::string a = add("a.ads", "with B;\npackage A is end A;\n");
  std::string b = add("b.ads", "with A;\npackage B is end B;\n");
  add("c.ads", "package C is end C;\n");
  EXPECT_EQ(analyze(1), 33);
  EXPECT_EQ(texts(4), (Names{"Circular dependency - " + a, "Circular dependency - " + b}));
  EXPECT_EQ(parsed(), Names{});
  EXPECT_EQ(texts(10), Names{});
}

TEST_F(OrderTest, AUnitDeclaredTwiceIsReportedForBothFiles) {
  std::string x = add("x.ads", "package P is end P;\n");
  std::string y = add("y.ads", "package P is X : Integer; end P;\n");
  std::string u = add("u.ads", "with P;\npackage U is end U;\n");
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(texts(5), (Names{"Multiple declarations of compilation unit P-spec.",
                             "Multiple declarations of compilation unit P-spec."}));
  EXPECT_EQ(files(5), (Names{x, y}));
  Names order = parsed();
  EXPECT_LT(std::find(order.begin(), order.end(), x), std::find(order.begin(), order.end(), u));
}

TEST_F(OrderTest, SyntaxErrorsAndUnreadableFilesAreOrderMessages) {
  std::string bad = add("bad.ads", "package P is\n  X : ;\nend P;\n");
  std::string gone = add("gone.ads", "package G is end G;\n");
  std::filesystem::remove(gone);
  EXPECT_EQ(analyze(1), 0);
  ASSERT_EQ(texts(5), Names{"syntax error - at token ;"});
  EXPECT_EQ(files(5), Names{bad});
  for (const HostMsg& m : host_.msgs) {
    if (m.code == 5) {
      EXPECT_EQ(m.line, 2);
    }
  }
  EXPECT_EQ(texts(1), Names{"Unable to open file " + gone + "."});
  EXPECT_EQ(files(1), Names{gone});
}

TEST_F(OrderTest, WithoutPackageStandardNothingIsParsed) {
  adaProjDeleteFile(standard_.c_str());
  std::filesystem::remove(standard_);
  add("p.ads", "package P is end P;\n");
  EXPECT_EQ(analyze(1), 33);
  EXPECT_EQ(texts(6), Names{"Package Standard was not found in source files processed."});
  EXPECT_EQ(parsed(), Names{});
}

TEST_F(OrderTest, ACancelDuringTheOrderParsesNothing) {
  add("p.ads", "package P is end P;\n");
  add("q.ads", "with P;\npackage Q is end Q;\n");
  host_.react = [](const HostMsg& m) {
    if (m.code == 7) ada::adaCheckAbortState();
  };
  EXPECT_EQ(analyze(1), 33);
  EXPECT_EQ(preparsed().size(), 2u);  // the standard file and the first project file
  EXPECT_EQ(parsed(), Names{});
  EXPECT_EQ(texts(10), Names{});
}

}  // namespace

namespace {

// In a multi-language database the order also stores, for each new or
// changed file, the files it depends on.
TEST(OrderMultiLanguageTest, StoresTheFilesEachFileDependsOn) {
  unsetenv("VLT_KDB_PROJECT_DEBUG");
  langInstall();
  TempDir tmp;
  std::string standard = tmp.write("standard.ads", "package Standard is end Standard;\n");
  std::string p = tmp.write("p.ads", "package P is end P;\n");
  std::string q = tmp.write("q.ads", "with P;\npackage Q is end Q;\n");
  ASSERT_EQ(kdbDbCreateMultiLanguage((tmp / "m.kdb").c_str(), 1, 1), 0);
  for (const std::string& f : {standard, p, q}) mlProjAddFile(f.c_str());
  mlProjSetLibrary(standard.c_str(), "standard");
  HostRecorder host;
  EXPECT_EQ(ada::kenada_Analyze(HostRecorder::callback, 1, 0), 0);
  for (const HostMsg& m : host.msgs) EXPECT_NE(m.code, 5) << m.text;
  const char* const* names = nullptr;
  int count = mlProjGetParseDepends(q.c_str(), &names);
  Names deps(names, names + (count > 0 ? count : 0));
  std::sort(deps.begin(), deps.end());
  EXPECT_EQ(deps, (Names{p, standard}));
  kdbDbClose();
}

}  // namespace
