// The frame of the expression module: its error state and printer, the
// translation of the resolution and declaration modules' codes, numeric
// literals, handle comparison, lists, lookup modes and the reference origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/attr/adaatt.h"
#include "ada/decl/decl_fixture.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// Converts text allocated by the printer into a std::string and frees it with memFree under the
// "test" tag. A null pointer becomes "<null>", so a missing text shows up in the failure message
// instead of crashing the comparison.
std::string taken(char* text) {
  std::string s = text ? text : "<null>";
  memFree(text, "test");
  return s;
}

// Prints into a fresh pointer and passes it straight to taken, so every printed text is freed
// before the next call.
std::string expPrinted(const char* prefix) {
  char* text = nullptr;
  expErrPrint(prefix, &text);
  return taken(text);
}

// Every case sets the code with a subject, then prints it. Code 0 prints the "no current error"
// message, 105 and 129 print their messages, and 187 and 102 add nothing after the prefix. The
// subject text never appears in the output.
TEST(ExpErrors, PrinterGivesTheMessageOfTheCodeAfterThePrefix) {
  struct Case {
    int code;
    const char* prefix;
    std::string expected;
  };
  const Case cases[] = {
      {0, "ERROR: ", "ERROR: No current error in the  EXP module."},
      {105, "ERROR: ", "ERROR: Name does not refer to a visible entity."},
      {129, nullptr, "Expression which is requiered to be boolean is not boolean."},
      {187, "ERROR: ", "ERROR: "},
      {102, nullptr, ""},
  };
  for (const Case& c : cases) {
    exp_ErrSet(c.code, "subject");
    EXPECT_EQ(expPrinted(c.prefix), c.expected) << c.code;
  }
  // The resolution module keeps its own error state and printer, so the same checks are repeated
  // for it. Both modules are reset at the end so the next test does not start with a code already
  // set.
  rslv_ErrSet(0, "");
  char* text = nullptr;
  rslvErrPrint("ERROR: ", &text);
  EXPECT_EQ(taken(text), "ERROR: No current error in the RSLV module.");
  rslv_ErrSet(101, nullptr);
  rslvErrPrint(nullptr, &text);
  EXPECT_EQ(taken(text), "Name or expreession is not of required type.");
  rslvErrClear();
  exp_ErrSet(0, "");
}

// exp_ErrSet returns the code it was given. A null text keeps the previous text, and expErrClear
// zeroes only the code. Only setting an empty string empties the text.
TEST(ExpErrors, TextIsKeptUntilReplacedAndCutWhenTooLong) {
  exp_ErrSet(105, "Alpha");
  EXPECT_EQ(exp_ErrSet(123, nullptr), 123);
  EXPECT_STREQ(expErrTextGet(), "Alpha");
  expErrClear();
  EXPECT_EQ(expErrGet(), 0);
  EXPECT_STREQ(expErrTextGet(), "Alpha");
  exp_ErrSet(0, "");
  EXPECT_STREQ(expErrTextGet(), "");

  // Worked lengths: 300 and 257 characters are cut to 254, while 256 and 10 are kept whole. The
  // first character is 'a' so that a cut made at the front would fail the substring check.
  const std::pair<size_t, size_t> lengths[] = {{300, 254}, {257, 254}, {256, 256}, {10, 10}};
  for (auto [length, reported] : lengths) {
    std::string text(length, 'x');
    text[0] = 'a';
    exp_ErrSet(101, text.c_str());
    EXPECT_EQ(std::string(expErrTextGet()), text.substr(0, reported)) << length;
  }
  exp_ErrSet(0, "");
}

// Each pair maps a resolution code to the expression code it becomes. For example, 116 becomes 133
// and 137 becomes 100, while codes without a mapping, such as 50, fall to 187. Every translation
// also copies the resolution text and resets the resolution code to 0.
TEST(ExpErrors, ResolutionAndDeclarationCodesAreTranslated) {
  const std::pair<int, int> fromRslv[] = {{101, 101}, {115, 115}, {116, 133}, {117, 187}, {118, 118}, {121, 187},
                                          {129, 129}, {133, 157}, {137, 100}, {139, 175}, {140, 187}, {50, 187}};
  for (auto [rslv, exp] : fromRslv) {
    rslv_ErrSet(rslv, "Obj.Field");
    EXPECT_EQ(exp_ErrFromRslv(), exp) << rslv;
    EXPECT_EQ(expErrGet(), exp) << rslv;
    EXPECT_STREQ(expErrTextGet(), "Obj.Field");
    EXPECT_EQ(rslvErrGet(), 0) << rslv;
  }
  // Declaration codes come as an argument instead of from an error state. Code 0 and the other
  // codes without a mapping also fall to 187, and the name passed in becomes the expression error
  // text.
  const std::pair<int, int> fromDec[] = {{101, 110}, {104, 187}, {110, 123}, {121, 187}, {129, 101}, {138, 175},
                                         {139, 187}, {0, 187}};
  for (auto [dec, exp] : fromDec) {
    EXPECT_EQ(exp_ErrFromDec(dec, "Pkg"), exp) << dec;
    EXPECT_STREQ(expErrTextGet(), "Pkg");
  }
  exp_ErrSet(0, "");
}

