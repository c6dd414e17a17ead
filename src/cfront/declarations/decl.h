// The declaration layer (module `decl`): the C/C++ analyzer's model of the
// program being read.
//
// The parser's and the preprocessor's events become files, scopes
// (contexts), entities and references here; when a translation unit ends
// every file of it is written into the analysis database. This header holds
// the records, their numbering, the module's global state, its set-up,
// reset, settings and debug traces. Lookup and creation are in
// decllookup.h, names and type texts in declname.h, declaration events in
// declctx.h, references and delayed checks in declref.h, files and
// translation units in declfile.h, and the database writing in declwrite.h.
//
// Records are allocated through the tagged allocator with the allocating
// function's name as tag. All state is global; one translation unit is
// processed at a time and the layer is not reentrant.
//
// Debug flags: decl:context, entity, file, handle, line, parent, ref, type,
// kdb.
#pragma once

#include <array>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cfront/declarations/declkinds.h"
#include "util/memory/mem.h"

class CGraph;
struct KdbWEntity;
struct MetValues;
struct MetScope;

// Entity flags.
enum CDeclFlags : unsigned {
  DFLAG_UNRESOLVED = 0x1,
  DFLAG_MEMBER = 0x2,
  DFLAG_ACCESS = 0xC,
  DFLAG_PRIVATE = 0x4,
  DFLAG_PROTECTED = 0x8,
  DFLAG_PUBLIC = 0xC,
  DFLAG_CONST = 0x10,
  DFLAG_PURE = 0x20,
  DFLAG_ABSTRACT = 0x40,
  DFLAG_UNKNOWN = 0x100,
  DFLAG_CONSTRUCTOR = 0x200,
  DFLAG_DESTRUCTOR = 0x400,
  DFLAG_IMPLICIT = 0x800,
  DFLAG_VIRTUAL = 0x1000,
  DFLAG_UNNAMED_NAMESPACE = 0x2000,
  DFLAG_NO_SIGNATURE = 0x4000,
  DFLAG_INTERRUPT = 0x8000,
  DFLAG_EXPLICIT = 0x10000,
  DFLAG_EXCEPTION_SPEC = 0x20000,
};

enum CDeclContextType : int {
  DCTX_CLASS = 0,
  DCTX_ENUM = 1,
  DCTX_FILE = 2,
  DCTX_FUNCTION = 3,
  DCTX_LOCAL = 4,
  DCTX_NAMESPACE = 5,
};

struct CDeclEntity;
struct CDeclFile;
class DeclNameTable;

using DeclEntities = std::vector<CDeclEntity*>;
// Entities already searched by one lookup (cuts cycles through bases and
// using-directives); also holds the address of a searched table. A lookup
// visits a handful of scopes, so a short list searched in order is cheaper
// than a tree; a long walk switches to a hash set.
class DeclVisited {
 public:
  size_t count(const void* p) const {
    if (!many_.empty()) return many_.count(p);
    for (size_t i = 0; i < size_; ++i)
      if (few_[i] == p) return 1;
    return 0;
  }
  void insert(const void* p) {
    if (!many_.empty()) {
      many_.insert(p);
      return;
    }
    if (count(p)) return;
    if (size_ < few_.size()) {
      few_[size_++] = p;
      return;
    }
    many_.insert(few_.begin(), few_.end());
    many_.insert(p);
  }

 private:
  std::array<const void*, 16> few_{};
  size_t size_ = 0;
  std::unordered_set<const void*> many_;
};

// One recorded macro expansion; the text is normalised on construction.
class DeclMacroExpansion {
 public:
  DeclMacroExpansion(const char* name, const char* text, int line, int column);
  ~DeclMacroExpansion();
  DeclMacroExpansion(const DeclMacroExpansion&) = delete;
  DeclMacroExpansion& operator=(const DeclMacroExpansion&) = delete;

  char* name;
  char* text;
  int line;
  int column;
};

