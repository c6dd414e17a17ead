// Kenwise::Api: the references of an entity, the fields of a reference,
// and kinds.
//
// A reference handed to a script is a copy that the script owns, kept in
// the live-object table until ref_destroy (or the close of the database).
#include <string>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/perl_api.h"

IV apiReferenceHandle(KdbReference* copy) {
  return copy ? static_cast<IV>(kperlHandleAdd(KperlHandleKind::Reference, copy)) : 0;
}

void apiReleaseReferences() {
  for (void* object : kperlHandleRemoveAll(KperlHandleKind::Reference))
    kdbReferenceDestroy(static_cast<KdbReference*>(object));
}

KdbReference** apiReferencesFiltered(KdbReference** list, const char* refKinds, const char* entityKinds, int unique,
                                     bool* noKinds) {
  *noKinds = false;
  KdbReference** kept = nullptr;
  if (!refKinds && !entityKinds) {
    kdbListReferenceAppend(&kept, list, 0);
    return kept;
  }
  KdbKindList* refList = refKinds ? kdbKindListParse(refKinds) : nullptr;
  KdbKindList* entityList = entityKinds ? kdbKindListParse(entityKinds) : nullptr;
  if ((refKinds && !refList) || (entityKinds && !entityList)) {
    kdbKindListFree(refList);
    kdbKindListFree(entityList);
    *noKinds = true;
    return nullptr;
  }
  int count = 0;
  kdbListReferenceFilter(list, refList, entityList, unique, &kept, &count);
  return kept;
}

namespace {

// The reference queries.
enum class RefQuery { Refs, Ref, FileRefs, Ents };

// Runs a reference query with the arguments after the entity already
// converted: the starting list (all references of the entity, or those
// located in a file), filtered when a kind text was given. Null when a kind
// text yields no kind list.
struct RefArgs {
  KdbEntity* entity = nullptr;
  const char* refKinds = nullptr;     // null: not given
  const char* entityKinds = nullptr;  // null: not given
  int unique = 0;
};

// The references the query finds, as a new list (null when a kind text
// yields no kind list, an empty list when none is found). Runs nothing that
// can die.
KdbReference** findReferences(const RefArgs& a, bool inFile, bool* noKinds) {
  KdbReference** all = nullptr;
  int count = 0;
  if (inFile) kdbListFileReference(a.entity, &all, &count);
  else kdbListReference(a.entity, &all, &count);
  *noKinds = false;
  if (!a.refKinds && !a.entityKinds) return all;
  KdbReference** kept = apiReferencesFiltered(all, a.refKinds, a.entityKinds, a.unique, noKinds);
  kdbListReferenceFree(all);
  return kept;
}

void referenceQuery(pTHX_ I32 ax, I32 items, RefQuery query, const char* usageText) {
  apiCancelCheck(aTHX);
  const I32 least = query == RefQuery::Ents ? 2 : 1;
  const I32 most = query == RefQuery::Refs || query == RefQuery::FileRefs ? 4 : 3;
  apiCheckCount(aTHX_ items, least, most, usageText);
  RefArgs a;
  a.entity = apiEntity(aTHX_ ST(0));
  if (items > 1) a.refKinds = apiString(aTHX_ ST(1));
  if (items > 2) a.entityKinds = apiString(aTHX_ ST(2));
  if (items > 3) a.unique = static_cast<int>(apiInt(aTHX_ ST(3)));
  if (query == RefQuery::Ents) a.unique = 1;
  if (query == RefQuery::Ref) a.unique = 0;
  apiYield(aTHX);

  bool noKinds = false;
  KdbReference** found = findReferences(a, query == RefQuery::FileRefs, &noKinds);
  if (noKinds) XSRETURN_UNDEF;
  std::vector<IV> results;
  for (KdbReference** p = found; p && *p; ++p) {
    if (query == RefQuery::Ents) {
      results.push_back(kdbEntityId(kdbReferenceEntity(*p)));
    } else {
      results.push_back(apiReferenceHandle(*p));  // the handle owns the copy now
      *p = nullptr;
      if (query == RefQuery::Ref) {
        for (KdbReference** rest = p + 1; *rest; ++rest) kdbReferenceDestroy(*rest);
        break;
      }
    }
  }
  if (query == RefQuery::Ents) kdbListReferenceFree(found);
  else kdbReferenceFree(found);
  if (query == RefQuery::Ref) {
    if (results.empty()) XSRETURN_UNDEF;
    XSRETURN_IV(results.front());
  }
  apiPushInts(aTHX_ ax, items, results);
}

// The reference of a ref_ function's one argument (null for the handle 0).
KdbReference* referenceArg(pTHX_ I32 items, SV* value, const char* function, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 1, usageText);
  return static_cast<KdbReference*>(apiHandle(aTHX_ value, KperlHandleKind::Reference, function));
}

