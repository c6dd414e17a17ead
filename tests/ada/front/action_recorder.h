// Records, in call order, the semantic actions that the Ada parser calls and
// the declaration boundaries it reports to the comment module, each with its
// arguments: "expObjectD(P, [X, Y], &)".
//
// Out values get something to show: an out node becomes a node named after
// the action that made it, an out handle a declaration of that name (the
// placeholder of a compilation unit for expCompUnit), an out declaration
// list one such handle. Lists are real lists, so that the parser's own list
// operations work on them; a list argument shows its items in brackets.
// The scanner and the generic pre-scan work as in the programs.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/lex.h"
#include "ada/front/pass1.h"
#include "util/containers/ls.h"

class AdaActionRecorder : public ada::ExpActions, public ada::KenadaModules {
 public:
  // The names the semantic actions' parameter lists use.
  using ASYMHandle = ada::ASYMHandle;
  using ExpToken = ada::ExpToken;
  using ExpHandleList = ada::ExpHandleList;
  using DeclEntity = ada::DeclEntity;

  std::vector<std::string> calls;

  AdaActionRecorder() {
    ada::expActionsSet(this);
    ada::kenadaModulesSet(this);
  }
  ~AdaActionRecorder() override {
    ada::expActionsSet(nullptr);
    ada::kenadaModulesSet(nullptr);
  }
  AdaActionRecorder(const AdaActionRecorder&) = delete;
  AdaActionRecorder& operator=(const AdaActionRecorder&) = delete;

  // The calls from the first one that starts with the prefix.
  std::vector<std::string> from(const std::string& prefix, size_t count) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].compare(0, prefix.size(), prefix) == 0)
        return std::vector<std::string>(calls.begin() + i, calls.begin() + std::min(calls.size(), i + count));
    return {};
  }
  // The calls whose name is the given one.
  std::vector<std::string> named(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.compare(0, name.size() + 1, name + "(") == 0) out.push_back(c);
    return out;
  }
  // Where the first call of that name is (-1: none).
  int at(const std::string& name) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].compare(0, name.size() + 1, name + "(") == 0) return static_cast<int>(i);
    return -1;
  }
  std::string nameOf(const ada::ASYMHandle& h) const { return describe(h); }

  // ---- every semantic action: logged, outs filled ----
