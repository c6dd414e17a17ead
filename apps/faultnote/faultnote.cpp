// faultnote: tells the user about a crash report.
//
// The crash handler of every program appends its report to the program's
// log file and starts this program with that file's path. It shows where
// the report is and the head of the latest report on standard error,
// and leaves the file as it is. It sends nothing anywhere.
//
// Exit status: 0 shown, 1 the report cannot be read, 2 wrong arguments.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kReportStart = "=====================================================";
constexpr std::size_t kShownLines = 10;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !argv[1] || !*argv[1]) {
    std::cerr << "usage: faultnote CRASH_LOG\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::path log = std::filesystem::absolute(argv[1], ec);
  if (ec) log = argv[1];
  std::ifstream in(log);
  if (!in) {
    std::cerr << "faultnote: cannot read the crash report " << log.string() << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  // The log holds one report per crash; the latest is the last one. Its head
  // (date, system, fault, message) comes before the registers.
  std::vector<std::string> head;
  bool inHead = true;
  std::string line;
  while (std::getline(in, line)) {
    if (line == kReportStart) {
      head.clear();
      inHead = true;
    } else if (line.rfind("Registers:", 0) == 0) {
      inHead = false;
    } else if (inHead && !line.empty() && head.size() < kShownLines) {
      head.push_back(line);
    }
  }
  std::cerr << "faultnote: the program crashed; the report is kept in " << log.string() << "\n";
  for (const std::string& l : head) std::cerr << "  " << l << "\n";
  return 0;
}
