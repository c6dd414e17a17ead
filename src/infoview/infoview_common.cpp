/*
 * Shared helpers for the language information views: section builders that add labelled fields to
 * a caller's Ls list, reference-list filtering, sorting and expansion into entry fields, metrics
 * sections, token builders for definitions, qualified names and type texts, and a printer that
 * turns a view's field tree into indented text. Reference arrays are null-terminated
 * KdbReference** arrays. infoFilterRefs returns a new array of copies and leaves its input alone,
 * while infoExpandRefs, infoFirstEntity and the expander that infoRowList calls free the array
 * they are given. Kind-filter texts become cached KindSet lookups, and every filter run shares one
 * static SeenEntities.
 */
#include "infoview/infoview_common.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Allocates one slot more than the vector holds for the nullptr terminator that every reference
// loop here stops at. An empty vector gives an array holding only that terminator.
KdbReference** newRefArray(const std::vector<KdbReference*>& refs, const char* tag) {
    auto** array = static_cast<KdbReference**>(
        memAlloc(static_cast<int>(sizeof(KdbReference*) * (refs.size() + 1)), tag));
    std::copy(refs.begin(), refs.end(), array);
    array[refs.size()] = nullptr;
    return array;
}

// The kinds a kind-filter text names: the views ask the same few texts for
// every reference of every entity. Kind ids of one language lie close
// together, those of different languages far apart: a text of one language
// is a table over its span, any other a sorted list.
struct KindSet {
    std::string text;
    int base = 0;
    std::vector<char> table;  // ids base .. base + size - 1
    std::vector<int> ids;     // ascending, when there is no table
    // With a table, ids outside base .. base + size - 1 are absent. For example, with base 100 and
    // five slots, id 103 reads slot 3 and id 99 gives false.
    bool has(int id) const {
        if (!table.empty()) {
            const long at = static_cast<long>(id) - base;
            return at >= 0 && at < static_cast<long>(table.size()) && table[static_cast<size_t>(at)];
        }
        return std::binary_search(ids.begin(), ids.end(), id);
    }
};

const KindSet& kindSet(const char* text) {
    // By the text's address first (the views pass literals), checked
    // against the text itself; else by the text.
    static std::map<const char*, const KindSet*> byAddress;
    static std::map<std::string, KindSet> byText;
    auto at = byAddress.find(text);
    if (at != byAddress.end() && at->second->text == text) return *at->second;
    auto found = byText.find(text);
    if (found == byText.end()) {
        KindSet set;
        set.text = text;
        bool none = false;
        KdbKindList* list = kdbKindListSelection(text, &none);
        for (int i = 0; list && i < list->count; ++i) set.ids.push_back(list->ids[i]);
        kdbKindListFree(list);
        std::sort(set.ids.begin(), set.ids.end());
        constexpr int kMaxTable = 4096;
        // A table is built only when the span is under 4096. Ids 200..260 give base 200 and 61
        // slots. Ids 5 and 9000 stay a sorted list searched by binary_search.
        if (!set.ids.empty() && set.ids.back() - set.ids.front() < kMaxTable) {
            set.base = set.ids.front();
            set.table.assign(static_cast<size_t>(set.ids.back() - set.base + 1), 0);
            for (int id : set.ids) set.table[static_cast<size_t>(id - set.base)] = 1;
            set.ids.clear();
        }
        found = byText.emplace(text, std::move(set)).first;
    }
    // Recorded on every lookup by text, so the next call with this pointer takes the first path.
    byAddress[text] = &found->second;
    return found->second;
}

