// Tree diagrams: loading from the database and interaction.
#include "graph/diagrams/tree.h"

#include <algorithm>
#include <deque>
#include <set>

#include "graph/diagrams/label.h"
#include "graph/views/view.h"
#include "graph/views/viewattr.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"

namespace {

// Reference kinds of virtual calls, their inverses and of overriding.
const char kVirtualCall[] = "ada dispatch call,c virtual call,java ~nondynamic call,pascal virtual call";
const char kVirtualCallby[] =
    "ada dispatch callby,c virtual callby,java callby ~nondynamic,pascal virtual callby";
const char kOverriddenBy[] = "overrideby,overriddenby";
const char kOverrides[] = "override,overrides";

// Recursive expansion stops repeating collapsed duplicates after this many nodes.
constexpr int kExpandDuplicatesLimit = 1000;

// The entities the entity references by those kinds, in reference order.
std::vector<std::pair<KdbEntity*, int>> referenced(KdbEntity* entity, const char* kinds, int unique) {
  // kdbEntityReferences fills a null-terminated list. The loop also accepts a null list, giving an
  // empty result. The list is freed once the entity and kind pairs are copied out.
  KdbReference** refs = nullptr;
  kdbEntityReferences(entity, kinds, nullptr, unique, &refs);
  std::vector<std::pair<KdbEntity*, int>> result;
  for (KdbReference** r = refs; r && *r; ++r) result.emplace_back(kdbReferenceEntity(*r), kdbReferenceKind(*r));
  kdbListReferenceFree(refs);
  return result;
}

int hasReference(KdbEntity* entity, const char* kinds) { return kdbEntityReferenceCount(entity, kinds) > 0; }

// Null entities and ones already in seen are skipped. The list keeps first-seen order, so callers
// can walk it by index while it grows.
void appendOnce(std::vector<KdbEntity*>& list, std::set<KdbEntity*>& seen, KdbEntity* entity) {
  if (entity && seen.insert(entity).second) list.push_back(entity);
}

}  // namespace

// ---- record

TreeDiag::TreeDiag(Diagram* diagram) : DiagramKindData(diagram) {}

// clear() also frees this list but resets it to null, so the destructor does not free it twice.
TreeDiag::~TreeDiag() { kdbKindListFree(secondRelationKinds); }

// A tree without a diagram asks with a null view and null options.
int TreeDiag::prop(const char* name, int kind) const {
  return propInt(diag ? diag->view : nullptr, kind, name, diag ? diag->options.get() : nullptr);
}

void TreeDiag::layout() { tree_diagLayout(this, 1); }

void TreeDiag::reload(int keepCollapsed) { tree_reloadKeepingCollapsed(this, keepCollapsed); }

// Leaves get no room for the expand control. Every other node gets both separations plus the
// control's size.
int TreeDiag::expandExtra(const DiagTreeNode* node) const {
  return node->state != TREE_LEAF ? expandSepNode + expandSize + expandSepRel : 0;
}

// Drops nodes, relations and kind filters, but keeps the title, size and settings; tree_diagAbort
// resets those as well.
void TreeDiag::clear() {
  selected = nullptr;
  root = nullptr;
  relations.clear();
  nodes.clear();
  entityNodes.clear();
  virtualNodes.clear();
  entityKinds.reset();
  relationKinds.reset();
  kdbKindListFree(secondRelationKinds);
  secondRelationKinds = nullptr;
  skipEntityKinds.reset();
  skipRelationKinds.reset();
  skipEntityKinds2.reset();
  skipRelationKinds2.reset();
  subEntityKinds.reset();
  subRelationKinds.reset();
}

// The diagram takes ownership of the tree through data, which replaces anything it held before.
TreeDiag* tree_diagNew(Diagram* diagram) {
  auto* tree = new TreeDiag(diagram);
  diagram->data.reset(tree);
  return tree;
}

// Null when there is no diagram or its data is not a tree.
TreeDiag* treeOf(const Diagram* diagram) {
  return diagram ? dynamic_cast<TreeDiag*>(diagram->data.get()) : nullptr;
}

