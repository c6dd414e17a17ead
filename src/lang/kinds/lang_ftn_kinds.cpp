/*
 * Registers the Fortran entity and reference kinds in the kind database and answers kind questions
 * about them. ftnKindsInit fills two kind blocks from the fixed row tables below: entity rows
 * first, each with its metric class, then reference rows in forward and inverse pairs. The
 * predicates after it test a kind id against a filter string through kdbIsKind, so they only give
 * useful answers once those blocks are defined.
 */
#include "lang/kinds/lang_ftn_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, ProgramUnits };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x401, 0, "Fortran Block Data", "Block Data", 1, ProgramUnits},
    {0x402, 0, "Fortran Block Variable", "Block Variable", 1, None},
    {0x403, 0, "Fortran Common", "Common", 1, None},
    {0x404, 0, "Fortran Datapool", "Datapool", 1, None},
    {0x405, 0, "Fortran Derived Type", "Type", 1, None},
    {0x406, 0, "Fortran Dummy Argument", "Dummy Argument", 1, None},
    {0x407, 0, "Fortran Entry", "Entry", 1, None},
    {0x408, 0, "Fortran File", "File", 5, Files},
    {0x409, 0, "Fortran Function", "Function", 3, ProgramUnits},
    {0x40A, 0, "Fortran Include File", "File", 5, Files},
    {0x40B, 0, "Fortran Interface", "Interface", 1, None},
    {0x40C, 0, "Fortran Intrinsic Function", "Intrinsic Function", 1, None},
    {0x40D, 0, "Fortran Intrinsic Subroutine", "Intrinsic Subroutine", 1, None},
    {0x411, 0, "Fortran Pointer", "Pointer Block", 1, None},
    {0x40E, 0, "Fortran Main Program", "Main Program", 1, ProgramUnits},
    {0x40F, 0, "Fortran Module", "Module", 1, ProgramUnits},
    {0x410, 0, "Fortran Namelist Variable", "Namelist", 1, None},
    {0x412, 0, "Fortran Subroutine", "Subroutine", 3, ProgramUnits},
    {0x413, 0, "Fortran Unknown Include File", "Include File", 101, None},
    {0x414, 0, "Fortran Unknown Module", "Module", 97, None},
    {0x415, 0, "Fortran Unknown Type", "Type", 97, None},
    {0x416, 0, "Fortran Unresolved", "Unresolved", 65, None},
    {0x417, 0, "Fortran Unresolved External Function", "Unresolved Function", 67, None},
    {0x418, 0, "Fortran Unresolved External Subroutine", "Unresolved Subroutine", 67, None},
    {0x419, 0, "Fortran Unresolved Function", "Unresolved Function", 67, None},
    {0x41A, 0, "Fortran Unresolved Include File", "Include File", 69, None},
    {0x41B, 0, "Fortran Unresolved Subroutine", "Unresolved Subroutine", 67, None},
    {0x41C, 0, "Fortran Variable", "Variable", 1, None},
};

