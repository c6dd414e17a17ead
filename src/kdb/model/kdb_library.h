// Libraries of analysed files.
//
// Every analysed file belongs to a library, a name given per source file in
// the project settings ("Standard" for the predefined units of Ada, C#, Java
// and Pascal), or to none. Each database state keeps one shared record per
// library name (names compare without regard to case) and one record without
// a name; entity lists can be narrowed by a library filter text:
//   "Lib1 Lib2,Lib3"   only these libraries (unknown names are ignored);
//   "~Standard"        every library, the unnamed one included, but those
//                      named after a '~';
//   null               every library.
// Records of the table live until the database is closed; lists hand out
// copies that the caller frees with kdbListLibraryFree.
#pragma once

struct KdbEntity;

struct KdbLibrary {
    char* name;  // null for files without a library
};

// The current state's record of the name (null or "": the unnamed record),
// made when absent.
KdbLibrary* kdbLibraryLookupAdd(const char* name);
// The record, or null when there is none.
KdbLibrary* kdbLibraryLookup(const char* name);
KdbLibrary* kdbLibraryNew(const char* name);
void kdbLibraryFree(KdbLibrary* library);
const char* kdbLibraryName(KdbLibrary* library);
// 0 for the same record or equal names (case ignored), else their order
// with the unnamed record first.
int kdbLibraryCompare(KdbLibrary* a, KdbLibrary* b);
int kdbLibraryIsStandard(KdbLibrary* library);

// Copies of the records the filter text selects, in name order (the unnamed
// record first), null-terminated; null and 0 without any record.
void kdbListLibrary(const char* filter, KdbLibrary*** list, int* count);
void kdbListLibraryFree(KdbLibrary** list);
int kdbEntityInLibraries(KdbEntity* entity, KdbLibrary** list);
// The entities of the list whose library the filter text selects, in list
// order; releases the input list (kdbListEntityFree).
void kdbListEntityFilterLibrary(KdbEntity** list, const char* filter, KdbEntity*** out, int* count);

// The library record of the file that holds the entity's primary record.
KdbLibrary* kdbEntityLibrary(KdbEntity* entity);