// Besides clearing everything, this sets aborted. tree_diagLoad and the expansion loops check that
// flag and stop.
void tree_diagAbort(TreeDiag* tree) {
  if (!tree) return;
  tree->clear();
  tree->title.clear();
  tree->width = tree->height = 0;
  tree->levelCount = 0;
  tree->aborted = 1;
}

// ---- nodes and relations

DiagTreeNode* TreeDiag::nodeNew(KdbEntity* entity, int depth, bool withSubs) {
  // Progress is stepped for every node made, including repeats and copies. nodeCount counts them
  // all and is what addRelation compares against maxNodes. Shape, size, slash and style come from
  // the view's properties for the entity's kind. Nodes live in nodes as unique_ptrs, so the
  // returned pointer stays valid as the vector grows.
  DiagramHost* h = host();
  if (h && !aborted) h->Step();
  auto node = std::make_unique<DiagTreeNode>();
  node->entity = entity;
  node->depth = depth;
  node->background = colours.background;
  node->expandColour = colours.expand;
  node->borderColour = colours.node;
  node->textColour = colours.text;
  const int kind = kdbEntityKind(entity);
  node->shape = prop("Shape", kind);
  node->size = prop("Size", kind);
  node->slash = prop("Slash", kind);
  node->style = prop("Style", kind);
  if (withSubs && subview)
    for (const dgRelation& relation : diagRelations(entity, subRelationKinds, subEntityKinds))
      node->subs.push_back(TreeSub{relation.to, {}, {}});
  nodes.push_back(std::move(node));
  ++nodeCount;
  return nodes.back().get();
}

// The relation is listed on both ends, but only once on a self-relation. Giving a node an outgoing
// relation is what makes its state expanded.
TreeRelation* TreeDiag::relationNew(int kind, DiagTreeNode* from, DiagTreeNode* to) {
  auto relation = std::make_unique<TreeRelation>();
  relation->kind = kind;
  relation->from = from;
  relation->to = to;
  relation->arrow = prop("Arrow", kind);
  relation->colour = colours.relation;
  relation->width = lineWidth;
  from->relations.push_back(relation.get());
  if (to != from) to->relations.push_back(relation.get());
  from->state = TREE_EXPANDED;
  relations.push_back(std::move(relation));
  return relations.back().get();
}

// ---- loading

int tree_skipClosure(std::vector<KdbEntity*>& list, std::vector<KdbEntity*>& seen, const KindFilter& entityKinds,
                     const KindFilter& relationKinds) {
  // Follows the skip relations from every entry of list, including entries appended during the
  // walk, and appends each target not yet in seen. It returns 1 when anything was added. Empty
  // relation kinds add nothing.
  if (!relationKinds || relationKinds->empty()) return 0;
  std::set<KdbEntity*> known(seen.begin(), seen.end());
  int added = 0;
  for (size_t i = 0; i < list.size(); ++i)
    for (const dgRelation& relation : diagRelations(list[i], relationKinds, entityKinds))
      if (relation.to && known.insert(relation.to).second) {
        seen.push_back(relation.to);
        list.push_back(relation.to);
        added = 1;
      }
  return added;
}

// Also true when the node itself is of the entity.
int tree_isAncestor(const DiagTreeNode* node, KdbEntity* entity) {
  if (!node || !entity) return 0;
  // Upwards along the incoming relations; each entity is searched once.
  std::set<KdbEntity*> seen;
  std::vector<const DiagTreeNode*> work{node};
  while (!work.empty()) {
    const DiagTreeNode* n = work.back();
    work.pop_back();
    if (n->entity == entity) return 1;
    if (!seen.insert(n->entity).second) continue;
    for (const TreeRelation* relation : n->relations)
      if (relation->to == n && relation->from != n) work.push_back(relation->from);
  }
  return 0;
}

