// View properties: the fixed table of property keys with their types,
// alternates and defaults; the definitions read from view definition files,
// kept per view in contexts chained subview -> view -> file level; and the
// lookup of a property for a view, a kind and the current option values.
//
// Property key names are compared exactly; names inside a context without
// regard to case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graph/views/viewattr.h"

struct OptionList;
struct OptionValue;
struct View;

enum PropType : int {
  PROP_ENTITY_KINDS = 1,    // entity kind filter
  PROP_KIND_LISTS = 2,      // list of kind filters
  PROP_ENUM = 3,
  PROP_RELATION_KINDS = 4,  // reference kind filter
  PROP_STRING = 5,
  PROP_LIST = 6,
  PROP_INT = 7,
  PROP_COLOUR = 8,
};

// A property's value as its type gives it.
struct PropValue {
  int type = 0;                              // 0: not a known key
  bool has = false;                          // a definition or a default gave a value
  int number = 0;                            // enumeration, integer, colour index
  std::vector<int> kinds;                    // kind filters: ascending kind ids
  std::vector<std::vector<int>> kindLists;   // list of kind filters
  std::string text;                          // string
  ViewValue list;                            // list
};

// Builds the key table (once; later calls do nothing).
void prop_init();
// Destroys every context with its definitions.
void prop_contextReset();
// Chains the new view's context to its parent's (the file-level context for
// a view without parent).
void prop_contextLink(const View* parent, const View* view);
// Adds an element to the definition of the name in the view's context (the
// file-level context for no view). Names the table does not know are kept
// and never found by a lookup.
void prop_define(const View* view, const char* name, ViewValue value, const ViewValue* kindFilter,
                 const OptionValue* condition);
// The value of the property for the view (file level for none), the kind (0:
// none) and the options. 0 for a name that is not a known key, leaving *out
// untouched; else 1, with out->has telling whether any value was found.
int propLookup(const View* view, int kind, const char* name, const OptionList* options, PropValue* out);
// The same, only in the view's own context, with no parent and no default.
int prop_lookupLocal(const View* view, int kind, const char* name, const OptionList* options, PropValue* out);

// Typed shortcuts over propLookup.
int propInt(const View* view, int kind, const char* name, const OptionList* options);
int propColour(const View* view, int kind, const char* name, const OptionList* options);
std::optional<std::string> propString(const View* view, int kind, const char* name, const OptionList* options);
std::optional<std::vector<int>> propKinds(const View* view, int kind, const char* name, const OptionList* options);

// The kinds of A that are not in B.
std::vector<int> propKindListMinus(std::vector<int> a, const std::vector<int>& b);
// The kinds less those of every property named by the first word of an
// alternative of `names` (looked up for the view, no kind).
std::vector<int> propExcludeByList(std::vector<int> kinds, const ViewValue& names, const View* view,
                                   const OptionList* options);
// The kinds of property `base` less those of the properties listed by
// `excludeList` or, when that lists none, of `exclude`; nullopt when `base`
// is not defined (every kind).
std::optional<std::vector<int>> propKindsExcluding(const View* view, const OptionList* options, const char* base,
                                                   const char* excludeList, const char* exclude);
int kindListHas(int id, const std::vector<int>* list);
