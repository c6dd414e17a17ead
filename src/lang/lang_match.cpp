/*
 * Decides whether two file-level entity records stand for the same entity. The result is 0 for no
 * match and 1 or 2 for a match, and the number shows which record is the weaker form. Every
 * language other than C/C++ shares NameMatch; they differ only in whether the two kinds must share
 * a category and whether case is ignored. C/C++ runs an ordered chain of numbered rules in which
 * the first rule that decides wins, and after a match it may retag a code file as a header. The
 * second part gives Java types an unused kind when no non-Standard code reaches or references
 * them.
 */
#include "lang/lang_match.h"

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"

#include <cstring>
#include <set>
#include <strings.h>

namespace {

// C/C++ kinds the rule names.
enum {
    kCodeFile = 0x104,
    kFunctionStatic = 0x10A,
    kHeaderFile = 0x10B,
    kNamespace = 0x110,
    kObjectGlobalStatic = 0x112,
    kUnknownHeaderFile = 0x148,
    kUnknownFunction = 0x149,
    kUnknownObject = 0x14E,
    kUnresolvedFunctionStatic = 0x169,
    kUnresolvedHeaderFile = 0x16A,
    kUnresolvedObjectGlobalStatic = 0x16D,
};
// These are category numbers as kdbKindCategory returns them. Rule 5 lets members and non-members
// mix only in the class category.
constexpr int kClassCategory = 1;
constexpr int kFunctionCategory = 3;

// Two nulls compare equal (0) and a single null compares unequal (1). Otherwise the result has
// strcmp's sign; for example, Compare("Abc", "abc", true) is 0.
int Compare(const char* a, const char* b, bool ignoreCase) {
    if (!a || !b)
        return a == b ? 0 : 1;
    return ignoreCase ? strcasecmp(a, b) : std::strcmp(a, b);
}

// The rule shared by every language but C/C++.
int NameMatch(KdbFEntity* n, KdbFEntity* e, bool sameCategory, bool ignoreCase) {
    if (!n || !e)
        return 0;
    const int nk = kdb_fFEntityKind(n), ek = kdb_fFEntityKind(e);
    if (!kdb_kIsGlobal(nk) || !kdb_kIsGlobal(ek))
        return 0;
    const char* nu = kdb_fFEntityUniquename(n);
    const char* eu = kdb_fFEntityUniquename(e);
    // A record without a unique name never matches under this rule, whereas in rule 10 of the
    // C/C++ chain a missing unique name can still match.
    if (!nu || !eu)
        return 0;
    if (sameCategory && kdbKindCategory(nk) != kdbKindCategory(ek))
        return 0;
    if (Compare(kdb_fFEntityLongname(n), kdb_fFEntityLongname(e), ignoreCase) != 0)
        return 0;
    if (Compare(nu, eu, ignoreCase) != 0)
        return 0;
    return kdb_kIsUnresolved(nk) ? 2 : 1;
}

// The kind of a record's file, once that file's own record is merged.
int FileKind(KdbFEntity* record) {
    // The result is 0 while no file entity exists, so rule 3 cannot fire until that file's record
    // is merged.
    KdbEntity* own = kdb_fFEntityFileEntity(record);
    return own ? kdb_eKind(own) : 0;
}

bool IsUnresolvedKind(int kind) { return kdb_kIsUnresolved(kind) != 0; }

int CMatchSteps(KdbFEntity* n, KdbFEntity* e) {
    const int nk = kdb_fFEntityKind(n), ek = kdb_fFEntityKind(e);
    const char* pn = kdb_fFEntityUniquename(n);
    const char* pe = kdb_fFEntityUniquename(e);
    // 1. Hashed names are only compared within one file.
    if (((pn && pn[0] == '#') || (pe && pe[0] == '#')) && n->file != e->file)
        return 0;
    // 2. Static definitions meeting their unresolved forms.
    if (nk == kFunctionStatic && ek == kUnresolvedFunctionStatic) return 1;
    if (ek == kFunctionStatic && nk == kUnresolvedFunctionStatic) return 2;
    if (nk == kObjectGlobalStatic && ek == kUnresolvedObjectGlobalStatic) return 1;
    if (ek == kObjectGlobalStatic && nk == kUnresolvedObjectGlobalStatic) return 2;
    // 3. A static function meeting an unknown function seen in a header.
    if (nk == kFunctionStatic && ek == kUnknownFunction && FileKind(e) == kHeaderFile) return 1;
    if (ek == kFunctionStatic && nk == kUnknownFunction && FileKind(n) == kHeaderFile) return 2;
    // 4. An unknown object meeting a function.
    if (nk == kUnknownObject && kdbKindCategory(ek) == kFunctionCategory && !IsUnresolvedKind(ek))
        return 2;
    if (ek == kUnknownObject && kdbKindCategory(nk) == kFunctionCategory && !IsUnresolvedKind(nk))
        return 1;
    // 5. Global kinds of one category, members only with members (but classes).
    if (!kdb_kIsGlobal(nk) || !kdb_kIsGlobal(ek))
        return 0;
    const int category = kdbKindCategory(nk);
    if (category != kdbKindCategory(ek))
        return 0;
    // A member and a non-member of one category, such as a member function and a free function,
    // match only when the category is the class category.
    if ((kdb_kIsMember(nk) != 0) != (kdb_kIsMember(ek) != 0) && category != kClassCategory)
        return 0;
    // 6. One long name.
    if (Compare(kdb_fFEntityLongname(n), kdb_fFEntityLongname(e), false) != 0)
        return 0;
    // 7. Typedefs of different types stay apart.
    const bool nTypedef = kdbIsKind(nk, "c typedef ~member");
    const bool eTypedef = kdbIsKind(ek, "c typedef ~member");
    if (nTypedef && eTypedef && Compare(kdb_fFEntityType(n), kdb_fFEntityType(e), false) != 0)
        return 0;
    // 8. Namespaces reopen.
    if (nk == kNamespace && ek == kNamespace)
        return 2;
    // 9. Two defined entities: only the sorts that may be defined in several files.
    if (!IsUnresolvedKind(nk) && !IsUnresolvedKind(ek)) {
        // Both records must match the same filter, so a macro and a header file never combine
        // here. Any other pair of defined records gives 0.
        for (const char* both : {"c macro project", "c macro ~project", "asm section",
                                 "c header file"})
            if (kdbIsKind(nk, both) && kdbIsKind(ek, both))
                return 2;
        if (nTypedef && eTypedef)
            return 2;
        return 0;
    }
    // 10. Unknown and unresolved records by their unique-name parts.
    const bool equal = Compare(pn, pe, false) == 0;
    // An unknown n matches when it has no unique name or the unique names agree; for example, an
    // unknown n with no unique name against a defined e gives 2.
    if (kdb_kIsUnknown(nk))
        return !pn || equal ? 2 : 0;
    if (kdb_kIsUnknown(ek))
        return !pe || equal ? 1 : 0;
    if (IsUnresolvedKind(nk)) {
        if (equal)
            return 2;
        // An unresolved n whose name differs still matches a defined e that has no unique name.
        return !pe && !IsUnresolvedKind(ek) ? 2 : 0;
    }
    // Only a defined (neither unresolved nor unknown) n with an unresolved e reaches here; the
    // result is 1 when the names agree or n has none.
    if (equal)
        return 1;
    return !pn ? 1 : 0;
}

}  // namespace

