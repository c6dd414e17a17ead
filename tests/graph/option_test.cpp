// Option lists, option values, the colour registry, the host's progress
// counters and diagrams that keep no kind data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/diagrams/diagram.h"
#include "graph/views/view.h"
#include "graph/views/viewprop.h"

namespace {

using Strings = std::vector<std::string>;

// Reads the option names straight from list.options, so it shows storage order, while
// optionListNames returns them sorted and, with 0, leaves hidden options out. The tests build
// OptionList values with optionListAdd and check case-insensitive lookup, defaults, hidden flags,
// On/Off switches, partial setting and duplication. They then check the colour registry,
// DiagramHost progress counting through RecordingHost, and list and alias diagrams made with
// viewConfigAdd and diagNew. The ListDiagram fixture resets the diagram, view and property tables
// before and after each test, since all three are global.
Strings names(const OptionList& list) {
  Strings out;
  for (const auto& option : list.options) out.push_back(option->name);
  return out;
}

TEST(OptionList, DefinitionOrderDefaultsAndHidden) {
  OptionList list;
  for (const char* value : {"1", "2", "3"}) optionListAdd(list, "Level", std::string(value), {});
  optionListAdd(list, "Sort", std::nullopt, {});
  // Lookup ignores case, and the first value added is the current one.
  EXPECT_STREQ(optionLookup(&list, "level")->currentValue(), "1");

  // Redefined with Default: the value becomes current, the option moves last.
  const OptionValue pair = optionListAdd(list, "LEVEL", std::string("2"), {"Default"});
  // The pair returned carries the name as first spelled, not "LEVEL".
  EXPECT_EQ(pair.name, "Level");
  EXPECT_EQ(pair.value, "2");
  EXPECT_STREQ(optionLookup(&list, "Level")->currentValue(), "2");
  EXPECT_EQ(names(list), (Strings{"Sort", "Level"}));

  // Hidden until the next definition without the flag.
  optionListAdd(list, "Level", std::string("3"), {"hidden"});
  EXPECT_EQ(optionListNames(&list, 0), (Strings{"Sort"}));
  optionListAdd(list, "Level", std::string("3"), {});
  EXPECT_EQ(optionListNames(&list, 0), (Strings{"Level", "Sort"}));
  // Adding "3" a second time did not duplicate it.
  EXPECT_EQ(optionValues(&list, "level"), (Strings{"1", "2", "3"}));

  // A value defined again in other case stays as first spelled.
  optionListAdd(list, "Mode", std::string("Full"), {});
  optionListAdd(list, "Mode", std::string("FULL"), {"Default"});
  EXPECT_EQ(optionValues(&list, "Mode"), (Strings{"Full"}));
}

TEST(OptionList, SwitchesAndFlags) {
  OptionList list;
  // A definition without a value makes an Off/On switch; the pair returned names On while Off
  // stays current.
  const OptionValue off = optionListAdd(list, "Sort", std::nullopt, {});
  EXPECT_EQ(off.value, "On");
  EXPECT_EQ(optionValues(&list, "Sort"), (Strings{"Off", "On"}));
  EXPECT_STREQ(optionLookup(&list, "Sort")->currentValue(), "Off");

  // Default makes On current, Redraw sets the effect and Global sets the global flag.
  optionListAdd(list, "Slash", std::nullopt, {"Default", "Redraw", "Global"});
  const Option* slash = optionLookup(&list, "slash");
  EXPECT_STREQ(slash->currentValue(), "On");
  EXPECT_EQ(slash->effect, OPTION_REDRAW);
  EXPECT_EQ(slash->global, 1);

  // A hidden switch stays hidden although "Off" is added for it.
  optionListAdd(list, "Secret", std::nullopt, {"Hidden"});
  EXPECT_EQ(optionLookup(&list, "Secret")->hidden, 1);

  // No value for an option that has values: the current pair comes back.
  const OptionValue current = optionListAdd(list, "Sort", std::nullopt, {"Relayout"});
  EXPECT_EQ(current.value, "Off");
  EXPECT_EQ(optionLookup(&list, "Sort")->effect, OPTION_RELAYOUT);
}

TEST(OptionList, PartialSettingAndTests) {
  OptionList list;
  for (const char* value : {"1 Level", "2 Levels", "All Levels"}) optionListAdd(list, "Level", std::string(value), {});
  optionListAdd(list, "Layout", std::string("Crossing"), {});
  optionListAdd(list, "Levitate", std::string("20"), {});

  // "Lev" is a prefix of both Level and Levitate, and Level comes first.
  EXPECT_EQ(optionSetValuePartial(&list, "Lev", "2", 0), 1);  // the first option in list order
  EXPECT_STREQ(optionLookup(&list, "Level")->currentValue(), "2 Levels");
  EXPECT_EQ(optionSetValuePartial(&list, "", "all", 0), 1);  // an empty name takes the first option
  EXPECT_STREQ(optionLookup(&list, "Level")->currentValue(), "All Levels");
  EXPECT_EQ(optionSetValuePartial(&list, "Scale", "50", 0), 0);
  // With the last argument 1 a missing option is created.
  EXPECT_EQ(optionSetValuePartial(&list, "Scale", "50", 1), 1);
  EXPECT_STREQ(optionLookup(&list, "Scale")->currentValue(), "50");
  EXPECT_EQ(optionListNames(&list, 0), (Strings{"Layout", "Level", "Levitate"}));
  EXPECT_EQ(optionListNames(&list, 1), (Strings{"Layout", "Level", "Levitate", "Scale"}));

  Option* found = nullptr;
  // Returns 0 when the value is already current, yet still reports the option found.
  EXPECT_EQ(optionListSetValue(&list, {"level", "all levels"}, &found), 0);  // already current
  EXPECT_EQ(found, optionLookup(&list, "Level"));
  EXPECT_EQ(optionListSetValue(&list, {"Level", "9 Levels"}, nullptr), 0);
  // Values match regardless of case, so "1 LEVEL" selects 1 Level and returns 1.
  EXPECT_EQ(optionListSetValue(&list, {"Level", "1 LEVEL"}, nullptr), 1);

  const OptionValue holds{"level", "1 level"};
  // A null pair holds trivially, while a pair checked against no list does not.
  EXPECT_EQ(optionValueHolds(nullptr, nullptr, 0), 1);
  EXPECT_EQ(optionValueHolds(&holds, nullptr, 0), 0);
  EXPECT_EQ(optionValueHolds(&holds, &list, 0), 1);
  optionLookup(&list, "Level")->hidden = 1;
  EXPECT_EQ(optionValueHolds(&holds, &list, 0), 0);
  // A hidden option counts only when the third argument is 1.
  EXPECT_EQ(optionValueHolds(&holds, &list, 1), 1);

  auto copy = optionListDuplicate(&list);
  optionListSetValue(copy.get(), {"Level", "2 Levels"}, nullptr);
  EXPECT_STREQ(optionLookup(&list, "Level")->currentValue(), "1 Level");
  EXPECT_STREQ(optionLookup(copy.get(), "Level")->currentValue(), "2 Levels");
  // A null list duplicates to an empty one.
  EXPECT_TRUE(optionListDuplicate(nullptr)->options.empty());
}

TEST(Colours, ParseRegisterGet) {
  const int index = drawColorParse("8C2020");
  // 0 is the failure value, so any registered colour has an index above it.
  EXPECT_GT(index, 0);
  EXPECT_EQ(drawColorParse("8c2020"), index);
  // Only the six hex digits at the start are read, and case does not matter.
  EXPECT_EQ(drawColorParse("8c2020 trailing text"), index);
  for (const char* bad : {"#8C2020", "8C20", "8G2020", "", "mauve"}) EXPECT_EQ(drawColorParse(bad), 0) << bad;
  EXPECT_EQ(drawColorParse(nullptr), 0);

  const int navy = drawColorParse("NaVy");
  int r = -1, g = -1, b = -1;
  drawColorGet(navy, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 128}));
  EXPECT_EQ(drawColorParse("gray"), drawColorParse("silver"));
  EXPECT_EQ(drawColorRegister(1, 2, 3), drawColorRegister(1, 2, 3));
  const int count = drawColorCount();
  // Registering an existing RGB triple returns its index without growing the registry.
  EXPECT_EQ(drawColorRegister(1, 2, 3), drawColorRegister(1, 2, 3));
  EXPECT_EQ(drawColorCount(), count);

  // Index 0 and one past the last index both read back as black.
  for (int outside : {0, count + 1}) {
    drawColorGet(outside, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
  }
}

