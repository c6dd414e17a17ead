// The PL/M information view (tag "Plm"): title, full name, declaration and
// definition places, type, includes, members, the local and public lists of
// a module, parameters, definitions of macros, calls, references and
// metrics of every PL/M entity.
#include "infoview/plminfo.h"

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_plm_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// Each section name this file builds, with "Plm " removed, has a row here, including the inner
// names of the Module Local and Module Public groups. plminfoInit registers the table under "Plm"
// and takes its length from sizeof.
const InfoSectionRow kSections[] = {
    {"Based On", 0, 0, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Declared In", 2, 0, 0, 0},
    {"Defined As", 0, 0, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Includebys", 4194848, 1, 0, 1},
    {"Includes", 4194848, 1, 0, 1},
    {"Members", 0, 0, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Module Local", 0, 0, 0, 0},
    {"Module Public", 0, 0, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Macro Local", 4194848, 1, 0, 0},
    {"Label Local", 0, 0, 0, 0},
    {"Label Public", 0, 0, 0, 0},
    {"Procedure Local", 0, 0, 0, 0},
    {"Procedure Public", 0, 0, 0, 0},
    {"Variable Local", 0, 0, 0, 0},
    {"Variable Public", 0, 0, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Title", 2, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

// These metrics are shared by fetchMetrics and by the Metrics section in plminfoRoot; both take
// the count from sizeof.
const InfoMetricRow kMetrics[] = {
    {"CountStmt", nullptr},     {"CountStmtExe", nullptr},     {"CountStmtDecl", nullptr},
    {"CountLine", nullptr},     {"CountLineCode", nullptr},    {"CountLineComment", nullptr},
    {"Cyclomatic", nullptr},
};

KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }

InfoField** sortAndExpand(InfoField* field, KdbReference** refs, InfoFetch fetch,
                          int showKind = 0) {
    // Sorting comes first because plminfoFieldsRefs makes the entries in array order. showKind
    // defaults to leaving the reference kind out.
    plminfoSortRefs(field, refs);
    return plminfoFieldsRefs(field, fetch, refs, showKind);
}

// --- One-line sections

void buildTitle(InfoField* field) {
    KdbEntity* e = viewed(field);
    infoTokenAdd(field, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    // Files always show their short name, even with Fullname on.
    const bool full = infoOptionFullname(field) && !kdbEntityIsFile(e);
    infoTokenAdd(field, InfoTokenEntity, full ? kdbEntityLongname(e) : kdbEntityName(e), e);
}

// "label" and the entity of the first reference of the kinds; nothing when
// there is none.
void placeLine(InfoField* field, const char* refKinds, const char* label) {
    // Only the first reference of the kinds counts. When there is none the field stays without
    // tokens, and infoLazySectionIfTokens can leave the line out.
    KdbEntity* x = infoFirstRefEntity(field, viewed(field), refKinds);
    if (!x) return;
    infoTokenAdd(field, InfoTokenLabel, label, nullptr);
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(x) : kdbEntitySimplename(x), x);
}

// Declared In leaves out external declarations. plminfoRoot adds Based On only for based
// variables.
void buildDeclaredIn(InfoField* field) { placeLine(field, "declarein ~external", "Declared in: "); }
void buildDefinedIn(InfoField* field) { placeLine(field, "definein", "Defined in: "); }
void buildBasedOn(InfoField* field) { placeLine(field, "base", "Based on: "); }

// --- Lists

InfoField** fetchIncludes(InfoField* field) {
    // These lists pass themselves as fetch, so an entry opens into the same list for its entity:
    // includes into nested includes, callers into their callers. plminfoFieldsRefs marks recursive
    // entries. Includes lists only file entities.
    return sortAndExpand(field, infoFieldRefs(field, "include", "file", infoUniqueByOption(field)),
                         fetchIncludes);
}
InfoField** fetchIncludebys(InfoField* field) {
    return sortAndExpand(field, infoFieldRefs(field, "includeby", nullptr, infoUniqueByOption(field)),
                         fetchIncludebys);
}
InfoField** fetchMembers(InfoField* field) {
    return sortAndExpand(field, infoFieldRefs(field, "declare", nullptr, infoUniqueByOption(field)),
                         fetchMembers);
}
InfoField** fetchCalledBy(InfoField* field) {
    // Callers are narrowed to procedure entities.
    return sortAndExpand(field,
                         infoFieldRefs(field, "callby", "procedure", infoUniqueByOption(field)),
                         fetchCalledBy);
}
InfoField** fetchCalls(InfoField* field) {
    return sortAndExpand(field, infoFieldRefs(field, "call", nullptr, infoUniqueByOption(field)),
                         fetchCalls);
}
InfoField** fetchReferences(InfoField* field) {
    // References passes 0 instead of the uniqueness option and shows the reference kind; with no
    // fetch its entries do not unfold.
    return sortAndExpand(field,
                         infoFieldRefs(field,
                                       "callby,callby address,declarein,declarein implicit,"
                                       "declarein public,declarein external,declarein formal,"
                                       "declarein location,overlayby,locationrefby,basefor,setby,"
                                       "useby",
                                       nullptr, 0),
                         nullptr, 1);
}

// The lists of a module and the parameters: every entity of the kinds once,
// in database order, or one "none" entry.
InfoField** entitiesOrNone(InfoField* field, const char* refKinds, const char* entityKinds) {
    // These lists pass 1 where the others pass infoUniqueByOption, so they do not follow that
    // option. With no fetch their entries do not unfold, and an empty list becomes a single "none"
    // entry.
    return infoFieldsOrNone(
        field, plminfoFieldsRefs(field, nullptr, infoFieldRefs(field, refKinds, entityKinds, 1), 0));
}
InfoField** fetchProcedureLocal(InfoField* field) {
    // Local lists exclude public entities through "~public", and public lists select them. Macros
    // have only a local list, and Parameters alone also requires declare references.
    return entitiesOrNone(field, nullptr, "procedure ~public");
}
InfoField** fetchVariableLocal(InfoField* field) {
    return entitiesOrNone(field, nullptr, "variable ~public");
}
InfoField** fetchLabelLocal(InfoField* field) { return entitiesOrNone(field, nullptr, "label ~public"); }
InfoField** fetchMacroLocal(InfoField* field) { return entitiesOrNone(field, nullptr, "macro"); }
InfoField** fetchProcedurePublic(InfoField* field) {
    return entitiesOrNone(field, nullptr, "public procedure");
}
InfoField** fetchVariablePublic(InfoField* field) {
    return entitiesOrNone(field, nullptr, "variable public");
}
InfoField** fetchLabelPublic(InfoField* field) { return entitiesOrNone(field, nullptr, "label public"); }
InfoField** fetchParameters(InfoField* field) { return entitiesOrNone(field, "declare", "parameter"); }

InfoField** fetchModuleLocal(InfoField* field) {
    // The inner section names must match rows in kSections.
    return infoInnerSections(field,
                             {{"Plm Procedure Local", "Procedures", fetchProcedureLocal},
                              {"Plm Variable Local", "Variables", fetchVariableLocal},
                              {"Plm Label Local", "Labels", fetchLabelLocal},
                              {"Plm Macro Local", "Macros", fetchMacroLocal}},
                             true);
}
InfoField** fetchModulePublic(InfoField* field) {
    return infoInnerSections(field,
                             {{"Plm Procedure Public", "Procedures", fetchProcedurePublic},
                              {"Plm Variable Public", "Variables", fetchVariablePublic},
                              {"Plm Label Public", "Labels", fetchLabelPublic}},
                             true);
}

InfoField** fetchMetrics(InfoField* field) {
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

}  // namespace

InfoField** plminfoRoot(InfoField* root) {
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    // file is computed once. It removes Declared In and Defined In, and it alone enables
    // Includebys.
    const bool file = isKind(e, "file");
    Ls* list = nullptr;

    infoLazySectionIfTokens(root, &list, "Plm Title", buildTitle);
    // The Fullname line appears only when the long name differs from the name.
    if (strCmp(kdbEntityName(e), kdbEntityLongname(e)) != 0) {
        InfoField* field = infoLabelField(root, "Plm Fullname", "Fullname: ");
        infoTokensFullname(field, e, kdbEntityLongname(e));
        infoFieldsAdd(&list, field);
    }
    if (!file) {
        infoLazySectionIfTokens(root, &list, "Plm Declared In", buildDeclaredIn);
        infoLazySectionIfTokens(root, &list, "Plm Defined In", buildDefinedIn);
    }
    // The Type line is shown for objects and functions.
    if (plmKindIsObject(kind) || plmKindIsFunction(kind)) {
        InfoField* field = infoLabelField(root, "Plm Type", "Type: ");
        plminfoTokensType(field, e);
        infoFieldsAdd(&list, field);
    }
    infoListSection(root, &list, "Plm Includes", "Includes", fetchIncludes);
    if (file) infoListSection(root, &list, "Plm Includebys", "Includebys", fetchIncludebys);
    if (isKind(e, "variable")) infoListSection(root, &list, "Plm Members", "Members", fetchMembers);
    if (isKind(e, "module")) {
        // Only modules get the Local and Public groups. Here Called By comes before Calls, while
        // the Pascal view shows Calls first.
        infoListSection(root, &list, "Plm Module Local", "Local", fetchModuleLocal, true);
        infoListSection(root, &list, "Plm Module Public", "Public", fetchModulePublic, true);
    }
    if (plmKindIsSubprogram(kind))
        infoListSection(root, &list, "Plm Parameters", "Parameters", fetchParameters, true);
    if (isKind(e, "based variable"))
        infoLazySectionIfTokens(root, &list, "Plm Based On", buildBasedOn);
    if (isKind(e, "macro")) infoDefinedAsSection(root, &list, "Plm Defined As", e, "use");
    infoListSection(root, &list, "Plm Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Plm Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "Plm References", "References", fetchReferences);
    infoMetricsSection(root, &list, "Plm Metrics", fetchMetrics, kMetrics,
                       static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
    return infoFieldsList(list);
}

void plminfoInit() {
    // Entities of the "plm" kinds get plminfoRoot as their root callback.
    infoBindKinds("plm", plminfoRoot);
    infoRegisterSections("Plm", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

void plminfoSortRefs(InfoField* field, KdbReference** refs) { infoSortRefs(field, refs); }

// The user bit is 0 because PL/M entries carry no virtual mark, unlike Pascal entries.
int plminfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, 0); }

void plminfoTokensType(InfoField* field, KdbEntity* entity) {
    infoTokensTypeCut(field, entity, kdbEntityTypedBy(entity));
}

InfoField** plminfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind) {
    // listed is the parent's entity, passed to infoEntryPlace for placing entries of inverse
    // reference kinds.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    return infoRefEntries(refs, [&](KdbReference* r) {
        KdbEntity* e = r->entity;
        InfoField* entry = infoRefEntry(parent, fetch, r, showKind);
        infoEntryName(entry, e);
        // A subprogram's parameter list is added only with the Parameter option on, and each
        // parameter's type is written through plminfoTokensType.
        if (infoOptionParameter(entry) && plmKindIsSubprogram(kdbEntityKind(e)))
            infoTokensParameterList(entry, e, "define", "parameter", plminfoTokensType);
        infoEntryPlace(entry, r, listed, plmRefKindIsForward, plmRefKindIsInverse, false, true);
        // setby references are never marked recursive; any other entry is marked when
        // plminfoIsRecursive reports it.
        if (!infoIsKind(r->kind, "setby") && plminfoIsRecursive(entry)) infoMarkRecursive(entry);
        return entry;
    });
}