void TreeDiag::addRelation(DiagTreeNode* from, KdbEntity* entity, int kind, std::vector<DiagTreeNode*>* queue,
                           int interactive, int virtualMode) {
  // A hidden node is only counted in filtered.
  int action = diagFilterAction(entity);
  if (action == FILTER_HIDE_NODE) {
    ++filtered;
    return;
  }
  // A collapse filter applies only to loading, not to an expansion the user asked for.
  if (action == FILTER_COLLAPSE && interactive) action = FILTER_NONE;
  // An entity that has any reference of the ExcludeSecondRelation kinds is left out altogether.
  if (secondRelationKinds && kdbEntityHasReference(entity, kdbKindListCopy(secondRelationKinds))) return;

  // A call to a function that is overridden gets its own node, kept in virtualNodes. That node
  // gathers the function and its overriders. Inside that gathering (virtualMode 1) no further
  // virtual nodes are made.
  const bool isVirtual = !virtualMode && virtualCall && hasReference(entity, kOverriddenBy) &&
                         kdbIsKind(kind, kVirtualCall);
  // A second relation to the same entity with the same virtualness adds nothing.
  for (const TreeRelation* relation : from->relations)
    if (relation->from == from && relation->to->entity == entity && (relation->to->virtualKind != 0) == isVirtual)
      return;
  // With Level 2, the root (depth 1) and the depth 2 nodes get children. A depth 3 node stops
  // here, truncated and collapsed, so that tree_setState can load it later. Interactive expansion
  // ignores the level.
  if (!interactive && loadLevel != 0 && loadLevel < from->depth) {
    from->truncated = 1;
    from->state = TREE_COLLAPSED;
    return;
  }

  auto& table = isVirtual ? virtualNodes : entityNodes;
  auto found = table.find(entity);
  DiagTreeNode* child = nullptr;
  auto queueUnlessHidden = [&](DiagTreeNode* node) {
    if (action == FILTER_HIDE_SUB_NODES) ++filtered;
    else if (queue) queue->push_back(node);
  };
  // An entity met for the first time gets a node that is registered and expanded later. A node for
  // the node's own entity or one of its ancestors is neither registered nor queued, which cuts the
  // cycle. Non-crossing layouts then either repeat the whole subtree while nodeCount is below
  // maxNodes, or make a collapsed repeat that points at the first node. The crossing layout links
  // to the existing node.
  if (found == table.end()) {
    child = nodeNew(entity, from->depth + 1, true);
    table.emplace(entity, child);
    queueUnlessHidden(child);
  } else if (from->entity == entity || tree_isAncestor(from, entity)) {
    child = nodeNew(entity, from->depth + 1, true);  // the recursion is cut here
  } else if (layoutKind != TREE_CROSSING && duplicateSubtrees && nodeCount < maxNodes) {
    child = nodeNew(entity, from->depth + 1, true);  // the subtree is repeated
    queueUnlessHidden(child);
  } else if (layoutKind != TREE_CROSSING) {
    child = nodeNew(entity, from->depth + 1, true);
    child->duplicateOf = found->second;
  } else {
    child = found->second;  // the crossing layout shares nodes
  }
  // A non-zero virtualKind makes expandNode gather overriders for this node instead of following
  // relations.
  if (isVirtual) child->virtualKind = kind;
  relationNew(kind, from, child);
}

