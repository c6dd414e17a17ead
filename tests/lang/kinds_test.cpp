// The kind tables of the eight languages, built through the real start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_ada_kinds.h"
#include "lang/kinds/lang_c_kinds.h"
#include "lang/kinds/lang_cs_kinds.h"
#include "lang/kinds/lang_ftn_kinds.h"
#include "lang/kinds/lang_java_kinds.h"
#include "lang/kinds/lang_jov_kinds.h"
#include "lang/kinds/lang_pas_kinds.h"
#include "lang/kinds/lang_plm_kinds.h"
#include "lang/lang_profiles.h"
#include "util/memory/mem.h"

namespace {

// Languages are installed and kind tables initialised once for the suite, before any test. Every
// test then reads the same global tables.
class Kinds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    langInstall();
    kdb_kInit();
  }
};

// Number of kinds a filter text selects, 0 when parsing gives null. The list is freed before
// returning.
int countOf(const char* text) {
  KdbKindList* list = kdbKindListParse(text);
  int n = list ? list->count : 0;
  kdbKindListFree(list);
  return n;
}

// Long names of the selected kinds as a set, so comparisons ignore order and repeats.
std::set<std::string> longNamesOf(const char* text) {
  std::set<std::string> names;
  KdbKindList* list = kdbKindListParse(text);
  for (int i = 0; list && i < list->count; ++i) names.insert(kdbKindLongname(list->ids[i]));
  kdbKindListFree(list);
  return names;
}

// For one language: its language bit, entity ids entityBase+1 to entityBase+entities, and
// reference ids referenceBase+1 to referenceBase+references.
struct Table {
  const char* language;
  int bit;
  int entityBase, entities;
  int referenceBase, references;
};

// For example, Fortran entities run 0x401 to 0x41C (28 ids) and its references 0x801 to 0x82E (46
// ids).
constexpr Table kTables[] = {
    {"Ada", KDB_LANG_ADA, 0x1000, 99, 0x2000, 130},
    {"C/C++", KDB_LANG_C, 0x100, 177, 0x200, 90},
    {"C#", KDB_LANG_CS, 0x100000, 262, 0x200000, 44},
    {"Fortran", KDB_LANG_FORTRAN, 0x400, 28, 0x800, 46},
    {"Java", KDB_LANG_JAVA, 0x4000, 100, 0x8000, 44},
    {"Jovial", KDB_LANG_JOVIAL, 0x10000, 63, 0x20000, 48},
    {"Pascal", KDB_LANG_PASCAL, 0x40000, 265, 0x80000, 66},
    {"PL/M", KDB_LANG_PLM, 0x400000, 43, 0x800000, 30},
};

// Every id base+1..base+n names exactly one kind of the right class and
// language, and the slots just outside stay empty.
TEST_F(Kinds, EveryTableFillsItsDeclaredIdsExactly) {
  int entityTotal = 0, referenceTotal = 0;
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.language);
    for (int id = t.entityBase + 1; id <= t.entityBase + t.entities; ++id) {
      ASSERT_TRUE(kdb_kIsEntity(id)) << std::hex << id;
      EXPECT_EQ(kdbKindLanguage(id), t.bit);
      // Lookup must give back a row whose id equals the slot, so each row sits at its own id.
      EXPECT_EQ(kdb_kLookup(id)->id, id);
    }
    for (int id = t.referenceBase + 1; id <= t.referenceBase + t.references; ++id) {
      ASSERT_TRUE(kdb_kIsReference(id)) << std::hex << id;
      EXPECT_EQ(kdbKindLanguage(id), t.bit);
    }
    // For Java these are 0x4000, 0x4065, 0x8000 and 0x802D. None may carry a long name or a
    // language.
    for (int id : {t.entityBase, t.entityBase + t.entities + 1, t.referenceBase,
                   t.referenceBase + t.references + 1}) {
      EXPECT_EQ(kdbKindLongname(id), nullptr) << std::hex << id;
      EXPECT_EQ(kdbKindLanguage(id), 0) << std::hex << id;
    }
    entityTotal += t.entities;
    referenceTotal += t.references;
  }
  // Each definition made once: no id of any table defined twice.
  EXPECT_EQ(kdb_kEntityCount(), entityTotal);
  EXPECT_EQ(kdb_kReferenceCount(), referenceTotal);

  int* ids = nullptr;
  // kdb_kListEntity allocates the id array, freed here with memFree. The set size equals n only if
  // no id repeats.
  int n = kdb_kListEntity(&ids);
  EXPECT_EQ(n, entityTotal);
  EXPECT_EQ(std::set<int>(ids, ids + n).size(), static_cast<size_t>(n));
  memFree(ids, "test");
  n = kdb_kListReference(&ids);
  EXPECT_EQ(n, referenceTotal);
  memFree(ids, "test");
}