// Marks entities seen by one filter run without a set per run: an entity
// is seen when its slot holds the run's number.
class SeenEntities {
public:
    void start() {
        // Incrementing the run number voids every earlier mark at once. When it wraps to 0, the
        // stamps are cleared so that no old stamp can equal the new run.
        if (++run_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            run_ = 1;
        }
    }
    // True the first time the entity is asked in this run.
    bool first(KdbEntity* entity) {
        const size_t id = entity ? static_cast<size_t>(entity->id) : 0;
        // A null entity or one with id 0 goes into the others_ set, which finish empties.
        if (!id) return others_.insert(entity).second;
        // Growing to twice the id makes slot id exist, since id * 2 > id for id >= 1, and it
        // spreads out the resizes.
        if (id >= stamp_.size()) stamp_.resize(id * 2, 0);
        if (stamp_[id] == run_) return false;
        stamp_[id] = run_;
        return true;
    }
    void finish() { others_.clear(); }

private:
    std::vector<unsigned> stamp_;
    unsigned run_ = 0;
    std::set<KdbEntity*> others_;  // entities without an id
};

int compareInt(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// Case-insensitive file name first, then line, then column.
int compareFiles(const KdbReference* a, const KdbReference* b) {
    int c = strICmp(kdbEntityName(a->file), kdbEntityName(b->file));
    if (!c) c = compareInt(a->line, b->line);
    if (!c) c = compareInt(a->column, b->column);
    return c;
}

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

// The tokens of one line of a definition: runs of other characters (with
// whole quoted strings) as text, identifiers as entity tokens when named.
void lineTokens(InfoField* field, const std::string& line,
                const std::map<std::string, KdbEntity*>& names) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        size_t j = i;
        // An identifier run becomes an entity token only when the whole word is a key in names.
        // Otherwise it is plain text.
        if (isIdentStart(line[i])) {
            while (j < n && isIdentChar(line[j])) ++j;
            const std::string word = line.substr(i, j - i);
            auto found = names.find(word);
            if (found != names.end())
                infoTokenAdd(field, InfoTokenEntity, word.c_str(), found->second);
            else
                infoTokenAdd(field, InfoTokenText, word.c_str(), nullptr);
        } else {
            while (j < n && !isIdentStart(line[j])) {
                const char c = line[j++];
                // A quote opens a string that runs to the same quote character, and a backslash
                // skips the character after it. Identifiers inside quotes therefore stay in the
                // text run: `= "a\"b";` is a single token.
                if (c != '"' && c != '\'') continue;
                while (j < n && line[j] != c) j += line[j] == '\\' ? 2 : 1;
                // Clamped so that an unterminated string, or a backslash at the end of the line,
                // ends the run at the line's end.
                j = std::min(j + 1, n);
            }
            infoTokenAddN(field, InfoTokenText, line.data() + i, static_cast<int>(j - i), nullptr);
        }
        i = j;
    }
}

}  // namespace

// --- Section forms

InfoField* infoLabelField(InfoField* parent, const char* key, const char* label, InfoFetch fetch) {
    InfoField* field = infoFieldSection(key, parent, fetch);
    infoTokenAdd(field, InfoTokenLabel, label, nullptr);
    return field;
}

InfoField* infoListSection(InfoField* parent, Ls** list, const char* key, const char* label,
                           InfoFetch fetch, bool keepEmpty) {
    // The child count is asked with a null array. A section with no children is freed and nullptr
    // returned unless keepEmpty is set. Otherwise the section is added to the list.
    InfoField* field = infoLabelField(parent, key, label, fetch);
    if (!infoFieldChildren(field, nullptr) && !keepEmpty) {
        infoFieldFree(field);
        return nullptr;
    }
    infoFieldsAdd(list, field);
    return field;
}

InfoField* infoLineSection(InfoField* parent, Ls** list, const char* key, const char* label) {
    // Unlike infoListSection, the field is always added, without a child check.
    InfoField* field = infoLabelField(parent, key, label);
    infoFieldsAdd(list, field);
    return field;
}

InfoField** infoNoteLine(InfoField* field, const char* note) {
    // The note sits on a new child line, and the result is the field list infoFieldsListAdd makes
    // from that line.
    InfoField* line = infoField(field, nullptr, nullptr);
    infoTokenAdd(line, InfoTokenNote, note, nullptr);
    return infoFieldsListAdd(line, nullptr);
}

