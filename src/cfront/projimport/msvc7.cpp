// Visual Studio solutions (".sln") and XML project files (".vcproj"), with
// the property sheets that project configurations inherit.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cfront/projimport/msvc.h"
#include "cfront/projimport/msvc_internal.h"
#include "cfront/projimport/xml.h"
#include "util/text/str.h"

namespace {

// A null name never matches; otherwise names compare ignoring case, as the element and attribute
// names are matched without regard to case.
bool named(const char* name, const char* wanted) { return name && strcasecmp(name, wanted) == 0; }

// Filters nest in filters; deeper nesting than this is skipped whole, so
// that no input can exhaust the stack.
constexpr int kMaxFilterDepth = 256;

// The pieces of a path that Expand substitutes for the $(Input...), $(Project...) and
// $(Solution...) macros.
struct PathParts {
  std::string directory;  // with a separator at its end
  std::string name;       // base name without extension
  std::string fileName;   // base name with extension
  std::string extension;  // without the dot
};

// The split is at the last slash or backslash and the last dot of the base name. For example
// "src\\a\\x.tar.gz" gives directory "src\\a/", fileName "x.tar.gz", name "x.tar" and extension
// "gz". A path with no separator gets the directory "/", and a name with no dot gets an empty
// extension.
PathParts partsOf(const std::string& path) {
  PathParts p;
  size_t sep = path.find_last_of("/\\");
  p.directory = (sep == std::string::npos ? std::string() : path.substr(0, sep)) + "/";
  p.fileName = sep == std::string::npos ? path : path.substr(sep + 1);
  size_t dot = p.fileName.rfind('.');
  p.name = dot == std::string::npos ? p.fileName : p.fileName.substr(0, dot);
  p.extension = dot == std::string::npos ? std::string() : p.fileName.substr(dot + 1);
  return p;
}

// The search resumes after the inserted value, so a value that itself contains the macro is not
// expanded again. Replacing "$(A)" with "$(A)x" in "$(A)" ends at "$(A)x" instead of looping.
void replaceAll(std::string& text, const std::string& macro, const std::string& value) {
  for (size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + value.size()))
    text.replace(at, macro.size(), value);
}

}  // namespace

// The project file is opened by the Xml reader at once, and Loaded reports whether that worked. A
// null solution becomes the empty name. A null tools list leaves tools_ unset, so ParseTool then
// keeps every tool.
Msvc7::Msvc7(const std::string& project, const char* solution, const char* tools)
    : MsvcProject(project),
      xml_(std::make_unique<Xml>(project.c_str())),
      project_(project),
      solution_(solution ? solution : "") {
  if (tools) tools_ = tools;
}

Msvc7::~Msvc7() = default;

bool Msvc7::Loaded() const { return xml_->Loaded(); }

// Values without "$(" are returned as they are. With no file, the project path stands in for the
// $(Input...) macros. A configuration "Debug|Win32" splits at its last bar into ConfigurationName
// "Debug" and PlatformName "Win32"; without a bar the platform is empty.
std::string Msvc7::Expand(const std::string& value, const char* configuration, const char* file) const {
  if (value.find("$(") == std::string::npos) return value;
  std::string out = value;
  PathParts input = partsOf(file ? file : project_);
  PathParts project = partsOf(project_);
  PathParts solution = partsOf(SolutionFile());
  std::string c = configuration ? configuration : "";
  size_t bar = c.rfind('|');
  const std::pair<const char*, std::string> kMacros[] = {
      {"$(InputDir)", input.directory},
      {"$(InputName)", input.name},
      {"$(InputPath)", file ? file : project_},
      {"$(InputFileName)", input.fileName},
      {"$(InputExt)", input.extension},
      {"$(ProjectDir)", project.directory},
      {"$(ProjectName)", project.name},
      {"$(ProjectExt)", project.extension},
      {"$(ConfigurationName)", bar == std::string::npos ? c : c.substr(0, bar)},
      {"$(PlatformName)", bar == std::string::npos ? std::string() : c.substr(bar + 1)},
      {"$(SolutionDir)", solution.directory},
      {"$(SolutionName)", solution.name},
      {"$(SolutionPath)", SolutionFile()},
      {"$(SolutionFileName)", solution.fileName},
      {"$(SolutionExt)", solution.extension},
  };
  // Each macro is replaced everywhere, in table order. Macros not in the table stay in the text.
  for (const auto& [macro, replacement] : kMacros) replaceAll(out, macro, replacement);
  // After expansion, every double quote is dropped, including quotes that were in the original
  // value.
  out.erase(std::remove(out.begin(), out.end(), '"'), out.end());
  return out;
}

