// The tree model: path insertion, lookups, path lists, states, sorting,
// removal and the row layout, with both separators.
#include "gui/tree/treemodel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The forest as text: name, and its children in brackets.
std::string Shape(const TreeNode* first) {
  // The forest as text: siblings separated by spaces and children in brackets, done recursively;
  // "a/b" and "a/c" give "a[b c]".
  std::string out;
  for (const TreeNode* n = first; n; n = n->next) {
    if (!out.empty()) out += ' ';
    out += n->name;
    if (n->firstChild) out += "[" + Shape(n->firstChild) + "]";
  }
  return out;
}

std::string Shape(const TreeModel& model) { return Shape(model.Top()); }

std::string FromSlashes(std::string path, const std::string& sep) {
  std::string out;
  // Each '/' becomes sep, so every case, written once, runs with both separators.
  for (char c : path) out += c == '/' ? sep : std::string(1, c);
  return out;
}

}  // namespace

TEST(TreeModelPaths, InsertionWithEitherSeparator) {
  struct Case {
    std::vector<std::string> paths;  // written with "/"
    std::string shape;
  } cases[] = {
      {{"C:/src/a.c", "C:/src/sub/b.c", "C:/readme"}, "C:[src[sub[b.c] a.c] readme]"},
      {{"a", "a/b"}, "a[b]"},
      {{"a/b", "a/b/c"}, "a[b[c] b]"},
      {{"a/x", "a/x"}, "a[x]"},
      {{"f", "d/x", "e/y"}, "d[x] e[y] f"},
      {{"f", "g"}, "f g"},
      {{"d/x", "f", "e/y"}, "d[x] e[y] f"},
      {{"a//b"}, "a[[b]]"},
      {{"a/b/"}, "a[b]"},
      {{""}, ""},
  };
  // PathCount counts the given paths, duplicates included: "a/x" twice shows one x but counts 2,
  // and "" shows nothing but counts 1. In "a/b" then "a/b/c", the leaf b stays and a directory b
  // comes ahead of it; "a//b" gives a node with an empty name, and a trailing separator adds
  // nothing.
  for (const std::string sep : {"\\", "/"})
    for (const Case& c : cases) {
      TreeModel model(nullptr, sep);
      std::vector<std::string> paths;
      for (const auto& p : c.paths) paths.push_back(FromSlashes(p, sep));
      model.SetPaths(paths);
      EXPECT_EQ(Shape(model), c.shape) << sep << " " << c.paths.at(0);
      EXPECT_EQ(model.PathCount(), static_cast<int>(c.paths.size()));
    }
}

TEST(TreeModelPaths, LeadingSeparatorsStayOnTheFirstName) {
  // Leading separators are not split off: "\\srv" and "/usr" are single top names.
  TreeModel dos(nullptr, "\\");
  dos.SetPaths({"\\\\srv\\x"});
  EXPECT_EQ(Shape(dos), "\\\\srv[x]");
  TreeModel linux_(nullptr, "/");
  linux_.SetPaths({"/usr/include/stdio.h", "/usr/lib"});
  EXPECT_EQ(Shape(linux_), "/usr[include[stdio.h] lib]");
  EXPECT_EQ(*linux_.NodePath(linux_.Store().Find("/usr/include/stdio.h")), "/usr/include/stdio.h");
}

TEST(TreeModelPaths, FindAndNodePath) {
  TreeModel model(nullptr);
  model.SetPaths({"C:\\src\\a.c", "C:\\src\\sub\\b.c", "C:\\readme"});
  // Find takes the whole path and matches exactly, letter case included; an empty path finds
  // nothing.
  TreeNode* src = model.Store().Find("C:\\src");
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->HasChildren());
  EXPECT_TRUE(src->HasLeafChild());
  EXPECT_TRUE(src->HasDirectoryChild());
  EXPECT_EQ(*model.NodePath(model.Store().Find("C:\\src\\sub\\b.c")), "C:\\src\\sub\\b.c");
  EXPECT_EQ(model.Store().Find("C:\\src\\none"), nullptr);
  EXPECT_EQ(model.Store().Find(""), nullptr);
  EXPECT_EQ(model.Store().Find("c:\\src"), nullptr);
  EXPECT_FALSE(model.NodePath(nullptr));
}

TEST(TreeModelPaths, RemoveNodeReturnsTheParentAndDropsPaths) {
  TreeModel model(nullptr);
  model.SetPaths({"C:\\src\\a.c", "C:\\readme", "D:\\only\\x.c", "E:\\top"});
  TreeNode* only = model.Store().Find("D:\\only");
  // RemoveNode gives the parent of the removed node; the emptied D:\only stays, but as a childless
  // node without a path of its own.
  EXPECT_EQ(model.RemoveNode(model.Store().Find("D:\\only\\x.c")), only);
  EXPECT_FALSE(only->HasChildren());
  // Removing a top node gives nullptr and drops every path under it.
  EXPECT_EQ(model.RemoveNode(model.Store().Find("C:")), nullptr);
  EXPECT_EQ(Shape(model), "D:[only] E:[top]");
  EXPECT_EQ(model.PathList(), std::vector<std::string>{"E:\\top"});
  EXPECT_EQ(model.RemoveNode(nullptr), nullptr);
}

