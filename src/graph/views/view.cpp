// The view library.
#include "graph/views/view.h"

#include <algorithm>
#include <map>
#include <set>

#include "graph/diagrams/dg.h"
#include "graph/graph_text.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "util/containers/ls.h"

using graph_text::iequals;

namespace {

// Keys compare without case, so titles differing only in case share one entry, and iteration
// follows case-insensitive order.
std::map<std::string, std::unique_ptr<Viewlog>, graph_text::iless>& table() {
  static std::map<std::string, std::unique_ptr<Viewlog>, graph_text::iless> views;
  return views;
}

// The reference kinds of virtual calls, and of the overrides that lead to
// the entities a member overrides.
constexpr const char* kVirtualCallby = "ada dispatch callby,c virtual callby,java callby ~nondynamic";
constexpr const char* kOverrides = "override,overrides";

// Merges every given kind into one list and asks whether the entity has any reference of those
// kinds.
bool hasAnyReference(KdbEntity* entity, const std::vector<int>& kinds) {
  if (kinds.empty()) return false;  // a filter that names no kind selects nothing
  KdbKindList* list = nullptr;
  for (int id : kinds) kdbKindList(id, &list);
  return kdbEntityHasReference(entity, list) != 0;
}

// A missing start list counts as found. Otherwise it walks depth-first along the skip relations
// and entities, visiting each entity once. It is true as soon as an entity it reaches has a
// reference of a start kind, and empty skip lists find nothing.
bool skipSearch(KdbEntity* entity, const std::optional<std::vector<int>>& start, const std::vector<int>& skipRelation,
                const std::vector<int>& skipEntity) {
  if (!start) return true;
  if (skipRelation.empty() || skipEntity.empty()) return false;
  std::set<KdbEntity*> seen{entity};
  std::vector<KdbEntity*> work{entity};
  while (!work.empty()) {
    KdbEntity* from = work.back();
    work.pop_back();
    for (const dgRelation& relation : dgRelationList(from, &skipRelation, &skipEntity)) {
      if (!seen.insert(relation.to).second) continue;
      if (hasAnyReference(relation.to, *start)) return true;
      work.push_back(relation.to);
    }
  }
  return false;
}

// Walks breadth-first along override references, visiting each entity once. It is true when the
// entity, or one reached that way, has a virtual call-by reference.
bool virtualCallbySearch(KdbEntity* entity) {
  std::set<KdbEntity*> seen{entity};
  std::vector<KdbEntity*> work{entity};
  for (size_t i = 0; i < work.size(); ++i) {
    if (kdbEntityReferenceCount(work[i], kVirtualCallby) > 0) return true;
    KdbReference** refs = nullptr;
    kdbEntityReferences(work[i], kOverrides, nullptr, 0, &refs);
    for (KdbReference** r = refs; r && *r; ++r)
      if (KdbEntity* next = kdbReferenceEntity(*r); next && seen.insert(next).second) work.push_back(next);
    kdbListReferenceFree(refs);
  }
  return false;
}

// The arrays handed out by viewListGetNameStrs. The titles point into the table's own strings.
std::vector<const char*> gTitles;
std::vector<int> gFlags;

}  // namespace

// A view without a parent joins the views of its title, which are created on first use, and keeps
// the kind and options. A subview keeps only name, parent and condition, so its kind and options
// are dropped. The table or the parent owns the returned view.
View* viewConfigAdd(View* parent, int kind, const char* title, std::unique_ptr<OptionList> options,
                    const OptionValue* condition) {
  auto view = std::make_unique<View>();
  View* added = view.get();
  if (!parent) {
    const std::string key = title ? title : "";
    std::unique_ptr<Viewlog>& slot = table()[key];
    if (!slot) {
      slot = std::make_unique<Viewlog>();
      slot->title = key;
    }
    view->viewlog = slot.get();
    view->kind = kind;
    view->options = std::move(options);
    slot->views.push_back(std::move(view));
  } else {
    if (title) view->name = title;
    view->parent = parent;
    if (condition) view->condition = *condition;
    parent->subviews.push_back(std::move(view));
  }
  prop_contextLink(parent, added);
  return added;
}

Ls* viewListAll() {
  Ls* list = lsNew();
  for (auto& [title, viewlog] : table()) lsInsert(list, LS_LAST, viewlog.get());
  return list;
}

const char* viewName(const Viewlog* viewlog) { return viewlog ? viewlog->title.c_str() : nullptr; }

// When the table is empty the outputs are left untouched. The count excludes the null that ends
// the titles.
void viewListGetNameStrs(const char* const** titles, const int** flags, int* count) {
  if (table().empty()) return;
  gTitles.clear();
  gFlags.clear();
  for (auto& [title, viewlog] : table()) {
    gTitles.push_back(viewlog->title.c_str());
    gFlags.push_back(viewlogMainView(viewlog.get()) ? 1 : 0);
  }
  gTitles.push_back(nullptr);
  if (titles) *titles = gTitles.data();
  if (flags) *flags = gFlags.data();
  if (count) *count = static_cast<int>(gFlags.size());
}

