/*
 * Makes and frees NULL-terminated lists of tagged text copies. Each maker first gathers the source
 * pointers into a vector, then build allocates the array and copies every text with memString
 * under the maker's own tag. Lists made here are released with strListFree, which frees each text
 * and then the array.
 */
#include "util/text/strlist.h"

#include <vector>

#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Builds a new tagged list of copies of the given texts.
char** build(const std::vector<const char*>& texts, const char* tag) {
  // One slot more than the texts, for the terminating NULL: 3 texts give 4 slots, and strListEmpty
  // gives a single slot holding only NULL.
  auto** list = static_cast<char**>(
      memAlloc(static_cast<int>((texts.size() + 1) * sizeof(char*)), tag));
  std::size_t i = 0;
  for (const char* t : texts) list[i++] = memString(t, tag);
  list[i] = nullptr;
  return list;
}

// Stops at the first NULL entry; a NULL list adds nothing, which lets strListAdd take NULL on
// either side.
void collect(std::vector<const char*>& into, const char* const* list) {
  for (; list && *list; ++list) into.push_back(*list);
}

}  // namespace

char** strListNew(int count, const char* const* texts) {
  std::vector<const char*> items;
  // A NULL among the texts would end the list early and lose the copies
  // behind it, so it is left out.
  for (int i = 0; texts && i < count; ++i) {
    if (texts[i]) items.push_back(texts[i]);
  }
  return build(items, "strListNew");
}

char** strListEmpty() { return build({}, "strListEmpty"); }

char** strListCopy(const char* const* list) {
  // NULL gives NULL here, while strListAdd with two NULLs gives an empty list.
  if (!list) return nullptr;
  std::vector<const char*> items;
  collect(items, list);
  return build(items, "strListCopy");
}

char** strListAdd(const char* const* a, const char* const* b) {
  std::vector<const char*> items;
  collect(items, a);
  collect(items, b);
  return build(items, "strListAdd");
}

char** strListMinus(const char* const* a, const char* const* b, StrListCompare compare) {
  if (!a) return nullptr;
  if (!compare) compare = strCmp;
  std::vector<const char*> items;
  for (const char* const* p = a; *p; ++p) {
    bool found = false;
    // Each entry of a scans all of b, so the cost grows with size(a) times size(b); a NULL b keeps
    // every entry of a.
    for (const char* const* q = b; q && *q && !found; ++q) found = compare(*p, *q) == 0;
    if (!found) items.push_back(*p);
  }
  return build(items, "strListMinus");
}

char** strListFree(char** list) {
  if (!list) return nullptr;
  for (char** p = list; *p; ++p) memFree(*p, "strListFree");
  memFree(list, "strListFree");
  // Returning NULL lets callers write list = strListFree(list).
  return nullptr;
}

int strListSize(const char* const* list) {
  int n = 0;
  for (; list && *list; ++list) ++n;
  return n;
}
