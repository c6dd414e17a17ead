// Graphic filters: the project's list of patterns that hide or collapse
// entities in the tree and declaration diagrams. A filter matches entities
// by a wildcard pattern on their long name, their declaring file or their
// type text and says what to do with a node of such an entity.
//
// The list is one per process, loaded from the project settings
// "GraphicFilters" and "GraphicFiltersEnable" on first use, written back at
// every change, and dropped when the database closes.
#pragma once

#include <string>

struct KdbEntity;

enum GraphicFilterCriterion : int { FILTER_BY_LONG_NAME = 1, FILTER_BY_DEFINITION_FILE = 2, FILTER_BY_TYPE_TEXT = 3 };

// One filter as it is stored: criterion, pattern text and action
// (FilterAction of graph/diagnode.h).
struct GraphicFilterSpec {
  int criterion = FILTER_BY_LONG_NAME;
  std::string text;
  int action = 1;
};

// The stored text of a filter: criterion word, the pattern with every '#'
// doubled, '#', action word.
std::string graphicFilterEncode(const GraphicFilterSpec& filter);
// Reads a stored text (also the older form without '#'): false when it does
// not decode.
bool graphicFilterDecode(const char* text, GraphicFilterSpec* filter);

// A handle on the process-wide filter list; every operation loads the list
// first when it is not loaded.
class GraphicFilterList {
 public:
  GraphicFilterList() = default;
  GraphicFilterList(const GraphicFilterList&) = delete;
  GraphicFilterList& operator=(const GraphicFilterList&) = delete;
  virtual ~GraphicFilterList() = default;

  // Appends the filter unless an equal one exists, then writes the list.
  virtual void Add(int criterion, const char* text, int action);
  // Removes the first equal filter and writes the list.
  virtual void Remove(int criterion, const char* text, int action);
  // Sets the switch when it differs, then writes.
  virtual void Enable(int flag);

  int IsEnabled();
  // The action of the first filter matching the entity; 0 when disabled.
  int ActionFor(KdbEntity* entity);
  // The number of filters and three arrays in list order (texts end with
  // null); the arrays belong to the module until the next call.
  int List(const int** criteria, const char* const** texts, const int** actions);
  // The entity's text a filter of that criterion would match; null for none.
  static const char* CriterionText(KdbEntity* entity, int criterion);
  static const char* KindName(int criterion);
  static const char* ActionName(int action);
};

// The list of the GUI: its changes also redraw every graph display.
class DisplayGraphicFilterList : public GraphicFilterList {
 public:
  void Add(int criterion, const char* text, int action) override;
  void Remove(int criterion, const char* text, int action) override;
  void Enable(int flag) override;
};

// Encodes every filter into "GraphicFilters" and the switch into
// "GraphicFiltersEnable".
void WriteFilters();
