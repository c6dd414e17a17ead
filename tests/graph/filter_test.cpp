// Graphic filters: their stored form, the list kept in the project settings
// and what they do to loaded trees and to the displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "diagram_db.h"
#include "display_recorder.h"
#include "graph/views/graph_display.h"
#include "graph/views/graphic_filter.h"
#include "graph/diagrams/tree.h"
#include "kdb/objects/kdb_project.h"

namespace {

// Each row is decoded, checked and encoded again. A "#" inside the text is stored doubled ("int#x"
// as "int##x"). An unknown criterion or action word reads as 1. A trailing "..." means action 2
// and is dropped, unless the dots are the whole text. Text with no "#" is taken whole, as
// criterion 1 and action 1.
TEST(GraphicFilterText, DecodesEveryFormAndEncodesBack) {
  struct Case {
    const char* stored;
    bool decodes;
    int criterion;
    const char* text;
    int action;
    const char* encoded;  // null: the stored text itself
  };
  const Case cases[] = {
      {"LongName#a*#HideNode#", true, 1, "a*", 1, nullptr},
      {"DefinitionFile#src/*.c#HideSubNodes#", true, 2, "src/*.c", 2, nullptr},
      {"Typetext#int##x#CollapseSubNodes#", true, 3, "int#x", 3, nullptr},
      {"LongName#a####b#HideSubNodes#", true, 1, "a##b", 2, nullptr},
      {"Other#abc#whatever", true, 1, "abc", 1, "LongName#abc#HideNode#"},
      {"LongName#open", false, 0, "", 0, nullptr},
      {"LongName#open##", false, 0, "", 0, nullptr},
      {"util...", true, 1, "util", 2, "LongName#util#HideSubNodes#"},
      {"...", true, 1, "...", 1, "LongName#...#HideNode#"},
      {"plain", true, 1, "plain", 1, "LongName#plain#HideNode#"},
  };
  for (const Case& c : cases) {
    GraphicFilterSpec spec;
    ASSERT_EQ(graphicFilterDecode(c.stored, &spec), c.decodes) << c.stored;
    if (!c.decodes) continue;
    EXPECT_EQ(spec.criterion, c.criterion) << c.stored;
    EXPECT_EQ(spec.text, c.text) << c.stored;
    EXPECT_EQ(spec.action, c.action) << c.stored;
    // A null encoded field means the round trip must give back the stored text unchanged.
    EXPECT_EQ(graphicFilterEncode(spec), c.encoded ? c.encoded : c.stored);
  }
  // An out-of-range criterion and action, 9 and 9, encode with the same words as 1 and 1.
  EXPECT_EQ(graphicFilterEncode(GraphicFilterSpec{9, "x", 9}), "LongName#x#HideNode#");
}

// Opening and clearing in SetUp gives each test an empty list with the switch off. TearDown clears
// again, so no filter stays in the project.
class FilterTest : public DiagramDb {
 protected:
  void SetUp() override {
    DiagramDb::SetUp();
    open();
    clear();
  }
  void TearDown() override {
    clear();
    DiagramDb::TearDown();
  }

  // Every filter removed and the switch off, in the database too.
  static void clear() {
    GraphicFilterList list;
    const int* criteria = nullptr;
    const char* const* texts = nullptr;
    const int* actions = nullptr;
    // Always removes entry 0 and then lists again, so the arrays are read fresh after each
    // removal.
    for (int n = list.List(&criteria, &texts, &actions); n > 0; n = list.List(&criteria, &texts, &actions)) {
      // Copied first, so the text passed to Remove does not point into the list's own arrays.
      const std::string text = texts[0];
      list.Remove(criteria[0], text.c_str(), actions[0]);
    }
    list.Enable(0);
    WriteFilters();
  }

  static std::vector<std::string> stored() {
    const char* const* values = nullptr;
    int count = 0;
    kdb_pGetGraphicFilters(&values, &count);
    return std::vector<std::string>(values, values + count);
  }

