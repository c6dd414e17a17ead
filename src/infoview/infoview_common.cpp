#include "infoview/infoview_common.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kdb/kdb_entity.h"
#include "kdb/kdb_kind.h"
#include "kdb/kdb_metric.h"
#include "kdb/kdb_ref.h"
#include "util/mem.h"
#include "util/str.h"

namespace {

KdbReference** newRefArray(const std::vector<KdbReference*>& refs, const char* tag) {
    auto** array = static_cast<KdbReference**>(
        memAlloc(static_cast<int>(sizeof(KdbReference*) * (refs.size() + 1)), tag));
    std::copy(refs.begin(), refs.end(), array);
    array[refs.size()] = nullptr;
    return array;
}

// The kind list of a filter text: NULL admits every kind; a text that names
// no kind sets none.
KdbKindList* selection(const char* text, bool* none) {
    *none = false;
    return text ? kdbKindListSelection(text, none) : nullptr;
}

int compareInt(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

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
                if (c != '"' && c != '\'') continue;
                while (j < n && line[j] != c) j += line[j] == '\\' ? 2 : 1;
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
    InfoField* field = infoLabelField(parent, key, label, fetch);
    if (!infoFieldChildren(field, nullptr) && !keepEmpty) {
        infoFieldFree(field);
        return nullptr;
    }
    infoFieldsAdd(list, field);
    return field;
}

void infoLazySection(InfoField* parent, Ls** list, const char* key, InfoTokenBuild build) {
    infoFieldsAdd(list, infoFieldLazy(key, parent, build));
}

// --- Reference lists

int infoRefCount(KdbReference** refs) {
    int n = 0;
    if (refs)
        while (refs[n]) ++n;
    return n;
}

KdbReference** infoFilterRefs(KdbReference** refs, const char* refKinds, const char* entityKinds,
                              int unique) {
    bool noRefKind = false, noEntityKind = false;
    KdbKindList* refList = selection(refKinds, &noRefKind);
    KdbKindList* entityList = selection(entityKinds, &noEntityKind);
    KdbReference** out = nullptr;
    if (noRefKind || noEntityKind) {
        kdbKindListFree(refList);
        kdbKindListFree(entityList);
        return newRefArray({}, "infoFilterRefs");
    }
    kdbListReferenceFilter(refs, refList, entityList, unique, &out, nullptr);
    return out;
}

KdbReference** infoRefsJoin(KdbReference** refs, KdbReference** more) {
    if (!refs) return more;
    kdbListReferenceAppend(&refs, more, 1);
    return refs;
}

KdbReference** infoRefsKeep(KdbReference** refs, bool (*keep)(KdbReference* ref, void* data),
                            void* data) {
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
        return strCmp(name, "Define") == 0 ? 0 : strCmp(name, "Declare") == 0 ? 1 : 2;
    };
    const char* na = kdbKindName(a);
    const char* nb = kdbKindName(b);
    int c = compareInt(rank(na), rank(nb));
    return c ? c : strICmp(na, nb);
}

void infoSortRefs(InfoField* field, KdbReference** refs) {
    const int sort = infoOptionSort(field);
    const int n = infoRefCount(refs);
    if (sort == INFO_SORT_NONE || n < 2) return;
    const bool fullname = sort == INFO_SORT_NAME && infoOptionFullname(field);
    auto name = [fullname](KdbEntity* e) {
        return fullname ? kdbEntityLongname(e) : kdbEntityName(e);
    };
    auto less = [&](const KdbReference* a, const KdbReference* b) {
        int c = 0;
        switch (sort) {
            case INFO_SORT_NAME:
                c = strICmp(name(a->entity), name(b->entity));
                if (!c) c = compareFiles(a, b);
                if (!c) c = infoCompareRefKinds(a->kind, b->kind);
                break;
            case INFO_SORT_FILE:
                c = compareFiles(a, b);
                if (!c) c = strICmp(name(a->entity), name(b->entity));
                if (!c) c = infoCompareRefKinds(a->kind, b->kind);
                break;
            default:  // by reference kind
                c = infoCompareRefKinds(a->kind, b->kind);
                if (!c) c = compareFiles(a, b);
                if (!c) c = strICmp(name(a->entity), name(b->entity));
                break;
        }
        return c < 0;
    };
    std::stable_sort(refs, refs + n, less);
}

int infoIsRecursive(InfoField* entry, int virtualBit) {
    KdbEntity* entity = infoFieldEntity(entry, 0);
    if (!entity) return 0;
    for (InfoField* f = infoFieldParent(entry); f; f = infoFieldParent(f))
        if (infoFieldEntity(f, 0) == entity && !(infoFieldUserValue(f) & virtualBit)) return 1;
    return 0;
}

// --- Metrics

namespace {

bool applies(KdbEntity* entity, const InfoMetricRow& row, KdbMetric** metric) {
    *metric = kdbMetricLookup(row.name);
    return *metric && kdbMetricDefined(*metric, entity);
}

}  // namespace

void infoMetricsSection(InfoField* parent, Ls** list, const char* key, InfoFetch fetch,
                        const InfoMetricRow* rows, int count) {
    KdbEntity* entity = infoFieldEntity(parent, 1);
    bool found = false;
    KdbMetric* metric = nullptr;
    for (int i = 0; i < count && !found; ++i) found = applies(entity, rows[i], &metric);
    if (!found) return;
    InfoField* field = infoLabelField(parent, key, "Metrics", fetch);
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
    std::string text(value + std::strspn(value, " \t\r\n"));
    if (text.empty()) return;
    std::replace(text.begin(), text.end(), '\t', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (width > 4 && static_cast<size_t>(width) < text.size()) {
        text.resize(static_cast<size_t>(width));
        text.replace(static_cast<size_t>(width) - 4, 4, " ...");
    }
    std::map<std::string, KdbEntity*> names;
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, entity, &all);
    KdbReference** named = infoFilterRefs(all, refKinds, nullptr, 1);
    for (KdbReference** p = named; p && *p; ++p)
        if (const char* name = kdbEntityName((*p)->entity)) names.emplace(name, (*p)->entity);
    kdbListReferenceFree(named);

    InfoField* current = field;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        lineTokens(current, text.substr(at, end == std::string::npos ? end : end - at), names);
        infoFieldsAdd(list, current);
        if (end == std::string::npos) break;
        at = text.find_first_not_of(' ', end + 1);
        if (at == std::string::npos) at = text.size();
        current = infoField(infoFieldParent(field), nullptr, nullptr);
    }
}

void infoTokensFullname(InfoField* field, KdbEntity* entity, const char* text) {
    if (!text) return;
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
    if (scope && kdbEntityIsKind(scope, "enum")) scope = kdbEntityParent(scope);
    for (size_t i = parts.size() - 1; i-- > 0;) {
        while (scope && kdbEntityIsKind(scope, "unnamed")) scope = kdbEntityParent(scope);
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
        if (!full && !infoFieldSectionName(field)) continue;
        InfoField** children = nullptr;
        const int n = infoFieldChildren(field, &children);
        if (n) infoWalkFields(children, n, depth + 1, full, out);
    }
}

std::string infoViewText(InfoView* view, bool full) {
    std::string out;
    InfoField** sections = nullptr;
    const int n = infoViewSections(view, &sections);
    infoWalkFields(sections, n, 0, full, &out);
    return out;
}
