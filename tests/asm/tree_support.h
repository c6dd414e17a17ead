// A temporary directory tree for tests that read files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

// A temporary directory tree, removed at the end.
struct Tree {
  std::string root;
  Tree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kwasmXXXXXX").string();
    if (::mkdtemp(tmpl.data())) root = tmpl;
  }
  ~Tree() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string path(const std::string& name) const { return root + "/" + name; }
  std::string file(const std::string& name, const std::string& text = "") const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name)) << text;
    return path(name);
  }
  std::string dir(const std::string& name) const {
    std::filesystem::create_directories(path(name));
    return path(name);
  }
};

