/*
 * Keeps a tree of named nodes built from separator-joined paths and derives from it what a tree
 * control shows. TreeNodeStore owns the nodes, linked by parent, firstChild and next, starting at
 * top_. Nodes arrive through the Adopt methods or through Insert, which splits each path and has
 * an Inserter find or create one node per component, keeping directories ahead of leaves.
 * Successor is the pre-order step behind row numbers, icons and Relayout; visibleOnly skips the
 * children of closed nodes. TreeModel adds the list of inserted paths, node removal, sorting,
 * open, flag and lock states, and path lists; Sort, OpenAllBelow and the ...ByList setters do not
 * call Relayout.
 */
#include "gui/tree/treemodel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

bool TreeNode::HasLeafChild() const {
  for (const TreeNode* c = firstChild; c; c = c->next)
    if (!c->HasChildren()) return true;
  return false;
}

bool TreeNode::HasDirectoryChild() const {
  for (const TreeNode* c = firstChild; c; c = c->next)
    if (c->HasChildren()) return true;
  return false;
}

namespace {

// Frees a subtree without recursion (sibling chains may be very long).
void DestroySubtree(TreeNode* root) {
  // Deletes the root and everything below it but never the root's siblings, because only child
  // chains are queued. A node's children are queued before the node is deleted, since their links
  // live in it.
  if (!root) return;
  std::vector<TreeNode*> pending{root};
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    for (TreeNode* c = node->firstChild; c; c = c->next) pending.push_back(c);
    delete node;
  }
}

// Destroys a whole chain of siblings with their subtrees.
void DestroyChain(TreeNode* first) {
  while (first) {
    // The next link is read before the node is freed.
    TreeNode* next = first->next;
    DestroySubtree(first);
    first = next;
  }
}

TreeNode* LastOf(TreeNode* first) {
  while (first && first->next) first = first->next;
  return first;
}

// Sorts one chain: directories first, then leaves, each stable by name.
TreeNode* SortChain(TreeNode* first) {
  // Returns the new head, which the caller must store back into firstChild or top_. Only next
  // links change, so parent pointers stay valid. A chain b (leaf), c (directory), a (directory)
  // becomes a, c, b.
  if (!first || !first->next) return first;
  std::vector<TreeNode*> nodes;
  for (TreeNode* n = first; n; n = n->next) nodes.push_back(n);
  std::stable_sort(nodes.begin(), nodes.end(), [](const TreeNode* a, const TreeNode* b) {
    if (a->HasChildren() != b->HasChildren()) return a->HasChildren();
    return a->name < b->name;
  });
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
  nodes.back()->next = nullptr;
  return nodes.front();
}

}  // namespace

TreeNodeStore::~TreeNodeStore() { DestroyChain(top_); }

std::unique_ptr<TreeNode> TreeNodeStore::NewNode(std::string name) {
  auto node = std::make_unique<TreeNode>();
  node->name = std::move(name);
  return node;
}

// A store that already has a top node returns null, and the unreleased node is deleted when the
// parameter goes out of scope.
TreeNode* TreeNodeStore::AdoptTop(std::unique_ptr<TreeNode> node) {
  if (top_) return nullptr;
  top_ = node.release();
  return top_;
}

// Works only for a parent without children; otherwise it returns null and the node is deleted. The
// node must not be null, since it is dereferenced.
TreeNode* TreeNodeStore::AdoptFirstChild(TreeNode* parent, std::unique_ptr<TreeNode> node) {
  if (!parent || parent->firstChild) return nullptr;
  node->parent = parent;
  parent->firstChild = node.release();
  return parent->firstChild;
}

// The node goes directly after sibling in the same chain and takes its parent.
TreeNode* TreeNodeStore::AdoptSibling(TreeNode* sibling, std::unique_ptr<TreeNode> node) {
  if (!sibling) return nullptr;
  node->parent = sibling->parent;
  node->next = sibling->next;
  sibling->next = node.release();
  return sibling->next;
}

// A slot whose bitmap is not loaded gives null, which lets IconOf fall through to its next choice.
const wxBitmap* TreeNodeStore::Icon(TreeIcon slot) const {
  const wxBitmap& bitmap = icons_[static_cast<int>(slot)];
  return bitmap.IsOk() ? &bitmap : nullptr;
}

