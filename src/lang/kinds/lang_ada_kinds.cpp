/*
 * Registers the Ada entity and reference kinds and answers questions about a kind id. adaKindsInit
 * runs both registrations. Each one claims a block of ids through kdb_kInitBlock, with 0 for
 * entities and 1 for references, and passes a fixed row table to langDefineEntities or
 * langDefineReferences. Later, the predicates either test a kind against a comma-separated filter
 * through kdbIsKind or compare reference ids directly with rows of kReferences. Those literal ids
 * and the table must therefore agree. adaKindQualifierText walks an ordered filter list and
 * returns the text of the first match.
 */
#include "lang/kinds/lang_ada_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Subprograms };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x1001, 0, "Ada Abstract Function", "Abstract Function", 17, None},
    {0x1002, 0, "Ada Abstract Function Local", "Abstract Function", 17, None},
    {0x1003, 0, "Ada Abstract Function Operator", "Abstract Function", 17, None},
    {0x1004, 0, "Ada Abstract Function Operator Local", "Abstract Function", 17, None},
    {0x1005, 0, "Ada Abstract Procedure", "Abstract Procedure", 17, None},
    {0x1006, 0, "Ada Abstract Procedure Local", "Abstract Procedure", 17, None},
    {0x1007, 0, "Ada Abstract Tagged Type Record", "Abstract Type", 1, None},
    {0x1008, 0, "Ada Abstract Tagged Type Record Local", "Abstract Type", 1, None},
    {0x1009, 0, "Ada Abstract Tagged Type Record Private", "Private Abstract Type", 1, None},
    {0x100A, 0, "Ada Abstract Tagged Type Record Limited Private", "Limited Private Abstract Type", 1, None},
    {0x100B, 0, "Ada Component", "Component", 1, None},
    {0x100C, 0, "Ada Component Local", "Component", 1, None},
    {0x100D, 0, "Ada Variant Component", "Variant Component", 1, None},
    {0x100E, 0, "Ada Variant Component Local", "Variant Component", 1, None},
    {0x100F, 0, "Ada Discriminant Component", "Discriminant Component", 1, None},
    {0x1010, 0, "Ada Discriminant Component Local", "Discriminant Component", 1, None},
    {0x1011, 0, "Ada Constant Object", "Constant", 1, None},
    {0x1012, 0, "Ada Constant Object Local", "Constant", 1, None},
    {0x1013, 0, "Ada Constant Object Deferred", "Deferred Constant", 1, None},
    {0x1014, 0, "Ada Entry", "Entry", 1, None},
    {0x1015, 0, "Ada Entry Body", "Entry", 1, Subprograms},
    {0x1016, 0, "Ada Enumeration Literal", "Enumeration Literal", 1, None},
    {0x1017, 0, "Ada Exception", "Exception", 1, None},
    {0x1018, 0, "Ada Exception Others", "Exception Others", 1, None},
    {0x1019, 0, "Ada Exception Local", "Exception", 1, None},
    {0x101A, 0, "Ada Exception Object Local", "Exception Object", 1, None},
    {0x101B, 0, "Ada File", "File", 4, Files},
    {0x101D, 0, "Ada Function", "Function", 17, Subprograms},
    {0x101C, 0, "Ada Function External", "Function", 19, Subprograms},
    {0x101E, 0, "Ada Function Local", "Function", 17, Subprograms},
    {0x101F, 0, "Ada Function Operator", "Function", 17, Subprograms},
    {0x1020, 0, "Ada Function Operator Local", "Function", 17, Subprograms},
    {0x1021, 0, "Ada Generic Function", "Generic Function", 1, Subprograms},
    {0x1022, 0, "Ada Generic Function Local", "Generic Function", 1, Subprograms},
    {0x1023, 0, "Ada Generic Package", "Generic Package", 1, Subprograms},
    {0x1024, 0, "Ada Generic Package Local", "Generic Package", 1, Subprograms},
    {0x1025, 0, "Ada Generic Procedure", "Generic Procedure", 17, Subprograms},
    {0x1026, 0, "Ada Generic Procedure Local", "Generic Procedure", 17, Subprograms},
    {0x1028, 0, "Ada Loop Object Local", "Loop Object", 0, None},
    {0x1027, 0, "Ada Implicit", "Implicit", 0, None},
    {0x1029, 0, "Ada Object", "Object", 1, None},
    {0x102A, 0, "Ada Object External", "Object", 3, None},
    {0x102B, 0, "Ada Object Local", "Object", 1, None},
    {0x102C, 0, "Ada Package", "Package", 1, Subprograms},
    {0x102D, 0, "Ada Package Local", "Package", 1, Subprograms},
    {0x102E, 0, "Ada Parameter", "Parameter", 1, None},
    {0x102F, 0, "Ada Procedure", "Procedure", 17, Subprograms},
    {0x1030, 0, "Ada Procedure External", "Procedure", 19, Subprograms},
    {0x1031, 0, "Ada Procedure Local", "Procedure", 17, Subprograms},
    {0x1032, 0, "Ada Protected", "Protected", 1, Subprograms},
    {0x1033, 0, "Ada Protected Local", "Protected", 1, Subprograms},
    {0x1034, 0, "Ada Protected Object", "Protected Object", 1, None},
    {0x1035, 0, "Ada Protected Object Local", "Protected Object", 1, None},
    {0x1036, 0, "Ada Protected Type", "Protected Type", 1, Subprograms},
    {0x1037, 0, "Ada Protected Type Local", "Protected Type", 1, Subprograms},
    {0x1038, 0, "Ada Protected Type Private", "Private Protected Type", 1, Subprograms},
    {0x1039, 0, "Ada Protected Type Limited Private", "Limited Private Protected Type", 1, Subprograms},
    {0x103A, 0, "Ada Tagged Type Record", "Tagged Type", 1, None},
    {0x103B, 0, "Ada Tagged Type Record Local", "Tagged Type", 1, None},
    {0x103C, 0, "Ada Tagged Type Record Private", "Private Tagged Type", 1, None},
    {0x103D, 0, "Ada Tagged Type Record Limited Private", "Limited Private Tagged Type", 1, None},
    {0x103E, 0, "Ada Task", "Task", 1, Subprograms},
    {0x103F, 0, "Ada Task Local", "Task", 1, Subprograms},
    {0x1040, 0, "Ada Task Object", "Task Object", 1, None},
    {0x1041, 0, "Ada Task Object Local", "Task Object", 1, None},
    {0x1042, 0, "Ada Task Type", "Task Type", 1, Subprograms},
    {0x1043, 0, "Ada Task Type Local", "Task Type", 1, Subprograms},
    {0x1044, 0, "Ada Task Type Private", "Private Task Type", 1, Subprograms},
    {0x1045, 0, "Ada Task Type Limited Private", "Limited Private Task Type", 1, Subprograms},
    {0x1046, 0, "Ada Type", "Type", 1, None},
    {0x1047, 0, "Ada Type Local", "Type", 1, None},
    {0x1048, 0, "Ada Type Access", "Type Access", 1, None},
    {0x1049, 0, "Ada Type Access Local", "Type Access", 1, None},
    {0x104A, 0, "Ada Type Access Private", "Private Type Access", 1, None},
    {0x104B, 0, "Ada Type Access Limited Private", "Limited Private Type Access", 1, None},
    {0x104C, 0, "Ada Type Access Subprogram", "Type Access Subprogram", 1, None},
    {0x104D, 0, "Ada Type Access Subprogram Local", "Type Access Subprogram", 1, None},
    {0x104E, 0, "Ada Type Access Subprogram Private", "Private Type Access Subprogram", 1, None},
    {0x104F, 0, "Ada Type Access Subprogram Limited Private", "Limited Private Type Access Subprogram", 1, None},
    {0x1050, 0, "Ada Type Array", "Type Array", 1, None},
    {0x1051, 0, "Ada Type Array Local", "Type Array", 1, None},
    {0x1052, 0, "Ada Type Array Private", "Private Type Array", 1, None},
    {0x1053, 0, "Ada Type Array Limited Private", "Limited Private Type Array", 1, None},
    {0x1054, 0, "Ada Type Enumeration", "Type Enumeration", 1, None},
    {0x1055, 0, "Ada Type Enumeration Local", "Type Enumeration", 1, None},
    {0x1056, 0, "Ada Type Enumeration Private", "Private Type Enumeration", 1, None},
    {0x1057, 0, "Ada Type Enumeration Limited Private", "Limited Private Type Enumeration", 1, None},
    {0x1058, 0, "Ada Type Interface", "Interface Type", 1, None},
    {0x1059, 0, "Ada Type Private", "Private Type", 1, None},
    {0x105A, 0, "Ada Type Limited Private", "Limited Private Type", 1, None},
    {0x105B, 0, "Ada Type Record", "Type Record", 1, None},
    {0x105C, 0, "Ada Type Record Local", "Type Record", 1, None},
    {0x105D, 0, "Ada Type Record Private", "Private Type Record", 1, None},
    {0x105E, 0, "Ada Type Record Limited Private", "Limited Private Type Record", 1, None},
    {0x105F, 0, "Ada Unknown", "Unknown", 97, None},
    {0x1060, 0, "Ada Unresolved", "Unresolved", 65, None},
    {0x1061, 0, "Ada Unresolved External Function", "Unresolved", 67, None},
    {0x1062, 0, "Ada Unresolved External Object", "Unresolved", 67, None},
    {0x1063, 0, "Ada Unresolved External Procedure", "Unresolved", 67, None},
};

