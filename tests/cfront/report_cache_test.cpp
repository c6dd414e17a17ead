// The reports of the installation's C sample read the database through the
// store's read cache; they are the same, byte for byte, with the cache off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cfront/report_db.h"
#include "kdb/store/kdb_store.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under root: its path relative to root and its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = slurp(entry.path());
  return files;
}

class ReportCache : public ReportDb {
 protected:
  void TearDown() override {
    kdb_sSetCacheBudget(size_t{64} << 20);
    ReportDb::TearDown();
  }
  // Every report as HTML (one page each) and as one text file under out.
  void writeReports(const fs::path& out) {
    std::vector<const char*> titles;
    for (int i = 0; i < REPORT_COUNT; i++) titles.push_back(reportTitle(i));
    reportSelect(static_cast<int>(titles.size()), titles.data());
    reportSetHtml((out / "html").c_str(), 1, 1000);
    reportSetText((out / "report.txt").c_str());
    ASSERT_EQ(report_Run(), REPORT_OK);
    report_Reset();
  }
};

TEST_F(ReportCache, SampleReportsAreTheSameWithTheCacheOff) {
  std::vector<ReportSource> sources;
  for (const auto& entry : fs::directory_iterator(KW_SOURCE_DIR "/home/sample/kenwise_c/fastgrep")) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".c" || ext == ".h")
      sources.push_back({entry.path().filename().string(), slurp(entry.path()), 1, ext == ".h"});
  }
  ASSERT_GE(sources.size(), 9u);
  analyse(sources);
  writeReports(dir / "cached");

  kdbDbClose();
  kdb_sSetCacheBudget(0);
  ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
  writeReports(dir / "direct");

  const auto cached = tree(dir / "cached");
  const auto direct = tree(dir / "direct");
  ASSERT_GT(cached.size(), 20u);
  ASSERT_EQ(cached.size(), direct.size());
  for (const auto& [name, bytes] : cached) {
    auto other = direct.find(name);
    ASSERT_NE(other, direct.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs";
  }
}

}  // namespace
