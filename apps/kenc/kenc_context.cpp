// Entity contexts and the context command.
#include "kenc/kenc_context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/memory/mem.h"

namespace {

// A begin reference: its kind and its entity's kind match one row of the
// reference's language. Ada tries its rows in order, the first whose
// reference kind matches decides.
bool isBegin(KdbReference* reference) {
  const int kind = kdbReferenceKind(reference);
  const int entityKind = kdbEntityKind(kdbReferenceEntity(reference));
  auto row = [&](const char* refKinds, const char* entityKinds) {
    return kdbIsKind(kind, refKinds) && kdbIsKind(entityKind, entityKinds);
  };
  switch (kdbKindLanguage(kind)) {
    case KDB_LANG_ADA:
      // The body row is tried before the spec row, and both before the plain declare row. A
      // declare body whose entity is an entry gives false rather than falling through to the entry
      // row.
      if (kdbIsKind(kind, "ada declare body"))
        return row("ada declare body", "ada function,ada package,ada procedure,ada protected,ada task");
      if (kdbIsKind(kind, "ada declare spec")) return row("ada declare spec", "ada package,ada protected,ada task");
      return row("ada declare", "ada entry");
    case KDB_LANG_C:
      return row("c define", "c class ~unnamed,c struct ~unnamed,c union ~unnamed,c function,c enum ~unnamed");
    case KDB_LANG_CS:
      return row("c# define",
                 "c# class ~unnamed,c# struct ~unnamed,c# union ~unnamed,c# function,c# enum ~unnamed");
    case KDB_LANG_FORTRAN:
      return row("fortran define",
                 "fortran block data,fortran function,fortran main program,fortran module,fortran subroutine");
    case KDB_LANG_JAVA: return row("java define", "java type,java method");
    case KDB_LANG_JOVIAL: return row("jovial define", "jovial subroutine");
    case KDB_LANG_PASCAL: return row("pascal define", "pascal function,pascal procedure,pascal compunit");
    default: return false;  // PL/M has no begin references
  }
}

// An end reference is any reference whose kind matches its language's end filter. PL/M has an end
// filter even though it has no begin references; references in other languages are never ends.
bool isEnd(KdbReference* reference) {
  const int kind = kdbReferenceKind(reference);
  const char* filter = nullptr;
  switch (kdbKindLanguage(kind)) {
    case KDB_LANG_ADA: filter = "ada end"; break;
    case KDB_LANG_C: filter = "c end"; break;
    case KDB_LANG_CS: filter = "c# end"; break;
    case KDB_LANG_FORTRAN: filter = "fortran end"; break;
    case KDB_LANG_JAVA: filter = "java end"; break;
    case KDB_LANG_JOVIAL: filter = "jovial end"; break;
    case KDB_LANG_PASCAL: filter = "pascal end"; break;
    case KDB_LANG_PLM: filter = "plm end"; break;
    default: return false;
  }
  return kdbIsKind(kind, filter) != 0;
}

// Deleter, so that the copied references are destroyed with kdbReferenceDestroy when the vector
// holding them goes away.
struct ReferenceDestroy {
  void operator()(KdbReference* reference) const { kdbReferenceDestroy(reference); }
};
using OwnedReference = std::unique_ptr<KdbReference, ReferenceDestroy>;

// Copies of the begin and end references located in the file, by line and
// column; references at one place keep the order of the file's list.
std::vector<OwnedReference> boundaries(KdbEntity* file) {
  KdbReference** all = nullptr;
  int count = 0;
  // The file's list is read up to its null entry and then freed, so the kept entries must be
  // copies that outlive it.
  kdbListFileReference(file, &all, &count);
  std::vector<OwnedReference> out;
  for (int i = 0; all && all[i]; ++i)
    if (isBegin(all[i]) || isEnd(all[i])) out.emplace_back(kdbReferenceCopy(all[i]));
  kdbListReferenceFree(all);
  // Stable sort by line, then by column. A begin and an end at the same place stay in list order,
  // which decides whether a context closes before the next one opens.
  std::stable_sort(out.begin(), out.end(), [](const OwnedReference& a, const OwnedReference& b) {
    const int la = kdbReferenceLine(a.get()), lb = kdbReferenceLine(b.get());
    return la != lb ? la < lb : kdbReferenceColumn(a.get()) < kdbReferenceColumn(b.get());
  });
  return out;
}

// A null-terminated array of the contexts, which it takes over.
KdbContext** toList(const std::vector<KdbContext*>& contexts) {
  // Allocates one slot more than there are contexts, for the null terminator, so an empty vector
  // still gives a list holding only null. The allocation tag matches the one kdb_contextListFree
  // frees with.
  auto** list = static_cast<KdbContext**>(
      memAlloc(static_cast<int>((contexts.size() + 1) * sizeof(KdbContext*)), "kdb_contextList"));
  std::copy(contexts.begin(), contexts.end(), list);
  list[contexts.size()] = nullptr;
  return list;
}

// The context comes zeroed, so its end stays 0 and it has no children until they are set.
KdbContext* newContext(KdbEntity* entity, int line, int column) {
  KdbContext* context = kdb_contextAllocate();
  context->entity = entity;
  context->beginLine = line;
  context->beginColumn = column;
  return context;
}

// Grows the children array by one slot each time and keeps a null after the last child. Example:
// with childCount 0 it allocates 2 slots, one for the child and one for the null.
void addChild(KdbContext* parent, KdbContext* child) {
  parent->children = static_cast<KdbContext**>(memRealloc(
      parent->children, static_cast<int>((parent->childCount + 2) * sizeof(KdbContext*)), "kdb_contextAddChild"));
  parent->children[parent->childCount++] = child;
  parent->children[parent->childCount] = nullptr;
}

// Nests contexts as their begin and end references arrive: open is the innermost unclosed context,
// and outer holds those around it. An end reference closes open only when it names open's entity;
// any other end is ignored. Contexts still open at the end keep an end of 0 but stay in the
// result.
std::vector<KdbContext*> buildTree(const std::vector<OwnedReference>& refs) {
  std::vector<KdbContext*> top;
  std::vector<KdbContext*> outer;
  KdbContext* open = nullptr;
  for (const OwnedReference& r : refs) {
    KdbReference* ref = r.get();
    if (isBegin(ref)) {
      KdbContext* context = newContext(kdbReferenceEntity(ref), kdbReferenceLine(ref), kdbReferenceColumn(ref));
      if (open) {
        addChild(open, context);
        outer.push_back(open);
      } else {
        top.push_back(context);
      }
      open = context;
    } else if (open && kdbReferenceEntity(ref) == open->entity) {
      open->endLine = kdbReferenceLine(ref);
      open->endColumn = kdbReferenceColumn(ref);
      // Closing returns to the enclosing context, or to none at top level.
      open = outer.empty() ? nullptr : outer.back();
      if (!outer.empty()) outer.pop_back();
    }
  }
  return top;
}

// Splits nested contexts into consecutive stretches. Example: class A begins at (1,1) and ends at
// (10,1), and function f spans (3,5) to (5,2). The result is A (1,1)-(3,4), f (3,5)-(5,2), then A
// (5,3)-(10,1).
std::vector<KdbContext*> buildFlat(const std::vector<OwnedReference>& refs) {
  std::vector<KdbContext*> out;
  std::vector<KdbContext*> stack;
  for (const OwnedReference& r : refs) {
    KdbReference* ref = r.get();
    const int line = kdbReferenceLine(ref), column = kdbReferenceColumn(ref);
    if (isBegin(ref)) {
      if (!stack.empty()) {
        // The outer stretch ends just before the inner one; it goes on
        // after the inner one ends.
        KdbContext* outerPart = stack.back();
        stack.pop_back();
        outerPart->endLine = line;
        // A column of 0 stays 0 rather than going negative.
        outerPart->endColumn = column > 0 ? column - 1 : 0;
        out.push_back(outerPart);
        // The outer entity's continuation gets its begin only when the inner stretch ends.
        stack.push_back(newContext(outerPart->entity, 0, 0));
      }
      stack.push_back(newContext(kdbReferenceEntity(ref), line, column));
    } else if (!stack.empty() && kdbReferenceEntity(ref) == stack.back()->entity) {
      KdbContext* closed = stack.back();
      stack.pop_back();
      closed->endLine = line;
      closed->endColumn = column;
      out.push_back(closed);
      if (!stack.empty()) {
        stack.back()->beginLine = line;
        stack.back()->beginColumn = column + 1;
      }
    }
  }
  // Stretches that never ended are not part of the result.
  for (KdbContext* context : stack) kdb_contextFree(context);
  return out;
}

}  // namespace

