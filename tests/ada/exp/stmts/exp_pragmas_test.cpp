// Pragmas and representation clauses parsed for real in a package Q of the
// fixture's package P: what they record about the declarations they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/stmts/stmt_probe.h"
#include "ada/front/pars_semantic_fixture.h"

namespace exp_pragmas_test {

using namespace ada;

using adatest::StmtProbe;

// The fixture parses declarations as package Q inside P and collects parse-time failures in
// probe_. Helpers declare records and search a declaration's info entries and references.
class Pragmas : public adatest::ParsSemanticFixture {
 protected:
  // Parses the declarations as package Q in P and returns Q.
  DeclEntity* package(const std::string& declarations) {
    // Parsing must succeed, and Q is returned only if exactly one symbol of that name exists;
    // otherwise the result is null.
    EXPECT_EQ(parse("package Q is\n" + declarations + "end Q;\n", probe_), 0);
    std::vector<ASYMHandle> found = symbols(user, "Q");
    return found.size() == 1 ? found.front().decl : nullptr;
  }
  static std::string info(const DeclEntity* d, const std::string& name) {
    std::string text = "<none>";
    for (const DeclInfo* i = d && d->temp ? d->temp->info : nullptr; i; i = i->next)
      if (name == i->name) text = i->text;
    return text;
  }
  // A record type of P with the Integer components named.
  ASYMHandle record(const char* name, std::initializer_list<const char*> components) {
    // Each component is linked to origin 2:5, typed Integer, and kept in componentDecls in
    // declaration order, so tests can index them.
    ASYMHandle r = declare(user, name);
    EXPECT_EQ(decRecTyDef(r, 2, 1, 0, 0, 0, nullptr), 0) << name;
    for (const char* component : components) {
      DeclEntity* c = nullptr;
      acCmponDecl(store, r.decl, 0, component, &c);
      acRefOriginLink(store, c, 2, 5);
      acTypedRelAdd(store, c, integerType.decl, 2, 1);
      componentDecls.push_back(c);
    }
    return r;
  }
  static std::string refTo(const DeclEntity* from, int relation, const DeclEntity* target) {
    // Permanent relations are searched before temporary references, and the first match is
    // returned as "line:column".
    for (const DeclRefList* list : {from->relations, from->temp ? from->temp->refs : nullptr})
      for (const DeclRef* r = list ? list->first : nullptr; r; r = r->next)
        if (r->relation == relation && r->target == target)
          return std::to_string(r->line) + ":" + std::to_string(r->column);
    return "<none>";
  }
  std::vector<DeclEntity*> componentDecls;
  StmtProbe probe_;
};

TEST_F(Pragmas, ElaborateBodyRefersThePackageToItself) {
  DeclEntity* q = package("   pragma Elaborate_Body;\n");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(refTo(q, DR_IMPLICIT_ELABORATE_BODY, q), "2:11");
}

TEST_F(Pragmas, PriorityAndPassiveAreRecordedOnTheRegion) {
  DeclEntity* q = package("   pragma Priority (10);\n");
  // Priority (10) is stored as the text "10". Passive is stored under the same "priority" key as
  // "passive".
  EXPECT_EQ(info(q, "priority"), "10");
  parse("package Q2 is\n   pragma Passive;\nend Q2;\n", probe_);
  EXPECT_EQ(info(symbols(user, "Q2").front().decl, "priority"), "passive");
}

TEST_F(Pragmas, ExternalNamesOfTheInterfacingPragmas) {
  ASYMHandle foo = procedure("Foo");
  ASYMHandle bar = procedure("Bar");
  ASYMHandle baz = procedure("Baz");
  package(
      "   pragma Export (C, Foo, \"foo_ext\");\n"
      "   pragma Export (C, Bar);\n"
      "   pragma Interface_Name (Baz, \"baz_ext\");\n");
  // Export with an explicit external name stores that name and sets DF_EXTERNAL. Export without a
  // name stores none. Interface_Name stores its name and sets DF_UNRESOLVED_EXTERNAL.
  ASSERT_NE(decExternalNameFind(foo.decl), nullptr);
  EXPECT_STREQ(decExternalNameFind(foo.decl), "foo_ext");
  EXPECT_TRUE(acFlag(foo.decl, DF_EXTERNAL));
  EXPECT_EQ(decExternalNameFind(bar.decl), nullptr);
  ASSERT_NE(decExternalNameFind(baz.decl), nullptr);
  EXPECT_STREQ(decExternalNameFind(baz.decl), "baz_ext");
  EXPECT_TRUE(acFlag(baz.decl, DF_UNRESOLVED_EXTERNAL));
  // A declaration keeps the first name it was given.
  EXPECT_NE(decInterfaceNameSet(baz.decl, "other"), 0);
  EXPECT_STREQ(decExternalNameFind(baz.decl), "baz_ext");
}

TEST_F(Pragmas, ComponentClausesGivePositionAndBits) {
  record("Rec", {"X", "Y"});
  variable("N", integerType);
  package(
      "   for Rec use record\n"
      "      at mod 8;\n"
      "      X at 0 range 0 .. 7;\n"
      "      Y at 1 range 0 .. N;\n"
      "   end record;\n");
  DeclEntity* rec = symbols(user, "Rec").front().decl;
  // The at mod 8 clause is stored as record_align on the record type itself.
  EXPECT_EQ(info(rec, "record_align"), "8");
  DeclEntity* x = componentDecls[0];
  EXPECT_EQ(info(x, "position"), "0");
  EXPECT_EQ(info(x, "first_bit"), "0");
  EXPECT_EQ(info(x, "last_bit"), "7");
  EXPECT_EQ(refTo(rec, 171, x), "4:7");
  // A bound that is not static gives no bits.
  DeclEntity* y = componentDecls[1];
  // N is a variable, not a static bound, so Y gets a position but neither first_bit nor last_bit.
  EXPECT_EQ(info(y, "position"), "1");
  EXPECT_EQ(info(y, "first_bit"), "<none>");
  EXPECT_EQ(info(y, "last_bit"), "<none>");
  EXPECT_TRUE(probe_.failures.empty()) << probe_.failures.front();
}

TEST_F(Pragmas, EnumerationRepresentationOfEachLiteral) {
  enumType("Color", {"Red", "Green"});
  package("   for Color use (Red => 1, Green => 4);\n");
  ASYMHandle color = symbols(user, "Color").front();
  std::vector<std::string> reps;
  for (const char* literal : {"Red", "Green"}) {
    const DeclEntity* found = nullptr;
    // Each literal is found by name among the enumeration type's children, and the value it was
    // given is read from its enum_rep entry.
    for (const DeclRef* c = color.decl->children ? color.decl->children->first : nullptr; c; c = c->next)
      if (c->target->name && std::string(c->target->name) == literal) found = c->target;
    reps.push_back(info(found, "enum_rep"));
  }
  EXPECT_EQ(reps, (std::vector<std::string>{"1", "4"}));
}

TEST_F(Pragmas, RecordClauseOfANameThatIsNoType) {
  variable("V", integerType);
  package("   for V use record\n   end record;\n");
  // A record clause for a variable is rejected, and the probe records exactly one failure, 117 for
  // V, when the clause starts.
  EXPECT_EQ(probe_.failures, std::vector<std::string>{"expRecordRepClauseStart 117 V"});
}

}  // namespace exp_pragmas_test
