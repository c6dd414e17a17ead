// View definition files, view properties and the view library, read from
// the installation's c.cfg and from small files of the test's own home.
#include <algorithm>

#include "graph/diagrams/dg.h"
#include "graph/diagrams/diagram.h"
#include "graph/views/view.h"
#include "graph/views/viewprop.h"
#include "graph_db.h"
#include "lang/proj/lang_c_proj.h"
#include "util/containers/ls.h"

namespace {

using Strings = std::vector<std::string>;

// Collects the titles the view library lists now. Passing nullptr for the flags skips them. The
// names are copied into strings, so the result stays valid after the library changes. Every
// expected list in these tests is in title order.
Strings titles() {
  const char* const* names = nullptr;
  int count = 0;
  viewListGetNameStrs(&names, nullptr, &count);
  return Strings(names, names + count);
}

// Returns the main view of the Viewlog for the title. For an Alias title such as "Parent",
// viewlogMainView gives nullptr, so callers that may meet an alias use the Viewlog's views
// directly.
View* mainView(const char* title) { return viewlogMainView(viewLookup(title)); }

// Reads the current value of the named option on the title's main view, or gives nullptr when that
// view has no option by that name.
const char* current(const char* title, const char* option) {
  const Option* found = optionLookup(viewOptionList(mainView(title)), option);
  return found ? found->currentValue() : nullptr;
}

using ViewTest = GraphDb;

// Opens the test database with the installed c.cfg, so the titles and rules below are those of the
// installation.
TEST_F(ViewTest, InstalledCViews) {
  open();
  EXPECT_STREQ(configLastError(), "");
  // The nine installed C views. The same list must come back from the publishing choices at the
  // end of this test.
  EXPECT_EQ(titles(), (Strings{"Base Classes", "Callby", "Data Members", "Declaration", "Derived Classes", "Include",
                               "Includeby", "Invocation", "Return Type"}));

  KdbEntity* caller = entity("caller", "c function");
  KdbEntity* leaf = entity("leaf", "c function");
  ASSERT_TRUE(caller && leaf);
  // viewLookup is given the title in lower case and still finds "Invocation". viewStartEntity then
  // picks the view of that Viewlog whose start rule takes caller. For the struct S no view
  // qualifies, and nullptr comes back.
  View* invocation = viewStartEntity(viewLookup("invocation"), caller);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(viewKind(invocation), VIEW_TREE);
  EXPECT_STREQ(viewLibraryName(invocation), "Invocation");
  EXPECT_EQ(viewStartEntity(viewLookup("Invocation"), entity("S")), nullptr);

  int starts = -1, content = -1;
  // Reports two things separately: whether the entity passes the start rule, and whether the view
  // would have any content for it. leaf passes the start rule, but content is 0 because it calls
  // nothing.
  viewRelationRules(invocation, caller, &starts, &content);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(content, 1);
  viewRelationRules(invocation, leaf, &starts, &content);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(content, 0);

  struct Case {
    const char* title;
    KdbEntity* entity;
    int content;
  };
  // Each entity passes its view's start rule; only the content flag differs. The Include and
  // Includeby rows fetch the file entities again through their long names.
  const Case cases[] = {
      {"Return Type", entity("mk", "c function"), 1},  {"Return Type", leaf, 0},
      {"Base Classes", entity("Derived"), 1},          {"Base Classes", entity("Base"), 0},
      {"Derived Classes", entity("Base"), 1},          {"Data Members", entity("Base"), 1},
      {"Include", entity(kdbEntityLongname(file("a.c"))), 1}, {"Includeby", entity(kdbEntityLongname(file("a.h"))), 1},
      {"Callby", entity("helper"), 1},                  {"Callby", caller, 0},
      // Derived::v is called only through the Base::v it overrides.
      {"Callby", entity("Derived::v"), 1},              {"Declaration", caller, 1},
  };
  // ASSERTs stop at a missing entity or view, so a later row never runs against nullptr.
  for (const Case& c : cases) {
    ASSERT_NE(c.entity, nullptr) << c.title;
    View* view = viewStartEntity(viewLookup(c.title), c.entity);
    ASSERT_NE(view, nullptr) << c.title;
    viewRelationRules(view, c.entity, &starts, &content);
    EXPECT_EQ(starts, 1) << c.title;
    EXPECT_EQ(content, c.content) << c.title << " " << kdbEntityLongname(c.entity);
  }

  // The declaration view has its eleven regions.
  View* declaration = mainView("Declaration");
  // The declaration view is of its own kind, VIEW_DECL, and holds its regions as subviews.
  // "outerright" is the region titled Calls.
  EXPECT_EQ(viewKind(declaration), VIEW_DECL);
  EXPECT_EQ(declaration->subviews.size(), 11u);
  View* calls = viewSubviewLookup(declaration, "outerright", nullptr);
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(propString(calls, 0, "Title", nullptr).value_or(""), "Calls");
  // 10 is also what a view with no DrawBorder of its own reads in PropertyLookups.
  EXPECT_EQ(propInt(calls, 0, "DrawBorder", nullptr), 10);

  // Every tree view offers the level.
  for (const char* title : {"Callby", "Include", "Includeby", "Invocation", "Return Type", "Base Classes",
                            "Derived Classes", "Data Members"}) {
    // The level option is checked per title so that the failure message names the view that lacks
    // it.
    EXPECT_EQ(optionValues(viewOptionList(mainView(title)), "Level"),
              (Strings{"1 Level", "2 Levels", "3 Levels", "4 Levels", "5 Levels", "All Levels"}))
        << title;
  }
  // This is the view's own option list, not a duplicate, so these settings stay on invocation.
  // With the list passed, propInt follows the chosen value: "3 Levels" gives 3, and "All Levels"
  // gives 0.
  OptionList* options = viewOptionList(invocation);
  optionListSetValue(options, {"Level", "3 Levels"}, nullptr);
  EXPECT_EQ(propInt(invocation, 0, "Level", options), 3);
  optionListSetValue(options, {"Level", "All Levels"}, nullptr);
  EXPECT_EQ(propInt(invocation, 0, "Level", options), 0);

  // The publishing run's graphics choices list the views.
  CProjGraphicsChoice* choices = nullptr;
  int count = 0;
  // The returned 9 equals the number of installed titles. The array must be released with
  // cProjFreeZpGraphicsChoices after the names have been copied out.
  EXPECT_EQ(cProjGetZpGraphicsChoices(&choices, &count), 9);
  Strings offered;
  for (int i = 0; i < count; ++i) offered.emplace_back(choices[i].name);
  cProjFreeZpGraphicsChoices(choices, count);
  EXPECT_EQ(offered, titles());
}

TEST_F(ViewTest, OptionDefaultsAndPreferenceStrings) {
  open();
  // The option name is given in lower case and the value in upper case. Both titles then read back
  // the option's own spelling, "3 Levels".
  configSetOptionDefaultAllViews("level", "3 LEVELS");
  EXPECT_STREQ(current("Invocation", "Level"), "3 Levels");
  EXPECT_STREQ(current("Callby", "Level"), "3 Levels");

  // Entries have the form [Title]Option=Value and each ends with ";". The third entry would set 1
  // Level if titles matched in any case. The check below shows that it does not.
  configOverRideFileDefaultsByPreferenceString("[Invocation]Level=2 Levels;[Callby]Level=All Levels;[invocation]Level=1 Level;");
  EXPECT_STREQ(current("Invocation", "Level"), "2 Levels");  // the title in other case does not match
  EXPECT_STREQ(current("Callby", "Level"), "All Levels");
  // None of these four entries changes anything, so Invocation keeps the 2 Levels from the
  // previous string.
  configOverRideFileDefaultsByPreferenceString("[Invocation]Level=9 Levels;[Nowhere]Level=1 Level;Invocation]Level=1 Level;[Invocation]Level=1 Level");
  EXPECT_STREQ(current("Invocation", "Level"), "2 Levels");  // unknown value, no "[", no final ";"
  // nullptr is accepted. The reads further down still see 2 Levels.
  configOverRideFileDefaultsByPreferenceString(nullptr);

  // Views by number, in title order: 8 is Invocation.
  const char* const* names = nullptr;
  const char* const* values = nullptr;
  int count = 0;
  // Invocation is the eighth of the nine titles, counting from 1. It has a single option, whose
  // value comes back beside its name.
  configFileOptionNames(8, &names, &values, &count);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "Level");
  EXPECT_STREQ(values[0], "2 Levels");
  const char* now = nullptr;
  // "LEVEL" finds Level. values gets its six choices, and now gets the current one.
  configFileOptionNameValues(8, "LEVEL", &values, &count, &now);
  EXPECT_EQ(count, 6);
  EXPECT_STREQ(values[5], "All Levels");
  EXPECT_STREQ(now, "2 Levels");
  // An unknown option name and a view number past the end both give a count of 0.
  configFileOptionNameValues(8, "Colour", &values, &count, &now);
  EXPECT_EQ(count, 0);
  configFileOptionNameValues(99, "Level", &values, &count, &now);
  EXPECT_EQ(count, 0);
  const char* name = "Level";
  const char* value = "1 Level";
  // Takes parallel arrays of names and values plus their count; here that is one pair.
  configSetOptionDefault(99, &name, &value, 1);  // beyond the views: nothing