#define KW_EXP_RECORD(name, params, args) \
  int name params override { return Call{this, #name} args; }
  KW_EXP_ACTIONS(KW_EXP_RECORD)
#undef KW_EXP_RECORD

  int expPragma(ada::ASYMHandle context, ada::ExpToken name, void* args) override {
    record("expPragma", context, name, args);
    return ExpActions::expPragma(context, name, args);
  }

  // ---- the comment module's declaration boundaries ----
  void CmmtDeclStart() override { calls.push_back("cmmtDeclStart()"); }
  void CmmtDeclNew() override { calls.push_back("cmmtDeclNew()"); }
  void CmmtDeclClear() override { calls.push_back("cmmtDeclClear()"); }
  void CmmtParamsStart() override { calls.push_back("cmmt_ParamsStart()"); }
  void CmmtParamsEnd() override { calls.push_back("cmmt_ParamsEnd()"); }

  // ---- what the source-file module needs of the others ----
  ada::Pass1Table* Pass1Process(const std::string& text) override { return ada::pass1Process(text); }
  void Pass1Free(ada::Pass1Table* table) override { ada::pass1Free(table); }
  void LexInputSet(std::string text, int restart) override { ada::lexInputSet(std::move(text), restart); }
  void LexInputFree() override { ada::lexInputFree(); }

 private:
  // One call of a semantic action, recorded with its arguments.
  struct Call {
    AdaActionRecorder* recorder;
    const char* name;
    template <class... A>
    int operator()(const A&... args) const {
      return recorder->record(name, args...);
    }
  };

  // The lists handed out stay reachable to the end of the program: the
  // parser destroys some of them itself.
  static std::vector<Ls*>& lists() {
    static auto* all = new std::vector<Ls*>;
    return *all;
  }

  std::deque<std::string> nodes_;          // node texts; a node is the address of its text
  std::deque<ada::DeclEntity> decls_;      // declarations handed out
  std::map<const void*, std::string> declNames_;

  void* node(const std::string& text) {
    nodes_.push_back(text);
    return &nodes_.back();
  }
  bool isNode(const void* p) const {
    for (const std::string& n : nodes_)
      if (&n == p) return true;
    return false;
  }
  ada::ASYMHandle decl(const std::string& name, int kind) {
    decls_.push_back(ada::DeclEntity{});
    decls_.back().kind = kind;
    declNames_[&decls_.back()] = name;
    ada::ASYMHandle h;
    h.decl = &decls_.back();
    return h;
  }

  std::string describe(int v) const { return std::to_string(v); }
  std::string describe(const char* v) const { return v ? v : "0"; }
  std::string describe(const ada::ExpToken& t) const {
    return std::string(t.text ? t.text : "-") + "@" + std::to_string(t.line) + ":" + std::to_string(t.column);
  }
  std::string describe(const ada::ASYMHandle& h) const {
    if (!h.decl) return "-";
    auto found = declNames_.find(h.decl);
    return found == declNames_.end() ? "?" : found->second;
  }
  std::string describe(void* p) const {
    if (!p) return "0";
    if (isNode(p)) return *static_cast<std::string*>(p);
    // Anything else is a list of the recorder or of the parser.
    auto* list = static_cast<Ls*>(p);
    std::string out = "[";
    for (int i = 1, n = lsSize(list); i <= n; ++i) out += (i > 1 ? ", " : "") + describe(lsGet(list, i));
    return out + "]";
  }
  std::string describe(ada::DeclEntity* d) const { return d ? describe(ada::ASYMHandle{nullptr, nullptr, d}) : "-"; }
  template <class T>
  std::string describe(T*) const {
    return "&";
  }

  // Fills an out value.
  void fill(const char* name, void** out) {
    std::string n = name;
    if (n.find("ListCreate") != std::string::npos) {
      Ls* list = lsNew();
      lists().push_back(list);
      *out = list;
    } else {
      *out = node(n);
    }
  }
  void fill(const char* name, ada::ASYMHandle* out) { *out = decl(name, std::string(name) == "expCompUnit" ? 6 : 0); }
  void fill(const char* name, ada::ExpHandleList** out) {
    delete *out;
    *out = new ada::ExpHandleList;
    (*out)->push_back(std::make_unique<ada::ASYMHandle>(decl(name, 0)));
  }
  template <class T>
  void fill(const char*, const T&) {}

  template <class... A>
  int record(const char* name, const A&... args) {
    std::string line = std::string(name) + "(";
    bool first = true;
    ((line += (first ? "" : ", ") + describe(args), first = false), ...);
    (void)first;
    calls.push_back(line + ")");
    if (std::string(name) == "expStringRefCreate") special(name, args...);
    else (fill(name, args), ...);
    if (std::string(name).find("ListAdd") != std::string::npos) special(name, args...);
    return 0;
  }

  // The actions whose effect the parser relies on: string references and
  // list additions.
  template <class... A>
  void special(const char* name, const A&... args) {
    std::string n = name;
    if constexpr (sizeof...(A) == 2) {
      if (n == "expStringRefCreate") stringRef(args...);
    }
    if constexpr (sizeof...(A) == 3) {
      if (n.find("ListAdd") != std::string::npos) listAdd(args...);
    }
  }
  template <class A, class B>
  void stringRef(const A& token, const B& out) {
    if constexpr (std::is_same_v<A, ada::ExpToken> && std::is_same_v<B, void**>) *out = node(token.text ? token.text : "");
  }
  template <class A, class B, class C>
  void listAdd(const A& list, const B& position, const C& item) {
    if constexpr (std::is_same_v<A, void*> && std::is_same_v<B, int> && std::is_same_v<C, void*>)
      lsInsert(static_cast<Ls*>(list), position, item);
  }
};
