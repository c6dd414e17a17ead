// Kinds, kind lists and kind-filter texts.
//
// Every entity and reference carries a kind id that stands for a row of a
// per-language kind table. The tables are held here in blocks of slots, one
// entity block and one reference block per language, registered by the
// language profiles at start-up. The kind-filter text ("c function ~asm,
// c macro functional") names a set of kinds: commas separate alternatives,
// every word of an alternative must occur as a whole word (case ignored) in
// the kind's long name, a word with a leading '~' excludes. Texts are parsed
// once into reference-counted kind lists and cached by text.
#pragma once

struct KdbMetricClass;

// Language bits (KdbLanguage).
enum KdbLanguage {
  KDB_LANG_ADA = 1,
  KDB_LANG_C = 2,
  KDB_LANG_CS = 4,
  KDB_LANG_FORTRAN = 8,
  KDB_LANG_JAVA = 16,
  KDB_LANG_JOVIAL = 32,
  KDB_LANG_PASCAL = 64,
  KDB_LANG_PLM = 128,
};

// Entity kind flags (KindFlags).
enum KindFlags {
  KIND_GLOBAL = 0x01,
  KIND_EXTERNAL = 0x02,
  KIND_FILE = 0x04,
  KIND_MEMBER = 0x08,
  KIND_NAMEINDEXED = 0x10,
  KIND_UNKNOWN = 0x20,
  KIND_UNRESOLVED = 0x40,
};

// Relation-class bits of reference kinds (RefKindClass): the bit that stands
// for the kind in an entity's reference summary word.
enum RefKindClass {
  REF_BASE = 1,
  REF_CALL = 2,
  REF_CALLBY = 4,
  REF_DECLARE = 8,
  REF_DECLAREIN = 16,
  REF_DEFINE = 32,
  REF_DEFINEIN = 64,
  REF_DERIVE = 128,
  REF_INACTIVE_CALL = 256,
  REF_INACTIVE_CALLBY = 512,
  REF_INCLUDE = 1024,
  REF_INCLUDEBY = 2048,
  REF_TYPED = 4096,
  REF_TYPEDBY = 8192,
  REF_USE = 0x4000,
  REF_USEBY = 0x8000,
  REF_USE_PTR = 0x10000,
  REF_USEBY_PTR = 0x20000,
};

// One slot of a kind block; zero-filled until defined.
struct KdbKind {
  int id;                       // 0 in an undefined slot
  int kindClass;                // 1 entity kind, 2 reference kind, 0 undefined
  const char* longName;         // not copied: the tables' literals
  const char* shortName;        // not copied
  int inverse;                  // reference kinds: the opposite direction
  int relation;                 // reference kinds: RefKindClass bits
  int category;                 // entity kinds: language-assigned code
  int flags;                    // entity kinds: KindFlags
  KdbMetricClass* metricClass;  // entity kinds: stored metrics, or null
};

// A block of consecutive kind slots: first..last inclusive.
struct KdbKindBlock {
  int blockClass;  // 0 entity kinds, 1 reference kinds
  int first;
  int last;
  KdbKind* kinds;  // last - first + 1 records
};

// A reference-counted list of kind ids, ascending. A null list stands for
// all kinds in the membership tests.
struct KdbKindList {
  int refs;
  int count;
  int* ids;
  int capacity;
  // Membership by bit table over the kind id ranges of the languages, made
  // on the first question about a longer list and dropped whenever the ids
  // change.
  unsigned char* present;
};

// What the kind engine needs of one language profile: its declared table
// sizes, its table set-up and its answers to the questions that are routed
// by the language of a kind. Optional entries may be null.
struct KdbLanguageProfile {
  const char* name;
  int language;        // KdbLanguage bit
  int entityCount;     // declared number of entity-kind definitions
  int referenceCount;  // declared number of reference-kind definitions
  void (*kindsInit)();
  void (*kindListsInit)();  // run after every table is built
  void (*metricsInit)();    // metric classes and definitions of the language
  int (*isSubprogram)(int kind);
  int (*linksLexeme)(int refKind, int includeInactive);
  int (*isDeclarein)(int entityKind, int refKind);
  int (*isDefinein)(int entityKind, int refKind);
};

