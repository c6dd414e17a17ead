/*
 * Keeps one process-wide map from integer handles to typed native pointers, so that an integer
 * held by Perl is looked up here before any object is reached. kperlHandleAdd hands out the next
 * counter value. Find and Remove succeed only when the handle is live and its recorded kind
 * matches the kind asked for. RemoveAll takes every entry of one kind out of the map and returns
 * their pointers for the caller to free. The table is a function-local static, built on first use.
 */
#include "kperl/kperl_handles.h"

#include <unordered_map>

namespace {

struct Entry {
  KperlHandleKind kind;
  void* object;
};

struct Table {
  std::unordered_map<KperlHandle, Entry> live;
  KperlHandle last = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

KperlHandle kperlHandleAdd(KperlHandleKind kind, void* object) {
  Table& t = table();
  // Pre-incrementing from 0 makes the first handle 1, so 0 is never issued and can mean no object.
  // The counter only grows, so a removed handle is never issued again.
  KperlHandle handle = ++t.last;
  t.live.emplace(handle, Entry{kind, object});
  return handle;
}

void* kperlHandleFind(KperlHandleKind kind, KperlHandle handle) {
  const Table& t = table();
  auto it = t.live.find(handle);
  // A handle of another kind counts as absent: a lexer handle passed where a graph is expected
  // gives null, not a pointer of the wrong type.
  if (it == t.live.end() || it->second.kind != kind) return nullptr;
  return it->second.object;
}

int kperlHandleRemove(KperlHandleKind kind, KperlHandle handle) {
  Table& t = table();
  auto it = t.live.find(handle);
  if (it == t.live.end() || it->second.kind != kind) return 0;
  t.live.erase(it);
  return 1;
}

std::vector<void*> kperlHandleRemoveAll(KperlHandleKind kind) {
  std::vector<void*> objects;
  auto& live = table().live;
  for (auto it = live.begin(); it != live.end();) {
    if (it->second.kind == kind) {
      objects.push_back(it->second.object);
      // erase returns the following iterator, which keeps the loop valid while it deletes; the
      // objects themselves are not freed here.
      it = live.erase(it);
    } else {
      ++it;
    }
  }
  return objects;
}

const char* kperlHandleKindName(KperlHandleKind kind) {
  switch (kind) {
    case KperlHandleKind::Reference: return "reference";
    case KperlHandleKind::Lexer: return "lexer";
    case KperlHandleKind::Lexeme: return "lexeme";
    case KperlHandleKind::Graph: return "graph";
    case KperlHandleKind::Context: return "graph context";
    case KperlHandleKind::Bridge: return "object bridge";
    case KperlHandleKind::Device: return "device";
    case KperlHandleKind::Color: return "colour";
    case KperlHandleKind::Font: return "font";
    case KperlHandleKind::Pen: return "pen";
    case KperlHandleKind::GvNode: return "graph node";
    case KperlHandleKind::GvEdge: return "graph edge";
    case KperlHandleKind::GraphNode: return "node";
    case KperlHandleKind::GraphEdge: return "edge";
    case KperlHandleKind::Check: return "check";
  }
  // Reached only for a value outside the listed enumerators, such as a kind cast from an unlisted
  // integer.
  return "object";
}

int kperlHandleCount(KperlHandleKind kind) {
  int n = 0;
  for (const auto& [handle, entry] : table().live)
    if (entry.kind == kind) ++n;
  return n;
}
