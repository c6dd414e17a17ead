// The include-path pieces shared by the C and the assembler include lookups.
#include "util/system/incpath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name matches when it equals the tail of the path, taken from the start or from just after a
// separator, with either separator and any case; "fs.inc" fails because it starts inside a
// component, and an empty name or a null path never matches.
TEST(Incpath, LazyMatchStartsAfterASeparator) {
  const struct {
    const char* path;
    const char* name;
    bool match;
  } cases[] = {
      {"C:\\src\\inc\\defs.inc", "defs.inc", true},
      {"C:\\src\\inc\\defs.inc", "inc\\defs.inc", true},
      {"C:\\src\\inc\\defs.inc", "inc/DEFS.INC", true},  // either separator, any case
      {"C:\\src\\inc\\defs.inc", "fs.inc", false},
      {"/src/inc/defs.inc", "/SRC/inc/defs.inc", true},
      {"/src/inc/defs.inc", "c/defs.inc", false},
      {"defs.inc", "defs.inc", true},
      {"/src/defs.inc", "", false},
      {nullptr, "defs.inc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(incpathLazyMatch(c.path, c.name), c.match) << (c.path ? c.path : "(null)") << " ~ " << c.name;
}

TEST(Incpath, EntriesAndListLines) {
  std::vector<std::string> entries;
  // Entries split at ';' lose leading blanks but keep trailing ones; empty entries are skipped.
  incpathForEachEntry("  a ; b;;\tc\t;  ", [&](const std::string& e) { entries.push_back(e); });
  EXPECT_EQ(entries, (std::vector<std::string>{"a ", "b", "c\t"}));
  std::vector<std::string> lines;
  // List lines are trimmed on both sides, blank lines and '#' lines are dropped, and ';' does not
  // split.
  incpathForEachListLine("# note\n  one  \n\n\ttwo;three\t\n#x\nlast", [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two;three", "last"}));
}

// An unclosed "$(" falls back to the bare form, whose name "(A" runs up to the '/'.
TEST(Incpath, EnvironmentReferences) {
  const struct {
    const char* text;
    bool found;
    const char* ref;
    const char* name;
  } cases[] = {
      {"$(A)/x", true, "$(A)", "A"},   {"${A}x", true, "${A}", "A"}, {"$A/x", true, "$A", "A"},
      {"$(A/x", true, "$(A", "(A"},  {"%A%x", true, "%A%", "A"},   {"%A", false, "", ""},
      {"x", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string ref, name;
    EXPECT_EQ(incpathEnvReference(c.text, 0, ref, name), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(ref, c.ref) << c.text;
      EXPECT_EQ(name, c.name) << c.text;
    }
  }
}

}  // namespace
