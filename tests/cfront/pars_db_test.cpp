// Parser end to end: small source files through the preprocessor, lexer,
// parser and declaration layer into a real database, read back as rows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cfront/analysis_modules.h"
#include "cfront/decl.h"
#include "cfront/declsink.h"
#include "cfront/host_recorder.h"
#include "cfront/incl.h"
#include "cfront/kenc_host.h"
#include "cfront/lex.h"
#include "cfront/macro.h"
#include "cfront/met.h"
#include "cfront/pars.h"
#include "cfront/pp.h"
#include "cfront/scan.h"
#include "kdb/kdb_db.h"
#include "kdb/kdb_entity.h"
#include "kdb/kdb_fdb.h"
#include "kdb/kdb_kind.h"
#include "kdb/kdb_raw.h"
#include "kdb/kdb_store.h"
#include "lang/lang_profiles.h"

namespace {

using Rows = std::vector<std::string>;

class ParsDb : public ::testing::Test {
 protected:
  void SetUp() override {
    langInstall();
    kdb_kInit();
    char tmpl[] = "/tmp/parsdb.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const std::string db = dir_ + "/p.kdc";
    ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), 0);
    ASSERT_EQ(kdb_dbOpen(db.c_str(), 0, 0), 0);
    fdb_ = kdb_dbCurrentState()->fdb;
    ASSERT_EQ(kdb_fDbLoadEntities(fdb_), 0);
    kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
    analysis::startModules();
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
  }
  void TearDown() override {
    analysis::finishModules();
    analysis::closeDatabase();
    std::filesystem::remove_all(dir_);
  }

  // Analyses one file (language 1 C, 2 C++) and ends the pass.
  void analyse(const char* name, const std::string& text, int language) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    ppAddFile(path.c_str(), language, 0, nullptr);
    ASSERT_EQ(pp_parseFileList(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
  }

  // "Kind name" (with " : type" when it has one) of every entity whose
  // kind's long name contains the word.
  Rows entities(const char* word) {
    Rows out;
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    for (int i = 0; i < count; i++) {
      const char* kind = kdbKindLongname(kdb_eKind(all[i]));
      if (!std::strstr(kind, word)) continue;
      std::string row = std::string(kind) + " " + kdb_eName(all[i]);
      const char* type = kdb_eType(all[i]);
      if (type && *type) row += std::string(" : ") + type;
      out.push_back(row);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  KdbEntity* find(const char* name, const char* kindWord) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    for (int i = 0; i < count; i++)
      if (std::strcmp(kdb_eName(all[i]), name) == 0 &&
          std::strstr(kdbKindLongname(kdb_eKind(all[i])), kindWord))
        return all[i];
    return nullptr;
  }

  // "Kind other line" of the references of an entity whose kind's long name
  // contains one of the words (file and definition references skipped).
  Rows refs(const char* name, const char* kindWord, std::initializer_list<const char*> words) {
    Rows out;
    KdbEntity* e = find(name, kindWord);
    if (!e) return {"missing " + std::string(name)};
    KdbReference** list = nullptr;
    int count = 0;
    kdb_eRefs(e, &list, &count);
    for (int i = 0; i < count; i++) {
      const char* kind = kdbKindLongname(list[i]->kind);
      for (const char* w : words) {
        if (std::strcmp(kind, w) == 0) {
          out.push_back(std::string(kind) + " " + kdb_eName(list[i]->entity) + " " +
                        std::to_string(list[i]->line));
          break;
        }
      }
    }
    kdb_eReferenceListFree(list);
    return out;
  }

  // Every entity of that name, as "Kind name".
  Rows named(const char* name) {
    Rows out;
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    for (int i = 0; i < count; i++)
      if (std::strcmp(kdb_eName(all[i]), name) == 0)
        out.push_back(std::string(kdbKindLongname(kdb_eKind(all[i]))) + " " + name);
    std::sort(out.begin(), out.end());
    return out;
  }

  // Writes the files (name, text; names may hold directories), analyses
  // the sources among them (names ending in ".c") in order, one
  // translation unit each, and ends the pass.
  void analyseFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) {
      const std::string path = dir_ + "/" + name;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path) << text;
    }
    for (const auto& [name, text] : files)
      if (name.size() > 2 && name.compare(name.size() - 2, 2, ".c") == 0)
        ppAddFile((dir_ + "/" + name).c_str(), 1, 0, nullptr);
    ASSERT_EQ(pp_parseFileList(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
  }

  void cacheIncludes() {
    decl_setCacheInclude(1);
    macroSetCacheInclude(1);
  }

  std::string dir_;
  KdbFdb* fdb_ = nullptr;
};

