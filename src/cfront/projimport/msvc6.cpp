// Visual C++ 6 workspaces (".dsw", ".vcw") and projects (".dsp", ".vcp"),
// read as plain texts with substring searches: nothing of the makefile
// syntax is interpreted beyond the few markers below.
#include <strings.h>

#include <cstring>
#include <string_view>

#include "cfront/projimport/msvc.h"
#include "cfront/projimport/msvc_internal.h"
#include "util/system/fil.h"

namespace {

constexpr size_t npos = std::string::npos;

// The form of the !IF and !ELSEIF lines that name a configuration.
constexpr const char kConfigurationTest[] = "\"$(CFG)\" == \"";
constexpr size_t kConfigurationTestLength = sizeof kConfigurationTest - 1;

// The first occurrence of what in [from, end), else npos: searches never run
// past the stretch being read, so a long project stays linear to read.
size_t findBefore(const std::string& text, const char* what, size_t from, size_t end) {
  return std::string_view(text).substr(0, end).find(what, from);
}

size_t lineEnd(const std::string& text, size_t from) {
  size_t end = text.find('\n', from);
  return end == npos ? text.size() : end;
}

// The configuration named after a test (or a "# Name" quote) at from: the
// text after the project name and " - ", up to the closing double quote.
// The " - " is looked for only before that quote.
std::string quotedConfiguration(const std::string& text, size_t from, size_t* nameStart) {
  size_t stop = lineEnd(text, from);
  size_t close = findBefore(text, "\"", from, stop);
  if (close != npos) stop = close;
  size_t dash = findBefore(text, " - ", from, stop);
  size_t start = dash != npos && dash + 3 <= stop ? dash + 3 : from;
  if (nameStart) *nameStart = start;
  return text.substr(start, stop - start);
}

// The text after the first " - " of a configuration name, else the name.
std::string shortConfiguration(const std::string& name) {
  size_t dash = name.find(" - ");
  return dash == npos ? name : name.substr(dash + 3);
}

}  // namespace

std::string Msvc6::MapConfiguration(const std::string& name) const { return shortConfiguration(name); }

std::vector<std::string> Msvc6::ParseProjects(const std::string& workspace, const std::string& text) {
  std::string directory = msvcDirectory(workspace);
  std::vector<std::string> out;
  for (size_t pos = text.find("Project:"); pos != npos; pos = text.find("Project:", pos)) {
    pos += std::strlen("Project:");
    size_t end = lineEnd(text, pos);
    size_t open = findBefore(text, "\"", pos, end);
    size_t close = open == npos ? npos : findBefore(text, "\"", open + 1, end);
    if (close == npos) continue;
    size_t start = text.compare(close + 1, 1, "=") == 0 ? close + 2 : close;
    size_t marker = findBefore(text, " - Package Owner=", start, end);
    if (marker == npos) continue;
    std::string path = text.substr(start, marker - start);
    if (!path.empty() && path[0] == '"') path = path.size() >= 2 ? path.substr(1, path.size() - 2) : "";
    path = msvcEnvExpand(path);
    out.push_back(filIsAbs(path.c_str()) ? path : msvcJoin(directory, path));
    pos = marker;
  }
  return out;
}

std::optional<std::string> Msvc6::ParseDefaultTarget(const std::string& text) {
  size_t found = text.find("\nCFG=");
  if (found == npos) return std::nullopt;
  size_t start = found + std::strlen("\nCFG=");
  size_t end = lineEnd(text, start);
  size_t dash = text.find(" - ", start);
  if (dash != npos && dash < end) start = dash + 3;
  return text.substr(start, end - start);
}

void Msvc6::ProjectGetTargets(const std::string& text) {
  size_t pos = text.find("# Begin Target");
  while (pos != npos) {
    size_t hash = text.find('#', lineEnd(text, pos));
    if (hash == npos || text.compare(hash, 8, "# Name \"") != 0) return;
    size_t nameStart = 0;
    std::string name = quotedConfiguration(text, hash + 8, &nameStart);
    AddConfiguration(name.c_str());
    pos = nameStart;
  }
}

std::string Msvc6::resolveValue(const std::string& value) const {
  return msvcResolvePath(value, Directory());
}

