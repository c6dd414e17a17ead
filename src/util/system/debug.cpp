/*
 * Keeps one table of at most 99 (module, flag) entries, each holding its last value and an
 * optional bound int. Names are upper-cased and cut to 250 characters, so matching ignores case.
 * Settings and bindings may come in either order: debugFlagSet updates or records entries and
 * pushes boolean words into bound variables, and debugFlagLookup attaches a variable to an
 * existing entry or creates one. A creating lookup also consults the environment and any
 * module-ALL entry.
 */
#include "util/system/debug.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// append refuses a 100th entry, so a full table silently drops new settings and new bindings.
constexpr std::size_t kMaxEntries = 99;
constexpr std::size_t kMaxText = 250;

struct Entry {
  std::string module;  // upper-cased; "ALL" stands for every module
  std::string flag;    // upper-cased
  std::string value;   // as written, or "NONE" for a binding without a value
  int type = DEBUG_TYPE_UNTYPED;
  int* variable = nullptr;
};

// Never destroyed: flags are still looked up by code that runs at process
// exit (static destructors and exit hooks that free through the allocator).
std::vector<Entry>& table() {
  static auto* entries = new std::vector<Entry>;
  return *entries;
}

// Texts are cut before comparison, so two names that agree in their first 250 characters count as
// the same flag.
std::string cut(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

std::string upper(const char* text) {
  std::string s = cut(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool append(Entry e) {
  if (table().size() >= kMaxEntries) return false;  // full: record nothing
  table().push_back(std::move(e));
  return true;
}

}  // namespace

void debugValueBool(int type, const char* value, int* variable) {
  if (type != DEBUG_TYPE_BOOL || !variable || !value) return;
  // Example: "yes" becomes "YES" and sets 1, and "off" sets 0. "maybe" or the placeholder "NONE"
  // leave the variable as it was.
  std::string v = upper(value);
  if (v == "TRUE" || v == "ON" || v == "YES" || v == "1") {
    *variable = 1;
  } else if (v == "FALSE" || v == "OFF" || v == "NO" || v == "0") {
    *variable = 0;
  }
}

void debugFlagSet(const char* module, const char* flag, const char* value) {
  std::string m = upper(module);
  std::string f = upper(flag);
  std::string v = cut(value);
  bool matched = false;
  for (Entry& e : table()) {
    if (e.module == m && e.flag == f) {
      matched = true;
      e.value = v;
      if (e.variable) debugValueBool(e.type, v.c_str(), e.variable);
    }
  }
  // A module "ALL" with no exact entry gives the value to every entry with this flag in any
  // module. The ALL entry is then still appended below, so later bindings pick the value up.
  if (!matched && m == "ALL") {
    for (Entry& e : table()) {
      if (e.flag == f) {
        e.value = v;
        if (e.variable) debugValueBool(e.type, v.c_str(), e.variable);
      }
    }
  }
  // The value is recorded even without a binding, so a later debugFlagLookup for this pair
  // receives it.
  if (!matched) append(Entry{m, f, v, DEBUG_TYPE_UNTYPED, nullptr});
}

void debugFlagLookup(const char* module, const char* flag, int type, int* variable) {
  std::string m = upper(module);
  std::string f = upper(flag);
  // ALL is only a target of settings and never binds a variable.
  if (m == "ALL" || f == "ALL") return;
  for (Entry& e : table()) {
    if (e.module == m && e.flag == f) {
      e.type = type;
      e.variable = variable;
      debugValueBool(type, e.value.c_str(), variable);
      return;
    }
  }
  // The environment variable uses the names as the caller spelled them.
  std::string env = "DEBUG_" + cut(module) + "_" + cut(flag);
  // The environment is consulted only when no entry exists. Its presence alone sets 1, whatever
  // its value, and no entry is recorded, so a later debugFlagSet for this pair does not reach the
  // variable.
  if (std::getenv(env.c_str()) != nullptr) {
    if (variable) *variable = 1;
    return;
  }
  // The binding is stored with "NONE", which debugValueBool ignores; any module-ALL entry for the
  // same flag then supplies its value.
  append(Entry{m, f, "NONE", type, variable});
  for (const Entry& e : table()) {
    if (e.module == "ALL" && e.flag == f) {
      debugValueBool(type, e.value.c_str(), variable);
      break;
    }
  }
}

void debugApplySetting(const char* word) {
  if (!word) return;
  const char* colon = std::strchr(word, ':');
  if (!colon) return;
  // The word splits at its first colon and then at the first '='. Example: "io:level=3" gives
  // module "io", flag "level" and value "3"; "io:trace" gives value "on".
  std::string module(word, static_cast<std::size_t>(colon - word));
  std::string rest(colon + 1);
  std::string flag = rest;
  std::string value = "on";
  std::size_t eq = rest.find('=');
  if (eq != std::string::npos) {
    flag = rest.substr(0, eq);
    value = rest.substr(eq + 1);
  }
  debugFlagSet(module.c_str(), flag.c_str(), value.c_str());
}

void debugParseArgs(int* argc, char** argv) {
  if (!argc || !argv) return;
  int out = 0;
  bool removed = false;
  // Compacts argv in place, with out trailing i. Each -DEBUG word is dropped together with its
  // setting word; a -DEBUG in last place is dropped alone.
  for (int i = 0; i < *argc; ++i) {
    std::string word = upper(argv[i]);
    if (word == "-DEBUG" || word == "-VLTDEBUG") {
      removed = true;
      if (i + 1 < *argc) {
        debugApplySetting(argv[i + 1]);
        ++i;
      }
      continue;
    }
    argv[out++] = argv[i];
  }
  if (removed) {
    *argc = out;
    // Because at least one word was removed, argv[out] lies inside the old vector.
    argv[out] = nullptr;
  }
}

void debugReset() { table().clear(); }