  // Reopening the database reads the files again.
  open();
  // After the reopen, Invocation's Level reads 1 Level rather than the 2 Levels set earlier.
  EXPECT_STREQ(current("Invocation", "Level"), "1 Level");
}

TEST_F(ViewTest, PropertyLookups) {
  // The file-level DrawSib comes before any view, so it reaches every view and also lookups with
  // no view.
  openWith(R"(# file level
DrawSib: 7;
Tree VIEW "One" {
  StartEntity: c function;
  SUBVIEW Sub { Level: 3; }
}
tree view "Two" {
  Entity: c struct;
  DrawBorder: 4;
  Shape: c function = oval;
  Shape: Hexagon;
  Shape: c struct = Circle;
  colornode: red;
  ColourNode: red;
  OPTION "Mode" = "Slow";
  OPTION "Mode" = "Fast" { FontSize: 14; }
  OPTION "Secret" [Hidden] = "x" { NameLength: 40; }
  OPTION "Sort" [Default];
  OPTION "Slash" { Slash: True; }
  SUBVIEW Sub { Title: "[name] sub"; }
  SUBVIEW Own { DrawBorder: 2; }
}
)");
  ASSERT_STREQ(configLastError(), "");
  View* one = mainView("One");
  View* two = mainView("two");
  ASSERT_TRUE(one && two);
  View* oneSub = viewSubviewLookup(one, "Sub", nullptr);
  View* twoSub = viewSubviewLookup(two, "SUB", nullptr);
  View* twoOwn = viewSubviewLookup(two, "own", nullptr);
  ASSERT_TRUE(oneSub && twoSub && twoOwn);
  // Kind numbers for kind-specific properties. A kind of 0 asks for the element that names no
  // kind.
  const int function = kdbEntityKind(entity("caller", "c function"));
  const int structure = kdbEntityKind(entity("S"));

  struct Case {
    const View* view;
    int kind;
    const char* name;
    int value;
  };
  // Traces: One sets no DrawBorder and gets 10. Two's Sub inherits Two's 4, while Own keeps its
  // own 2. One's Sub has Level 3, but Two's Sub does not see it and reads 0. For Shape, the
  // function kind takes the Oval element, and the struct kind falls back to the unkinded Hexagon.
  // FontSize and NameLength come from outside the options, because no option list is passed.
  // ColorNode reads the parsed colour given here, not either red line in Two.
  const Case cases[] = {
      {one, 0, "DrawBorder", 10},  {twoSub, 0, "DrawBorder", 4},  {two, 0, "DrawBorder", 4},
      {twoOwn, 0, "DrawBorder", 2},
      {one, 0, "DrawSib", 7},      {nullptr, 0, "DrawSib", 7},    {one, 0, "Level", 0},
      {oneSub, 0, "Level", 3},     {twoSub, 0, "Level", 0},       {two, function, "Shape", 5},
      {two, structure, "Shape", 1},  // Circle is no shape: the unkinded element serves
      {two, 0, "Shape", 1},        {one, 0, "Shape", 7},          {one, 0, "Orientation", 0},
      {two, 0, "FontSize", 10},    {two, 0, "NameLength", 25},    {two, 0, "ColorNode", drawColorParse("20208C")},
  };
  for (const Case& c : cases) EXPECT_EQ(propInt(c.view, c.kind, c.name, nullptr), c.value) << c.name;

  // StartEntity falls back to Entity.
  EXPECT_EQ(propKinds(two, 0, "StartEntity", nullptr), propKinds(two, 0, "Entity", nullptr));
  const std::vector<int> start = propKinds(two, 0, "StartEntity", nullptr).value_or(std::vector<int>());
  EXPECT_TRUE(kindListHas(structure, &start));
  EXPECT_FALSE(propKinds(one, 0, "Relation", nullptr).has_value());

  // Names the key table does not know are never read.
  PropValue value;
  // Filled in before the lookup, so that the check after it shows propLookup wrote nothing and
  // reported 0.
  value.number = 42;
  EXPECT_EQ(propLookup(two, 0, "ColourNode", nullptr, &value), 0);
  EXPECT_EQ(value.number, 42);

  // Option conditions: only with an option list that holds a visible value.
  auto options = optionListDuplicate(viewOptionList(two));
  EXPECT_EQ(propInt(two, 0, "FontSize", options.get()), 10);
  // The name and value are matched in other case. FontSize then comes from the Fast option's
  // braces.
  optionListSetValue(options.get(), {"mode", "FAST"}, nullptr);
  EXPECT_EQ(propInt(two, 0, "FontSize", options.get()), 14);
  EXPECT_EQ(propInt(two, 0, "NameLength", options.get()), 25);  // "Secret" is hidden
  // Switches: "Sort" On by Default, "Slash" Off until set.
  EXPECT_STREQ(optionLookup(options.get(), "Sort")->currentValue(), "On");
  EXPECT_EQ(propInt(two, 0, "Slash", options.get()), 0);
  optionListSetValue(options.get(), {"Slash", "On"}, nullptr);
  EXPECT_EQ(propInt(two, 0, "Slash", options.get()), 1);
  // Only Mode, Slash and Sort are listed, in sorted order; the hidden Secret is left out.
  EXPECT_EQ(optionListNames(options.get(), 0), (Strings{"Mode", "Slash", "Sort"}));

  EXPECT_EQ(propString(twoSub, 0, "Title", nullptr).value_or(""), "[name] sub");
  // A view without a Title reads "[name]". AliasView has no such fallback, and is absent on One.
  EXPECT_EQ(propString(one, 0, "Title", nullptr).value_or(""), "[name]");
  EXPECT_FALSE(propString(one, 0, "AliasView", nullptr).has_value());
}

