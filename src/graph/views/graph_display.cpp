// The graph catalogue, graph displays, their options objects and the
// display of configured views.
#include "graph/views/graph_display.h"

#include <algorithm>
#include <list>

#include "graph/diagrams/decl.h"
#include "graph/diagrams/diagram.h"
#include "graph/diagrams/draw_diagram.h"
#include "graph/graph_text.h"
#include "graph/plugins/script_graphs.h"
#include "graph/views/graphic_filter.h"
#include "graph/diagrams/tree.h"
#include "graph/views/view.h"

using graph_text::icompare;
using graph_text::istarts;

namespace {

// Only space and tab count as blanks, so other whitespace stays part of an option name or value.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimRight(std::string text) {
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  return text;
}

std::string trimLeft(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return text.substr(i);
}

// The one entry of the null-terminated array that the given text begins;
// the error names the text when there is none or more than one.
const char* uniquePrefix(const char* const* choices, const std::string& given, const char* what,
                         std::string& error) {
  // A null choices array counts as empty, so its result is the "unknown" error.
  const char* found = nullptr;
  int matches = 0;
  for (const char* const* p = choices; p && *p; ++p)
    if (istarts(*p, given)) {
      found = *p;
      ++matches;
    }
  // Exactly one match wins; none gives "unknown <what>: <given>" and several give "non-unique
  // <what>: <given>"; the error text is left alone on success.
  if (matches == 1) return found;
  error = std::string(matches ? "non-unique " : "unknown ") + what + ": " + given;
  return nullptr;
}

// Every GraphDisplay adds itself here when constructed and removes itself when destroyed;
// RedrawAll and LiveCount read this list.
std::list<GraphDisplay*>& liveDisplays() {
  static std::list<GraphDisplay*> displays;
  return displays;
}

// One flag shared by all displays: while any display's Draw runs, a Redraw of any display returns
// at once.
bool& redrawRunning() {
  static bool running = false;
  return running;
}

}  // namespace

// ---- the host

int DisplayHost::IsInteractive() { return device_->IsInteractive(); }

void DisplayHost::SetFont(const char* name, int size) {
  // A null or empty name falls back to "Times", and a size of zero or less falls back to 10.
  name_ = name && *name ? name : "Times";
  size_ = size > 0 ? size : 10;
}

void DisplayHost::Progress(int percent, const char* message) { device_->ReportProgress(percent, message); }

Graph::Device::Font* DisplayHost::Font() { return device_->LookupFont(name_.c_str(), size_, 0); }

void DisplayHost::MeasureText(const char* text, int* width, int* height, int, int) {
  // Measures in black with the current font; each size is rounded to the nearest whole number by
  // adding 0.5 before truncating, so 12.5 becomes 13.
  Graph::Device::Text* t = device_->LookupText(text, Font(), device_->LookupColor("black"), nullptr);
  *width = static_cast<int>(device_->TextWidth(t) + 0.5);
  *height = static_cast<int>(device_->TextHeight(t) + 0.5);
}

// ---- options

const char* GraphOptions::Parse(const char* text) {
  // Errors are returned as pointers into this static text, which stays valid only until the next
  // failing Parse of any options object.
  static std::string error;
  if (!text) return nullptr;
  const std::string s = text;
  size_t i = 0;
  // Items are separated by ';' and read as name=value; each is applied through Set without redraw
  // as soon as it parses, so the items before a bad one stay applied; for example "sc=12; lay =
  // hor" gives the pairs ("sc", "12") and ("lay", "hor"), and each is completed to its one
  // matching full name and value.
  for (;;) {
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i >= s.size()) return nullptr;
    size_t end = s.find(';', i);
    if (end == std::string::npos) end = s.size();
    const std::string item = trimRight(s.substr(i, end - i));
    const size_t equals = item.find('=');
    // Without '=', substr(0, npos) takes the whole item as the name and the value is empty, which
    // is then reported as a missing value.
    const std::string name = trimRight(item.substr(0, equals));
    const std::string value = equals == std::string::npos ? std::string() : trimLeft(item.substr(equals + 1));
    const char* option = uniquePrefix(Names(), name, "option", error);
    if (!option) return error.c_str();
    // Copied because the later Values call may rebuild the arrays that option and chosen point
    // into.
    const std::string fullName = option;
    if (value.empty()) {
      error = "no value for option: " + name;
      return error.c_str();
    }
    const char* chosen = uniquePrefix(Values(fullName.c_str()), value, "value", error);
    if (!chosen) return error.c_str();
    const std::string fullValue = chosen;
    Set(fullName.c_str(), fullValue.c_str(), 0);
    // Steps past the ';'; after the last item end equals the size, and the next pass returns null
    // for success.
    i = end < s.size() ? end + 1 : end;
  }
}

