// The decomposed form of a path, shared by the path operations of fil.cpp
// and the modules that work on path parts (not a public interface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filparts {

// A directory component; no value stands for a ".." with nothing left to
// remove.
using Component = std::optional<std::string>;

struct Parts {
  int absolute = 0;
  std::optional<std::string> server;  // of "\\server\..."
  std::optional<std::string> drive;   // the text before "c:"
  std::vector<Component> dirs;
  std::optional<std::string> base;    // only when asked for
};

Parts decompose(std::string_view path, bool withBase);
// The path text of the parts in the current style.
std::string compose(const Parts& parts);
// The separator of the current style.
char separator();
// The name under which an entry of the directory (a host path, "" for the
// current directory) is stored: the same name, else the first entry equal to
// it ignoring case, else the name unchanged.
std::string onDiskName(const std::string& dir, const std::string& name);

}  // namespace filparts
