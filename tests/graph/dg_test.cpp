// Kind filters, label attributes and the diagram layer on a real database.
#include <algorithm>

#include "graph/diagrams/dg.h"
#include "graph/views/viewattr.h"
#include "graph_db.h"

namespace {

using Kinds = std::vector<int>;

// Linear search over the kind list, true when the id occurs at least once.
bool has(const Kinds& kinds, int id) { return std::find(kinds.begin(), kinds.end(), id) != kinds.end(); }

// Fixture that opens the shared test database before every test, so each test can look up entities
// and kinds at once.
class DgTest : public GraphDb {
 protected:
  void SetUp() override {
    GraphDb::SetUp();
    // Runs after the base set-up, so the database is open when the test body starts.
    open();
  }
  // Splits the filter text into words and alternatives, then evaluates them into the list of
  // matching kind ids.
  static Kinds kinds(const char* filter) { return kindFilterEvaluate(kindFilterSplit(filter)); }
  static int kindOf(KdbEntity* e) { return kdbEntityKind(e); }
};

TEST_F(DgTest, KindFilters) {
  KdbEntity* caller = entity("caller", "c function");
  KdbEntity* helper = entity("helper");
  KdbEntity* s = entity("S");
  ASSERT_TRUE(caller && helper && s);

  const Kinds functions = kinds("c function ~static");
  EXPECT_TRUE(has(functions, kindOf(caller)));
  EXPECT_FALSE(has(functions, kindOf(helper)));
  // The list comes back sorted, so adjacent_find finding no equal neighbours proves it holds no
  // duplicates.
  EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end()));
  EXPECT_EQ(std::adjacent_find(functions.begin(), functions.end()), functions.end());

  EXPECT_EQ(kinds("C FUNCTION ~STATIC"), functions);           // words without case
  EXPECT_TRUE(has(kinds("~static c function"), kindOf(helper)));  // a leading "~" word does nothing
  EXPECT_EQ(kinds("c functoin"), Kinds());                       // an unknown word matches nothing
  // A comma separates alternatives: the misspelt one adds nothing and "c struct" alone decides, so
  // S matches and the function caller does not.
  const Kinds either = kinds("c functoin, c struct");            // ... while other alternatives count
  EXPECT_TRUE(has(either, kindOf(s)));
  EXPECT_FALSE(has(either, kindOf(caller)));
  EXPECT_TRUE(has(kinds("c function ~nosuchword"), kindOf(helper)));

  // Reference kinds are indexed too.
  KdbReference** refs = nullptr;
  // Fills refs with caller's "c call" references; the test needs at least the first one to be
  // non-null.
  kdbEntityReferences(caller, "c call", nullptr, 1, &refs);
  ASSERT_TRUE(refs && refs[0]);
  EXPECT_TRUE(has(kinds("c call ~inactive"), kdbReferenceKind(refs[0])));
  // The list is freed only after its first reference's kind has been read.
  kdbListReferenceFree(refs);
}

TEST_F(DgTest, AttributeExpansion) {
  KdbEntity* leaf = entity("leaf", "c function");
  ASSERT_NE(leaf, nullptr);
  // One attribute text and the string it should expand to for leaf.
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"[name]", "leaf"},
      {"[kind] [NAME]", "Function leaf"},
      {"[fullname]()", "leaf()"},
      {"[type returns]!", "int returns!"},   // the rest after the name follows the value
      {"[nothing shown]x", "x"},              // unknown attribute: nothing of the reference
      {"\\[name\\]", "[name]"},
      {"a\\nb\\x", "a\nb\\x"},
      {"[name", "leaf"},                      // runs to the end of the text
      {"[library]", "** all **"},
      {"", ""},
  };
  // Each case's input is streamed on failure, so a broken row names itself.
  for (const Case& c : cases) EXPECT_EQ(attrib_expand(c.text, leaf), c.expanded) << c.text;
  // Null text expands to the empty string, not to a crash.
  EXPECT_EQ(attrib_expand(nullptr, leaf), "");
  // Without an entity every attribute expands to nothing, while the text between brackets is kept.
  EXPECT_EQ(attrib_expand("[name] of [type]", nullptr), " of ");
  EXPECT_EQ(attrib_lookup("Library", nullptr).value_or("-"), "** all **");
  // An unknown attribute name gives an empty optional rather than an empty string.
  EXPECT_FALSE(attrib_lookup("Colour", leaf).has_value());
}