// Starts the expression module on the fixture's store and declares universal_integer and
// universal_real in P. Both are stored on the store so that literal classification can return
// them. TearDown finishes the module before the store is torn down.
class ExpStore : public decltest::DeclFixture {
 protected:
  void SetUp() override {
    DeclFixture::SetUp();
    expInit(store, nullptr, nullptr);
    universalInteger = type(pkg(), "universal_integer");
    universalReal = type(pkg(), "universal_real");
    store->universalInteger = universalInteger;
    store->universalFloat = universalReal;
  }
  // The package the tests declare into, made on first use.
  DeclEntity* pkg() {
    // The package is created only when a test first needs it.
    if (!package_) package_ = package("P");
    return package_;
  }
  DeclEntity* package_ = nullptr;
  void TearDown() override {
    exp_Finish();
    DeclFixture::TearDown();
  }
  DeclEntity* universalInteger = nullptr;
  DeclEntity* universalReal = nullptr;
};

// expInit also fills the attribute table. exp_Finish empties it, and initializing again restores
// it.
TEST_F(ExpStore, StartsAndEndsTheAttributeTable) {
  DeclEntity* size = nullptr;
  ASSERT_EQ(adaattLookup("size", &size, nullptr), 1);
  EXPECT_EQ(size->kind, DK_ATTRIBUTE);
  exp_Finish();
  EXPECT_EQ(adaattLookup("size", nullptr, nullptr), 0);
  expInit(store, nullptr, nullptr);
  EXPECT_EQ(adaattLookup("size", nullptr, nullptr), 1);
}