// A host that records its progress reports.
class RecordingHost : public DiagramHost {
 public:
  // Both pointers are optional; destroyed counts destructor runs, which shows when a diagram frees
  // the host it owns.
  explicit RecordingHost(std::vector<int>* reports = nullptr, int* destroyed = nullptr)
      : reports_(reports), destroyed_(destroyed) {}
  ~RecordingHost() override {
    if (destroyed_) ++*destroyed_;
  }
  int FontSize() override { return 10; }
  void SetFont(const char*, int) override {}
  void Progress(int percent, const char*) override {
    if (reports_) reports_->push_back(percent);
  }
  void MeasureText(const char*, int* w, int* h, int, int) override { *w = *h = 0; }

 private:
  std::vector<int>* reports_;
  int* destroyed_;
};

TEST(DiagramHost, ProgressCounters) {
  std::vector<int> reports;
  RecordingHost host(&reports);
  host.SetMessage("Load Graph");
  EXPECT_STREQ(host.message(), "Load Graph");

  // Steps 3 and 6 report 1 and 2 percent of 300, and the seventh step reports nothing.
  host.SetTotal(300);  // step 3
  for (int i = 0; i < 7; ++i) host.Step();
  EXPECT_EQ(reports, (std::vector<int>{1, 2}));

  reports.clear();
  host.SetTotal(0);  // total 1, step 1; a count beyond the total raises it
  host.Step();
  host.Step();
  EXPECT_EQ(reports, (std::vector<int>{100, 100}));

  reports.clear();
  host.SetStep(2);  // no total: percent -1
  for (int i = 0; i < 4; ++i) host.Step();
  EXPECT_EQ(reports, (std::vector<int>{-1, -1}));

  reports.clear();
  // A negative step gives no reports, and the count reads 0 afterwards.
  host.SetStep(-1);
  host.Step();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(host.count(), 0);
}

