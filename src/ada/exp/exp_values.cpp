// The small records of the expression module: handles and positions, handle
// lists, string references, name lists, aggregate records, and the
// classification of numeric literals.
#include <cctype>
#include <cmath>
#include <string>

#include "ada/decl/al.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// The value of an extended digit, or -1.
int digitValue(char c) {
  // Digits '0'..'9' give 0..9. After lowercasing, 'a'..'f' give 10..15, so 'F' is 15. Any other
  // character gives -1, which basedValue treats as a malformed literal.
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a based literal: base # digits [. digits] # [exponent], with
// ':' in place of '#'. 0.0 when the literal is not well formed.
double basedValue(const std::string& text) {
  // The closing mark must be the same character as the opening one, so "16#FF:" finds no close and
  // yields 0.0.
  size_t open = text.find_first_of("#:");
  if (open == std::string::npos) return 0.0;
  char mark = text[open];
  size_t close = text.find(mark, open + 1);
  if (close == std::string::npos) return 0.0;
  int base = 0;
  // Underscores in the base are skipped. The loop returns as soon as the base passes 16, so a long
  // base text cannot overflow the int, and a base below 2 is rejected afterwards.
  for (size_t i = 0; i < open; ++i) {
    if (text[i] == '_') continue;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0.0;
    base = base * 10 + (text[i] - '0');
    if (base > 16) return 0.0;
  }
  if (base < 2) return 0.0;
  double value = 0.0;
  double scale = 0.0;  // weight of the next fraction digit, 0 before the point
  for (size_t i = open + 1; i < close; ++i) {
    char c = text[i];
    if (c == '_') continue;
    if (c == '.') {
      // A second point finds scale already nonzero and makes the literal malformed.
      if (scale != 0.0) return 0.0;
      scale = 1.0 / base;
      continue;
    }
    int d = digitValue(c);
    if (d < 0 || d >= base) return 0.0;
    // Before the point each digit shifts the value; after it each digit adds its weight, which
    // shrinks by the base. For example, "16#A.8#" gives 10, then 8/16, so 10.5.
    if (scale == 0.0) {
      value = value * base + d;
    } else {
      value += d * scale;
      scale /= base;
    }
  }
  // The exponent counts only when 'e' or 'E' directly follows the closing mark. Its underscores
  // are dropped, and the value is multiplied by base to that power, so "2#1#E3" gives 1 * 2^3 = 8.
  size_t e = close + 1;
  if (e < text.size() && (text[e] == 'e' || text[e] == 'E')) {
    std::string exponent;
    for (size_t i = e + 1; i < text.size(); ++i)
      if (text[i] != '_') exponent += text[i];
    value *= std::pow(static_cast<double>(base), strAtof(exponent.c_str()));
  }
  return value;
}

}  // namespace

ASYMHandle* exp_HandleMake(ASYMHandle* out, SymdbTable* scope, SymdbSymbol* symbol, DeclEntity* decl) {
  // A null out makes nothing, and the null is returned.
  if (out) *out = ASYMHandle{scope, symbol, decl};
  return out;
}

// The column is narrowed to 16 bits, so a column of 65536 becomes 0.
ExpPosition exp_PositionMake(int line, int column) { return ExpPosition{line, static_cast<std::uint16_t>(column)}; }

int expHandleCompare(const ASYMHandle& first, const ASYMHandle& second) {
  // Only the declarations are compared; scope and symbol play no part.
  return alHandleCompare(first.decl, second.decl);
}

void exp_AddToHandleList(ExpHandleList* list, const ASYMHandle& handle) {
  // The handle is copied into its own heap record. A null list is ignored.
  if (list) list->push_back(std::make_unique<ASYMHandle>(handle));
}

ExpStringRef* expStringRefCreate(const char* text, int line, int column) {
  // The record comes from memCalloc through placement new, and exp_CBStringRefFree releases its
  // text and then the record. A null text becomes an empty copy, and the column keeps only its low
  // 16 bits.
  auto* reference = new (memCalloc(sizeof(ExpStringRef), "expStringRefCreate")) ExpStringRef{};
  reference->text = memString(text ? text : "", "expCreateStringRefCreate");
  reference->line = line;
  reference->column = column & 0xFFFF;
  return reference;
}

void exp_CBStringRefFree(void* item) {
  auto* reference = static_cast<ExpStringRef*>(item);
  if (!reference) return;
  memFree(reference->text, "exp_CBStringRefFree");
  memFree(reference, "exp_CBStringRefFree");
}

int exp_StringRefListCreate(Ls** out) {
  // The list frees its items with exp_CBStringRefFree. It returns 0 even when out is null.
  if (out) *out = lsCBNew(exp_CBStringRefFree);
  return 0;
}

int exp_StringRefListAdd(Ls* list, int position, ExpStringRef* reference) { return exp_ListAdd(list, position, reference); }

void exp_CBNameFree(void* name) { rslvFreeName(static_cast<RslvName*>(name)); }

int exp_NameListCreate(Ls** out) {
  if (out) *out = lsCBNew(exp_CBNameFree);
  return 0;
}

int exp_ListAdd(Ls* list, int position, void* element) {
  // A null list or element is skipped silently, yet EXP_OK with empty text is still recorded and
  // returned.
  if (list && element) lsInsert(list, position, element);
  return exp_ErrSet(EXP_OK, "");
}

int exp_AggrCreate(void* ancestor, ExpAggregate** out) {
  // With a null out nothing is made and the ancestor stays the caller's. Otherwise the aggregate
  // takes the ancestor, and its association list frees items with rslv_CBFreeCmponAsc.
  if (!out) return 0;
  auto* aggregate = new (memCalloc(sizeof(ExpAggregate), "exp_AggrCreate")) ExpAggregate{};
  aggregate->ancestor = ancestor;
  aggregate->associations = lsCBNew(rslv_CBFreeCmponAsc);
  *out = aggregate;
  return 0;
}

void exp_AggrAdd(ExpAggregate* aggregate, void* association, int position) {
  if (aggregate && association) lsInsert(aggregate->associations, position, association);
}

// The defaults are universal integer with class 3; any '.' switches to universal real with class
// 1. For "1_000.5E2" the digits become "1000.5", then "E2" is appended, and strAtof gives 100050.
// A null store leaves both types null.
int exp_NumericLiteralInfo(const char* literal, DeclEntity** type, std::int16_t* valueClass, double* value) {
  ALStore* store = expStore();
  DeclEntity* universalInteger = store ? store->universalInteger : nullptr;
  DeclEntity* universalReal = store ? store->universalFloat : nullptr;
  std::string text = literal ? literal : "";
  DeclEntity* t = universalInteger;
  std::int16_t c = 3;
  double v = 0.0;
  if (text.find_first_of("#:") != std::string::npos) {
    // A based literal: real when it has a point.
    if (text.find('.') != std::string::npos) {
      t = universalReal;
      c = 1;
    }
    v = basedValue(text);
  } else {
    // The digits without '_' up to the exponent, then the exponent.
    std::string digits;
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
      if (text[i] == '_') continue;
      if (text[i] == '.') {
        t = universalReal;
        c = 1;
      }
      digits += text[i];
    }
    // Everything from the 'e' on, the 'e' included, is appended without underscores so strAtof
    // reads the exponent.
    for (; i < text.size(); ++i)
      if (text[i] != '_') digits += text[i];
    v = strAtof(digits.c_str());
  }
  if (type) *type = t;
  if (valueClass) *valueClass = c;
  if (value) *value = v;
  return 0;
}

}  // namespace ada
