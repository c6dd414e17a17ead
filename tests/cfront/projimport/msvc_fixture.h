// The hand-written Visual C++ fixtures (a workspace with two projects, a
// solution with a project file and a property sheet, and their sources),
// copied into a fresh temporary directory for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "util/fil_tempdir.h"

class MsvcFixture : public ::testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    std::filesystem::copy(std::string(KW_SOURCE_DIR) + "/tests/cfront/projimport/data", dir.path,
                          std::filesystem::copy_options::recursive);
  }

  // An absolute path below the copy.
  std::string at(const std::string& relative) const { return dir / relative; }
};

using Strings = std::vector<std::string>;