InfoField** infoGroupLists(InfoField* field, const std::string& prefix,
                           const std::vector<const char*>& titles, InfoFetch fetch) {
    Ls* list = nullptr;
    // The key joins prefix and title, so prefix "Calls." and title "Functions" give
    // "Calls.Functions". Each section goes through infoListSection's empty-section rule.
    for (const char* title : titles)
        infoListSection(field, &list, (prefix + title).c_str(), title, fetch);
    return infoFieldsList(list);
}

void infoLazySection(InfoField* parent, Ls** list, const char* key, InfoTokenBuild build) {
    infoFieldsAdd(list, infoFieldLazy(key, parent, build));
}

// --- Reference lists

int infoRefCount(KdbReference** refs) {
    // A null array counts as 0.
    int n = 0;
    if (refs)
        while (refs[n]) ++n;
    return n;
}

// A null filter text matches no kind.
int infoIsKind(int kind, const char* kinds) { return kinds && kindSet(kinds).has(kind) ? 1 : 0; }

int infoEntityIsKind(KdbEntity* entity, const char* kinds) {
    return entity ? infoIsKind(kdbEntityKind(entity), kinds) : 0;
}

KdbReference** infoFilterRefs(KdbReference** refs, const char* refKinds, const char* entityKinds,
                              int unique) {
    // A null filter text skips that test, so with both null every reference passes.
    const KindSet* refSet = refKinds ? &kindSet(refKinds) : nullptr;
    const KindSet* entitySet = entityKinds ? &kindSet(entityKinds) : nullptr;
    static SeenEntities seen;
    seen.start();
    std::vector<KdbReference*> kept;
    for (KdbReference** p = refs; p && *p; ++p) {
        KdbReference* r = *p;
        if (refSet && !refSet->has(r->kind)) continue;
        if (entitySet && !entitySet->has(kdbEntityKind(r->entity))) continue;
        // Uniqueness is tested last, so references rejected by kind never mark their entity as
        // seen. The first reference to an entity, in array order, is the one kept.
        if (unique && !seen.first(r->entity)) continue;
        // Copies are kept, and the input array is neither changed nor freed. A null input gives an
        // empty terminated array, never nullptr.
        kept.push_back(kdbReferenceCopy(r));
    }
    seen.finish();
    return newRefArray(kept, "infoFilterRefs");
}

KdbReference** infoFieldRefs(InfoField* field, const char* refKinds, const char* entityKinds,
                             int unique) {
    return infoFilterRefs(infoFieldEntityRefs(field), refKinds, entityKinds, unique);
}

KdbReference** infoEntityDbRefs(KdbEntity* entity, const char* refKinds, const char* entityKinds,
                                int unique) {
    KdbReference** list = nullptr;
    kdbEntityReferences(entity, refKinds, entityKinds, unique, &list);
    // An empty terminated array replaces a null result, so callers can loop without a null check.
    return list ? list : newRefArray({}, "infoEntityDbRefs");
}

int infoEntityHasRef(KdbEntity* entity, const char* kinds) {
    KdbKindList* list = kdbKindListParse(kinds);
    // Gives 0 when parsing yields no list. The text is parsed on each call and does not go through
    // the kindSet cache.
    return list && kdbEntityHasReference(entity, list) ? 1 : 0;
}

KdbEntity* infoFirstEntity(KdbReference** refs) {
    // Takes over the array and frees it. The result is the first reference's entity, or nullptr
    // when the array is null or empty.
    KdbEntity* entity = refs && refs[0] ? refs[0]->entity : nullptr;
    kdbListReferenceFree(refs);
    return entity;
}

void infoRefsAtPlaceOf(KdbReference*** refs, const KdbReference* held) {
    // Every reference keeps its entity but takes held's file, scope, kind, line and column. Then
    // held itself is appended, so references to A and B plus held for C give three references at
    // one place.
    for (KdbReference** p = *refs; p && *p; ++p) {
        (*p)->file = held->file;
        (*p)->scope = held->scope;
        (*p)->kind = held->kind;
        (*p)->line = held->line;
        (*p)->column = held->column;
    }
    kdbListReferenceAppendOne(refs, const_cast<KdbReference*>(held), 0);
}

