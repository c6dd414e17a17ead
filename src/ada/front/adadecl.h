// Unit dependencies of Ada source files (module adadecl).
//
// The declaration pre-parser keeps here a stack of the program units it is
// inside; at the end of a file it asks for the library units the file
// declares, the units it depends on and the units it renames. Library units
// are named by unique names: the dotted unit name followed by "-spec",
// "-body", "-specbody" (a subprogram body standing without a separate
// specification) or "-optspec" (the specification of a subprogram body, which
// may not exist). Unique names compare without case; file names exactly.
//
// With the project option Ada_FreeUnneededProgUnits on, the module also
// counts for each library unit how many units still to be parsed in this run
// need it: the compilation order reports the files it will parse, the parser
// reports each library unit it finished, and a unit no longer needed goes to
// the delete list that the symbol tables take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ada/decl/handles.h"

namespace ada {

using AdaNameList = std::vector<std::string>;

// Unit kinds of the pre-parser.
enum AdaUnitType : int {
  ADA_UNIT_PROCEDURE = 1,
  ADA_UNIT_FUNCTION = 2,
  ADA_UNIT_TASK = 3,
  ADA_UNIT_PACKAGE = 4,
  ADA_UNIT_PROTECTED = 5,
};

// Kinds of unique names.
enum AdaNameKind : int {
  ADA_NAME_BODY = 1,      // "-body"
  ADA_NAME_OPTSPEC = 2,   // "-optspec"
  ADA_NAME_SPEC = 3,      // "-spec" (also any other value but 1, 2, 4)
  ADA_NAME_SPECBODY = 4,  // "-specbody"
};

// The program-unit stack holds at most this many entries.
constexpr int kAdadeclStackSize = 100;

// The name, or "parent.name", followed by the kind's suffix.
std::string adadecl_UniqueName(const std::string& name, const char* parent, int kind);
// The kind of a unique name by the text from its last '-' (any case); 3 for a
// name without '-'.
int adadecl_NameKind(const std::string& unique);
// The same unit's name with another kind.
std::string adadecl_UniqueNameAs(const std::string& unique, int kind);

// ---- set-up (kenada_OptionsInit / kenada_Finish) ----
void adadecl_Init();
void adadecl_Finish();
void adadeclFreeUnneededSet(int flag);

// ---- pre-parser side ----
void adadecl_FileBegin();
// Pushes a program-unit entry; with a full stack sends the order error
// "Error - Program unit stack overflow." and pushes nothing (the matching
// adadecl_EndPE then pops nothing).
void adadecl_AddPE(int type, const std::string& name, int spec, std::optional<AdaNameList> withList,
                   std::optional<std::string> parent, std::optional<std::string> renamed);
void adadecl_EndPE();
void adadecl_EndAll();
// Adds "ada.exceptions" to the with list of the innermost entry, when it has
// one (a library unit).
void adadeclExceptDepend();
void adadeclFileDeclares(AdaNameList& out);
void adadeclFileDepends(AdaNameList& out);
// "$full$renamed" for every unit of the file that renames another.
void adadecl_FileRenames(AdaNameList& out);
void adadecl_FileEnd();

// ---- order side ----
void adadeclFile(const std::string& file, const AdaNameList& declares, const AdaNameList& depends);
void adadecl_BuildUnitDeps();
void adadecl_FileToParse(const std::string& file);

// ---- parser side ----
// A library unit was parsed: it takes the handle, and it and every unit it
// needs count one user less.
void adadecrParseCount(const std::string& name, const char* parent, int kind, const ASYMHandle& handle);
// The handles of the units no longer needed; a new empty list stays.
std::vector<ASYMHandle> adadecl_DeleteListTake();
// The use count of a unit (0 when it has no record).
int adadecl_UseCount(const std::string& unique);

}  // namespace ada
