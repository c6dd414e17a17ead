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
#include "cfront/declarations/decl.h"
#include "cfront/declarations/declsink.h"
#include "cfront/preprocessor/file.h"
#include "cfront/host_recorder.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_host.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/parser/met.h"
#include "cfront/parser/pars.h"
#include "cfront/preprocessor/pp.h"
#include "cfront/parser/scan.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_store.h"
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

// A name that several entities of a file share: a lookup by position picks
// the entity named nearest to it (the nearest line, on the line the nearest
// column, the first entity on a tie), with and without the file's name table.
TEST_F(ParsDb, LookupByPositionPicksTheNearestOfSharedNames) {
  analyse("n.c",
          "int f(int n) {\n"                                 // 1
          "  return n + 1;\n"                                // 2
          "}\n"                                              // 3
          "\n"                                               // 4
          "int g(int n) {\n"                                 // 5
          "  return n;\n"                                    // 6
          "}\n"                                              // 7
          "int h(int n) { return n; } int i(int n) { return n; }\n",  // 8
          1);
  KdbEntity* file = nullptr;
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  for (int i = 0; i < count && !file; i++)
    if (kdb_kIsFile(kdb_eKind(all[i])) && std::strcmp(kdb_eName(all[i]), "n.c") == 0) file = all[i];
  ASSERT_NE(file, nullptr);
  // The function whose parameter the lookup found.
  auto owner = [file](int line, int column) -> std::string {
    KdbEntity* found = kdb_eLookupInFile(file, "n", line, column, nullptr);
    return found ? kdb_eName(kdb_eParent(found)) : "none";
  };
  struct Case {
    int line, column;
    const char* owner;
  } cases[] = {
      {1, 10, "f"}, {2, 9, "f"},  {3, 0, "f"},  {4, 0, "g"}, {6, 9, "g"},
      {7, 0, "g"},  // as near to g's use on line 6 as to h's on line 8: the first wins
      {8, 10, "h"}, {8, 22, "h"}, {8, 30, "i"}, {8, 50, "i"},
      {20, 0, "h"},  // h and i both named on line 8, the nearest line: the first wins
  };
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "with the name table" : "by walking the records");
    if (table) kdb_fFileNameTable(kdb_ePrimary(file)->file);
    for (const Case& c : cases)
      EXPECT_EQ(owner(c.line, c.column), c.owner) << "line " << c.line << " column " << c.column;
  }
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

// Messages of code 21 (input the analysis steps over) as "line text".
Rows sourceWarnings(const HostRecorder& host) {
  Rows out;
  for (const HostMsg& m : host.msgs)
    if (m.code == 21) out.push_back(std::to_string(m.line) + " " + m.text);
  return out;
}

// Faulty input is stepped over: the file ends, the fault is told with its
// line, and what follows is still recorded.
TEST_F(ParsDb, UnbalancedCppInputEndsAtTheEndOfTheFile) {
  HostRecorder host;
  analyse("h.cpp", "int before;\nb(t({struct{{struct{f(", 2);
  EXPECT_NE(find("before", "Object Global"), nullptr);
  EXPECT_EQ(sourceWarnings(host), (Rows{"2 '{' not closed before the end of the file"}));
}

TEST_F(ParsDb, UnterminatedLiteralsEndAtTheirLine) {
  HostRecorder host;
  // The last: the trigraph ??/ is a backslash followed by two blanks, so
  // it escapes no quote.
  const char* const firsts[] = {"char *s = \"abc;", "int c = 'a;", "int w = sizeof L\"wide;",
                                "char *t = \"?\?/\";"};
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    files.emplace_back("lit" + n + ".c",
                       std::string(firsts[i]) + "\nint after" + n + "(void) { return 1; }\n\"ok\\\n\";\n");
  }
  analyseFiles(files);
  for (const char* name : {"after0", "after1", "after2", "after3"})
    EXPECT_EQ(named(name), (Rows{std::string("C Function ") + name}));
  EXPECT_EQ(sourceWarnings(host), (Rows{"1 missing terminating \" character", "1 missing terminating ' character",
                                        "1 missing terminating \" character"}))
      << "a backslash-newline continues a literal";
}

TEST_F(ParsDb, CppRawStringsSpanLines) {
  HostRecorder host;
  analyse("raw.cpp", "const char *r = R\"x(one\n\"two\")\n)x\";\nint after() { return 1; }\n", 2);
  EXPECT_EQ(named("after"), (Rows{"C Function after"}));
  EXPECT_EQ(sourceWarnings(host), Rows{});
}

TEST_F(ParsDb, NulByteIsABlank) {
  analyse("nul.c", std::string("int a;\0int b;\n", 14), 1);
  EXPECT_EQ(entities("Object Global"), (Rows{"C Object Global a : int", "C Object Global b : int"}));
}

