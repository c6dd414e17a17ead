// View properties: key table, definition contexts and lookup.
#include "graph/views/viewprop.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "graph/diagrams/diagram.h"
#include "graph/graph_text.h"

namespace {

// One entry of the key table: type selects how convert reads a definition's value, and hasDefault
// with number or text gives the value used when no context defines the key or any of its
// alternates.
struct Key {
  std::string name;
  // Name of another key, tried after this one both in every context and for the default; the loops
  // follow the chain through findKey until the name is null or unknown.
  const char* alternate = nullptr;
  int type = 0;
  bool hasDefault = false;
  int number = 0;             // enumeration and integer defaults
  std::string text;           // string and colour defaults
  // Enumeration words are matched without regard to case through graph_text::iless; two words may
  // share a value, as NonCrossing and HorizNonCrossing do under Layout.
  std::map<std::string, int, graph_text::iless> words;  // enumeration
};

// The key table, filled by prop_init and keyed by exact name; a function-local static, so it
// exists before its first use from any caller.
std::map<std::string, Key>& keys() {
  static std::map<std::string, Key> table;
  return table;
}

const Key* findKey(const char* name) {
  // A null name, as at the end of an alternate chain, gives null, which ends the loops that walk
  // alternates.
  if (!name) return nullptr;
  auto& table = keys();
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

// One define of a name: the value, an optional option condition and an optional ascending kind
// list; colour is parsed when the element is stored.
struct Element {
  std::optional<OptionValue> condition;
  std::optional<std::vector<int>> kinds;
  ViewValue value;
  int colour = 0;
};

// Every define of one name in one context, in define order; key is null for names the table lacks,
// and such definitions are never reached because lookups search by key->name.
struct Definition {
  std::string name;
  const Key* key = nullptr;
  std::vector<Element> elements;
};

// The definitions of one view, found without regard to case; parent is the next context searched:
// the file-level one for a view unless prop_contextLink chose another, and null for the file level
// itself.
struct Context {
  const View* view = nullptr;
  std::map<std::string, Definition, graph_text::iless> definitions;
  Context* parent = nullptr;
};

// Contexts by view; the file-level context is keyed by no view.
std::map<const View*, std::unique_ptr<Context>>& contexts() {
  static std::map<const View*, std::unique_ptr<Context>> table;
  return table;
}

// Looks up without creating, so lookups never add contexts; null when the view never had a define
// or a link.
Context* findContext(const View* view) {
  auto& table = contexts();
  auto it = table.find(view);
  return it == table.end() ? nullptr : it->second.get();
}

// Gets or creates the view's context; slot stays valid across the recursive call for the
// file-level context because inserting into a std::map does not invalidate references to other
// entries.
Context* context(const View* view) {
  auto& table = contexts();
  std::unique_ptr<Context>& slot = table[view];
  if (!slot) {
    slot = std::make_unique<Context>();
    slot->view = view;
    if (view) slot->parent = context(nullptr);
  }
  return slot.get();
}

// Null when the value is empty, its first alternative is empty or that alternative's first item is
// a group.
const std::string* firstWord(const ViewValue& value) {
  if (value.empty() || value.front().empty() || value.front().front().isGroup) return nullptr;
  return &value.front().front().text;
}

// Reads a decimal int as atoi does: leading blanks, a sign, the digits.
int readInt(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Reading stops at the first non-digit or once the value reaches 1000000000, so "  -42x" gives
  // -42 and text without digits gives 0.
  long value = 0;
  while (*p >= '0' && *p <= '9' && value < 1000000000L) value = value * 10 + (*p++ - '0');
  return static_cast<int>(negative ? -value : value);
}

// The condition, when present, must hold for the options. With a kind, only elements whose kind
// list contains it pass; with kind 0, only elements without a kind list pass. binary_search relies
// on the list being ascending.
bool elementPasses(const Element& element, int kind, const OptionList* options) {
  if (element.condition && !optionValueHolds(&*element.condition, options, 0)) return false;
  if (kind) return element.kinds && std::binary_search(element.kinds->begin(), element.kinds->end(), kind);
  return !element.kinds;
}

// Converts the element's value by the key's type; false when it does not apply.
bool convert(const Element& element, const Key& key, PropValue* out) {
  switch (key.type) {
    case PROP_ENTITY_KINDS:
    case PROP_RELATION_KINDS:
      out->kinds = kindFilterEvaluate(element.value);
      return true;
    case PROP_KIND_LISTS:
      out->kindLists.clear();
      for (const ViewAlternative& alternative : element.value)
        if (!alternative.empty() && alternative.front().isGroup)
          out->kindLists.push_back(kindFilterEvaluate(alternative.front().group));
      return true;
    case PROP_ENUM: {
      const std::string* word = firstWord(element.value);
      // A word the key does not know makes the element not apply, so the next element, alternate
      // or context is tried.
      if (!word) return false;
      auto it = key.words.find(*word);
      if (it == key.words.end()) return false;
      out->number = it->second;
      return true;
    }
    case PROP_STRING: {
      const std::string* word = firstWord(element.value);
      if (!word) return false;
      out->text = *word;
      return true;
    }
    case PROP_LIST:
      out->list = element.value;
      return true;
    case PROP_INT: {
      const std::string* word = firstWord(element.value);
      // An integer element always applies; a value without a leading word reads as 0.
      out->number = word ? readInt(*word) : 0;
      return true;
    }
    case PROP_COLOUR:
      // Elements with colour 0, as stored when nothing was parsed at define time, are skipped.
      if (!element.colour) return false;
      out->number = element.colour;
      return true;
    default:
      return false;
  }
}

// Pass 0 tries only elements filtered to the kind, pass 1 (run only when a kind is given) only
// unfiltered ones, so a kind-specific element wins over a general one wherever it stands; within a
// pass the first element that passes and converts wins. Example: elements [unfiltered "Oval",
// kinds {3} "Hexagon"] give Hexagon for kind 3, and Oval for kind 5 or kind 0.
bool applyDefinition(const Definition& definition, const Key& key, int kind, const OptionList* options,
                     PropValue* out) {
  for (int pass = 0; pass < (kind ? 2 : 1); ++pass) {
    const int k = pass == 0 ? kind : 0;
    for (const Element& element : definition.elements)
      if (elementPasses(element, k, options) && convert(element, key, out)) return true;
  }
  return false;
}

// Tries the name and its alternates in one context.
bool lookupInContext(const Context& ctx, const Key* key, int kind, const OptionList* options, PropValue* out) {
  // Each alternate is converted by its own key's type, and every alternate in this context is
  // tried before the caller moves to the parent, so when MainEntity is asked, a view's Entity
  // beats a file-level StartEntity.
  for (; key; key = findKey(key->alternate)) {
    auto it = ctx.definitions.find(key->name);
    if (it != ctx.definitions.end() && applyDefinition(it->second, *key, kind, options, out)) return true;
  }
  return false;
}

// Clears every field left from an earlier use of out, so only what this lookup sets carries a
// value.
void resetValue(const Key& key, PropValue* out) {
  *out = PropValue();
  out->type = key.type;
}

// The first key along the alternate chain with a default supplies it: DeclName has none and takes
// Name's "[name]", Level takes MaxLevel's 0. Colour defaults are parsed from their text on every
// call; with no default anywhere, out->has stays false.
void giveDefault(const Key* key, PropValue* out) {
  for (; key; key = findKey(key->alternate)) {
    if (!key->hasDefault) continue;
    out->has = true;
    if (key->type == PROP_STRING) out->text = key->text;
    else if (key->type == PROP_COLOUR) out->number = drawColorParse(key->text.c_str());
    else out->number = key->number;
    return;
  }
}

// Creates the entry or overwrites its name and type, keeping any other fields already set for it.
void addKeys(int type, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    Key& key = keys()[name];
    key.name = name;
    key.type = type;
  }
}

Key& addKey(const char* name, int type) {
  Key& key = keys()[name];
  key.name = name;
  key.type = type;
  return key;
}

// fallback becomes the default value; with hasDefault false it is stored but giveDefault passes
// over the key, as for Orientation.
void addEnum(const char* name, std::initializer_list<std::pair<const char*, int>> words, int fallback,
             bool hasDefault = true) {
  Key& key = addKey(name, PROP_ENUM);
  for (const auto& [word, value] : words) key.words[word] = value;
  key.hasDefault = hasDefault;
  key.number = fallback;
}

}  // namespace

