// Databases written and read through the public interface: a temporary
// directory, the language profiles installed, and a small C program written
// by an analysis pass.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"

namespace kdbapi {

// C kinds of the tables.
constexpr int kCodeFile = 260, kHeaderFile = 267, kFunction = 263, kMacro = 269;
constexpr int kParameter = 277, kGlobalObject = 273, kTypedef = 324, kUnresolvedFunction = 358;
constexpr int kCall = 519, kCallby = 520, kDeclare = 527, kDefine = 533, kTyped = 581;
constexpr int kCpp = 5;  // dialect

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    langInstall();
    char tmpl[] = "/tmp/kdbapi.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = Path("p.kdc");
    errors().clear();
    kdbSetErrorCallback([](int kind, int) { errors().push_back(kind); });
    kdbSetProgressCallback(nullptr);
  }
  void TearDown() override {
    CloseAll();
    kdbSetErrorCallback(nullptr);
    kdbSetProgressCallback(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Closes every database still open, alongside ones included.
  void CloseAll() {
    for (KdbDb* db : opened_) {
      kdb_dbSetCurrent(db);
      kdbDbClose();
    }
    opened_.clear();
    kdbDbClose();
  }
  void Keep(KdbDb* db) { opened_.push_back(db); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::vector<int>& errors() {
    static std::vector<int> e;
    return e;
  }

  // f.h declares f and defines the macro MAX and the typedef T; a.c (library
  // "Mine") defines f(n) with free text and a metric, the global g of type
  // T, and main calling f; lines 10 to 12 of a.c are inactive.
  void WriteProgram() {
    KdbWEntity* h = kdbWriteFileBegin(Path("f.h").c_str(), nullptr, kHeaderFile, kCpp, nullptr);
    KdbWEntity* decl = kdbWriteEntity("f", "f", nullptr, "int", kUnresolvedFunction, nullptr);
    KdbWEntity* max = kdbWriteEntity("MAX", "MAX", nullptr, "10", kMacro, nullptr);
    KdbWEntity* t = kdbWriteEntity("T", "T", nullptr, "long", kTypedef, nullptr);
    kdbWriteReference(h, decl, kDeclare, 1, 4, nullptr, 0);
    kdbWriteReference(h, max, kDefine, 2, 8, nullptr, 0);
    kdbWriteReference(h, t, kDefine, 3, 13, nullptr, 0);
    EXPECT_EQ(kdbWriteFileEnd(), 0);

    KdbWEntity* a = kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kCpp, "Mine");
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", kFunction, nullptr);
    KdbWEntity* n = kdbWriteEntity("n", "n", nullptr, "int", kParameter, f);
    KdbWEntity* g = kdbWriteEntity("g", "g", nullptr, "T", kGlobalObject, nullptr);
    KdbWEntity* tRef = kdbWriteEntity("T", "T", nullptr, "long", kTypedef, nullptr);
    KdbWEntity* main = kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
    kdbWriteReference(a, f, kDefine, 2, 4, nullptr, 0);
    kdbWriteReference(f, n, kDefine, 2, 10, nullptr, 0);
    kdbWriteReference(a, g, kDefine, 3, 2, nullptr, 0);
    kdbWriteReference(g, tRef, kTyped, 3, 0, nullptr, 0);
    kdbWriteReference(a, main, kDefine, 4, 4, nullptr, 0);
    kdbWriteReference(main, f, kCall, 5, 3, nullptr, 0);
    kdbWriteFreetext(f, 1, "mail@host");
    kdbWriteMetric(f, kdbMetricLookup("CountLineCode"), 7);
    kdbWriteInactive(10, 12);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
  }

  // Creates the database and writes the program in one analysis pass.
  void CreateProgram() {
    ASSERT_EQ(kdbDbCreate(db_.c_str(), kCpp), 0);
    ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    WriteProgram();
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
    kdbDbClose();
  }

  // The single entity of the name and kind text, or null.
  static KdbEntity* Find(const char* name, const char* kinds) {
    KdbEntity** list = nullptr;
    int count = 0;
    kdbLookupEntity(name, kinds, 0, &list, &count);
    KdbEntity* found = count == 1 ? list[0] : nullptr;
    kdbListEntityFree(list);
    return found;
  }

  std::string dir_;
  std::string db_;
  std::vector<KdbDb*> opened_;
};

}  // namespace kdbapi
