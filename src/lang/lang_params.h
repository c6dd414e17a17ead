// Parameter texts of subprograms, the C# function test, and the accessors
// of the writer's file context used by comment association.
//
// A parameter text is a new text (memAlloc) that the caller frees; a
// non-null withNames adds each parameter's name.
#pragma once

struct KdbEntity;
struct KdbWContext;
struct KdbWEntity;

char* plmEntityParameters(KdbEntity* entity, const void* withNames);
char* pasEntityParameters(KdbEntity* entity, const void* withNames);
char* jovEntityParameters(KdbEntity* entity, const void* withNames);
char* javaEntityParameters(KdbEntity* entity, const void* withNames);
char* ftnEntityParameters(KdbEntity* entity, const void* withNames);
char* adaEntityParameters(KdbEntity* entity, const void* withNames);
char* csEntityParameters(KdbEntity* entity, const void* withNames);

int csEntityIsFunction(KdbEntity* entity);

// The first entity written into the context; null for none.
KdbWEntity* wfileEntityTable(KdbWContext* context);
// The context's file name; null for a null context.
const char* wfileName(KdbWContext* context);