void prop_init() {
  // Builds the table only while it is empty, so the calls from prop_define and from every lookup
  // cost one check after the first.
  if (!keys().empty()) return;
  addKeys(PROP_ENTITY_KINDS,
          {"Entity", "ExcludeEntity", "IntrinsicExcludeEntity", "LocatorAllFiles", "SkipEntity", "SkipEntity2",
           "SqlExcludeEntity", "UnresolvedExcludeEntity", "ConstantsExcludeEntity", "GlobalsExcludeEntity",
           "LocalExcludeEntity", "LocalsExcludeEntity", "ObjectsExcludeEntity", "OperatorsExcludeEntity",
           "RoutinesExcludeEntity", "TypesExcludeEntity", "VariablesExcludeEntity"});
  addKeys(PROP_KIND_LISTS, {"LocatorKinds"});
  addKeys(PROP_RELATION_KINDS, {"ExcludeRelation", "LocatorDeclaredinRelation", "MainInvRelation", "Relation",
                                "SkipRelation", "SkipRelation2"});
  addKeys(PROP_STRING, {"AliasView", "Command", "DesignCopy", "DesignDelete", "DesignEdit", "DesignPaste",
                        "Designview", "EditCommand", "ExcludeSecondRelation", "Filename", "Font", "Intro",
                        "MenuTitle", "VerifyText"});
  addKeys(PROP_LIST, {"DesignList", "DesignNew", "ExcludeEntityList", "ExcludeRelationList", "LocatorKindsTitles"});

  // Alternate chains: MainEntity falls back to StartEntity, then Entity; MainRelation to
  // StartRelation, then Relation.
  addKey("StartEntity", PROP_ENTITY_KINDS).alternate = "Entity";
  addKey("MainEntity", PROP_ENTITY_KINDS).alternate = "StartEntity";
  addKey("StartRelation", PROP_RELATION_KINDS).alternate = "Relation";
  addKey("MainRelation", PROP_RELATION_KINDS).alternate = "StartRelation";
  addKey("DeclName", PROP_STRING).alternate = "Name";
  addKey("Level", PROP_INT).alternate = "MaxLevel";

  const std::pair<const char*, int> integers[] = {
      {"DrawArrowLength", 8}, {"DrawArrowLine", 5}, {"DrawArrowWidth", 4}, {"DrawBorder", 10},
      {"DrawDouble", 3}, {"DrawHex", 5}, {"DrawJagged", 30}, {"DrawNodeX", 15}, {"DrawNodeY", 15},
      {"DrawNonsib", 30}, {"DrawOct", 8}, {"DrawOffset", 15}, {"DrawPara", 5}, {"DrawRegionTitleY", 20},
      {"DrawRow", 80}, {"DrawSeg1", 5}, {"DrawSeg2", 60}, {"DrawSeg3", 15}, {"DrawSib", 12},
      {"DuplicateSubtrees", 1}, {"DuplicateSubtreesMaxNodes", 1000}, {"ExpandSepNode", 1}, {"ExpandSepRel", 2},
      {"ExpandSize", 7}, {"FontSize", 10}, {"HideUserEntities", 1}, {"MaxLevel", 0}, {"NameLength", 25},
      {"NameMaxLength", 100}, {"NameWraptolerance", 10}};
  for (const auto& [name, value] : integers) {
    Key& key = addKey(name, PROP_INT);
    key.hasDefault = true;
    key.number = value;
  }
  const std::pair<const char*, const char*> strings[] = {
      {"DrawBackgroundColor", "white"}, {"DrawLineColor", "red"}, {"FontColor", "black"}, {"MainName", "[name]"},
      {"Name", "[name]"}, {"NameWrapchars", " ._-:"}, {"Title", "[name]"}};
  for (const auto& [name, value] : strings) {
    Key& key = addKey(name, PROP_STRING);
    key.hasDefault = true;
    key.text = value;
  }
  const std::pair<const char*, const char*> colours[] = {
      {"ColorNode", "20208C"}, {"ColorNodeBackground", "white"}, {"ColorNodeExpand", "8C2020"},
      {"ColorNodeText", "black"}, {"ColorNodeTopText", "8C2020"}, {"ColorNodeSelectedBackground", "FFFFCC"},
      {"ColorNodeHighlightBackground", "FFFFEE"}, {"ColorRelation", "8C2020"}, {"ColorRelationHighlight", "8C2020"}};
  for (const auto& [name, value] : colours) {
    Key& key = addKey(name, PROP_COLOUR);
    key.hasDefault = true;
    key.text = value;
  }

  const std::initializer_list<std::pair<const char*, int>> boolean = {{"False", 0}, {"True", 1}};
  const std::initializer_list<std::pair<const char*, int>> shapes = {
      {"None", 0}, {"Hexagon", 1}, {"Octagon", 3}, {"Oval", 5}, {"Parallelogram", 6}, {"Rectangle", 7}};
  addEnum("Arrow", {{"Single", 1}, {"SolidSingle", 2}}, 2);
  addEnum("ArrowDir", {{"Up", 1}, {"Right", 2}, {"Down", 3}, {"Left", 4}}, 3);
  addEnum("Arrows", {{"None", 0}, {"One", 1}, {"Many", 2}}, 2);
  addEnum("Direction", {{"In", 1}, {"Out", 2}}, 2);
  addEnum("GlobalDesign", boolean, 0);
  addEnum("Layout", {{"Crossing", 1}, {"NonCrossing", 2}, {"HorizNonCrossing", 2}, {"VertNonCrossing", 3}}, 1);
  addEnum("Main", boolean, 1);
  addEnum("NameLongpolicy", {{"Wrap", 1}, {"Truncate", 2}}, 1);
  addEnum("Orientation", {{"BottomToTop", 1}, {"LeftToRight", 2}, {"RightToLeft", 3}, {"TopToBottom", 4}}, 0,
          false);
  addEnum("Position", {{"InsideLine", 1}, {"OnLine", 2}, {"OverLine", 3}}, 2);
  addEnum("Shape", shapes, 7);
  addEnum("Size", {{"Single", 1}, {"Double", 2}}, 1);
  for (const char* name : {"Slash", "Sort", "VirtualCall", "VirtualCallby"}) addEnum(name, boolean, 0);
  addEnum("Style", {{"Dashed", 1}, {"Dotted", 2}, {"Solid", 3}}, 3);
  addEnum("VirtualCallShape", shapes, 0);
}