InfoField** infoRowList(InfoField* field, const InfoListRow& row, InfoFetch fetch,
                        InfoSorter sort, InfoExpander expand) {
    // A negative row.unique lets the option decide: full references give 0 (keep all), and
    // otherwise one reference per entity is kept.
    const int unique = row.unique >= 0 ? row.unique : infoOptionReferenceFull(field) ? 0 : 1;
    KdbReference** refs = infoFieldRefs(field, row.refKinds, row.entityKinds, unique);
    // The expander takes over refs, with showKind 0 and row.flag as its last argument.
    if (row.sorted) sort(field, refs);
    return expand(field, fetch, refs, 0, row.flag);
}

InfoField** infoExpandRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                           const std::function<void(InfoField* entry, KdbReference* ref)>& build) {
    // A null or empty array is still freed, and nullptr means no entries rather than an empty
    // list.
    if (!infoRefCount(refs)) {
        kdbListReferenceFree(refs);
        return nullptr;
    }
    Ls* list = nullptr;
    for (KdbReference** p = refs; *p; ++p) {
        InfoField* entry = infoField(parent, fetch, nullptr);
        // The entity is set before build runs, so build can rely on it, and entries keep the
        // array's order.
        infoFieldSetEntity(entry, (*p)->entity);
        build(entry, *p);
        infoFieldsAdd(&list, entry);
    }
    kdbListReferenceFree(refs);
    return infoFieldsList(list);
}

void infoMarkEntry(InfoField* entry, KdbReference* ref, int bit, const char* label) {
    infoFieldAddFlags(entry, bit);
    // The entry stores a copy, so the caller keeps ownership of ref.
    infoFieldSetReference(entry, kdbReferenceCopy(ref));
    infoTokenAdd(entry, InfoTokenLabel, label, nullptr);
}

void infoRefKindTokens(InfoField* entry, KdbReference* ref) {
    infoTokenAdd(entry, InfoTokenRefKind, kdbKindName(ref->kind), nullptr);
    infoTokenAdd(entry, InfoTokenText, " ", nullptr);
}

void infoPlaceTokens(InfoField* entry, KdbEntity* place, const char* name, int line,
                     const char* open) {
    infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
    infoTokenAdd(entry, InfoTokenFile, name, place);
    infoTokenAdd(entry, InfoTokenText, open, nullptr);
    infoTokenAdd(entry, InfoTokenLine, std::to_string(line).c_str(), nullptr);
    infoTokenAdd(entry, InfoTokenText, ")", nullptr);
}

KdbReference** infoRefsJoin(KdbReference** refs, KdbReference** more) {
    // A null first array returns more unchanged. Otherwise more is appended to refs and refs is
    // returned.
    if (!refs) return more;
    kdbListReferenceAppend(&refs, more, 1);
    return refs;
}

KdbReference** infoRefsKeep(KdbReference** refs, bool (*keep)(KdbReference* ref, void* data),
                            void* data) {
    // Filters in place and keeps order, destroying each dropped reference. Keeping a and c from
    // [a, b, c] leaves [a, c, nullptr].
    if (!refs) return refs;
    int kept = 0;
    for (KdbReference** p = refs; *p; ++p) {
        if (keep(*p, data))
            refs[kept++] = *p;
        else
            kdbReferenceDestroy(*p);
    }
    refs[kept] = nullptr;
    return refs;
}

int infoCompareRefKinds(int a, int b) {
    if (a == b) return 0;
    auto rank = [](const char* name) {
        // Define ranks before Declare, and both before every other kind. Ties within a rank
        // compare names case-insensitively, so "Call" comes before "Set".
        return strCmp(name, "Define") == 0 ? 0 : strCmp(name, "Declare") == 0 ? 1 : 2;
    };
    const char* na = kdbKindName(a);
    const char* nb = kdbKindName(b);
    int c = compareInt(rank(na), rank(nb));
    return c ? c : strICmp(na, nb);
}