void TreeDiag::expandNode(DiagTreeNode* node, std::vector<DiagTreeNode*>* queue, int interactive) {
  // The node keeps no children until it is expanded interactively.
  if (!interactive && diagFilterAction(node->entity) == FILTER_COLLAPSE) {
    node->truncated = 1;
    node->state = TREE_COLLAPSED;
    return;
  }
  // addRelation sets truncated again when the level limit cuts the node, and the loops below stop
  // on that.
  node->truncated = 0;

  // The children are the function itself and, transitively, every function that overrides it. Each
  // relation uses the node's call kind.
  if (node->virtualKind) {
    // The virtual function and every function overriding it, each once.
    std::vector<KdbEntity*> work{node->entity};
    std::set<KdbEntity*> seen{node->entity};
    for (size_t i = 0; i < work.size() && !aborted; ++i) {
      addRelation(node, work[i], node->virtualKind, queue, interactive, 1);
      for (const auto& [entity, kind] : referenced(work[i], kOverriddenBy, 1)) appendOnce(work, seen, entity);
    }
    return;
  }

  // Entities reached through skip relations join the work list. Their relations then appear as
  // this node's own, and they get no nodes themselves. The two closures alternate until neither
  // adds anything.
  std::vector<KdbEntity*> work{node->entity};
  if ((skipRelationKinds && !skipRelationKinds->empty()) || (skipRelationKinds2 && !skipRelationKinds2->empty())) {
    std::vector<KdbEntity*> seen;
    do {
      while (tree_skipClosure(work, seen, skipEntityKinds, skipRelationKinds)) {
      }
    } while (tree_skipClosure(work, seen, skipEntityKinds2, skipRelationKinds2));
  }
  for (size_t i = 0; i < work.size() && !node->truncated && !aborted; ++i) {
    for (const dgRelation& relation : diagRelations(work[i], relationKinds, entityKinds)) {
      if (node->truncated || aborted) break;
      addRelation(node, relation.to, relation.kind, queue, interactive, 0);
    }
    // Virtual calls are added in reverse reference order after the entity's ordinary relations.
    if (virtualCall && !node->truncated) {
      const auto calls = referenced(work[i], kVirtualCall, 1);
      for (auto it = calls.rbegin(); it != calls.rend() && !node->truncated && !aborted; ++it)
        addRelation(node, it->first, it->second, queue, interactive, 0);
    }
  }

  // Walks upwards through the functions this one overrides, so calls made through any of them
  // appear as callers here.
  if (virtualCallby) {
    // The callers of the function and of every function it overrides, each searched once.
    std::vector<KdbEntity*> callees{node->entity};
    std::set<KdbEntity*> seen{node->entity};
    for (size_t i = 0; i < callees.size() && !aborted; ++i) {
      const auto callers = referenced(callees[i], kVirtualCallby, 1);
      for (auto it = callers.rbegin(); it != callers.rend() && !aborted; ++it)
        addRelation(node, it->first, it->second, queue, interactive, 0);
      for (const auto& [entity, kind] : referenced(callees[i], kOverrides, 0)) appendOnce(callees, seen, entity);
    }
  }
}