// A pre-order step that keeps depth: entering children adds 1, and each climb to an ancestor
// subtracts 1. With A open and its only child B, stepping from A gives B at depth 1. From B, when
// A has a next node C, the step gives C at depth 0. The walk may leave a subtree and continue into
// later siblings of its ancestors.
TreeNode* TreeNodeStore::Successor(const TreeNode* node, int& depth, bool visibleOnly) {
  if (!node) return nullptr;
  if (node->firstChild && (!visibleOnly || node->open)) {
    ++depth;
    return node->firstChild;
  }
  if (node->next) return node->next;
  for (const TreeNode* up = node->parent; up; up = up->parent) {
    --depth;
    if (up->next) return up->next;
  }
  return nullptr;
}

TreeRow TreeNodeStore::NodeAtRow(int row) const {
  TreeRow result;
  TreeNode* node = top_;
  int depth = 0;
  // Rows count from 1 at top_, so row 0 or below also gives top_. A row past the last visible node
  // gives a default TreeRow.
  for (int r = 1; node && r < row; ++r) node = Successor(node, depth, true);
  if (!node) return result;
  result.node = node;
  result.depth = depth;
  result.icon = IconOf(*node);
  return result;
}

const wxBitmap* TreeNodeStore::IconOf(const TreeNode& node) const {
  if (node.HasChildren())
    return Icon(node.open ? TreeIcon::OpenDirectory : TreeIcon::ClosedDirectory);
  // For leaves, open means enabled. A leaf that is off ignores its flag, and a missing bitmap at
  // any step falls through to the next choice, ending at Leaf.
  const bool on = node.open != 0;
  const bool locked = node.locked != 0;
  const bool flagged = node.flagged != 0;
  const wxBitmap* icon = nullptr;
  if (on && locked && flagged) icon = Icon(TreeIcon::LeafOnLockedFlagged);
  if (!icon && on && locked) icon = Icon(TreeIcon::LeafOnLocked);
  if (!icon && !on && locked) icon = Icon(TreeIcon::LeafOffLocked);
  if (!icon && on && flagged) icon = Icon(TreeIcon::LeafOnFlagged);
  if (!icon && on) icon = Icon(TreeIcon::LeafOn);
  if (!icon) icon = Icon(TreeIcon::LeafOff);
  if (!icon) icon = Icon(TreeIcon::Leaf);
  return icon;
}

namespace {

// An empty path gives no parts, and an empty separator gives the whole path as one part. With "/",
// "/a/b" gives "/a" and "b", because leading separator characters stay in the first part. "a//b"
// gives "a", "", "b", and a trailing separator adds nothing.
std::vector<std::string> SplitPath(const std::string& path, const std::string& sep) {
  std::vector<std::string> parts;
  if (path.empty() || sep.empty()) {
    if (!path.empty()) parts.push_back(path);
    return parts;
  }
  size_t lead = 0;
  while (lead < path.size() && path[lead] == sep[0]) ++lead;
  size_t start = 0;
  size_t from = lead;
  while (true) {
    const size_t at = path.find(sep, from);
    if (at == std::string::npos) {
      if (start < path.size()) parts.push_back(path.substr(start));
      break;
    }
    parts.push_back(path.substr(start, at - start));
    start = from = at + sep.size();
  }
  return parts;
}

}  // namespace

namespace {

// Inserts a batch of paths. The chains it visits are indexed by name once, so
// that each component is found or placed without walking its chain again (a
// directory may hold many thousands of files).
class Inserter {
 public:
  // The reference to the store's top_ lets a new first top-level node update the store directly.
  explicit Inserter(TreeNode*& top) : top_(top) {}