struct CDeclRef {
  int kind;
  CDeclEntity* from;
  CDeclEntity* to;
  int line;
  int column;
};

struct CDeclDelay {
  int entityKind;
  int refKind;
  char* name;
  char* parameterText;
  char* typeText;
  int line;
  int column;
  CDeclFile* file;
  int define;
  int path;
  int create;
  int inactive;
};

struct CDeclInactive {
  int first;
  int last;
};

struct CDeclFile {
  int isHeader = 0;
  int isCpp = 0;
  char* path = nullptr;
  char* library = nullptr;
  int write = 0;
  int unitNumber = 0;
  int cached = 0;
  int lineCount = 0;
  CDeclEntity* fileEntity = nullptr;
  CDeclFile* includer = nullptr;
  std::vector<CDeclFile*> includedFiles;
  std::vector<CDeclDelay*> delays;          // oldest first
  std::vector<CDeclInactive> inactiveRanges;  // oldest first
  std::vector<CDeclRef*> references;        // oldest first
  std::vector<DeclMacroExpansion*> macroExpansions;
  DeclEntities fileImplicitCalls;
  std::set<std::string> interruptNames;
};

struct CDeclContext {
  int type = 0;
  CDeclEntity* entity = nullptr;
  CDeclEntity* lastEnumerator = nullptr;
  CDeclFile* file = nullptr;
  int access = 0;
  CDeclContext* outer = nullptr;
  DeclNameTable* localNames = nullptr;
  DeclEntities localUsings;
  int inUnnamedNamespace = 0;
  DeclEntities exitCalls;
};

struct CDeclEntity {
  int inMainFile = 0;
  unsigned long id = 0;
  CDeclFile* headerFile = nullptr;
  int kind = 0;
  unsigned flags = 0;
  CDeclEntity* parent = nullptr;
  CDeclEntity* link = nullptr;
  CDeclEntity* type = nullptr;
  DeclEntities bases;
  DeclEntities usings;
  std::set<const CDeclEntity*>* initialized = nullptr;
  char* name = nullptr;
  char* longname = nullptr;
  char* typeText = nullptr;
  char* uniquePart = nullptr;
  char* valueText = nullptr;
  char* parameterText = nullptr;
  MetValues* metrics = nullptr;
  CGraph* cgraph = nullptr;
  DeclNameTable* members = nullptr;
  KdbWEntity* dbHandle = nullptr;
  int persistent = 0;
  int bodyLine = 0;
  DeclEntities parameterList;
  int pointerForm = 0;
  int unnamedCounter = 1;
  std::set<std::string>* allowedExceptions = nullptr;
  std::set<std::string>* thrownExceptions = nullptr;
  int keepMark = 0;  // decl_entityKeep has recursed from this entity
};

// One node of a name-table ring. The table holds the newest node; iteration
// starts at its successor (the oldest).
struct CDeclEntityList {
  CDeclEntity* entity;
  CDeclEntityList* next;
};

// A name table: simple name (compared with case) to a ring of the entities
// of that name. Destroying the table frees the ring nodes, not the entities.
class DeclNameTable {
 public:
  DeclNameTable() = default;
  ~DeclNameTable();
  DeclNameTable(const DeclNameTable&) = delete;
  DeclNameTable& operator=(const DeclNameTable&) = delete;

  // The entities of a name, oldest first.
  DeclEntities Find(const char* name) const;
  // Calls visit(entity) for the entities of a name, oldest first, without
  // collecting them; the table must not change meanwhile.
  template <typename Visit>
  void Each(const char* name, Visit visit) const {
    if (!name) return;
    auto it = rings_.find(std::string_view(name));
    if (it == rings_.end()) return;
    const CDeclEntityList* first = it->second->next;
    const CDeclEntityList* p = first;
    do {
      visit(p->entity);
      p = p->next;
    } while (p != first);
  }
  // Adds an entity to the ring of its name (the ring rules of entity entry).
  void Add(const char* name, CDeclEntity* entity);
  // Every entity of every name, in name order, each ring oldest first.
  DeclEntities All() const;

