// Naming rules of the languages: display case, simple names, unique names
// and the lookup by unique name.
//
// Pascal, Jovial, Fortran and Ada names can be shown in a chosen letter
// case. Every entity has a unique name from which it can be found again:
// PL/M, Pascal, Jovial and Fortran build one from the record's names ("@L"
// long name, "@P" parent, "@X" unique-name part, '@' in names doubled); Ada,
// Java and C# use the record's resolve name, which also keys the entity
// table. Results are held by each operation until its next call.
#pragma once

struct KdbEntity;
struct KdbFEntity;

// Display-case codes.
enum { kDisplayOriginal = 1, kDisplayUpper = 2, kDisplayLower = 3, kDisplayFirst = 4,
       kDisplayMixed = 5 };

// Reads a language's display-case setting of the open database: 0 when it
// cannot be read. Installed by the project settings; without it the
// unreadable value applies.
void langSetDisplayCaseReader(int (*reader)(int languageBit, int* value));
// The display-case code of a stored setting value.
int langDisplayCaseOfSetting(int languageBit, int value);

void pasDisplayCaseInit(int displayCase);
void jovDisplayCaseInit(int displayCase);
void ftnDisplayCaseInit(int displayCase);
void adaDisplayCaseInit(int displayCase);
int langDisplayCase(int languageBit);
void pasEntityApplyDisplayCase(KdbFEntity* record);
void jovEntityApplyDisplayCase(KdbFEntity* record);
void ftnEntityApplyDisplayCase(KdbFEntity* record);
void adaEntityApplyDisplayCase(KdbFEntity* record);
// Rewrites text in place; the same rule for the four languages.
void pasApplyDisplayCase(int displayCase, char* text);
void jovApplyDisplayCase(int displayCase, char* text);
void ftnApplyDisplayCase(int displayCase, char* text);
void adaApplyDisplayCase(int displayCase, char* text);

const char* javaEntitySimpleName(KdbEntity* entity, const char* text);
const char* pasEntitySimpleName(KdbEntity* entity, const char* text);
const char* jovEntitySimpleName(KdbEntity* entity, const char* text);

const char* adaEntityResolvename(KdbFEntity* record);
const char* javaEntityResolvename(KdbFEntity* record);
const char* csEntityResolvename(KdbFEntity* record);

const char* plmEntityUniqueName(KdbFEntity* record);
const char* pasEntityUniqueName(KdbFEntity* record);
const char* jovEntityUniqueName(KdbFEntity* record);
const char* ftnEntityUniqueName(KdbFEntity* record);
const char* adaEntityUniqueName(KdbFEntity* record);
const char* javaEntityUniqueName(KdbFEntity* record);
const char* csEntityUniqueName(KdbFEntity* record);

KdbEntity* plmEntityLookupByUnique(const char* text);
KdbEntity* pasEntityLookupByUnique(const char* text);
KdbEntity* jovEntityLookupByUnique(const char* text);
KdbEntity* ftnEntityLookupByUnique(const char* text);
KdbEntity* adaEntityLookupByUnique(const char* text);
KdbEntity* javaEntityLookupByUnique(const char* text);
KdbEntity* csEntityLookupByUnique(const char* text);

// Hands the naming rules of all languages to the database and installs its
// entity store; part of langInstall.
void langNamingInstall();