// Every Context pointer obtained before, parent links included, goes with the contexts; later
// defines and links start fresh ones.
void prop_contextReset() { contexts().clear(); }

void prop_contextLink(const View* parent, const View* view) {
  // The parent's context is made first; a view context created by the next line first points at
  // the file level and is then repointed.
  Context* parentContext = context(parent);
  context(view)->parent = parentContext;
}

void prop_define(const View* view, const char* name, ViewValue value, const ViewValue* kindFilter,
                 const OptionValue* condition) {
  prop_init();
  if (!name) return;
  Context* ctx = context(view);
  Definition& definition = ctx->definitions[name];
  // Names differing only in case share one definition; the first define fixes its stored name and
  // key, so the exact spelling of that first name decides whether the table knows it.
  if (definition.name.empty()) {
    definition.name = name;
    definition.key = findKey(name);
  }
  Element element;
  if (condition) element.condition = *condition;
  // The kind filter is evaluated once here into the ascending list that elementPasses searches.
  if (kindFilter) element.kinds = kindFilterEvaluate(*kindFilter);
  // Only a definition of a colour key's exact name parses its colour.
  if (definition.key && definition.key->type == PROP_COLOUR) {
    if (const std::string* word = firstWord(value)) element.colour = drawColorParse(word->c_str());
  }
  element.value = std::move(value);
  definition.elements.push_back(std::move(element));
}