// Each row pairs a reference kind with its counterpart, giving id, name, short text and a number
// for each side, e.g. 0x2007 "Ada Call" with 0x2008 "Ada Callby". The counterpart id is not always
// the next one. 0x2013 "Ada Child Libunit" pairs with 0x2044 "Ada Parent Libunit", and the eleven
// Declare rows 0x2014 to 0x201E pair with 0x201F to 0x2029 in the same order. Row order is not id
// order either: 0x200F and 0x2011 come before 0x200B.
const LangReferenceRow kReferences[] = {
    {0x2001, "Ada Abort Use", "Abort", 0, 0x2002, "Ada Abortby Useby", "Abort", 0},
    {0x2003, "Ada AccessAttrTyped", "AccessAttrTyped", 0, 0x2004, "Ada AccessAttrTypedby", "AccessAttrTyped", 0},
    {0x2005, "Ada Association", "Association", 0, 0x2006, "Ada Associationby", "Association", 0},
    {0x2007, "Ada Call", "Call", 0, 0x2008, "Ada Callby", "Call", 0},
    {0x2009, "Ada Call Indirect", "Call", 0, 0x200A, "Ada Callby Indirect", "Call", 0},
    {0x200F, "Ada Call Dispatch", "Call", 0, 0x2010, "Ada Callby Dispatch", "Call", 0},
    {0x2011, "Ada Call Dispatch Indirect", "Call", 0, 0x2012, "Ada Callby Dispatch Indirect", "Call", 0},
    {0x200B, "Ada CallParamFormal", "CallParamFormal", 0, 0x200C, "Ada CallParamFormalfor", "CallParamFormal", 0},
    {0x200D, "Ada Call Access", "Access", 0, 0x200E, "Ada Callby Access", "Access", 0},
    {0x2013, "Ada Child Libunit", "Child", 0, 0x2044, "Ada Parent Libunit", "Parent", 0},
    {0x2014, "Ada Declare", "Declare", 0, 0x201F, "Ada Declarein", "Declare", 0},
    {0x2015, "Ada Declare Body", "Body", 0, 0x2020, "Ada Declarein Body", "Body", 0},
    {0x2016, "Ada Declare Body File", "Body", 0, 0x2021, "Ada Declarein Body File", "Body", 0},
    {0x2017, "Ada Declare Formal", "Formal", 0, 0x2022, "Ada Declarein Formal", "Formal", 0},
    {0x2018, "Ada Declare Incomplete", "Incomplete", 0, 0x2023, "Ada Declarein Incomplete", "Incomplete", 0},
    {0x2019, "Ada Declare Instance", "Instantiation", 0, 0x2024, "Ada Declarein Instance", "Instantiation", 0},
    {0x201A, "Ada Declare Instance File", "Instantiation", 0, 0x2025, "Ada Declarein Instance File", "Instantiation", 0},
    {0x201B, "Ada Declare Private", "Private", 0, 0x2026, "Ada Declarein Private", "Private", 0},
    {0x201C, "Ada Declare Spec", "Spec", 0, 0x2027, "Ada Declarein Spec", "Spec", 0},
    {0x201D, "Ada Declare Spec File", "Spec", 0, 0x2028, "Ada Declarein Spec File", "Spec", 0},
    {0x201E, "Ada Declare Stub", "Stub", 0, 0x2029, "Ada Declarein Stub", "Stub", 0},
    {0x202A, "Ada Dot", "Dot", 0, 0x202B, "Ada Dotby", "Dot", 0},
    {0x202C, "Ada ElaborateBody Implicit", "ElaborateBody", 0, 0x202D, "Ada ElaborateBodyby Implicit", "ElaborateBody", 0},
    {0x202E, "Ada ElaborateBody Ref", "Ref", 0, 0x202F, "Ada ElaborateBodyby Refby", "Ref", 0},
    {0x2030, "Ada End", "End", 0, 0x2031, "Ada Endby", "End", 0},
    {0x2032, "Ada End Unnamed", "End", 0, 0x2033, "Ada Endby Unnamed", "End", 0},
    {0x2034, "Ada Handle", "Handle", 0, 0x2035, "Ada Handleby", "Handle", 0},
    {0x2036, "Ada Import Ref", "Ref", 0, 0x2037, "Ada Importby Refby", "Ref", 0},
    {0x2038, "Ada Instance", "Instance", 4096, 0x2039, "Ada Instanceof", "Instance", 8192},
    {0x203A, "Ada InstanceActual", "InstanceActual", 0, 0x203B, "Ada InstanceActualfor", "InstanceActual", 0},
    {0x203C, "Ada Instance Copy", "Copy", 0x4000, 0x203D, "Ada Instanceof Copy", "Copy", 0x8000},
    {0x203E, "Ada InstanceParamFormal", "InstanceParamFormal", 0, 0x203F, "Ada InstanceParamFormalfor", "InstanceParamFormal", 0},
    {0x2040, "Ada Operation", "Operation", 0, 0x2041, "Ada Operationfor", "Operation", 0},
    {0x2042, "Ada Override", "Override", 0, 0x2043, "Ada Overrideby", "Override", 0},
    {0x2045, "Ada Raise", "Raise", 0, 0x2046, "Ada Raiseby", "Raise", 0},
    {0x2047, "Ada Raise Implicit", "Raise Implicit", 0, 0x2048, "Ada Raiseby Implicit", "Raise Implicit", 0},
    {0x2049, "Ada Ref", "Ref", 0, 0x204A, "Ada Refby", "Ref", 0},
    {0x204B, "Ada Rename", "Rename", 0, 0x204C, "Ada Renameby", "Rename", 0},
    {0x204D, "Ada Renamecall", "Call", 0, 0x204E, "Ada Renamecallby", "Call", 0},
    {0x204F, "Ada Root", "Root", 0x10000, 0x2050, "Ada Rootin", "Root", 0x20000},
    {0x2051, "Ada Separate", "Separate", 0, 0x2052, "Ada Separatefrom", "Separate", 0},
    {0x2053, "Ada Set", "Set", 0, 0x2054, "Ada Setby", "Set", 0},
    {0x2055, "Ada Set Init", "Set", 0, 0x2056, "Ada Setby Init", "Set", 0},
    {0x2057, "Ada Set Partial", "Set", 0, 0x2058, "Ada Setby Partial", "Set", 0},
    {0x2059, "Ada Typed", "Type", 0, 0x205A, "Ada Typedby", "Type", 0},
    {0x205B, "Ada Typed Implicit", "Type", 0, 0x205C, "Ada Typedby Implicit", "Type", 0},
    {0x205D, "Ada Ref Convert", "Convert", 0, 0x205E, "Ada Refby Convert", "Convert", 0},
    {0x205F, "Ada Derive", "Derive", 0x400000, 0x2060, "Ada Derivefrom", "Derive", 0x800000},
    {0x2061, "Ada Subtype", "Subtype", 0x1000000, 0x2062, "Ada Subtypefrom", "Subtype", 0x2000000},
    {0x2063, "Ada Use", "Use", 0, 0x2064, "Ada Useby", "Use", 0},
    {0x2065, "Ada UsePackage", "Use", 0, 0x2066, "Ada UsePackageby", "Use", 0},
    {0x2067, "Ada UsePackage Needed", "Use", 0, 0x2068, "Ada UsePackageby Needed", "Use", 0},
    {0x2069, "Ada UsePackageAccess", "UsePackageAccess", 0, 0x206A, "Ada UsePackageAccessby", "UsePackageAccess", 0},
    {0x206B, "Ada Use Partial", "Use", 0, 0x206C, "Ada Useby Partial", "Use", 0},
    {0x206D, "Ada Use Access", "Use", 0, 0x206E, "Ada Useby Access", "Use", 0},
    {0x206F, "Ada UseType", "Usetype", 0, 0x2070, "Ada UseTypeby", "Usetype", 0},
    {0x2071, "Ada UseType Needed", "Usetype", 0, 0x2072, "Ada UseTypeby Needed", "Usetype", 0},
    {0x2073, "Ada UseTypeAccess", "UsetypeAccess", 0, 0x2074, "Ada UseTypeAccessby", "UsetypeAccess", 0},
    {0x2075, "Ada With Body", "With", 0, 0x2076, "Ada Withby Body", "With", 0},
    {0x2077, "Ada With Spec", "With", 0, 0x2078, "Ada Withby Spec", "With", 0},
    {0x2079, "Ada Withaccess", "Withaccess", 0, 0x207A, "Ada Withaccessby", "Withaccess", 0},
    {0x207B, "Ada With Needed Body", "With", 0, 0x207C, "Ada Withby Needed Body", "With", 0},
    {0x207D, "Ada With Needed Spec", "With", 0, 0x207E, "Ada Withby Needed Spec", "With", 0},
    {0x207F, "Ada With Redundant Body", "With", 0, 0x2080, "Ada Withby Redundant Body", "With", 0},
    {0x2081, "Ada With Redundant Spec", "With", 0, 0x2082, "Ada Withby Redundant Spec", "With", 0},
};

}  // namespace