Viewlog* viewLookup(const char* title) {
  if (!title) return nullptr;
  auto it = table().find(std::string_view(title));
  return it == table().end() ? nullptr : it->second.get();
}

// The first view of the title that is not an alias.
View* viewlogMainView(const Viewlog* viewlog) {
  if (!viewlog) return nullptr;
  for (const auto& view : viewlog->views)
    if (view->kind != VIEW_ALIAS) return view.get();
  return nullptr;
}

int viewKind(const View* view) { return view ? view->kind : 0; }

OptionList* viewOptionList(const View* view) { return view ? view->options.get() : nullptr; }

View* viewParent(const View* view, View** parent) {
  View* result = view ? view->parent : nullptr;
  if (parent) *parent = result;
  return result;
}

// A top-level view answers its title and a subview its own name, or null.
const char* viewLibraryName(const View* view) {
  if (!view) return nullptr;
  if (view->viewlog) return view->viewlog->title.c_str();
  return view->name ? view->name->c_str() : nullptr;
}

// Names match without case, and two null names count as equal. The first such subview whose
// condition holds for the options wins.
View* viewSubviewLookup(const View* view, const char* name, const OptionList* options) {
  if (!view) return nullptr;
  for (const auto& sub : view->subviews) {
    const bool sameName = (!name && !sub->name) || (name && sub->name && iequals(*sub->name, name));
    if (!sameName) continue;
    // Hidden options count for subview conditions.
    if (!sub->condition || optionValueHolds(&*sub->condition, options, 1)) return sub.get();
  }
  return nullptr;
}

// When several views define one name, the first view's option is kept because emplace does not
// overwrite. The copies come out sorted by name without case.
std::unique_ptr<OptionList> viewlogOptions(const Viewlog* viewlog) {
  auto result = std::make_unique<OptionList>();
  if (!viewlog) return result;
  std::map<std::string, const Option*, graph_text::iless> byName;
  for (const auto& view : viewlog->views)
    if (view->options)
      for (const auto& option : view->options->options) byName.emplace(option->name, option.get());
  for (const auto& [name, option] : byName) result->options.push_back(std::make_unique<Option>(*option));
  return result;
}

// With no entity this is the first view. Otherwise it is the first view whose StartEntity kinds
// include the entity's kind, and null when none does.
View* viewStartEntity(const Viewlog* viewlog, KdbEntity* entity) {
  if (!viewlog) return nullptr;
  if (!entity) return viewlog->views.empty() ? nullptr : viewlog->views.front().get();
  const int kind = kdbEntityKind(entity);
  for (const auto& view : viewlog->views) {
    const std::optional<std::vector<int>> kinds = propKinds(view.get(), 0, "StartEntity", nullptr);
    if (kinds && kindListHas(kind, &*kinds)) return view.get();
  }
  return nullptr;
}

void viewRelationRules(View* view, KdbEntity* entity, int* starts, int* hasContent) {
  int startsValue = 0, content = 0;
  if (view && view->kind == VIEW_ALIAS) {
    KdbEntity* related = nullptr;
    View* target = dgLoadViewEntities(view, entity, view->options.get(), &related);
    // An alias with no related entity leaves no view, so both answers are 0.
    view = related ? target : nullptr;
    entity = related;
  }
  if (view) {
    const std::optional<std::vector<int>> start = propKinds(view, 0, "StartEntity", nullptr);
    const std::optional<std::vector<int>> relation = propKinds(view, 0, "StartRelation", nullptr);
    if (start && kindListHas(kdbEntityKind(entity), &*start)) {
      startsValue = 1;
      // Without a StartRelation every starting entity has content. Otherwise the entity itself
      // must have such a reference, or the skip search or the virtual call-by search must succeed.
      content = !relation || hasAnyReference(entity, *relation);
      if (!content) {
        const std::optional<std::vector<int>> skipEntity = propKinds(view, 0, "SkipEntity", nullptr);
        const std::optional<std::vector<int>> skipRelation = propKinds(view, 0, "SkipRelation", nullptr);
        if (skipEntity && skipRelation) content = skipSearch(entity, relation, *skipRelation, *skipEntity);
      }
      if (!content && propInt(view, 0, "VirtualCallby", nullptr) == 1) content = virtualCallbySearch(entity);
    }
  }
  if (starts) *starts = startsValue;
  if (hasContent) *hasContent = content;
}

// Destroys every view and viewlog and empties the handed-out arrays, so pointers from earlier
// calls are no longer valid.
void viewTableReset() {
  table().clear();
  gTitles.clear();
  gFlags.clear();
}
