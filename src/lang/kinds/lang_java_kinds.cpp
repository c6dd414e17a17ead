/*
 * Registers the Java entity and reference kinds with the kind engine, and answers questions about
 * a kind by passing it with a fixed filter string to kdbIsKind. javaKindsInit runs the entity
 * set-up and then the reference set-up. Each set-up opens its own block with kdb_kInitBlock and
 * hands its rows, in array order, to the shared helpers langDefineEntities or
 * langDefineReferences. The entity set-up also fetches the three metric classes that rows point to
 * by 1-based index. The predicates keep no state of their own.
 */
#include "lang/kinds/lang_java_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Methods, Types };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x4001, 13, "Java Abstract Class Type Default Member", "Abstract Class", 1, Types},
    {0x4002, 13, "Java Abstract Class Type Private Member", "Abstract Class", 1, Types},
    {0x4003, 13, "Java Abstract Class Type Protected Member", "Abstract Class", 1, Types},
    {0x4004, 13, "Java Abstract Class Type Public Member", "Abstract Class", 1, Types},
    {0x4005, 13, "Java Abstract Enum Type Default Member", "Abstract Enum", 1, Types},
    {0x4006, 13, "Java Abstract Enum Type Private Member", "Abstract Enum", 1, Types},
    {0x4007, 13, "Java Abstract Enum Type Protected Member", "Abstract Enum", 1, Types},
    {0x4008, 13, "Java Abstract Enum Type Public Member", "Abstract Enum", 1, Types},
    {0x4009, 11, "Java Abstract Method Default Member", "Abstract Method", 17, Methods},
    {0x400A, 11, "Java Abstract Method Protected Member", "Abstract Method", 17, Methods},
    {0x400B, 11, "Java Abstract Method Public Member", "Abstract Method", 17, Methods},
    {0x400C, 13, "Java Annotation Interface Type Default", "Annotation", 1, Types},
    {0x400D, 13, "Java Annotation Interface Type Private", "Annotation", 1, Types},
    {0x400E, 13, "Java Annotation Interface Type Protected", "Annotation", 1, Types},
    {0x400F, 13, "Java Annotation Interface Type Public", "Annotation", 1, Types},
    {0x4010, 0, "Java Catch Parameter", "Catch Parameter", 1, None},
    {0x4011, 13, "Java Class Type Anonymous Member", "Class", 1, Types},
    {0x4012, 13, "Java Class Type Default Member", "Class", 1, Types},
    {0x4013, 13, "Java Class Type Private Member", "Class", 1, Types},
    {0x4014, 13, "Java Class Type Protected Member", "Class", 1, Types},
    {0x4015, 13, "Java Class Type Public Member", "Class", 1, Types},
    {0x4016, 11, "Java Method Constructor Member Default", "Constructor", 17, Methods},
    {0x4018, 11, "Java Method Constructor Member Private", "Constructor", 17, Methods},
    {0x4017, 11, "Java Method Constructor Member Protected", "Constructor", 17, Methods},
    {0x4019, 11, "Java Method Constructor Member Public", "Constructor", 17, Methods},
    {0x401A, 14, "Java Variable EnumConstant Public Member", "EnumConstant", 1, None},
    {0x401B, 13, "Java Enum Class Type Default Member", "Enum Type", 1, Types},
    {0x401C, 13, "Java Enum Class Type Private Member", "Enum Type", 1, Types},
    {0x401D, 13, "Java Enum Class Type Protected Member", "Enum Type", 1, Types},
    {0x401E, 13, "Java Enum Class Type Public Member", "Enum Type", 1, Types},
    {0x401F, 0, "Java File", "File", 5, Files},
    {0x4020, 0, "Java File Jar", "File", 5, Files},
    {0x4021, 13, "Java Final Class Type Default Member", "Class", 1, Types},
    {0x4022, 13, "Java Final Class Type Private Member", "Class", 1, Types},
    {0x4023, 13, "Java Final Class Type Protected Member", "Class", 1, Types},
    {0x4024, 13, "Java Final Class Type Public Member", "Class", 1, Types},
    {0x4025, 11, "Java Final Method Default Member", "Method", 17, Methods},
    {0x4026, 11, "Java Final Method Private Member", "Method", 17, Methods},
    {0x4027, 11, "Java Final Method Protected Member", "Method", 17, Methods},
    {0x4028, 11, "Java Final Method Public Member", "Method", 17, Methods},
    {0x4029, 14, "Java Final Variable Default Member", "Variable", 1, None},
    {0x402A, 14, "Java Final Variable Local", "Variable", 1, None},
    {0x402B, 14, "Java Final Variable Private Member", "Variable", 1, None},
    {0x402C, 14, "Java Final Variable Protected Member", "Variable", 1, None},
    {0x402D, 14, "Java Final Variable Public Member", "Variable", 1, None},
    {0x402E, 13, "Java Interface Type Default", "Interface", 1, Types},
    {0x402F, 13, "Java Interface Type Private", "Interface", 1, Types},
    {0x4030, 13, "Java Interface Type Protected", "Interface", 1, Types},
    {0x4031, 13, "Java Interface Type Public", "Interface", 1, Types},
    {0x4032, 11, "Java Method Default Member", "Method", 17, Methods},
    {0x4033, 11, "Java Method Private Member", "Method", 17, Methods},
    {0x4034, 11, "Java Method Protected Member", "Method", 17, Methods},
    {0x4035, 11, "Java Method Public Member", "Method", 17, Methods},
    {0x4036, 12, "Java Package", "Package", 1, None},
    {0x4037, 12, "Java Package Unnamed", "Package", 1, None},
    {0x4038, 0, "Java Parameter", "Parameter", 1, None},
    {0x4039, 13, "Java Static Abstract Class Type Default Member", "Abstract Class", 1, Types},
    {0x403A, 13, "Java Static Abstract Class Type Private Member", "Abstract Class", 1, Types},
    {0x403B, 13, "Java Static Abstract Class Type Protected Member", "Abstract Class", 1, Types},
    {0x403C, 13, "Java Static Abstract Class Type Public Member", "Abstract Class", 1, Types},
    {0x403D, 13, "Java Static Class Type Default Member", "Class", 1, Types},
    {0x403E, 13, "Java Static Class Type Private Member", "Class", 1, Types},
    {0x403F, 13, "Java Static Class Type Protected Member", "Class", 1, Types},
    {0x4040, 13, "Java Static Class Type Public Member", "Class", 1, Types},
    {0x4041, 13, "Java Static Final Class Type Default Member", "Class", 1, Types},
    {0x4042, 13, "Java Static Final Class Type Private Member", "Class", 1, Types},
    {0x4043, 13, "Java Static Final Class Type Protected Member", "Class", 1, Types},
    {0x4044, 13, "Java Static Final Class Type Public Member", "Class", 1, Types},
    {0x4045, 11, "Java Static Final Method Default Member", "Method", 17, Methods},
    {0x4046, 11, "Java Static Final Method Private Member", "Method", 17, Methods},
    {0x4047, 11, "Java Static Final Method Protected Member", "Method", 17, Methods},
    {0x4048, 11, "Java Static Final Method Public Member", "Method", 17, Methods},
    {0x4049, 14, "Java Static Final Variable Default Member", "Variable", 1, None},
    {0x404A, 14, "Java Static Final Variable Private Member", "Variable", 1, None},
    {0x404B, 14, "Java Static Final Variable Protected Member", "Variable", 1, None},
    {0x404C, 14, "Java Static Final Variable Public Member", "Variable", 1, None},
    {0x404D, 11, "Java Static Method Default Member", "Method", 17, Methods},
    {0x404E, 11, "Java Static Method Private Member", "Method", 17, Methods},
    {0x404F, 11, "Java Static Method Protected Member", "Method", 17, Methods},
    {0x4050, 11, "Java Static Method Public Member", "Method", 17, Methods},
    {0x4051, 11, "Java Static Method Public Main Member", "Method", 17, Methods},
    {0x4052, 14, "Java Static Variable Default Member", "Variable", 1, None},
    {0x4053, 14, "Java Static Variable Private Member", "Variable", 1, None},
    {0x4054, 14, "Java Static Variable Protected Member", "Variable", 1, None},
    {0x4055, 14, "Java Static Variable Public Member", "Variable", 1, None},
    {0x4056, 13, "Java Class Type TypeVariable", "TypeVariable", 1, Types},
    {0x4057, 13, "Java Unknown Class Type Member", "Unknown Class", 97, None},
    {0x4058, 11, "Java Unknown Method Member", "Unknown Method", 97, None},
    {0x4059, 12, "Java Unknown Package", "Unknown Package", 97, None},
    {0x405A, 14, "Java Unknown Variable Member", "Unknown Variable", 97, None},
    {0x405B, 11, "Java Unresolved Method", "Unresolved", 97, None},
    {0x405C, 12, "Java Unresolved Package", "Unresolved", 97, None},
    {0x405D, 13, "Java Unresolved Type", "Unresolved", 97, None},
    {0x405E, 14, "Java Unresolved Variable", "Unresolved", 97, None},
    {0x405F, 0, "Java Unused", "Unused", 0, None},
    {0x4060, 14, "Java Variable Default Member", "Variable", 1, None},
    {0x4061, 14, "Java Variable Local", "Variable", 1, None},
    {0x4062, 14, "Java Variable Private Member", "Variable Private", 1, None},
    {0x4063, 14, "Java Variable Protected Member", "Variable Protected", 1, None},
    {0x4064, 14, "Java Variable Public Member", "Variable", 1, None},
};