// Replaces either the names or the values slot and returns a null-terminated array of pointers
// into it; it stays valid until the next Hand for the same slot, so a Values result survives a
// Names call and the reverse.
const char* const* ListedOptions::Hand(std::vector<std::string> texts, bool values) {
  std::vector<std::string>& store = values ? values_ : names_;
  std::vector<const char*>& pointers = values ? valuePtrs_ : namePtrs_;
  store = std::move(texts);
  pointers.clear();
  for (const std::string& text : store) pointers.push_back(text.c_str());
  pointers.push_back(nullptr);
  return pointers.data();
}

// These four forward to target(); with no target, the getters answer null and Set does nothing.
const char* DisplayOptions::Get(const char* name) { return target() ? target()->Get(name) : nullptr; }

void DisplayOptions::Set(const char* name, const char* value, int redraw) {
  if (GraphOptions* options = target()) options->Set(name, value, redraw);
}

const char* const* DisplayOptions::Names() { return target() ? target()->Names() : nullptr; }

const char* const* DisplayOptions::Values(const char* name) { return target() ? target()->Values(name) : nullptr; }

const char* OptionListOptions::Get(const char* name) {
  // The option's current value, or null when optionLookup finds none.
  const Option* option = optionLookup(List(), name);
  return option ? option->currentValue() : nullptr;
}

// Each call copies the list's texts into ListedOptions storage, replacing the previous names or
// values array.
const char* const* OptionListOptions::Names() { return Hand(optionListNames(List(), 0), false); }

const char* const* OptionListOptions::Values(const char* name) { return Hand(optionValues(List(), name), true); }

const ::OptionList* ViewDisplayOptions::List() const {
  return display_->diagram() ? display_->diagram()->options.get() : nullptr;
}

void ViewDisplayOptions::Set(const char* name, const char* value, int redraw) {
  // Records diagOptionSet's effect as a pending relayout or reload for the next Draw; with redraw,
  // a refresh is requested without rebuilding regions.
  const int effect = diagOptionSet(display_->diagram(), name, value);
  if (effect == OPTION_RELAYOUT) display_->relayoutPending = true;
  else if (effect == OPTION_RELOAD) display_->reloadPending = true;
  if (redraw) display_->RequestRefresh(false);
}

ViewTitleOptions::ViewTitleOptions(std::unique_ptr<::OptionList> options) : options_(std::move(options)) {}

ViewTitleOptions::~ViewTitleOptions() = default;

// ---- displays

GraphDisplay::GraphDisplay(Graph::Device* device) : device_(device) { liveDisplays().push_back(this); }

GraphDisplay::~GraphDisplay() { liveDisplays().remove(this); }

// The scale is stored and passed on to the device when there is one.
void GraphDisplay::SetScale(int percent) {
  scale_ = percent;
  if (device_) device_->SetScale(percent);
}

void GraphDisplay::Redraw() {
  bool& running = redrawRunning();
  if (running) return;
  running = true;
  Draw();
  running = false;
}

// For a view, Invalidate marks the filters as changed and forces a reload plus a region rebuild.
void GraphDisplay::RedrawAll() {
  auto& displays = liveDisplays();
  for (auto it = displays.begin(); it != displays.end();) {
    GraphDisplay* display = *it;
    ++it;  // the display may leave the list during its call
    display->Invalidate();
  }
}

int GraphDisplay::LiveCount() { return static_cast<int>(liveDisplays().size()); }

std::unique_ptr<GraphOptions> GraphDisplay::NewOptions() { return std::make_unique<DisplayOptions>(this); }

