// Option lists of views and diagrams, and the colour registry.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graph/diagrams/diagram.h"
#include "graph/graph_text.h"

using graph_text::iequals;
using graph_text::istarts;

namespace {

// Matches the whole name without case and returns the first such option.
Option* findOption(const OptionList* list, std::string_view name) {
  if (!list) return nullptr;
  for (const auto& option : list->options)
    if (iequals(option->name, name)) return option.get();
  return nullptr;
}

// The index of the value compared without case, or -1.
int findValue(const Option& option, std::string_view value) {
  for (size_t i = 0; i < option.values.size(); ++i)
    if (iequals(option.values[i], value)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Each definition first resets `hidden`, then applies the flags in order, so later ones win:
// "Hidden","Nohidden" leaves the option visible. Say "Colour"=Red is defined, then "Colour"=Blue:
// the values become [Red, Blue] and current stays 0. A further "Colour"=Green with Default makes
// index 2 current.
OptionValue optionListAdd(OptionList& list, const std::string& name, const std::optional<std::string>& value,
                          const std::vector<std::string>& flags) {
  Option* option = nullptr;
  auto it = std::find_if(list.options.begin(), list.options.end(),
                         [&](const std::unique_ptr<Option>& o) { return iequals(o->name, name); });
  if (it != list.options.end()) {
    // A redefinition moves the option to the end of the list.
    std::unique_ptr<Option> moved = std::move(*it);
    list.options.erase(it);
    list.options.push_back(std::move(moved));
  } else {
    auto created = std::make_unique<Option>();
    created->name = name;
    list.options.push_back(std::move(created));
  }
  option = list.options.back().get();
  option->hidden = 0;

  bool isDefault = false;
  for (const std::string& flag : flags) {
    if (iequals(flag, "Global")) option->global = 1;
    else if (iequals(flag, "Noglobal")) option->global = 0;
    else if (iequals(flag, "Hidden")) option->hidden = 1;
    else if (iequals(flag, "Nohidden")) option->hidden = 0;
    else if (iequals(flag, "Default")) isDefault = true;
    else if (iequals(flag, "Reload")) option->effect = OPTION_RELOAD;
    else if (iequals(flag, "Relayout")) option->effect = OPTION_RELAYOUT;
    else if (iequals(flag, "Redraw")) option->effect = OPTION_REDRAW;
  }

  std::string text;
  if (value) {
    text = *value;
  } else if (!option->values.empty()) {
    // A repeated value-less definition of an option that already has values changes only its
    // position and flags.
    return OptionValue{option->name, option->currentValue()};
  } else {
    // A value-less option is a switch: "Off" first (and current), then "On".
    // The flags of this definition (Hidden among them) stay as applied.
    option->values.emplace_back("Off");
    option->current = 0;
    text = "On";
  }
  int index = findValue(*option, text);
  if (index < 0) {
    option->values.push_back(text);
    index = static_cast<int>(option->values.size()) - 1;
  }
  // A new value becomes current only with Default or when no value is current yet. For a fresh
  // switch, current is already 0 ("Off"), so "On" stays off unless Default.
  if (isDefault || option->current < 0) option->current = index;
  return OptionValue{option->name, option->values[index]};
}

// Names and values are matched by case-insensitive prefix, taking the first hit in list order, so
// "col" selects "Colour" and an empty name selects the first option. With `create`, a missing
// option or value is added under the text as given and made current. Returns 1 when a value was
// set.
int optionSetValuePartial(OptionList* list, const char* name, const char* value, int create) {
  if (!list) return 0;
  const std::string_view wanted = name ? name : "";
  const std::string_view text = value ? value : "";
  Option* option = nullptr;
  for (const auto& o : list->options)
    if (istarts(o->name, wanted)) {
      option = o.get();
      break;
    }
  if (!option) {
    if (!create) return 0;
    auto created = std::make_unique<Option>();
    created->name = std::string(wanted);
    option = created.get();
    list->options.push_back(std::move(created));
  }
  for (size_t i = 0; i < option->values.size(); ++i)
    if (istarts(option->values[i], text)) {
      option->current = static_cast<int>(i);
      return 1;
    }
  if (!create) return 0;
  option->values.emplace_back(text);
  option->current = static_cast<int>(option->values.size()) - 1;
  return 1;
}

// Copies each Option. A null list gives an empty one.
std::unique_ptr<OptionList> optionListDuplicate(const OptionList* list) {
  auto copy = std::make_unique<OptionList>();
  if (!list) return copy;
  for (const auto& option : list->options) copy->options.push_back(std::make_unique<Option>(*option));
  return copy;
}

Option* optionLookup(const OptionList* list, const char* name) { return findOption(list, name ? name : ""); }

const char* optionName(const Option* option) { return option ? option->name.c_str() : nullptr; }

// Returns 1 only when the current value changed. It returns 0 when the option is absent, the value
// is already current, or the value is not among its values. *found is set in every case.
int optionListSetValue(OptionList* list, const OptionValue& value, Option** found) {
  Option* option = findOption(list, value.name);
  if (found) *found = option;
  if (!option) return 0;
  if (option->current >= 0 && iequals(option->values[option->current], value.value)) return 0;
  const int index = findValue(*option, value.value);
  if (index < 0) return 0;
  option->current = index;
  return 1;
}

// A null condition always holds. A hidden option's value counts only when includeHidden is set.
int optionValueHolds(const OptionValue* value, const OptionList* list, int includeHidden) {
  if (!value) return 1;
  const Option* option = findOption(list, value->name);
  if (!option || option->current < 0) return 0;
  if (!iequals(option->values[option->current], value->value)) return 0;
  return !option->hidden || includeHidden ? 1 : 0;
}

// Skips hidden options and, unless asked, "Scale". Keeps the first spelling of names equal without
// case, then sorts without case.
std::vector<std::string> optionListNames(const OptionList* list, int includeScale) {
  std::vector<std::string> names;
  if (!list) return names;
  for (const auto& option : list->options) {
    if (option->hidden) continue;
    if (!includeScale && iequals(option->name, "Scale")) continue;
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return iequals(n, option->name); }))
      names.push_back(option->name);
  }
  std::stable_sort(names.begin(), names.end(), graph_text::iless());
  return names;
}