  // The tree of the function in the Invocation view, with its status text.
  std::pair<TreeDiag*, std::string> drawn(const char* function, std::unique_ptr<GraphDisplay>& holder,
                                          const char* options = "Level=All") {
    auto* device = new RecordingDevice;
    GraphCatalog catalog(entity(function, "c function"));
    holder.reset(catalog.CreateDisplay("Invocation", device));
    EXPECT_EQ(holder->NewOptions()->Parse(options), nullptr);
    holder->Redraw();
    auto* view = static_cast<ViewDisplay*>(holder.get());
    // Takes the last status the device got, or "(none)" if it got none. This keeps a status set to
    // empty apart from no status at all.
    return {treeOf(view->diagram()), device->statuses.empty() ? "(none)" : device->statuses.back()};
  }

  // Hidden nodes stay in tree->nodes. Only the nodes that tree_nodeVisible accepts are named, in
  // tree order.
  static std::vector<std::string> names(const TreeDiag* tree) {
    std::vector<std::string> out;
    for (const auto& node : tree->nodes)
      if (tree_nodeVisible(node.get())) out.push_back(kdbEntityName(node->entity));
    return out;
  }
};

// The duplicate triple is kept once, and the same text with another action is a second entry, so
// three encoded strings remain.
TEST_F(FilterTest, ListIsStoredInTheProjectAndReadAfterReopening) {
  GraphicFilterList list;
  list.Add(FILTER_BY_LONG_NAME, "a#b", FILTER_HIDE_SUB_NODES);
  list.Add(FILTER_BY_LONG_NAME, "a#b", FILTER_HIDE_SUB_NODES);
  list.Add(FILTER_BY_LONG_NAME, "a#b", FILTER_HIDE_NODE);
  list.Add(FILTER_BY_TYPE_TEXT, "int", FILTER_COLLAPSE);
  list.Enable(1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"LongName#a##b#HideSubNodes#", "LongName#a##b#HideNode#",
                                                "Typetext#int#CollapseSubNodes#"}));
  int enabled = 0;
  kdb_pGetGraphicFiltersEnable(&enabled);
  EXPECT_EQ(enabled, 1);

  ASSERT_EQ(kdb_pDbSave(), 0);
  open();  // closing drops the list; the next use reads the saved one
  const int* criteria = nullptr;
  const char* const* texts = nullptr;
  const int* actions = nullptr;
  ASSERT_EQ(list.List(&criteria, &texts, &actions), 3);
  EXPECT_STREQ(texts[0], "a#b");
  EXPECT_EQ(texts[3], nullptr);
  // Actions come back in the order added: hide sub nodes, hide node, collapse.
  EXPECT_EQ((std::vector<int>{actions[0], actions[1], actions[2]}), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(criteria[2], FILTER_BY_TYPE_TEXT);
  EXPECT_EQ(list.IsEnabled(), 1);

  list.Remove(FILTER_BY_LONG_NAME, "a#b", FILTER_HIDE_SUB_NODES);
  // Removing an unlisted triple changes nothing, so 3 - 1 leaves 2.
  list.Remove(FILTER_BY_LONG_NAME, "nothing", FILTER_HIDE_NODE);
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_STREQ(GraphicFilterList::KindName(2), "Definition File");
  EXPECT_STREQ(GraphicFilterList::ActionName(3), "Collapse Sub Nodes");
  EXPECT_EQ(GraphicFilterList::ActionName(4), nullptr);
}

TEST_F(FilterTest, MatchingFollowsTheCaseRulesAndTheSwitch) {
  GraphicFilterList list;
  KdbEntity* three = entity("three", "c function");
  list.Add(FILTER_BY_LONG_NAME, "THREE", FILTER_HIDE_NODE);
  list.Add(FILTER_BY_DEFINITION_FILE, "T.C", FILTER_COLLAPSE);
  list.Add(FILTER_BY_LONG_NAME, "thr*", FILTER_HIDE_SUB_NODES);
  EXPECT_EQ(list.ActionFor(three), 0) << "switched off";
  list.Enable(1);
  // "THREE" fails against "three" while "T.C" matches the definition file. The result is that
  // filter's collapse, not the hide sub nodes of "thr*" listed after it.
  EXPECT_EQ(list.ActionFor(three), FILTER_COLLAPSE) << "a C name compares case; a file name never does";
  list.Remove(FILTER_BY_DEFINITION_FILE, "T.C", FILTER_COLLAPSE);
  list.Add(FILTER_BY_DEFINITION_FILE, "*/t.c", FILTER_HIDE_NODE);
  EXPECT_EQ(list.ActionFor(three), FILTER_HIDE_SUB_NODES) << "a path pattern meets the full path";
  list.Add(FILTER_BY_TYPE_TEXT, "in?", FILTER_HIDE_NODE);
  // aaa matches no name filter, so the type text pattern "in?" alone gives hide node.
  EXPECT_EQ(list.ActionFor(entity("aaa", "c function")), FILTER_HIDE_NODE);
}