int propLookup(const View* view, int kind, const char* name, const OptionList* options, PropValue* out) {
  prop_init();
  const Key* key = findKey(name);
  if (!key) return 0;
  resetValue(*key, out);
  // Starts at the view's own context, or at the file level when the view has none, and follows
  // parent links; the first context where the key or an alternate has an applicable element wins,
  // else the default is given.
  for (const Context* ctx = findContext(view) ? findContext(view) : findContext(nullptr); ctx; ctx = ctx->parent)
    if (lookupInContext(*ctx, key, kind, options, out)) {
      out->has = true;
      return 1;
    }
  giveDefault(key, out);
  return 1;
}

int prop_lookupLocal(const View* view, int kind, const char* name, const OptionList* options, PropValue* out) {
  prop_init();
  const Key* key = findKey(name);
  if (!key) return 0;
  resetValue(*key, out);
  // Unlike propLookup, a view without a context of its own finds nothing instead of the file
  // level.
  if (const Context* ctx = findContext(view); ctx && lookupInContext(*ctx, key, kind, options, out)) out->has = true;
  return 1;
}

// An unknown name, or a key with neither definition nor default, gives 0.
int propInt(const View* view, int kind, const char* name, const OptionList* options) {
  PropValue value;
  propLookup(view, kind, name, options, &value);
  return value.number;
}

