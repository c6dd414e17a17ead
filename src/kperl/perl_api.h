// What the native functions of Kenwise::Api share: argument conversion,
// usage errors, live handles and results, and the functions of each family
// for the registration table (perl_kenwise.cpp). For this library's sources
// only; include after the standard headers (it includes Perl's).
//
// Every helper that may croak (die into the script) is called before the
// calling XSUB makes any native object with a destructor; see perl_embed.h.
#pragma once

#include <string>
#include <vector>

#include "kperl/kperl_handles.h"
#include "kperl/perl_kenwise.h"
#include "kperl/perl_embed.h"

struct KdbEntity;
struct KdbKindList;
struct KdbLexer;
struct KdbReference;

// Dies with a usage text (a literal: never a format).
[[noreturn]] void apiUsage(pTHX_ const char* text);
void apiCheckCount(pTHX_ I32 items, I32 least, I32 most, const char* text);

// Arguments: an integer, a text (undef gives the empty text), an entity id
// resolved in the current database (null for an id that names none).
IV apiInt(pTHX_ SV* value);
const char* apiString(pTHX_ SV* value);
KdbEntity* apiEntity(pTHX_ SV* value);

// The object of a handle argument: null for the handle 0 (no object, which
// the functions answer with their none result); dies with a text naming the
// function for a handle that is not live or of another kind.
void* apiHandle(pTHX_ SV* value, KperlHandleKind kind, const char* function);

// Results. A text in a new mortal value (undef for null); the stack slots
// from ax replaced by a list of texts or integers (the function then
// returns without XSRETURN).
SV* apiText(pTHX_ const char* text);
void apiPushTexts(pTHX_ I32 ax, I32 items, const std::vector<std::string>& texts);
void apiPushInts(pTHX_ I32 ax, I32 items, const std::vector<IV>& values);

// The name of one language bit ("Ada", "C", ... "Plm"); null for C# and
// anything that is not one language.
const char* apiLanguageName(int language);

// A reference handed to the script: a new live handle owning the copy.
IV apiReferenceHandle(KdbReference* copy);
// Copies of the list's references (a null-terminated list, left alone) that
// the kind-filter texts admit (a null text: not given; without either text
// every reference, unique ignored), as a new list that owns them. Null with
// *noKinds set when a text yields no kind list. Runs nothing that can die.
KdbReference** apiReferencesFiltered(KdbReference** list, const char* refKinds, const char* entityKinds, int unique,
                                     bool* noKinds);
// A lexer handed to the script: a new live handle owning the lexer.
IV apiLexerHandle(KdbLexer* lexer);
// The integer inside an object argument (a blessed reference to a scalar);
// 0 when it is no such reference.
IV apiObjectHandle(pTHX_ SV* object);

// Releases every reference, lexer and lexeme handle (the database closes:
// what they point to goes with it).
void apiReleaseReferences();
void apiReleaseLexers();

// The families' native functions.
#define KPERL_API_XSUBS(X)                                                                            \
  X(db_check_comm_assoc) X(db_close) X(db_collections) X(db_collection_files) X(db_collection_metric) \
  X(db_collection_metrics) X(db_ents) X(db_language) X(db_lastid) X(db_lookup_uniquename)             \
  X(db_metric) X(db_metrics) X(db_name) X(db_open) X(db_snapshots) X(db_switch) X(ent_comments)       \
  X(ent_draw) X(ent_ents) X(ent_extname) X(ent_filerefs) X(ent_freetext) X(ent_hasref) X(ent_ib) X(ent_kind)      \
  X(ent_language) X(ent_lexer) X(ent_lexer_test) X(ent_library) X(ent_longname) X(ent_metric)         \
  X(ent_metrics) X(ent_name) X(ent_overloads) X(ent_parameters) X(ent_parent) X(ent_parsetime)        \
  X(ent_ref) X(ent_refs) X(ent_relname) X(ent_simplename) X(ent_type) X(ent_uniquename) X(ent_value)  \
  X(graph_attr) X(graph_default) X(graph_destroy) X(graph_edge) X(graph_new) X(graph_node)            \
  X(graph_render) X(graph_subgraph)                                                                   \
  X(lexeme_columnbegin) X(lexeme_columnend) X(lexeme_destroy) X(lexeme_entity) X(lexeme_inactive)     \
  X(lexeme_linebegin) X(lexeme_lineend) X(lexeme_new) X(lexeme_next) X(lexeme_previous) X(lexeme_ref) \
  X(lexeme_text) X(lexeme_token) X(lexer_destroy) X(lexer_first) X(lexer_lexeme) X(lexer_lexemes)     \
  X(lexer_lines) X(kind_check) X(kind_inv) X(kind_list_entity) X(kind_list_reference)                 \
  X(kind_longname) X(kind_name) X(metric_description) X(metric_list) X(project_lookup) X(ref_column)  \
  X(ref_destroy) X(ref_ent) X(ref_file) X(ref_kind) X(ref_line) X(ref_scope)      \
  X(visio_draw) X(visio_quit)

#define KPERL_API_DECLARE(name) void xs_##name(pTHX_ CV*);
KPERL_API_XSUBS(KPERL_API_DECLARE)
#undef KPERL_API_DECLARE