// Installs the language profiles, in start-up order. The language library
// does this (langInstall) before the database is first used; the kind tables
// are then built at the first use. The array must outlive the process.
void kdb_kProfilesSet(const KdbLanguageProfile* profiles, int count);
const KdbLanguageProfile* kdb_kProfiles(int* count);

// Start-up and definition.
void kdb_kInit();
KdbKindBlock* kdb_kInitBlock(int blockClass, int first, int last);
int kdb_kDefineEntity(KdbKindBlock* block, int id, int category, const char* longName,
                      const char* shortName, int flags, KdbMetricClass* metricClass);
int kdb_kDefineReference(KdbKindBlock* block, int id, const char* longName, const char* shortName,
                         int relation, int inverseId, const char* inverseLongName,
                         const char* inverseShortName, int inverseRelation);
void kdb_kInitName(KdbKind* kind);

// Lookups by id.
KdbKind* kdb_kLookup(int id);
const char* kdbKindLongname(int id);
const char* kdbKindName(int id);
int kdbKindInverse(int id);
int kdb_kRelation(int id);
int kdbKindCategory(int id);
int kdb_kCategory(const KdbKind* kind);
int kdb_kMetricClass(int id, KdbMetricClass** metricClass);
int kdb_kIsEntity(int id);
int kdb_kIsReference(int id);

int kdb_kIsGlobal(int id);
int kdb_kIsGlobalRecord(const KdbKind* kind);
int kdb_kIsExternal(int id);
int kdb_kIsExternalRecord(const KdbKind* kind);
int kdb_kIsFile(int id);
int kdb_kIsFileRecord(const KdbKind* kind);
int kdb_kIsMember(int id);
int kdb_kIsMemberRecord(const KdbKind* kind);
int kdb_kIsNameIndexed(int id);
int kdb_kIsUnknown(int id);
int kdb_kIsUnknownRecord(const KdbKind* kind);
int kdb_kIsUnresolved(int id);
int kdb_kIsUnresolvedRecord(const KdbKind* kind);
int kdbKindIsFile(int id);
int kdbKindIsUnknown(int id);
int kdbKindIsUnresolved(int id);

int kdbKindLanguage(int id);
int kdb_kEntityCount();
int kdb_kReferenceCount();
int kdb_kListEntity(int** ids);
int kdb_kListReference(int** ids);

// Language dispatch.
int kdb_kIsSubprogram(int kind);
int kdb_kIsDeclarein(int entityKind, int refKind);
int kdb_kIsDefinein(int entityKind, int refKind);
int kdb_kLinksLexeme(int refKind, int includeInactive);

// Kind lists and filter texts.
KdbKindList* kdbKindListParse(const char* text);
// A kind text that selects: a null text gives null and no restriction; a text
// that names no kind gives null with *none set, since it selects nothing
// (not everything, as a missing list would).
KdbKindList* kdbKindListSelection(const char* text, bool* none);
// Adds the id in its ascending place (copy on write when the list is shared).
void kdbKindList(int id, KdbKindList** list);
KdbKindList* kdbKindListCopy(KdbKindList* list);
void kdbKindListFree(KdbKindList* list);

// An id's place in the bit tables of kind lists: the language ranges start at
// the powers of two from 0x100 to 0x800000 and hold at most 512 ids each, so
// the place is the range's number and the offset in it; -1 for an id outside
// them.
constexpr int kdb_kDenseIndex(int id) {
  constexpr int kRangeSlots = 512;
  if (id < 0x100 || id >= 0x1000000) return -1;
  const int top = 31 - __builtin_clz(static_cast<unsigned>(id));
  const int offset = id - (1 << top);
  return offset < kRangeSlots ? (top - 8) * kRangeSlots + offset : -1;
}
// Membership without the bit table: makes the table for a longer list, else
// searches the ids.
int kdb_kListContainsSearch(int id, const KdbKindList* list);
// Membership. Asked for every reference a report walks: a list that has its
// bit table is answered in place.
inline int kdbKindListContains(int id, const KdbKindList* list) {
  if (!list) return 1;
  if (list->present) {
    const int at = kdb_kDenseIndex(id);
    if (at >= 0) return (list->present[at / 8] >> (at % 8)) & 1;
  }
  return kdb_kListContainsSearch(id, list);
}
int kdbKindListsIntersect(const KdbKindList* a, const KdbKindList* b);
int kdbIsKind(int id, const char* text);
