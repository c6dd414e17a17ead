// The Ada database writer (prefix kdbi): writes the declarations of one
// analysed file into the analysis database through the database writer
// interface (kdb/write/kdb_writer.h).
//
// One call of kdbiWriteFile writes one file: its file record with the
// inactive line ranges, the unknown entities the store collected, one
// database entity per written declaration (Ada entity kind, names, unique
// external part, type text, link name, free texts, metrics of program
// units) and one database reference per written relation. A declaration
// that completes an earlier one of the same file (a body, a full view, a
// subunit) shares the earlier one's entity. Declarations of other files
// that are reference targets are written as unresolved entities under the
// names their own file writes, so that the database joins them; the
// unique external parts that later files need are kept in the
// declarations (DeclEntity::dbText).
//
// The settings (store, dialect, lexing flag) are kept with the counting
// module (cnt.h: kdbiStoreSet, kdbiLanguageSet, kdbiLexingSet).
#pragma once

#include "ada/decl/ac.h"

struct KdbWEntity;
struct Ls;

namespace ada {

// Writes one file whose compilation declaration is root (nothing for a
// null root). With write 0 nothing reaches the database and only the
// declarations' database texts are stored. The standard flag gives the
// file record the library "Standard". The writer destroys the unknown list
// (acPendingListTake). Returns 0, or the first failing status of the
// database writer (11 when a record could not be begun or written, else the
// status of storing the file); after a failure nothing more is written.
int kdbiWriteFile(DeclEntity* root, int write, int standard, Ls* unknowns);

// The Ada entity kind id (4097-4195) of a declaration, 0 when it is not
// written. global: declared at a level whose declarations are global;
// allowAbstract: abstract kinds may be given; context: the relation code
// under which the declaration is asked for (144 writes predefined
// operators renamed by a declaration).
int kdbi_KindOf(DeclEntity* decl, int global, int allowAbstract, int context);

// The Ada reference kind id (8193-8321) of a relation from a declaration to
// a target, 0 when the relation is not written.
int kdbi_RefKindOf(DeclEntity* from, const DeclRef* ref, DeclEntity* target);

// The database entity of a reference target during kdbiWriteFile, written
// on demand for a declaration of another file; null when it is not written
// (or outside kdbiWriteFile).
KdbWEntity* kdb_GetKdbWEntity(DeclEntity* target, int relation, DeclEntity* from);

// The unique external part of a declaration's database name, as a new text
// (memFree): a parameter profile, a loop-parameter number, or nothing,
// after "prefix:" when a prefix is given.
char* kdbi_GetKdbExt(DeclEntity* decl, const char* prefix);

}  // namespace ada
