// The two constructors of GuiProject, and the defaults that pass between the
// option file and a project: a new project starts from the user's
// preferences and the language's built-in values; an opened one from its
// own project keys, falling back to the option file or the built-in values
// only where a key is absent.
#include <wx/utils.h>

#include "graph/maini.h"
#include "graph/views/viewconfig.h"
#include "gui/inifile.h"
#include "gui/paths.h"
#include "gui/project/graphoptions.h"
#include "gui/project/guiproject.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/proj/lang_java_proj.h"
#include "lang/proj/lang_pas_proj.h"

namespace {

// The version before which projects stored their source names in the
// letter case they were typed in.
const char* const kRealCaseVersion = "1.3 b62";

// The file filter of a new project when the user has none.
const char* builtInFilter(int language) {
  switch (language) {
    case GUI_LANG_CPP:
      return "*.cpp,*.c,*.h,*.hpp,*.hxx,*.cc, *.cxx";
    case GUI_LANG_ADA:
      return "*.a*";
    case GUI_LANG_FORTRAN:
      return "*.f, *.for, *.f77, *.f9?, *.ftn";
    case GUI_LANG_JAVA:
      return "*.java";
    case GUI_LANG_JOVIAL:
      return "*.jov, *.cpl";
    case GUI_LANG_PASCAL:
      return "*.pas, *.dpr";
    default:
      return "";
  }
}

std::string htmlDirOf(const GuiProject& project) {
  const char* dir = mainiAppendHtmlDir(project.directory.c_str(), project.name.c_str());
  return dir ? dir : "";
}

// The C/C++ extensions: the keys (their profile defaults when absent), or
// fixed texts when a key gives no text at all.
void readExtensions(GuiProject& project) {
  // Each text is copied before the next key is read: the getters may share
  // their buffer.
  auto copy = [](const char* text, const char* none) { return std::string(text ? text : none); };
  project.extC = copy(cProjGetExtC(), ".c");
  project.extCpp = copy(cProjGetExtCpp(), ".cpp");
  project.extHeader = copy(cProjGetExtHeader(), "h hpp");
}

// A new Pascal project's standard directories: the user's "dir1", "dir2",
// ... of section STANDARD, else the profile's defaults.
void initStandardDirs(IniFile* optionFile) {
  std::vector<std::string> dirs;
  std::string dir;
  while (guiOptionText(optionFile, "STANDARD", ("dir" + std::to_string(dirs.size() + 1)).c_str(), dir))
    dirs.push_back(dir);
  if (dirs.empty()) {
    const char* const* list = nullptr;
    int count = 0;
    pasProjDefaultStandardDirs(&list, &count);
    dirs = guiStrings(list, count);
  }
  const std::vector<const char*> items = guiPointers(dirs);
  pasProjSetStandardDirs(items.data(), static_cast<int>(items.size()));
}

std::vector<std::string> readJavaClasspath() {
  const char* const* items = nullptr;
  int count = 0;
  javaProjGetClasspath(&items, &count);
  return guiStrings(items, count);
}

}  // namespace

