// What the tree and declaration diagrams share: the filter action asked for
// each entity, relation lists under defined kind filters, and node labels
// made from the view's Name properties.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graph/diagrams/dg.h"
#include "graph/diagrams/diagram.h"

struct KdbEntity;
struct OptionList;
struct View;

// What the graphic filters want done with a node of the entity: 0 nothing,
// 1 hide the node, 2 hide the nodes below it, 3 show it collapsed.
enum FilterAction : int { FILTER_NONE = 0, FILTER_HIDE_NODE = 1, FILTER_HIDE_SUB_NODES = 2, FILTER_COLLAPSE = 3 };
int diagFilterAction(KdbEntity* entity);

// A kind filter read from a view: nullopt when the property is not defined
// (every kind); a defined filter may name no kind at all.
using KindFilter = std::optional<std::vector<int>>;

// `base` less the kinds of the properties `excludeList` names or, when it
// names none, less `exclude` ("Entity", "ExcludeEntityList", "ExcludeEntity").
KindFilter diagKindsExcluding(const View* view, const OptionList* options, const char* base);

// The entity's relations under the two filters, one per related entity. A
// defined filter that names no kind selects nothing (the database would
// read an empty kind list as every kind).
std::vector<dgRelation> diagRelations(KdbEntity* entity, const KindFilter& relationKinds,
                                      const KindFilter& entityKinds);

// The Name properties that limit and break labels.
struct NameRules {
  int length = 0;
  int maxLength = 0;
  int policy = 0;
  int tolerance = 0;
  std::string wrapChars;
};
NameRules diagNameRules(const View* view, const OptionList* options);

// The property `property` for the entity's kind expanded for the entity and
// formatted by the rules; with `withFilename` the kind's Filename property,
// expanded for the declaring file, is appended when it is not empty.
std::string diagNodeLabel(const View* view, const OptionList* options, KdbEntity* entity, const NameRules& rules,
                          bool withFilename);

// The text the host measured.
struct TextExtent {
  int width = 0;
  int height = 0;
};

// Integer rectangle; y grows downwards.
struct DiagBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int width() const { return x2 - x1; }
  int height() const { return y2 - y1; }
};

// What the tree and declaration diagrams both keep: the diagram they belong
// to, the laid-out extent, the count of filtered nodes and the abort flag
// (set from the host during a load or layout, which then empties the data).
class DiagramKindData : public DiagramData {
 public:
  explicit DiagramKindData(Diagram* diagram) : diag(diagram) {}
  void abort() override { aborted = 1; }
  int isAborted() const override { return aborted; }
  void size(int* w, int* h) const override {
    if (w) *w = width;
    if (h) *h = height;
  }
  int filteredCount() const override { return filtered; }
  DiagramHost* host() const { return diag ? diag->host.get() : nullptr; }

  Diagram* diag;
  int width = 0, height = 0;
  int filtered = 0;
  int aborted = 0;
};