TEST_F(FilterTest, FiltersHideCollapseAndCountInLoadedTrees) {
  std::unique_ptr<GraphDisplay> holder;
  auto [tree, status] = drawn("two", holder);
  EXPECT_EQ(names(tree), (std::vector<std::string>{"two", "p1", "p2", "wide_child_name_xx", "aaa"}));
  // With no filter at work, the status is set to empty rather than left unset.
  EXPECT_EQ(status, "");

  GraphicFilterList list;
  list.Enable(1);
  list.Add(FILTER_BY_LONG_NAME, "p2", FILTER_HIDE_NODE);
  std::tie(tree, status) = drawn("two", holder);
  // Hiding p2 drops aaa too, since aaa hangs under p2. The status still counts only the one
  // matched entity.
  EXPECT_EQ(names(tree), (std::vector<std::string>{"two", "p1", "wide_child_name_xx"}));
  EXPECT_EQ(status, "1 entity filtered from view");

  list.Remove(FILTER_BY_LONG_NAME, "p2", FILTER_HIDE_NODE);
  list.Add(FILTER_BY_LONG_NAME, "p1", FILTER_HIDE_SUB_NODES);
  std::tie(tree, status) = drawn("two", holder);
  // Hide sub nodes keeps p1 but drops its child wide_child_name_xx.
  EXPECT_EQ(names(tree), (std::vector<std::string>{"two", "p1", "p2", "aaa"}));

  list.Remove(FILTER_BY_LONG_NAME, "p1", FILTER_HIDE_SUB_NODES);
  list.Add(FILTER_BY_LONG_NAME, "p1", FILTER_COLLAPSE);
  std::tie(tree, status) = drawn("two", holder);
  EXPECT_EQ(names(tree), (std::vector<std::string>{"two", "p1", "p2", "aaa"}));
  const auto p1 = std::find_if(tree->nodes.begin(), tree->nodes.end(),
                               [](const auto& n) { return std::string(kdbEntityName(n->entity)) == "p1"; });
  // Collapse shows the same names as hide sub nodes, but it leaves p1 in state TREE_COLLAPSED.
  EXPECT_EQ((*p1)->state, TREE_COLLAPSED);

  for (const char* name : {"f0", "f1", "f2", "f3", "f4", "f5", "f6"}) list.Add(FILTER_BY_LONG_NAME, name, FILTER_HIDE_NODE);
  std::tie(tree, status) = drawn("fan", holder, "Level=1");
  EXPECT_EQ(status, "7 entities filtered from view");
  // At one level, fan shows itself and 120 callees. The seven hidden leave 1 + 120 - 7 = 114, and
  // the status takes the plural.
  EXPECT_EQ(names(tree).size(), 1u + 120 - 7);
}

// A change refreshes the display only when it alters what is drawn. Adding while switched off does
// nothing, and switching on again does nothing. Switching on and removing while on each refresh
// once.
TEST_F(FilterTest, DisplayListRedrawsEveryDisplayWhenTheSwitchChanges) {
  auto* device = new RecordingDevice;
  GraphCatalog catalog(entity("two", "c function"));
  std::unique_ptr<GraphDisplay> shown(catalog.CreateDisplay("Invocation", device));
  shown->Redraw();
  DisplayGraphicFilterList list;
  list.Add(FILTER_BY_LONG_NAME, "p2", FILTER_HIDE_NODE);
  EXPECT_EQ(device->refreshes, 0) << "filters are off: nothing to redraw";
  list.Enable(1);
  EXPECT_EQ(device->refreshes, 1);
  list.Enable(1);
  EXPECT_EQ(device->refreshes, 1) << "no change";
  list.Remove(FILTER_BY_LONG_NAME, "p2", FILTER_HIDE_NODE);
  EXPECT_EQ(device->refreshes, 2);
}

}  // namespace