std::unique_ptr<GuiProject> GuiProject::CreateDefaults(const char* path, int saveNow, IniFile* optionFile) {
  auto project = std::make_unique<GuiProject>();
  GuiProject& p = *project;
  const std::string full = p.SetNames(path, optionFile, false);

  p.textFile = full + ".txt";
  p.sepPrefix = full;
  p.htmlDir = htmlDirOf(p);

  p.storeLocalObjectRefs = p.storeParameterRefs = p.cacheInclude = p.lazyInclude = 1;
  p.systemAsUserInclude = p.addFoundInclude = p.addFoundSysInclude = p.editorReadonly = 0;
  p.RefreshAssembler();

  if (p.IsCpp()) {
    p.warnMissingInclude = 1;
    p.GetWarnMissingInclude(p.warnMissingInclude);
    p.GetLanguageMode(p.languageMode);
    readExtensions(p);
    // The compiler chosen last, with the include text the user kept for it.
    std::string last;
    if (guiOptionText(optionFile, "COMPILER", "lastselection", last) && !last.empty()) {
      p.compiler = last;
      p.SetCompiler(last.c_str());
      std::string include;
      if (guiOptionText(optionFile, "COMPILER", last.c_str(), include))
        p.compilerInclude = include.empty() ? std::nullopt : std::optional<std::string>(include);
      else
        p.GetCompilerInclude(p.compilerInclude);
    } else {
      std::optional<std::string> compiler;
      p.GetCompiler(compiler);
      p.compiler = compiler.value_or("");
      p.GetCompilerInclude(p.compilerInclude);
      p.SetCompiler(p.compiler.c_str());
    }
    p.SetCompilerInclude(p.compilerInclude ? p.compilerInclude->c_str() : nullptr);
  }
  if (p.IsPascal()) initStandardDirs(optionFile);

  p.reparseAll = 0;
  p.GetReparseAll(p.reparseAll);
  p.ReadTab();

  std::string filter = builtInFilter(p.language);
  std::string exclude;
  guiOptionText(optionFile, "FILE_FILTERS", "file_filters", filter);
  guiOptionText(optionFile, "FILE_FILTERS", "file_excludefilters", exclude);
  p.fileFilter = filter;
  p.excludeFilter = exclude;
  p.SetFilters(filter.c_str(), exclude.c_str());

  p.InitReportColours();

  int tabspace = 8;
  if (optionFile) optionFile->GetInt("SOURCEFILE", "tabspace", tabspace);
  p.SetTabsize(tabspace);

  p.searchSubdirs = 1;
  if (optionFile) optionFile->GetInt("FILE_FILTERS", "file_searchsubdirs", p.searchSubdirs);
  p.SetSubdirs(p.searchSubdirs);

  p.GetDefines(p.defines);
  p.undefines.clear();
  p.includeSearches.clear();
  p.includeReplaces.clear();
  p.includes.clear();
  p.ignoredMissingIncludes.clear();
  p.autoIncludes.clear();
  p.javaClasspath.clear();
  p.sources.clear();

  p.UpdateMsvcSync();

  p.searchPaths.clear();
  p.AddSearchPath(p.directory.c_str());
  p.AddSearchPath(mainiGetLibrarySrcDir());

  if (p.IsJava()) p.javaClasspath = readJavaClasspath();
  if (p.IsAda() || p.IsJava()) {
    p.GetSources(p.sources);
    p.SetSources(p.sources, 0);
  }

  applyGraphOptionDefaults(optionFile);
  const std::string preferences = graphOptionsText(optionFile);
  if (!preferences.empty()) p.SetGraphicsPreferenceString(preferences.c_str());

  p.GetStoreOptions(p.cacheInclude, p.storeLocalObjectRefs, p.storeParameterRefs);
  p.GetIncludeOptions(p.lazyInclude, p.systemAsUserInclude, p.addFoundInclude, p.addFoundSysInclude);
  p.GetReportFormats(p.report, p.html, p.text, p.sep);
  p.GetHtmlOptions(p.htmlOption, p.htmlSplit, p.htmlAllowScripts);

  p.InitKenDefaults();
  if (saveNow) p.WriteSettings();
  return project;
}