int propColour(const View* view, int kind, const char* name, const OptionList* options) {
  // Colour values are carried in number, so this is the integer lookup.
  return propInt(view, kind, name, options);
}

std::optional<std::string> propString(const View* view, int kind, const char* name, const OptionList* options) {
  PropValue value;
  propLookup(view, kind, name, options, &value);
  // A value given only by the key's default still counts as present.
  if (!value.has) return std::nullopt;
  return value.text;
}

std::optional<std::vector<int>> propKinds(const View* view, int kind, const char* name, const OptionList* options) {
  PropValue value;
  propLookup(view, kind, name, options, &value);
  // Kind keys have no defaults, so nullopt means no context searched defined the key or an
  // alternate for this kind and these options.
  if (!value.has) return std::nullopt;
  return std::move(value.kinds);
}

// Keeps a's order and drops every occurrence of an id found in b: a {1, 2, 3, 2} less b {2} gives
// {1, 3}.
std::vector<int> propKindListMinus(std::vector<int> a, const std::vector<int>& b) {
  a.erase(std::remove_if(a.begin(), a.end(), [&](int id) { return std::find(b.begin(), b.end(), id) != b.end(); }),
          a.end());
  return a;
}

std::vector<int> propExcludeByList(std::vector<int> kinds, const ViewValue& names, const View* view,
                                   const OptionList* options) {
  std::vector<int> excluded;
  for (const ViewAlternative& alternative : names) {
    // Alternatives that are empty or start with a group are skipped, and unknown or undefined
    // names exclude nothing.
    if (alternative.empty() || alternative.front().isGroup) continue;
    if (auto more = propKinds(view, 0, alternative.front().text.c_str(), options))
      excluded.insert(excluded.end(), more->begin(), more->end());
  }
  return propKindListMinus(std::move(kinds), excluded);
}

std::optional<std::vector<int>> propKindsExcluding(const View* view, const OptionList* options, const char* base,
                                                   const char* excludeList, const char* exclude) {
  std::optional<std::vector<int>> kinds = propKinds(view, 0, base, options);
  if (!kinds) return kinds;
  PropValue list;
  // An unknown excludeList name leaves list.has false and falls through to exclude; a defined,
  // non-empty list takes precedence and exclude is then ignored.
  propLookup(view, 0, excludeList, options, &list);
  if (list.has && !list.list.empty()) return propExcludeByList(std::move(*kinds), list.list, view, options);
  if (auto excluded = propKinds(view, 0, exclude, options)) return propKindListMinus(std::move(*kinds), *excluded);
  return kinds;
}

int kindListHas(int id, const std::vector<int>* list) {
  // A null list gives 0.
  return list && std::find(list->begin(), list->end(), id) != list->end() ? 1 : 0;
}
