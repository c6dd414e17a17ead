// Syntax colour tables: rows, loading for editing, saving and seeding.
#include "gui/project/colortables.h"

#include <gtest/gtest.h>

#include "asm/asm_project.h"
#include "project_db.h"

namespace {

using Rows = std::vector<std::string>;

// Asking for editing with true returns the navigational defaults whatever is stored, as the loop
// below checks.
Rows zpDefaults() { return navigationalColorsForEditing(true); }

// Reads a table straight from the project, without the editing rules. Each getter reports
// differently: the report getter's return value is used as the count, the code review getter
// counts only when it returns 1, and the navigational rows come from the "Zp_Colors" language key.
// count stays 0 when nothing is found.
Rows stored(ColorTable table) {
  const char* const* items = nullptr;
  int count = 0;
  if (table == ColorTable::Report) count = cProjGetRepColors(&items, &count);
  else if (table == ColorTable::CodeReview && cProjGetCrColors(&items, &count, 0) != 1) count = 0;
  else if (table == ColorTable::Navigational) langKeyGetList(CPROJ_ID_ZPCOLORS, "Zp_Colors", nullptr, &items, &count);
  // With no table, items stays null and count 0, so this builds an empty vector.
  return Rows(items, items + count);
}

// Gives each name the same colour fields; for example {"a"} becomes {"a,0,1,2,3"}.
Rows rowsOf(std::initializer_list<const char*> names) {
  Rows rows;
  for (const char* name : names) rows.push_back(std::string(name) + ",0,1,2,3");
  return rows;
}

}  // namespace

TEST(ColorRow, FieldsRunToTheNextComma) {
  struct Case {
    const char* text;
    const char* name;
    int flag, red, green, blue;
  } cases[] = {
      {"Keywords,0,0,111,221", "Keywords", 0, 0, 111, 221},
      {"Line Number:,1,255,240,240", "Line Number:", 1, 255, 240, 240},
      {"a,b,c,1", "a", 0, 0, 1, 0},   // a name with ',' ends at it
      {"Short,1,7", "Short", 1, 7, 0, 0},  // missing fields read as 0
      {"Bad,x,-5,999,12abc", "Bad", 0, -5, 999, 12},  // no range check
      {"", "", 0, 0, 0, 0},
  };
  // Each field runs up to the next comma, and a field that is missing or has no leading number
  // reads as 0. For example, "a,b,c,1" gives name "a", flag 0 from "b", red 0 from "c", green 1
  // and blue 0, while "12abc" reads as 12.
  for (const Case& c : cases) {
    const ColorRow row = parseColorRow(c.text);
    EXPECT_EQ(row.name, c.name) << c.text;
    EXPECT_EQ(row.flag, c.flag) << c.text;
    EXPECT_EQ(row.red, c.red) << c.text;
    EXPECT_EQ(row.green, c.green) << c.text;
    EXPECT_EQ(row.blue, c.blue) << c.text;
  }
  // A null text parses like an empty one.
  EXPECT_EQ(parseColorRow(nullptr).name, "");
  // Formatting a parsed row gives back the same text.
  EXPECT_EQ(formatColorRow(parseColorRow("Comments,0,255,0,0")), "Comments,0,255,0,0");
}

using ColorTables = ProjectDb;