std::unique_ptr<GuiProject> GuiProject::LoadDefaults(const char* path, IniFile* optionFile) {
  auto project = std::make_unique<GuiProject>();
  GuiProject& p = *project;
  const std::string full = p.SetNames(path, optionFile, true);

  p.UpdateMsvcSync();

  std::optional<std::string> text;
  p.textFile = p.GetTextFile(text) == 0 && text ? *text : full + ".txt";
  text.reset();
  p.htmlDir = p.GetHtmlDir(text) == 0 && text ? *text : htmlDirOf(p);
  text.reset();
  p.sepPrefix = p.GetSepPrefix(text) == 0 && text ? *text : full;

  p.GetReportFormats(p.report, p.html, p.text, p.sep);
  p.GetHtmlOptions(p.htmlOption, p.htmlSplit, p.htmlAllowScripts);

  // A key that is present wins, even when its text is empty.
  text.reset();
  if (p.GetWildcard(text) == 0)
    p.fileFilter = text.value_or("");
  else if (std::string filter; guiOptionText(optionFile, "FILE_FILTERS", "file_filters", filter))
    p.fileFilter = filter;
  else
    p.fileFilter = builtInFilter(p.language);
  text.reset();
  if (p.GetWildcardExclude(text) == 0)
    p.excludeFilter = text.value_or("");
  else if (std::string exclude; guiOptionText(optionFile, "FILE_FILTERS", "file_excludefilters", exclude))
    p.excludeFilter = exclude;
  else
    p.excludeFilter.clear();
  p.SetFilters(p.fileFilter.c_str(), p.excludeFilter.c_str());

  p.searchSubdirs = 1;
  p.GetSubdirs(p.searchSubdirs);

  p.GetStoreOptions(p.cacheInclude, p.storeLocalObjectRefs, p.storeParameterRefs);
  p.GetIncludeOptions(p.lazyInclude, p.systemAsUserInclude, p.addFoundInclude, p.addFoundSysInclude);
  p.GetEditorReadonly(p.editorReadonly);
  p.LoadIncludeReplaces();
  p.RefreshAssembler();

  if (p.IsCpp()) {
    p.GetLanguageMode(p.languageMode);
    p.GetWarnMissingInclude(p.warnMissingInclude);
    readExtensions(p);
    std::optional<std::string> compiler;
    p.GetCompiler(compiler);
    p.compiler = compiler.value_or("");
    p.GetCompilerInclude(p.compilerInclude);
    p.GetUndefines(p.undefines);
    p.ReloadIgnoredMissingIncludes();
    p.autoIncludes = p.GetAutoIncludes();
  }

  p.GetReparseAll(p.reparseAll);
  p.GetDefines(p.defines);
  p.GetIncludes(p.includes);
  p.ReadTab();
  p.InitReportColours();

  if (p.IsJava()) p.javaClasspath = readJavaClasspath();

  // Projects written before the analyzer kept names in their on-disk letter
  // case get their source names corrected; a project whose names changed is
  // saved below.
  p.GetSources(p.sources);
  bool converted = false;
  if (p.version && p.version->find("Build") == std::string::npos &&
      guiVersionCompare(p.version->c_str(), kRealCaseVersion) < 0) {
    wxBusyCursor busy;
    for (std::string& source : p.sources) {
      std::string real;
      if (guiPathRealCase(source.c_str(), real) && real != source) {
        source = real;
        converted = true;
      }
    }
  }

  p.searchPaths.clear();
  p.AddSearchPath(p.directory.c_str());
  std::vector<std::string> search;
  p.GetSearch(search);
  for (const std::string& dir : search) p.AddSearchPath(dir.c_str());
  p.AddSearchPath(mainiGetLibrarySrcDir());

  applyGraphOptionDefaults(optionFile);
  std::optional<std::string> preferences;
  if (p.GetGraphicsPreferenceString(preferences) == 0 && preferences && !preferences->empty())
    configOverRideFileDefaultsByPreferenceString(preferences->c_str());

  if (converted) {
    p.SetSources(p.sources, 1);
    p.WriteSettings();
  }
  p.LoadMsvcLists();
  return project;
}

void GuiProject::InitKenDefaults() {
  if (!optionFile) return;
  optionFile->GetInt("PROJ_INITKEN", "htmloption", htmlOption);
  optionFile->GetInt("PROJ_INITKEN", "htmlsplit", htmlSplit);
  optionFile->GetInt("PROJ_INITKEN", "htmlscripts", htmlAllowScripts);
  SetHtmlOptions(htmlOption, htmlSplit, htmlAllowScripts);
}

void GuiProject::SaveKenDefaults() {
  if (!optionFile) return;
  optionFile->SetInt("PROJ_INITKEN", "htmloption", htmlOption);
  optionFile->SetInt("PROJ_INITKEN", "htmlsplit", htmlSplit);
  optionFile->SetInt("PROJ_INITKEN", "htmlscripts", htmlAllowScripts);
  SetHtmlOptions(htmlOption, htmlSplit, htmlAllowScripts);
}

namespace {

// The code-review page keys kept in section PROJ_INITZP.
struct ZpText {
  const char* key;
  int (*get)(const char**);
  int (*set)(const char*);
};
const ZpText kZpTexts[] = {
    {"crpageor", cProjGetCrPageOrientation, cProjSetCrPageOrientation},
    {"crpagesize", cProjGetCrPageSize, cProjSetCrPageSize},
    {"crtab", cProjGetCrTabsize, cProjSetCrTabsize},
};

}  // namespace

void GuiProject::InitZpDefaults() {
  if (!optionFile) return;
  for (const ZpText& entry : kZpTexts)
    if (std::string value; guiOptionText(optionFile, "PROJ_INITZP", entry.key, value)) entry.set(value.c_str());
  int tabsize = 0;
  if (optionFile->GetInt("PROJ_INITZP", "sptab", tabsize)) cProjSetZpTabsize(tabsize);
}

void GuiProject::SaveZpDefaults() {
  if (!optionFile) return;
  for (const ZpText& entry : kZpTexts) {
    const char* value = nullptr;
    entry.get(&value);
    // An empty value is written as one blank, which reads back as empty.
    optionFile->SetString("PROJ_INITZP", entry.key, value && *value ? value : " ");
  }
  int tabsize = 8;
  cProjGetZpTabsize(&tabsize);
  optionFile->SetInt("PROJ_INITZP", "sptab", tabsize);
}
