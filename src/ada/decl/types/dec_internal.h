// The declaration module's state, shared by its files.
#pragma once

#include "ada/decl/dec.h"

struct Ls;

namespace ada {

struct DecState {
  ALStore* store = nullptr;
  int errCode = 0;
  char* errText = nullptr;
  Ls* declared = nullptr;       // DeclEntity* items, not owned
  Ls* pendingArrays = nullptr;  // ASYMHandle copies (asymHandleListNew), or null
  DecResolver resolver;
  DecMsgCallback msgCallback = nullptr;
};

extern DecState g_dec;

// Destroys the pending-arrays list.
void dec_PendingArraysDrop();
// Sets 139 with the text "" and returns it.
int dec_Failed();

}  // namespace ada

namespace ada {

// Owns a node of the resolution module until the end of the scope.
template <typename T, void (*Free)(T*)>
class DecNode {
 public:
  explicit DecNode(T* node) : node_(node) {}
  ~DecNode() {
    if (node_) Free(node_);
  }
  DecNode(const DecNode&) = delete;
  DecNode& operator=(const DecNode&) = delete;
  T* get() const { return node_; }
  T* operator->() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  T* node_;
};

// Resolves an expression that has no resolved record yet through the
// installed resolver: 0, or the translated DEC code (RSLV 103 without a
// resolver).
int dec_ExprResolve(RslvExpr* expr);

// The ALTypeKind of a declaration's type (22 when unknown).
std::int16_t dec_TypeKind(DeclEntity* type);

}  // namespace ada