TEST_F(ColorTables, ReportTableBuiltOrCompletedAgainstTheStoredRowsOnly) {
  create();
  const auto ia32 = Asm::CreateAssemblerProject("MASM IA32");
  ASSERT_TRUE(ia32);
  const Rows categories = {"Class Names,0,0,0,0",     "Enumerator Names,0,0,0,0", "Function Names,0,0,0,0",
                           "Macro Names,0,0,0,0",     "Namespace Names,0,0,0,0",  "Type Names,0,0,0,0"};

  // No stored table: the fixed rows, the C/C++ row, the categories, the
  // coloured token kinds.
  Rows rows = reportColorsForEditing(1, nullptr);
  // Eight rows come before the categories: seven fixed ones and the C/C++ inactive line row at
  // index 7, which is dropped when the first argument is 0.
  ASSERT_EQ(rows.size(), 8 + categories.size());
  EXPECT_EQ(rows[0], "Source file text,0,0,0,0");
  EXPECT_EQ(rows[6], "Source file background,1,255,255,255");
  EXPECT_EQ(rows[7], "Inactive Line Number:,1,255,240,240");
  EXPECT_EQ(Rows(rows.begin() + 8, rows.end()), categories);
  EXPECT_EQ(reportColorsForEditing(0, nullptr).size(), 7 + categories.size());  // not C/C++: no inactive row

  // With an assembler project, a row is appended for each token kind that has a colour, and each
  // of these rows starts with "Assembly ".
  rows = reportColorsForEditing(1, ia32.get());
  const Asm::Token* kinds = nullptr;
  const int kindCount = ia32->TokenKinds(&kinds);
  size_t coloured = 0;
  for (int i = 0; i < kindCount; ++i) coloured += kinds[i].HasColour() ? 1 : 0;
  ASSERT_GT(coloured, 0u);
  // The project must have both coloured and uncoloured kinds, so the count shows that uncoloured
  // kinds are left out.
  ASSERT_LT(coloured, static_cast<size_t>(kindCount));  // some kinds carry no colour
  ASSERT_EQ(rows.size(), 8 + categories.size() + coloured);
  for (size_t i = 8 + categories.size(); i < rows.size(); ++i) EXPECT_EQ(rows[i].rfind("Assembly ", 0), 0u) << rows[i];

  // A stored table lacking fixed rows is not given them; a category or a
  // kind already stored (with case) keeps its stored colour and place.
  const std::string kindRow = rows.back();
  const std::string kindName = kindRow.substr(0, kindRow.find(','));
  // Stores Keywords (a fixed row), Type Names (a category in exact case), "class names" (a
  // category in the wrong case) and the last kind row with a changed colour.
  const Rows mine = {"Keywords,0,1,2,3", "Type Names,0,9,9,9", "class names,0,5,5,5", kindName + ",1,4,4,4"};
  saveColorTable(ColorTable::Report, mine, nullptr);
  rows = reportColorsForEditing(1, ia32.get());
  // The stored rows come first, in their stored order and with their stored colours.
  EXPECT_EQ(Rows(rows.begin(), rows.begin() + 4), mine);
  // "class names" does not match "Class Names", so the default category row is added as well.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Class Names,0,0,0,0"), 1);  // case-sensitive comparison
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("Type Names", 0) == 0; }),
            1);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(kindName + ",", 0) == 0; }),
            1);
  // 4 stored rows + the 5 categories other than Type Names + the coloured kinds less the 1 stored
  // = 8 + coloured; no fixed rows other than Keywords are added.
  EXPECT_EQ(rows.size(), 4 + 5 + coloured - 1);
  // Loading for editing leaves the stored table unchanged.
  EXPECT_EQ(stored(ColorTable::Report), mine);  // loading stores nothing
}

TEST_F(ColorTables, NavigationalTableOnlyWithTheDefaultRowCount) {
  create();
  const Rows defaults = zpDefaults();
  // The navigational defaults have 10 rows and the code review defaults have 7.
  ASSERT_EQ(defaults.size(), 10u);
  EXPECT_EQ(defaults[0], "keyword,0,0,0,0");
  EXPECT_EQ(navigationalColorsForEditing(false), defaults);  // no key
  const Rows crDefaults = codeReviewColorsForEditing(false);
  ASSERT_EQ(crDefaults.size(), 7u);
  EXPECT_EQ(crDefaults[6], "superscript,0,255,0,0");

  // A stored navigational table is used for editing only when it has exactly 10 rows; with 9 or 11
  // the defaults come back.
  for (int n : {9, 10, 11}) {
    Rows rows;
    for (int i = 0; i < n; ++i) rows.push_back("row" + std::to_string(i) + ",0,1,2,3");
    saveColorTable(ColorTable::Navigational, rows, nullptr);
    EXPECT_EQ(navigationalColorsForEditing(false), n == 10 ? rows : defaults) << n;
    EXPECT_EQ(navigationalColorsForEditing(true), defaults) << n;
  }
  const Rows three = rowsOf({"a", "b", "c"});
  saveColorTable(ColorTable::CodeReview, three, nullptr);
  // A code review table of any length is used as stored, and asking with true still gives the
  // defaults.
  EXPECT_EQ(codeReviewColorsForEditing(false), three);  // any length stands
  EXPECT_EQ(codeReviewColorsForEditing(true), crDefaults);
}