// The kind names of a filter text of one category; undef without a kind
// list or without names.
void kindList(pTHX_ I32 ax, I32 items, bool entities, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 0, 1, usageText);
  KdbKindList* kinds = kdbKindListParse(items > 0 ? apiString(aTHX_ ST(0)) : "");
  if (!kinds) XSRETURN_UNDEF;
  std::vector<std::string> names;
  for (int i = 0; i < kinds->count; ++i) {
    const int id = kinds->ids[i];
    if (entities ? !kdb_kIsEntity(id) : !kdb_kIsReference(id)) continue;
    if (const char* name = kdbKindLongname(id)) names.emplace_back(name);
  }
  kdbKindListFree(kinds);
  if (names.empty()) XSRETURN_UNDEF;
  apiPushTexts(aTHX_ ax, items, names);
}

// A kind function's one argument, the kind id.
int kindArg(pTHX_ I32 items, SV* value, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 1, usageText);
  return static_cast<int>(apiInt(aTHX_ value));
}

}  // namespace

void xs_ent_refs(pTHX_ CV*) {
  dXSARGS;
  referenceQuery(aTHX_ ax, items, RefQuery::Refs,
                 "Usage: Kenwise::Api::ent_refs(ent [,refkinds [,entkinds, [unique]]])");
}

void xs_ent_ref(pTHX_ CV*) {
  dXSARGS;
  referenceQuery(aTHX_ ax, items, RefQuery::Ref, "Usage: Kenwise::Api::ent_ref(ent [,refkinds [,entkinds]])");
}

void xs_ent_filerefs(pTHX_ CV*) {
  dXSARGS;
  referenceQuery(aTHX_ ax, items, RefQuery::FileRefs,
                 "Usage: Kenwise::Api::ent_filerefs(ent [,refkinds [,entkinds, [unique]]])");
}

void xs_ent_ents(pTHX_ CV*) {
  dXSARGS;
  referenceQuery(aTHX_ ax, items, RefQuery::Ents, "Usage: Kenwise::Api::ent_ents(ent,refkinds [,entkinds])");
}

void xs_ent_hasref(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::ent_hasref(entity,kindstring)");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  KdbKindList* kinds = kdbKindListParse(apiString(aTHX_ ST(1)));
  if (!kinds) XSRETURN_UNDEF;
  XSRETURN_IV(kdbEntityHasReference(entity, kinds) ? 1 : 0);  // releases the list
}

void xs_ref_file(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_file", "Usage: Kenwise::Api::ref_file(ref)");
  XSRETURN_IV(kdbEntityId(kdbReferenceFile(r)));
}

void xs_ref_ent(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_ent", "Usage: Kenwise::Api::ref_ent(ref)");
  XSRETURN_IV(kdbEntityId(kdbReferenceEntity(r)));
}

void xs_ref_scope(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_scope", "Usage: Kenwise::Api::ref_scope(ref)");
  XSRETURN_IV(kdbEntityId(kdbReferenceScope(r)));
}

void xs_ref_kind(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_kind", "Usage: Kenwise::Api::ref_kind(ref)");
  XSRETURN_IV(kdbReferenceKind(r));
}

void xs_ref_line(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_line", "Usage: Kenwise::Api::ref_line(ref)");
  XSRETURN_IV(kdbReferenceLine(r));
}

void xs_ref_column(pTHX_ CV*) {
  dXSARGS;
  KdbReference* r = referenceArg(aTHX_ items, ST(0), "ref_column", "Usage: Kenwise::Api::ref_column(ref)");
  XSRETURN_IV(kdbReferenceColumn(r));
}

// Frees the given references from the last to the first; a value that is no
// live reference handle is passed over.
void xs_ref_destroy(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  for (I32 i = items - 1; i >= 0; --i) {
    const auto handle = static_cast<KperlHandle>(SvIV(ST(i)));
    auto* reference = static_cast<KdbReference*>(kperlHandleFind(KperlHandleKind::Reference, handle));
    if (!reference) continue;
    kperlHandleRemove(KperlHandleKind::Reference, handle);
    kdbReferenceDestroy(reference);
  }
  XSRETURN_EMPTY;
}

void xs_kind_check(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::kind_check(kind,kindstring)");
  const int kind = static_cast<int>(apiInt(aTHX_ ST(0)));
  XSRETURN_IV(kdbIsKind(kind, apiString(aTHX_ ST(1))) ? 1 : 0);
}

void xs_kind_inv(pTHX_ CV*) {
  dXSARGS;
  const int kind = kindArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::kind_inv(kind)");
  XSRETURN_IV(kdbKindInverse(kind));
}

void xs_kind_longname(pTHX_ CV*) {
  dXSARGS;
  const int kind = kindArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::kind_longname(kind)");
  ST(0) = apiText(aTHX_ kdbKindLongname(kind));
  XSRETURN(1);
}

void xs_kind_name(pTHX_ CV*) {
  dXSARGS;
  const int kind = kindArg(aTHX_ items, ST(0), "Usage: Kenwise::Api::kind_name(kind)");
  ST(0) = apiText(aTHX_ kdbKindName(kind));
  XSRETURN(1);
}

void xs_kind_list_entity(pTHX_ CV*) {
  dXSARGS;
  kindList(aTHX_ ax, items, true, "Usage: Kenwise::Kind::list_entity([entkinds])");
}

void xs_kind_list_reference(pTHX_ CV*) {
  dXSARGS;
  kindList(aTHX_ ax, items, false, "Usage: Kenwise::Kind::list_reference([refkinds])");
}
