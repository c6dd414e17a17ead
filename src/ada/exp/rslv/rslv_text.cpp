// The texts the resolution module builds from the texts of a node's parts.
#include <string>

#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// "(" the texts of the list's items joined by ", " ")".
template <class Item>
char* parenthesised(Ls* list, const char* tag) {
  // Builds the text piece by piece: items with texts "A" and "B" give "(A, B)", and a null or
  // empty list gives "()". An item that is null or has no text adds nothing, but its separator
  // stays, so A, null, C gives "(A, , C)".
  std::string text = "(";
  for (int i = 1, n = list ? lsSize(list) : 0; i <= n; ++i) {
    auto* item = static_cast<const Item*>(lsGet(list, i));
    if (i > 1) text += ", ";
    if (item && item->text) text += item->text;
  }
  text += ")";
  // The std::string is local, so the result is a new text from rslv_TextCopy under the given tag,
  // which the caller owns and releases with rslv_TextFree.
  return rslv_TextCopy(text.c_str(), tag);
}

}  // namespace

// Builds an aggregate's text in the same way as parenthesised, with two additions: an ancestor
// part gives the extension form "(A with X => 1)", and an ancestor without text still gives "(
// with ...".
char* rslvTextJoinAggr(const ExpAggregate* aggregate) {
  const char* tag = "rslvTextJoinAggr";
  Ls* list = aggregate ? aggregate->associations : nullptr;
  auto* ancestor = aggregate ? static_cast<const RslvExpr*>(aggregate->ancestor) : nullptr;
  std::string text = "(";
  if (ancestor) {
    text += ancestor->text ? ancestor->text : "";
    text += " with ";
  }
  int n = list ? lsSize(list) : 0;
  // With no associations the body is "null record": "(null record)" alone, or "(A with null
  // record)" with an ancestor.
  if (n == 0) text += "null record";
  for (int i = 1; i <= n; ++i) {
    auto* association = static_cast<const RslvCmponAsc*>(lsGet(list, i));
    if (i > 1) text += ", ";
    if (association && association->text) text += association->text;
  }
  text += ")";
  return rslv_TextCopy(text.c_str(), tag);
}

char* rslvTextJoinIdxC(const RslvIdxC* constraint) {
  return parenthesised<RslvDscrRng>(constraint ? constraint->ranges : nullptr, "rslvTextJoinIdxC");
}

char* rslvTextJoinNameList(Ls* names) { return parenthesised<RslvNameExpr>(names, "rslvTextJoinNameList"); }

// Joins choices with " | " and always ends with " => ": choices "1" and "2" give "1 | 2 => ", and
// an empty or null list gives " => ".
char* rslv_TextJoinChoices(Ls* choices) {
  std::string text;
  for (int i = 1, n = choices ? lsSize(choices) : 0; i <= n; ++i) {
    auto* choice = static_cast<const RslvChoice*>(lsGet(choices, i));
    if (i > 1) text += " | ";
    if (choice && choice->text) text += choice->text;
  }
  text += " => ";
  return rslv_TextCopy(text.c_str(), "rslv_TextJoinChoices");
}

char* rslvTextJoinSelectedCmpon(const RslvName* prefix, const RslvSelector* selector) {
  return rslv_TextJoin("rslvTextJoinSelectedCmpon",
                       {prefix ? prefix->text : nullptr, ".", selector ? selector->text : nullptr});
}

// Drops every double quote wherever it stands, not only the outer ones; a null text gives an empty
// copy.
char* rslv_TextWithoutQuotes(const char* text, const char* tag) {
  std::string copy;
  for (const char* p = text ? text : ""; *p; ++p)
    if (*p != '"') copy += *p;
  return rslv_TextCopy(copy.c_str(), tag);
}

char* rslvRemoveQuotes(const char* text) {
  const char* tag = "rslvRemoveQuotes";
  // Quotes are removed only when the text starts with one, and then all of them; any other text,
  // quotes inside it included, is copied unchanged.
  return text && *text == '"' ? rslv_TextWithoutQuotes(text, tag) : rslv_TextCopy(text, tag);
}

}  // namespace ada