template <typename Option>
void Msvc6::forEachOptionLine(const std::string& text, size_t start, size_t end, Option option) {
  end = std::min(end, text.size());
  auto nextTest = [&](size_t from) { return findBefore(text, kConfigurationTest, from, end); };
  // Looked up once per text: the option readers run over every source part.
  if (lastElseifText_ != &text || lastElseifSize_ != text.size()) {
    lastElseifText_ = &text;
    lastElseifSize_ = text.size();
    lastElseif_ = text.rfind("!ELSEIF");
  }
  const size_t lastElseif = lastElseif_;
  size_t pos = start;
  size_t test = nextTest(pos);
  while (pos < end) {
    std::optional<std::string> configuration;
    if (test != npos) {
      configuration = quotedConfiguration(text, test + kConfigurationTestLength, &pos);
    } else if (const char* d = DefaultConfiguration()) {
      configuration = d;
    }
    // The block ends at the next !ELSEIF, or when the text has none after
    // the position, at the next !ENDIF; one beyond the stretch ends it at
    // the stretch's end.
    size_t blockEnd = findBefore(text, "!ELSEIF", pos, end);
    if (blockEnd == npos && (lastElseif == npos || lastElseif < pos))
      blockEnd = findBefore(text, "!ENDIF", pos, end);
    if (blockEnd == npos) blockEnd = end;
    // Without a configuration (no test and no default) a block adds nothing.
    for (size_t add = configuration ? findBefore(text, "# ADD", pos, blockEnd) : npos; add != npos;
         add = findBefore(text, "# ADD", add, blockEnd)) {
      size_t lineStop = std::min(lineEnd(text, add), blockEnd);
      option(text.substr(add, lineStop - add), *configuration);
      add = lineStop;
    }
    pos = std::min(blockEnd + 1, text.size());
    if (pos <= blockEnd) break;  // at the end of the text
    test = nextTest(pos);
  }
}

namespace {

// The quoted value after an option whose prefix ends at i: blanks skipped;
// none (and i unchanged) for an unquoted value, else i moves past it.
std::optional<std::string> quotedValue(const std::string& line, size_t& i) {
  size_t j = i;
  while (j < line.size() && line[j] == ' ') ++j;
  if (j >= line.size() || line[j] != '"') return std::nullopt;
  size_t close = line.find('"', j + 1);
  if (close == npos) return std::nullopt;
  i = close + 1;
  return line.substr(j + 1, close - j - 1);
}

bool prefixAt(const std::string& line, size_t i, const char* prefix) {
  size_t n = std::strlen(prefix);
  return line.size() - i >= n && strncasecmp(line.c_str() + i, prefix, n) == 0;
}

}  // namespace

void Msvc6::readPathOption(const std::string& text, size_t start, size_t end, const char* file,
                           const char* prefix, AddPath add) {
  forEachOptionLine(text, start, end, [&](const std::string& line, const std::string& configuration) {
    for (size_t i = 0; i < line.size();) {
      if (!prefixAt(line, i, prefix)) {
        ++i;
        continue;
      }
      i += std::strlen(prefix);
      if (std::optional<std::string> value = quotedValue(line, i))
        (this->*add)(resolveValue(*value).c_str(), configuration.c_str(), file);
    }
  });
}

void Msvc6::ParseAutoIncludes(const std::string& text, size_t start, size_t end, const char* file) {
  readPathOption(text, start, end, file, "/FI", &MsvcProject::AddAutoInclude);
}

void Msvc6::ParseIncludes(const std::string& text, size_t start, size_t end, const char* file) {
  readPathOption(text, start, end, file, "/I", &MsvcProject::AddInclude);
}