TEST_F(DgTest, EntitiesAttributesRelations) {
  KdbEntity* caller = entity("caller", "c function");
  KdbEntity* helper = entity("helper");
  KdbEntity* leaf = entity("leaf", "c function");
  ASSERT_TRUE(caller && helper && leaf);

  // For caller the name and the short name give the same optional, value and presence alike.
  EXPECT_EQ(dgAttribLookup(caller, DG_NAME), dgAttribLookup(caller, DG_SHORTNAME));
  EXPECT_EQ(dgAttribLookup(caller, DG_KIND).value_or(""), "Function");
  EXPECT_FALSE(dgAttribLookup(caller, 8).has_value());
  EXPECT_EQ(dgAttribkindInfo(4).value_or(""), "Relativename");
  EXPECT_FALSE(dgAttribkindInfo(0).has_value());

  const Kinds empty;
  // An empty kind list rejects every kind, while a null list accepts all of them.
  EXPECT_EQ(dgEntityCheck(kindOf(caller), &empty), 0);
  EXPECT_EQ(dgEntityCheck(kindOf(caller), nullptr), 1);
  EXPECT_EQ(dgRelationExists(leaf, &empty, 0), 1);

  // Three calls of helper: one relation, three references.
  const Kinds calls = kinds("c call ~inactive");
  const Kinds functions = kinds("c function");
  // Calls are merged per target: three calls of helper give one relation, listed before the one to
  // mk.
  const std::vector<dgRelation> relations = dgRelationList(caller, &calls, &functions);
  ASSERT_EQ(relations.size(), 2u);
  EXPECT_EQ(relations[0].to, helper);
  EXPECT_EQ(relations[0].from, caller);
  EXPECT_EQ(relations[1].to, entity("mk", "c function"));
  const std::vector<dgReference> references = dgReferenceList(caller, &calls, &functions);
  EXPECT_EQ(std::count_if(references.begin(), references.end(), [&](const dgReference& r) { return r.to == helper; }),
            3);
  EXPECT_EQ(references[0].file, file("a.c"));
  EXPECT_EQ(references[0].line, 5);

  const Kinds callby = kinds("c callby");
  // With the last argument 1 the inverse relation is checked, which helper has as a callee; with 0
  // it has no call of its own.
  EXPECT_EQ(dgRelationExists(helper, &calls, 1), 1);  // helper is called: it has the inverse
  EXPECT_EQ(dgRelationExists(helper, &calls, 0), 0);
  EXPECT_EQ(dgRelationExists(leaf, &callby, 0), 0);

  // Only entities whose kind passes the filter are listed, so the struct S is missing from a list
  // of functions.
  const std::vector<KdbEntity*> all = dgEntityList(&functions);
  EXPECT_NE(std::find(all.begin(), all.end(), leaf), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), entity("S")), all.end());

  std::string declFile;
  int line = 0;
  // Writes the long name of the declaring file and the declaration line into the two outputs.
  dgEntityFilename(leaf, &declFile, &line);
  EXPECT_EQ(declFile, kdbEntityLongname(file("a.c")));
  EXPECT_EQ(line, 6);
}

TEST_F(DgTest, LookupEntityAt) {
  const std::string a = kdbEntityLongname(file("a.c"));
  KdbEntity* found = nullptr;
  int line = -1;
  dgLookupEntityAt("helper", a.c_str(), 4, 12, 1, &found, &line);
  EXPECT_EQ(found, entity("helper"));
  EXPECT_EQ(line, 4);
  // A miss clears both outputs, found to null and line to 0, so stale values from the earlier
  // lookup never survive.
  dgLookupEntityAt("helper", a.c_str(), 3, 12, 1, &found, &line);  // exact: another line gives nothing
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(line, 0);
  // A null file name or an unknown file finds nothing either.
  dgLookupEntityAt("helper", nullptr, 4, 12, 1, &found, &line);
  EXPECT_EQ(found, nullptr);
  dgLookupEntityAt("helper", "nosuchfile.c", 4, 12, 0, &found, &line);
  EXPECT_EQ(found, nullptr);
}

}  // namespace