TEST_F(Kinds, InversesAreSymmetricWithinTheLanguage) {
  int* ids = nullptr;
  int n = kdb_kListReference(&ids);
  for (int i = 0; i < n; ++i) {
    // Every listed reference must have an inverse that differs from itself, is a reference of the
    // same language, and maps back to it.
    int inverse = kdbKindInverse(ids[i]);
    EXPECT_NE(inverse, ids[i]);
    EXPECT_TRUE(kdb_kIsReference(inverse)) << std::hex << ids[i];
    EXPECT_EQ(kdbKindInverse(inverse), ids[i]) << std::hex << ids[i];
    EXPECT_EQ(kdbKindLanguage(inverse), kdbKindLanguage(ids[i]));
  }
  memFree(ids, "test");

  const struct {
    int id, inverse;
  } pairs[] = {{519, 520},           {525, 526},           {0x2013, 0x2044}, {0x2014, 0x201F},
               {0x201E, 0x2029},     {0x200F, 0x2010},     {0x80F, 0x810},   {0x8003B, 0x8003C},
               {0x200011, 0x200012}, {0x800001, 0x800002}, {0x20023, 0x20024}};
  // Fixed pairs from several languages, checked in both directions.
  for (const auto& p : pairs) {
    EXPECT_EQ(kdbKindInverse(p.id), p.inverse) << std::hex << p.id;
    EXPECT_EQ(kdbKindInverse(p.inverse), p.id) << std::hex << p.id;
  }
  EXPECT_EQ(kdbKindInverse(263), 0);  // entity kinds have none
}

TEST_F(Kinds, RowsKeepTheirSpelling) {
  const struct {
    int id;
    const char* longName;
    const char* shortName;
  } rows[] = {
      {272, "C Namespace", "Namespace"},
      {0x100004, "c# Constructor Method Static", "Static Constuctor"},
      {0x10005E, "c# Protected Internal Indexer Virtual", "Proctected Internal Virtual Indexer"},
      {0x40044, "Pascal Method Procedure Contructor Private Virtual", "Virtual Constructor"},
      {0x40065, "Pascal Method Procedure Destructor StrictProtected Virtual",
       "Virtual Destructor"},
      {0x400BB, "Pascal Type ClassReference NestedPublished", "Type ClassReference"},
      {0x400F1, "Pascal Sql Alias", "Sql Alias"},
      {0x4018, "Java Method Constructor Member Private", "Constructor"},
      {0x4062, "Java Variable Private Member", "Variable Private"},
      {0x101C, "Ada Function External", "Function"},
      {0x1025, "Ada Generic Procedure", "Generic Procedure"},
      {0x20024, "Jovial Overlayby Implicit", "Overlay"},
      {0x20023, "Jovial Overlay Implicit", "Overlay Implicit"},
      {0x411, "Fortran Pointer", "Pointer Block"},
      {0x400016, "Plm Untyped Procedure Reentrant", "Procedure"},
      {0x40001A, "Plm Untyped Public Procedure Reentrant", "Public Procedure"},
      {0x400010, "Plm Typed Procedure Reentrant", "Procedure"},
      {0x8003C, "Pascal Sql Defineby Host", "Define Host"},
  };
  // Long and short names must match these texts exactly. A short name need not be made of words of
  // its long name, as 0x411 shows.
  for (const auto& r : rows) {
    EXPECT_STREQ(kdbKindLongname(r.id), r.longName) << std::hex << r.id;
    EXPECT_STREQ(kdbKindName(r.id), r.shortName) << std::hex << r.id;
  }
}

