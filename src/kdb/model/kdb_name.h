// Entity names and scopes.
//
// The C/C++ naming rules: the name under which a C record is matched with
// the records of other files, the unique name of a C entity and the lookup
// back, overloads, parameter texts and the tests that tell constructors,
// destructors and operators apart. Then the location rules of every
// language: where an entity is declared or defined, found through its
// "declarein", "definein" and "instanceof" references.
#pragma once

struct KdbEntity;
struct KdbFEntity;

// --- C naming (texts held by the operation until its next call)
void cEntitySetNameHashing(int value);
const char* cEntityResolvename(KdbFEntity* record);
const char* cEntityNameUnique(KdbFEntity* record);
KdbEntity* cEntityLookupByUnique(const char* text);
// Null-terminated array held until the next call; the count.
int cEntityOverloads(KdbEntity* entity, KdbEntity*** entities);
// Parameter text, allocated with memAlloc; the caller frees it.
char* cEntityParameters(KdbEntity* entity, const void* withNames);
int cEntityIsFunction(KdbEntity* entity);
int cEntityIsPlainFunction(KdbEntity* entity);
int cEntityIsConstructor(KdbEntity* entity);
int cEntityIsDestructor(KdbEntity* entity);
int cEntityIsImplicit(KdbEntity* entity);
int cEntityIsOperatorName(const char* name);
int cEntityIsOperator(KdbEntity* entity);

// --- Location rules: 0 found, 1 not found (outs null, 0, 0)
int entityDeclarein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int cEntityDeclarein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int entityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int javaEntityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int pasEntityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int jovEntityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int ftnEntityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int entityDefineinFile(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclarein(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinBody(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinSpec(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinPrivate(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinStub(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinIncomplete(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityDeclareinInstance(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityInstanceofCopy(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityInstanceofBody(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int adaEntityInstanceofSpec(KdbEntity* entity, KdbEntity** file, int* line, int* column);
int entityTopDeclarein(KdbEntity* entity, KdbEntity** top);
int adaEntityEnclosingUnit(KdbEntity* entity, KdbEntity** unit);
int entityDeclareinLine(KdbEntity* entity, KdbEntity* fileEntity, int line, KdbEntity** scope);
