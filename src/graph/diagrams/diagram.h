// Option lists of views, diagrams and the colour registry.
//
// Every configured view carries a list of user-settable options; every
// drawing of a view for one start entity is a diagram holding its own copy of
// those options, a host that measures labels and receives progress, and the
// laid-out data of its kind. Colours of view properties resolve into one
// process-wide registry of RGB triples; a colour index is 1-based, 0 none.
//
// Option names and values are compared without regard to case everywhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KdbEntity;
struct View;
struct PropValue;

// ---- options

// What a change of an option's value requires of a diagram.
enum OptionEffect : int { OPTION_REDRAW = 1, OPTION_RELAYOUT = 2, OPTION_RELOAD = 3 };

struct Option {
  std::string name;
  int global = 0;
  int hidden = 0;                    // left out of the user-visible names
  int effect = OPTION_RELOAD;
  std::vector<std::string> values;   // in order of first definition, no duplicates by case
  int current = -1;                  // index into values; -1 before the first value

  const char* currentValue() const { return current >= 0 ? values[current].c_str() : nullptr; }
};

// The options of a view or a diagram, in the order they were last defined.
// A null list is allowed wherever a list is read and means no options.
struct OptionList {
  std::vector<std::unique_ptr<Option>> options;
};

// One option setting {name, value}: the condition of definitions and
// subviews, and the argument of the set and test operations.
struct OptionValue {
  std::string name;
  std::string value;
};

// Defines or re-defines an option (flag words: Global, Noglobal, Hidden,
// Nohidden, Default, Reload, Relayout, Redraw; others are ignored). Without
// a value the option becomes an Off/On switch unless it has values already.
// Returns the pair {option name, the value defined or current}.
OptionValue optionListAdd(OptionList& list, const std::string& name, const std::optional<std::string>& value,
                          const std::vector<std::string>& flags);
// Sets the first option whose name begins with `name` to its first value
// beginning with `value` (prefixes without regard to case); with create a
// missing option or value is added. 1 set, 0 not set.
int optionSetValuePartial(OptionList* list, const char* name, const char* value, int create);
// A deep copy; a null source gives an empty list.
std::unique_ptr<OptionList> optionListDuplicate(const OptionList* list);
Option* optionLookup(const OptionList* list, const char* name);
const char* optionName(const Option* option);
// Makes the pair's value current: 1 when it changed, 0 when the option is
// absent, already has that value, or does not offer it. *found (may be null)
// is the option.
int optionListSetValue(OptionList* list, const OptionValue& value, Option** found);
// 1 for no pair; 0 for no list; else 1 when the option exists, has the value
// and is not hidden (or hidden options are included).
int optionValueHolds(const OptionValue* value, const OptionList* list, int includeHidden);
// The names of the visible options sorted without regard to case, one per
// name; "Scale" only with includeScale.
std::vector<std::string> optionListNames(const OptionList* list, int includeScale);
// The option's values in order; empty when it is absent.
std::vector<std::string> optionValues(const OptionList* list, const char* name);

// ---- diagram hosts

// Whoever draws a diagram: measures labels in its fonts and receives the
// diagram's progress.
class DiagramHost {
 public:
  DiagramHost() = default;
  DiagramHost(const DiagramHost&) = delete;
  DiagramHost& operator=(const DiagramHost&) = delete;
  virtual ~DiagramHost() = default;

  virtual int FontSize() = 0;
  virtual int IsInteractive() { return 0; }
  virtual void SetFont(const char* name, int size) = 0;
  // percent is -1 when no total is set.
  virtual void Progress(int /*percent*/, const char* /*message*/) {}
  // The extent of a possibly multi-line label; the colours are colour
  // indexes (0 none) for hosts that render while measuring.
  virtual void MeasureText(const char* text, int* width, int* height, int textColour, int fillColour) = 0;

  void SetMessage(const char* text);
  void SetTotal(int n);
  // n = -1 switches progress reports off.
  void SetStep(int n);
  void Step();

  const char* message() const { return message_ ? message_->c_str() : nullptr; }
  int total() const { return total_; }
  int count() const { return count_; }
  int step() const { return step_; }

 private:
  std::optional<std::string> message_;
  int total_ = 0;
  int count_ = 0;
  int step_ = 1;
};

// ---- diagrams

enum ViewKind : int { VIEW_SUB = 0, VIEW_ALIAS = 1, VIEW_DECL = 2, VIEW_LIST = 3, VIEW_TREE = 5 };

struct Diagram;

// The laid-out data of a diagram kind (tree or declaration diagram).
class DiagramData {
 public:
  virtual ~DiagramData() = default;
  virtual void layout() = 0;
  virtual void reload(int keepCollapsed) = 0;
  virtual void abort() = 0;
  virtual int isAborted() const = 0;
  virtual void size(int* width, int* height) const = 0;
  virtual int filteredCount() const = 0;
  // Gives the copy diagram kind data like this, laid out when load is set.
  virtual void copyInto(Diagram* to, int load) const = 0;
};

struct Diagram {
  View* view = nullptr;
  int kind = 0;
  std::unique_ptr<OptionList> options;
  KdbEntity* entity = nullptr;
  std::unique_ptr<DiagramHost> host;
  std::unique_ptr<DiagramData> data;
};

// A diagram of the view for the entity, kept in the process-wide diagram
// list until destroyed. Options: a copy of the given list, else of the
// view's. An Alias view gives the diagram of the view it resolves to, or
// null (the host is then destroyed).
Diagram* diagNew(View* view, KdbEntity* entity, const OptionList* options, std::unique_ptr<DiagramHost> host,
                 int load);
Diagram* diagCopy(Diagram* diagram, std::unique_ptr<DiagramHost> host, int load);
// A pointer that is not a live diagram is ignored.
void diagDestroy(Diagram* diagram);
void diagDestroyAll();
int diagCount();
void diagLayout(Diagram* diagram);
void diagReload(Diagram* diagram, int keepCollapsed);
void diagAbort(Diagram* diagram);
int diagIsAborted(const Diagram* diagram);
void diagSize(const Diagram* diagram, int* width, int* height);
int diagFilteredCount(const Diagram* diagram);
// The view property for the diagram's view and options, without an entity.
void diagPropertyGet(const Diagram* diagram, const char* name, PropValue* value);
int diagOptionEffect(const Diagram* diagram, const char* name);
// The option's effect when the value changed, 0 when nothing changed, 1 for
// no diagram or option list.
int diagOptionSet(Diagram* diagram, const char* name, const char* value);
std::vector<std::string> diagOptionNames(const Diagram* diagram, int includeScale);
std::vector<std::string> diagOptionValues(const Diagram* diagram, const char* name);

// ---- colours

int drawColorRegister(int r, int g, int b);
// A colour name (black, silver, gray, white, maroon, red, purple, fuchsia,
// green, lime, olive, yellow, navy, blue, teal, aqua) or six hexadecimal
// digits RRGGBB; 0 for anything else.
int drawColorParse(const char* text);
void drawColorGet(int index, int* r, int* g, int* b);
int drawColorCount();