// Calls both registrations each time; it keeps no flag of its own against a second call.
void adaKindsInit() {
  adaEntityKindsInit();
  adaRefKindsInit();
}

void adaEntityKindsInit() {
  // The enum counts places from 1, so Files (1) must be the first element here and Subprograms (2)
  // the second; None (0) names no element. The two orders must stay in step when a class is added.
  KdbMetricClass* const classes[] = {adaMetricClassFiles(), adaMetricClassSubprograms()};
  // Block 0 for entities. The bounds bracket every id in kEntities, whose lowest is 0x1001 and
  // highest 0x1063, so a new row must keep inside them or the bounds must move.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x1000, 0x1064);
  // Rows go in table order, not id order, so 0x101D is passed before 0x101C and 0x1028 before
  // 0x1027.
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void adaRefKindsInit() {
  // Block 1 for references. The bounds bracket ids 0x2001 to 0x2082, the highest being the
  // counterpart "Ada Withby Redundant Spec" rather than a forward id.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x2000, 0x2083);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

// The filter names only functions and procedures. Entries, tasks, packages and protected kinds
// also carry the Subprograms metric class in kEntities, but they are not part of this test.
int adaKindIsSubprogram(int kind) {
  return kdbIsKind(kind, "ada function,ada procedure");
}

// Unlike adaKindIsSubprogram, procedures are left out, and the filter carries an extra "~formal"
// term.
int adaKindIsFunction(int kind) {
  return kdbIsKind(kind, "ada function ~formal");
}

// The filter is split over two adjacent string literals, which are joined into one string. The
// comma at the end of the first part keeps "ada enumeration literal" and "ada object ~protected
// ~task" apart, so it must stay when the text is edited.
int adaKindIsTyped(int kind) {
  return kdbIsKind(kind, "ada component,ada constant,ada enumeration literal,"
                       "ada object ~protected ~task,ada parameter ~loop,ada type");
}

// A mix from both sides of the kReferences pairs. Mostly counterpart names such as "ada callby"
// and "ada refby", but also forward names like "ada child libunit", "ada separate" and "ada
// subtype". As above, the joined literals rely on the comma at the end of each part.
int adaRefKindLinksLexeme(int kind) {
  return kdbIsKind(kind, "ada associationby,ada callby,ada child libunit,ada declarein,"
                       "ada derivefrom,ada dotby,ada endby,ada handleby,"
                       "ada instance ~declare ~copy,ada raiseby,ada refby,ada renameby,"
                       "ada separate,ada setby,ada subtype,ada typedby ~implicit,ada useby,"
                       "ada usepackageby,ada usetypeby,ada withby");
}

// Only Declarein Private and Declarein Spec answer 1. "Ada Declarein" itself (0x201F), Declarein
// Body (0x2020) and the other Declarein kinds give 0. Body is what adaRefKindIsDefinein checks, so
// no id answers 1 to both.
int adaRefKindIsDeclarein(int, int refKind) {
  return refKind == 0x2026 || refKind == 0x2027;  // Declarein Private, Declarein Spec
}

// The id is written out rather than looked up by name, so renumbering the "Ada Declarein Body" row
// in kReferences means changing this literal too.
int adaRefKindIsDefinein(int, int refKind) {
  return refKind == 0x2020;  // Declarein Body
}

// Returns the text of the first filter that matches, else null; each call makes up to eleven
// kdbIsKind tests, one per entry.
const char* adaKindQualifierText(int kind) {
  // Tested in this order so that the longest qualifier wins: a limited
  // private abstract kind is "limited abstract", never "private abstract".
  static const struct {
    // The kind filter handed to kdbIsKind.
    const char* filter;
    // The words returned on a match. They are string literals, so the pointer stays valid for the
    // life of the program.
    const char* text;
  } kQualifiers[] = {
      {"ada limited private abstract", "limited abstract"},
      {"ada private abstract", "private abstract"},
      {"ada abstract", "abstract"},
      {"ada deferred", "deferred"},
      {"ada limited private tagged", "limited tagged"},
      {"ada private tagged", "private tagged"},
      {"ada limited private", "limited"},
      {"ada private", "private"},
      {"ada tagged", "tagged"},
      {"ada discriminant component", "discriminant"},
      {"ada variant component", "variant"},
  };
  // A kind matching several filters gets the earliest one. A kind matching both "ada private
  // tagged" and "ada tagged" yields "private tagged", so a longer filter must be placed above any
  // shorter one it contains.
  for (const auto& q : kQualifiers)
    if (kdbIsKind(kind, q.filter)) return q.text;
  // Null when none of the filters matches the kind.
  return nullptr;
}
