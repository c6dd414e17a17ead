// Diagrams: the process-wide diagram list, the operations that dispatch on
// the view kind, the resolution of Alias diagrams, and the host's progress
// counters.
#include <algorithm>

#include "graph/diagrams/decl.h"
#include "graph/diagrams/dg.h"
#include "graph/diagrams/diagram.h"
#include "graph/diagrams/tree.h"
#include "graph/views/view.h"
#include "graph/views/viewprop.h"

namespace {

// Every diagram, in creation order.
std::vector<std::unique_ptr<Diagram>>& diagrams() {
  // A function-local static, so the list is built on first use and is not subject to static
  // initialisation order across files.
  static std::vector<std::unique_ptr<Diagram>> list;
  return list;
}

Diagram* append(std::unique_ptr<Diagram> diagram) {
  // The list keeps ownership. The returned pointer stays valid until take removes the diagram, or
  // until diagDestroyAll runs.
  diagrams().push_back(std::move(diagram));
  return diagrams().back().get();
}

std::unique_ptr<Diagram> take(Diagram* diagram) {
  auto& list = diagrams();
  // Linear search by address. A pointer that is not in the list gives null, which is how
  // diagDestroy ignores pointers that are not live diagrams.
  auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Diagram>& d) { return d.get() == diagram; });
  if (it == list.end()) return nullptr;
  // Moving the owner out before erasing keeps the diagram alive for the caller. When the caller
  // discards the result, the diagram and its host, options and data are destroyed.
  std::unique_ptr<Diagram> taken = std::move(*it);
  list.erase(it);
  return taken;
}

// Gives a new diagram its kind data (List views keep none) and, with load,
// loads and lays it out. The data is attached before it loads so that the
// host can abort the load through the diagram.
void attachKindData(Diagram* diagram, int load) {
  // Other kinds get no data, so data stays null and every diag* operation on such a diagram does
  // nothing or returns zero.
  if (diagram->kind == VIEW_TREE) tree_diagNew(diagram);
  else if (diagram->kind == VIEW_DECL) decl_diagNew(diagram);
  // keepCollapsed is 0 because a new diagram has no earlier collapsed state to keep.
  if (load && diagram->data) diagram->data->reload(0);
}

}  // namespace

// ---- hosts

void DiagramHost::SetMessage(const char* text) {
  // A null text clears the message, so message() returns null again.
  if (text) message_ = text;
  else message_.reset();
}

void DiagramHost::SetTotal(int n) {
  // The total is at least 1, so the percent division is always defined.
  if (n < 1) n = 1;
  total_ = n;
  count_ = 0;
  // Progress is reported every hundredth of the total, with the step kept within 1..100. For
  // example, n = 250 gives step 2, and n = 50000 gives step 100.
  step_ = std::clamp(n / 100, 1, 100);
}

void DiagramHost::SetStep(int n) {
  // A zero total makes Step report percent -1. An n of 0 never reports, because Step requires
  // step_ > 0.
  total_ = 0;
  count_ = 0;
  step_ = n;
}

void DiagramHost::Step() {
  if (step_ == -1) return;
  ++count_;
  int percent = -1;
  if (total_ != 0) {
    // Counting past the total raises the total, so the percent never exceeds 100.
    if (count_ > total_) total_ = count_;
    percent = static_cast<int>(static_cast<double>(count_) / total_ * 100.0);
  }
  if (step_ > 0 && count_ % step_ == 0) Progress(percent, message());
}

// ---- diagrams

Diagram* diagNew(View* view, KdbEntity* entity, const OptionList* options, std::unique_ptr<DiagramHost> host,
                 int load) {
  auto record = std::make_unique<Diagram>();
  record->view = view;
  record->kind = viewKind(view);
  record->entity = entity;
  record->host = std::move(host);
  // The diagram's options are a copy, so later option changes on the diagram leave the caller's
  // list and the view's list unchanged.
  record->options = optionListDuplicate(options ? options : viewOptionList(view));
  Diagram* diagram = append(std::move(record));
  // The alias record is appended first and then destroyed inside diag_aliasNew, so the list ends
  // up holding only the resolved diagram.
  if (diagram->kind == VIEW_ALIAS) return diag_aliasNew(diagram, load, options);
  attachKindData(diagram, load);
  return diagram;
}