TEST_F(ViewTest, UnknownViewKindKeepsWhatCameBefore) {
  openWith("Tree VIEW \"First\" { StartEntity: c function; }\n"
           "Graph VIEW \"Second\" { }\n"
           "Tree VIEW \"Third\" { }\n");
  EXPECT_EQ(std::string(configLastError()),
            "Error in config file '" + configPath("c.cfg") + "' at line 2\nUnknown view kind 'Graph'");
  EXPECT_EQ(titles(), Strings{"First"});

  // The whole word is reported, however long.
  const std::string word(3000, 'K');
  // The whole 3000-character word appears in the message, with no shortening.
  openWith("Tree VIEW \"First\" { }\n" + word + " VIEW \"Long\" { }\n");
  EXPECT_EQ(std::string(configLastError()),
            "Error in config file '" + configPath("c.cfg") + "' at line 2\nUnknown view kind '" + word + "'");
}

TEST_F(ViewTest, SyntaxErrorsAndRecovery) {
  struct Case {
    const char* text;
    int line;
    const char* token;
    Strings titles;
  };
  const Case cases[] = {
      {"Tree VIEW \"A\" {\n  Shape: Oval\n}\nTree VIEW \"B\" { }\n", 3, "}", {"A"}},
      {"Tree VIEW \"A\" { }\nTree VIEW B { }\n", 2, "B", {"A"}},
      {"Tree VIEW \"A\" { Shape: ; }\n", 1, ";", {"A"}},
      {"Tree VIEW \"A\" {\n", 2, "", {"A"}},
      {"OPTION \"Level\" = \"1\" { SUBVIEW S { } }\n", 1, "SUBVIEW", {}},
      {"\"quoted\"", 1, "\"quoted\"", {}},
  };
  for (const Case& c : cases) {
    openWith(c.text);
    EXPECT_EQ(std::string(configLastError()), "Syntax Error in config file '" + configPath("c.cfg") + "' at line " +
                                                  std::to_string(c.line) + " at token '" + c.token + "'")
        << c.text;
    EXPECT_EQ(titles(), c.titles) << c.text;
  }

  // After an error inside an option of a view, the next file starts at file
  // level: its definitions belong to no view and no option.
  openWith("Tree VIEW \"A\" { OPTION \"Mode\" = \"x\" { Shape Oval; } }\n");
  writeConfig("more.cfg", "DrawBorder: 7;\nTree VIEW \"B\" { }\n");
  EXPECT_EQ(configAnalyze("more.cfg"), 0);
  EXPECT_EQ(titles(), (Strings{"A", "B"}));
  // The file-level DrawBorder of the second file reaches the view-less lookup and view B alike,
  // and B has no Mode option.
  EXPECT_EQ(propInt(nullptr, 0, "DrawBorder", nullptr), 7);
  EXPECT_EQ(propInt(mainView("B"), 0, "DrawBorder", nullptr), 7);
  EXPECT_FALSE(optionLookup(viewOptionList(mainView("B")), "Mode"));

  // A file that cannot be opened returns 1 and sets its own message, without "Syntax".
  EXPECT_EQ(configAnalyze("missing.cfg"), 1);
  EXPECT_EQ(std::string(configLastError()), "unable to open config file '" + configPath("missing.cfg") + "'");
}

