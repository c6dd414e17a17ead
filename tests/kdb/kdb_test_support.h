// Helpers shared by the database tests: a temporary directory, whole-file
// reads and writes, a recording error report and sample database files.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kdb/store/kdb_store.h"

namespace kdbtest {

struct Report {
  int kind, retryable, attempt, offset, size;
};

inline std::vector<Report>& reports() {
  static std::vector<Report> r;
  return r;
}

inline void recordReport(int kind, int retryable, int attempt, int offset, int size) {
  reports().push_back({kind, retryable, attempt, offset, size});
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string payload(char fill, int size) { return std::string(static_cast<size_t>(size), fill); }

// A fresh directory per test, removed afterwards; the store's error reports
// are recorded instead of printed.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kdbtest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    reports().clear();
    kdb_sSetReport(recordReport);
  }
  void TearDown() override {
    kdb_sSetReport(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

// Reads every block whole and in two halves; false when any read fails.
inline bool walkAllBlocks(KdbStore* store) {
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(store, &blocks, &count);
  for (int i = 0; i < count; ++i) {
    int size = kdb_sBlockSize(blocks[i]);
    if (size == 0) continue;
    if (!kdb_sBlockRead(blocks[i], 0, size)) return false;
    if (!kdb_sBlockRead(blocks[i], size / 2, size - size / 2)) return false;
  }
  return true;
}

// Writes a sample database of the given version: in-use blocks of several
// kinds and sizes with a free block between them. Returns its path's status.
inline int makeSampleDb(const std::string& file, int version) {
  int st = version == 3 ? kdb_sDbCreateV3(file.c_str(), 19) : kdb_sDbCreateSL(file.c_str(), 0x130049, 5);
  if (st != Kdb_Okay) return st;
  KdbStore* s = nullptr;
  if ((st = kdb_sDbOpen(file.c_str(), &s, 0, 0)) != Kdb_Okay) return st;
  kdb_sDbWriteBegin(s);
  kdb_sDbSetCompactPercent(s, 0);  // keep the free block
  std::string a = payload('a', 40), b = payload('b', 7), c = payload('c', 300), d = payload('d', 1);
  kdb_sBlockCreate(s, a.data(), 40, Kdbs_Parse);
  KdbBlock* hole = kdb_sBlockCreate(s, b.data(), 7, Kdbs_Project);
  kdb_sBlockCreateExtra(s, c.data(), 300, Kdbs_Blob, -1);
  kdb_sBlockCreate(s, d.data(), 1, Kdbs_ParseSystem);
  kdb_sBlockFree(hole);
  st = kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);
  return st;
}

// Runs body in a child process; the child's exit status is returned.
template <typename F>
int inChild(F body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace kdbtest
