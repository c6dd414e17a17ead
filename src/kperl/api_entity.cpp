// Kenwise::Api: what one entity of the current database answers about
// itself: names, kind, language, parent, parameters, overloads, free text,
// comments, parse time and its information view as text.
#include <strings.h>

#include <string>
#include <vector>

#include "kdb/model/kdb_comment.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_usage.h"
#include "kperl/kperl_infodump.h"
#include "kperl/perl_api.h"

namespace {

// The entity of a function taking exactly the entity.
KdbEntity* entityArg(pTHX_ I32 items, SV* value, const char* usageText) {
  apiCancelCheck(aTHX);
  // Least and most are both 1, so every caller here takes the entity alone.
  apiCheckCount(aTHX_ items, 1, 1, usageText);
  return apiEntity(aTHX_ value);
}

// A text answer of the entity; undef when there is none.
void entityText(pTHX_ I32 ax, I32 items, const char* usageText, const char* (*getter)(KdbEntity*)) {
  // The answer is written over the entity argument in ST(0), the one slot that XSRETURN(1) hands
  // back to Perl.
  KdbEntity* entity = entityArg(aTHX_ items, ST(0), usageText);
  ST(0) = apiText(aTHX_ getter(entity));
  XSRETURN(1);
}

// The free-text options in the order they are tried, with their codes.
struct FreetextOption {
  // Compared with the script's option word regardless of case, so "inline" and "INLINE" both find
  // Inline.
  const char* name;
  // Passed to kdbEntityFreetext; no entry uses 0, which xs_ent_freetext takes to mean not found.
  int code;
};
// The names differ even when case is ignored, so at most one entry matches and the order never
// changes which code is found.
constexpr FreetextOption kFreetextOptions[] = {
    {"Parameters", 4},
    {"AllowExceptions", 1},
    {"ThrowExceptions", 6},
    {"Priority", 5},
    {"InitValue", 2},
    {"Inline", 3},
    {"AttrArrayComponentSize", 7},
    {"AttrArrayIndexRanges", 8},
    {"AttrComponentFirstBit", 9},
    {"AttrComponentLastBit", 10},
    {"AttrComponentPosition", 11},
    {"AttrRecordAlignment", 12},
    {"AttrTypeSize", 13},
};
// Must equal the code of the Inline entry above: xs_ent_freetext compares the found code with it
// to answer the entity instead of the text.
constexpr int kFreetextInline = 3;

}  // namespace

// Only the listed codes have names; any other, such as 4 or 3, gives null, which ent_language
// answers as undef.
const char* apiLanguageName(int language) {
  switch (language) {
    case 1: return "Ada";
    case 2: return "C";
    case 8: return "Fortran";
    case 16: return "Java";
    case 32: return "Jovial";
    case 64: return "Pascal";
    case 128: return "Plm";
    default: return nullptr;
  }
}

// Each name function below is a single entityText call, and only the getter differs.
void xs_ent_name(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_name(entity)", kdbEntityName);
}

void xs_ent_longname(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_longname(entity)", kdbEntityLongname);
}

void xs_ent_simplename(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_simplename(entity)", kdbEntitySimplename);
}

void xs_ent_uniquename(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_uniquename(entity)", kdbEntityUniquename);
}

void xs_ent_relname(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_relname(entity)", kdbEntityRelname);
}

void xs_ent_extname(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_extname(entity)", kdbEntityExtname);
}

void xs_ent_type(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_type(entity)", kdbEntityType);
}

// The value from its first character that is no blank, tab or newline.
void xs_ent_value(pTHX_ CV*) {
  dXSARGS;
  // Carriage returns are skipped as well; a null value stays null, because the loop tests value
  // first.
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_value(entity)", [](KdbEntity* entity) -> const char* {
    const char* value = kdbEntityValue(entity);
    while (value && (*value == ' ' || *value == '\t' || *value == '\n' || *value == '\r')) ++value;
    // An empty or all-blank value answers undef rather than an empty string: "  \t42" gives "42",
    // while "   " gives undef.
    return value && *value ? value : nullptr;
  });
}

void xs_ent_language(pTHX_ CV*) {
  dXSARGS;
  // The stored number goes through apiLanguageName, so a code outside its table answers undef.
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_language(entity)",
             [](KdbEntity* entity) { return apiLanguageName(kdbEntityLanguage(entity)); });
}

void xs_ent_library(pTHX_ CV*) {
  dXSARGS;
  entityText(aTHX_ ax, items, "Usage: Kenwise::Api::ent_library(entity)",
             [](KdbEntity* entity) { return kdbLibraryName(kdbEntityLibrary(entity)); });
}

void xs_ent_kind(pTHX_ CV*) {
  dXSARGS;
  KdbEntity* entity = entityArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::ent_kind(entity)");
  // The kind is answered as its number, not its name.
  XSRETURN_IV(kdbEntityKind(entity));
}

