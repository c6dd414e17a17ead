#include "kdb/model/kdb_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/memory/mem.h"

namespace {

// The id ranges of the eight languages. Ids are stored in database files, so
// these are fixed; the language of an id follows from them alone.
struct LanguageRange {
  int language;
  int entityBase, entityCount;
  int referenceBase, referenceCount;
};

constexpr LanguageRange kRanges[] = {
    {KDB_LANG_ADA, 0x1000, 99, 0x2000, 130},
    {KDB_LANG_C, 0x100, 177, 0x200, 90},
    {KDB_LANG_CS, 0x100000, 262, 0x200000, 44},
    {KDB_LANG_FORTRAN, 0x400, 28, 0x800, 46},
    {KDB_LANG_JAVA, 0x4000, 100, 0x8000, 44},
    {KDB_LANG_JOVIAL, 0x10000, 63, 0x20000, 48},
    {KDB_LANG_PASCAL, 0x40000, 265, 0x80000, 66},
    {KDB_LANG_PLM, 0x400000, 43, 0x800000, 30},
};

constexpr int kIntSize = static_cast<int>(sizeof(int));

// The ranges of kRanges start at the powers of two from 0x100 to 0x800000
// and hold fewer than 512 ids each: an id's dense place (in the slot table
// and in the bit tables of kind lists) is its range's number and its offset
// in the range; -1 for an id outside them.
constexpr int kRangeSlots = 512;
constexpr int kDenseIds = 16 * kRangeSlots;

int denseIndex(int id) { return kdb_kDenseIndex(id); }
static_assert(kdb_kDenseIndex(0x800000 + kRangeSlots - 1) == kDenseIds - 1,
              "dense places and slot count agree");

// Ids above this belong to no reference table.
constexpr int kLastReferenceId = 0x800020;

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A word of a long name or filter alternative; a NULL word (see parseAnd) is
// kept apart from the empty word.
struct Word {
  bool null = false;
  std::string text;
};

using IdSet = std::vector<int>;  // sorted, unique

struct KindState {
  const KdbLanguageProfile* profiles = nullptr;
  int profileCount = 0;
  bool started = false;
  bool tablesBuilt = false;  // every table defined: parsed lists may be cached
  std::vector<KdbKindBlock*> blocks;
  // Word (lower case) to the kinds whose long name holds it, in definition
  // order. Comparing lower-cased keys makes lookup ignore case.
  std::unordered_map<std::string, std::vector<KdbKind*>> words;
  // Filter text (exact) to its parsed list; the cache holds one reference.
  // Looked up by the caller's text as it is, without a copy.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, KdbKindList*, TextHash, std::equal_to<>> cache;
  int entityDefinitions = 0;
  int referenceDefinitions = 0;
};

// The slot of each id with a dense place, from the first block holding it:
// lookups by id are asked millions of times per report run. Zero before any
// block is made, so usable during static initialisation.
std::array<KdbKind*, kDenseIds> denseSlots{};

// Built once and kept for the life of the process (never destroyed, so the
// records it points to stay valid during exit).
KindState& state() {
  static KindState& s = *new KindState;
  return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Skips blanks and tabs; null when only blanks and tabs (or nothing) remain.
const char* skipBlanks(const char* p) {
  if (!p) return nullptr;
  while (isBlank(*p)) ++p;
  return *p ? p : nullptr;
}

// Splits one alternative into words, stopping at a comma or the end of the
// text. Returns the position reached: null at the end, else the comma.
//
// The null word matters: an alternative that holds only blanks (or nothing
// before the end) yields one null word and so selects every kind, while an
// alternative of one blank between commas yields one empty word, which no
// kind has.
const char* parseAnd(const char* p, std::vector<Word>& words) {
  while (p && *p != ',') {
    p = skipBlanks(p);
    if (!p) {
      words.push_back(Word{true, {}});
      break;
    }
    const char* sep = p;
    while (*sep && !isBlank(*sep) && *sep != ',') ++sep;
    words.push_back(Word{false, std::string(p, sep)});
    if (!*sep) {
      p = nullptr;
    } else {
      const char* q = sep;
      while (isBlank(*q)) ++q;
      p = *q ? q : nullptr;
    }
  }
  return p;
}

const std::vector<KdbKind*>* wordKinds(const std::string& word) {
  auto& words = state().words;
  auto it = words.find(lower(word));
  return it == words.end() ? nullptr : &it->second;
}

IdSet idsOf(const std::vector<KdbKind*>& kinds) {
  IdSet ids;
  ids.reserve(kinds.size());
  for (const KdbKind* k : kinds) ids.push_back(k->id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

IdSet allDefinedIds() {
  IdSet ids;
  for (const KdbKindBlock* b : state().blocks)
    for (int i = 0; i <= b->last - b->first; ++i)
      if (b->kinds[i].id) ids.push_back(b->kinds[i].id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// The kinds one alternative selects, or false when it selects none.
bool matchAlternative(const std::vector<Word>& words, IdSet& current) {
  bool haveSet = false;
  for (const Word& w : words) {
    if (w.null || (!w.text.empty() && w.text[0] == '~')) continue;
    const std::vector<KdbKind*>* kinds = wordKinds(w.text);
    if (!kinds) return false;  // an unknown word empties the alternative
    IdSet ids = idsOf(*kinds);
    if (haveSet) {
      IdSet both;
      std::set_intersection(current.begin(), current.end(), ids.begin(), ids.end(),
                            std::back_inserter(both));
      current.swap(both);
    } else {
      current.swap(ids);
      haveSet = true;
    }
  }
  if (!haveSet) {
    if (words.empty()) return false;
    current = allDefinedIds();  // only excluding words: start from every kind
  }
  for (const Word& w : words) {
    if (w.null || w.text.empty() || w.text[0] != '~') continue;
    const std::vector<KdbKind*>* kinds = wordKinds(w.text.substr(1));
    if (!kinds) continue;
    IdSet drop = idsOf(*kinds);
    IdSet kept;
    std::set_difference(current.begin(), current.end(), drop.begin(), drop.end(),
                        std::back_inserter(kept));
    current.swap(kept);
  }
  return true;
}

KdbKindList* parse(const char* text) {
  kdb_kInit();
  KindState& s = state();
  auto found = s.cache.find(std::string_view(text));
  if (found != s.cache.end()) return kdbKindListCopy(found->second);

  IdSet result;
  const char* p = text;
  while (true) {
    std::vector<Word> words;
    p = parseAnd(p, words);
    IdSet current;
    if (matchAlternative(words, current)) {
      IdSet merged;
      std::set_union(result.begin(), result.end(), current.begin(), current.end(),
                     std::back_inserter(merged));
      result.swap(merged);
    }
    if (!p) break;
    ++p;  // past the comma
  }
  KdbKindList* list = nullptr;
  for (int id : result) kdbKindList(id, &list);
  if (!s.tablesBuilt) return list;  // asked while the tables are being built
  s.cache.emplace(text, list);
  return kdbKindListCopy(list);
}

KdbKind* definedKind(int id) {
  KdbKind* k = kdb_kLookup(id);
  return k && k->id ? k : nullptr;
}

const KdbLanguageProfile* profileOf(int id) {
  int language = kdbKindLanguage(id);
  if (!language) return nullptr;
  const KindState& s = state();
  for (int i = 0; i < s.profileCount; ++i)
    if (s.profiles[i].language == language) return &s.profiles[i];
  return nullptr;
}

int hasFlag(const KdbKind* k, int flag) { return k && (k->flags & flag) ? 1 : 0; }

int listIds(int blockClass, int counter, int** out) {
  int* ids = static_cast<int*>(memAlloc(kIntSize * (counter + 1), "kdb_kList"));
  int n = 0;
  for (const KdbKindBlock* b : state().blocks) {
    if (b->blockClass != blockClass) continue;
    for (int i = 0; i <= b->last - b->first && n < counter; ++i)
      if (b->kinds[i].id) ids[n++] = b->kinds[i].id;
  }
  *out = ids;
  return n;
}

}  // namespace

void kdb_kProfilesSet(const KdbLanguageProfile* profiles, int count) {
  state().profiles = profiles;
  state().profileCount = count;
}

const KdbLanguageProfile* kdb_kProfiles(int* count) {
  if (count) *count = state().profileCount;
  return state().profiles;
}

void kdb_kInit() {
  KindState& s = state();
  if (s.started) return;
  s.started = true;
  if (!s.profiles) {
    std::fprintf(stderr, "kind tables: no language profiles installed\n");
    std::abort();
  }
  // The ids of the tables are stored in database files: a table that does not
  // define exactly its declared number of kinds would give stored ids other
  // meanings, so it stops the program before any database is read.
  for (int i = 0; i < s.profileCount; ++i) {
    const KdbLanguageProfile& p = s.profiles[i];
    int before = s.entityDefinitions + s.referenceDefinitions;
    if (p.kindsInit) p.kindsInit();
    int made = s.entityDefinitions + s.referenceDefinitions - before;
    if (made != p.entityCount + p.referenceCount) {
      std::fprintf(stderr, "kind table of %s defines %d kinds, declared %d\n", p.name, made,
                   p.entityCount + p.referenceCount);
      std::abort();
    }
  }
  s.tablesBuilt = true;
  for (int i = 0; i < s.profileCount; ++i)
    if (s.profiles[i].kindListsInit) s.profiles[i].kindListsInit();
}

KdbKindBlock* kdb_kInitBlock(int blockClass, int first, int last) {
  auto* b = static_cast<KdbKindBlock*>(memCalloc(sizeof(KdbKindBlock), "kdb_kInitBlock"));
  b->blockClass = blockClass;
  b->first = first;
  b->last = last;
  b->kinds = static_cast<KdbKind*>(
      memCalloc(static_cast<int>(sizeof(KdbKind)) * (last - first + 1), "kdb_kInitBlock"));
  state().blocks.push_back(b);
  for (int id = first; id <= last; ++id) {
    const int at = denseIndex(id);
    if (at >= 0 && !denseSlots[at]) denseSlots[at] = &b->kinds[id - first];
  }
  return b;
}

int kdb_kDefineEntity(KdbKindBlock*, int id, int category, const char* longName,
                      const char* shortName, int flags, KdbMetricClass* metricClass) {
  KdbKind* k = kdb_kLookup(id);
  if (!k) return 0;
  k->id = id;
  k->kindClass = 1;
  k->longName = longName;
  k->shortName = shortName;
  k->inverse = 0;
  k->relation = 0;
  k->category = category;
  k->flags = flags;
  k->metricClass = metricClass;
  ++state().entityDefinitions;
  kdb_kInitName(k);
  return 1;
}

namespace {
int defineOneReference(int id, const char* longName, const char* shortName, int relation,
                       int inverse) {
  KdbKind* k = kdb_kLookup(id);
  if (!k) return 0;
  *k = KdbKind{id, 2, longName, shortName, inverse, relation, 0, 0, nullptr};
  ++state().referenceDefinitions;
  kdb_kInitName(k);
  return 1;
}
}  // namespace

int kdb_kDefineReference(KdbKindBlock*, int id, const char* longName, const char* shortName,
                         int relation, int inverseId, const char* inverseLongName,
                         const char* inverseShortName, int inverseRelation) {
  if (!defineOneReference(id, longName, shortName, relation, inverseId)) return 0;
  defineOneReference(inverseId, inverseLongName, inverseShortName, inverseRelation, id);
  return 1;
}

void kdb_kInitName(KdbKind* kind) {
  if (!kind || !kind->longName) return;
  std::vector<Word> words;
  parseAnd(kind->longName, words);
  for (const Word& w : words)
    if (!w.null) state().words[lower(w.text)].push_back(kind);
}

KdbKind* kdb_kLookup(int id) {
  if (const int at = denseIndex(id); at >= 0) return denseSlots[at];
  for (KdbKindBlock* b : state().blocks)
    if (id >= b->first && id <= b->last) return &b->kinds[id - b->first];
  return nullptr;
}

const char* kdbKindLongname(int id) {
  const KdbKind* k = definedKind(id);
  return k ? k->longName : nullptr;
}

const char* kdbKindName(int id) {
  const KdbKind* k = definedKind(id);
  return k ? k->shortName : nullptr;
}

int kdbKindInverse(int id) {
  const KdbKind* k = definedKind(id);
  return k ? k->inverse : 0;
}

int kdb_kRelation(int id) {
  const KdbKind* k = definedKind(id);
  return k ? k->relation : 0;
}

int kdbKindCategory(int id) { return kdb_kCategory(definedKind(id)); }

int kdb_kCategory(const KdbKind* kind) { return kind ? kind->category : 0; }

int kdb_kMetricClass(int id, KdbMetricClass** metricClass) {
  const KdbKind* k = definedKind(id);
  KdbMetricClass* c = k && k->kindClass == 1 ? k->metricClass : nullptr;
  if (metricClass) *metricClass = c;
  return c ? 1 : 0;
}

int kdb_kIsEntity(int id) {
  const KdbKind* k = definedKind(id);
  return k && k->kindClass == 1 ? 1 : 0;
}

int kdb_kIsReference(int id) {
  const KdbKind* k = definedKind(id);
  return k && k->kindClass == 2 ? 1 : 0;
}

int kdb_kIsGlobal(int id) { return hasFlag(definedKind(id), KIND_GLOBAL); }
int kdb_kIsGlobalRecord(const KdbKind* kind) { return hasFlag(kind, KIND_GLOBAL); }
int kdb_kIsExternal(int id) { return hasFlag(definedKind(id), KIND_EXTERNAL); }
int kdb_kIsExternalRecord(const KdbKind* kind) { return hasFlag(kind, KIND_EXTERNAL); }
int kdb_kIsFile(int id) { return hasFlag(definedKind(id), KIND_FILE); }
int kdb_kIsFileRecord(const KdbKind* kind) { return hasFlag(kind, KIND_FILE); }
int kdb_kIsMember(int id) { return hasFlag(definedKind(id), KIND_MEMBER); }
int kdb_kIsMemberRecord(const KdbKind* kind) { return hasFlag(kind, KIND_MEMBER); }
int kdb_kIsNameIndexed(int id) { return hasFlag(definedKind(id), KIND_NAMEINDEXED); }
int kdb_kIsUnknown(int id) { return hasFlag(definedKind(id), KIND_UNKNOWN); }
int kdb_kIsUnknownRecord(const KdbKind* kind) { return hasFlag(kind, KIND_UNKNOWN); }
int kdb_kIsUnresolved(int id) { return hasFlag(definedKind(id), KIND_UNRESOLVED); }
int kdb_kIsUnresolvedRecord(const KdbKind* kind) { return hasFlag(kind, KIND_UNRESOLVED); }
int kdbKindIsFile(int id) { return kdb_kIsFile(id); }
int kdbKindIsUnknown(int id) { return kdb_kIsUnknown(id); }
int kdbKindIsUnresolved(int id) { return kdb_kIsUnresolved(id); }

int kdbKindLanguage(int id) {
  for (const LanguageRange& r : kRanges) {
    if (id > r.entityBase && id <= r.entityBase + r.entityCount) return r.language;
    if (id > r.referenceBase && id <= r.referenceBase + r.referenceCount) return r.language;
  }
  return 0;
}

int kdb_kEntityCount() { return state().entityDefinitions; }
int kdb_kReferenceCount() { return state().referenceDefinitions; }

int kdb_kListEntity(int** ids) { return listIds(0, state().entityDefinitions, ids); }
int kdb_kListReference(int** ids) { return listIds(1, state().referenceDefinitions, ids); }

int kdb_kIsSubprogram(int kind) {
  const KdbLanguageProfile* p = profileOf(kind);
  return p && p->isSubprogram ? p->isSubprogram(kind) : 0;
}

int kdb_kIsDeclarein(int entityKind, int refKind) {
  const KdbLanguageProfile* p = profileOf(refKind);
  return p && p->isDeclarein ? p->isDeclarein(entityKind, refKind) : 0;
}

int kdb_kIsDefinein(int entityKind, int refKind) {
  const KdbLanguageProfile* p = profileOf(refKind);
  return p && p->isDefinein ? p->isDefinein(entityKind, refKind) : 0;
}

int kdb_kLinksLexeme(int refKind, int includeInactive) {
  if (refKind > kLastReferenceId) return 0;
  const KdbLanguageProfile* p = profileOf(refKind);
  return p && p->linksLexeme ? p->linksLexeme(refKind, includeInactive) : 0;
}

KdbKindList* kdbKindListParse(const char* text) { return text ? parse(text) : nullptr; }

KdbKindList* kdbKindListSelection(const char* text, bool* none) {
  KdbKindList* list = kdbKindListParse(text);
  if (none) *none = text && !list;
  return list;
}

namespace {

// Lists shorter than this are searched; longer ones get a bit table.
constexpr int kPresentTableMin = 3;

constexpr bool rangesFitDenseIndex() {
  for (const LanguageRange& r : kRanges) {
    for (int base : {r.entityBase, r.referenceBase}) {
      if (base < 0x100 || base > 0x800000 || (base & (base - 1)) != 0) return false;
    }
    if (r.entityCount > kRangeSlots || r.referenceCount > kRangeSlots) return false;
  }
  return true;
}
static_assert(rangesFitDenseIndex(), "kind id ranges must start at powers of two and hold at most 512 ids");

void dropPresentTable(KdbKindList* list) {
  memFree(list->present, "kdbKindList");
  list->present = nullptr;
}

}  // namespace

void kdbKindList(int id, KdbKindList** list) {
  if (!list) return;
  KdbKindList* l = *list;
  if (!l) {
    l = static_cast<KdbKindList*>(memCalloc(sizeof(KdbKindList), "kdbKindList"));
    l->refs = 1;
  } else if (l->refs > 1) {
    // Copy on write: the caller's reference moves to a private copy, so the
    // other holders (the cache among them) keep their contents.
    auto* copy = static_cast<KdbKindList*>(memCalloc(sizeof(KdbKindList), "kdbKindList"));
    copy->refs = 1;
    copy->count = l->count;
    copy->capacity = l->count + 1;
    copy->ids = static_cast<int*>(memAlloc(kIntSize * copy->capacity, "kdbKindList"));
    if (l->count) std::memcpy(copy->ids, l->ids, sizeof(int) * l->count);
    --l->refs;
    l = copy;
  }
  if (l->count == l->capacity) {
    l->capacity = l->capacity ? l->capacity * 2 : 8;
    l->ids = static_cast<int*>(memRealloc(l->ids, kIntSize * l->capacity, "kdbKindList"));
  }
  // The ids stay ascending: membership is a binary search (or the table,
  // made again when next asked).
  dropPresentTable(l);
  int* end = l->ids + l->count;
  int* at = std::upper_bound(l->ids, end, id);
  std::copy_backward(at, end, end + 1);
  *at = id;
  ++l->count;
  *list = l;
}

KdbKindList* kdbKindListCopy(KdbKindList* list) {
  if (list) ++list->refs;
  return list;
}

void kdbKindListFree(KdbKindList* list) {
  if (!list || --list->refs > 0) return;
  dropPresentTable(list);
  memFree(list->ids, "kdbKindListFree");
  memFree(list, "kdbKindListFree");
}

int kdb_kListContainsSearch(int id, const KdbKindList* list) {
  if (!list) return 1;
  if (!list->present && list->count >= kPresentTableMin) {
    // Lists are asked about many times (every reference a report walks):
    // the first question makes the table. A list is only ever created
    // writable, so the table may be added to it here.
    KdbKindList* l = const_cast<KdbKindList*>(list);
    l->present = static_cast<unsigned char*>(memCalloc(kDenseIds / 8, "kdbKindListContains"));
    for (int i = 0; i < l->count; ++i) {
      const int at = denseIndex(l->ids[i]);
      if (at >= 0) l->present[at / 8] = static_cast<unsigned char>(l->present[at / 8] | (1u << (at % 8)));
    }
  }
  if (list->present) {
    const int at = denseIndex(id);
    if (at >= 0) return (list->present[at / 8] >> (at % 8)) & 1;
  }
  return std::binary_search(list->ids, list->ids + list->count, id) ? 1 : 0;
}

int kdbKindListsIntersect(const KdbKindList* a, const KdbKindList* b) {
  if (!a || !b) return 1;
  for (int i = 0; i < a->count; ++i)
    if (kdbKindListContains(a->ids[i], b)) return 1;
  return 0;
}

int kdbIsKind(int id, const char* text) {
  // A filter parsed before is asked in place: no copy of its list.
  if (text && state().tablesBuilt) {
    // Callers ask with the same few filter texts over and over, most from
    // literals: a small table by the text's address answers those after one
    // comparison of the text, without hashing it. Cached lists live as long
    // as the process, so a remembered one stays valid.
    struct Recent {
      const char* address = nullptr;
      std::string text;
      const KdbKindList* list = nullptr;
    };
    static std::array<Recent, 64> recent;
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(text) >> 3) % recent.size()];
    if (slot.address == text && std::strcmp(slot.text.c_str(), text) == 0)
      return slot.list ? kdbKindListContains(id, slot.list) : 0;
    const KindState& s = state();
    auto found = s.cache.find(std::string_view(text));
    if (found != s.cache.end()) {
      slot.address = text;
      slot.text = text;
      slot.list = found->second;
      return found->second ? kdbKindListContains(id, found->second) : 0;
    }
  }
  KdbKindList* list = kdbKindListParse(text);
  if (!list) return 0;
  int in = kdbKindListContains(id, list);
  kdbKindListFree(list);
  return in;
}