TEST_F(ViewTest, ScannerDetails) {
  // Comments and blank lines alone give no error and no views.
  openWith("# only a comment\n\n   # and another\n");
  EXPECT_STREQ(configLastError(), "");
  EXPECT_TRUE(titles().empty());

  openWith("tree view \"Words\" {#comment right after the brace\n"
           "  Entity: c function ~static#comment after a word\n  ;\n"
           "  Filename: \"a#b:c;d\";\n"
           "  Shape: c struct, c function ~static = Oval;\n"
           "}\n"
           "Tree VIEW \"Open\" { Font: \"unterminated");
  EXPECT_EQ(titles(), (Strings{"Open", "Words"}));
  View* words = mainView("Words");
  EXPECT_EQ(viewKind(words), VIEW_TREE);
  EXPECT_EQ(propString(words, 0, "Filename", nullptr).value_or(""), "a#b:c;d");
  const std::vector<int> entities = propKinds(words, 0, "Entity", nullptr).value_or(std::vector<int>());
  EXPECT_FALSE(entities.empty());
  EXPECT_FALSE(kindListHas(kdbEntityKind(entity("helper")), &entities));
  // For Shape, the struct gets Oval; helper, excluded by ~static, gets the value of a view with no
  // Shape.
  EXPECT_EQ(propInt(words, kdbEntityKind(entity("S")), "Shape", nullptr), 5);
  EXPECT_EQ(propInt(words, kdbEntityKind(entity("helper")), "Shape", nullptr), 7);
  // The unterminated string ends the file: a syntax error at the end.
  EXPECT_EQ(std::string(configLastError()),
            "Syntax Error in config file '" + configPath("c.cfg") + "' at line 7 at token ''");
}