void tree_diagLoad(TreeDiag* tree) {
  if (!tree) return;
  // An abort requested between loads empties the tree instead of loading it.
  if (tree->aborted) {
    tree_diagAbort(tree);  // an abort asked for between loads empties it all the same
    return;
  }
  Diagram* diagram = tree->diag;
  const View* view = diagram->view;
  const OptionList* options = diagram->options.get();
  if (DiagramHost* host = tree->host()) {
    host->SetMessage("Load Graph");
    host->SetStep(100);
  }
  // clear() does not reset the counters, so they are reset here.
  tree->clear();
  tree->nodeCount = 0;
  tree->filtered = 0;
  tree->lastLevel = -1;

  tree->layoutKind = tree->prop("Layout");
  tree->orientation = tree->prop("Orientation");
  // Only the vertical non-crossing layout keeps a vertical orientation; other layouts turn
  // top-to-bottom into left-to-right and bottom-to-top into right-to-left.
  if (tree->layoutKind != TREE_VERT_NONCROSSING) {
    if (tree->orientation == TREE_TOP_TO_BOTTOM) tree->orientation = TREE_LEFT_TO_RIGHT;
    else if (tree->orientation == TREE_BOTTOM_TO_TOP) tree->orientation = TREE_RIGHT_TO_LEFT;
  }
  tree->prop("ArrowDir");  // tree relations are drawn without arrowheads whatever it says
  tree->arrowLength = tree->prop("DrawArrowLength");
  tree->arrowWidth = tree->prop("DrawArrowWidth");
  tree->duplicateSubtrees = tree->prop("DuplicateSubtrees");
  tree->maxNodes = tree->prop("DuplicateSubtreesMaxNodes");
  tree->expandSepNode = tree->prop("ExpandSepNode");
  tree->expandSepRel = tree->prop("ExpandSepRel");
  tree->expandSize = tree->prop("ExpandSize");
  tree->virtualCall = tree->prop("VirtualCall");
  tree->virtualCallby = tree->prop("VirtualCallby");
  TreeColours& c = tree->colours;
  c.node = tree->prop("ColorNode");
  c.background = tree->prop("ColorNodeBackground");
  c.expand = tree->prop("ColorNodeExpand");
  c.highlightBackground = tree->prop("ColorNodeHighlightBackground");
  c.selectedBackground = tree->prop("ColorNodeSelectedBackground");
  c.text = tree->prop("ColorNodeText");
  c.topText = tree->prop("ColorNodeTopText");
  c.relation = tree->prop("ColorRelation");
  c.relationHighlight = tree->prop("ColorRelationHighlight");
  tree->loadLevel = tree->prop("Level");
  tree->lineWidth = 1;
  tree->highlightWidth = 5;

  tree->entityKinds = diagKindsExcluding(view, options, "Entity");
  tree->relationKinds = diagKindsExcluding(view, options, "Relation");
  // The kind selection is made only for a non-empty text.
  if (auto text = propString(view, 0, "ExcludeSecondRelation", options); text && !text->empty()) {
    bool none = false;
    tree->secondRelationKinds = kdbKindListSelection(text->c_str(), &none);
  }
  tree->skipEntityKinds = propKinds(view, 0, "SkipEntity", options);
  tree->skipEntityKinds2 = propKinds(view, 0, "SkipEntity2", options);
  tree->skipRelationKinds = propKinds(view, 0, "SkipRelation", options);
  tree->skipRelationKinds2 = propKinds(view, 0, "SkipRelation2", options);

  // Nodes carry sub-entities only when the view has a subview.
  tree->subview = viewSubviewLookup(view, nullptr, options);
  if (tree->subview) {
    tree->subEntityKinds = diagKindsExcluding(tree->subview, options, "Entity");
    tree->subRelationKinds = diagKindsExcluding(tree->subview, options, "Relation");
  }

  // The root is registered like any node, so relations back to its entity become cycle cuts.
  tree->root = tree->nodeNew(diagram->entity, 1, true);
  tree->root->textColour = c.topText;
  tree->entityNodes.emplace(diagram->entity, tree->root);

  // Breadth first; the queue only grows, so an index walks it.
  std::vector<DiagTreeNode*> queue{tree->root};
  // expandNode appends new nodes to the queue while it is walked.
  for (size_t i = 0; i < queue.size() && !tree->aborted; ++i) tree->expandNode(queue[i], &queue, 0);

  if (tree->layoutKind != TREE_CROSSING && !tree->aborted) {
    // A repeat of a node without children is a plain leaf.
    for (const auto& node : tree->nodes) {
      if (!node->duplicateOf) continue;
      // The check runs after the whole load, so children added to the original after the repeat
      // was made still count.
      const DiagTreeNode* original = node->duplicateOf;
      const bool hasChildren = std::any_of(original->relations.begin(), original->relations.end(),
                                           [&](const TreeRelation* r) { return r->from == original; });
      if (!hasChildren) node->duplicateOf = nullptr;
    }
  }
  // An abort during loading leaves an empty tree instead of a partial one.
  if (tree->aborted) tree_diagAbort(tree);
}

void tree_reload(TreeDiag* tree) {
  tree_diagLoad(tree);
  tree_diagLayout(tree, 1);
}

// Collapsed nodes are remembered by entity, so after the reload every node of such an entity is
// collapsed again. tree_setState skips leaves and nodes already collapsed.
void tree_reloadKeepingCollapsed(TreeDiag* tree, int keep) {
  if (!tree) return;
  if (!keep) {
    tree_reload(tree);
    return;
  }
  std::set<KdbEntity*> collapsed;
  for (const auto& node : tree->nodes)
    if (node->state == TREE_COLLAPSED) collapsed.insert(node->entity);
  tree_diagLoad(tree);
  for (const auto& node : tree->nodes)
    if (collapsed.count(node->entity)) tree_setState(tree, node.get(), TREE_COLLAPSED);
  tree->lastLevel = -1;
  tree_diagLayout(tree, 0);
}

// ---- copies