  // The first part is matched against top-level nodes of any kind, middle parts only against
  // directories, and the last part only against leaves, so a directory and a leaf may share a name
  // in one chain. A one-part path creates at most a top-level node.
  void Insert(const std::vector<std::string>& parts) {
    const size_t n = parts.size();
    Chain& tops = ChainOf(nullptr);
    TreeNode* current = First(tops, parts[0], [](const TreeNode*) { return true; });
    if (!current) {
      current = NewNode(nullptr, parts[0]);
      // A new top-level node becomes top_ in an empty tree. With more parts to come, it goes in
      // front when top_ has no children, and after the leading directories otherwise. A one-part
      // path is appended at the end.
      if (!top_) {
        top_ = current;
        tops.last = current;
      } else if (n >= 2 && !top_->HasChildren()) {
        current->next = top_;
        top_ = current;
      } else if (n == 1) {
        Append(tops, top_, current);
      } else {
        PlaceAfterDirectories(tops, top_, current);
      }
      tops.byName[current->name].push_back(current);
    }
    for (size_t i = 1; i + 1 < n; ++i) {
      Chain& chain = ChainOf(current);
      TreeNode* found = First(chain, parts[i], [](const TreeNode* c) { return c->HasChildren(); });
      if (!found) {
        found = NewNode(current, parts[i]);
        // A chain that does not open with a directory gets the new node at its head, because the
        // node gains a child in the next step and so keeps directories first.
        if (!LastDirectoryOf(chain, current->firstChild)) {
          found->next = current->firstChild;
          current->firstChild = found;
          if (!chain.last) chain.last = found;
          chain.lastDirectory = nullptr;  // found has no children yet
        } else {
          PlaceAfterDirectories(chain, current->firstChild, found);
        }
        chain.byName[found->name].push_back(found);
      }
      current = found;
    }
    // For a one-part path the node found or created above is all there is; it counts as a leaf
    // only until a later path adds under it.
    if (n < 2) return;
    Chain& chain = ChainOf(current);
    // An existing leaf of that name means the path is a duplicate, and nothing is added.
    if (First(chain, parts[n - 1], [](const TreeNode* c) { return !c->HasChildren(); })) return;
    TreeNode* leaf = NewNode(current, parts[n - 1]);
    // Leaves are appended, so they follow earlier leaves in insertion order.
    if (current->firstChild)
      Append(chain, current->firstChild, leaf);
    else
      current->firstChild = chain.last = leaf;
    chain.byName[leaf->name].push_back(leaf);
  }

 private:
  // byName lists each node of one chain under its name, in the order the chain was read or grown.
  // last is the chain's tail, kept current by Append and PlaceAfterDirectories.
  struct Chain {
    std::unordered_map<std::string, std::vector<TreeNode*>> byName;
    TreeNode* last = nullptr;
    // The end of the leading run of directories as last seen; the run only
    // grows while paths are inserted (a top-level leaf may gain children).
    TreeNode* lastDirectory = nullptr;
  };

  static TreeNode* NewNode(TreeNode* parent, const std::string& name) {
    // Ownership is released here; the store's destructor later frees the node through
    // DestroyChain.
    TreeNode* node = TreeNodeStore::NewNode(name).release();
    node->parent = parent;
    return node;
  }

  TreeNode* FirstOf(const TreeNode* parent) const { return parent ? parent->firstChild : top_; }

  // A chain is indexed the first time it is asked for, under its parent (null for the top chain).
  // The index lasts only as long as this Inserter, and each TreeNodeStore::Insert call makes a new
  // one.
  Chain& ChainOf(const TreeNode* parent) {
    auto [at, added] = chains_.try_emplace(parent);
    Chain& chain = at->second;
    if (added)
      for (TreeNode* c = FirstOf(parent); c; c = c->next) {
        chain.byName[c->name].push_back(c);
        chain.last = c;
      }
    return chain;
  }

  // The first node of the chain with that name that passes the test.
  template <class Test>
  TreeNode* First(Chain& chain, const std::string& name, Test test) const {
    auto at = chain.byName.find(name);
    if (at == chain.byName.end()) return nullptr;
    TreeNode* only = nullptr;
    int matches = 0;
    for (TreeNode* c : at->second)
      if (test(c)) {
        only = c;
        ++matches;
      }
    // With one match or none, the index answers without walking the chain.
    if (matches <= 1) return only;
    // Several of one name (built node by node): the chain's order decides.
    for (TreeNode* c = FirstOf(at->second.front()->parent); c; c = c->next)
      if (c->name == name && test(c)) return c;
    return nullptr;
  }

  // Starts from the cached end when there is one, otherwise from first if first is a directory,
  // and returns null when the chain does not open with a directory. It then advances over
  // following directories: with chain d1 d2 f and cache d1, it returns and caches d2.
  static TreeNode* LastDirectoryOf(Chain& chain, TreeNode* first) {
    TreeNode* last = chain.lastDirectory;
    if (!last) {
      if (!first || !first->HasChildren()) return nullptr;
      last = first;
    }
    while (last->next && last->next->HasChildren()) last = last->next;
    chain.lastDirectory = last;
    return last;
  }