TEST_F(Kinds, FlagsCategoriesAndRelations) {
  const struct {
    int id, flags, category;
  } rows[] = {{373, 0x49, 3},    {388, 0x59, 3},     {404, 0x59, 3},    {260, 0x05, 2},
              {326, 0x71, 1},    {0x101B, 4, 0},     {0x1021, 1, 0},    {0x1025, 17, 0},
              {0x409, 3, 0},     {0x416, 65, 0},     {0x4009, 17, 11},  {0x405D, 97, 13},
              {0x40029, 1, 0},   {0x4002A, 0, 0},    {0x40107, 65, 0}};
  // ASSERT_NE stops before dereferencing a missing row. Flags and category are then compared as
  // plain numbers.
  for (const auto& r : rows) {
    ASSERT_NE(kdb_kLookup(r.id), nullptr);
    EXPECT_EQ(kdb_kLookup(r.id)->flags, r.flags) << std::hex << r.id;
    EXPECT_EQ(kdbKindCategory(r.id), r.category) << std::hex << r.id;
  }
  EXPECT_TRUE(kdbKindIsFile(260));
  EXPECT_FALSE(kdb_kIsGlobal(0x101B));
  EXPECT_TRUE(kdbKindIsUnknown(326) && kdbKindIsUnresolved(326));
  EXPECT_EQ(kdb_kRelation(519), REF_CALL);
  EXPECT_EQ(kdb_kRelation(592), REF_USEBY_PTR);
  // Relations are compared as stored numbers. 0x200005 has relation 0.
  EXPECT_EQ(kdb_kRelation(0x2050), 131072);
  EXPECT_EQ(kdb_kRelation(0x2062), 33554432);
  EXPECT_EQ(kdb_kRelation(0x200005), 0);
}

// The counts of the C/C++ predicate texts over all eight tables.
TEST_F(Kinds, FilterCountsOverAllTables) {
  const struct {
    const char* text;
    int count;
  } cases[] = {
      {"c member private", 34},
      {"c member protected", 34},
      {"c member public", 35},
      {"c member ~private ~protected ~public", 3},
      {"c enumerator,c object", 22},
      {"c function ~asm, c macro functional", 61},
      {"c function ~asm", 59},
      {"c enumerator,c object,c parameter,c typedef type", 33},
      {"asm section", 1},
      {"call,callby", 50},
      {"call,callby,use ptr,useby ptr", 54},
      {"c class,c struct,c union", 44},
      {"c function ~static ~member ~unresolved ~unknown", 4},
      {"c unnamed ~unresolved", 17},
      {"c enum", 13},
      {"c enumerator", 2},
      {"c macro functional", 2},
      {"function ~asm", 121},
      {"c header file", 5},
      {"implicit", 32},
      {"inactive", 7},
      {"c include", 3},
      {"c includeby", 3},
      {"c local", 5},
      {"c macro", 9},
      {"c macro ~project", 8},
      {"c macro project", 1},
      {"c ~static function", 52},
      {"c ~static global object", 2},
      {"c parameter", 3},
      {"c static function ~member", 4},
      {"c static ~function", 9},
      {"c typedef", 8},
      {"c typedef ~member", 2},
      {"c unnamed", 20},
      {"c unresolved", 66},
      {"use", 28},
      {"useby", 28},
      {"virtual call", 3},
      {"virtual callby", 3},
      {"c# method", 55},
  };
  // Commas join alternatives and "~" excludes a word. So "c macro" (9) splits into 8 "~project"
  // and 1 "project", and "c function ~asm, c macro functional" is 59 + 2 = 61.
  for (const auto& c : cases) EXPECT_EQ(countOf(c.text), c.count) << c.text;
}