Diagram* diag_aliasNew(Diagram* alias, int load, const OptionList* options) {
  KdbEntity* related = nullptr;
  // The given options take precedence; otherwise the alias's own copy decides which entity and
  // view the alias resolves to.
  View* view = dgLoadViewEntities(alias->view, alias->entity, options ? options : alias->options.get(), &related);
  std::unique_ptr<DiagramHost> host;
  // The host moves on only when the alias resolves. Otherwise it is destroyed together with the
  // alias.
  if (view) host = std::move(alias->host);
  // The alias's view and entity have already been read, because the alias record is freed here.
  diagDestroy(alias);
  // The original options pointer is passed on, so with none given, the new diagram copies the
  // resolved view's options. A resolved view that is itself an Alias is resolved again by diagNew.
  return view ? diagNew(view, related, options, std::move(host), load) : nullptr;
}

Diagram* diagCopy(Diagram* diagram, std::unique_ptr<DiagramHost> host, int load) {
  if (!diagram) return nullptr;
  auto record = std::make_unique<Diagram>();
  record->view = diagram->view;
  record->kind = diagram->kind;
  record->entity = diagram->entity;
  record->options = optionListDuplicate(diagram->options.get());
  record->host = std::move(host);
  Diagram* copy = append(std::move(record));
  // Kind data comes only through copyInto; a source without data gives a copy without data.
  if (diagram->data) diagram->data->copyInto(copy, load);
  return copy;
}

void diagDestroy(Diagram* diagram) { take(diagram); }

void diagDestroyAll() {
  // Destroyed one by one, newest first, so that a diagram's kind data never
  // outlives the diagrams made before it.
  auto& list = diagrams();
  while (!list.empty()) list.pop_back();
}

int diagCount() { return static_cast<int>(diagrams().size()); }

void diagLayout(Diagram* diagram) {
  if (diagram && diagram->data) diagram->data->layout();
}

void diagReload(Diagram* diagram, int keepCollapsed) {
  if (diagram && diagram->data) diagram->data->reload(keepCollapsed);
}

void diagAbort(Diagram* diagram) {
  if (diagram && diagram->data) diagram->data->abort();
}

// A null diagram, or one without kind data, counts as not aborted.
int diagIsAborted(const Diagram* diagram) { return diagram && diagram->data ? diagram->data->isAborted() : 0; }

void diagSize(const Diagram* diagram, int* width, int* height) {
  // Outputs are zeroed first, so a diagram without data reports a 0 by 0 size.
  int w = 0, h = 0;
  if (diagram && diagram->data) diagram->data->size(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

int diagFilteredCount(const Diagram* diagram) {
  return diagram && diagram->data ? diagram->data->filteredCount() : 0;
}

void diagPropertyGet(const Diagram* diagram, const char* name, PropValue* value) {
  if (diagram) propLookup(diagram->view, 0, name, diagram->options.get(), value);
}

int diagOptionEffect(const Diagram* diagram, const char* name) {
  const Option* option = diagram ? optionLookup(diagram->options.get(), name) : nullptr;
  return option ? option->effect : 0;
}

int diagOptionSet(Diagram* diagram, const char* name, const char* value) {
  if (!diagram || !diagram->options) return 1;
  Option* option = nullptr;
  // Null name and value become empty strings. The option's effect is read only after a successful
  // set, since option may be unset otherwise.
  if (!optionListSetValue(diagram->options.get(), OptionValue{name ? name : "", value ? value : ""}, &option)) return 0;
  return option->effect;
}

std::vector<std::string> diagOptionNames(const Diagram* diagram, int includeScale) {
  // A null diagram passes a null list, which these functions read as no options.
  return optionListNames(diagram ? diagram->options.get() : nullptr, includeScale);
}

std::vector<std::string> diagOptionValues(const Diagram* diagram, const char* name) {
  return optionValues(diagram ? diagram->options.get() : nullptr, name);
}
