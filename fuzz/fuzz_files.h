// The scratch directory and files through which a fuzz target hands its
// input to an analysis that reads files.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// The target's scratch directory, "<name>.XXXXXX" under /tmp: made at the
// first call (the name of that call counts) and removed when the fuzzer
// ends normally. The name is never destroyed, so that it outlives the exit
// handler.
inline const std::string& directory(const char* name) {
  static const std::string* dir = [name] {
    std::string tmpl = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(*dir); });
    return new std::string(tmpl);
  }();
  return *dir;
}

// Writes the bytes as the whole file; a file that cannot be written ends the
// run.
inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