 private:
  // Looked up by a name's text without making a string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, CDeclEntityList*, NameHash, std::equal_to<>> rings_;
};

// The suspended state of a function context.
struct CDeclScope {
  CDeclEntity* entity;
  CDeclFile* file;
  MetScope* metrics;
};

// The module's global state.
struct DeclGlobals {
  CDeclContext* context = nullptr;  // innermost
  std::vector<CDeclFile*> files;    // the file stack, innermost last
  int unitCounter = 0;
  unsigned long entityCounter = 0;
  DeclNameTable* globalNames = nullptr;
  std::map<std::string, CDeclFile*, bool (*)(const std::string&, const std::string&)> fileCache{
      [](const std::string& a, const std::string& b) {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
          const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
          const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
          if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
      }};
  std::vector<CDeclFile*> rereadFiles;  // earlier records of cached files read again
  DeclEntities mainRing;
  DeclEntities headerRing;
  DeclEntities keptRing;
  DeclEntities handles;
  std::vector<CDeclFile*> pending;
  std::vector<CDeclFile*> released;

  // Settings.
  int cacheInclude = 0;
  int commentAssociation = 0;
  int createSpecialMembers = 0;
  int localDefinitions = 1;
  int localReferences = 1;
  int parameterDefinitions = 1;
  int parameterReferences = 1;
  int saveDuplRefs = 0;

  // Debug flags.
  int traceContext = 0, traceEntity = 0, traceFile = 0, traceHandle = 0, traceLine = 0,
      traceParent = 0, traceRef = 0, traceType = 0, traceKdb = 0;
};

DeclGlobals& declGlobals();

// Tagged allocation of the layer's C++ records.
template <typename T, typename... Args>
T* declNew(const char* tag, Args&&... args) {
  return new (memAlloc(static_cast<int>(sizeof(T)), tag)) T(static_cast<Args&&>(args)...);
}
template <typename T>
void declDelete(T* record, const char* tag) {
  if (!record) return;
  record->~T();
  memFree(record, tag);
}

// Set-up, reset and settings.
void decl_init();
void decl_reset();
void decl_resetGlobals();
void decl_releaseFile(CDeclFile* file);
void decl_clearHandles(int clear);
void decl_setCacheInclude(int on);
void decl_setCommentAssociation(int value);
void decl_setCreateSpecialMembers(int on);
void decl_setStoreLocalObjectRefs(int on);
void decl_setStoreParameterRefs(int on);
void decl_setSaveDuplRefs(int on);

// Records.
void decl_entityFree(CDeclEntity* entity);
void decl_entityRingFree(DeclEntities& ring, int freeAll);
void decl_entityKeep(CDeclEntity* entity);
void decl_contextFree(CDeclContext* context);
void decl_fileFree(CDeclFile* file);
void decl_delayFree(CDeclDelay* delay);

// Kind classes.
int decl_kindIsClass(int kind);  // 1, 2, 15, 16, 18, 19
int decl_kindIsEnum(int kind);   // 3, 4
int decl_kindIsCStruct(int kind);  // 15, 16, 18, 19
int decl_kindIsTypedefLike(int kind);  // 2, 4, 16, 17, 19
// Class-like, or a Typedef whose type entity is class-like following typedefs.
int decl_entityIsClass(const CDeclEntity* entity);
int decl_kindIsBase(int refKind);  // the six base kinds 86-92 but 89

// Accessors for the parser.
const char* decl_entityName(const CDeclEntity* entity);
const char* decl_filePath(const CDeclFile* file);
CDeclFile* decl_fileTop();  // the innermost open file, or null

// Traces.
const char* decl_kindName(int kind);
const char* decl_flagsText(unsigned flags);
void decl_traceEntity(const CDeclEntity* entity);
void decl_traceRef(const CDeclRef* ref);
