// External names and type texts of the declaration layer.
//
// The database tells entities apart by name plus a unique part; this module
// builds that part (the overloading signature, the unnamed-namespace mark,
// the file of a static function, the counter of an unnamed entity or local
// variable), the normalised type text the signature is made of, the
// expansion of typedef names inside type texts, qualified long names, and
// decodes the qualified identifiers the parser hands over.
#pragma once

#include <string>

#include "cfront/declarations/decl.h"
#include "cfront/parser/id.h"

// The unique part (a new heap text) or null.
char* decl_extname(const char* name, int kind, CDeclFile* file, const char* parameterText, CDeclEntity* scope,
                   unsigned flags, const char* typeText);
// The normalised type text; "" for a null text. The result stays valid
// until the next call.
const char* decl_extnameType(const char* typeText, CDeclEntity* scope);
std::string decl_typeNormal(const char* typeText, CDeclEntity* scope);
// A new heap text in which typedef names are replaced by what they stand
// for and other type names by their long names.
char* decl_extnameTypeExpand(const char* typeText, CDeclEntity* scope, DeclVisited* visited);

// Long names.
char* decl_longname(const CDeclEntity* entity);
void decl_entitySetLongname(CDeclEntity* entity, char* text);
// The entity's long name, computed and stored when missing; else its name.
const char* decl_longnameOrName(CDeclEntity* entity);

// Whether a type text says static.
int decl_typeIsStatic(const char* typeText);

// Decodes a qualified name, records a Name reference for each qualifier
// and frees the list. Any output may be null.
void decl_idDecode(Id* id, CDeclEntity* scope, char** name, CDeclEntity** qualifier, int* line, int* column,
                   CDeclFile** file, int* global);
