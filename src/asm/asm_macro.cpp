/*
 * Makes macro entities out of definition text. Parse splits a definition into name, optional
 * parameter list and value; the private constructor moves those parts into the members. The first
 * construction binds the kenasm:macro debug flag, which then traces definitions and expansions.
 * Redefine swaps a new definition's parts into an existing macro. MacroIA32 never expands, while
 * MacroC builds the call text and hands it to macroExpandCall.
 */
#include "asm/asm_macro.h"

#include <cstdio>

#include "asm/asm_stream.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace Asm {

namespace {

int g_traceMacro = 0;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

struct Macro::Parsed {
  std::string name;
  std::string value;
  bool hasValue = false;
  std::vector<std::string> parameters;
  bool functional = false;
};

// Parse runs first, and its result feeds the private constructor.
Macro::Macro(const char* definition) : Macro(Parse(definition)) {}

Macro::Macro(Parsed&& parsed)
    : Entity(parsed.name.c_str(), EntityKind::Macro),
      value_(std::move(parsed.value)),
      hasValue_(parsed.hasValue),
      parameters_(std::move(parsed.parameters)),
      functional_(parsed.functional) {
  // Runs once, on the first Macro made, so the flag is bound before any trace check.
  static const bool bound = [] {
    debugFlagLookup("kenasm", "macro", DEBUG_TYPE_BOOL, &g_traceMacro);
    return true;
  }();
  (void)bound;
  if (!g_traceMacro) return;
  std::printf("Macro: Define '%s'", GetName());
  if (functional_) {
    char* args = GetArgumentText();
    std::printf(" args=%s", args);
    memFree(args, "GetArgumentText");
  }
  std::printf(" value='%s'\n", value_.c_str());
  std::fflush(stdout);
}

Macro::~Macro() = default;

const char* Macro::GetValueText() const { return Value(); }

char* Macro::GetArgumentText() const {
  // For parameters a and b the text is "a,b"; a functional macro with no parameters gives an empty
  // tagged string, not null.
  if (!functional_) return nullptr;
  std::string joined;
  for (const std::string& p : parameters_) {
    if (!joined.empty()) joined += ',';
    joined += p;
  }
  return memString(joined.c_str(), "GetArgumentText");
}

void Macro::Redefine(std::unique_ptr<Macro> newMacro) {
  if (!newMacro) return;
  // Swapping leaves the old definition in newMacro, which is destroyed when it goes out of scope;
  // the name and defined_ stay as they were.
  std::swap(value_, newMacro->value_);
  std::swap(hasValue_, newMacro->hasValue_);
  std::swap(parameters_, newMacro->parameters_);
  std::swap(functional_, newMacro->functional_);
}

Macro::Parsed Macro::Parse(const char* text) {
  Macro::Parsed out;
  // The name stays empty and hasValue false, so Value() returns null.
  if (!text || !*text) return out;
  const char* p = text;
  while (isBlank(*p)) ++p;
  const char* start = p;
  while (*p && !isBlank(*p) && *p != '=' && *p != '(') ++p;
  out.name.assign(start, p);
  if (*p == '(') {
    out.functional = true;
    ++p;
    while (*p && *p != ')') {
      while (isBlank(*p)) ++p;
      const char* n = p;
      while (*p && !isBlank(*p) && *p != ',' && *p != ')') ++p;
      // Empty pieces, as from "F(a,,b)", add no parameter.
      if (p > n) out.parameters.emplace_back(n, p);
      while (isBlank(*p) || *p == ',') ++p;
    }
    if (*p == ')') ++p;
  }
  if (*p == '=') ++p;
  while (isBlank(*p)) ++p;
  // The value runs to the end of the text, trailing blanks included. "X" alone gives an empty
  // value with hasValue true, and "F(a, b) a+b" gives parameters a and b with value "a+b".
  out.value = p;
  out.hasValue = true;
  return out;
}

std::optional<std::string> MacroIA32::Expand(Symbol* /*symbolHandler*/,
                                             const std::optional<std::string>& /*arguments*/) {
  return std::nullopt;
}

std::optional<std::string> MacroC::Expand(Symbol* symbolHandler, const std::optional<std::string>& arguments) {
  std::string call = GetName();
  // With name F and arguments "1,2" the call is "F(1,2)"; an empty argument text gives "F()", and
  // no arguments gives just "F".
  if (arguments) call += "(" + *arguments + ")";
  std::string result = macroExpandCall(call.c_str(), symbolHandler);
  if (g_traceMacro) {
    std::printf("Macro: Expand '%s' = '%s'", GetName(), result.c_str());
    if (arguments) std::printf(" args='%s'", arguments->c_str());
    std::printf("\n");
    std::fflush(stdout);
  }
  return result;
}

}  // namespace Asm