TEST_F(ExpStore, NumericLiteralsGetTheirUniversalTypeClassAndValue) {
  struct Case {
    std::string text;
    bool real;
    double value;
  };
  // Worked values: "2#1.1#E1" is binary 1.1 (1.5) times 2, giving 3.0, and "8:17:" uses colons as
  // the base delimiter, giving 15. "10#12#e-1" has no point, so it stays in the integer class
  // although its value is 1.2. "2#12#" has a digit outside its base and "17#1#" has base 17; both
  // give 0.0.
  const Case cases[] = {
      {"1_000", false, 1000.0},   {"3.14E+0_0", true, 3.14},  {"1E3", false, 1000.0},  {"2.5e-1", true, 0.25},
      {"16#FF#", false, 255.0},   {"2#1.1#E1", true, 3.0},    {"16#f_f#", false, 255.0}, {"8:17:", false, 15.0},
      {"2#1#E3", false, 8.0},     {"16#0.8#", true, 0.5},     {"10#12#e-1", false, 1.2}, {"2#12#", false, 0.0},
      {"17#1#", false, 0.0},      {"0", false, 0.0},
  };
  for (const Case& c : cases) {
    DeclEntity* t = nullptr;
    std::int16_t cls = 0;
    double value = -1.0;
    // The call returns 0 for every case, including the two whose value comes out as 0.0. The class
    // is 1 for universal_real and 3 for universal_integer.
    EXPECT_EQ(exp_NumericLiteralInfo(c.text.c_str(), &t, &cls, &value), 0);
    EXPECT_EQ(t, c.real ? universalReal : universalInteger) << c.text;
    EXPECT_EQ(cls, c.real ? 1 : 3) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  // A literal far longer than any fixed buffer is read whole: its last digit
  // counts.
  std::string longLiteral = std::string(4999, '0') + "7";
  double value = 0.0;
  exp_NumericLiteralInfo(longLiteral.c_str(), nullptr, nullptr, &value);
  EXPECT_DOUBLE_EQ(value, 7.0);
  // 0.(4990 zeros)1 is 10^-4991, and E4991 scales it back to exactly 1.0.
  std::string longReal = "0." + std::string(4990, '0') + "1E4991";
  std::int16_t cls = 0;
  exp_NumericLiteralInfo(longReal.c_str(), nullptr, &cls, &value);
  EXPECT_EQ(cls, 1);
  EXPECT_DOUBLE_EQ(value, 1.0);
}

// With no library open, setting the file context empties the handle. Starting a file clears a
// pending error code and its text.
TEST_F(ExpStore, LibraryAndFileHooks) {
  EXPECT_EQ(exp_LibraryCreate(store, "application"), 0);
  EXPECT_EQ(expErrGet(), 0);
  ASYMHandle context{reinterpret_cast<SymdbTable*>(8), nullptr, library};
  EXPECT_EQ(exp_FileContextSet(&context), 0);
  EXPECT_EQ(context, ASYMHandle{});  // the symbol tables have no library open
  exp_ErrSet(105, "X");
  exp_FileStart(ASYMHandle{});
  EXPECT_EQ(expErrGet(), 0);
  EXPECT_STREQ(expErrTextGet(), "");
  EXPECT_EQ(expStore(), store);
}

// Handles compare only by their decl pointer, so differing tables still give 0. A lower decl gives
// 1 and a higher one gives 2. Two null decls are equal, while a set decl against a null decl is
// not.
TEST_F(ExpStore, HandlesCompareByTheirDeclarationWord) {
  DeclEntity* a = type(pkg(), "A");
  DeclEntity* b = type(pkg(), "B");
  auto* t1 = reinterpret_cast<SymdbTable*>(16);
  auto* t2 = reinterpret_cast<SymdbTable*>(32);
  EXPECT_EQ(expHandleCompare(ASYMHandle{t1, nullptr, a}, ASYMHandle{t2, nullptr, a}), 0);
  // The order depends on the addresses the fixture allocated, so it is worked out at run time.
  DeclEntity* low = a < b ? a : b;
  DeclEntity* high = a < b ? b : a;
  EXPECT_EQ(expHandleCompare(ASYMHandle{t1, nullptr, low}, ASYMHandle{t1, nullptr, high}), 1);
  EXPECT_EQ(expHandleCompare(ASYMHandle{t1, nullptr, high}, ASYMHandle{t1, nullptr, low}), 2);
  EXPECT_EQ(expHandleCompare(ASYMHandle{t1, nullptr, nullptr}, ASYMHandle{}), 0);
  EXPECT_NE(expHandleCompare(ASYMHandle{nullptr, nullptr, a}, ASYMHandle{}), 0);
  EXPECT_EQ(expActions()->expHandleCompare(ASYMHandle{t2, nullptr, a}, ASYMHandle{t1, nullptr, a}), 0);

  // Each add appends at the back.
  ExpHandleList handles;
  exp_AddToHandleList(&handles, ASYMHandle{t1, nullptr, a});
  exp_AddToHandleList(&handles, ASYMHandle{t2, nullptr, b});
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(handles.back()->decl, b);
}

// A string record copies its text, so reassigning name afterwards leaves "Alpha" intact. Adding a
// null element returns 0, clears the pending error code and adds nothing.
TEST(ExpLists, NullElementsLeaveListsAloneAndRecordsOwnTheirTexts) {
  Ls* refs = nullptr;
  exp_StringRefListCreate(&refs);
  std::string name = "Alpha";
  exp_StringRefListAdd(refs, LS_LAST, expStringRefCreate(name.c_str(), 3, 0x10005));
  name = "changed";
  exp_ErrSet(105, "X");
  EXPECT_EQ(exp_StringRefListAdd(refs, LS_FIRST, nullptr), 0);
  EXPECT_EQ(expErrGet(), 0);
  exp_StringRefListAdd(refs, LS_FIRST, expStringRefCreate("Beta", 4, 1));
  ASSERT_EQ(lsSize(refs), 2);
  // lsGet counts from 1, so the LS_FIRST insertion of "Beta" sits at position 1.
  auto* first = static_cast<ExpStringRef*>(lsGet(refs, 1));
  auto* second = static_cast<ExpStringRef*>(lsGet(refs, 2));
  EXPECT_STREQ(first->text, "Beta");
  EXPECT_STREQ(second->text, "Alpha");
  EXPECT_EQ(second->line, 3);
  EXPECT_EQ(second->column, 5);
  lsDestroy(refs);

  Ls* names = nullptr;
  exp_NameListCreate(&names);
  EXPECT_EQ(exp_ListAdd(names, LS_LAST, nullptr), 0);
  exp_ListAdd(names, LS_LAST, rslvCreateNameSimN(memString("X", "test"), ASYMHandle{}, 1, 1));
  EXPECT_EQ(lsSize(names), 1);
  lsDestroy(names);

  // Adding a null association to an aggregate leaves its association list unchanged.
  ExpAggregate* aggregate = nullptr;
  exp_AggrCreate(nullptr, &aggregate);
  exp_AggrAdd(aggregate, nullptr, LS_LAST);
  exp_AggrAdd(aggregate, rslvCreateCmponAscChoiceExpr(nullptr, rslvCreateExprNULL("null", ASYMHandle{})), LS_LAST);
  EXPECT_EQ(lsSize(aggregate->associations), 1);
  rslvFreeAggr(aggregate);

  // As with string records, 0x10003 keeps column 3.
  ExpPosition p = exp_PositionMake(12, 0x10003);
  EXPECT_EQ(p.line, 12);
  EXPECT_EQ(p.column, 3);
  ASYMHandle h;
  auto* d = reinterpret_cast<DeclEntity*>(64);
  EXPECT_EQ(exp_HandleMake(&h, nullptr, nullptr, d), &h);
  EXPECT_EQ(h.decl, d);
}

// Each switch is read back from the resolver: off and context leave the match flag at 0, while
// reset and set leave it at 1. exp_CompilationEnd puts both the match flag and the unknown-entity
// flag back to 1.
TEST(ExpModes, SwitchesReachTheResolver) {
  exp_MatchModeOff();
  EXPECT_EQ(rslvMatchFlagGet(), 0);
  exp_MatchModeReset();
  EXPECT_EQ(rslvMatchFlagGet(), 1);
  exp_MatchModeContext(ASYMHandle{});
  EXPECT_EQ(rslvMatchFlagGet(), 0);
  expActions()->exp_MatchModeSet();
  EXPECT_EQ(rslvMatchFlagGet(), 1);
  exp_UnknownEntitiesOff();
  EXPECT_EQ(rslvUnknownEntityGet(), 0);
  expActions()->exp_ResolveStateReset();
  EXPECT_EQ(rslvUnknownEntityGet(), 1);
  exp_EndRefOn();
  EXPECT_EQ(rslvEndRefGet(), 1);
  exp_EndRefOff();
  EXPECT_EQ(rslvEndRefGet(), 0);
  expActions()->rslvOptionSet(1);
  EXPECT_EQ(rslvOptionGet(), 1);
  // The option is reset to 0 so later tests see the default.
  rslvOptionSet(0);
  exp_MatchModeOff();
  exp_CompilationEnd();
  EXPECT_EQ(rslvMatchFlagGet(), 1);
  EXPECT_EQ(rslvUnknownEntityGet(), 1);
}

// Catches the origin list that the frame hands on.
class OriginRecorder : public ExpActions {
 public:
  // Installing itself as the action table in the constructor and removing it in the destructor
  // limits the override to the recorder's lifetime.
  OriginRecorder() { expActionsSet(this); }
  ~OriginRecorder() override { expActionsSet(nullptr); }
  // Copies each cell out of the list from position 1 to lsSize, recording what every call passed
  // on.
  int exp_RefOriginsSet(void* decls) override {
    auto* list = static_cast<Ls*>(decls);
    std::vector<DeclEntity*> cells;
    for (int i = 1; i <= lsSize(list); ++i) cells.push_back(static_cast<DeclEntity*>(rslvCellGet(list, i)));
    calls.push_back(cells);
    return 0;
  }
  std::vector<std::vector<DeclEntity*>> calls;
};

// Each call passes on a one-element list holding the handle's decl, even when that decl is null.
TEST(ExpOrigin, TheEntityBecomesTheOneOrigin) {
  OriginRecorder recorder;
  auto* d = reinterpret_cast<DeclEntity*>(128);
  expRefOriginSetEntity(ASYMHandle{nullptr, nullptr, d});
  expActions()->expRefOriginSetEntity(ASYMHandle{});
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0], std::vector<DeclEntity*>{d});
  EXPECT_EQ(recorder.calls[1], std::vector<DeclEntity*>{nullptr});
}

}  // namespace