// Each row pairs a forward kind with its inverse, and the inverse id is always the forward id plus
// one, from 0x8001/0x8002 up to 0x802B/0x802C. Every relation and inverse relation field is 0.
// langDefineReferences registers the rows in array order.
const LangReferenceRow kReferences[] = {
    {0x8001, "Java Call", "Call", 0, 0x8002, "Java Callby", "Call", 0},
    {0x8003, "Java Call Nondynamic", "Call", 0, 0x8004, "Java Callby Nondynamic", "Call", 0},
    {0x8005, "Java Cast", "Cast", 0, 0x8006, "Java Castby", "Cast", 0},
    {0x8007, "Java Contain", "Contain", 0, 0x8008, "Java Containin", "Contain", 0},
    {0x8009, "Java Couple", "Couple", 0, 0x800A, "Java Coupleby", "Couple", 0},
    {0x800B, "Java Create", "Create", 0, 0x800C, "Java Createby", "Create", 0},
    {0x800D, "Java Define", "Define", 0, 0x800E, "Java Definein", "Define", 0},
    {0x800F, "Java DotRef", "DotRef", 0, 0x8010, "Java DotRefby", "DotRef", 0},
    {0x8011, "Java End", "End", 0, 0x8012, "Java Endby", "End", 0},
    {0x8013, "Java Extend Couple", "Extend", 0, 0x8014, "Java Extendby Coupleby", "Extend", 0},
    {0x8015, "Java Extend Couple External", "Extend", 0, 0x8016, "Java Extendby Coupleby External", "Extend", 0},
    {0x8017, "Java Extend Couple Implicit", "Extend", 0, 0x8018, "Java Extendby Coupleby Implicit", "Extend", 0},
    {0x8019, "Java Implement Couple", "Implement", 0, 0x801A, "Java Implementby Coupleby", "Implement", 0},
    {0x801B, "Java Import", "Import", 0, 0x801C, "Java Importby", "Import", 0},
    {0x801D, "Java Import Demand", "Import", 0, 0x801E, "Java Importby Demand", "Import", 0},
    {0x801F, "Java Modify", "Modify", 0, 0x8020, "Java Modifyby", "Modify", 0},
    {0x8021, "Java Override", "Override", 0, 0x8022, "Java Overrideby", "Override", 0},
    {0x8023, "Java Set", "Set", 0, 0x8024, "Java Setby", "Set", 0},
    {0x8025, "Java Set Init", "Set", 0, 0x8026, "Java Setby Init", "Set", 0},
    {0x8027, "Java Throw", "Throw", 0, 0x8028, "Java Throwby", "Throw", 0},
    {0x8029, "Java Typed", "Typed", 0, 0x802A, "Java Typedby", "Typed", 0},
    {0x802B, "Java Use", "Use", 0, 0x802C, "Java Useby", "Use", 0},
};

}  // namespace