// For example, 0 gives the empty text, 1 gives "1 entity filtered from view" and 3 gives "3
// entities filtered from view".
std::string graphFilteredStatus(int filtered) {
  if (filtered == 0) return "";
  if (filtered == 1) return "1 entity filtered from view";
  return std::to_string(filtered) + " entities filtered from view";
}

// A diagram is made only when the named view starts at the entity; a new display asks for a full
// reload and new regions on its first Draw, sets its Scale option to 12pt and clears the device's
// regions.
ViewDisplay::ViewDisplay(const char* name, KdbEntity* entity, Graph::Device* device) : GraphDisplay(device) {
  View* view = viewStartEntity(viewLookup(name), entity);
  if (view) diagram_ = diagNew(view, entity, nullptr, std::make_unique<DisplayHost>(device), 0);
  reloadPending = true;
  rebuildRegions = true;
  diagOptionSet(diagram_, "Scale", "12pt");
  device->SetRegions(nullptr);
}

// Wraps an existing diagram; the destructor destroys it, so this display owns it.
ViewDisplay::ViewDisplay(Diagram* diagram, Graph::Device* device) : GraphDisplay(device), diagram_(diagram) {}

ViewDisplay::~ViewDisplay() { diagDestroy(diagram_); }

void ViewDisplay::SetScale(int percent) {
  // A scale change needs a new layout, which the next Draw performs.
  relayoutPending = true;
  GraphDisplay::SetScale(percent);
}

void ViewDisplay::Abort() {
  // While loading or laying out, the abort goes to the diagram layer; while drawing, it sets the
  // flag that IsAborted reports and that Draw clears when it finishes; in every phase the device's
  // regions are dropped.
  if (phase_ == PHASE_LOADING || phase_ == PHASE_LAYOUT) diagAbort(diagram_);
  else if (phase_ == PHASE_DRAWING) aborted = true;
  Device()->SetRegions(nullptr);
}

int ViewDisplay::IsAborted() {
  if (phase_ == PHASE_LOADING || phase_ == PHASE_LAYOUT) return diagIsAborted(diagram_);
  if (phase_ == PHASE_DRAWING) return aborted ? 1 : 0;
  return 0;
}

GraphDisplay* ViewDisplay::CloneOnDevice(Graph::Device* device) {
  // The copy gets a new host on the other device, and the new display owns it.
  Diagram* copy = diagCopy(diagram_, std::make_unique<DisplayHost>(device), 0);
  return new ViewDisplay(copy, device);
}

void ViewDisplay::Draw() {
  // Returns early with no diagram, while a menu action has busy set, or once the diagram is
  // aborted; a pending reload runs first and also clears a pending relayout, and filtersChanged
  // tells diagReload whether the filters changed.
  if (!diagram_ || busy || diagIsAborted(diagram_)) return;
  if (reloadPending) {
    phase_ = PHASE_LOADING;
    diagReload(diagram_, filtersChanged ? 1 : 0);
    reloadPending = relayoutPending = filtersChanged = false;
    rebuildRegions = true;
    phase_ = PHASE_IDLE;
  } else if (relayoutPending) {
    phase_ = PHASE_LAYOUT;
    diagLayout(diagram_);
    relayoutPending = false;
    rebuildRegions = true;
    phase_ = PHASE_IDLE;
  }
  // An abort during loading or layout stops here, so nothing is drawn and End is not called.
  if (diagIsAborted(diagram_)) return;
  Graph::Device* device = Device();
  // Only an interactive device reacts to regions.
  std::unique_ptr<Graph::HitRegionList> regions;
  // Regions are built only when asked for and the device is interactive; otherwise the draw
  // functions get a null list.
  if (rebuildRegions && device->IsInteractive()) regions = std::make_unique<Graph::HitRegionList>(device);
  int width = 0, height = 0;
  diagSize(diagram_, &width, &height);
  phase_ = PHASE_DRAWING;
  // Only declaration and tree diagrams are drawn; any other kind still gets End and the status
  // text.
  if (diagram_->kind == VIEW_DECL) drawDeclDiagram(this, device, regions.get(), width, height);
  else if (diagram_->kind == VIEW_TREE) drawTreeDiagram(this, device, regions.get(), width, height);
  // The background region is added last; on a non-interactive device rebuildRegions stays set.
  if (regions) {
    drawAddBackgroundRegion(this, regions.get(), width, height);
    device->SetRegions(std::move(regions));
    rebuildRegions = false;
  }
  device->End();
  device->Status(graphFilteredStatus(diagFilteredCount(diagram_)).c_str());
  phase_ = PHASE_IDLE;
  // The abort flag is cleared, so the next Draw starts fresh.
  aborted = false;
}