  static void Append(Chain& chain, TreeNode* first, TreeNode* node) {
    // The tail is found by walking only when none is cached.
    if (!chain.last) chain.last = LastOf(first);
    chain.last->next = node;
    chain.last = node;
  }

  // The chain must open with a directory, since after is dereferenced; Insert calls this only
  // after checking that it does.
  static void PlaceAfterDirectories(Chain& chain, TreeNode* first, TreeNode* node) {
    TreeNode* after = LastDirectoryOf(chain, first);
    node->next = after->next;
    after->next = node;
    if (chain.last == after) chain.last = node;
  }

  TreeNode*& top_;
  std::unordered_map<const TreeNode*, Chain> chains_;
};

}  // namespace

void TreeNodeStore::Insert(const std::string& path) { Insert(std::vector<std::string>{path}); }

void TreeNodeStore::Insert(const std::vector<std::string>& paths) {
  Inserter inserter(top_);
  for (const std::string& path : paths) {
    const std::vector<std::string> parts = SplitPath(path, separator_);
    // An empty path splits into no parts and is skipped.
    if (!parts.empty()) inserter.Insert(parts);
  }
}

// Follows each chain by exact name and takes the first node of that name in chain order, whether
// directory or leaf. An empty path gives none.
TreeNode* TreeNodeStore::Find(const std::string& path) const {
  const std::vector<std::string> parts = SplitPath(path, separator_);
  if (parts.empty()) return nullptr;
  TreeNode* node = top_;
  while (node && node->name != parts[0]) node = node->next;
  for (size_t i = 1; node && i < parts.size(); ++i) {
    node = node->firstChild;
    while (node && node->name != parts[i]) node = node->next;
  }
  return node;
}

TreeModel::TreeModel(wxDC* device, std::string separator)
    : device_(device),
      separator_(std::move(separator)),
      store_(std::make_unique<TreeNodeStore>(separator_)) {}

TreeModel::~TreeModel() = default;

// The store is not emptied first, so nodes from earlier inserts stay, and repeated paths are found
// again by name.
void TreeModel::SetPaths(const std::vector<std::string>& paths) {
  paths_ = paths;
  store_->Insert(paths);
  Relayout();
}

void TreeModel::AddPaths(const std::vector<std::string>& paths) {
  paths_.insert(paths_.end(), paths.begin(), paths.end());
  store_->Insert(paths);
  Relayout();
}

// Unlinks the node, drops matching path-list entries, frees the subtree and returns the old
// parent. A top-level node returns null, and so does a node not found in its chain.
TreeNode* TreeModel::RemoveNode(TreeNode* node) {
  if (!node) return nullptr;
  ClearTextSelection();
  if (node == store_->top_) {
    store_->top_ = node->next;
  } else {
    TreeNode* first = node->parent ? node->parent->firstChild : store_->top_;
    if (first == node) {
      node->parent->firstChild = node->next;
    } else {
      TreeNode* prev = first;
      while (prev && prev->next != node) prev = prev->next;
      if (!prev) return nullptr;  // not a node of this tree
      prev->next = node->next;
    }
  }
  TreeNode* parent = node->parent;
  node->next = nullptr;
  // Each removed node takes the first equal entry of the path list with it.
  // The paths are taken first: a node's path needs its ancestors alive.
  if (!paths_.empty()) {
    std::unordered_map<std::string, int> gone;
    // Counting per path: with two entries "a/b" and one removed node a/b, only the first entry is
    // erased.
    WalkUnder(node, [&](const TreeNode* n) { ++gone[*NodePath(n)]; });
    std::erase_if(paths_, [&](const std::string& path) {
      auto at = gone.find(path);
      if (at == gone.end() || at->second == 0) return false;
      --at->second;
      return true;
    });
  }
  DestroySubtree(node);
  Relayout();
  return parent;
}

// Sorts the top chain, then every chain the full pre-order walk reaches. Each node's children are
// sorted before the walk steps into them, so the walk follows the new order. Order changes neither
// the row count nor the widest row, so no Relayout is needed.
void TreeModel::Sort() {
  store_->top_ = SortChain(store_->top_);
  int depth = 0;
  for (TreeNode* n = store_->top_; n; n = TreeNodeStore::Successor(n, depth, false))
    n->firstChild = SortChain(n->firstChild);
}