TEST_F(ViewTest, ViewLibraryRules) {
  // "Kinds" and "KINDS" differ only in case. "Parent" and "Lost" are aliases, the second naming a
  // view that does not exist. "Nothing" has no start rule.
  openWith(R"(
Tree VIEW "Target" { StartEntity: c file; StartRelation: c include; }
Alias VIEW "Parent" { StartEntity: c function; AliasView: Target; Relation: c definein; }
Alias VIEW "Lost" { StartEntity: c function; AliasView: Nowhere; Relation: c definein; }
Tree VIEW "Skip" { StartEntity: c function; StartRelation: c include;
                   SkipRelation: c definein; SkipEntity: c file; }
Tree VIEW "Cycle" { StartEntity: c function; StartRelation: c typed;
                    SkipRelation: c definein, c define; SkipEntity: c file, c function; }
Tree VIEW "Kinds" { StartEntity: c struct; }
Tree VIEW "KINDS" { StartEntity: c function; OPTION "Mode" = "a"; OPTION "Extra" = "b";
  OPTION "Mode" = "b" { SUBVIEW Region { Title: B; } }
  SUBVIEW Region { Title: Plain; }
}
Tree VIEW "Nothing" { }
)");
  ASSERT_STREQ(configLastError(), "");
  KdbEntity* caller = entity("caller", "c function");
  KdbEntity* base = entity("Base::v");
  KdbEntity* aFile = file("a.c");
  ASSERT_TRUE(caller && base && aFile);

  // Titles alike in other case share one Viewlog; the start rule picks.
  Viewlog* kinds = viewLookup("kinds");
  ASSERT_EQ(kinds->views.size(), 2u);
  // The two views sit in file order. viewStartEntity picks the one whose start rule takes the
  // entity, and with no entity it picks the first.
  EXPECT_EQ(viewStartEntity(kinds, entity("S")), kinds->views[0].get());
  EXPECT_EQ(viewStartEntity(kinds, caller), kinds->views[1].get());
  EXPECT_EQ(viewStartEntity(kinds, nullptr), kinds->views[0].get());
  // A view with no StartEntity takes no entity, but is the answer when no entity is given.
  EXPECT_EQ(viewStartEntity(viewLookup("Nothing"), caller), nullptr);
  EXPECT_EQ(viewStartEntity(viewLookup("Nothing"), nullptr), mainView("Nothing"));
  EXPECT_EQ(titles(), (Strings{"Cycle", "Kinds", "Lost", "Nothing", "Parent", "Skip", "Target"}));
  const int* flags = nullptr;
  viewListGetNameStrs(nullptr, &flags, nullptr);
  // One flag per title, in title order. The two Alias titles, Lost and Parent, are the ones with
  // 0.
  EXPECT_EQ((std::vector<int>(flags, flags + 7)), (std::vector<int>{1, 1, 0, 1, 0, 1, 1}));
  EXPECT_EQ(viewlogMainView(viewLookup("Parent")), nullptr);

  // Options of all views of a title, one per name, sorted.
  auto options = viewlogOptions(kinds);
  ASSERT_EQ(options->options.size(), 2u);
  EXPECT_EQ(options->options[0]->name, "Extra");
  EXPECT_EQ(options->options[1]->name, "Mode");

  // Subviews by name and option condition.
  View* second = kinds->views[1].get();
  auto list = optionListDuplicate(second->options.get());
  EXPECT_EQ(propString(viewSubviewLookup(second, "region", list.get()), 0, "Title", nullptr).value_or(""), "Plain");
  // With Mode set to b, the lookup of "region" gives a view whose Title reads B only while the
  // list is passed, and "[name]" without it. A nullptr subview name finds nothing.
  optionListSetValue(list.get(), {"Mode", "b"}, nullptr);
  // The definitions of a subview in an option's braces hold under that option too.
  View* region = viewSubviewLookup(second, "region", list.get());
  EXPECT_EQ(propString(region, 0, "Title", list.get()).value_or(""), "B");
  EXPECT_EQ(propString(region, 0, "Title", nullptr).value_or(""), "[name]");
  EXPECT_EQ(viewSubviewLookup(second, nullptr, list.get()), nullptr);

  struct Case {
    const char* title;
    KdbEntity* entity;
    int starts;
    int content;
  };
  const Case cases[] = {
      {"Parent", caller, 1, 1},             // resolved to Target for a.c, which includes a.h
      {"Lost", caller, 0, 0},               // the alias resolves to nothing
      {"Skip", caller, 1, 1},               // caller -> a.c, which includes
      {"Skip", base, 1, 0},                 // b.cpp includes nothing
      {"Cycle", caller, 1, 1},              // a.c defines mk, which is typed
      {"Cycle", entity("leaf", "c function"), 1, 1},
      {"Target", aFile, 1, 1},
      {"Target", file("b.cpp"), 1, 0},
      {"Target", caller, 0, 0},
  };
  for (const Case& c : cases) {
    int starts = -1, content = -1;
    // Uses the first view of each title, since the main view of an alias is nullptr.
    viewRelationRules(viewLookup(c.title)->views.front().get(), c.entity, &starts, &content);
    EXPECT_EQ(starts, c.starts) << c.title;
    EXPECT_EQ(content, c.content) << c.title;
  }

  // An Alias diagram is the diagram of the view it resolves to.
  KdbEntity* related = nullptr;
  // For Parent and caller, the view comes back as Target's main view, and related is set to a.c,
  // the file the alias leads to.
  EXPECT_EQ(dgLoadViewEntities(mainView("Target") ? viewLookup("Parent")->views[0].get() : nullptr, caller, nullptr,
                               &related),
            mainView("Target"));
  EXPECT_EQ(related, aFile);
  // diagNew follows the alias in the same way. For Lost it makes nothing, so only one diagram
  // exists.
  Diagram* diagram = diagNew(viewLookup("Parent")->views[0].get(), caller, nullptr, nullptr, 0);
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->view, mainView("Target"));
  EXPECT_EQ(diagram->entity, aFile);
  EXPECT_EQ(diagNew(viewLookup("Lost")->views[0].get(), caller, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(diagCount(), 1);

  // Opening the database again destroys the diagrams before the views.
  open();
  // The Parent diagram is gone after the reopen.
  EXPECT_EQ(diagCount(), 0);
}

}  // namespace