TEST_F(ParsDb, FileTooLargeIsRefusedUnread) {
  HostRecorder host;
  const std::string huge = dir_ + "/huge.c";
  std::ofstream(huge) << "int lost;\n";
  std::filesystem::resize_file(huge, FILE_SIZE_LIMIT + 1);  // sparse: nothing is written
  ppAddFile(huge.c_str(), 1, 0, nullptr);
  analyseFiles({{"small.c", "int kept;\n"}});
  Rows refused;
  for (const HostMsg& m : host.msgs)
    if (m.code == 22 || m.code == 19) refused.push_back(std::to_string(m.code) + " " + m.file + " " + m.text);
  EXPECT_EQ(refused, (Rows{"22 " + huge + " " + std::to_string(FILE_SIZE_LIMIT + 1)}));
  EXPECT_EQ(entities("Object Global"), (Rows{"C Object Global kept : int"}));
}

// Generated inputs of the shapes that once cost time or memory out of
// proportion to their size (long lines, continued lines, long expressions,
// long macro bodies, deep nesting of every kind), each at a size analysed in
// well under a second: each analysis ends, the function after the construct
// is recorded, and nesting past the limits is told with its line.
std::string repeat(const std::string& text, int n) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST_F(ParsDb, GeneratedLongAndDeepInputs) {
  HostRecorder host;
  const int n = 2000;
  std::string line, continued, macros = "#define M0 1\n";
  for (int i = 1; i <= n; ++i) {
    const std::string v = std::to_string(i);
    line += "int v" + v + " = " + v + " + " + v + " * (v" + v + " - 1); ";
    continued += "int c" + v + " = 1 \\\n";
  }
  for (int i = 1; i <= 2000; ++i)
    macros += "#define M" + std::to_string(i) + " (M" + std::to_string(i - 1) + " + 1)\n";
  // Each file ends with its own function after<index>.
  const std::string after = "int AFTER(void) { return 1; }\n";
  struct Input {
    const char* name;
    std::string text;
    Rows warnings;
  };
  const Input inputs[] = {
      {"line.c", line + "\n" + after, {}},
      {"continued.c", continued + ";\n" + after, {}},
      {"chain.c", "int a;\nvoid f(void) {\n  " + repeat("a = ", n) + "1;\n}\n" + after, {}},
      {"sum.c", "int a;\nint f(void) {\n  return " + repeat("a + ", n) + "1;\n}\n" + after, {}},
      {"body.c", "int a;\n#define SUM " + repeat("a + ", n) + "1\nint f(void) { return SUM; }\n" + after, {}},
      {"parens.c", "int a;\nint f(void) { return " + repeat("(", n) + "a" + repeat(")", n) + "; }\n" + after,
       {"2 nesting too deep; the innermost levels are skipped"}},
      {"braces.c", "int x[1] = " + repeat("{", n) + "1" + repeat("}", n) + ";\n" + after, {}},
      {"blocks.c", "void f(void) " + repeat("{", n) + repeat("}", n) + "\n" + after,
       {"1 nesting too deep; the innermost levels are skipped"}},
      {"ifs.c", repeat("#if 1\n", n) + "int inner;\n" + repeat("#endif\n", n) + after, {}},
      {"params.c", "typedef int T;\n" + repeat("T x(", n) + repeat(")", n) + ";\n" + after,
       {"2 nesting too deep; the innermost levels are skipped"}},
      {"calls.c", "#define F(x) x\nint a = " + repeat("F(", n) + "1" + repeat(")", n) + ";\n" + after,
       {"2 macros nested too deeply or expanding too far; the rest is not expanded",
        "2 nesting too deep; the innermost levels are skipped"}},
      {"macros.c", macros + "int f(void) { return M2000; }\n" + after,
       {"2002 macros nested too deeply or expanding too far; the rest is not expanded",
        "2002 nesting too deep; the innermost levels are skipped"}},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    const std::string path = dir_ + "/" + input.name;
    const std::string name = "after" + std::to_string(&input - inputs);
    std::string text = input.text;
    text.replace(text.rfind("AFTER"), 5, name);
    std::ofstream(path) << text;
    host.msgs.clear();
    ppAddFile(path.c_str(), 1, 0, nullptr);
    ASSERT_EQ(pp_parseFileList(), 0);
    EXPECT_EQ(sourceWarnings(host), input.warnings);
  }
  ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
  for (size_t i = 0; i < std::size(inputs); ++i) {
    const std::string name = "after" + std::to_string(i);
    EXPECT_EQ(named(name.c_str()), Rows{"C Function " + name}) << inputs[i].name;
  }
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
