// Helpers of the publishing tests: the messages a run sends, kept as
// copies, and a C/C++ database on disk in a fresh directory.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "cfront/kenc_dbproject.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "util/child_process.h"
#include "util/system/vlthome.h"

namespace publishtest {

struct Message {
  int kind = 0;
  int level = 0;
  int percent = 0;
  int line = 0;
  std::string file, include, text;
  bool hasText = false;
  bool hasFile = false;
  bool hasInclude = false;
};

// What the host received, and an optional action run on each message.
inline std::vector<Message>& received() {
  static std::vector<Message> messages;
  return messages;
}
inline std::function<void(const RunMessage&)>& onMessage() {
  static std::function<void(const RunMessage&)> action;
  return action;
}

inline void capture(RunMessage m) {
  Message copy;
  copy.kind = m.kind;
  copy.level = m.level;
  copy.percent = m.percent;
  copy.line = m.lineNumber;
  copy.hasText = m.text != nullptr;
  copy.hasFile = m.fileName != nullptr;
  copy.hasInclude = m.includeName != nullptr;
  if (m.text) copy.text = m.text;
  if (m.fileName) copy.file = m.fileName;
  if (m.includeName) copy.include = m.includeName;
  received().push_back(copy);
  if (onMessage()) onMessage()(m);
}

inline std::vector<std::string> texts(int maxLevel = 4) {
  std::vector<std::string> out;
  for (const Message& m : received())
    if (m.hasText && m.level <= maxLevel) out.push_back(m.text);
  return out;
}

inline bool saw(const std::string& text) {
  for (const Message& m : received())
    if (m.text == text) return true;
  return false;
}

inline void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// Sets a file's (or a link's own) modification time some seconds back.
inline void age(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The report table's switches, by row (0 site, 1 code review, 2 metrics, 3
// API documentation, 4 engine reports, 5 "Globals Used", 6 "Globals Report").
inline void setReports(std::vector<int> flags) {
  const char* titles[] = {"Navigational/Maintenance view of Project (HTML)", "Code Review (PDF)",
                          "Metrics", "ApiDoc", "Kenwise Reports and Analysis of Project",
                          "Globals Used", "Globals Report"};
  cProjSetZpReports(titles, flags.data(), 7);
}

inline bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A fresh directory as the current one, and a C database in it.
class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::getcwd(cwd_, sizeof cwd_), cwd_);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
    kencDbProjectInstall();
    configInstall();  // as the publishing programs: the views, for the site's diagrams
    received().clear();
    onMessage() = nullptr;
    unsetenv("VLT_APIDOC");
    // The installation's home: its templates and the report scripts.
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  void TearDown() override {
    kdbDbClose();
    onMessage() = nullptr;
    ASSERT_EQ(::chdir(cwd_), 0);
  }
  // Creates demo.kdc with the sources (name, text), open afterwards.
  std::string createC(const std::vector<std::pair<std::string, std::string>>& sources,
                      const std::string& name = "demo.kdc") {
    const std::string db = dir.file(name);
    EXPECT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    EXPECT_EQ(kdbDbOpen(db.c_str()), 0);
    for (const auto& [file, text] : sources) {
      write(dir.file(file), text);
      cProjAddFile(dir.file(file).c_str());
    }
    EXPECT_EQ(cProjSave(), 0);
    return db;
  }
  TempDir dir;
  char cwd_[4096];
};

}  // namespace publishtest