TEST_F(ColorTables, SavingReplacesTheSectionWhole) {
  create();
  // The option file starts with keys 0 and 7 in the section, so the test can show that saving
  // removes stale keys as well as replacing rows.
  auto ini = optionFile("[ZPSYNTAX_COLORS]\n0 = old,0,0,0,0\n7 = stale,0,0,0,0\n");
  const Rows five = rowsOf({"a", "b", "c", "d", "e"});
  saveColorTable(ColorTable::Navigational, five, ini.get());
  EXPECT_EQ(readColorSection(*ini, "ZPSYNTAX_COLORS"), five);
  std::string unused;
  // Key 7 is gone after saving five rows, which are stored under keys 0 to 4.
  EXPECT_FALSE(ini->GetString("ZPSYNTAX_COLORS", "7", unused));
  ASSERT_EQ(ini->Write(), 1);
  const std::string once = readFile(dir / "p.ini");
  saveColorTable(ColorTable::Navigational, five, ini.get());
  ASSERT_EQ(ini->Write(), 1);
  // Saving the same rows again writes a byte-identical file.
  EXPECT_EQ(readFile(dir / "p.ini"), once);  // saving twice changes nothing

  const Rows two = rowsOf({"x", "y"});
  saveColorTable(ColorTable::Navigational, two, ini.get());
  EXPECT_EQ(readColorSection(*ini, "ZPSYNTAX_COLORS"), two);
  // Going from five rows to two removes keys 2 to 4.
  EXPECT_FALSE(ini->GetString("ZPSYNTAX_COLORS", "2", unused));  // fewer rows drop the higher keys
  EXPECT_EQ(stored(ColorTable::Navigational), two);
  // With no option file the rows go to the project alone.
  saveColorTable(ColorTable::CodeReview, two, nullptr);  // no option file: the project only
  EXPECT_EQ(stored(ColorTable::CodeReview), two);
}

TEST_F(ColorTables, SeedingFillsOnlyProjectsWithoutATable) {
  create();
  Rows ten;
  for (int i = 0; i < 10; ++i) ten.push_back("z" + std::to_string(i) + ",0,0,0,0");
  // The report section has keys 0, 1 and 3; the gap at 2 ends the seed after r1, so r3 is never
  // read.
  std::string text = "[REPORTSYNTAX_COLORS]\n0 = r0,0,0,0,0\n1 = r1,1,1,1,1\n3 = r3,0,0,0,0\n"
                     "[CRSYNTAX_COLORS]\n0 = c0,0,0,0,0\n[ZPSYNTAX_COLORS]\n";
  for (size_t i = 0; i < ten.size(); ++i) text += std::to_string(i) + " = " + ten[i] + "\n";
  auto ini = optionFile(text);

  // A section with a gap seeds the rows before it.
  EXPECT_EQ(seedColorTable(ColorTable::Report, ini.get()), 1);
  EXPECT_EQ(stored(ColorTable::Report), Rows({"r0,0,0,0,0", "r1,1,1,1,1"}));
  EXPECT_EQ(seedColorTable(ColorTable::CodeReview, ini.get()), 1);
  EXPECT_EQ(stored(ColorTable::CodeReview), Rows({"c0,0,0,0,0"}));

  // A navigational table of the wrong length is seeded again; one of the
  // right length wins over the option file, like every stored table.
  saveColorTable(ColorTable::Navigational, rowsOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}), nullptr);
  // The stored navigational table has 11 rows, the wrong length, so seeding replaces it with the
  // ten rows from the file and returns 1.
  EXPECT_EQ(seedColorTable(ColorTable::Navigational, ini.get()), 1);
  EXPECT_EQ(stored(ColorTable::Navigational), ten);
  const Rows own = rowsOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  saveColorTable(ColorTable::Navigational, own, nullptr);
  // A stored table of the right length is kept, and seeding returns 0; the report and code review
  // tables seeded above also return 0 now.
  EXPECT_EQ(seedColorTable(ColorTable::Navigational, ini.get()), 0);
  EXPECT_EQ(stored(ColorTable::Navigational), own);
  EXPECT_EQ(seedColorTable(ColorTable::Report, ini.get()), 0);
  EXPECT_EQ(seedColorTable(ColorTable::CodeReview, ini.get()), 0);

  // A section without key "0", or no option file: the project keeps its defaults.
  reopen();
  kdbDbClose();
  std::remove(db.c_str());
  create();
  auto gap = optionFile("[CRSYNTAX_COLORS]\n1 = c1,0,0,0,0\n");
  // A section without key "0" seeds nothing, and neither does a missing option file.
  EXPECT_EQ(seedColorTable(ColorTable::CodeReview, gap.get()), 0);
  EXPECT_EQ(seedColorTable(ColorTable::Report, nullptr), 0);
  EXPECT_TRUE(stored(ColorTable::CodeReview).empty());
}
