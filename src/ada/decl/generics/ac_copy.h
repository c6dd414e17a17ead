// Copies of declarations for generic instances and inherited operations
// (declaration store, prefix ac).
//
// An instance of a generic unit, and a derived type's inherited operations,
// are copies of the generic's (the parent type's) declarations: each copy is
// an ordinary declaration of the copy's kind under its new parent, linked to
// the declaration it copies (its model) by relation 116, typed by the
// replacements instead of the models' types, with the models' names replaced
// by the replacements' names in its declaration text. A replacement list,
// built by the caller, says which declaration stands for which.
//
// Copies of origin 3 are written to the database as instance copies; copies
// of origin 1 exist only for name resolution and are never written.
#pragma once

#include <cstdint>

#include "ada/decl/al.h"

struct Ls;

namespace ada {

// One item of a replacement list: a model declaration and the declaration
// that stands for it, with the types and type marks of both.
struct AcReplaceItem {
  DeclEntity* model;
  DeclEntity* replacement;
  DeclEntity* modelType;
  DeclEntity* replacementType;
  DeclEntity* modelMark;
  DeclEntity* replacementMark;
};

// ---- replacement lists ----

// A new, empty replacement list; its items are freed with it.
Ls* acReplaceListCreate();
void acReplaceListDestroy(Ls* list);
// Appends (model, replacement); nothing for a null list, model or
// replacement. Lookups take the first item whose model matches.
int ac_ReplaceListAdd(ALStore* store, Ls* list, DeclEntity* model, DeclEntity* replacement);
int acReplaceAdd(ALStore* store, Ls* list, DeclEntity* model, DeclEntity* replacement);
// The replacement of the first item whose model is the declaration, else the
// declaration itself (also for a null list or declaration).
DeclEntity* ac_ReplaceLookup(ALStore* store, Ls* list, DeclEntity* decl);
// Appends the pairs of another replacement list (an instance's instance
// data) in their order.
int acReplacePairsAdd(ALStore* store, Ls* pairs, Ls* list);

// ---- copying ----

// Copies model under parent with the origin, at the position (line, column
// + 1), with its children when copyChildren is set; *out receives the copy.
int ac_CopyPackSpec(ALStore* store, DeclEntity* parent, DeclEntity* model, int origin, Ls* list, int line,
                    std::uint16_t column, int copyChildren, DeclEntity** out);
// Copies a program unit (package, subprogram, formal subprogram, task or
// protected spec) with its children: origin 3 with the instance marker, 1
// without. 120 (nothing copied) for any other kind of declaration.
int acCopyForInstance(ALStore* store, DeclEntity* parent, DeclEntity* model, int instance, Ls* list, int line,
                      std::uint16_t column, DeclEntity** out);
// Copies the generic unit into its instance declaration: a package's
// declarations (its generic formals only with copyFormals), or a
// subprogram's parameters and result type. *out receives the list of every
// copy made (DeclEntity* items; the caller destroys the list). 151 when the
// parameters of a generic subprogram cannot be listed.
int acInstantiate(ALStore* store, DeclEntity* instance, DeclEntity* generic, int copyFormals, Ls* list, int line,
                  std::uint16_t column, Ls** out);
// Copies the generic's declarations (not its formals) into an instance, with
// origin 3 (the body of an instance).
int acInstanceChildrenCopy(ALStore* store, DeclEntity* instance, DeclEntity* generic, Ls* list, int line,
                           std::uint16_t column);
// Copies the components of a record type under a declaration (an object of
// the type), nested records and arrays of records included; *out receives
// the list of copies.
int acRecordComponentsCopy(ALStore* store, DeclEntity* decl, DeclEntity* record, int line, std::uint16_t column,
                           Ls** out);

// ---- text substitution ----

// Replaces, in the copy's declaration text, the formal's long name by the
// actual's long name and then the formal's name by the actual's name, whole
// words only and without regard to case.
void ac_ReplaceText(DeclEntity* copy, const DeclEntity* formal, const DeclEntity* actual);
// The text with every whole-word occurrence of word (without regard to
// case) replaced; a word character is a letter, a digit or '_', and a word
// next to a '.' is part of a dotted name and stays. A new text.
char* ac_ReplaceWord(const char* text, const char* word, const char* replacement);

}  // namespace ada