void infoSortRefs(InfoField* field, KdbReference** refs, InfoKindOrder kindOrder) {
    const int sort = infoOptionSort(field);
    // The full-name option matters only when sorting by name.
    infoSortRefsBy(refs, sort, sort == INFO_SORT_NAME && infoOptionFullname(field), kindOrder);
}

void infoSortRefsBy(KdbReference** refs, int sort, bool fullname, InfoKindOrder kindOrder) {
    const int n = infoRefCount(refs);
    // No sort option, or fewer than two references, leaves the array as it is.
    if (sort == INFO_SORT_NONE || n < 2) return;
    fullname = fullname && sort == INFO_SORT_NAME;
    auto name = [fullname](KdbEntity* e) {
        return fullname ? kdbEntityLongname(e) : kdbEntityName(e);
    };
    // Each sort mode compares its main key first and then uses the other two keys as tie-breakers.
    // Entity names compare case-insensitively.
    auto less = [&](const KdbReference* a, const KdbReference* b) {
        int c = 0;
        switch (sort) {
            case INFO_SORT_NAME:
                c = strICmp(name(a->entity), name(b->entity));
                if (!c) c = compareFiles(a, b);
                if (!c) c = kindOrder(a->kind, b->kind);
                break;
            case INFO_SORT_FILE:
                c = compareFiles(a, b);
                if (!c) c = strICmp(name(a->entity), name(b->entity));
                if (!c) c = kindOrder(a->kind, b->kind);
                break;
            default:  // by reference kind
                c = kindOrder(a->kind, b->kind);
                if (!c) c = compareFiles(a, b);
                if (!c) c = strICmp(name(a->entity), name(b->entity));
                break;
        }
        return c < 0;
    };
    // A stable sort keeps the input order of references that tie on every key.
    std::stable_sort(refs, refs + n, less);
}

int infoIsRecursive(InfoField* entry, int virtualBit) {
    // An entry without an entity is never recursive.
    KdbEntity* entity = infoFieldEntity(entry, 0);
    if (!entity) return 0;
    for (InfoField* f = infoFieldParent(entry); f; f = infoFieldParent(f))
        if (infoFieldEntity(f, 0) == entity && !(infoFieldUserValue(f) & virtualBit)) return 1;
    return 0;
}

const char* infoFileName(InfoField* field, KdbEntity* file) {
    switch (infoOptionFilename(field)) {
        case INFO_FILENAME_LONG:
            return kdbEntityLongname(file);
        case INFO_FILENAME_RELATIVE:
            // Falls back to the long name when the file has no relative name.
            return kdbEntityRelname(file) ? kdbEntityRelname(file) : kdbEntityLongname(file);
        default:
            return kdbEntityName(file);
    }
}

// --- Metrics

namespace {

// The metric of a row, looked up once: metric definitions live as long as
// the process.
KdbMetric* metricOf(const InfoMetricRow& row) {
    // Cached by the row's address, so rows are expected to outlive the process's use of them. A
    // failed lookup is cached as null and never retried.
    static std::map<const InfoMetricRow*, KdbMetric*> metrics;
    auto found = metrics.find(&row);
    if (found == metrics.end()) found = metrics.emplace(&row, kdbMetricLookup(row.name)).first;
    return found->second;
}

bool applies(KdbEntity* entity, const InfoMetricRow& row, KdbMetric** metric) {
    *metric = metricOf(row);
    return *metric && kdbMetricDefined(*metric, entity);
}

}  // namespace