// How many times the analysis began reading the file of that name.
int readsOf(const HostRecorder& host, const std::string& base) {
  int n = 0;
  for (const HostMsg& m : host.msgs)
    if (m.code == 7 && m.file.size() >= base.size() &&
        m.file.compare(m.file.size() - base.size(), base.size(), base) == 0)
      ++n;
  return n;
}

TEST_F(ParsDb, CDeclarationsAndReferences) {
  analyse("t.c",
          "int a=3,b[10],*c;\n"                       // 1
          "int f(x, y)\n"                             // 2
          "int x;\n"                                  // 3
          "char *y;\n"                                // 4
          "{ return x; }\n"                           // 5
          "typedef struct { int i; } S, *PS;\n"       // 6
          "struct R { int f; };\n"                    // 7
          "void g(struct R *p, int bb, int cc)\n"     // 8
          "{ int aa; aa=bb+cc; *c=1; p->f = 2; }\n",  // 9
          1);
  EXPECT_EQ(entities("Object Global"),
            (Rows{"C Object Global a : int", "C Object Global b : int [10]", "C Object Global c : int *"}));
  EXPECT_EQ(entities("Parameter"),
            (Rows{"C Parameter bb : int", "C Parameter cc : int", "C Parameter p : struct R *",
                  "C Parameter x : int", "C Parameter y : char *"}));
  EXPECT_EQ(entities("Typedef"), (Rows{"C Typedef Type PS : S *", "C Typedef Type S"}));
  EXPECT_EQ(
      refs("g", "Function", {"C Use", "C Set", "C Deref Set", "C Modify"}),
      (Rows{"C Use bb 9", "C Use cc 9", "C Set aa 9", "C Deref Set c 9", "C Deref Set p 9", "C Set f 9"}));
  EXPECT_EQ(refs("f", "Function", {"C Use", "C Use Return"}), (Rows{"C Use Return x 5"}));
  EXPECT_EQ(refs("x", "Parameter", {"C Definein"}), (Rows{"C Definein f 2", "C Definein f 3"}))
      << "the K&R declaration defines the parameter too";
}