std::vector<std::string> optionValues(const OptionList* list, const char* name) {
  const Option* option = findOption(list, name ? name : "");
  return option ? option->values : std::vector<std::string>();
}

// ---- colours

namespace {

struct Rgb {
  int r, g, b;
};

// A colour's index is its position plus 1, so 0 can mean "no colour".
std::vector<Rgb>& colours() {
  static std::vector<Rgb> registry;
  return registry;
}

struct NamedColour {
  const char* name;
  Rgb rgb;
};

// "gray" is the same triple as "silver".
const NamedColour kNamedColours[] = {
    {"black", {0, 0, 0}},       {"silver", {192, 192, 192}}, {"gray", {192, 192, 192}}, {"white", {255, 255, 255}},
    {"maroon", {128, 0, 0}},    {"red", {255, 0, 0}},        {"purple", {128, 0, 128}}, {"fuchsia", {255, 0, 255}},
    {"green", {0, 128, 0}},     {"lime", {0, 255, 0}},       {"olive", {128, 128, 0}},  {"yellow", {255, 255, 0}},
    {"navy", {0, 0, 128}},      {"blue", {0, 0, 255}},       {"teal", {0, 128, 128}},   {"aqua", {0, 255, 255}},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// An existing triple returns its old index, so each triple is stored once. "silver" and "gray"
// therefore get the same index.
int drawColorRegister(int r, int g, int b) {
  auto& registry = colours();
  for (size_t i = 0; i < registry.size(); ++i)
    if (registry[i].r == r && registry[i].g == g && registry[i].b == b) return static_cast<int>(i) + 1;
  registry.push_back({r, g, b});
  return static_cast<int>(registry.size());
}

// A name from the table is tried first, compared without case. Otherwise the first six characters
// are read as three hex pairs: "FF8000" gives 255,128,0. A shorter text or a non-hex character
// gives 0, and anything after six characters is ignored.
int drawColorParse(const char* text) {
  if (!text) return 0;
  for (const NamedColour& named : kNamedColours)
    if (iequals(text, named.name)) return drawColorRegister(named.rgb.r, named.rgb.g, named.rgb.b);
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    if (!text[2 * i] || !text[2 * i + 1]) return 0;
    const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return 0;
    channel[i] = high * 16 + low;
  }
  return drawColorRegister(channel[0], channel[1], channel[2]);
}

// An index outside 1..count reads as black.
void drawColorGet(int index, int* r, int* g, int* b) {
  const auto& registry = colours();
  Rgb rgb{0, 0, 0};
  if (index >= 1 && index <= static_cast<int>(registry.size())) rgb = registry[index - 1];
  if (r) *r = rgb.r;
  if (g) *g = rgb.g;
  if (b) *b = rgb.b;
}

int drawColorCount() { return static_cast<int>(colours().size()); }