void ViewDisplay::Invalidate() {
  filtersChanged = true;
  reloadPending = true;
  RequestRefresh(true);
}

void ViewDisplay::RequestRefresh(bool rebuild) {
  // Clears the busy flag set by the open-all and close-all commands, so the Draw this refresh
  // triggers can run.
  busy = false;
  if (rebuild) rebuildRegions = true;
  Device()->Refresh();
}

void ViewDisplay::MenuCommand(int command) {
  // Commands act on menuNode and menuEntity as they stand; commands that need a tree or node
  // return when there is none.
  TreeDiag* tree = treeOf(diagram_);
  Graph::Device* device = Device();
  auto criterionText = [this](int criterion) { return GraphicFilterList::CriterionText(menuEntity, criterion); };
  switch (command) {
    case CMD_CLOSE_ALL:
    case CMD_OPEN_ALL: {
      if (!tree || !tree->root) return;
      // busy blocks Draw while the tree is rewritten; the RequestRefresh below clears it.
      busy = true;
      phase_ = PHASE_LAYOUT;
      if (command == CMD_OPEN_ALL) {
        tree_expandCollapse(tree, menuNode, TREE_EXPANDED, 1);
      } else {
        // Closing all collapses every node but the root, resets lastLevel to -1 and lays the tree
        // out directly.
        for (const auto& node : tree->nodes)
          if (node.get() != tree->root) tree_setState(tree, node.get(), TREE_COLLAPSED);
        tree->lastLevel = -1;
        tree_diagLayout(tree, 0);
      }
      phase_ = PHASE_IDLE;
      RequestRefresh(true);
      break;
    }
    case CMD_CLOSE_NODE:
    case CMD_OPEN_NODE:
      if (!tree || !menuNode) return;
      tree_expandCollapse(tree, menuNode, command == CMD_OPEN_NODE ? TREE_EXPANDED : TREE_COLLAPSED, 0);
      RequestRefresh(true);
      break;
    case CMD_DISABLE_FILTERS:
    case CMD_ENABLE_FILTERS:
      // Enabling or disabling filters requests no refresh here.
      DisplayGraphicFilterList().Enable(command == CMD_ENABLE_FILTERS ? 1 : 0);
      break;
    case CMD_EDIT_FILTERS:
      device->EditGraphicFilter(0, nullptr);
      break;
    // Each filter command opens the device's filter editor with its filter kind and the menu
    // entity's text for the matching criterion.
    case CMD_FILTER_FILE: device->EditGraphicFilter(FILTER_BY_DEFINITION_FILE, criterionText(2)); break;
    case CMD_FILTER_NAME: device->EditGraphicFilter(FILTER_BY_LONG_NAME, criterionText(1)); break;
    case CMD_FILTER_TYPE: device->EditGraphicFilter(FILTER_BY_TYPE_TEXT, criterionText(3)); break;
    case CMD_HIGHLIGHT:
      if (!tree || !menuNode) return;
      tree_highlight(tree, menuNode);
      RequestRefresh(false);
      break;
    case CMD_SELECT:
      // The entity is always activated; the tree selection changes only when there is a tree and a
      // node.
      device->ActivateEntity(menuEntity);
      if (tree && menuNode) {
        tree_select(tree, menuNode);
        RequestRefresh(false);
      }
      break;
    default:
      break;
  }
}

// ---- the catalogue

