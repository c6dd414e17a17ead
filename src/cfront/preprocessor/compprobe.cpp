#include "cfront/preprocessor/compprobe.h"

#include <map>

#include "util/system/program.h"

namespace {

bool isIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Runs the compiler under the C locale (the include list is found by its
// English headings): true when it exited with status 0.
bool runCapture(const std::string& path, const std::vector<std::string>& args, std::string& out, std::string& err) {
  ProgramRun run = programRun(path, args, nullptr, true);
  out = std::move(run.out);
  err = std::move(run.err);
  return run.ok();
}

CompProbe ask(const std::string& program) {
  CompProbe probe;
  const std::string path = programFind(program);
  if (path.empty()) return probe;
  // One run answers both questions: the predefined macros on standard
  // output, the include search list (-v) on standard error. A compiler
  // that does not take both at once is asked again for the list alone.
  std::string macros;
  std::string messages;
  if (!runCapture(path, {"-dM", "-v", "-E", "-x", "c", "/dev/null"}, macros, messages)) {
    if (!runCapture(path, {"-dM", "-E", "-x", "c", "/dev/null"}, macros, messages)) return probe;
    std::string ignored;
    if (!runCapture(path, {"-v", "-E", "-x", "c", "/dev/null"}, ignored, messages)) messages.clear();
  }
  probe.macros = comp_probeMacros(macros);
  probe.ok = !probe.macros.empty();
  probe.includeDirs = comp_probeIncludeDirs(messages);
  return probe;
}

}  // namespace

const CompProbe& compProbe(const std::string& program) {
  static std::map<std::string, CompProbe> answers;
  auto it = answers.find(program);
  if (it == answers.end()) it = answers.emplace(program, ask(program)).first;
  return it->second;
}

std::vector<std::string> comp_probeMacros(const std::string& text) {
  std::vector<std::string> macros;
  static const std::string kDefine = "#define ";
  for (size_t from = 0; from < text.size();) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(from, nl - from);
    from = nl + 1;
    if (line.compare(0, kDefine.size(), kDefine) != 0) continue;
    size_t i = kDefine.size();
    const size_t nameStart = i;
    while (i < line.size() && isIdentChar(line[i])) ++i;
    if (i == nameStart) continue;
    if (i < line.size() && line[i] == '(') {
      const size_t close = line.find(')', i);
      if (close == std::string::npos) continue;
      i = close + 1;
    }
    std::string head = line.substr(nameStart, i - nameStart);
    if (i < line.size() && line[i] == ' ') ++i;
    macros.push_back(head + "=" + line.substr(i));
  }
  return macros;
}

std::vector<std::string> comp_probeIncludeDirs(const std::string& text) {
  std::vector<std::string> dirs;
  bool inList = false;
  for (size_t from = 0; from < text.size();) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, nl - from);
    from = nl + 1;
    if (line.rfind("#include <...> search starts here:", 0) == 0) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.rfind("End of search list.", 0) == 0) break;
    if (line.empty() || line[0] != ' ') continue;
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) dirs.push_back(line);
  }
  return dirs;
}