TEST(TreeModelPaths, LaterPathsFindWhatRemovalsAndTheBuilderLeft) {
  TreeModel model(nullptr);
  model.SetPaths({"R\\D\\x.c", "R\\z.c"});
  // Once x.c is gone, D has no children; adding "R\D" finds it and adds no node.
  model.RemoveNode(model.Store().Find("R\\D\\x.c"));  // D is a leaf now
  model.AddPaths({"R\\D"});
  EXPECT_EQ(Shape(model), "R[D z.c]");
  // A path through D makes a new directory D ahead of the leaves, not children under the leaf D.
  model.AddPaths({"R\\D\\y.c"});  // a directory D, ahead of the leaves
  EXPECT_EQ(Shape(model), "R[D[y.c] D z.c]");
  // Two leaves of one name made node by node: the first in the chain counts.
  TreeNode* z = model.Store().Find("R\\z.c");
  // A second z.c, made by hand; adding "R\z.c" again matches the first in the chain, and the new
  // w.c goes to the end. The count is 5: 2 set, 1 removed, then 1, 1 and 2 added, the repeated z.c
  // included.
  TreeNodeStore::AdoptSibling(z, TreeNodeStore::NewNode("z.c"))->flagged = 1;
  model.AddPaths({"R\\z.c", "R\\w.c"});
  EXPECT_EQ(Shape(model), "R[D[y.c] D z.c z.c w.c]");
  EXPECT_EQ(model.PathCount(), 5);
}

TEST(TreeModelPaths, SortPutsDirectoriesFirstThenBytes) {
  for (const std::string sep : {"\\", "/"}) {
    TreeModel model(nullptr, sep);
    std::vector<std::string> paths;
    for (const char* p : {"r/b.c", "r/A", "r/dir/x", "r/dir/B", "r/dir/a"})
      paths.push_back(FromSlashes(p, sep));
    model.SetPaths(paths);
    // At each level, directories come before leaves, and names within each group go by byte value,
    // so "B" comes before "a" and "A" before "b.c".
    model.Sort();
    EXPECT_EQ(Shape(model), "r[dir[B a x] A b.c]") << sep;
  }
}

TEST(TreeModelPaths, ALeafGainsChildrenFromALaterPath) {
  for (const std::string sep : {"\\", "/"}) {
    TreeModel model(nullptr, sep);
    model.SetPaths({"a"});
    EXPECT_FALSE(model.Top()->HasChildren());
    // Unlike the nested case in the first test, a top-level leaf gains children in place: the same
    // node stays Top.
    model.AddPaths({"a" + sep + "b"});
    EXPECT_EQ(Shape(model), "a[b]") << sep;
    EXPECT_EQ(model.Store().Find("a"), model.Top());
    EXPECT_EQ(model.PathList(), (std::vector<std::string>{"a", "a" + sep + "b"}));
  }
}

TEST(TreeModelPaths, PathListsStayUnderTheGivenNode) {
  TreeModel model(nullptr);
  model.SetPaths({"R\\D\\a.c", "R\\D\\b.c", "R\\E\\c.c", "R\\z.c"});
  // All leaves are turned on, b.c is then turned off, and a.c and z.c are locked.
  model.SetLeafStates(model.Top(), 1, true);
  model.Store().Find("R\\D\\b.c")->open = 0;
  model.LockByList({"R\\D\\a.c", "R\\z.c"});
  TreeNode* d = model.Store().Find("R\\D");
  EXPECT_EQ(model.SelectedPaths(d), std::vector<std::string>{"R\\D\\a.c"});
  EXPECT_EQ(model.LeafPathsUnder(d), (std::vector<std::string>{"R\\D\\a.c", "R\\D\\b.c"}));
  EXPECT_EQ(model.LockedEnabledPathsUnder(model.Top()),
            (std::vector<std::string>{"R\\D\\a.c", "R\\z.c"}));
  EXPECT_EQ(model.EnabledLeafPaths(),
            (std::vector<std::string>{"R\\D\\a.c", "R\\E\\c.c", "R\\z.c"}));
  EXPECT_EQ(model.LeafPaths().size(), 4u);
  EXPECT_EQ(model.EnabledLeafCount(), 3);
  EXPECT_TRUE(model.SelectedPaths(nullptr).empty());
  EXPECT_EQ(model.SetLeafStates(model.Top(), 0, false), 1);  // z.c only
  // After that, the list turns c.c off, leaving a.c as the only enabled leaf.
  model.SetStateByList({"R\\E\\c.c", "R\\E"}, 0);
  EXPECT_EQ(model.EnabledLeafPaths(), std::vector<std::string>{"R\\D\\a.c"});
}