void TreeModel::AttachLine(TreeNode* node, const TextSegment* style, wxDC* device) {
  if (!node) return;
  // Any earlier line is replaced. Without a device the model's device is used.
  node->line = std::make_unique<TextLine>(device ? device : device_);
  if (style) node->line->Template().CopyStyle(style);
}

// Joins names from the top down: "b" under "a" with separator "/" gives "a/b".
std::optional<std::string> TreeModel::NodePath(const TreeNode* node) const {
  if (!node) return std::nullopt;
  std::vector<const TreeNode*> chain;
  for (; node; node = node->parent) chain.push_back(node);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += separator_;
    path += (*it)->name;
  }
  return path;
}

std::optional<std::string> TreeModel::DisplayPath(const TreeNode* node) const {
  if (!node) return std::nullopt;
  std::vector<const TreeNode*> chain;
  for (; node; node = node->parent) {
    // One ancestor without a line makes the whole display path none.
    if (!node->line) return std::nullopt;
    chain.push_back(node);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += separator_;
    path += (*it)->line->FullText();
  }
  return path;
}

// Rows count from 1 as in NodeAtRow. A path inside a closed directory, or one not present, gives
// 0.
int TreeModel::RowOfPath(const std::string& path) const {
  int depth = 0;
  int row = 1;
  for (const TreeNode* n = store_->top_; n; n = TreeNodeStore::Successor(n, depth, true), ++row)
    if (NodePath(n) == path) return row;
  return 0;
}

template <class Visit>
void TreeModel::WalkUnder(const TreeNode* node, Visit visit) const {
  if (!node) return;
  visit(node);
  if (!node->firstChild) return;
  // Pre-order below the node, never leaving its subtree.
  std::vector<const TreeNode*> stack{node->firstChild};
  while (!stack.empty()) {
    const TreeNode* n = stack.back();
    stack.pop_back();
    visit(n);
    if (n->next) stack.push_back(n->next);
    if (n->firstChild) stack.push_back(n->firstChild);
  }
}

template <class Visit>
void TreeModel::WalkAll(Visit visit) const {
  int depth = 0;
  // Visits every node, open or closed, in pre-order from top_.
  for (const TreeNode* n = store_->top_; n; n = TreeNodeStore::Successor(n, depth, false))
    visit(n);
}

namespace {

bool IsLeaf(const TreeNode* n) { return !n->HasChildren(); }
bool IsOnLeaf(const TreeNode* n) { return IsLeaf(n) && n->open; }

}  // namespace

std::vector<std::string> TreeModel::Collect(const TreeNode* under, bool (*take)(const TreeNode*),
                                            bool display) const {
  std::vector<std::string> out;
  const auto visit = [&](const TreeNode* n) {
    // In display mode, a node without a display path adds an empty string.
    if (take(n)) out.push_back(display ? DisplayPath(n).value_or("") : *NodePath(n));
  };
  if (under)
    WalkUnder(under, visit);
  else
    WalkAll(visit);
  return out;
}

namespace {

bool IsLockedOnLeaf(const TreeNode* n) { return IsOnLeaf(n) && n->locked; }

}  // namespace

// Enabled means a leaf with open set.
std::vector<std::string> TreeModel::EnabledLeafPaths() const {
  return Collect(nullptr, IsOnLeaf, false);
}

std::vector<std::string> TreeModel::EnabledLeafDisplayPaths() const {
  return Collect(nullptr, IsOnLeaf, true);
}

std::vector<std::string> TreeModel::LeafPaths() const { return Collect(nullptr, IsLeaf, false); }

std::vector<std::string> TreeModel::LeafDisplayPaths() const {
  return Collect(nullptr, IsLeaf, true);
}

// The node itself is included when it is an enabled leaf.
std::vector<std::string> TreeModel::SelectedPaths(const TreeNode* node) const {
  return node ? Collect(node, IsOnLeaf, false) : std::vector<std::string>();
}

std::vector<std::string> TreeModel::LeafPathsUnder(const TreeNode* node) const {
  return node ? Collect(node, IsLeaf, false) : std::vector<std::string>();
}

