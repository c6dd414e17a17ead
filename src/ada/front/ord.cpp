#include "ada/front/ord.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "ada/front/adadecl.h"
#include "ada/front/adapre.h"
#include "ada/front/chars.h"
#include "ada/front/kenada.h"
#include "kdb/kdb.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_proj.h"
#include "util/text/str.h"

namespace ada {
namespace {

// Analysis states of project files.
constexpr int kUnchanged = 1;
constexpr int kChanged = 2;
constexpr int kAffected = 3;  // returned for an unchanged file that a change reaches
constexpr int kNew = 4;       // or without stored lists

// The separator that begins a renaming entry ("$full$renamed").
constexpr char kRenameMark = '$';

struct OrdNode {
  std::string file;
  int standard = 0;
  AdaNameList declares;
  AdaNameList depends;
  AdaNameList renames;
  int state = kChanged;
  int level = 0;
  bool circular = false;
  bool affected = false;
  bool parse = false;
  std::vector<OrdNode*> dependencies;
  std::vector<OrdNode*> dependents;
};

// One call's tables.
struct OrdRun {
  std::map<std::string, std::unique_ptr<OrdNode>> nodes;  // by file name, exactly
  std::unordered_map<std::string, OrdNode*> units;          // by unique name without case
  std::map<std::string, std::string, NoCaseLess> renames;   // unit -> the unit it renames
  std::vector<std::vector<OrdNode*>> levels;
};

struct OrdState {
  int stop = 0;
  int dialect = 0;
  int freeUnneeded = 0;
  float fraction = 0;
  std::string current;
  OrdResult last;
};
OrdState g_ord;

bool changedOrNew(const OrdNode& n) { return n.state == kChanged || n.state == kNew; }

bool isStandard(const char* library) { return library && strICmp(library, "standard") == 0; }

AdaNameList copyList(const char* const* items, int count) {
  AdaNameList out;
  for (int i = 0; i < count && items; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

using ListGetter = int (*)(const char*, const char* const**, int*, int*);
using ListSetter = int (*)(const char*, const char* const*, int);

// A stored per-file list; false when the key is missing.
bool readList(ListGetter get, const std::string& file, AdaNameList& out) {
  const char* const* items = nullptr;
  int count = 0;
  int present = 0;
  get(file.c_str(), &items, &count, &present);
  out = copyList(items, count);
  return present != 0;
}

void writeList(ListSetter set, const std::string& file, const AdaNameList& list) {
  std::vector<const char*> items;
  for (const std::string& s : list) items.push_back(s.c_str());
  set(file.c_str(), items.empty() ? nullptr : items.data(), static_cast<int>(items.size()));
}

// The node table from the project's files and their stored lists.
void readFiles(OrdRun& run) {
  const char* const* names = nullptr;
  const int* states = nullptr;
  int count = 0;
  adaProjSourceStates(&names, &states, &count, 1);
  std::vector<std::pair<std::string, int>> files;
  for (int i = 0; i < count && names; ++i)
    if (names[i]) files.emplace_back(names[i], states ? states[i] : kChanged);
  for (auto& [name, state] : files) {
    if (run.nodes.count(name)) continue;
    auto node = std::make_unique<OrdNode>();
    node->file = name;
    node->standard = isStandard(adaProjGetLibrary(name.c_str(), nullptr)) ? 1 : 0;
    node->state = state;
    run.nodes.emplace(name, std::move(node));
  }
  for (auto& [name, node] : run.nodes) {
    bool all = readList(adaProjGetParseDeclaresEntities, name, node->declares);
    all = readList(adaProjGetParseDependsEntities, name, node->depends) && all;
    all = readList(adaProjGetParseRenamedEntities, name, node->renames) && all;
    if (!all) {
      node->declares.clear();
      node->depends.clear();
      node->renames.clear();
      node->state = kNew;
    }
  }
}

// Pre-parses the new and changed files and stores their lists.
void preparse(OrdRun& run, bool full) {
  int n = static_cast<int>(run.nodes.size());
  int k = 0;
  for (auto& [name, node] : run.nodes) {
    if (g_ord.stop) break;
    ++k;
    bool takesPart = changedOrNew(*node) || (!full && g_ord.freeUnneeded);
    if (!takesPart) continue;
    g_ord.current = name;
    g_ord.fraction = 0.5f * static_cast<float>(k - 1) / static_cast<float>(n);
    if (node->standard) kenada_MsgOrderFileStandard();
    else kenada_MsgOrderFile();
    if (changedOrNew(*node)) {
      adaPreparseFile(name, node->declares, node->depends, node->renames);
      writeList(adaProjSetParseDeclaresEntities, name, node->declares);
      writeList(adaProjSetParseDependsEntities, name, node->depends);
      writeList(adaProjSetParseRenamedEntities, name, node->renames);
    }
    kenada_MsgFileDone();
  }
  g_ord.current.clear();
}

void buildRenames(OrdRun& run) {
  for (auto& [name, node] : run.nodes)
    for (const std::string& entry : node->renames) {
      if (entry.empty() || entry[0] != kRenameMark) continue;
      size_t split = entry.find(kRenameMark, 1);
      if (split == std::string::npos) continue;
      run.renames.emplace(entry.substr(1, split - 1), entry.substr(split + 1));
    }
}

struct Found {
  bool found = false;
  OrdNode* node = nullptr;  // null for an optional specification that does not exist
};

OrdNode* unitAt(OrdRun& run, const std::string& unique) {
  auto it = run.units.find(charLowerText(unique));
  return it == run.units.end() ? nullptr : it->second;
}

Found puLookup(OrdRun& run, std::string unique) {
  // Each renaming applies at most once: renamings that lead back to each
  // other end the search instead of looping.
  for (size_t step = 0; step <= run.renames.size(); ++step) {
    if (OrdNode* n = unitAt(run, unique)) return {true, n};
    int kind = adadecl_NameKind(unique);
    if (kind == ADA_NAME_BODY || kind == ADA_NAME_SPEC) {
      if (OrdNode* n = unitAt(run, adadecl_UniqueNameAs(unique, ADA_NAME_SPECBODY))) return {true, n};
    } else if (kind == ADA_NAME_OPTSPEC) {
      return {true, unitAt(run, adadecl_UniqueNameAs(unique, ADA_NAME_SPEC))};
    }
    size_t dot = unique.find('.');
    if (dot == std::string::npos) break;
    auto renamed = run.renames.find(unique.substr(0, dot));
    if (renamed == run.renames.end()) break;
    unique = renamed->second + unique.substr(dot);
  }
  return {};
}

void link(OrdNode* from, OrdNode* to) {
  if (std::find(from->dependencies.begin(), from->dependencies.end(), to) != from->dependencies.end()) return;
  from->dependencies.push_back(to);
  to->dependents.push_back(from);
}

// The unit hash and the dependency graph; false without package Standard.
bool resolveDepends(OrdRun& run) {
  run.units.reserve(5000);
  for (auto& [name, node] : run.nodes)
    for (const std::string& unique : node->declares) {
      auto [it, added] = run.units.emplace(charLowerText(unique), node.get());
      if (added) continue;
      std::string text = "Multiple declarations of compilation unit " + unique + ".";
      kenada_MsgOrderError(it->second->file.c_str(), 0, text.c_str());
      kenada_MsgOrderError(name.c_str(), 0, text.c_str());
    }
  if (!puLookup(run, "standard-spec").found) {
    kenada_MsgNoStandard();
    return false;
  }
  for (auto& [name, node] : run.nodes) {
    adadeclFile(name, node->declares, node->depends);
    for (const std::string& unique : node->depends) {
      Found f = puLookup(run, unique);
      if (!f.found) {
        kenada_MsgUnitNeeded(name.c_str(), unique.c_str());
        size_t dash = unique.rfind('-');
        std::string base = dash == std::string::npos ? unique : unique.substr(0, dash);
        std::string suffix = dash == std::string::npos ? "" : unique.substr(dash);
        for (size_t dot = base.rfind('.'); !f.found && dot != std::string::npos; dot = base.rfind('.')) {
          base.resize(dot);
          f = puLookup(run, base + suffix);
        }
      }
      if (f.node && f.node != node.get()) link(node.get(), f.node);
    }
  }
  return true;
}

void storeFileDependencies(OrdRun& run) {
  if (!kdbDbIsMultiLanguage()) return;
  for (auto& [name, node] : run.nodes) {
    if (!changedOrNew(*node)) continue;
    std::vector<const char*> files;
    for (OrdNode* d : node->dependencies) files.push_back(d->file.c_str());
    SetDepends(name.c_str(), files.empty() ? nullptr : files.data(), static_cast<int>(files.size()));
  }
}

// Sets the flag on the nodes and on every node reached from them through
// the links, transitively.
void markReached(std::vector<OrdNode*> todo, bool OrdNode::*flag, std::vector<OrdNode*> OrdNode::*links) {
  while (!todo.empty()) {
    OrdNode* n = todo.back();
    todo.pop_back();
    if (n->*flag) continue;
    n->*flag = true;
    for (OrdNode* next : n->*links) todo.push_back(next);
  }
}

// Changed and new files and every file that depends on one of them.
void markAffected(OrdRun& run) {
  std::vector<OrdNode*> start;
  for (auto& [name, node] : run.nodes)
    if (changedOrNew(*node)) start.push_back(node.get());
  markReached(std::move(start), &OrdNode::affected, &OrdNode::dependents);
}

void addToLevel(OrdRun& run, OrdNode* n) {
  if (n->level > static_cast<int>(run.levels.size())) run.levels.emplace_back();
  run.levels[n->level - 1].push_back(n);
}

// The depth-first search from one root over the dependencies, without
// recursion (chains of dependencies may be long): every node reached gets its
// level, one more than the highest level of its dependencies. False once the
// search reaches a node it is inside of: that node gets the circular flag and
// `path` holds the files from the root on.
bool searchLevels(OrdRun& run, OrdNode* root, std::vector<OrdNode*>& path) {
  if (root->level || root->circular) return true;
  struct Frame {
    OrdNode* node;
    size_t next = 0;  // the next dependency to search
    int highest = 0;  // the highest level of its dependencies so far
  };
  std::set<OrdNode*> visiting;
  std::vector<Frame> stack;
  auto enter = [&](OrdNode* n) {
    visiting.insert(n);
    path.push_back(n);
    stack.push_back(Frame{n});
  };
  enter(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.node->dependencies.size()) {
      OrdNode* d = top.node->dependencies[top.next++];
      if (visiting.count(d)) {
        d->circular = true;
        return false;
      }
      if (d->level || d->circular) top.highest = std::max(top.highest, d->level);
      else enter(d);
      continue;
    }
    OrdNode* n = top.node;
    n->level = top.highest + 1;
    stack.pop_back();
    visiting.erase(n);
    path.pop_back();
    addToLevel(run, n);
    if (!stack.empty()) stack.back().highest = std::max(stack.back().highest, n->level);
  }
  return true;
}

// Levels of every node; false when a cycle was found.
bool levels(OrdRun& run) {
  bool anyCycle = false;
  for (auto& [name, node] : run.nodes) {
    std::vector<OrdNode*> path;
    if (searchLevels(run, node.get(), path)) continue;
    anyCycle = true;
    for (OrdNode* p : path) kenada_MsgCircular(p->file.c_str());
  }
  if (run.levels.empty()) ord_MsgError("no compilation units recognized - may be due to syntax errors", 0);
  return !anyCycle;
}

// The affected files and everything they need.
void markParse(OrdRun& run) {
  std::vector<OrdNode*> start;
  for (auto& [name, node] : run.nodes)
    if (changedOrNew(*node) || node->affected) start.push_back(node.get());
  markReached(std::move(start), &OrdNode::parse, &OrdNode::dependencies);
}

OrdResult order(bool full) {
  g_ord.stop = 0;
  g_ord.fraction = 0;
  g_ord.last = OrdResult{};
  adapre_DialectSet(g_ord.dialect);
  adapre_Reset();
  OrdRun run;
  readFiles(run);
  preparse(run, full);
  if (g_ord.stop) return {};
  buildRenames(run);
  if (!resolveDepends(run)) return {};
  storeFileDependencies(run);
  markAffected(run);
  if (!levels(run)) return {};
  markParse(run);
  OrdResult result;
  for (const std::vector<OrdNode*>& level : run.levels)
    for (OrdNode* n : level) {
      if (!full && !n->parse) continue;
      result.names.push_back(n->file);
      if (!full) result.states.push_back(n->state == kUnchanged && n->affected ? kAffected : n->state);
    }
  adadecl_BuildUnitDeps();
  for (const std::string& name : result.names) adadecl_FileToParse(name);
  if (full) adapre_Release();
  kenada_MsgOrderDone();
  return result;
}

}  // namespace

OrdResult ord_ParseInOrder() {
  g_ord.last = order(false);
  return g_ord.last;
}

OrdResult ord_ParseAllInOrder() {
  g_ord.last = order(true);
  return g_ord.last;
}

void ord_AbortFlagSet() { g_ord.stop = 1; }
void ord_LanguageSet(int dialect) { g_ord.dialect = dialect; }
void ord_FreeUnneededSet(int flag) { g_ord.freeUnneeded = flag; }
float ord_Fraction() { return g_ord.fraction; }
const std::string& ord_CurrentFile() { return g_ord.current; }

int ord_MsgError(const char* text, int line) {
  return kenada_MsgOrderError(g_ord.current.empty() ? nullptr : g_ord.current.c_str(), line, text);
}

void ord_MsgOpenFailed(const char* text) { kenada_MsgOpenFailed(text); }

}  // namespace ada