TEST_F(Kinds, FilterWordsAreWholeWordsOfLongNames) {
  EXPECT_EQ(longNamesOf("c member ~private ~protected ~public"),
            (std::set<std::string>{"C Unknown Member Function", "C Unknown Member Object",
                                   "C Unknown Member Type"}));
  EXPECT_EQ(longNamesOf("virtual call"),
            (std::set<std::string>{"C Call Virtual", "c# Call Virtual", "Pascal Call Virtual"}));
  // "Contructor" is spelt so in sixteen of the eighteen constructor kinds.
  EXPECT_EQ(longNamesOf("pascal constructor"),
            (std::set<std::string>{"Pascal Method Procedure Constructor Private",
                                   "Pascal Method Procedure Constructor Strict Private"}));
  // The long name of 0x40065 has "StrictProtected" as one word, so the two words "strict
  // protected" do not match it; 0x40066 does match.
  EXPECT_FALSE(kdbIsKind(0x40065, "pascal strict protected method"));
  EXPECT_TRUE(kdbIsKind(0x40066, "pascal strict protected method"));
  // The text picks every Java long name containing the word Coupleby, alone or with Extendby or
  // Implementby.
  EXPECT_EQ(longNamesOf("java coupleby"),
            (std::set<std::string>{"Java Coupleby", "Java Extendby Coupleby",
                                   "Java Extendby Coupleby External",
                                   "Java Extendby Coupleby Implicit",
                                   "Java Implementby Coupleby"}));
  // "Instanceof" is not the word "Instance", and "~declare" does not exclude
  // the word "Declarein".
  EXPECT_EQ(longNamesOf("ada instance ~declare ~copy"),
            (std::set<std::string>{"Ada Instance", "Ada Declarein Instance",
                                   "Ada Declarein Instance File"}));
  // "Functional" is not the word "Function".
  EXPECT_FALSE(kdbIsKind(270, "c function"));
  // The same text in capitals selects the same kinds as its own cache entry.
  KdbKindList* lower = kdbKindListParse("c member private");
  // The capitalised text gives a separate list object that still selects 34 kinds. Each list is
  // freed on its own.
  KdbKindList* upper = kdbKindListParse("C MEMBER PRIVATE");
  ASSERT_TRUE(lower && upper);
  EXPECT_NE(lower, upper);
  EXPECT_EQ(upper->count, 34);
  kdbKindListFree(lower);
  kdbKindListFree(upper);
}

TEST_F(Kinds, CPredicates) {
  // 331, 341, 293 and 308 give access codes 1 to 4; 263 is no member and gives 0.
  EXPECT_EQ(cKindMemberAccess(331), 1);
  EXPECT_EQ(cKindMemberAccess(341), 2);
  EXPECT_EQ(cKindMemberAccess(293), 3);
  EXPECT_EQ(cKindMemberAccess(308), 4);
  EXPECT_EQ(cKindMemberAccess(263), 0);
  // For 554 the result follows the second argument, while 520 links even with 0 and 519 and 553
  // never do here.
  EXPECT_TRUE(cRefKindLinksLexeme(554, 1));
  EXPECT_FALSE(cRefKindLinksLexeme(554, 0));
  EXPECT_FALSE(cRefKindLinksLexeme(553, 1));
  EXPECT_FALSE(cRefKindLinksLexeme(519, 1));
  EXPECT_TRUE(cRefKindLinksLexeme(520, 0));
  // 263, 264, 419 and 420 count as global functions; 266 does not.
  for (int id : {263, 264, 419, 420}) EXPECT_TRUE(cKindIsGlobalFunction(id)) << id;
  EXPECT_FALSE(cKindIsGlobalFunction(266));
  EXPECT_TRUE(cRefKindIsVirtualCall(0x200007));
  EXPECT_TRUE(cRefKindIsVirtualCall(0x80003));
  EXPECT_TRUE(cKindIsMember(288));
  EXPECT_TRUE(cKindInFunctionCategory(263));
  EXPECT_TRUE(cRefKindIsDeclarein(528));
  EXPECT_TRUE(cRefKindIsDefinein(534));
}