std::vector<std::string> TreeModel::LockedEnabledPathsUnder(const TreeNode* node) const {
  return node ? Collect(node, IsLockedOnLeaf, false) : std::vector<std::string>();
}

int TreeModel::EnabledLeafCount() const {
  int count = 0;
  WalkAll([&](const TreeNode* n) { count += IsOnLeaf(n) ? 1 : 0; });
  return count;
}

// Recursive sets every leaf below the node but not the node itself; otherwise only direct children
// are set. The count includes leaves that already had the state, and Relayout runs only when at
// least one leaf was set.
int TreeModel::SetLeafStates(TreeNode* node, int on, bool recursive) {
  if (!node) return 0;
  int count = 0;
  if (recursive) {
    WalkUnder(node, [&](const TreeNode* n) {
      if (n != node && IsLeaf(n)) {
        const_cast<TreeNode*>(n)->open = on;
        ++count;
      }
    });
  } else {
    for (TreeNode* c = node->firstChild; c; c = c->next)
      if (IsLeaf(c)) {
        c->open = on;
        ++count;
      }
  }
  if (count) Relayout();
  return count;
}

namespace {

// Runs change on every leaf whose node path is in the list.
template <class Change>
void ForListedLeaves(const TreeModel& model, const std::vector<std::string>& list, Change change) {
  // The list becomes a set once, and each leaf then costs one NodePath and one lookup. No Relayout
  // follows.
  if (list.empty()) return;
  const std::unordered_set<std::string> wanted(list.begin(), list.end());
  int depth = 0;
  for (TreeNode* n = model.Top(); n; n = TreeNodeStore::Successor(n, depth, false))
    if (IsLeaf(n) && wanted.count(*model.NodePath(n))) change(n);
}

}  // namespace

void TreeModel::SetStateByList(const std::vector<std::string>& list, int on) {
  ForListedLeaves(*this, list, [on](TreeNode* n) { n->open = on; });
}

void TreeModel::FlagByList(const std::vector<std::string>& list) {
  ForListedLeaves(*this, list, [](TreeNode* n) { n->flagged = 1; });
}

void TreeModel::LockByList(const std::vector<std::string>& list) {
  ForListedLeaves(*this, list, [](TreeNode* n) { n->locked = 1; });
}

void TreeModel::SetOpen(TreeNode* node, int open) {
  // An unchanged state returns early without a Relayout.
  if (!node || node->open == open) return;
  node->open = open;
  Relayout();
}

void TreeModel::OpenAllBelow(TreeNode* node, int open) {
  if (!node) return;
  WalkUnder(node, [&](const TreeNode* n) {
    // The node itself keeps its state; only directories below it change.
    if (n != node && n->HasChildren()) const_cast<TreeNode*>(n)->open = open;
  });
}

void TreeModel::ExpandFirstBranch() {
  int depth = 0;
  // Opens top_ and then each first child while it is a directory. Relayout runs after each open,
  // and Successor with visibleOnly then steps into the children just opened. The walk stops at the
  // first leaf.
  for (TreeNode* n = store_->top_; n && n->HasChildren();
       n = TreeNodeStore::Successor(n, depth, true)) {
    n->open = 1;
    Relayout();
  }
}

int TreeModel::ExpandTo(const std::string& path) {
  int depth = 0;
  for (TreeNode* n = store_->top_; n; n = TreeNodeStore::Successor(n, depth, false))
    if (n->HasChildren() && NodePath(n) == path) {
      for (TreeNode* up = n; up; up = up->parent) up->open = 1;
      Relayout();
      return 1;
    }
  return 0;
}

void TreeModel::Relayout() {
  int rows = 0;
  int widest = 0;
  int depth = 0;
  for (const TreeNode* n = store_->top_; n; n = TreeNodeStore::Successor(n, depth, true)) {
    ++rows;
    int width = 0;
    // At depth 2 with indent_ 16 and charWidth_ 8, the name "abc" gives 32 + 8 * 4 = 64, and the
    // row counts as 80. A node without a name uses its line's TextLength(true).
    if (!n->name.empty())
      width = indent_ * depth + charWidth_ * (static_cast<int>(n->name.size()) + 1);
    else if (n->line)
      width = n->line->TextLength(true);
    widest = std::max(widest, width + 16);
  }
  totalRows_ = rows;
  widest_ = widest;
}