// Only top-level VisualStudioProject elements are read. The loop ends at the end of the document.
void Msvc7::ParseDocument() {
  const char* name = nullptr;
  for (int item; (item = xml_->Next(&name, nullptr)) != Xml::EndOfDocument;) {
    if (item == Xml::StartTag && named(name, "VisualStudioProject")) ParseProjectElement();
    else if (item == Xml::EndOfElement) xml_->EndElement();  // a stray end tag
  }
}

// Every element reader: the attributes and the children of the element, in
// the order of the file, until its end. Each gets (item, name, value); a
// child that the reader does not open is skipped whole by the next item.
namespace {

// BeginAttributes comes first, so the element's attributes are seen before its children. When the
// handler returns false, it has already ended the element itself, and readElement must not end it
// again.
template <typename Handle>
void readElement(Xml& xml, Handle handle) {
  xml.BeginAttributes();
  for (;;) {
    const char* name = nullptr;
    const char* value = nullptr;
    int item = xml.Next(&name, &value);
    if (item == Xml::EndOfDocument) return;
    if (item == Xml::EndOfElement) {
      xml.EndElement();
      return;
    }
    // The slots are refilled by the next item: copies for the handler.
    std::string n = name ? name : "";
    std::optional<std::string> v;
    if (value) v = value;
    if (!handle(item, n.c_str(), v)) return;  // the handler finished the element
  }
}

}  // namespace

void Msvc7::ParseProjectElement() {
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>&) {
    if (item == Xml::StartTag && named(name, "Configurations")) ParseConfigurations();
    else if (item == Xml::StartTag && named(name, "Files")) ParseFiles();
    return true;
  });
}

void Msvc7::ParseConfigurations() {
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>&) {
    if (item == Xml::StartTag && named(name, "Configuration")) ParseConfiguration();
    return true;
  });
}

// The Name attribute gives the configuration that later items are filed under. If
// InheritedPropertySheets comes before Name, it is ignored, because configuration is still null
// then.
void Msvc7::ParseConfiguration() {
  const char* configuration = nullptr;
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>& value) {
    if (item == Xml::Attribute && named(name, "Name")) {
      configuration = AddConfiguration(value ? value->c_str() : nullptr);
    } else if (item == Xml::Attribute && named(name, "InheritedPropertySheets")) {
      if (configuration && value) ParsePropertySheets(configuration, *value);
    } else if (item == Xml::StartTag && named(name, "Tool")) {
      ParseTool(configuration, nullptr);
    }
    return true;
  });
}

void Msvc7::ParseFiles() { ParseFilter(0); }

// A Filter nested deeper than kMaxFilterDepth is not opened, so the next item skips it together
// with its files.
void Msvc7::ParseFilter(int depth) {
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>&) {
    if (item != Xml::StartTag) return true;
    if (named(name, "File")) ParseFile();
    else if (named(name, "Filter") && depth < kMaxFilterDepth) ParseFilter(depth + 1);
    return true;
  });
}

// FileConfiguration children are read only once RelativePath has produced a non-null file from
// AddFile.
void Msvc7::ParseFile() {
  const char* file = nullptr;
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>& value) {
    if (item == Xml::Attribute && named(name, "RelativePath")) {
      file = AddFile(value ? value->c_str() : nullptr);
    } else if (item == Xml::StartTag && named(name, "FileConfiguration") && file) {
      ParseFileConfiguration(file);
    }
    return true;
  });
}

void Msvc7::ParseFileConfiguration(const char* file) {
  const char* configuration = nullptr;
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>& value) {
    if (item == Xml::Attribute && named(name, "Name")) {
      configuration = AddConfiguration(value ? value->c_str() : nullptr);
    } else if (item == Xml::Attribute && named(name, "ExcludedFromBuild")) {
      // The value is matched against "TRUE" ignoring case; any other value leaves the file
      // included.
      if (value && strcasecmp(value->c_str(), "TRUE") == 0) SetExclude(configuration, file);
    } else if (item == Xml::StartTag && named(name, "Tool")) {
      ParseTool(configuration, file);
    }
    return true;
  });
}