TEST_F(Kinds, PredicatesOfTheOtherLanguages) {
  EXPECT_TRUE(csKindIsSubprogram(0x100004));
  EXPECT_TRUE(csKindIsSubprogram(0x100008));
  EXPECT_FALSE(csKindIsSubprogram(0x100005));
  // 0x200001 to 0x20002C is the whole C# reference table (0x200000 + 44), so no C# reference is
  // includeby.
  for (int id = 0x200001; id <= 0x20002C; ++id) EXPECT_FALSE(csRefKindIsIncludeby(id));
  EXPECT_TRUE(csRefKindLinksLexeme(0x20000C));
  EXPECT_TRUE(csRefKindLinksLexeme(0x200014));
  EXPECT_FALSE(csRefKindLinksLexeme(0x200018));
  EXPECT_FALSE(csRefKindLinksLexeme(0x200020));

  EXPECT_FALSE(plmKindIsSubprogram(0x400009));
  EXPECT_FALSE(plmKindIsSubprogram(0x40001E));
  EXPECT_TRUE(plmKindIsSubprogram(0x400024));
  EXPECT_TRUE(ftnKindIsObject(0x406));
  EXPECT_TRUE(ftnKindIsObject(0x41C));
  EXPECT_FALSE(ftnKindIsObject(0x402));
  EXPECT_FALSE(ftnKindIsObject(0x410));
  EXPECT_FALSE(javaKindIsFunction(0x4016));
  EXPECT_TRUE(javaKindIsFunction(0x4051));
  EXPECT_TRUE(pasKindIsTyped(0x40090));
  EXPECT_TRUE(pasKindIsTyped(0x40093));
  EXPECT_FALSE(pasKindIsTyped(0x400A8));
  // Alternatives naming no kind add nothing; the rest still select.
  EXPECT_EQ(countOf("jovial point"), 0);
  EXPECT_TRUE(jovRefKindLinksLexeme(0x20004));
  EXPECT_TRUE(ftnRefKindLinksLexeme(0x802));

  // With 0 as the first argument, 0x2026 and 0x2027 still count as declarein and 0x2020 as
  // definein.
  EXPECT_TRUE(adaRefKindIsDeclarein(0, 0x2026));
  EXPECT_TRUE(adaRefKindIsDeclarein(0, 0x2027));
  EXPECT_FALSE(adaRefKindIsDeclarein(0, 0x201F));
  EXPECT_TRUE(adaRefKindIsDefinein(0, 0x2020));
}

TEST_F(Kinds, AdaQualifierTexts) {
  const struct {
    int id;
    const char* text;
  } cases[] = {{0x1001, "abstract"},         {0x1008, "abstract"},
               {0x100A, "limited abstract"}, {0x1009, "private abstract"},
               {0x1013, "deferred"},         {0x103B, "tagged"},
               {0x103C, "private tagged"},   {0x103D, "limited tagged"},
               {0x104B, "limited"},          {0x104A, "private"},
               {0x1010, "discriminant"},     {0x100D, "variant"},
               {0x105B, nullptr},            {0x100B, nullptr},
               {263, nullptr},               {0x1064, nullptr}};
  // Null expectations are compared as pointers because EXPECT_STREQ is only meant for texts. Nulls
  // come for Ada kinds without a qualifier, for the C kind 263, and for 0x1064, one past the Ada
  // entity table (0x1000 + 99 = 0x1063).
  for (const auto& c : cases) {
    const char* text = adaKindQualifierText(c.id);
    if (c.text)
      EXPECT_STREQ(text, c.text) << std::hex << c.id;
    else
      EXPECT_EQ(text, nullptr) << std::hex << c.id;
  }
}

// The engine routes questions by the language of the kind.
TEST_F(Kinds, LanguageDispatch) {
  // 263 (C), 0x102F (Ada) and 0x4032 (Java) are subprograms; the PL/M kind 0x400009 is not, and
  // 0x7FFFFFFF, in no table, gives false.
  EXPECT_TRUE(kdb_kIsSubprogram(263));
  EXPECT_TRUE(kdb_kIsSubprogram(0x102F));
  EXPECT_TRUE(kdb_kIsSubprogram(0x4032));
  EXPECT_FALSE(kdb_kIsSubprogram(0x400009));
  EXPECT_FALSE(kdb_kIsSubprogram(0x7FFFFFFF));
  EXPECT_TRUE(kdb_kIsDeclarein(0x102F, 0x2026));
  EXPECT_TRUE(kdb_kIsDefinein(0x102F, 0x2020));
  EXPECT_TRUE(kdb_kIsDeclarein(263, 528));
  EXPECT_TRUE(kdb_kIsDefinein(263, 534));
  // 0x4032 is a Java entity and 0x800E a Java reference, yet the pair is not declarein.
  EXPECT_FALSE(kdb_kIsDeclarein(0x4032, 0x800E));
  EXPECT_TRUE(kdb_kLinksLexeme(554, 1));
  EXPECT_FALSE(kdb_kLinksLexeme(554, 0));
  // 0x800004 is a PL/M reference and links even with 0, unlike the C kind 554. 0x800021 lies past
  // the PL/M references (0x800001 to 0x80001E), so it gives 0.
  EXPECT_TRUE(kdb_kLinksLexeme(0x800004, 0));
  EXPECT_EQ(kdb_kLinksLexeme(0x800021, 1), 0);
}

}  // namespace
