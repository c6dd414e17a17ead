// A temporary directory per test, removed at its end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class AdaTempDir {
 public:
  AdaTempDir() {
    char tmpl[] = "/tmp/adafront.XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
  }
  ~AdaTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  AdaTempDir(const AdaTempDir&) = delete;
  AdaTempDir& operator=(const AdaTempDir&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes the bytes as they are; returns the path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::string dir_;
};
