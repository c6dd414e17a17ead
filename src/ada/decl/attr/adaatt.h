// The attribute module of the Ada analyzer (prefix adaatt): the
// language-defined attributes, their evaluation for the expression
// semantics, attribute definition clauses, attributes used as functions and
// the class-wide types named by T'Class.
//
// The module keeps a table of the attribute names (lower case, compared
// exactly) with the most parameters a reference may carry and one attribute
// declaration per name, recorded as the target of attribute references. An
// evaluation finds the declaration the prefix denotes, checks the prefix and
// its type class against the attribute's rule and gives:
//   - a value class: 1 a static value of a real type, 3 a static value of an
//     integer or discrete type, 4 no static value;
//   - the static value itself as a double (a placeholder 0 or 1 for most
//     attributes; computed for max, min and the attributes of package
//     Standard);
//   - the type of the reference (null when it has none);
//   - the attribute declaration (null for the attributes of Standard).
//
// Every entry returns the module code (below) and leaves it set until
// adaattErrClear; outputs written before a failure stay written. The module
// has no message texts: the expression semantics translate its codes. All
// state is module-global; one thread.
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

namespace ada {

struct RslvAttr;
struct RslvExpr;

enum AdaattErrCode : int {
  ADAATT_OK = 0,
  ADAATT_BAD_PREFIX = 101,         // prefix unresolved, denotes nothing, or of a kind or class not accepted
  ADAATT_BAD_PARAM = 102,          // a parameter's type does not fit
  ADAATT_UNKNOWN = 103,            // not an attribute (nor one of package Standard)
  ADAATT_NOT_VALID_HERE = 104,     // no clause rule; attribute used as a function that does not match
  ADAATT_NEEDS_PARAMS = 105,       // evaluate again with the parameters (no failure)
  ADAATT_NO_STANDARD = 106,        // package standard not available
  ADAATT_NO_ADDRESS = 107,
  ADAATT_NO_BOOLEAN = 108,
  ADAATT_NO_STRING = 109,          // string or wide_string
  ADAATT_NOT_STATIC = 110,         // clause expression without static value
  ADAATT_CLAUSE_TYPE = 111,        // clause expression of the wrong type
  ADAATT_CLAUSE_NOT_REAL = 112,    // small clause expression not real
  ADAATT_CLAUSE_UNRESOLVED = 113,  // any other failure of a clause expression
  ADAATT_NO_BIT_ORDER = 114,
  ADAATT_NO_TASK_ID = 115,
  ADAATT_NO_EXCEPTION_ID = 116,
  ADAATT_NO_TAG = 117,
  ADAATT_TAG_NOT_STRING = 119,     // external_tag clause expression not a string
};

// Value classes of an evaluation.
enum AdaattValueClass : std::int16_t {
  ADAATT_STATIC_REAL = 1,
  ADAATT_STATIC_DISCRETE = 3,
  ADAATT_NOT_STATIC_VALUE = 4,
};

// Keeps the store, creates the attribute table with its 99 names.
void adaattInit(ALStore* store);
// Creates the attribute declaration of the name (made in the store, freed
// with it) and enters the name with its maximum number of parameters;
// 0, or 101 when the name is already in the table.
int adaatt_Add(const char* name, int maxParams);
// Forgets the store and destroys the table.
void adaatt_Finish();

// The attribute declaration and parameter count of a lower-case name: 1 when
// the name is in the table.
int adaattLookup(const char* name, DeclEntity** decl, int* maxParams);

// Evaluates an attribute reference without parameters. The designator node
// receives the attribute declaration. 105 when the attribute takes
// parameters (the caller evaluates it later with adaatt_ScalarAttr).
int adaattEvaluate(RslvAttr* attribute, std::int16_t* valueClass, double* value, DeclEntity** type,
                   DeclEntity** attributeDecl);
// Evaluates an attribute reference with its parameters (each null when not
// given; a given one must be resolved). An attribute that takes no
// parameters leaves the first three outputs as they are.
int adaatt_ScalarAttr(RslvAttr* attribute, RslvExpr* first, RslvExpr* second, std::int16_t* valueClass,
                      double* value, DeclEntity** type, DeclEntity** attributeDecl);
// T'Class: the handle of the class-wide type's symbol in T's region and the
// attribute declaration of class.
int adaattClass(RslvAttr* attribute, ASYMHandle* classWide, DeclEntity** attributeDecl);
// Checks that the attribute (succ, pred, image or value) used as a function
// matches the profile of the subprogram (a generic formal's actual, a
// renaming); *type := the type the match is made on.
int adaatt_ScalarFunctionAttr(RslvAttr* attribute, ASYMHandle subprogram, DeclEntity** type);
// Checks an attribute definition clause "for X'A use E" and records what
// the declaration semantics keep of it. Frees neither node.
int adaatt_Representation(RslvAttr* attribute, RslvExpr* value);

int adaattErrGet();
void adaattErrClear();
int adaatt_ErrSet(int code);

}  // namespace ada