KdbContext* kdb_contextAllocate() {
  return static_cast<KdbContext*>(memCalloc(sizeof(KdbContext), "kdb_contextAllocate"));
}

// Frees the list of children first, then the context, under the tag it was allocated with.
void kdb_contextFree(KdbContext* context) {
  if (!context) return;
  kdb_contextListFree(context->children);
  memFree(context, "kdb_contextAllocate");
}

void kdb_contextListFree(KdbContext** list) {
  if (!list) return;
  for (KdbContext** c = list; *c; ++c) kdb_contextFree(*c);
  memFreeAny(list, "kdb_contextList");
}

// Sets *list to null first, so the caller can free it on every path. Any nonzero tree asks for the
// nested form, in which only top-level contexts are listed and inner ones hang from their
// children. Returns the list's count.
int kdb_contextList(KdbEntity* file, KdbContext*** list, int tree) {
  if (list) *list = nullptr;
  if (!file || !list) return 0;
  std::vector<OwnedReference> refs = boundaries(file);
  std::vector<KdbContext*> contexts = tree ? buildTree(refs) : buildFlat(refs);
  *list = toList(contexts);
  return static_cast<int>(contexts.size());
}

// ---- The context command --------------------------------------------------

namespace {

void contextUsage() {
  std::printf("context [db] [file] [options]:\n");
  std::printf(" -all\n");
  std::printf(" -db db\n");
  std::printf(" -file file\n");
  std::printf(" -tree\n");
}

// Prints each context and then its children, two spaces deeper per level; flat lists have no
// children, so they print at a single depth.
void printContexts(KdbContext** list, int depth) {
  for (KdbContext** c = list; c && *c; ++c) {
    KdbContext* context = *c;
    for (int i = 0; i < depth; ++i) std::printf("  ");
    std::printf("[%d,%d] -> [%d,%d]  (%s %s)\n", context->beginLine, context->beginColumn, context->endLine,
                context->endColumn, kdbKindName(kdbEntityKind(context->entity)), kdbEntityLongname(context->entity));
    printContexts(context->children, depth + 1);
  }
}

void printFile(KdbEntity* file, bool tree, int depth) {
  KdbContext** list = nullptr;
  kdb_contextList(file, &list, tree ? 1 : 0);
  printContexts(list, depth);
  kdb_contextListFree(list);
}

}  // namespace