TreeDiag* treeCopy(const TreeDiag* source, Diagram* copy, int layout) {
  // The new tree is held by a unique_ptr until it is complete, then handed to the copy's data.
  auto made = std::make_unique<TreeDiag>(copy);
  TreeDiag* tree = made.get();
  if (DiagramHost* host = tree->host()) host->SetStep(-1);
  tree->layoutKind = source->layoutKind;
  tree->orientation = source->orientation;
  tree->subview = source->subview;
  tree->expandSepNode = source->expandSepNode;
  tree->expandSepRel = source->expandSepRel;
  tree->expandSize = source->expandSize;
  tree->layoutLevel = source->layoutLevel;
  tree->loadLevel = source->loadLevel;
  tree->lastLevel = source->lastLevel;
  tree->width = source->width;
  tree->height = source->height;
  tree->levelCount = source->levelCount;
  tree->duplicateSubtrees = source->duplicateSubtrees;
  tree->maxNodes = source->maxNodes;
  tree->filtered = source->filtered;
  tree->colours = source->colours;
  tree->lineWidth = source->lineWidth;
  tree->highlightWidth = source->highlightWidth;
  // Nodes are copied directly rather than through nodeNew, so the count stays 0 and no progress is
  // stepped.
  tree->nodeCount = 0;

  std::map<const DiagTreeNode*, DiagTreeNode*> copies;
  for (const auto& node : source->nodes) {
    auto n = std::make_unique<DiagTreeNode>();
    n->entity = node->entity;
    n->depth = node->depth;
    n->level = node->level;
    n->shape = node->shape;
    n->size = node->size;
    n->slash = node->slash;
    n->style = node->style;
    n->virtualKind = node->virtualKind;
    n->hidden = node->hidden;
    n->background = node->background;
    n->expandColour = node->expandColour;
    n->borderColour = node->borderColour;
    n->textColour = node->textColour;
    n->mark = node->mark;
    // Sub-entities are copied with empty layout fields.
    for (const TreeSub& sub : node->subs) n->subs.push_back(TreeSub{sub.entity, {}, {}});
    copies[node.get()] = n.get();
    tree->nodes.push_back(std::move(n));
  }
  tree->root = source->root ? copies[source->root] : nullptr;
  for (const auto& relation : source->relations) {
    // Relations are rebuilt through relationNew, so both ends list them again.
    TreeRelation* r = tree->relationNew(relation->kind, copies[relation->from], copies[relation->to]);
    r->colour = relation->colour;
    r->width = relation->width;
  }
  // relationNew made every source node expanded, so the copied states are put back afterwards.
  for (const auto& node : source->nodes) copies[node.get()]->state = node->state;
  made.release();
  copy->data.reset(tree);
  if (layout) tree_diagLayout(tree, 1);
  return tree;
}

// ---- interaction

int tree_nodeVisible(const DiagTreeNode* node) { return node && !node->hidden && node->level != 0 ? 1 : 0; }

// A relation shows only when both ends show and its source is expanded.
int tree_relationVisible(const TreeRelation* relation) {
  return relation && tree_nodeVisible(relation->from) && tree_nodeVisible(relation->to) &&
                 relation->from->state == TREE_EXPANDED
             ? 1
             : 0;
}

int tree_nodeState(const DiagTreeNode* node) { return node ? node->state : 0; }