void infoMetricsSection(InfoField* parent, Ls** list, const char* key, InfoFetch fetch,
                        const InfoMetricRow* rows, int count) {
    KdbEntity* entity = infoFieldEntity(parent, 1);
    bool found = false;
    KdbMetric* metric = nullptr;
    // Stops at the first row whose metric is defined for the entity. With none, no section is
    // added.
    for (int i = 0; i < count && !found; ++i) found = applies(entity, rows[i], &metric);
    if (!found) return;
    InfoField* field = infoLabelField(parent, key, "Metrics", fetch);
    // Marked as having children and expanded without computing any here. The lines come later
    // through the fetch callback.
    infoFieldSetHasChildren(field, 1);
    infoFieldSetExpanded(field, 1);
    infoFieldsAdd(list, field);
}

InfoField** infoMetricsList(InfoField* field, const InfoMetricRow* rows, int count) {
    KdbEntity* entity = infoFieldEntity(field, 1);
    Ls* list = nullptr;
    for (int i = 0; i < count; ++i) {
        KdbMetric* metric = nullptr;
        if (!applies(entity, rows[i], &metric)) continue;
        // The value is truncated to int. "%-4d" pads it to four columns, so 12 with the name
        // CountLine gives "12   (CountLine)". The display text falls back to the metric name.
        const int value = static_cast<int>(kdbEntityMetricValue(entity, metric));
        char text[256];
        std::snprintf(text, sizeof text, "%-4d (%s)", value,
                      rows[i].display ? rows[i].display : rows[i].name);
        InfoField* line = infoField(field, nullptr, nullptr);
        infoTokenAdd(line, InfoTokenText, text, nullptr);
        infoFieldsAdd(&list, line);
    }
    return infoFieldsList(list);
}

// --- Token builders

void infoTokensDefinedAs(InfoField* field, KdbEntity* entity, int width, Ls** list,
                         const char* refKinds) {
    const char* value = kdbEntityValue(entity);
    if (!value) return;
    // Leading blanks and line breaks are skipped. An entity with no value, or only whitespace,
    // adds nothing.
    std::string text(value + std::strspn(value, " \t\r\n"));
    if (text.empty()) return;
    std::replace(text.begin(), text.end(), '\t', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // A width above 4 that is shorter than the text cuts the text to width, with " ..." in its
    // last four characters. Width 60 on 75 characters keeps 56 plus " ...". Width 0 never cuts.
    if (width > 4 && static_cast<size_t>(width) < text.size()) {
        text.resize(static_cast<size_t>(width));
        text.replace(static_cast<size_t>(width) - 4, 4, " ...");
    }
    std::map<std::string, KdbEntity*> names;
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, entity, &all);
    // Names come from one reference per entity of refKinds. emplace keeps the first entity found
    // for a repeated name.
    KdbReference** named = infoFilterRefs(all, refKinds, nullptr, 1);
    for (KdbReference** p = named; p && *p; ++p)
        if (const char* name = kdbEntityName((*p)->entity)) names.emplace(name, (*p)->entity);
    kdbListReferenceFree(named);

    // The first line's tokens go on field itself. Each later line gets a new field under field's
    // parent, and every line's field is added to list.
    InfoField* current = field;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        lineTokens(current, text.substr(at, end == std::string::npos ? end : end - at), names);
        infoFieldsAdd(list, current);
        if (end == std::string::npos) break;
        // Leading spaces of continuation lines are dropped, so "a\n   b" gives lines "a" and "b".
        // A line of only spaces becomes an empty line.
        at = text.find_first_not_of(' ', end + 1);
        if (at == std::string::npos) at = text.size();
        current = infoField(infoFieldParent(field), nullptr, nullptr);
    }
}

