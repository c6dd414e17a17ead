// A C/C++ analysis database of small sources for the graph tests, analysed
// once per test program, and a home directory whose view definition files a
// test writes itself. Each test opens the database, which reads the view
// definitions of the home directory that is current.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cfront/analysis_modules.h"
#include "cfront/kenc_host.h"
#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/lang_profiles.h"
#include "util/fil_tempdir.h"
#include "util/system/vlthome.h"

class GraphDb : public ::testing::Test {
 public:
  struct Source {
    const char* name;
    const char* text;
    int language;  // 1 C, 2 C++
    int header;
  };

  static void SetUpTestSuite() {
    const Source sources[] = {
        {"a.h", "int caller(void);\n", 1, 1},
        {"a.c",
         "#include \"a.h\"\n"
         "struct S { int x; };\n"
         "struct S mk(int v) { struct S s; s.x = v; return s; }\n"
         "static int helper(int a) { return a + 1; }\n"
         "int caller(void) { return helper(1) + helper(2) + helper(3) + mk(4).x; }\n"
         "int leaf(void) { return 0; }\n",
         1, 0},
        {"b.cpp",
         "class Base { public: int m; virtual void v(); };\n"
         "class Derived : public Base { public: int n; void v(); };\n"
         "void Base::v() {}\n"
         "void Derived::v() {}\n"
         "void use(Base* b) { b->v(); }\n",
         2, 0},
    };
    analyse(sources);
  }

  // Analyses the sources into the suite's database (a suite of its own
  // sources calls this from its own SetUpTestSuite).
  template <size_t N>
  static void analyse(const Source (&sources)[N]) {
    langInstall();
    kdb_kInit();
    configInstall();
    vlthomeSet(installHome().c_str());
    sources_ = std::make_unique<TempDir>();
    db_ = *sources_ / "g.kdc";
    ASSERT_EQ(kdbDbCreate(db_.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
    kencSetCallback(quiet, KENC_RUN_ANALYZE);
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    analysis::startModules();
    ppSetStoreInactiveRefs(1);
    for (const Source& s : sources) {
      const std::string path = sources_->write(s.name, s.text);
      ppAddFile(path.c_str(), s.language, s.header, nullptr);
    }
    const int parsed = pp_parseFileList();
    analysis::finishModules();
    kencClearCallback();
    ASSERT_EQ(parsed, 0);
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
    kdbDbClose();
  }

  static void TearDownTestSuite() {
    kdbDbClose();
    sources_.reset();
    vlthomeSet(installHome().c_str());
  }

 protected:
  TempDir home;

  void SetUp() override { vlthomeSet(installHome().c_str()); }
  void TearDown() override {
    kdbDbClose();
    vlthomeSet(installHome().c_str());
  }

  // The installation tree of the repository.
  static std::string installHome() { return std::string(KW_SOURCE_DIR) + "/home"; }

  // Opens the database, reading the view definitions of the current home.
  void open() {
    kdbDbClose();
    ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  }

  // Makes this test's home the current one, with its own c.cfg, and opens
  // the database.
  void openWith(const std::string& cfg) {
    writeConfig("c.cfg", cfg);
    vlthomeSet(home.path.c_str());
    open();
  }

  std::string writeConfig(const std::string& name, const std::string& text) {
    home.mkdir("conf/kenwise/configs");
    return home.write("conf/kenwise/configs/" + name, text);
  }

  // The path the loader reports for a file of the current home.
  static std::string configPath(const std::string& name) {
    char* built = vlthomeBuildFile(("conf/kenwise/configs/" + name).c_str());
    return take(built);
  }

  // The first entity of that long name whose kind matches the filter text.
  static KdbEntity* entity(const char* name, const char* kinds = nullptr) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; i++)
      if (all[i] && std::strcmp(kdbEntityLongname(all[i]), name) == 0 &&
          (!kinds || kdbIsKind(kdbEntityKind(all[i]), kinds)))
        return all[i];
    return nullptr;
  }

  static KdbEntity* file(const char* base) {
    const std::string path = *sources_ / base;
    return kdbLookupFile(path.c_str());
  }

 private:
  static int quiet(int, const char*, int, float, const char*) { return 0; }
  static inline std::unique_ptr<TempDir> sources_;
  static inline std::string db_;
};