void xs_ent_parent(pTHX_ CV*) {
  dXSARGS;
  KdbEntity* entity = entityArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::ent_parent(ent)");
  // The answer is the parent's id as a plain integer.
  XSRETURN_IV(kdbEntityId(kdbEntityParent(entity)));
}

// The time a file was analysed; 0 for other entities.
void xs_ent_parsetime(pTHX_ CV*) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: Kenwise::Api::ent_parsetime(ent)");
  KdbFile* file = kdbEntityFileRecord(apiEntity(aTHX_ ST(0)), 1);
  // Any entity without a file record answers 0; otherwise the analysis time is answered as an
  // integer.
  XSRETURN_IV(file ? static_cast<IV>(file->analysisTime) : 0);
}

void xs_ent_parameters(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::ent_parameters(ent,shownames)");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  const int showNames = static_cast<int>(apiInt(aTHX_ ST(1)));
  const char* text = nullptr;
  // A false result answers undef, while a true one with no text answers the empty string, so the
  // script can tell the two apart.
  if (!kdbEntityParameters(entity, &text, showNames)) XSRETURN_UNDEF;
  ST(0) = sv_2mortal(newSVpv(text ? text : "", 0));
  XSRETURN(1);
}

// The overloads of a C/C++ entity; undef for the other languages.
void xs_ent_overloads(pTHX_ CV*) {
  dXSARGS;
  KdbEntity* entity = entityArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::ent_overloads(ent)");
  // 2 is the code that apiLanguageName names C.
  if (kdbEntityLanguage(entity) != 2) XSRETURN_UNDEF;
  KdbEntity** overloads = nullptr;
  const int n = cEntityOverloads(entity, &overloads);
  std::vector<IV> ids;
  // Stops at n ids or at the first null entry, whichever comes first; a null array gives an empty
  // list.
  for (int i = 0; i < n && overloads && overloads[i]; ++i) ids.push_back(kdbEntityId(overloads[i]));
  apiPushInts(aTHX_ ax, items, ids);
}

void xs_ent_freetext(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::ent_freetext(entity,option)");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  const char* option = apiString(aTHX_ ST(1));
  int code = 0;
  // A linear search that ignores case: "priority" finds code 5.
  for (const FreetextOption& o : kFreetextOptions)
    if (strcasecmp(o.name, option) == 0) {
      code = o.code;
      break;
    }
  // An option that is not in the table dies with its name.
  if (!code) Perl_croak(aTHX_ "unknown freetext option '%s'", option);
  const char* text = kdbEntityFreetext(entity, code);
  if (!text) XSRETURN_UNDEF;
  if (code == kFreetextInline) XSRETURN(1);  // the entity itself, a true value
  // Every other option answers a new mortal copy of the text.
  ST(0) = sv_2mortal(newSVpv(text, 0));
  XSRETURN(1);
}

void xs_ent_comments(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 4, "Usage: Kenwise::Api::ent_comments(ent[,style [,format [,kinds]]])");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  // Style stays 0 when the second argument is missing and for any word other than after or before;
  // "BEFORE" gives 2.
  int style = 0;
  if (items > 1) {
    const char* word = apiString(aTHX_ ST(1));
    if (strcasecmp(word, "after") == 0) style = 1;
    else if (strcasecmp(word, "before") == 0) style = 2;
  }
  // Only the word raw, in any case, takes the raw path; any other format gives the single
  // formatted text.
  const bool raw = items > 2 && strcasecmp(apiString(aTHX_ ST(2)), "raw") == 0;
  KdbKindList* kinds = nullptr;
  if (items > 3) {
    kinds = kdbKindListParse(apiString(aTHX_ ST(3)));
    // A kinds argument that does not parse answers undef before any comment is looked up.
    if (!kinds) XSRETURN_UNDEF;
  }
  if (!raw) {
    ST(0) = apiText(aTHX_ kdbComment(entity, style, 0, kinds));
    XSRETURN(1);
  }
  const char** texts = nullptr;
  int count = 0;
  kdbCommentRaw(entity, style, kinds, &texts, &count);  // releases the kind list
  // When there are no raw texts, the answer is undef rather than an empty list.
  if (count <= 0 || !texts) XSRETURN_UNDEF;
  std::vector<std::string> copies;
  // Copying stops at count or at the first null text, and apiPushTexts pushes each copy as one
  // list item.
  for (int i = 0; i < count && texts[i]; ++i) copies.emplace_back(texts[i]);
  apiPushTexts(aTHX_ ax, items, copies);
}

void xs_ent_ib(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::ent_ib(ent[,options])");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  // Null is passed to infoDump when the second argument is absent.
  const char* options = items > 1 ? apiString(aTHX_ ST(1)) : nullptr;
  std::vector<std::string> lines = infoDump(entity, options);
  // With no lines the answer is undef; otherwise each line is one item of the list.
  if (lines.empty()) XSRETURN_UNDEF;
  apiPushTexts(aTHX_ ax, items, lines);
}
