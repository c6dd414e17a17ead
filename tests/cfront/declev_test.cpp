// The event surface of the declaration layer: the default sink frees what it
// is handed (the leak checker of the test build watches), an installed sink
// receives the events, and resetting goes back to the default.
#include <gtest/gtest.h>

#include <string>

#include "cfront/declarations/declev.h"
#include "util/memory/mem.h"

namespace {

Id* name(const char* text) {
  Id* id = nullptr;
  id_Alloc(text, 53, 1, 0, nullptr, &id);
  return id;
}

class Counting : public DeclEvents {
 public:
  std::string seen;
  CDeclEntity* decl_variable(Id* n, Id* type, CDeclEntity*, int refKind, const char* value) override {
    char* t = idText(n);
    seen += std::string(t) + "/" + std::to_string(refKind) + "/" + value;
    memFree(t, "test");
    idFree(&n);
    idFree(&type);
    return nullptr;
  }
};

TEST(DeclEvents, DefaultSinkFreesWhatItIsHanded) {
  declEventsSet(nullptr);
  EXPECT_EQ(decl_entity(DECL_VARIABLE, name("a"), name("int"), nullptr, memString("int;a", "t"), 0,
                        DREF_DEFINITION, 1, "3"),
            nullptr);
  EXPECT_EQ(declEntityFunctionBegin(name("f"), name("int"), memString("", "t"), 0, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(declRefId(DREF_USE, 0, name("b"), nullptr, 0, 1), nullptr);
  decl_namespaceAlias(name("n"), name("m"));
  decl_interruptName(memString("isr", "t"));
}

TEST(DeclEvents, InstalledSinkReceivesUntilReset) {
  Counting sink;
  declEventsSet(&sink);
  EXPECT_EQ(declEvents(), &sink);
  decl_variable(name("x"), name("int"), nullptr, DREF_DECLARATION, "7");
  declEventsSet(nullptr);
  decl_variable(name("y"), nullptr, nullptr, DREF_DEFINITION, "");
  EXPECT_EQ(sink.seen, "x/57/7");
}

}  // namespace
