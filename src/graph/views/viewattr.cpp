// Kind filters of view definitions and label attributes of views.
#include "graph/views/viewattr.h"

#include <algorithm>
#include <map>
#include <set>

#include "graph/diagrams/dg.h"
#include "graph/graph_text.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"

namespace {

// Word of a kind long name -> the kind ids whose long name holds it (a kind
// whose name repeats a word is listed twice).
std::map<std::string, std::vector<int>, graph_text::iless>& wordIndex() {
  // Lives for the whole process and is emptied only by kindSignalDbOpen, so lookups between two
  // opens see the kinds of the last database; the iless comparator makes "Function" and "function"
  // one key.
  static std::map<std::string, std::vector<int>, graph_text::iless> index;
  return index;
}

// Splits each kind's long name at blanks and tabs and files the kind under every word, so "C
// Function" puts the kind under "C" and "Function"; a kind with no long name is skipped.
void indexKinds(const int* ids, int count) {
  auto& index = wordIndex();
  for (int i = 0; i < count; ++i) {
    const char* name = kdbKindLongname(ids[i]);
    if (!name) continue;
    std::string word;
    for (const char* p = name;; ++p) {
      if (*p && *p != ' ' && *p != '\t') {
        word += *p;
        continue;
      }
      // Reached at every separator and at the terminating NUL, so the last word is filed too and a
      // run of blanks adds no empty word.
      if (!word.empty()) index[word].push_back(ids[i]);
      word.clear();
      if (!*p) break;
    }
  }
}

const std::vector<int>* wordKinds(std::string_view word) {
  auto& index = wordIndex();
  auto it = index.find(word);
  return it == index.end() ? nullptr : &it->second;
}

// An attribute: a computed value, a fixed text, or the diagram layer's
// entity attribute of that id.
struct Attribute {
  int id = 0;
  std::string name;
  std::string (*compute)(KdbEntity*) = nullptr;
  std::optional<std::string> text;
};

using AttributeTable = std::map<std::string, Attribute, graph_text::iless>;

AttributeTable& systemAttributes() {
  static AttributeTable table;
  return table;
}

AttributeTable& userAttributes() {
  static AttributeTable table;
  return table;
}

// The sources are tried in order: a compute function wins over fixed text, and only an attribute
// with neither asks the diagram layer by its id.
std::optional<std::string> attributeValue(const Attribute& attribute, KdbEntity* entity) {
  if (attribute.compute) return attribute.compute(entity);
  if (attribute.text) return attribute.text;
  return dgAttribLookup(entity, attribute.id);
}

}  // namespace

void kindSignalDbOpen() {
  wordIndex().clear();
  int* ids = nullptr;
  int count = 0;
  kdbListEntityKinds(&ids, &count);
  indexKinds(ids, count);
  kdbListKindFree(ids);
  ids = nullptr;
  count = 0;
  kdbListReferenceKinds(&ids, &count);
  indexKinds(ids, count);
  kdbListKindFree(ids);
}

// Each alternative starts with no set; its first plain word sets it to that word's kinds and each
// later word intersects. For "c function ~static" the result is the kinds holding both c and
// function, less those holding static. The union over all alternatives goes through a std::set,
// which gives the ascending order and drops repeats.
std::vector<int> kindFilterEvaluate(const ViewValue& value) {
  std::set<int> result;
  for (const ViewAlternative& alternative : value) {
    std::optional<std::set<int>> current;
    bool matchesNothing = false;
    for (const ViewAtom& atom : alternative) {
      if (atom.isGroup) continue;
      // A "~" word only removes from a set already made, so "~static c" keeps the static kinds,
      // and an alternative of "~" words alone leaves current empty and selects nothing. Group
      // atoms are skipped entirely.
      if (!atom.text.empty() && atom.text[0] == '~') {
        const std::vector<int>* kinds = wordKinds(std::string_view(atom.text).substr(1));
        if (kinds && current)
          for (int id : *kinds) current->erase(id);
        continue;
      }
      const std::vector<int>* kinds = wordKinds(atom.text);
      if (!kinds) {
        matchesNothing = true;
        break;
      }
      if (!current) {
        current.emplace(kinds->begin(), kinds->end());
      } else {
        std::set<int> kept;
        for (int id : *kinds)
          if (current->count(id)) kept.insert(id);
        current = std::move(kept);
      }
    }
    if (!matchesNothing && current) result.insert(current->begin(), current->end());
  }
  return std::vector<int>(result.begin(), result.end());
}

// For "a b, c" the result is [[a, b], [c]]. Empty alternatives, as from ",," or a trailing comma,
// are dropped, and a null text gives an empty value, which kindFilterEvaluate maps to no kinds.
ViewValue kindFilterSplit(const char* text) {
  ViewValue value;
  if (!text) return value;
  ViewAlternative alternative;
  std::string word;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c && c != ' ' && c != '\t' && c != ',') {
      word += c;
      continue;
    }
    if (!word.empty()) alternative.push_back(ViewAtom{word, false, {}});
    word.clear();
    if ((c == ',' || !c) && !alternative.empty()) {
      value.push_back(std::move(alternative));
      alternative.clear();
    }
    if (!c) break;
  }
  return value;
}

void attribSignalDbOpen() {
  AttributeTable& system = systemAttributes();
  // The system table is filled once and kept across opens; the user table is rebuilt each time
  // because its ids come from the open database.
  if (system.empty()) system["library"] = Attribute{0, "library", attrib_lookupLibrary, std::nullopt};
  AttributeTable& user = userAttributes();
  user.clear();
  for (int id : dgAttribkindList()) {
    const std::optional<std::string> name = dgAttribkindInfo(id);
    if (name) user[*name] = Attribute{id, *name, nullptr, std::nullopt};
  }
}

std::optional<std::string> attrib_lookup(const char* name, KdbEntity* entity) {
  if (!name) return std::nullopt;
  // The user table is searched first, so a user attribute of the same name hides a system one such
  // as "library".
  for (const AttributeTable* table : {&userAttributes(), &systemAttributes()}) {
    auto it = table->find(std::string_view(name));
    if (it != table->end()) return attributeValue(it->second, entity);
  }
  return std::nullopt;
}

std::string attrib_lookupLibrary(KdbEntity*) { return "** all **"; }

// For an entity named f, "[name ()]" gives "f ()", and an attribute with no value gives nothing at
// all. An unclosed "[name" still looks the name up, with an empty rest.
std::string attrib_expand(const char* text, KdbEntity* entity) {
  std::string out;
  if (!text) return out;
  const char* p = text;
  while (*p) {
    if (*p == '\\') {
      if (p[1] == '[' || p[1] == ']') {
        out += p[1];
        p += 2;
      } else if (p[1] == 'n') {
        out += '\n';
        p += 2;
      } else {
        out += '\\';
        ++p;
      }
      continue;
    }
    if (*p != '[') {
      out += *p++;
      continue;
    }
    // A reference: the attribute name up to a blank, "]" or the end, then
    // the rest up to "]", shown after the value only when there is one.
    const char* nameStart = ++p;
    while (*p && *p != ' ' && *p != ']') ++p;
    const std::string name(nameStart, p);
    const char* restStart = p;
    while (*p && *p != ']') ++p;
    if (const std::optional<std::string> value = attrib_lookup(name.c_str(), entity)) {
      out += *value;
      out.append(restStart, p);
    }
    if (*p == ']') ++p;
  }
  return out;
}