// The first bare word names the database and the second the file. A third bare word, a bare file
// after -all, or an unknown dash word is reported and shows help instead. -db and -file share one
// branch, with the second letter telling which is set. Reading stops once help is set.
void kencContext(char** words) {
  const char* db = nullptr;
  const char* file = nullptr;
  bool all = false, tree = false, help = false;
  for (char** w = words; *w && !help; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-all")) {
      all = true;
    } else if (kencWordIs(word, "-db,-file")) {
      const char* name = kencNextWord(w);
      if (!name) return kencCommandError(word[1] == 'd' ? "missing db argument" : "missing file argument");
      (word[1] == 'd' ? db : file) = name;
    } else if (kencWordIs(word, "-h,-help")) {
      help = true;
    } else if (kencWordIs(word, "-tree")) {
      tree = true;
    } else if (word[0] != '-' && !db) {
      db = word;
    } else if (word[0] == '-' || file || all) {
      kencCommandError("unknown option '%s'", word);
      help = true;
    } else {
      file = word;
    }
  }
  // These checks come before the database is opened, so the returns leave nothing open.
  if (help) return contextUsage();
  if (!db) return kencCommandError("db required\n");
  if (!file && !all) return kencCommandError("file or -all required\n");
  if (file && all) return kencCommandError("cannot specify file with -all\n");
  kencCheckStatus(kdbDbOpen(db), 1);
  if (file) {
    KdbEntity* entity = kdbLookupFile(file);
    if (!entity) {
      // An unknown file is reported, but the database is still closed below.
      kencCommandError("file '%s' not found", file);
    } else {
      printFile(entity, tree, 0);
    }
  } else {
    KdbEntity** files = nullptr;
    int count = 0;
    kdbListFile(&files, &count);
    // The list belongs to the database and is replaced by the next call:
    // keep a copy while the files are walked.
    std::vector<KdbEntity*> slots(files, files + count);
    for (KdbEntity* entity : slots) {
      if (!entity) continue;  // an empty slot of the file list
      const char* rel = kdbEntityRelname(entity);
      // A file without a relative name prints its plain name.
      std::printf("\nFile: %s\n", rel ? rel : kdbEntityName(entity));
      printFile(entity, tree, 1);
    }
  }
  kdbDbClose();
}