// Faults real C code showed: a struct tag read as a type name, a
// function-pointer parameter read as a cast, keywords taken for names.
TEST_F(ParsDb, CTagsFunctionPointerParametersAndKeywords) {
  ppSetStoreInactiveRefs(1);
  analyse("k.c",
          "typedef struct B B;\n"                                   // 1
          "struct xd { int a; };\n"                                 // 2
          "int h (int (*func) (B *abfd));\n"                        // 3
          "static void xd (B *abfd) { (void) sizeof ((abfd)); }\n"  // 4
          "#define M(x) (x)\n"                                      // 5
          "#define N (const char *) 0\n"                            // 6
          "void g (void *p) { M ((const char *) p); }\n"            // 7
          "#if 0\n"                                                 // 8
          "unsigned char z = g;\n"                                  // 9
          "#endif\n"                                                // 10
          "#define OF(args) args\n"                                 // 11
          "int proto OF((B *strm, int level));\n"                   // 12
          "static int knr (path, mode)\n"                           // 13
          "  const char *path; int mode;\n"                         // 14
          "{ return mode; }\n",                                     // 15
          1);
  EXPECT_EQ(named("xd"), (Rows{"C Function Static xd", "C Struct Type xd"}))
      << "a tag is no type name in C: xd is the function, B the parameter's type";
  EXPECT_EQ(named("abfd"), (Rows{"C Parameter abfd"}));
  EXPECT_EQ(refs("xd", "Function", {"C Use", "C Cast Use"}), (Rows{"C Use abfd 4"}));
  for (const char* keyword : {"const", "char", "unsigned", "void"})
    EXPECT_EQ(named(keyword), Rows{}) << keyword;
  EXPECT_EQ(refs("g", "Function", {"C Inactive Useby"}), (Rows{"C Inactive Useby k.c 9"}))
      << "names in inactive code still count";
  EXPECT_EQ(named("strm"), Rows{}) << "a macro argument makes no unknown object";
  EXPECT_EQ(named("knr"), (Rows{"C Function Static knr"})) << "K&R declarations may begin with const";
  EXPECT_EQ(entities("Parameter"), (Rows{"C Parameter abfd : B *", "C Parameter mode : int",
                                         "C Parameter p : void *", "C Parameter path : const char *"}));
}

TEST_F(ParsDb, CEnumValuesAndCallsThroughMembers) {
  analyse("e.c",
          "enum E { A, B = 5, C };\n"                      // 1
          "struct S { int (*f)(int); };\n"                 // 2
          "void g(struct S *p, int *q) { p->f(1); *q = C; }\n",  // 3
          1);
  Rows values;
  for (const char* name : {"A", "B", "C"}) {
    const char* value = kdb_eEntityFreetext(find(name, "Enumerator"), 2);
    values.push_back(std::string(name) + "=" + (value ? value : "?"));
  }
  EXPECT_EQ(values, (Rows{"A=0", "B=5", "C=6"}));
  // p->f(1): a pointer use of p and a member call of f, which, f being a
  // function pointer and no function, is a Deref Use.
  EXPECT_EQ(refs("g", "Function", {"C Use", "C Call", "C Deref Use", "C Deref Call", "C Deref Set"}),
            (Rows{"C Deref Use p 3", "C Deref Use f 3", "C Use C 3", "C Deref Set q 3"}));
}

TEST_F(ParsDb, CppClassesEnumsAndLinkage) {
  analyse("u.cpp",
          "extern \"C\" { int ea; void ef(void); }\n"  // 1
          "class Q {\n"                                // 2
          "public:\n"                                  // 3
          "  int f() { return g(); }\n"                // 4
          "  int g();\n"                               // 5
          "};\n"                                       // 6
          "enum E { A, B = 5, C };\n"                  // 7
          "void h(Q *q) { q->f(); }\n",                // 8
          2);
  EXPECT_EQ(entities("Enumerator"), (Rows{"C Enumerator A", "C Enumerator B", "C Enumerator C"}));
  EXPECT_EQ(refs("f", "Member Function", {"C Call"}), (Rows{"C Call g 4"}))
      << "the deferred body sees the member declared after it";
  EXPECT_NE(find("g", "Member Function"), nullptr);
  EXPECT_EQ(refs("h", "Function", {"C Call", "C Deref Use"}), (Rows{"C Deref Use q 8", "C Call f 8"}));
  EXPECT_NE(find("ea", "Unresolved Object Global"), nullptr) << "declared in the linkage block, not defined";
  EXPECT_NE(find("ef", "Unresolved Function"), nullptr);
}

