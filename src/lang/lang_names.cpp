/*
 * Implements the naming rules that langNamingInstall hands to the database as one table. Display
 * case keeps one code per language slot; the *DisplayCaseInit calls fill the slot from an argument
 * or from the stored setting, and ApplyToRecord uses it to rewrite record texts. Unique names for
 * PL/M, Pascal, Jovial and Fortran are assembled by BuildUnique and parsed back by LookupBuilt,
 * which looks up the short-name key in the entity table and walks that key's ring. Ada, Java and
 * C# use Resolvename both as the unique name and as the lookup key.
 */
#include "lang/lang_names.h"

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "lang/kinds/lang_ada_kinds.h"
#include "lang/kinds/lang_c_kinds.h"
#include "lang/kinds/lang_ftn_kinds.h"
#include "lang/kinds/lang_java_kinds.h"
#include "lang/kinds/lang_jov_kinds.h"
#include "lang/lang_match.h"
#include "lang/lang_params.h"
#include "lang/kinds/lang_pas_kinds.h"
#include "lang/kinds/lang_plm_kinds.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>

namespace {

// ---------------------------------------------------------------------------
// Display case

int (*settingReader)(int, int*) = nullptr;
// One code per slot. Code 1 leaves text as stored, so each language shows its original case until
// its init call sets another code.
int displayCases[4] = {1, 1, 1, 1};   // Pascal, Jovial, Fortran, Ada

// Any language other than Pascal, Jovial and Fortran falls into the last slot, so langDisplayCase
// for any other language bit reads Ada's code.
int& CaseSlot(int language) {
    switch (language) {
    case KDB_LANG_PASCAL: return displayCases[0];
    case KDB_LANG_JOVIAL: return displayCases[1];
    case KDB_LANG_FORTRAN: return displayCases[2];
    default: return displayCases[3];
    }
}

// A nonzero displayCase is stored as given. A displayCase of 0 asks for the stored setting, which
// langDisplayCaseOfSetting converts. Example: Ada with no reader gets value 0, which converts to
// code 1 (original).
void DisplayCaseInit(int language, int displayCase) {
    if (displayCase == 0) {
        // The value used when the setting cannot be read: 1 for Pascal,
        // Jovial and Fortran, 0 for Ada.
        int value = language == KDB_LANG_ADA ? 0 : 1;
        if (settingReader) {
            int read = 0;
            // The value the reader writes is used only when the reader returns nonzero.
            if (settingReader(language, &read))
                value = read;
        }
        displayCase = langDisplayCaseOfSetting(language, value);
    }
    CaseSlot(language) = displayCase;
}

// strchr also matches the terminator, so the explicit '\0' test is needed; these characters end a
// word for the first-letter and mixed codes.
bool IsBreak(char c) { return std::strchr("()._, ", c) != nullptr && c != '\0'; }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Codes 2 (upper) and 3 (lower) change every letter. Codes 4 and 5 lower-case everything and then
// capitalise word starts, where a word starts at a lower-case letter after a break. Code 5
// capitalises every word; code 4 leaves a word that follows '_' in lower case. Example:
// "MY_VAR.FIELD" becomes "My_var.Field" under 4 and "My_Var.Field" under 5.
void ApplyDisplayCase(int displayCase, char* text) {
    if (!text || displayCase < 2 || displayCase > 5)
        return;
    // Upper case uses toupper, which follows the current C locale, while the lowering below
    // changes only ASCII A to Z.
    if (displayCase == 2) {
        for (char* p = text; *p; p++)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        return;
    }
    for (char* p = text; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    if (displayCase == 3)
        return;
    char* p = text;
    // Digits and other non-letters before the first lower-case letter are skipped and left as they
    // are.
    while (*p && !IsLowerLetter(*p))
        p++;
    bool afterUnderscore = false;
    while (*p) {
        // p always sits on a lower-case letter here, so subtracting 'a' and adding 'A' gives its
        // capital.
        if (displayCase == 5 || p == text || !afterUnderscore)
            *p = static_cast<char>(*p - 'a' + 'A');
        while (*p && !IsBreak(*p))
            p++;
        if (!*p)
            return;
        afterUnderscore = *p == '_';
        // Skips the break and any digits or symbols up to the next word. Characters between a
        // word's start and the next break are never capitalised, so "A1B" becomes "A1b".
        while (*p && !IsLowerLetter(*p))
            p++;
    }
}

// Rewrites a record's texts in place. They live in the file's string copy,
// where one string may be shared by several records; the rewritten form is
// kept as a file-owned copy so that a shared string changes only once.
void ApplyToRecord(int language, KdbFEntity* record) {
    // File records keep their names as stored.
    if (!record || kdbKindIsFile(record->kind))
        return;
    const int displayCase = CaseSlot(language);
    // Code 1, or any value outside 2..5, leaves the texts untouched and makes no copies.
    if (displayCase < 2 || displayCase > 5)
        return;
    for (const char** field : {&record->name, &record->longname, &record->type}) {
        if (!*field)
            continue;
        std::string text = *field;
        ApplyDisplayCase(displayCase, text.data());
        // Only a text that actually changed gets a new file-owned copy; an unchanged field keeps
        // its original pointer.
        if (text != *field)
            *field = kdb_fFileAllocString(record->file, text.c_str(), 0);
    }
}

// ---------------------------------------------------------------------------
// Simple names

const char* SimpleName(KdbEntity* entity, const char* text, const char* filter) {
    if (!entity || !text)
        return text;
    // Entities of the filter's kinds (parameters, locals, files) answer with their own name.
    if (kdbIsKind(kdb_eKind(entity), filter))
        return kdb_eName(entity);
    // Any other entity keeps the last two dot-separated parts of text. Example: "java.util.List"
    // gives "util.List", "util.List" stays whole, and ".List" gives "List".
    const char* last = std::strrchr(text, '.');
    if (!last)
        return text;
    if (last == text)
        return last + 1;
    for (const char* p = last - 1; p >= text; p--)
        if (*p == '.')
            return p + 1;
    return text;
}

// ---------------------------------------------------------------------------
// Resolve names of Ada, Java and C#

const char* Resolvename(KdbFEntity* record, bool lower, std::string& buffer) {
    if (!record)
        return nullptr;
    // Files answer with their long name and externals with their link name, or else their free
    // text. Neither gets a unique-name suffix or lower-casing.
    if (kdb_kIsFile(record->kind))
        return kdb_fFEntityLongname(record);
    if (kdb_kIsExternal(record->kind)) {
        if (const char* link = kdb_fFEntityLinkname(record))
            return link;
        return kdb_fFEntityFreetext(record);
    }
    const char* longname = kdb_fFEntityLongname(record);
    buffer = longname ? longname : "";
    // A unique-name part, when present, follows an '@'. Example: long name "Pkg.Proc" with part
    // "2" gives "Pkg.Proc@2", lower-cased to "pkg.proc@2" for Ada and C#.
    if (const char* unique = kdb_fFEntityUniquename(record)) {
        buffer += '@';
        buffer += unique;
    }
    if (lower)
        for (char& c : buffer)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    // The pointer is valid only until the caller's buffer is next written.
    return buffer.c_str();
}

// ---------------------------------------------------------------------------
// Built unique names of PL/M, Pascal, Jovial and Fortran

struct BuildRule {
    int language;
    bool lower;               // name and long-name parts lower-cased
    // Record kinds for which a "@P" parent part is written. The lookup checks a parent only when
    // "@P" is present in the text.
    const char* parentFilter;
};

const BuildRule kPlm{KDB_LANG_PLM, false, "plm ~module ~procedure ~file"};
const BuildRule kPas{KDB_LANG_PASCAL, true, "pascal parameter"};
const BuildRule kJov{KDB_LANG_JOVIAL, false, "jovial parameter"};
const BuildRule kFtn{KDB_LANG_FORTRAN, true, "fortran dummy argument,fortran variable"};

// Doubles each '@' so that ReadPart can tell a literal '@' from a part marker; a null text counts
// as empty.
std::string Escape(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; p++) {
        if (*p == '@')
            out += '@';
        out += *p;
    }
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// PL/M writes the parent's long name after "@P" and its lookup compares the
// same text, so that a record's own unique name always finds it.
std::optional<std::string> ParentPart(const BuildRule& rule, KdbFEntity* parent) {
    switch (rule.language) {
    case KDB_LANG_PLM: {
        const char* longname = kdb_fFEntityLongname(parent);
        return std::string(longname ? longname : "");
    }
    // Pascal writes no "@P" at all when the parent has no unique name, Jovial writes an empty one,
    // and Fortran writes the parent's escaped short name.
    case KDB_LANG_PASCAL:
        if (const char* unique = kdb_fFEntityUniquename(parent))
            return std::string(unique);
        return std::nullopt;
    case KDB_LANG_JOVIAL: {
        const char* unique = kdb_fFEntityUniquename(parent);
        return std::string(unique ? unique : "");
    }
    default:
        return Escape(kdb_fFEntityName(parent));
    }
}

const char* BuildUnique(const BuildRule& rule, KdbFEntity* record, std::string& buffer) {
    if (!record)
        return nullptr;
    buffer.clear();
    // File records leave out the short name, so their text starts with "@L" and LookupBuilt keys
    // them by their long name, whose case is also kept.
    const bool file = kdbKindIsFile(record->kind) != 0;
    if (!file) {
        std::string name = Escape(kdb_fFEntityName(record));
        buffer += rule.lower ? Lower(name) : name;
    }
    buffer += "@L";
    std::string longname = Escape(kdb_fFEntityLongname(record));
    buffer += rule.lower && !file ? Lower(longname) : longname;
    KdbFEntity* parent = kdb_fFEntityParent(record);
    if (parent && kdbIsKind(record->kind, rule.parentFilter))
        if (std::optional<std::string> part = ParentPart(rule, parent)) {
            buffer += "@P";
            buffer += *part;
        }
    if (const char* unique = kdb_fFEntityUniquename(record)) {
        buffer += "@X";
        buffer += unique;
    }
    return buffer.c_str();
}

// One part of a unique name: from p to the next single '@' (or the end),
// with "@@" turned into '@'; p is left on that '@'.
std::string ReadPart(const char*& p) {
    std::string part;
    while (*p) {
        if (*p == '@') {
            if (p[1] != '@')
                break;
            p++;
        }
        part += *p++;
    }
    return part;
}

// Two absent values match, and absent against present does not. Texts compare ignoring ASCII case,
// so a parent name written in upper case still matches.
bool SameText(const char* a, const std::optional<std::string>& b) {
    if (!a || !b)
        return !a && !b;
    return strcasecmp(a, b->c_str()) == 0;
}

// An empty part counts as absent, so it matches only an entity whose corresponding text is null.
std::optional<std::string> Present(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

// Mirrors ParentPart: PL/M compares the parent's long name, Fortran its short name, and Pascal and
// Jovial its unique part.
const char* ParentText(int language, KdbEntity* parent) {
    switch (language) {
    case KDB_LANG_PLM: return parent ? kdb_eLongname(parent) : nullptr;
    case KDB_LANG_FORTRAN: return kdb_eName(parent);
    default: return kdb_eUniquepart(parent);
    }
}

KdbEntity* LookupBuilt(int language, const char* text) {
    if (!text)
        return nullptr;
    const char* p = text;
    std::optional<std::string> name = Present(ReadPart(p));
    std::optional<std::string> longPart, parentPart, uniquePart;
    bool hasParent = false;
    // Parts are read in the order BuildUnique writes them. "@P" and "@X" are recognised only after
    // "@L", and anything else after the name leaves the other parts absent.
    if (p[0] == '@' && p[1] == 'L') {
        p += 2;
        longPart = Present(ReadPart(p));
        if (p[0] == '@' && p[1] == 'P') {
            p += 2;
            hasParent = true;
            parentPart = Present(ReadPart(p));
        }
        if (p[0] == '@' && p[1] == 'X') {
            p += 2;
            uniquePart = Present(ReadPart(p));
        }
    }
    // A file record has no short name, so its long name serves as the table key.
    std::optional<std::string> key = name ? name : longPart;
    if (!key)
        return nullptr;
    // PL/M, Pascal and Fortran records are keyed by their lower-cased short
    // name, while PL/M keeps the stored case in its unique name.
    if (name && language != KDB_LANG_JOVIAL)
        key = Lower(*key);
    KdbEntity* first = kdb_etTableLookup(key->c_str());
    if (!first)
        return nullptr;
    // The table returns one member of the key's ring. The do-while visits each member once and
    // returns the first whose long name, parent (checked only when "@P" was given) and unique part
    // all match.
    KdbEntity* member = first;
    do {
        if (SameText(kdb_eLongname(member), longPart) &&
            (!hasParent || SameText(ParentText(language, kdb_eParent(member)), parentPart)) &&
            SameText(kdb_eUniquepart(member), uniquePart))
            return member;
        member = member->ring;
    } while (member != first);
    return nullptr;
}

// Adapts a kind predicate to the entity form the naming table expects; a null entity is never a
// function.
template <int (*KindTest)(int)>
int IsFunction(KdbEntity* entity) {
    return entity && KindTest(kdb_eKind(entity)) ? 1 : 0;
}

}  // namespace

void langSetDisplayCaseReader(int (*reader)(int, int*)) { settingReader = reader; }

// Ada stores the code less one, so its values 0..4 map to codes 1..5. Other languages store the
// code itself for 1..4. Any other value gives 5 (mixed), for example Pascal 0 or Ada 7.
int langDisplayCaseOfSetting(int languageBit, int value) {
    if (languageBit == KDB_LANG_ADA)
        return value >= 0 && value <= 4 ? value + 1 : 5;
    return value >= 1 && value <= 4 ? value : 5;
}

void pasDisplayCaseInit(int c) { DisplayCaseInit(KDB_LANG_PASCAL, c); }
void jovDisplayCaseInit(int c) { DisplayCaseInit(KDB_LANG_JOVIAL, c); }
void ftnDisplayCaseInit(int c) { DisplayCaseInit(KDB_LANG_FORTRAN, c); }
void adaDisplayCaseInit(int c) { DisplayCaseInit(KDB_LANG_ADA, c); }
int langDisplayCase(int languageBit) { return CaseSlot(languageBit); }
void pasEntityApplyDisplayCase(KdbFEntity* r) { ApplyToRecord(KDB_LANG_PASCAL, r); }
void jovEntityApplyDisplayCase(KdbFEntity* r) { ApplyToRecord(KDB_LANG_JOVIAL, r); }
void ftnEntityApplyDisplayCase(KdbFEntity* r) { ApplyToRecord(KDB_LANG_FORTRAN, r); }
void adaEntityApplyDisplayCase(KdbFEntity* r) { ApplyToRecord(KDB_LANG_ADA, r); }
void pasApplyDisplayCase(int c, char* text) { ApplyDisplayCase(c, text); }
void jovApplyDisplayCase(int c, char* text) { ApplyDisplayCase(c, text); }
void ftnApplyDisplayCase(int c, char* text) { ApplyDisplayCase(c, text); }
void adaApplyDisplayCase(int c, char* text) { ApplyDisplayCase(c, text); }

const char* javaEntitySimpleName(KdbEntity* e, const char* text) {
    return SimpleName(e, text, "java parameter,java local variable,java file");
}
const char* pasEntitySimpleName(KdbEntity* e, const char* text) {
    return SimpleName(e, text, "pascal parameter,pascal local variable,pascal file");
}
const char* jovEntitySimpleName(KdbEntity* e, const char* text) {
    return SimpleName(e, text, "jovial parameter,jovial local variable,jovial file");
}

// Each wrapper has its own buffer, so an Ada result survives a Java call but not the next Ada
// call.
const char* adaEntityResolvename(KdbFEntity* record) {
    static std::string buffer;
    return Resolvename(record, true, buffer);
}
const char* javaEntityResolvename(KdbFEntity* record) {
    static std::string buffer;
    return Resolvename(record, false, buffer);
}
const char* csEntityResolvename(KdbFEntity* record) {
    static std::string buffer;
    return Resolvename(record, true, buffer);
}

const char* plmEntityUniqueName(KdbFEntity* r) {
    static std::string buffer;
    return BuildUnique(kPlm, r, buffer);
}
const char* pasEntityUniqueName(KdbFEntity* r) {
    static std::string buffer;
    return BuildUnique(kPas, r, buffer);
}
const char* jovEntityUniqueName(KdbFEntity* r) {
    static std::string buffer;
    return BuildUnique(kJov, r, buffer);
}
const char* ftnEntityUniqueName(KdbFEntity* r) {
    static std::string buffer;
    return BuildUnique(kFtn, r, buffer);
}
// These return the resolve name itself and therefore share its buffer: a call to
// adaEntityResolvename overwrites an earlier adaEntityUniqueName result.
const char* adaEntityUniqueName(KdbFEntity* r) { return adaEntityResolvename(r); }
const char* javaEntityUniqueName(KdbFEntity* r) { return javaEntityResolvename(r); }
const char* csEntityUniqueName(KdbFEntity* r) { return csEntityResolvename(r); }

KdbEntity* plmEntityLookupByUnique(const char* t) { return LookupBuilt(KDB_LANG_PLM, t); }
KdbEntity* pasEntityLookupByUnique(const char* t) { return LookupBuilt(KDB_LANG_PASCAL, t); }
KdbEntity* jovEntityLookupByUnique(const char* t) { return LookupBuilt(KDB_LANG_JOVIAL, t); }
KdbEntity* ftnEntityLookupByUnique(const char* t) { return LookupBuilt(KDB_LANG_FORTRAN, t); }
KdbEntity* adaEntityLookupByUnique(const char* t) { return kdb_etTableLookup(t); }
KdbEntity* javaEntityLookupByUnique(const char* t) { return kdb_etTableLookup(t); }
KdbEntity* csEntityLookupByUnique(const char* t) { return kdb_etTableLookup(t); }

void langNamingInstall() {
    // Fortran, Jovial, Pascal and PL/M have no resolve name. Only Ada, Fortran, Jovial and Pascal
    // install display-case entries, and only Java, Jovial and Pascal a simple-name rule. The array
    // is static, so it exists for the whole run whatever the database keeps of the pointer.
    static const KdbNamingProfile kNaming[] = {
        {KDB_LANG_ADA, 'a', adaEntityResolvename, adaEntityUniqueName, adaEntityLookupByUnique,
         adaEntitiesMatch, adaEntityParameters, IsFunction<adaKindIsFunction>, nullptr,
         adaDisplayCaseInit, adaEntityApplyDisplayCase},
        {KDB_LANG_C, 'c', cEntityResolvename, cEntityNameUnique, cEntityLookupByUnique,
         cEntitiesMatch, cEntityParameters, cEntityIsFunction, nullptr, nullptr, nullptr},
        {KDB_LANG_CS, 's', csEntityResolvename, csEntityUniqueName, csEntityLookupByUnique,
         csEntitiesMatch, csEntityParameters, csEntityIsFunction, nullptr, nullptr, nullptr},
        {KDB_LANG_FORTRAN, 'f', nullptr, ftnEntityUniqueName, ftnEntityLookupByUnique,
         ftnEntitiesMatch, ftnEntityParameters, IsFunction<ftnKindIsFunction>, nullptr,
         ftnDisplayCaseInit, ftnEntityApplyDisplayCase},
        {KDB_LANG_JAVA, 'j', javaEntityResolvename, javaEntityUniqueName, javaEntityLookupByUnique,
         javaEntitiesMatch, javaEntityParameters, IsFunction<javaKindIsFunction>,
         javaEntitySimpleName, nullptr, nullptr},
        {KDB_LANG_JOVIAL, 'v', nullptr, jovEntityUniqueName, jovEntityLookupByUnique,
         jovEntitiesMatch, jovEntityParameters, IsFunction<jovKindIsFunction>,
         jovEntitySimpleName, jovDisplayCaseInit, jovEntityApplyDisplayCase},
        {KDB_LANG_PASCAL, 'p', nullptr, pasEntityUniqueName, pasEntityLookupByUnique,
         pasEntitiesMatch, pasEntityParameters, IsFunction<pasKindIsFunction>,
         pasEntitySimpleName, pasDisplayCaseInit, pasEntityApplyDisplayCase},
        {KDB_LANG_PLM, 'l', nullptr, plmEntityUniqueName, plmEntityLookupByUnique,
         plmEntitiesMatch, plmEntityParameters, IsFunction<plmKindIsFunction>, nullptr, nullptr,
         nullptr},
    };
    kdb_eNamingSet(kNaming, static_cast<int>(sizeof kNaming / sizeof kNaming[0]));
    kdb_eInstall();
    // Reads the current hooks and replaces only afterLink, so the other hooks stay in place and
    // javaStandardTypesLoadFdb becomes the after-link step.
    KdbFdbHooks hooks = kdb_fHooks();
    hooks.afterLink = javaStandardTypesLoadFdb;
    kdb_fSetHooks(hooks);
}
