// Script-defined graphviz graphs: plug-in scripts of the kind "Graph::Gv"
// build a graph for an entity (or for the whole database) through the Perl
// package Kenwise::Graph::Gv; the program lays it out with dot and draws it
// on a drawing device (GvBuilder).
//
// A plug-in's package answers support_abort, test_entity (a Kenwise::Ent)
// and test_global (a Kenwise::Db) as package functions, and init, do_load
// (a Kenwise::Ent, or nothing) and abort as methods of an object blessed
// into it. Options are defined only while init runs. Graph, node, edge and
// options objects a script gets are valid only during the call that made
// them; one kept longer dies with a clear message when used.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "graph/views/graph_display.h"

struct Agraph_s;
struct KdbEntity;
struct interpreter;
typedef struct interpreter PerlInterpreter;
class GvBuilder;
class GvDisplay;

// The options a plug-in defines in its init: each with its allowed values
// and its current value; names compared without case.
class GvOptions : public ListedOptions {
 public:
  explicit GvOptions(GvDisplay* display) : display_(display) {}

  const char* Get(const char* name) override;
  // A value among the option's values (any case) becomes current, spelled
  // as defined; with redraw the script loads the graph anew.
  void Set(const char* name, const char* value, int redraw) override;
  const char* const* Names() override;
  const char* const* Values(const char* name) override;

  // Only while definitions are allowed; the first definition of a name wins.
  void Define(const char* name, std::vector<std::string> values, const char* value);
  bool allowDefinitions = false;

  struct Option {
    std::string name;
    std::vector<std::string> values;
    std::string value;
  };
  const std::vector<Option>& options() const { return options_; }

 private:
  Option* Find(const char* name);
  GvDisplay* display_;
  std::vector<Option> options_;
};

// What a script's graph object stands for: a graph of the builder (none
// while init runs) of a display.
struct GvDisplayContext {
  Agraph_s* graph = nullptr;
  GvDisplay* display = nullptr;
};

class GvDisplay : public GraphDisplay {
 public:
  // Takes the device; runs the plug-in's support_abort and init.
  GvDisplay(Graph::Device* device, const char* name, KdbEntity* entity);
  ~GvDisplay() override;

  void Abort() override;
  int IsAborted() override;
  GraphDisplay* CloneOnDevice(Graph::Device* device) override;
  void Draw() override;
  GraphOptions* OptionList() override { return &options_; }

  // Drops the built graph and draws again (the script loads it anew).
  void Reload();

  // A handle for a script's object, valid until the script call running now
  // returns.
  long long AddCallHandle(int kind, void* object);
  // A new context of the display for a graph; its handle lasts as above.
  long long AddContext(Agraph_s* graph);

  const std::string& name() const { return name_; }
  const std::string& package() const { return package_; }
  GvOptions& options() { return options_; }

 private:
  // A copy of the original's name, entity and options, not yet drawn.
  GvDisplay(Graph::Device* device, const GvDisplay& original);
  // Calls the method on an object of the plug-in's package for the graph;
  // an error goes to the device.
  void CallMethod(const char* method, Agraph_s* graph, KdbEntity* argument);
  // Forgets the handles and contexts made after the first counts.
  void ReleaseCallHandles(size_t handles, size_t contexts);

  std::string name_;
  std::string package_;
  KdbEntity* entity_;
  GvOptions options_{this};
  std::unique_ptr<GvBuilder> builder_;
  std::vector<std::pair<int, long long>> callHandles_;
  std::vector<std::unique_ptr<GvDisplayContext>> contexts_;
  bool aborting_ = false;
  bool abortSupported_ = false;
};

// The sorted names of the graphviz plug-in graphs that offer themselves for
// the entity (the whole database when null); null-terminated, valid until
// the next call.
const char* const* gvGraphPlugins(KdbEntity* entity);
// 1 when the plug-in's test answers exactly 1 for the entity, else 0.
int gvGraphAppliesTo(const char* name, KdbEntity* entity);
// Puts the graphviz plug-in graphs into the graph catalogue (kind 3).
void gvGraphInstall();

// Registers the functions of Kenwise::Graph::Gv and its Node, Edge and
// Options packages, and installs the graphs in the catalogue; called once
// per interpreter while it starts.
void register_gv_xs(PerlInterpreter* my_perl);