void tree_setState(TreeDiag* tree, DiagTreeNode* node, int state) {
  // Leaves cannot change state, and setting the current state does nothing.
  if (!tree || !node || node->state == TREE_LEAF || node->state == state) return;
  // Expanding a collapsed repeat builds its children from the first node that is not a repeat; the
  // chain set stops on a loop. For an original with a leaf child B and an expanded child C, the
  // repeat gets a plain B and a collapsed repeat of C. Levels are set from depth, raising
  // levelCount.
  if (state == TREE_EXPANDED && node->duplicateOf && tree->layoutKind != TREE_CROSSING) {
    // The repeat gets children like those of the node it repeats, each
    // again a collapsed repeat when it has children.
    const DiagTreeNode* first = node->duplicateOf;
    std::set<const DiagTreeNode*> chain{node};
    while (first->duplicateOf && chain.insert(first).second) first = first->duplicateOf;
    node->duplicateOf = nullptr;
    std::vector<const TreeRelation*> outgoing;
    for (const TreeRelation* relation : first->relations)
      if (relation->from == first) outgoing.push_back(relation);
    for (const TreeRelation* relation : outgoing) {
      const DiagTreeNode* target = relation->to;
      DiagTreeNode* child = tree->nodeNew(target->entity, node->depth + 1, false);
      child->level = child->depth;
      tree->levelCount = std::max(tree->levelCount, child->level);
      child->shape = target->shape;
      child->size = target->size;
      child->slash = target->slash;
      child->style = target->style;
      child->subs = target->subs;
      tree->relationNew(relation->kind, node, child);
      if (target->state != TREE_LEAF) {
        child->duplicateOf = const_cast<DiagTreeNode*>(target);
        child->state = TREE_COLLAPSED;
      }
    }
  }
  // The truncated node is first expanded interactively, so the level limit and collapse filters do
  // not apply. Its new children are then expanded without a queue, so their own children are made
  // but not expanded.
  if (state == TREE_EXPANDED && node->truncated) {
    node->truncated = 0;
    std::vector<DiagTreeNode*> queue;
    tree->expandNode(node, &queue, 1);
    for (size_t i = 0; i < queue.size() && !tree->aborted; ++i) tree->expandNode(queue[i], nullptr, 0);
  }
  node->state = state;

  // Hide or show what lies below.
  std::deque<DiagTreeNode*> work{node};
  std::set<DiagTreeNode*> done{node};
  while (!work.empty()) {
    DiagTreeNode* n = work.front();
    work.pop_front();
    for (TreeRelation* relation : n->relations) {
      if (relation->from != n || relation->to == n) continue;
      DiagTreeNode* child = relation->to;
      bool descend = false;
      if (state == TREE_COLLAPSED) {
        if (child->hidden) continue;
        const bool heldElsewhere =
            std::any_of(child->relations.begin(), child->relations.end(), [&](const TreeRelation* in) {
              return in->to == child && in->from != n && in->from != child && !in->from->hidden &&
                     in->from->state == TREE_EXPANDED;
            });
        if (heldElsewhere) continue;
        child->hidden = 1;
        descend = child->state == TREE_EXPANDED;
      } else {
        if (!child->hidden) continue;
        child->hidden = 0;
        descend = child->state == TREE_EXPANDED;
      }
      if (descend && done.insert(child).second) work.push_back(child);
    }
  }
}

void tree_expandCollapse(TreeDiag* tree, DiagTreeNode* node, int state, int recursive) {
  if (!tree || !tree->root) return;
  // A null node stands for the root.
  if (!node) node = tree->root;
  int handled = 0;
  auto handle = [&](DiagTreeNode* n) {
    ++handled;
    // In a recursive expansion, repeats are left collapsed once more than 1000 nodes have been
    // handled, counting every node and not just repeats. This bounds how far repeated subtrees
    // grow.
    if (recursive && state == TREE_EXPANDED && n->duplicateOf && handled > kExpandDuplicatesLimit) return;
    tree_setState(tree, n, state);
  };
  // Recursion from the root walks every node by index, which also reaches nodes made during the
  // walk.
  if (node == tree->root && recursive) {
    // The list grows while duplicates and truncated nodes are expanded.
    for (size_t i = 0; i < tree->nodes.size() && !tree->aborted; ++i) handle(tree->nodes[i].get());
  } else {
    // Without recursive only the node is handled; with it, everything below along outgoing
    // relations, each node once.
    std::deque<DiagTreeNode*> work{node};
    std::set<DiagTreeNode*> done{node};
    while (!work.empty() && !tree->aborted) {
      DiagTreeNode* n = work.front();
      work.pop_front();
      handle(n);
      if (!recursive) continue;
      for (TreeRelation* relation : n->relations)
        if (relation->from == n && done.insert(relation->to).second) work.push_back(relation->to);
    }
  }
  // Every change ends with a new layout.
  tree->lastLevel = -1;
  tree_diagLayout(tree, 0);
}

// Leaves are left as they are.
void tree_toggle(TreeDiag* tree, DiagTreeNode* node) {
  if (!node) return;
  if (node->state == TREE_EXPANDED) tree_expandCollapse(tree, node, TREE_COLLAPSED, 0);
  else if (node->state == TREE_COLLAPSED) tree_expandCollapse(tree, node, TREE_EXPANDED, 0);
}

