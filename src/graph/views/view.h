// The view library: every view and subview of the view definition files,
// by title. A title may have views from several language files; a view may
// hold subviews that refine it under option conditions. The table is emptied
// at every database open and filled again from the files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/diagrams/diagram.h"

struct KdbEntity;
struct Ls;
struct Viewlog;

struct View {
  std::optional<std::string> name;   // a subview's name; none for a view
  Viewlog* viewlog = nullptr;        // the title of a view; null for a subview
  View* parent = nullptr;            // null for a view
  int kind = 0;                      // ViewKind; 0 for a subview
  std::vector<std::unique_ptr<View>> subviews;
  std::unique_ptr<OptionList> options;    // a view's own options; null for a subview
  std::optional<OptionValue> condition;   // a subview's option condition
};

struct Viewlog {
  std::string title;
  std::vector<std::unique_ptr<View>> views;  // in the order the files defined them
};

// Adds a view (no parent: under the title, created on first use) or a
// subview (under the parent, with the name and condition), and links its
// property context. Never refuses.
View* viewConfigAdd(View* parent, int kind, const char* title, std::unique_ptr<OptionList> options,
                    const OptionValue* condition);
// A new plain list of every Viewlog in title order; the caller destroys the
// list, not the items.
Ls* viewListAll();
const char* viewName(const Viewlog* viewlog);
// The titles in order and, per title, 1 when it has a view that is not an
// Alias. The arrays belong to the library until the next call.
void viewListGetNameStrs(const char* const** titles, const int** flags, int* count);
Viewlog* viewLookup(const char* title);
View* viewlogMainView(const Viewlog* viewlog);
int viewKind(const View* view);
OptionList* viewOptionList(const View* view);
View* viewParent(const View* view, View** parent = nullptr);
const char* viewLibraryName(const View* view);
// The first subview of that name (two missing names are equal) whose option
// condition holds in the options.
View* viewSubviewLookup(const View* view, const char* name, const OptionList* options);
// A copy of every option of every view of the title, one per name, sorted.
std::unique_ptr<OptionList> viewlogOptions(const Viewlog* viewlog);
// The first view of the title whose StartEntity kinds hold the entity's
// kind; with no entity the first view.
View* viewStartEntity(const Viewlog* viewlog, KdbEntity* entity);
// Whether the view starts at the entity and whether it would show anything.
void viewRelationRules(View* view, KdbEntity* entity, int* starts, int* hasContent);
void viewTableReset();