void infoDefinedAsSection(InfoField* root, Ls** list, const char* key, KdbEntity* entity,
                          const char* refKinds) {
    const char* value = kdbEntityValue(entity);
    if (!value) return;
    const char* start = value + std::strspn(value, " \t\r\n");
    if (!*start) return;
    InfoField* field = infoLabelField(root, key, "Defined As: ");
    // A value of one line goes onto the label field itself, cut at 60 characters, and
    // infoTokensDefinedAs adds that field to the list.
    if (!std::strchr(start, '\n')) {
        infoTokensDefinedAs(field, entity, 60, list, refKinds);
        return;
    }
    Ls* lines = nullptr;
    // For several lines, a first child is made under field, so the later lines (made under its
    // parent) also become children of the section, and they are not cut.
    infoTokensDefinedAs(infoField(field, nullptr, nullptr), entity, 0, &lines, refKinds);
    infoFieldSetChildren(field, infoFieldsList(lines));
    infoFieldsAdd(list, field);
}

void infoTokensFullname(InfoField* field, KdbEntity* entity, const char* text) {
    if (!text) return;
    // A file entity is linked as one whole token, without splitting at "::".
    if (kdbEntityIsFile(entity)) {
        infoTokenAdd(field, InfoTokenEntity, text, entity);
        return;
    }
    std::vector<std::string> parts;
    const std::string whole(text);
    for (size_t at = 0;;) {
        const size_t sep = whole.find("::", at);
        parts.push_back(whole.substr(at, sep == std::string::npos ? sep : sep - at));
        if (sep == std::string::npos) break;
        at = sep + 2;
    }
    std::vector<KdbEntity*> owners(parts.size(), nullptr);
    owners.back() = entity;
    KdbEntity* scope = kdbEntityParent(entity);
    // An enum parent is passed over once, so the part before the last one is matched against the
    // enum's own parent.
    if (scope && infoEntityIsKind(scope, "enum")) scope = kdbEntityParent(scope);
    for (size_t i = parts.size() - 1; i-- > 0;) {
        while (scope && infoEntityIsKind(scope, "unnamed")) scope = kdbEntityParent(scope);
        if (scope && strICmp(kdbEntityName(scope), parts[i].c_str()) == 0) {
            owners[i] = scope;
            scope = kdbEntityParent(scope);
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) infoTokenAdd(field, InfoTokenText, "::", nullptr);
        infoTokenAdd(field, owners[i] ? InfoTokenEntity : InfoTokenText, parts[i].c_str(),
                     owners[i]);
    }
}

// Cuts at the first '=' and trims trailing spaces and tabs: "int x = 5" gives "int x". If only
// blanks are left, at most the first character is kept, so " = 1" gives " ".
std::string infoTypeTextCut(const char* text) {
    if (!text) return {};
    std::string cut(text);
    const size_t equals = cut.find('=');
    if (equals != std::string::npos) cut.resize(equals);
    size_t keep = cut.find_last_not_of(" \t");
    cut.resize(keep == std::string::npos ? std::min<size_t>(cut.size(), 1) : keep + 1);
    return cut;
}

// --- Printing

void infoWalkFields(InfoField** fields, int count, int depth, bool full, std::string* out) {
    for (int i = 0; i < count; ++i) {
        InfoField* field = fields[i];
        // Two spaces of indent per depth. Entity tokens print in brackets, as in "Calls [foo]". A
        // null out still walks tokens and children.
        if (out) out->append(static_cast<size_t>(depth) * 2, ' ');
        const char* text = nullptr;
        KdbEntity* entity = nullptr;
        while (infoTokenNext(field, &text, &entity)) {
            if (!out || !text || !*text) continue;
            if (entity) out->append("[").append(text).append("]");
            else out->append(text);
        }
        infoTokenSkip(field);  // back to the first token for the next reader
        if (out) out->push_back('\n');
        // Without full, the walk descends only into fields that have a section name.
        if (!full && !infoFieldSectionName(field)) continue;
        InfoField** children = nullptr;
        const int n = infoFieldChildren(field, &children);
        if (n) infoWalkFields(children, n, depth + 1, full, out);
    }
}

std::string infoViewText(InfoView* view, bool full) {
    std::string out;
    InfoField** sections = nullptr;
    // The top-level sections print at depth 0.
    const int n = infoViewSections(view, &sections);
    infoWalkFields(sections, n, 0, full, &out);
    return out;
}