namespace {

// The installed view definitions of both languages, Ada's file first.
TEST_F(ViewTest, AdaAndCDefinitions) {
  const std::string path = home / "both.kdc";
  // Creates a database for languages 1 and 2, then closes and reopens it so that both languages'
  // view files are read.
  ASSERT_EQ(kdbDbCreateMultiLanguage(path.c_str(), 1 | 2, 0), 0);
  kdbDbClose();
  ASSERT_EQ(kdbDbOpen(path.c_str()), 0);
  EXPECT_STREQ(configLastError(), "");
  const Strings all = titles();
  for (const char* title : {"Parent Declaration", "Declaration", "Invocation", "Callby", "Declaration Tree",
                            "Declared In", "With", "Withby", "Instantiations", "Instantiated From", "Child Lib Units",
                            "Parent Lib Units", "Type Tree", "Type Derived From", "Include", "Includeby",
                            "Return Type", "Base Classes", "Derived Classes", "Data Members"})
    EXPECT_NE(std::find(all.begin(), all.end(), title), all.end()) << title;
  // The twenty expected titles are also all the titles there are. Titles defined by both files,
  // such as Invocation, count once.
  EXPECT_EQ(all.size(), 20u);

  // Both files define Invocation: one Viewlog, the Ada view first.
  const Viewlog* invocation = viewLookup("Invocation");
  ASSERT_EQ(invocation->views.size(), 2u);
  const std::vector<int> ada = propKinds(invocation->views[0].get(), 0, "StartEntity", nullptr).value_or(std::vector<int>());
  ASSERT_FALSE(ada.empty());
  // The StartEntity kinds of the first view all belong to language 1, and those of the second to
  // language 2.
  for (int kind : ada) EXPECT_EQ(kdbKindLanguage(kind), 1) << kdbKindLongname(kind);
  const std::vector<int> c = propKinds(invocation->views[1].get(), 0, "StartEntity", nullptr).value_or(std::vector<int>());
  ASSERT_FALSE(c.empty());
  for (int kind : c) EXPECT_EQ(kdbKindLanguage(kind), 2) << kdbKindLongname(kind);

  // Every kind filter of the installed files names kinds that exist.
  Ls* viewlogs = viewListAll();
  // The Ls list is indexed from 1 to lsSize, and lsDestroy releases it after the loop.
  for (int i = 1; i <= lsSize(viewlogs); ++i)
    for (const auto& view : static_cast<Viewlog*>(lsGet(viewlogs, i))->views) {
      EXPECT_FALSE(propKinds(view.get(), 0, "StartEntity", nullptr).value_or(std::vector<int>()).empty())
          << viewLibraryName(view.get());
      for (const auto& sub : view->subviews) {
        // Relation is checked only where it is declared. A declared filter that resolves to no
        // kind shows up as an empty list.
        if (auto relation = propKinds(sub.get(), 0, "Relation", nullptr)) {
          EXPECT_FALSE(relation->empty()) << viewLibraryName(view.get()) << " " << *sub->name;
        }
      }
      if (auto relation = propKinds(view.get(), 0, "Relation", nullptr)) {
        EXPECT_FALSE(relation->empty()) << viewLibraryName(view.get());
      }
    }
  lsDestroy(viewlogs);
}

}  // namespace