TEST(TreeModelRows, LayoutRowsAndIcons) {
  TreeModel model(nullptr);
  model.SetPaths({"C:\\src\\a.c", "C:\\readme"});
  // Only the closed top C: is laid out.
  EXPECT_EQ(model.TotalRows(), 1);
  EXPECT_EQ(model.Store().NodeAtRow(0).node, model.Top());
  EXPECT_EQ(model.Store().NodeAtRow(2).node, nullptr);
  model.ExpandFirstBranch();  // C: and src open, a.c is the first leaf
  EXPECT_EQ(model.TotalRows(), 4);
  EXPECT_EQ(model.RowOfPath("C:\\readme"), 4);
  EXPECT_EQ(model.RowOfPath("C:\\src\\a.c"), 3);
  EXPECT_EQ(model.Store().NodeAtRow(3).depth, 2);
  // "readme" at depth 1: 16 + 10 * 7, plus the icon box.
  EXPECT_EQ(model.Widest(), 16 + 10 * 7 + 16);
  model.SetOpen(model.Store().Find("C:\\src"), 0);
  // With src closed, a.c is not laid out and RowOfPath gives 0; ExpandTo src opens it again and
  // puts a.c back at row 3, while readme, already visible, gives 0.
  EXPECT_EQ(model.RowOfPath("C:\\src\\a.c"), 0);
  EXPECT_EQ(model.ExpandTo("C:\\src"), 1);
  EXPECT_EQ(model.ExpandTo("C:\\readme"), 0);
  EXPECT_EQ(model.RowOfPath("C:\\src\\a.c"), 3);

  TreeNodeStore& store = model.Store();
  TreeNode* leaf = store.Find("C:\\src\\a.c");
  EXPECT_EQ(store.NodeAtRow(3).icon, nullptr);  // no slot set
  wxBitmap bitmaps[9];
  const TreeIcon slots[] = {TreeIcon::OpenDirectory, TreeIcon::ClosedDirectory, TreeIcon::Leaf,
                            TreeIcon::LeafOff, TreeIcon::LeafOn, TreeIcon::LeafOnLocked,
                            TreeIcon::LeafOffLocked, TreeIcon::LeafOnFlagged,
                            TreeIcon::LeafOnLockedFlagged};
  for (int i = 0; i < 9; ++i) {
    // Each slot gets its own 16x16 bitmap, so each case can tell which slot was picked.
    bitmaps[i].Create(16, 16);
    store.SetIcon(slots[i], bitmaps[i]);
  }
  // The leaf icon follows on, locked and flagged: the flag counts only for a leaf that is on, so
  // an off leaf shows LeafOffLocked or LeafOff whatever its flag.
  struct Case {
    int on, locked, flagged;
    TreeIcon icon;
  } cases[] = {
      {1, 1, 1, TreeIcon::LeafOnLockedFlagged}, {1, 1, 0, TreeIcon::LeafOnLocked},
      {0, 1, 1, TreeIcon::LeafOffLocked},       {1, 0, 1, TreeIcon::LeafOnFlagged},
      {1, 0, 0, TreeIcon::LeafOn},              {0, 0, 1, TreeIcon::LeafOff},
  };
  for (const Case& c : cases) {
    leaf->open = c.on;
    leaf->locked = c.locked;
    leaf->flagged = c.flagged;
    EXPECT_EQ(store.NodeAtRow(3).icon, store.Icon(c.icon)) << c.on << c.locked << c.flagged;
  }
  EXPECT_EQ(store.NodeAtRow(1).icon, store.Icon(TreeIcon::OpenDirectory));
  // With the LeafOff slot emptied, an off leaf falls back to the plain Leaf icon.
  store.SetIcon(TreeIcon::LeafOff, wxBitmap());
  leaf->open = leaf->locked = leaf->flagged = 0;
  EXPECT_EQ(store.NodeAtRow(3).icon, store.Icon(TreeIcon::Leaf));
}

TEST(TreeModelRows, HundredThousandPathsSortAndLayOutQuickly) {
  std::vector<std::string> paths;
  // 97 and 13 have no common factor, so the 100,000 indices cover all 97 * 13 = 1,261 pairs of m
  // and d.
  for (int i = 0; i < 100000; ++i)
    paths.push_back("/src/m" + std::to_string(i % 97) + "/d" + std::to_string(i % 13) + "/f" +
                    std::to_string(i) + ".c");
  // and a directory holding 50,000 files of its own.
  for (int i = 0; i < 50000; ++i) paths.push_back("/flat/f" + std::to_string(i) + ".c");
  const auto start = std::chrono::steady_clock::now();
  TreeModel model(nullptr, "/");
  model.SetPaths(paths);
  model.Sort();
  for (TreeNode* top = model.Top(); top; top = top->next) {
    model.OpenAllBelow(top, 1);
    model.SetOpen(top, 1);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(model.Top()->name, "/flat");
  EXPECT_EQ(model.Top()->next->name, "/src");
  // 2 tops, 97 m directories, 1,261 d directories and 150,000 leaves: 151,360 rows once everything
  // is open.
  EXPECT_EQ(model.TotalRows(), 2 + 97 + 97 * 13 + 150000);
  EXPECT_EQ(model.LeafPaths().size(), 150000u);
  // Sanitized debug builds run many times slower than the benchmark's target.
  EXPECT_LT(seconds, 30.0);
}
