// The database kinds the assembler record writer gives the assembler
// analyzer's entities and references.
#include <gtest/gtest.h>

#include "asm/asm_record.h"
#include "cfront/preprocessor/pp_asm.h"

namespace {

// Each row is traced the same way: build an entity of the row's kind, apply the two flags, and
// compare the result of asmDatabaseEntityKind with the row's last column.
TEST(PpAsm, EntityKinds) {
  namespace EK = Asm::EntityKind;
  // The global and unresolved fields are 0 or 1, and one kind can appear in up to four rows, one
  // for each flag combination.
  struct Row {
    int kind;
    int global;
    int unresolved;
    int database;
  };
  const Row rows[] = {
      {EK::File, 0, 0, 418},      {EK::HeaderFile, 0, 1, 432},    {EK::Label, 1, 0, 422},
      {EK::Label, 0, 0, 423},     {EK::Macro, 0, 1, 433},         {EK::Macro, 0, 0, 424},
      {EK::MacroFunctional, 0, 0, 425}, {EK::Parameter, 0, 0, 426}, {EK::Procedure, 1, 1, 431},
      {EK::Procedure, 0, 1, 431}, {EK::Procedure, 1, 0, 419},     {EK::Procedure, 0, 0, 420},
      {EK::Section, 0, 0, 427},   {EK::Symbol, 1, 0, 428},        {EK::Symbol, 0, 0, 429},
      {EK::UnknownFile, 0, 1, 328}, {EK::Unknown, 0, 1, 430},
  };
  for (const Row& r : rows) {
    Asm::Entity e("name", r.kind);
    // SetGlobal is called only for rows marked global, while SetUnresolved always receives the
    // row's flag.
    if (r.global) e.SetGlobal();
    e.SetUnresolved(r.unresolved);
    EXPECT_EQ(asmDatabaseEntityKind(&e), r.database) << r.kind << " " << r.global << " " << r.unresolved;
  }
}

TEST(PpAsm, ReferenceKinds) {
  // Kinds 0 to 6 index this table directly.
  const int expected[] = {519, 527, 533, 543, 557, 559, 585};
  for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(asmDatabaseReferenceKind(kind), expected[kind]) << kind;
  // Kind 99 is outside that range and gives the same value as kind 6.
  EXPECT_EQ(asmDatabaseReferenceKind(99), 585);
}

TEST(PpAsm, ProjectsOfTheDriver) {
  EXPECT_NE(kencAsmProjectCreate("MASM IA32"), nullptr);
  EXPECT_NE(kencAsmProjectCreate("intel ia64"), nullptr);
  // Only the first two names give a project; this one and the empty string give null.
  EXPECT_EQ(kencAsmProjectCreate("MASM IA64"), nullptr);
  EXPECT_EQ(kencAsmProjectCreate(""), nullptr);
}

}  // namespace
