/*
 * Registers the PL/M entity and reference kinds from two fixed row tables, and answers kind
 * questions by testing a kind against filter strings with kdbIsKind. plmKindsInit runs the entity
 * set-up and then the reference set-up, though each can also be called alone. Each set-up gets its
 * own kind block over an id range that has to cover every id in its table. The entity set-up also
 * passes the three metric classes to langDefineEntities, and each row picks one of them by its
 * last field.
 */
#include "lang/kinds/lang_plm_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Modules, Procedures };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x400001, 0, "Plm Based Variable", "Based Variable", 0, None},
    {0x400002, 0, "Plm File", "File", 5, Files},
    {0x400003, 0, "Plm Label", "Label", 0, None},
    {0x400004, 0, "Plm Macro", "Macro", 0, None},
    {0x400005, 0, "Plm Main Module", "Main Module", 1, Modules},
    {0x400006, 0, "Plm Member Variable", "Member Variable", 0, None},
    {0x400007, 0, "Plm Module", "Module", 1, Modules},
    {0x400008, 0, "Plm Parameter", "Parameter", 0, None},
    {0x400009, 0, "Plm Predeclared Typed Procedure", "Predeclared Procedure", 1, None},
    {0x40000A, 0, "Plm Predeclared Untyped Procedure", "Predeclared Procedure", 1, None},
    {0x40000B, 0, "Plm Predeclared Variable", "Predeclared Variable", 1, None},
    {0x40000C, 0, "Plm Public Label", "Public Label", 1, None},
    {0x40000D, 0, "Plm Public Parameter", "Parameter", 1, None},
    {0x40000E, 0, "Plm Public Variable", "Public Variable", 1, None},
    {0x40000F, 0, "Plm Typed Procedure", "Procedure", 0, Procedures},
    {0x400010, 0, "Plm Typed Procedure Reentrant", "Procedure", 0, Procedures},
    {0x400011, 0, "Plm Typed Public Procedure", "Public Procedure", 1, Procedures},
    {0x400012, 0, "Plm Typed Public Procedure Reentrant", "Public Procedure", 1, Procedures},
    {0x400013, 0, "Plm Untyped Interrupt Procedure", "Interrupt Procedure", 0, Procedures},
    {0x400014, 0, "Plm Untyped Interrupt Procedure Reentrant", "Interrupt Procedure", 0, Procedures},
    {0x400015, 0, "Plm Untyped Procedure", "Procedure", 0, Procedures},
    {0x400016, 0, "Plm Untyped Procedure Reentrant", "Procedure", 0, Procedures},
    {0x400017, 0, "Plm Untyped Public Interrupt Procedure", "Public Interrupt Procedure", 1, Procedures},
    {0x400018, 0, "Plm Untyped Public Interrupt Procedure Reentrant", "Public Interrupt Procedure", 1, Procedures},
    {0x400019, 0, "Plm Untyped Public Procedure", "Public Procedure", 1, Procedures},
    {0x40001A, 0, "Plm Untyped Public Procedure Reentrant", "Public Procedure", 1, Procedures},
    {0x40001B, 0, "Plm Unknown File", "Unknown File", 101, Files},
    {0x40001C, 0, "Plm Unknown Label", "Unknown Label", 97, None},
    {0x40001D, 0, "Plm Unknown Member Variable", "Unknown Member Variable", 97, None},
    {0x40001E, 0, "Plm Unknown Typed Procedure", "Unknown Procedure", 97, Procedures},
    {0x40001F, 0, "Plm Unknown Untyped Procedure", "Unknown Procedure", 97, Procedures},
    {0x400020, 0, "Plm Unknown Variable", "Unknown Variable", 97, None},
    {0x400021, 0, "Plm Unresolved File", "Unresolved File", 101, Files},
    {0x400022, 0, "Plm Unresolved Label", "Unresolved Label", 97, None},
    {0x400023, 0, "Plm Unresolved Parameter", "Unresolved Parameter", 97, None},
    {0x400024, 0, "Plm Unresolved Typed Procedure", "Unresolved Procedure", 97, Procedures},
    {0x400025, 0, "Plm Unresolved Typed Procedure Reentrant", "Unresolved Procedure", 97, Procedures},
    {0x400026, 0, "Plm Unresolved Untyped Interrupt Procedure", "Unresolved Interrupt Procedure", 97, Procedures},
    {0x400027, 0, "Plm Unresolved Untyped Interrupt Procedure Reentrant", "Unresolved Interrupt Procedure", 97, Procedures},
    {0x400028, 0, "Plm Unresolved Untyped Procedure", "Unresolved Procedure", 97, Procedures},
    {0x400029, 0, "Plm Unresolved Untyped Procedure Reentrant", "Unresolved Procedure", 97, Procedures},
    {0x40002A, 0, "Plm Unresolved Variable", "Unresolved Variable", 97, None},
    {0x40002B, 0, "Plm Variable", "Variable", 0, None},
};