GraphCatalog::GraphCatalog(KdbEntity* entity) : entity_(entity) {
  // The script-defined graphs first (device drawings, then graphviz graphs),
  // then the configured views that start at the entity: a name met twice
  // keeps its first kind.
  for (const ScriptGraphKind& kind : graphScriptKinds()) {
    // A kind installed without a names function adds no graphs.
    const char* const* names = kind.names ? kind.names(entity) : nullptr;
    for (; names && *names; ++names) AddName(*names, kind.kind);
  }
  const char* const* titles = nullptr;
  int count = 0;
  viewListGetNameStrs(&titles, nullptr, &count);
  std::vector<std::string> starting;
  for (int i = 0; i < count; ++i) {
    View* view = viewStartEntity(viewLookup(titles[i]), entity);
    if (!view) continue;
    // Only views that viewRelationRules reports as starting at the entity are offered.
    int starts = 0, hasContent = 0;
    viewRelationRules(view, entity, &starts, &hasContent);
    if (starts) starting.push_back(titles[i]);
  }
  for (const std::string& title : starting) AddName(title.c_str(), GRAPH_VIEW);
  // names_ points into owned_, so owned_ must not change after this; kinds_ gets a trailing 0 that
  // lines up with the null ending names_.
  for (const std::string& name : owned_) names_.push_back(name.c_str());
  names_.push_back(nullptr);
  kinds_.push_back(0);
}

void GraphCatalog::AddName(const char* name, int kind) {
  // owned_ stays sorted by icompare, with kinds_ holding each kind at the same index; for example,
  // adding "Calls" to {"Butterfly", "Declaration"} inserts at index 1 in both.
  auto at = std::lower_bound(owned_.begin(), owned_.end(), std::string(name),
                             [](const std::string& a, const std::string& b) { return icompare(a, b) < 0; });
  if (at != owned_.end() && icompare(*at, name) == 0) return;  // the first kind stays
  kinds_.insert(kinds_.begin() + (at - owned_.begin()), kind);
  owned_.insert(at, name);
}

int GraphCatalog::Kind(const char* name) const {
  // Linear search; a null or unlisted name gives 0.
  if (!name) return 0;
  for (size_t i = 0; i < owned_.size(); ++i)
    if (icompare(owned_[i], name) == 0) return kinds_[i];
  return 0;
}

GraphDisplay* GraphCatalog::CreateDisplay(const char* name, Graph::Device* device) {
  // The device is taken: it goes to the new display, or it is deleted here and null is returned
  // when no kind can make one.
  const int kind = Kind(name);
  if (kind == GRAPH_VIEW) return new ViewDisplay(name, entity_, device);
  for (const ScriptGraphKind& script : graphScriptKinds())
    if (script.kind == kind && script.create) return script.create(device, name, entity_);
  delete device;
  return nullptr;
}

int graphListAllNames(const char* const** names, GraphOptions* const** options) {
  // The static arrays are rebuilt on each call, so the next call invalidates the names and
  // destroys the options objects handed out before.
  static std::vector<std::string> titles;
  static std::vector<std::unique_ptr<ViewTitleOptions>> owned;
  static std::vector<const char*> namePtrs;
  static std::vector<GraphOptions*> optionPtrs;
  titles.clear();
  owned.clear();
  const char* const* all = nullptr;
  int count = 0;
  viewListGetNameStrs(&all, nullptr, &count);
  std::vector<std::pair<std::string, std::unique_ptr<ViewTitleOptions>>> entries;
  for (int i = 0; i < count; ++i)
    entries.emplace_back(all[i], std::make_unique<ViewTitleOptions>(viewlogOptions(viewLookup(all[i]))));
  // The stable sort keeps the order in which views were listed among titles that icompare finds
  // equal, so the first one keeps its options and later duplicates are dropped.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return icompare(a.first, b.first) < 0; });
  for (auto& [title, opts] : entries) {
    if (!titles.empty() && icompare(titles.back(), title) == 0) continue;
    titles.push_back(title);
    owned.push_back(std::move(opts));
  }
  namePtrs.clear();
  optionPtrs.clear();
  for (size_t i = 0; i < titles.size(); ++i) {
    namePtrs.push_back(titles[i].c_str());
    optionPtrs.push_back(owned[i].get());
  }
  // Both arrays end in null; the count returned excludes that terminator.
  namePtrs.push_back(nullptr);
  optionPtrs.push_back(nullptr);
  if (names) *names = namePtrs.data();
  if (options) *options = optionPtrs.data();
  return static_cast<int>(titles.size());
}
