// A graphviz graph that a script builds and graphviz writes to a file.
//
// The graph is laid out by dot and written by graphviz's own writer for the
// file's extension (the text after the last '.' of the file name, "png" when
// there is none); the system's drawing devices are not involved. Raster
// formats that graphviz's gd plug-in writes (png, jpg, gif, ...) are laid out
// and drawn by gd alone, so that a label is measured and drawn with the same
// font file; every other format goes to graphviz's usual writer for it.
//
// Every "fontname" value given through the graph's setters is replaced by a
// font file (font_locate), so that gd finds the fonts of the installation or
// of the system; the other writers measure and draw text through Pango,
// which takes family names, so they get the family name of that file (an
// SVG file then names a font its viewer knows).
//
// One class serves a whole graph and its subgraphs: a subgraph object wraps a
// subgraph of its parent's graphviz graph and belongs to the graph it was
// made in. Attributes follow graphviz's rule: an attribute is set on a node,
// edge or graph only after a default for its name has been declared for that
// kind of object, and defaults are declared on the root graph only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Agraph_s;
struct Agnode_s;
struct Agedge_s;
struct GVC_s;

namespace Graph::Gv {

class Graph {
 public:
  // A root graph written to the file (none: a graph that is never written).
  // Declares the node defaults "fontname" "times" and "entity" "0" and the
  // edge default "fontname" "times".
  explicit Graph(const char* file);
  virtual ~Graph();
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // Writes the laid-out graph to its file; nothing before Layout or without
  // a file. graphviz's status (0 when written); graphviz reports its errors
  // itself.
  virtual int Render();
  // Lays the root graph out with dot and writes it, once: later calls (and
  // calls on a subgraph object) do nothing and answer 0.
  virtual int Layout();

  // A new subgraph object for the subgraph of that name (made when absent),
  // owned by this graph.
  Graph* Subgraph(const char* name);
  // The node of that name in this graph (made when absent).
  Agnode_s* Node(const char* name);
  // A new edge in this graph; null when a node belongs to another graph.
  Agedge_s* Edge(Agnode_s* from, Agnode_s* to);

  // With an object: sets its attribute when a default was declared for the
  // name (else nothing). Without one: declares the default for all nodes,
  // edges or the graph, on the root graph only (through a subgraph object
  // nothing happens); a second declaration of a name keeps the first
  // default (graphviz warns when the new value differs). A null value is the
  // empty text; a "fontname" value (name compared without case) becomes its
  // font file.
  void SetAttribute(const char* name, const char* value, Agnode_s* node);
  void SetEdgeAttribute(const char* name, const char* value, Agedge_s* edge);
  void SetGraphAttribute(const char* name, const char* value, Agraph_s* graph);

  // True for a root graph made with a file name.
  bool HasFile() const { return !file_.empty(); }
  Agraph_s* Agraph() const { return graph_; }
  // The root graph of a subgraph object (itself for a root).
  Graph* Root() { return parent_ ? parent_->Root() : this; }
  const std::string& File() const { return file_; }
  // The output language given to graphviz ("png:gd", "svg", ...).
  const std::string& Language() const { return language_; }

 private:
  Graph(Graph* parent, Agraph_s* graph);
  void Declare(int kind, const char* name, const char* value);
  // The value to store: the empty text for null; for "fontname" the font
  // file, or its family name for Pango (the empty text when none is found:
  // graphviz's own default font). Lives until the next call.
  const char* AttributeValue(const char* name, const char* value);

  GVC_s* context_ = nullptr;  // root only; process-wide, not owned
  Agraph_s* graph_ = nullptr;
  std::string file_;
  std::string language_;
  bool laidOut_ = false;
  bool fontFiles_ = false;  // root only: gd draws the text, with font files
  std::string fontValue_;
  Graph* parent_ = nullptr;
  std::vector<std::unique_ptr<Graph>> subgraphs_;
  std::set<std::pair<int, std::string>> declared_;  // root only: (kind, name)
};

// The font file for a "fontname" value, or null. The value itself, then with
// the extensions ttf, pfa, pfb and dfont, then "default" and "times" with
// those extensions and "cetus.ttf" are looked for, each in the current
// directory, the system's font directories and the installation's fonts; an
// absolute value (beginning with '/' or '\' or holding ':') whose file is
// missing gives null at once. Found files are kept per value (compared
// exactly) for the life of the process; the text returned lives as long.
const char* font_locate(const char* value);

}  // namespace Graph::Gv
