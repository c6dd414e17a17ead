// The user's defaults of the graphical views' options: applying them,
// the preference text, and storing the views' defaults.
#include "gui/project/graphoptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "gui/project/guiproject.h"
#include "project_db.h"

namespace {

// Views in title order: 1 Alpha, 2 Beta, 3 Gamma (an alias of Alpha).
const char* const kViews = R"(
Tree VIEW "Alpha" { StartEntity: c function;
  OPTION "Level" = "2 Levels"; OPTION "Level" = "1 Level";
  OPTION "Mode" = "Slow"; OPTION "Mode" = "Fast";
  OPTION "Secret" [Hidden] = "x"; }
Tree VIEW "Beta" { StartEntity: c function; OPTION "Level" = "3 Levels"; OPTION "Level" = "2 Levels"; }
Alias VIEW "Gamma" { StartEntity: c function; AliasView: Alpha; }
)";

class GraphOptions : public ProjectDb {
 protected:
  TempDir home;

  void SetUp() override {
    ProjectDb::SetUp();
    std::filesystem::create_directories(home / "conf/kenwise/configs");
    writeFile(home / "conf/kenwise/configs/c.cfg", kViews);
    vlthomeSet(home.path().c_str());
    create();
    ASSERT_STREQ(configLastError(), "");
  }

  // The current default of the view's option; "" when it has none.
  static std::string current(int view, const char* option) {
    const char* const* names = nullptr;
    const char* const* values = nullptr;
    int count = 0;
    configFileOptionNames(view, &names, &values, &count);
    for (int i = 0; i < count; ++i)
      if (std::strcmp(names[i], option) == 0) return values[i];
    return "";
  }
};

}  // namespace

TEST_F(GraphOptions, AppliesTheBuiltInLevelThenTheStoredPairs) {
  ASSERT_EQ(current(1, "Level"), "2 Levels");
  auto empty = optionFile("");
  applyGraphOptionDefaults(empty.get());
  EXPECT_EQ(current(1, "Level"), "1 Level");
  EXPECT_EQ(current(2, "Level"), "3 Levels");  // "1 Level" is not allowed there
  EXPECT_EQ(graphOptionsText(empty.get()), "");

  // Pairs stop at the first missing name; an unknown value or option
  // changes nothing; sections of views no longer configured are ignored.
  auto ini = optionFile(
      "[Alpha]\nname0 = mode\nvalu0 = FAST\nname1 = Level\nvalu1 = 9 Levels\nname3 = Level\nvalu3 = 2 Levels\n"
      "[Beta]\nname0 = Level\nvalu0 = 2 Levels\nname1 = Colour\nvalu1 = red\n"
      "[Gone]\nname0 = Level\nvalu0 = 1 Level\n");
  applyGraphOptionDefaults(ini.get());
  EXPECT_EQ(current(1, "Mode"), "Fast");
  EXPECT_EQ(current(1, "Level"), "1 Level");
  EXPECT_EQ(current(2, "Level"), "2 Levels");
  EXPECT_EQ(graphOptionsText(ini.get()), "[Alpha]mode=FAST;[Alpha]Level=9 Levels;[Beta]Level=2 Levels;[Beta]Colour=red;");
}

TEST_F(GraphOptions, TextOfOneEntryAndOfLongValues) {
  auto ini = optionFile("[Beta]\nname0 = Level\nvalu0 = 1 Level\n");
  EXPECT_EQ(graphOptionsText(ini.get()), "[Beta]Level=1 Level;");
  // An entry is not cut at any length.
  const std::string longValue(1500, 'v');
  ini->SetString("Alpha", "name0", "Mode");
  ini->SetString("Alpha", "valu0", longValue);
  EXPECT_EQ(graphOptionsText(ini.get()), "[Alpha]Mode=" + longValue + ";[Beta]Level=1 Level;");
}

TEST_F(GraphOptions, StoringWritesEveryOptionAndRemovesAliasSections) {
  auto ini = optionFile("[Gamma]\nname0 = Level\nvalu0 = 2 Levels\n[Alpha]\nname5 = stale\nvalu5 = x\n");
  const char* name = "Mode";
  const char* value = "Fast";
  configSetOptionDefault(1, &name, &value, 1);
  GuiProject project;
  const std::string text = storeGraphOptionDefaults(*ini, &project);
  EXPECT_EQ(text, "[Alpha]Level=2 Levels;[Alpha]Mode=Fast;[Beta]Level=3 Levels;");
  const char* stored = nullptr;
  ASSERT_EQ(cProjGetGraphicsPreferenceString(&stored), 0);
  EXPECT_STREQ(stored, text.c_str());
  std::string unused;
  EXPECT_FALSE(ini->GetString("Gamma", "name0", unused));
  EXPECT_FALSE(ini->GetString("Alpha", "name5", unused));
  EXPECT_FALSE(ini->GetString("Alpha", "name2", unused));  // hidden options are not listed
  // The text read back from the sections is the text stored.
  EXPECT_EQ(graphOptionsText(ini.get()), text);

  // Applied again after other changes, the stored defaults come back.
  value = "Slow";
  configSetOptionDefault(1, &name, &value, 1);
  applyGraphOptionDefaults(ini.get());
  EXPECT_EQ(current(1, "Mode"), "Fast");
  EXPECT_EQ(current(1, "Level"), "2 Levels");
}
