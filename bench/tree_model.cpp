// Fills a tree model with generated source paths, sorts it, opens every
// directory, lays it out and prints the seconds each step took
// (bench/tree.sh).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/tree/treemodel.h"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  // 20 top directories of 50 sub-directories, files spread over them in a
  // shuffled order (the model sorts them).
  std::vector<std::string> paths;
  paths.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int mixed = static_cast<int>((i * 7919LL) % count);
    paths.push_back("/home/user/src/lib" + std::to_string(mixed % 20) + "/part" +
                    std::to_string(mixed / 20 % 50) + "/file" + std::to_string(mixed) + ".c");
  }
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };
  const auto start = Clock::now();
  TreeModel model(nullptr, "/");
  model.SetPaths(paths);
  const double filled = seconds(start);
  model.Sort();
  const double sorted = seconds(start);
  model.SetOpen(model.Top(), 1);
  model.OpenAllBelow(model.Top(), 1);
  model.Relayout();
  const double total = seconds(start);
  std::printf("paths %d, rows %d\n", count, model.TotalRows());
  std::printf("fill %.3f s, sort %.3f s, layout %.3f s, total %.3f s\n", filled, sorted - filled,
              total - sorted, total);
  return total < 1.0 ? 0 : 1;
}
