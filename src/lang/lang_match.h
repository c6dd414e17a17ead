// Matching entity records across files.
//
// When a database is loaded, the records that files keep of one entity are
// merged. For a new record N and the primary record E of a candidate entity
// each language answers 0 (not this entity), 1 (this entity, N becomes the
// primary record) or 2 (this entity, N goes after the others). The C/C++
// rule may also change the kind of a file record it merges.
#pragma once

#include <set>

struct KdbFEntity;
struct KdbFdb;
struct KdbEntity;

int plmEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int pasEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int jovEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int javaEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int ftnEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int csEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int adaEntitiesMatch(KdbFEntity* n, KdbFEntity* e);
int cEntitiesMatch(KdbFEntity* n, KdbFEntity* e);

// Gives the Java library types that the project never reaches the kind
// "Java Unused"; run after every file of a database with Java was linked.
void javaStandardTypesLoad();
void javaStandardTypesLoadFdb(KdbFdb* fdb);
int javaTypeUsedOutsideStandard(KdbEntity* entity);
// Adds the entity and, through its "java extend" and "java implement"
// references, its supertypes to the table; stops at entities already in it.
void javaCollectSupertypes(KdbEntity* entity, std::set<KdbEntity*>& table);