// Each row pairs a forward kind with its inverse, whose id is always the forward id plus one
// (0x801 Call with 0x802 Callby). Like the entity ids, these are fixed and not in ascending order:
// 0x81B Equivalence comes after 0x820.
const LangReferenceRow kReferences[] = {
    {0x801, "Fortran Call", "Call", 0, 0x802, "Fortran Callby", "Call", 0},
    {0x803, "Fortran Call Ptr", "Pointer", 0, 0x804, "Fortran Callby Ptr", "Pointer", 0},
    {0x805, "Fortran Contain", "Contain", 0, 0x806, "Fortran Containin", "Contain", 0},
    {0x80F, "Fortran Declare", "Declare", 0, 0x810, "Fortran Declarein", "Declare", 0},
    {0x811, "Fortran Define", "Define", 0, 0x812, "Fortran Definein", "Define", 0},
    {0x813, "Fortran Define Inc", "Define Inc", 0, 0x814, "Fortran Definein Inc", "Define Inc", 0},
    {0x815, "Fortran Define Implicit", "Define", 0, 0x816, "Fortran Definein Implicit", "Define", 0},
    {0x817, "Fortran Define Private", "Define", 0, 0x818, "Fortran Definein Private", "Define", 0},
    {0x819, "Fortran Define Private Inc", "Define Inc", 0, 0x81A, "Fortran Definein Private Inc", "Define Inc", 0},
    {0x81D, "Fortran End", "End", 0, 0x81E, "Fortran Endby", "End", 0},
    {0x81F, "Fortran End Unnamed", "End", 0, 0x820, "Fortran Endby Unnamed", "End", 0},
    {0x81B, "Fortran Equivalence", "Equivalence", 0, 0x81C, "Fortran Equivalenceby", "Equivalence", 0},
    {0x821, "Fortran Include", "Include", 0, 0x822, "Fortran Includeby", "Include", 0},
    {0x827, "Fortran ModuleUse", "ModuleUse", 0, 0x828, "Fortran ModuleUseby", "ModuleUse", 0},
    {0x829, "Fortran ModuleUse Only", "ModuleUse", 0, 0x82A, "Fortran ModuleUseby Only", "ModuleUse", 0},
    {0x823, "Fortran UseModuleEntity", "UseModuleEntity", 0, 0x824, "Fortran UseModuleEntityby", "UseModuleEntity", 0},
    {0x825, "Fortran UseRenameEntity", "UseRenameEntity", 0, 0x826, "Fortran UseRenameEntityby", "UseRenameEntity", 0},
    {0x82B, "Fortran Ref", "Ref", 0, 0x82C, "Fortran Refby", "Ref", 0},
    {0x80B, "Fortran Set", "Set", 0, 0x80C, "Fortran Setby", "Set", 0},
    {0x80D, "Fortran Set Init", "Set", 0, 0x80E, "Fortran Setby Init", "Set", 0},
    {0x82D, "Fortran Typed", "Typed", 0, 0x82E, "Fortran Typedby", "Typed", 0},
    {0x807, "Fortran Use", "Use", 0, 0x808, "Fortran Useby", "Use", 0},
    {0x809, "Fortran Use Argument", "Use", 0, 0x80A, "Fortran Useby Argument", "Use", 0},
};

}  // namespace

// Defines the entity kinds first and the reference kinds second, each into its own block.
void ftnKindsInit() {
  ftnEntityKindsInit();
  ftnRefKindsInit();
}

// Besides the entity rows, the only input is the two metric classes that rows marked Files or
// ProgramUnits are tied to.
void ftnEntityKindsInit() {
  // The order here must follow the enum above, Files before ProgramUnits. For example, "Fortran
  // File" is marked Files and "Fortran Module" is marked ProgramUnits.
  KdbMetricClass* const classes[] = {ftnMetricClassFiles(), ftnMetricClassProgramUnits()};
  // The entity block is opened with 0 as its first argument, while the reference block uses 1. The
  // range 0x400 to 0x41D encloses every entity id in the table, from 0x401 to 0x41C.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x400, 0x41D);
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void ftnRefKindsInit() {
  // The range 0x800 to 0x82F encloses every reference id in the table, from 0x801 to 0x82E.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x800, 0x82F);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

int ftnKindIsFunction(int kind) {
  return kdbIsKind(kind, "fortran function");
}

// The ~namelist and ~block terms carry words that appear in the "Fortran Namelist Variable" and
// "Fortran Block Variable" rows.
int ftnKindIsObject(int kind) {
  return kdbIsKind(kind, "fortran argument,fortran variable ~namelist ~block");
}

// Entry is counted here next to functions and subroutines, while ftnKindIsFunction matches
// functions alone.
int ftnKindIsSubprogram(int kind) {
  return kdbIsKind(kind, "fortran function,fortran subroutine,fortran entry");
}

// Most names in this list are the inverse kinds ("by" or "in") from the reference table, one for
// each forward kind other than Call Ptr.
int ftnRefKindLinksLexeme(int kind) {
  return kdbIsKind(kind, "fortran callby,fortran containin,fortran declarein,fortran definein,"
                       "fortran endby,fortran equivalenceby,fortran includeby,"
                       "fortran interfaceref,fortran moduleuseby,fortran refby,fortran setby,"
                       "fortran typedby,fortran useby,fortran usemoduleentityby,"
                       "fortran userenameentityby");
}