// Only attributes count here; a child element of Tool is skipped whole by the next item. When a
// tool list is set and the tool's Name is not in it, the file is excluded for the configuration.
// The element is then ended at once, and false stops readElement so the element is not ended
// twice. Attributes without a value are ignored.
void Msvc7::ParseTool(const char* configuration, const char* file) {
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>& value) {
    if (item != Xml::Attribute) return true;
    if (named(name, "Name")) {
      if (tools_ && !strInList(value ? value->c_str() : "", tools_->c_str())) {
        // A tool that does not count: its file is left out of the build.
        SetExclude(configuration, file);
        xml_->EndElement();
        return false;
      }
    } else if (!value) {
      return true;
    } else if (named(name, "PreprocessorDefinitions")) {
      AddDefines(Expand(*value, configuration, file).c_str(), configuration, file);
    } else if (named(name, "AdditionalIncludeDirectories")) {
      AddIncludes(Expand(*value, configuration, file).c_str(), configuration, file);
    }
    return true;
  });
}

// The items of the semicolon-separated list are resolved against the project path. For each sheet,
// xml_ is swapped for a reader of that sheet, because ParseTool reads through xml_. The project
// reader is restored afterwards, so parsing of the project resumes where it stopped.
void Msvc7::ParsePropertySheets(const char* configuration, const std::string& sheets) {
  for (const std::string& item : msvcSplit(sheets, ';')) {
    std::string path = CleanFilename(item, project_.c_str());
    std::unique_ptr<Xml> project = std::exchange(xml_, std::make_unique<Xml>(path.c_str()));
    const char* name = nullptr;
    for (int next; (next = xml_->Next(&name, nullptr)) != Xml::EndOfDocument;) {
      if (next == Xml::StartTag && named(name, "VisualStudioPropertySheet")) ParsePropertySheet(configuration);
      else if (next == Xml::EndOfElement) xml_->EndElement();
    }
    xml_ = std::move(project);
  }
}

void Msvc7::ParsePropertySheet(const char* configuration) {
  readElement(*xml_, [&](int item, const char* name, const std::optional<std::string>&) {
    if (item == Xml::StartTag && named(name, "Tool")) ParseTool(configuration, nullptr);
    return true;
  });
}

// One project is returned even when its file cannot be read; that path is also recorded as
// unreadable in the context.
MsvcProjects ParseVcproj(const std::string& path, const char* solution, const char* tools,
                         MsvcParseContext& context) {
  auto project = std::make_unique<Msvc7>(path, solution, tools);
  if (project->Loaded()) project->ParseDocument();
  else context.unreadable.push_back(path);
  MsvcProjects projects;
  projects.push_back(std::move(project));
  return projects;
}

MsvcProjects ParseSolution(const std::string& path, const char* tools, MsvcParseContext& context) {
  MsvcProjects projects;
  std::optional<std::string> text = msvcLoadText(path);
  if (!text) {
    context.unreadable.push_back(path);
    return projects;
  }
  // Project("{kind}") = "name", "path", ...: the path of every entry of
  // exactly that shape, taken relative to the solution.
  std::vector<std::string> listed;
  const std::string& t = *text;
  // pos is moved past each part it matches. A part of another shape goes on to the next
  // "Project(". A missing ")" or closing quote ends the scan, since no later entry could be
  // complete.
  for (size_t pos = t.find("Project("); pos != std::string::npos; pos = t.find("Project(", pos)) {
    size_t close = t.find(')', pos);
    if (close == std::string::npos) break;
    pos = close + 1;
    if (t.compare(pos, 4, " = \"") != 0) continue;
    size_t nameEnd = t.find('"', pos + 4);
    if (nameEnd == std::string::npos) break;
    pos = nameEnd + 1;
    if (t.compare(pos, 3, ", \"") != 0) continue;
    size_t pathEnd = t.find('"', pos + 3);
    if (pathEnd == std::string::npos) break;
    // For example `Project("{X}") = "app", "sub\\app.vcproj", ...` lists "sub\\app.vcproj",
    // cleaned against the solution's path.
    listed.push_back(CleanFilename(t.substr(pos + 3, pathEnd - pos - 3), path.c_str()));
    pos = pathEnd + 1;
  }
  // Each listed project is parsed with the solution path and tool list, and all the projects that
  // come back are collected in one flat list.
  for (const std::string& project : listed)
    if (std::optional<MsvcProjects> read = Parse(project.c_str(), path.c_str(), tools, context))
      for (auto& p : *read) projects.push_back(std::move(p));
  return projects;
}