// Sets up the entity kinds first and then the reference kinds, and each call opens a block of its
// own.
void javaKindsInit() {
  javaEntityKindsInit();
  javaRefKindsInit();
}

// Opens the entity block and defines every row of kEntities into it in array order, so 0x4018
// (private constructor) is registered before 0x4017 (protected constructor).
void javaEntityKindsInit() {
  // This order must follow the enum above, because langDefineEntities gives a row with metric
  // class n the entry classes[n - 1]: Files (1) takes classes[0], Methods (2) takes classes[1] and
  // Types (3) takes classes[2]. A method row such as 0x4032 therefore gets
  // javaMetricClassMethods(). Rows marked None (0), like the variables and packages, get a null
  // class and never read this array.
  KdbMetricClass* const classes[] = {
      javaMetricClassFiles(),
      javaMetricClassMethods(),
      javaMetricClassTypes(),
  };
  // The first argument is 0 here and 1 in javaRefKindsInit. Every id in kEntities, 0x4001 through
  // 0x4064, lies between the bounds 0x4000 and 0x4065.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x4000, 0x4065);
  // langCount takes the row count from the array type at compile time, so rows can be added or
  // removed without a separate count to keep in step.
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void javaRefKindsInit() {
  // The bounds 0x8000 and 0x802D enclose every reference id, forward and inverse, from 0x8001 to
  // 0x802C. Reference rows carry no metric class, so no class array is fetched.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x8000, 0x802D);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

// Passes the same filter to kdbIsKind as javaKindIsMethod. Unlike javaKindIsFunction, it has no
// ~constructor term.
int javaKindIsSubprogram(int kind) {
  return kdbIsKind(kind, "java method");
}

// Adds a ~constructor term to the method filter of javaKindIsSubprogram. The constructor rows
// 0x4016 to 0x4019 carry both Method and Constructor in their long names, as in 'Java Method
// Constructor Member Public'.
int javaKindIsFunction(int kind) {
  return kdbIsKind(kind, "java method ~constructor");
}

// The filter names two word groups, parameter and variable. Rows that carry them include 'Java
// Parameter', 'Java Catch Parameter', the final, static and plain variable rows, the enum constant
// row, and the unknown and unresolved variable rows.
int javaKindIsObject(int kind) {
  return kdbIsKind(kind, "java parameter, java variable");
}

// Lists eleven forward reference families, and each one has exactly one inverse in
// javaRefKindIsInverse, such as call with callby and define with definein. Cast, contain, couple,
// end, override and typed from kReferences have no term here.
int javaRefKindIsForward(int kind) {
  return kdbIsKind(kind, "java call,java create,java define,java dotref,java extend,"
                       "java implement,java import,java modify,java set,java throw,java use");
}

// Passes the same 'java method' filter as javaKindIsSubprogram.
int javaKindIsMethod(int kind) {
  return kdbIsKind(kind, "java method");
}

// This is narrower than javaKindIsObject, which also names variables.
int javaKindIsParameter(int kind) {
  return kdbIsKind(kind, "java parameter");
}

// Mirrors javaRefKindIsForward term by term: each of its eleven forward families appears here by
// its inverse name, such as definein for define and dotrefby for dotref.
int javaRefKindIsInverse(int kind) {
  return kdbIsKind(kind, "java callby,java createby,java definein,java dotrefby,java extendby,"
                       "java implementby,java importby,java modifyby,java setby,java throwby,"
                       "java useby");
}

// Takes the inverse list of javaRefKindIsInverse, drops modifyby, and adds containin and typedby.
// So a Modifyby reference is named by the inverse filter but not here, while Typedby is named here
// even though Typed is absent from the forward filter.
int javaRefKindLinksLexeme(int kind) {
  return kdbIsKind(kind, "java callby,java containin,java createby,java definein,java dotrefby,"
                       "java extendby,java implementby,java importby,java setby,java throwby,"
                       "java typedby,java useby");
}
