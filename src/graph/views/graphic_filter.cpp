// Graphic filters: the stored form, the process-wide list and matching.
#include "graph/views/graphic_filter.h"

#include <cstring>
#include <memory>
#include <vector>

#include "graph/diagrams/diagnode.h"
#include "graph/views/graph_display.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_project.h"
#include "util/text/simple_regex.h"

namespace {

// Pairs a stored filter with its compiled pattern, which it owns and frees on destruction; copying
// is deleted so that no pattern is freed twice.
struct Filter {
  GraphicFilterSpec spec;
  regex_t* pattern = nullptr;

  explicit Filter(GraphicFilterSpec s) : spec(std::move(s)) {
    // Definition files never compare case; names and type texts do when the
    // database's language does.
    const int caseSensitive = spec.criterion == FILTER_BY_DEFINITION_FILE ? 0 : kdbDbCaseSensitive();
    // When compilation yields null, matches() answers false for every entity, so the filter stays
    // in the list but never acts.
    pattern = simple_regex_compile(spec.text.c_str(), caseSensitive);
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;
  ~Filter() {
    if (pattern) simple_regex_free(pattern);
  }

  // Compares exactly, with case, and treats a null text as "". Add uses it to skip duplicates and
  // Remove to find its target.
  bool equals(int criterion, const char* text, int action) const {
    return spec.criterion == criterion && spec.action == action && spec.text == (text ? text : "");
  }
};

// Filters are kept in list order, which matters because ActionFor returns the first match.
// `enabled` is always 0 or 1, so Enable can compare it directly.
struct FilterState {
  bool loaded = false;
  int enabled = 0;
  std::vector<std::unique_ptr<Filter>> filters;
  // What List hands out until its next call.
  std::vector<int> criteria, actions;
  std::vector<const char*> texts;
};

FilterState& state() {
  static FilterState s;
  return s;
}

// Drops the list when the database closes: the next use reads the filters
// of the database open then.
class FilterDropper : public Kdb::Observer {
 public:
  // Also empties the arrays handed out by List, so none of them may be used after the database
  // closes.
  void DbClosed() override {
    FilterState& s = state();
    s.filters.clear();
    s.criteria.clear();
    s.actions.clear();
    s.texts.clear();
    s.enabled = 0;
    s.loaded = false;
  }
};

// Sets `loaded` before reading anything. When no database is open, the list therefore stays empty
// and disabled until DbClosed clears the flag. The dropper is constructed on the first load.
FilterState& loaded() {
  static FilterDropper dropper;
  FilterState& s = state();
  if (s.loaded) return s;
  s.loaded = true;
  s.filters.clear();
  s.enabled = 0;
  if (!kdbDbIsOpen()) return s;
  const char* const* stored = nullptr;
  int count = 0;
  kdb_pGetGraphicFilters(&stored, &count);
  // A stored text that does not decode is skipped. The rest keep their stored order.
  for (int i = 0; i < count && stored; ++i) {
    GraphicFilterSpec spec;
    if (graphicFilterDecode(stored[i], &spec)) s.filters.push_back(std::make_unique<Filter>(std::move(spec)));
  }
  int enabled = 0;
  kdb_pGetGraphicFiltersEnable(&enabled);
  // Any nonzero stored switch becomes 1.
  s.enabled = enabled ? 1 : 0;
  return s;
}

// Indexed by criterion minus 1 and action minus 1. The trailing '#' ends the word and starts the
// pattern.
const char* const kCriterionWords[] = {"LongName#", "DefinitionFile#", "Typetext#"};
const char* const kActionWords[] = {"HideNode#", "HideSubNodes#", "CollapseSubNodes#"};

// For a definition-file filter, a pattern containing '/' or '\' is matched against the declaring
// file's long name and any other pattern against its short name. For example, "src/x" is tried on
// the full path and "x" on the file name only. An entity without a declaring file never matches.
bool matches(const Filter& filter, KdbEntity* entity) {
  const char* text = nullptr;
  if (filter.spec.criterion == FILTER_BY_DEFINITION_FILE) {
    KdbEntity* file = kdbEntityDeclFile(entity);
    // A pattern with a path separator is meant for the whole path.
    const bool path = filter.spec.text.find_first_of("\\/") != std::string::npos;
    text = file ? (path ? kdbEntityLongname(file) : kdbEntityName(file)) : nullptr;
  } else {
    text = GraphicFilterList::CriterionText(entity, filter.spec.criterion);
  }
  return text && filter.pattern && simple_regex_match(filter.pattern, text);
}

}  // namespace

// A criterion or action outside 2..3 is written as 1. For example, {1, "a#b", 2} becomes
// "LongName#a##b#HideSubNodes#".
std::string graphicFilterEncode(const GraphicFilterSpec& filter) {
  const int criterion = filter.criterion == 2 || filter.criterion == 3 ? filter.criterion : 1;
  const int action = filter.action == 2 || filter.action == 3 ? filter.action : 1;
  std::string out = kCriterionWords[criterion - 1];
  for (char c : filter.text) {
    out += c;
    if (c == '#') out += '#';
  }
  out += '#';
  out += kActionWords[action - 1];
  return out;
}

// On failure *filter is left unchanged. Criterion words are compared with case, and any first word
// other than the two checked here reads as a long-name filter.
bool graphicFilterDecode(const char* text, GraphicFilterSpec* filter) {
  if (!text || !filter) return false;
  const std::string s = text;
  const size_t first = s.find('#');
  if (first == std::string::npos) {
    // The older form: a long-name pattern, "..." at its end hiding sub nodes.
    filter->criterion = FILTER_BY_LONG_NAME;
    filter->text = s;
    filter->action = FILTER_HIDE_NODE;
    // "abc..." gives text "abc" with hide-sub-nodes. A bare "..." has size 3, so it stays a
    // hide-node pattern "...".
    if (s.size() > 3 && s.compare(s.size() - 3, 3, "...") == 0) {
      filter->text.resize(s.size() - 3);
      filter->action = FILTER_HIDE_SUB_NODES;
    }
    return true;
  }
  int criterion = FILTER_BY_LONG_NAME;
  if (s.rfind("DefinitionFile#", 0) == 0) criterion = FILTER_BY_DEFINITION_FILE;
  else if (s.rfind("Typetext#", 0) == 0) criterion = FILTER_BY_TYPE_TEXT;
  std::string pattern;
  size_t i = first + 1;
  // Scans from just after the first '#'. "##" adds one literal '#' and a single '#' ends the
  // pattern, so "a##b#" yields "a#b". Reaching the end first means no closing '#'.
  for (;; ++i) {
    if (i >= s.size()) return false;  // no closing '#'
    if (s[i] != '#') {
      pattern += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '#') {
      pattern += '#';
      ++i;
    } else {
      break;
    }
  }
  const std::string rest = s.substr(i + 1);
  filter->criterion = criterion;
  filter->text = pattern;
  // Everything after the closing '#' must equal an action word exactly; anything else, including
  // an empty rest, means hide node.
  filter->action = rest == "HideSubNodes#" ? FILTER_HIDE_SUB_NODES
                   : rest == "CollapseSubNodes#" ? FILTER_COLLAPSE
                                                 : FILTER_HIDE_NODE;
  return true;
}

// The encoded strings live until this function returns, long enough for the setter to read them.
// The array ends with null and the count leaves that null out.
void WriteFilters() {
  FilterState& s = loaded();
  std::vector<std::string> encoded;
  for (const auto& f : s.filters) encoded.push_back(graphicFilterEncode(f->spec));
  std::vector<const char*> texts;
  for (const std::string& e : encoded) texts.push_back(e.c_str());
  texts.push_back(nullptr);
  kdb_pSetGraphicFilters(texts.data(), static_cast<int>(encoded.size()));
  kdb_pSetGraphicFiltersEnable(s.enabled);
}

// A duplicate returns without writing the project settings.
void GraphicFilterList::Add(int criterion, const char* text, int action) {
  FilterState& s = loaded();
  for (const auto& f : s.filters)
    if (f->equals(criterion, text, action)) return;
  s.filters.push_back(std::make_unique<Filter>(GraphicFilterSpec{criterion, text ? text : "", action}));
  WriteFilters();
}

// Only the first equal filter goes. When none matches, nothing is written.
void GraphicFilterList::Remove(int criterion, const char* text, int action) {
  FilterState& s = loaded();
  for (auto it = s.filters.begin(); it != s.filters.end(); ++it)
    if ((*it)->equals(criterion, text, action)) {
      s.filters.erase(it);
      WriteFilters();
      return;
    }
}

// Normalising first means Enable(5) on an enabled list changes nothing and writes nothing.
void GraphicFilterList::Enable(int flag) {
  FilterState& s = loaded();
  flag = flag ? 1 : 0;
  if (flag == s.enabled) return;
  s.enabled = flag;
  WriteFilters();
}

int GraphicFilterList::IsEnabled() { return loaded().enabled; }

// The first filter in list order decides. With a collapse filter before a hide-node filter that
// both match, the answer is collapse.
int GraphicFilterList::ActionFor(KdbEntity* entity) {
  FilterState& s = loaded();
  if (!s.enabled || !entity) return FILTER_NONE;
  for (const auto& f : s.filters)
    if (matches(*f, entity)) return f->spec.action;
  return FILTER_NONE;
}

// Rebuilds the arrays on every call. The texts point into the filters' own strings.
int GraphicFilterList::List(const int** criteria, const char* const** texts, const int** actions) {
  FilterState& s = loaded();
  s.criteria.clear();
  s.actions.clear();
  s.texts.clear();
  for (const auto& f : s.filters) {
    s.criteria.push_back(f->spec.criterion);
    s.actions.push_back(f->spec.action);
    s.texts.push_back(f->spec.text.c_str());
  }
  s.texts.push_back(nullptr);
  if (criteria) *criteria = s.criteria.data();
  if (texts) *texts = s.texts.data();
  if (actions) *actions = s.actions.data();
  return static_cast<int>(s.filters.size());
}

// For definition files this always gives the short name, whereas matches() may use the long name.
const char* GraphicFilterList::CriterionText(KdbEntity* entity, int criterion) {
  if (!entity) return nullptr;
  switch (criterion) {
    case FILTER_BY_LONG_NAME: return kdbEntityLongname(entity);
    case FILTER_BY_DEFINITION_FILE: {
      KdbEntity* file = kdbEntityDeclFile(entity);
      return file ? kdbEntityName(file) : nullptr;
    }
    case FILTER_BY_TYPE_TEXT: return kdbEntityType(entity);
    default: return nullptr;
  }
}

const char* GraphicFilterList::KindName(int criterion) {
  switch (criterion) {
    case FILTER_BY_LONG_NAME: return "Long Name";
    case FILTER_BY_DEFINITION_FILE: return "Definition File";
    case FILTER_BY_TYPE_TEXT: return "Type Text";
    default: return nullptr;
  }
}

const char* GraphicFilterList::ActionName(int action) {
  switch (action) {
    case FILTER_HIDE_NODE: return "Hide Node";
    case FILTER_HIDE_SUB_NODES: return "Hide Sub Nodes";
    case FILTER_COLLAPSE: return "Collapse Sub Nodes";
    default: return nullptr;
  }
}

// An added filter can only change drawing when filters are on. A removal always redraws, and
// Enable redraws only when the switch actually changed.
void DisplayGraphicFilterList::Add(int criterion, const char* text, int action) {
  GraphicFilterList::Add(criterion, text, action);
  if (IsEnabled()) GraphDisplay::RedrawAll();
}

void DisplayGraphicFilterList::Remove(int criterion, const char* text, int action) {
  GraphicFilterList::Remove(criterion, text, action);
  GraphDisplay::RedrawAll();
}

void DisplayGraphicFilterList::Enable(int flag) {
  const int before = IsEnabled();
  GraphicFilterList::Enable(flag);
  if (IsEnabled() != before) GraphDisplay::RedrawAll();
}

// A plain handle, so looking up an action triggers no redraw.
int diagFilterAction(KdbEntity* entity) { return GraphicFilterList().ActionFor(entity); }
