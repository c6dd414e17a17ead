// The declaration store of the Ada analyzer (prefix ac): every declaration
// the analyzer knows while it analyses a project, in a tree by declarative
// region, with typed relations between declarations.
//
// A declaration (DeclEntity) is made by a constructor (ac_construct.h) and
// completed in place: its kind only moves forward (a placeholder becomes a
// unit, a body a stub or subunit, an incomplete type a record type). Library
// units outlive the file that declared them; the per-file working data of a
// declaration (position, references made from it, texts for the database,
// metrics, control-flow graph) is dropped by acFileFinish once the file has
// been written, except inside generic units, which instantiations copy later.
//
// Every block is allocated through the tagged allocator (util/mem.h), the tag
// naming the allocating function. Every operation accepts a null declaration
// and then does nothing. All state is module-global; one thread.
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

class CGraph;
struct Ls;
struct Hsh;
struct Tbl;

namespace ada {

// Kinds of declaration. Spec, body, stub and subunit of a program unit are
// four consecutive values.
enum DeclKind : int {
  DK_ATTRIBUTE = 2,
  DK_ACCEPT = 3,
  DK_LOOP_BLOCK = 4,
  DK_COMPILATION = 5,
  DK_PLACEHOLDER = 6,
  DK_ENTRY = 7,
  DK_ENTRY_BODY = 8,
  DK_ENUM_LITERAL = 9,
  DK_EXCEPTION = 10,
  DK_HANDLER = 11,
  DK_HANDLER_OBJECT = 12,
  DK_FORMAL_FUNCTION_BOX = 13,
  DK_FORMAL_FUNCTION_2 = 14,
  DK_FORMAL_FUNCTION = 15,
  DK_FORMAL_PROCEDURE_BOX = 16,
  DK_FORMAL_PROCEDURE_2 = 17,
  DK_FORMAL_PROCEDURE = 18,
  DK_FUNCTION_SPEC = 19,
  DK_PREDEF_OPERATOR = 20,
  DK_PREDEF_ENUM = 21,
  DK_FUNCTION_BODY = 22,
  DK_FUNCTION_STUB = 23,
  DK_FUNCTION_SUBUNIT = 24,
  DK_GENERIC_HEADER = 25,
  DK_LOOP_PARAM = 26,
  DK_LABEL = 27,
  DK_LIBRARY = 28,
  DK_NUMBER = 29,
  DK_PACKAGE_SPEC = 30,
  DK_PACKAGE_BODY = 31,
  DK_PACKAGE_STUB = 32,
  DK_PACKAGE_SUBUNIT = 33,
  DK_PARAM = 34,
  DK_PARAM_IN = 35,
  DK_PARAM_IN_OUT = 36,
  DK_PARAM_OUT = 37,
  DK_PROCEDURE_SPEC = 38,
  DK_PROCEDURE_BODY = 39,
  DK_PROCEDURE_STUB = 40,
  DK_PROCEDURE_SUBUNIT = 41,
  DK_PROTECTED_SPEC = 42,
  DK_PROTECTED_BODY = 43,
  DK_PROTECTED_STUB = 44,
  DK_PROTECTED_SUBUNIT = 45,
  DK_PROTECTED_TYPE_SPEC = 46,
  DK_PROTECTED_TYPE_BODY = 47,
  DK_PROTECTED_TYPE_STUB = 48,
  DK_PROTECTED_TYPE_SUBUNIT = 49,
  DK_TASK_SPEC = 50,
  DK_TASK_BODY = 51,
  DK_TASK_STUB = 52,
  DK_TASK_SUBUNIT = 53,
  DK_TASK_TYPE_SPEC = 54,
  DK_TASK_TYPE_BODY = 55,
  DK_TASK_TYPE_STUB = 56,
  DK_TASK_TYPE_SUBUNIT = 57,
  DK_ACCESS_TYPE = 58,
  DK_ACCESS_SUBPROG_TYPE = 59,
  DK_ACCESS_PROT_SUBPROG_TYPE = 60,
  DK_ARRAY_TYPE = 61,
  DK_CLASS_WIDE_TYPE = 62,
  DK_DERIVED_TYPE = 63,
  DK_ENUM_TYPE = 64,
  DK_FIXED_TYPE = 65,
  DK_FLOAT_TYPE = 66,
  DK_FORMAL_TYPE = 67,
  DK_FORMAL_RANGE_TYPE = 68,
  DK_FORMAL_DELTA_TYPE = 69,
  DK_FORMAL_DIGITS_TYPE = 70,
  DK_INCOMPLETE_TYPE = 71,
  DK_SIGNED_TYPE = 72,
  DK_MODULAR_TYPE = 73,
  DK_INTERFACE_TYPE = 74,
  DK_PRIVATE_TYPE = 75,
  DK_PRIVATE_EXTENSION = 76,
  DK_RECORD_TYPE = 77,
  DK_ROOT_INTEGER = 78,
  DK_ROOT_REAL = 79,
  DK_SUBTYPE = 80,
  DK_UNIVERSAL_FIXED = 81,
  DK_UNIVERSAL_INTEGER = 82,
  DK_UNIVERSAL_FLOAT = 83,
  DK_UNKNOWN = 84,
  DK_UNKNOWN_UNIT = 85,
  DK_VARIANT = 86,
  DK_VARIANT_PART = 87,
  DK_COMPONENT = 88,
  DK_VARIANT_COMPONENT = 89,
  DK_CONSTANT = 90,
  DK_DEFERRED_CONSTANT = 91,
  DK_DISCRIMINANT = 92,
  DK_OBJECT = 93,
};

// Origins of a declaration.
enum DeclOrigin : int {
  DO_SOURCE = 0,     // analysed source
  DO_UNWRITTEN = 1,  // copy that is not written
  DO_PREDEFINED = 2,
  DO_COPY = 3,       // copy for a generic instance or an inherited subprogram
};

// Relations (from the declaration whose list holds the DeclRef to its target).
enum DeclRelation : int {
  DR_NONE = 1,  // a reference that is not written
  DR_ABORT = 100,
  DR_SUBTYPE_MARK = 101,
  DR_SUBUNIT_STUB = 102,
  DR_LINK_PARAM_REF = 103,
  DR_LINK_PARAM = 104,  // temporary
  DR_SPECIFIC_TYPE = 105,
  DR_PARENT_CLASS_WIDE = 106,
  DR_OVERRIDING_OP = 107,
  DR_PARTIAL_VIEW = 108,
  DR_FULL_VIEW = 109,
  DR_DECLARED_IN = 110,
  DR_DOT = 111,
  DR_ELABORATE_BODY = 112,
  DR_IMPLICIT_ELABORATE_BODY = 113,
  DR_END_NAME = 114,
  DR_END_UNNAMED = 115,
  DR_COPY_OF = 116,
  DR_INSTANCE_ACTUAL = 117,
  DR_INSTANCE_OF = 118,
  DR_INSTANCE_FORMAL = 119,  // temporary
  DR_FORMAL_DEFAULT = 120,
  DR_BASE_TYPE = 121,
  DR_HANDLES = 122,
  DR_OPERAND_LEFT = 124,
  DR_OPERAND_RIGHT = 125,
  DR_INDEX_TYPE = 126,
  DR_CALL = 127,
  DR_DISPATCH_CALL = 128,
  DR_INDIRECT_CALL = 129,
  DR_DISPATCH_INDIRECT_CALL = 130,
  DR_CALL_ACCESS = 131,
  DR_IMPORT = 132,
  DR_CHILD_OF = 133,
  DR_PRIMITIVE_OP = 134,
  DR_PRIMITIVE_OF = 135,
  DR_SCOPE_OP = 136,
  DR_SCOPE_OP_OF = 137,
  DR_OVERRIDES = 138,
  DR_ASSOCIATION = 139,
  DR_DERIVE = 140,
  DR_RAISE = 142,
  DR_IMPLICIT_RAISE = 143,
  DR_RENAMES = 144,
  DR_SEPARATE_FROM = 145,
  DR_ACCESS_ATTR = 146,
  DR_ACCESS_ATTR_TYPED = 147,
  DR_COMPLETES = 148,
  DR_CLASS_WIDE = 149,
  DR_TYPED = 150,
  DR_CONVERSION = 151,
  DR_USE_PACKAGE = 152,
  DR_USE_PACKAGE_NEEDED = 153,
  DR_USE_PACKAGE_ACCESS = 154,
  DR_USE_TYPE = 155,
  DR_USE_TYPE_NEEDED = 156,
  DR_USE_TYPE_ACCESS = 157,
  DR_SET = 158,
  DR_SET_INIT = 159,
  DR_SET_PARTIAL = 160,
  DR_USE = 161,
  DR_USE_ACCESS = 162,
  DR_USE_PARTIAL = 163,
  DR_SET_USE = 164,
  DR_SET_USE_PARTIAL = 165,
  DR_VARIANT_DISCRIM = 166,
  DR_WITH = 167,
  DR_WITH_ACCESS = 168,
  DR_WITH_NEEDED = 169,
  DR_WITH_REDUNDANT = 170,
  DR_REF = 171,
};

// Bit numbers of the flag word.
enum DeclFlag : int {
  DF_ABSTRACT = 0,
  DF_ALIASED = 1,          // aliased object or component
  DF_IMPLICIT = 3,         // made by the analyzer, never written
  DF_CHARACTER = 4,        // enumeration type with a character literal
  DF_CONSTRAINED = 5,      // constrained array
  DF_FORMAL = 6,           // generic formal
  DF_GENERIC = 7,          // generic unit
  DF_LIBRARY_UNIT = 8,
  DF_LIMITED = 9,
  DF_TAGGED = 10,
  DF_PRIVATE_OPEN = 11,    // the parser is in the private part
  DF_PROTECTED = 12,       // protected interface, access to protected subprogram
  DF_HAS_STUB = 14,        // has a body stub
  DF_IN_PRIVATE = 15,      // declared in a private part
  DF_FORMAL_OPEN = 16,     // generic formal part open
  DF_IN_FORMAL_PART = 17,  // declared in a generic formal part
  DF_STATIC = 18,          // static value known
  DF_FLAG19 = 19,          // set by no constructor
  DF_OVERLOADED = 20,
  DF_EXTERNAL = 21,
  DF_UNRESOLVED_EXTERNAL = 22,
  DF_TASK = 23,            // task interface
  DF_SYNCHRONIZED = 24,    // synchronized interface
  DF_NULL_PROCEDURE = 25,  // procedure declared "is null"
};

// Status codes of the store.
enum : int {
  AC_OK = 0,
  AC_NOT_INSTANTIABLE = 120,
  AC_PARENT_NOT_FOUND = 151,
};

struct DeclEntity;

// One relation. The column is the source column plus one (0: none).
struct DeclRef {
  int relation;
  DeclEntity* target;
  int line;
  std::uint16_t column;
  DeclRef* next;
};

// First and last DeclRef of a list; appending is O(1).
struct DeclRefList {
  DeclRef* first;
  DeclRef* last;
};

// A named free text for the database ("size", "index_ranges", ...).
struct DeclInfo {
  char* name;
  char* text;
  DeclInfo* next;
};

// Metric words of a unit: 0-3 cyclomatic, modified, strict, maximum
// nesting; 13-18 lines, comment, blank, code, executable code, declarative
// code lines; 20 executable and 21 declarative statements; the others are
// the counting record's remaining counters.
struct DeclMetrics {
  int words[22];
};

// The counts of one program unit that the counting module hands over.
struct AcUnitCounts {
  int lines = 0;
  int commentLines = 0;
  int blankLines = 0;
  int codeLines = 0;
  int declCodeLines = 0;
  int exeCodeLines = 0;
  int exeStmts = 0;
  int declStmts = 0;
  int cyclomatic = 0;
  int modifiedCyclomatic = 0;
  int strictCyclomatic = 0;
  int nesting = 0;
  int maxNesting = 0;
};

// Per-file working data of a declaration.
struct DeclEntityTempData {
  int line;
  std::uint16_t column;
  DeclRefList* refs;  // references made from inside the declaration
  DeclInfo* info;
  DeclMetrics* metrics;
  CGraph* cfg;
  Hsh* useTable;  // declaration id -> AcUseEntry, built on demand
};

// One entry of a use table: the use clause and the library unit holding it.
struct AcUseEntry {
  DeclRef* clause;
  DeclEntity* unit;
};

struct DeclEntity {
  int kind;
  int origin;
  int id;
  char* name;
  char* longName;
  double value;
  unsigned flags;
  DeclEntity* parent;
  DeclRefList* children;   // relation 110 to each child, in order
  DeclRefList* relations;  // outgoing relations
  Ls* instanceData;
  int reprWord;
  char* dbText;
  char* declText;
  DeclEntityTempData* temp;
  bool linked;  // in its parent's children list (acRefOriginLink)
};

// ---- run ----

// Creates the two predefined pseudo-entities ("_predef_op_", ids 1 and 2),
// the attribute list and the store's tables. Ids keep counting from there,
// so no later declaration shares an id with a pseudo-entity.
void acInit();
// Frees the library declaration, the pseudo-entities, the attributes and the
// tables; the id counter starts again at 0.
void ac_Finish();

// ---- allocation ----

// A new declaration (origin 0, next id, no flags, fresh working data); takes
// ownership of the name. Not linked into the parent's children.
DeclEntity* ac_DeclEntityAlloc(int kind, DeclEntity* parent, char* name);
DeclEntityTempData* ac_DeclEntityTempDataAlloc();
// Frees a declaration (its children too when recursive is set); it leaves
// the profile cache and the store's tables first.
void ac_DeclEntityFree(DeclEntity* decl, int recursive);
// Keeps a declaration taken out of its parent's children until the store
// finishes: relations of other declarations may still target it.
void ac_DeclEntityRetire(DeclEntity* decl);
void ac_DeclEntityTempDataFree(DeclEntityTempData* data);
DeclRef* ac_DeclRefAlloc(int relation, DeclEntity* target, int line, std::uint16_t column);
void ac_DeclRefFree(DeclRef* ref, int freeTarget);
void ac_DeclRefListFree(DeclRefList* list, int freeTargets);

// ---- relations and children ----

// Appends to the children (relations, working-data references). A null
// declaration frees the DeclRef instead (ac_DeclRelRefsAdd: also without
// working data).
void ac_DeclRelChildAdd(DeclEntity* parent, DeclRef* ref);
void ac_DeclRelationAdd(DeclEntity* decl, DeclRef* ref);
void ac_DeclRelRefsAdd(DeclEntity* decl, DeclRef* ref);
// First DeclRef of a list with the code whose target has the kind (any kind
// for kind 1); the next one after a given DeclRef; the first with the code
// and the target (any target for null).
DeclRef* ac_DeclRefFind(const DeclRefList* list, int relation, int kind);
DeclRef* ac_DeclRefFindNext(const DeclRef* ref, int relation, int kind);
DeclRef* ac_DeclRefFindTarget(const DeclRefList* list, int relation, const DeclEntity* target);
// Unlinks a DeclRef from a list (first and last kept right); 1 when found.
int ac_DeclRefUnlink(DeclRefList* list, DeclRef* ref);

// ---- names and flags ----

// The dotted long name of a declaration called name under parent, as a new
// text (null for a null parent).
char* ac_LongnameBuild(const DeclEntity* parent, const char* name);
void ac_DeclFlagSet(DeclEntity* decl, int bit);
void ac_DeclFlagClear(DeclEntity* decl, int bit);
inline bool acFlag(const DeclEntity* decl, int bit) { return decl && (decl->flags >> bit & 1u) != 0; }

// ---- file end ----

// The end of one analysed file after it was written: drops the temporary
// relations (104, 119), deletes the declarations marked for deletion, and
// frees the working data and declaration texts under root, keeping generic
// units whole and constants' texts.
void acFileFinish(DeclEntity* root);
// The working-data walk of acFileFinish.
void acDelFreeKdbInfo(DeclEntity* decl, int depth);
// The unknown entities that became relation targets since the last take, in
// the set's order, as a new list the caller owns; the set is emptied.
Ls* acPendingListTake();
// Marks a declaration for deletion at the end of the file.
void acDeleteAtFileEnd(DeclEntity* decl);
// Frees a declaration recursively.
int acDeclDelete(DeclEntity* decl);
// Joins a declaration to the list whose temporary relations acFileFinish
// drops.
void ac_TempRelationsNote(DeclEntity* decl);

// ---- tables keyed by declaration id ----

// A hash table whose keys are ac_IdKey values: the table never reads a
// declaration, so an entry outliving its declaration is harmless.
Hsh* ac_IdTableCreate(int buckets, void (*destroy)(void* key, void* data, void* context));
const void* ac_IdKey(const DeclEntity* decl);

// ---- incomplete types ----

// Records partial -> full for a partial view completed in another scope,
// under the library unit that encloses the full view.
void ac_IncompleteTypeNote(ALStore* store, DeclEntity* partial, DeclEntity* full);
// The full view recorded for an incomplete type (kind 71) under the library
// unit of the current compilation context, or null.
DeclEntity* ac_IncompleteTypeFind(ALStore* store, DeclEntity* decl);
// The current compilation context's declaration (the driver's), used by
// ac_IncompleteTypeFind; a hook so that the store does not depend on the
// driver. Null: no current context.
using AcContextDeclFn = DeclEntity* (*)();
void acContextDeclFnSet(AcContextDeclFn fn);

// ---- accessors and trivial actions ----

void acPredefEntities(DeclEntity** outOp, DeclEntity** outEnum);
void acLibraryEntity(DeclEntity** out);
void ac_LibrarySet(DeclEntity* library);
int ac_ErrSet(int code);
int ac_ErrGet();
int ac_Nop();
int ac_RefNop(DeclRef** out);
int ac_OutSet(DeclEntity** out, DeclEntity* value);
int ac_OutSetValue(int* out, int value);
int ac_OutZero(int* out);
int ac_OutClear(DeclEntity** out);
int ac_OutNull(void** out);
int ac_DiscrimOutClear(void* a, void* b, void* c, DeclEntity** out);
// The attribute list (owned by the store).
Ls* ac_AttributeList();

}  // namespace ada