// Each row pairs a forward kind (odd id) with its inverse, whose id is always the next even
// number, e.g. 0x800003 "Plm Call" with 0x800004 "Plm Callby"; the 15 pairs end at 0x80001E.
const LangReferenceRow kReferences[] = {
    {0x800001, "Plm Base", "Base", 0, 0x800002, "Plm Basefor", "Base", 0},
    {0x800003, "Plm Call", "Call", 0, 0x800004, "Plm Callby", "Call", 0},
    {0x800005, "Plm Call Address", "Call Address", 0, 0x800006, "Plm Callby Address", "Call Address", 0},
    {0x800007, "Plm Declare", "Declare", 0, 0x800008, "Plm Declarein", "Declare", 0},
    {0x800009, "Plm Declare External", "Declare External", 0, 0x80000A, "Plm Declarein External", "Declare External", 0},
    {0x80000B, "Plm Declare Formal", "Declare Formal", 0, 0x80000C, "Plm Declarein Formal", "Declare Formal", 0},
    {0x80000D, "Plm Declare Implicit", "Declare Implicit", 0, 0x80000E, "Plm Declarein Implicit", "Declare Implicit", 0},
    {0x80000F, "Plm Declare Label", "Declare Label", 0, 0x800010, "Plm Declarein Label", "Declare Label", 0},
    {0x800011, "Plm Declare Public", "Declare Public", 0, 0x800012, "Plm Declarein Public", "Declare Public", 0},
    {0x800013, "Plm End", "End", 0, 0x800014, "Plm Endby", "End", 0},
    {0x800015, "Plm Include", "Include", 0, 0x800016, "Plm Includeby", "Include", 0},
    {0x800017, "Plm LocationRef", "LocationRef", 0, 0x800018, "Plm LocationRefby", "LocationRef", 0},
    {0x800019, "Plm Overlay", "Overlay", 0, 0x80001A, "Plm Overlayby", "Overlay", 0},
    {0x80001B, "Plm Set", "Set", 0, 0x80001C, "Plm Setby", "Set", 0},
    {0x80001D, "Plm Use", "Use", 0, 0x80001E, "Plm Useby", "Use", 0},
};

}  // namespace

// Entities are defined first, then references; both only fill kind blocks, so calling this twice
// defines every row twice.
void plmKindsInit() {
  plmEntityKindsInit();
  plmRefKindsInit();
}

void plmEntityKindsInit() {
  // The order here has to match the enum in the anonymous namespace: Files (1) takes the first
  // entry, Modules (2) the second, Procedures (3) the third. For example, "Plm Main Module" has
  // Modules, so it gets plmMetricClassModules(). Rows marked None get no class.
  KdbMetricClass* const classes[] = {
      plmMetricClassFiles(),
      plmMetricClassModules(),
      plmMetricClassProcedures(),
  };
  // The bound 0x40002C sits one past the highest row id, 0x40002B, just as 0x80001F sits one past
  // 0x80001E for references; keep that relation when adding rows. The first argument is 0 here and
  // 1 for the reference block.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x400000, 0x40002C);
  // langCount gives the row count, 43 here (ids 0x400001 to 0x40002B), so the rows are registered
  // in table order.
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void plmRefKindsInit() {
  // The range covers the 30 ids of the 15 forward and inverse pairs in kReferences.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x800000, 0x80001F);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

// Matches procedure kinds, with unknown and predeclared procedures left out by the ~ terms, so
// those never count as subprograms.
int plmKindIsSubprogram(int kind) {
  return kdbIsKind(kind, "plm procedure ~unknown ~predeclared");
}

// Only typed procedures count as functions here.
int plmKindIsFunction(int kind) {
  return kdbIsKind(kind, "plm typed procedure");
}

// The comma lists alternatives: a kind is an object if it matches either term.
int plmKindIsObject(int kind) {
  return kdbIsKind(kind, "plm variable, plm parameter");
}

// The terms correspond pair by pair to those in plmRefKindIsInverse (declare with declarein, end
// with endby, and so on). Include and Includeby appear in neither list.
int plmRefKindIsForward(int kind) {
  return kdbIsKind(kind, "plm declare,plm end,plm overlay,plm call,plm locationref,plm base,"
                       "plm set,plm use");
}

int plmRefKindIsInverse(int kind) {
  return kdbIsKind(kind, "plm declarein,plm endby,plm overlayby,plm callby,plm locationrefby,"
                       "plm basefor,plm setby,plm useby");
}

// This is the inverse list with two changes: endby is absent, and declarein is narrowed by
// ~implicit, so implicit declarations do not count.
int plmRefKindLinksLexeme(int kind) {
  return kdbIsKind(kind, "plm declarein ~implicit,plm overlayby,plm callby,plm locationrefby,"
                       "plm basefor,plm setby,plm useby");
}