class ListDiagram : public ::testing::Test {
 protected:
  void SetUp() override {
    diagDestroyAll();
    viewTableReset();
    prop_contextReset();
  }
  void TearDown() override {
    diagDestroyAll();
    viewTableReset();
    prop_contextReset();
  }
};

TEST_F(ListDiagram, NoKindDataAndOptionOperations) {
  auto options = std::make_unique<OptionList>();
  optionListAdd(*options, "Level", std::string("1"), {"Relayout"});
  optionListAdd(*options, "Level", std::string("2"), {});
  optionListAdd(*options, "Scale", std::string("100"), {});
  // A list view owning the options, whose Level value is 1 with the Relayout effect.
  View* view = viewConfigAdd(nullptr, VIEW_LIST, "Members", std::move(options), nullptr);

  int destroyed = 0;
  Diagram* diagram = diagNew(view, nullptr, nullptr, std::make_unique<RecordingHost>(nullptr, &destroyed), 1);
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->kind, VIEW_LIST);
  EXPECT_EQ(diagram->data, nullptr);
  // A list diagram has no kind data, so layout, reload and abort change nothing: it is not aborted
  // and its size is 0 by 0.
  diagLayout(diagram);
  diagReload(diagram, 0);
  diagAbort(diagram);
  EXPECT_EQ(diagIsAborted(diagram), 0);
  int w = -1, h = -1;
  diagSize(diagram, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  // The diagram's options are its own copy.
  EXPECT_EQ(diagOptionSet(diagram, "level", "1"), 0);  // already current
  // The effect comes from Relayout on Level's first definition, and the view's own list still
  // holds 1.
  EXPECT_EQ(diagOptionSet(diagram, "Level", "2"), OPTION_RELAYOUT);
  EXPECT_STREQ(optionLookup(view->options.get(), "Level")->currentValue(), "1");
  EXPECT_EQ(diagOptionEffect(diagram, "Level"), OPTION_RELAYOUT);
  EXPECT_EQ(diagOptionEffect(diagram, "Nothing"), 0);
  EXPECT_EQ(diagOptionNames(diagram, 0), (Strings{"Level"}));
  EXPECT_EQ(diagOptionValues(diagram, "Level"), (Strings{"1", "2"}));
  // A null diagram returns 1.
  EXPECT_EQ(diagOptionSet(nullptr, "Level", "2"), 1);
  EXPECT_TRUE(diagOptionNames(nullptr, 1).empty());

  // The copy takes the diagram's current value 2, not the view's 1.
  Diagram* copy = diagCopy(diagram, std::make_unique<RecordingHost>(nullptr, &destroyed), 0);
  EXPECT_STREQ(optionLookup(copy->options.get(), "Level")->currentValue(), "2");
  EXPECT_EQ(diagCount(), 2);
  diagDestroy(diagram);
  diagDestroy(diagram);  // no longer a diagram: ignored
  // Only the first destroy ran a host destructor; diagDestroyAll frees the copy's host.
  EXPECT_EQ(destroyed, 1);
  diagDestroyAll();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(diagCount(), 0);
}

TEST_F(ListDiagram, AliasToMissingTitleGivesNoDiagram) {
  View* alias = viewConfigAdd(nullptr, VIEW_ALIAS, "Parent", std::make_unique<OptionList>(), nullptr);
  // The alias names a title no view has.
  ViewValue target{{ViewAtom{"Nowhere", false, {}}}};
  prop_define(alias, "AliasView", target, nullptr, nullptr);
  int destroyed = 0;
  EXPECT_EQ(diagNew(alias, nullptr, nullptr, std::make_unique<RecordingHost>(nullptr, &destroyed), 1), nullptr);
  // diagNew returns null but still destroys the host it was given.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(diagCount(), 0);
}

}  // namespace