// #include_next goes on after the search directory that held the current
// file, the way gcc's headers wrap the C library's.
TEST_F(ParsDb, IncludeNextSearchesTheDirectoriesAfterTheCurrentOne) {
  inclAddSystemPath((dir_ + "/wrap;" + dir_ + "/libc").c_str());
  analyseFiles({{"wrap/limits.h", "#include_next <limits.h>\n#define WRAP_MAX 1\n"},
                {"libc/limits.h", "#define LIBC_MAX 2\ntypedef unsigned int u32;\n"},
                {"wrap/self.h", "#include_next <self.h>\nint in_wrap;\n"},
                {"libc/self.h", "#include_next <self.h>\nint in_libc;\n"},
                {"m.c", "#include <limits.h>\n#include <self.h>\nu32 v = WRAP_MAX + LIBC_MAX;\n"
                        "int w(void) { return in_wrap + in_libc; }\n"}});
  EXPECT_EQ(entities("Typedef"), (Rows{"C Unresolved Typedef Type u32 : unsigned int"}));
  EXPECT_EQ(refs("m.c", "File", {"C Use"}), (Rows{"C Use WRAP_MAX 3", "C Use LIBC_MAX 3"}));
  EXPECT_EQ(entities("Object Global"),
            (Rows{"C Object Global v : u32", "C Unresolved Object Global in_libc : int",
                  "C Unresolved Object Global in_wrap : int"}))
      << "the last #include_next finds nothing after the last directory";
}

// The include cache stands in only for headers whose reading again could
// change nothing. A header made for being read under other macros each
// time, like gcc's stddef.h with its __need_ macros, is read each time.
TEST_F(ParsDb, HeadersReadUnderOtherMacrosAreReadAgain) {
  cacheIncludes();
  HostRecorder host;
  const std::string need =
      "#ifdef __need_size_t\ntypedef unsigned long size_t;\n#undef __need_size_t\n#endif\n"
      "#ifdef __need_NULL\n#define NULL ((void *)0)\n#undef __need_NULL\n#endif\n";
  const std::string stub = "#ifdef WANT_STUB\nint stub_fn(void);\n#endif\n";
  analyseFiles({{"need.h", need},
                {"stub.h", stub},
                {"a.c", "#include \"stub.h\"\n#define __need_size_t\n#include \"need.h\"\n"
                        "#define __need_NULL\n#include \"need.h\"\nsize_t n;\nvoid *p = NULL;\n"},
                {"b.c", "#define WANT_STUB\n#include \"stub.h\"\nint call(void) { return stub_fn(); }\n"}});
  EXPECT_EQ(refs("a.c", "File", {"C Use"}), (Rows{"C Use NULL 7"}));
  EXPECT_NE(find("size_t", "Typedef"), nullptr);
  EXPECT_EQ(named("stub_fn"), (Rows{"C Unresolved Function stub_fn"}))
      << "declared by the header under b.c's macro, not an unknown function";
  EXPECT_EQ(readsOf(host, "/need.h"), 2);
  EXPECT_EQ(readsOf(host, "/stub.h"), 2);
}

// A wholly guarded header (or one marked #pragma once) is read once per
// analysis: later includes, in the same translation unit or in later ones,
// take it from the cache and still see its declarations and macros.
TEST_F(ParsDb, GuardedHeadersAreReadOnce) {
  cacheIncludes();
  HostRecorder host;
  analyseFiles({{"g.h", "/* guarded */\n#ifndef G_H\n#define G_H\nint gval;\n#define GMAC 3\n#endif\n"},
                {"o.h", "#pragma once\nint oval;\n"},
                {"a.c", "#include \"g.h\"\n#include \"g.h\"\n#include \"o.h\"\n#include \"o.h\"\n"},
                {"b.c", "#include \"g.h\"\n#include \"o.h\"\nint use(void) { return gval + oval + GMAC; }\n"}});
  EXPECT_EQ(readsOf(host, "/g.h"), 1);
  EXPECT_EQ(readsOf(host, "/o.h"), 1);
  EXPECT_EQ(refs("use", "Function", {"C Use", "C Use Return"}),
            (Rows{"C Use Return gval 3", "C Use Return oval 3", "C Use GMAC 3"}));
  EXPECT_EQ(named("gval"), (Rows{"C Unresolved Object Global gval"}));
}

}  // namespace