namespace {

// Relations are found by their highlight colour and given back the normal colour and width.
void clearHighlights(TreeDiag* tree) {
  for (const auto& node : tree->nodes)
    if (node->mark != TREE_UNMARKED) {
      node->mark = TREE_UNMARKED;
      node->background = tree->colours.background;
    }
  for (const auto& relation : tree->relations)
    if (relation->colour == tree->colours.relationHighlight) {
      relation->colour = tree->colours.relation;
      relation->width = tree->lineWidth;
    }
}

// Marks the visible nodes and relations reached from the node downwards
// (along outgoing relations) or upwards.
void highlightFrom(TreeDiag* tree, DiagTreeNode* start, bool down) {
  // Only visible relations are followed or coloured. A node is marked only if it is unmarked and
  // visible, so the start node's own mark is set by the caller afterwards.
  std::deque<DiagTreeNode*> work{start};
  std::set<DiagTreeNode*> done{start};
  while (!work.empty()) {
    DiagTreeNode* n = work.front();
    work.pop_front();
    for (TreeRelation* relation : n->relations) {
      if ((down ? relation->from : relation->to) != n) continue;
      DiagTreeNode* next = down ? relation->to : relation->from;
      if (!tree_relationVisible(relation)) continue;
      relation->colour = tree->colours.relationHighlight;
      relation->width = tree->highlightWidth;
      if (next->mark == TREE_UNMARKED && tree_nodeVisible(next)) {
        next->mark = TREE_HIGHLIGHTED;
        next->background = tree->colours.highlightBackground;
      }
      if (done.insert(next).second) work.push_back(next);
    }
  }
}

}  // namespace

void tree_select(TreeDiag* tree, DiagTreeNode* node) {
  if (!tree) return;
  // Selecting the already selected node does nothing unless it was selected by tree_highlight. In
  // that case its highlights are cleared and it stays selected.
  if (node && node == tree->selected && node->mark != TREE_SELECTED) return;
  if (DiagTreeNode* previous = tree->selected) {
    clearHighlights(tree);
    previous->background = tree->colours.background;
    tree->selected = nullptr;
  }
  if (node) {
    node->background = tree->colours.selectedBackground;
    tree->selected = node;
  }
}

void tree_highlight(TreeDiag* tree, DiagTreeNode* node) {
  if (!tree) return;
  // Any selection and every highlight are dropped before the new node's paths up and down are
  // highlighted.
  if (tree->selected) {
    tree->selected->background = tree->colours.background;
    tree->selected = nullptr;
  }
  clearHighlights(tree);
  if (!node) return;
  highlightFrom(tree, node, true);
  highlightFrom(tree, node, false);
  node->mark = TREE_SELECTED;
  node->background = tree->colours.selectedBackground;
  tree->selected = node;
}

// Gives at most 4 points, dropping repeats of the previous point. A thick line adds four shifted
// copies across the line, at offsets +1, -1, +2 and -2, for at most 20 points. Odd copies run
// backwards, so the points form one continuous back-and-forth path; 2 points become 10.
int tree_relationPoints(const TreeDiag* tree, const TreeRelation* relation, int x[20], int y[20], int thick) {
  if (!relation) return 0;
  int n = 0;
  auto add = [&](int px, int py) {
    x[n] = px;
    y[n] = py;
    ++n;
  };
  add(relation->x[0], relation->y[0]);
  add(relation->x[1], relation->y[1]);
  if (relation->x[2] != relation->x[1] || relation->y[2] != relation->y[1]) add(relation->x[2], relation->y[2]);
  if (relation->x[3] != relation->x[2] || relation->y[3] != relation->y[2]) add(relation->x[3], relation->y[3]);
  if (!thick || relation->width <= 1) return n;
  const int orientation = tree ? tree->orientation : 0;
  const bool vertical = orientation == TREE_BOTTOM_TO_TOP || orientation == TREE_TOP_TO_BOTTOM;
  const int dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
  const int count = n;
  for (int copy = 1; copy <= 4; ++copy) {
    const int sign = copy % 2 ? 1 : -1;
    const int step = (copy + 1) / 2 * sign;
    for (int i = 0; i < count; ++i) {
      const int k = copy % 2 ? count - 1 - i : i;  // odd copies run backwards
      add(x[k] + step * dx, y[k] + step * dy);
    }
  }
  return n;
}

// Moves both corners by the same offset.
DiagBox tree_boxOffset(int dx, int dy, const DiagBox& box) {
  return DiagBox{box.x1 + dx, box.y1 + dy, box.x2 + dx, box.y2 + dy};
}
