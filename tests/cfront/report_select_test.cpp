// Selections of the C reports and the text functions, over a real database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/reports/report.h"
#include "cfront/report_db.h"
#include "cfront/reports/report_internal.h"
#include "kdb/model/kdb_ref.h"

namespace {

using Names = std::vector<std::string>;

const char* const kProgram =
    "int initialised = 3;\n"                                          // 1
    "int assigned;\n"                                                 // 2
    "static int readOnly;\n"                                          // 3
    "class Base { public: virtual void run() {} };\n"                 // 4
    "class Derived : public Base { public: void run() {} };\n"        // 5
    "class Lonely { public: int m; void touch() { m = 1; } };\n"      // 6
    "class Built { public: Built() {} };\n"                           // 7
    "enum Colour { RED, GREEN };\n"                                   // 8
    "void helper() {}\n"                                              // 9
    "void go(Base* b) { b->run(); }\n"                                // 10
    "int main() { Derived d; go(&d); Built k; assigned = readOnly;\n" // 11
    "  return GREEN; }\n";                                            // 12

// The fixture only gives these tests their own name over ReportDb and adds nothing to it.
class ReportSelect : public ReportDb {};

TEST_F(ReportSelect, UnusedEntities) {
  analyse({{"prog.cpp", kProgram, 2, 0}});
  // The local k is only constructed and never otherwise read or written; assigned is set and
  // readOnly is read in main, so neither is listed.
  EXPECT_EQ(names(report_UnusedObjects()), (Names{"initialised", "k"}))
      << "only initialised counts as unused; set and read ones are used";
  KdbEntity* derivedRun = entity("Derived::run", "c function");
  ASSERT_NE(derivedRun, nullptr);
  // Derived::run has no call or use reference of its own, so leaving it out of the unused
  // functions below can only come from its override of the virtual Base::run that go calls.
  EXPECT_EQ(kdbEntityReferenceCount(derivedRun, "callby,useby"), 0);
  // main is listed because nothing calls it.
  EXPECT_EQ(names(report_UnusedFunctions()), (Names{"helper", "Lonely::touch", "main"}))
      << "Derived::run is reached through the virtual call of Base::run";
  // Lonely is never instantiated or named outside its own definition.
  EXPECT_EQ(names(report_UnusedTypes()), (Names{"Lonely"}))
      << "Built is used through its constructor, Colour through its enumerator";
}

TEST_F(ReportSelect, OrderAndHideUnresolved) {
  analyse({{"order.c",
            "void beta(void) {}\n"
            "void alpha(void) {}\n"
            "void Alpha(void) { undeclared(); }\n",
            1, 0}});
  KdbEntity* lower = entity("alpha", "c function");
  KdbEntity* upper = entity("Alpha", "c function");
  ASSERT_TRUE(lower && upper);
  // alpha and Alpha differ only in case, so their relative order follows their entity ids; beta
  // and undeclared then follow alphabetically.
  const Names byId = kdbEntityId(lower) < kdbEntityId(upper) ? Names{"alpha", "Alpha"}
                                                             : Names{"Alpha", "alpha"};
  // With hiding off, the unresolved callee undeclared takes part in the selection.
  reportSetHideUnresolved(0);
  EXPECT_EQ(names(report_Select(REPORT_FUNCTION_XREF)),
            (Names{byId[0], byId[1], "beta", "undeclared"}));
  reportSetHideUnresolved(1);
  EXPECT_EQ(names(report_Select(REPORT_FUNCTION_XREF)), (Names{byId[0], byId[1], "beta"}));
  // The hide flag is global, so it is put back to 0 before the next selection and for later tests.
  reportSetHideUnresolved(0);
  // The project metrics report selects no entities at all.
  EXPECT_EQ(names(report_Select(REPORT_PROJECT_METRICS)), Names{});
}

TEST_F(ReportSelect, TextFunctions) {
  analyse({{"prog.cpp", kProgram, 2, 0}});
  KdbEntity* helper = entity("helper", "c function");
  ASSERT_NE(helper, nullptr);
  const char* line = nullptr;
  EXPECT_STREQ(reportEntityLocation(helper, &line), "prog.cpp");
  EXPECT_STREQ(line, "9");
  // An entity's anchor is its id written in decimal.
  EXPECT_EQ(std::string(reportEntityAnchor(helper)), std::to_string(kdbEntityId(helper)));
  // dir is the directory the analysed files were written into; a file entity is looked up by its
  // full path.
  KdbEntity* file = kdbLookupFile((dir / "prog.cpp").c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(reportEntityLocation(file, &line), "prog.cpp");
  // A file entity's location is the file itself, at line "1".
  EXPECT_STREQ(line, "1");
  // Full file names switch a file's reported name from the relative name to the full path; the
  // global flag is reset straight after.
  reportSetFullFileNames(1);
  EXPECT_EQ(std::string(reportEntityName(file)), dir / "prog.cpp");
  reportSetFullFileNames(0);
  // A null entity gives an empty name, a null location and the line "0".
  EXPECT_STREQ(reportEntityName(nullptr), "");
  EXPECT_EQ(reportEntityLocation(nullptr, &line), nullptr);
  EXPECT_STREQ(line, "0");
}

// This test needs no analysed database, only the report table.
TEST(ReportTable, SelectIsCaseSensitiveAndResetDisablesEverything) {
  report_InitOnce();
  // Titles match exactly: "unused types" differs in case from "Unused Types", and an unknown title
  // is ignored, so only the dictionary is enabled.
  const char* titles[] = {"Data Dictionary", "unused types", "Nothing Like It"};
  reportSelect(3, titles);
  std::vector<int> enabled;
  for (int i = 0; i < REPORT_COUNT; i++)
    if (report_Enabled(i)) enabled.push_back(i);
  EXPECT_EQ(enabled, std::vector<int>{REPORT_DATA_DICTIONARY});
  // reportEnable adds one report by its exact title on top of the current selection.
  reportEnable("Unused Types");
  EXPECT_EQ(report_Enabled(REPORT_UNUSED_TYPES), 1);
  // Only the HTML settings are stored here; no run happens, so the path is never written.
  reportSetHtml("/tmp/never-written", 2, 10);
  EXPECT_EQ(reportHtmlOn(), 1);
  // Null arguments for separate text files leave text output off.
  reportSetSeparate(nullptr, nullptr);
  EXPECT_EQ(reportTextOn(), 0);
  // The reset clears both the selection and the HTML output setting.
  report_Reset();
  EXPECT_EQ(reportHtmlOn(), 0);
  for (int i = 0; i < REPORT_COUNT; i++) EXPECT_EQ(report_Enabled(i), 0) << i;
  EXPECT_EQ(reportTitle(1), std::string("Data Dictionary"));
  // Index 19 has no title, so reportTitle answers nullptr.
  EXPECT_EQ(reportTitle(19), nullptr);
}

}  // namespace