void Msvc6::ParseDefines(const std::string& text, size_t start, size_t end, const char* file) {
  // Switches that imply macros, in the order they are tried.
  static const struct {
    const char* prefix;
    const char* defines;
  } kSwitches[] = {
      {"/GZ", "__MSVC_RUNTIME_CHECKS"}, {"/J", "_CHAR_UNSIGNED"}, {"/LDd", "_DEBUG"},
      {"/MDd", "_DEBUG;_DLL;_MT"},      {"/MD", "_DLL;_MT"},      {"/MLd", "_DEBUG"},
      {"/MTd", "_DEBUG;_MT"},           {"/MT", "_MT"},           {"/RTC", "__MSVC_RUNTIME_CHECKS"},
  };
  forEachOptionLine(text, start, end, [&](const std::string& line, const std::string& configuration) {
    const char* c = configuration.c_str();
    for (size_t i = 0; i < line.size();) {
      if (prefixAt(line, i, "/D")) {
        i += 2;
        if (std::optional<std::string> value = quotedValue(line, i)) AddDefine(value->c_str(), c, file);
        continue;
      }
      if (prefixAt(line, i, "/GR")) {
        i += 3;
        if (i >= line.size() || line[i] != '-') AddDefine("_CPPRTTI", c, file);
        continue;
      }
      if (prefixAt(line, i, "/GX")) {
        i += 3;
        if (i >= line.size() || line[i] != '-') AddDefine("_CPPUNWIND", c, file);
        continue;
      }
      bool matched = false;
      for (const auto& s : kSwitches)
        if (prefixAt(line, i, s.prefix)) {
          AddDefine(s.defines, c, file);
          i += std::strlen(s.prefix);
          matched = true;
          break;
        }
      if (!matched) ++i;
    }
  });
}

void Msvc6::ParseSources(const std::string& text, const std::string& projectPath) {
  std::string directory = msvcDirectory(msvc_ConvertProjectName(projectPath));
  for (size_t pos = text.find("SOURCE="); pos != npos; pos = text.find("SOURCE=", pos)) {
    size_t entry = pos;
    pos += std::strlen("SOURCE=");
    if (text.compare(pos, 1, "\"") == 0) ++pos;
    size_t end = lineEnd(text, pos);
    std::string name = text.substr(pos, end - pos);
    pos = end;
    if (!name.empty() && name.back() == '"') name.pop_back();
    name = msvcEnvExpand(name);
    if (!filIsAbs(name.c_str())) name = msvcJoin(directory, name);
    const char* file = AddFile(name.c_str());
    if (!file) continue;
    size_t partEnd = text.find("End Source", entry);
    if (partEnd == npos) continue;
    ParseAutoIncludes(text, entry, partEnd, file);
    ParseDefines(text, entry, partEnd, file);
    ParseIncludes(text, entry, partEnd, file);
    // Each exclusion belongs to the last configuration test between the
    // previous exclusion (or the entry) and it.
    size_t from = entry;
    for (size_t ex = findBefore(text, "Exclude_From_Build 1", from, partEnd); ex != npos;
         ex = findBefore(text, "Exclude_From_Build 1", from, partEnd)) {
      size_t test = npos;
      for (size_t t = findBefore(text, kConfigurationTest, from, ex); t != npos;
           t = findBefore(text, kConfigurationTest, t + 1, ex))
        test = t;
      if (test == npos) break;
      std::string configuration = quotedConfiguration(text, test + kConfigurationTestLength, nullptr);
      SetExclude(configuration.c_str(), file);
      from = ex + 1;
    }
  }
}

MsvcProjects ParseWorkspace(const std::string& path, MsvcParseContext& context) {
  MsvcProjects projects;
  std::optional<std::string> text = msvcLoadText(msvc_ConvertProjectName(path));
  if (!text) {
    context.unreadable.push_back(path);
    return projects;
  }
  for (const std::string& listed : Msvc6::ParseProjects(path, *text))
    if (std::optional<MsvcProjects> read = Parse(listed.c_str(), nullptr, nullptr, context))
      for (auto& p : *read) projects.push_back(std::move(p));
  return projects;
}

MsvcProjects ParseProject(const std::string& path, MsvcParseContext& context) {
  auto project = std::make_unique<Msvc6>(path);
  std::optional<std::string> text = msvcLoadText(msvc_ConvertProjectName(path));
  if (!text) {
    context.unreadable.push_back(path);
  } else {
    if (std::optional<std::string> target = Msvc6::ParseDefaultTarget(*text))
      project->SetDefaultConfiguration(target->c_str());
    project->ParseSources(*text, path);
    project->ProjectGetTargets(*text);
    size_t end = text->find("Begin Target");
    if (end == npos) end = text->find("Begin Source File");
    if (end == npos) end = text->size();
    project->ParseAutoIncludes(*text, 0, end, nullptr);
    project->ParseDefines(*text, 0, end, nullptr);
    project->ParseIncludes(*text, 0, end, nullptr);
  }
  MsvcProjects projects;
  projects.push_back(std::move(project));
  return projects;
}
