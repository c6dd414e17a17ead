// The table of live native objects that Perl code holds as integers.
//
// References, lexers, lexemes, graphs, graph contexts and object bridges
// cross into Perl as one integer each. The integer is a handle from this
// table, not an address: a value that names no live object of the expected
// kind (made up, already destroyed, or a handle of another kind) is found
// here and rejected with a Perl error, and is never dereferenced. Handles
// are never reused within a process.
#pragma once

#include <cstdint>
#include <vector>

enum class KperlHandleKind {
  Reference = 1, Lexer, Lexeme, Graph, Context, Bridge,
  // A drawing device lent to a script for one drawing, and the colours,
  // fonts and pens the script looked up on it.
  Device = 20, Color, Font, Pen,
  // The nodes and edges of a script-defined graphviz graph, lent to the
  // script for the call that made them.
  GvNode = 30, GvEdge,
  // The nodes and edges of graphs built through Kenwise::Api (graph_node,
  // graph_edge), live until their graph is destroyed.
  GraphNode = 40, GraphEdge,
  // A code check's object, lent to its script for the init or check call
  // that received it.
  Check = 50,
};

using KperlHandle = std::int64_t;

// A new handle (never 0) for a live object.
KperlHandle kperlHandleAdd(KperlHandleKind kind, void* object);
// The object of a live handle of that kind; null otherwise.
void* kperlHandleFind(KperlHandleKind kind, KperlHandle handle);
// Forgets a handle; 1 when it was live and of that kind, else 0.
int kperlHandleRemove(KperlHandleKind kind, KperlHandle handle);
// Forgets every handle of a kind; their objects, for the caller to free.
std::vector<void*> kperlHandleRemoveAll(KperlHandleKind kind);
// The kind's name for messages: "reference", "lexer", ...
const char* kperlHandleKindName(KperlHandleKind kind);
// Number of live handles of a kind (for tests and leak checks).
int kperlHandleCount(KperlHandleKind kind);