// The languages from PL/M to Ada ignore both category and case. Java requires one category and
// ignores case, and C# requires one category and is case-sensitive.
int plmEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, false, true); }
int pasEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, false, true); }
int jovEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, false, true); }
int ftnEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, false, true); }
int adaEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, false, true); }
int javaEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, true, true); }
int csEntitiesMatch(KdbFEntity* n, KdbFEntity* e) { return NameMatch(n, e, true, false); }

int cEntitiesMatch(KdbFEntity* n, KdbFEntity* e) {
    if (!n || !e)
        return 0;
    const int answer = CMatchSteps(n, e);
    if (answer == 0)
        return 0;
    // 11. A code file that turns out to be included is a header file.
    const int nk = kdb_fFEntityKind(n), ek = kdb_fFEntityKind(e);
    // The kind is changed in place only after a match, and the answer stays the same; for example,
    // a code file n matched to an unresolved header e becomes a header file and 1 or 2 is still
    // returned.
    if (nk == kCodeFile && (ek == kUnknownHeaderFile || ek == kUnresolvedHeaderFile))
        kdb_fFEntitySetKind(n, kHeaderFile);
    if (ek == kCodeFile && (nk == kUnknownHeaderFile || nk == kUnresolvedHeaderFile))
        kdb_fFEntitySetKind(e, kHeaderFile);
    return answer;
}

// ---------------------------------------------------------------------------
// Unused Java library types

namespace {

constexpr int kJavaUnused = 0x405F;

// The library name is compared ignoring case, and an entity with no library is never standard.
bool IsStandard(KdbEntity* entity) {
    const char* library = kdb_eLibrary(entity);
    return library && strcasecmp(library, "Standard") == 0;
}

}  // namespace

// Depth-first walk over extend and implement references. The set serves both as the result and as
// the visited guard, so cycles and shared supertypes stop the walk. The starting entity is
// included, and null is ignored.
void javaCollectSupertypes(KdbEntity* entity, std::set<KdbEntity*>& table) {
    if (!entity || !table.insert(entity).second)
        return;
    for (const KdbReference& reference :
         kdb_eReferences(entity, "java extend,java implement", nullptr, false))
        javaCollectSupertypes(reference.entity, table);
}

int javaTypeUsedOutsideStandard(KdbEntity* entity) {
    std::set<KdbEntity*> files;
    // Each file is checked once, and references with no file are skipped; the first non-Standard
    // file found gives 1.
    for (const KdbReference& reference : kdb_eReferences(entity, nullptr, nullptr, false))
        if (reference.file && files.insert(reference.file).second && !IsStandard(reference.file))
            return 1;
    return 0;
}

// Gathers every Java type first, then collects each non-Standard type together with all of its
// supertypes. The kind is changed only once that set is complete. A Standard type that a user
// class extends is reached and kept. A Standard type referenced only from Standard files gets
// kJavaUnused. Non-Standard types are themselves in the set, so they are never retagged.
void javaStandardTypesLoad() {
    KdbEntity** entities = nullptr;
    int count = 0;
    kdb_elList(&entities, &count);
    std::vector<KdbEntity*> types;
    for (int i = 0; i < count; i++)
        if (kdbIsKind(kdb_eKind(entities[i]), "java type"))
            types.push_back(entities[i]);
    std::set<KdbEntity*> reached;
    for (KdbEntity* type : types)
        if (!IsStandard(type))
            javaCollectSupertypes(type, reached);
    for (KdbEntity* type : types)
        if (!reached.count(type) && !javaTypeUsedOutsideStandard(type))
            kdb_eSetKind(type, kJavaUnused);
}

// The argument is ignored; the whole entity list is processed.
void javaStandardTypesLoadFdb(KdbFdb*) { javaStandardTypesLoad(); }
