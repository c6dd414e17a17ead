// Writing declarations into the database.
//
// When a translation unit ends, every closed file that is to be written goes
// through the analysis writer: the file, its metrics, its references with
// every entity a reference touches (written once per file, with the C/C++
// kind that fits that file), its inactive ranges and macro expansions.
#pragma once

#include "cfront/declarations/decl.h"

int decl_writeFiles();
void decl_writeFileContents(CDeclFile* file);
void decl_writeReference(CDeclFile* file, const CDeclRef* ref);
void decl_kdbEntity(CDeclFile* file, CDeclEntity* entity);
void decl_setHandle(CDeclEntity* entity, KdbWEntity* handle);
// The database kinds of the layer's reference and entity kinds (0: none).
int decl_dbRefKind(const CDeclRef* ref);
int decl_dbEntityKind(const CDeclEntity* entity, int resolved, int isStatic, int unnamed);