namespace {

// Damaged definition files: deep nesting is refused, and mutated copies of
// the installed file never stop the open, whatever they hold.
TEST_F(ViewTest, DamagedFiles) {
  openWith("Tree VIEW \"Deep\" { LocatorKinds: " + std::string(5000, '(') + "c" + std::string(5000, ')') + "; }\n");
  EXPECT_EQ(std::string(configLastError()).rfind("Syntax Error in config file '" + configPath("c.cfg") + "' at line 1", 0),
            0u);
  EXPECT_EQ(titles(), Strings{"Deep"});
  openWith("Tree VIEW \"Nested\" { LocatorKinds: ((c function), (c macro)), c; }\n");
  EXPECT_STREQ(configLastError(), "");
  PropValue value;
  propLookup(mainView("Nested"), 0, "LocatorKinds", nullptr, &value);
  // Two levels of parentheses parse without error, and give one kind list.
  EXPECT_EQ(value.kindLists.size(), 1u);

  const std::string installed = slurp(installHome() + "/conf/kenwise/configs/c.cfg");
  ASSERT_FALSE(installed.empty());
  // The mutated copies are written as c.cfg in the test's home. vlthomeSet points the installation
  // there, so each open() reads them.
  writeConfig("c.cfg", installed);
  vlthomeSet(home.path.c_str());
  unsigned seed = 35;
  // A fixed seed makes every run apply the same edits. Each call returns the upper 15 bits of the
  // next state, from 0 to 32767.
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 200; ++round) {
    std::string text = installed;
    // Each round makes one to eight edits: replace a byte with any value, erase 1 to 40
    // characters, insert one of thirteen punctuation characters, or cut the text at the chosen
    // offset.
    for (int edits = 1 + next() % 8; edits > 0; --edits) {
      const size_t at = next() % text.size();
      switch (next() % 4) {
        case 0: text[at] = static_cast<char>(next() % 256); break;
        case 1: text.erase(at, 1 + next() % 40); break;
        case 2: text.insert(at, 1, "{}()[]\";:,=#~"[next() % 13]); break;
        default: text.resize(at); break;
      }
      // Keeps the text non-empty, so the modulo by text.size() on the next edit never divides by
      // zero.
      if (text.empty()) text.push_back('#');
    }
    writeConfig("c.cfg", text);
    open();
    const std::string error = configLastError();
    // Any error must be one of the two parser messages for a config file.
    EXPECT_TRUE(error.empty() || error.rfind("Syntax Error in config file", 0) == 0 ||
                error.rfind("Error in config file", 0) == 0)
        << error;
    // Each surviving title is asked for its view and rules with caller. The results are not
    // checked: only that the round finishes.
    for (const std::string& title : titles()) {
      View* view = viewStartEntity(viewLookup(title.c_str()), entity("caller", "c function"));
      int starts = 0, content = 0;
      viewRelationRules(view, entity("caller", "c function"), &starts, &content);
    }
  }
}

}  // namespace
