// The script-defined kinds of graph in the graph catalogue: plug-in scripts
// that draw on a device themselves (GRAPH_DEVICE_SCRIPT) or build a
// graphviz graph (GRAPH_GV_SCRIPT). The scripting layer installs each kind
// with the function that lists the kind's graphs for an entity and the
// function that makes a display; until then the catalogue offers none of
// that kind.
#pragma once

#include <vector>

struct KdbEntity;
class GraphDisplay;
namespace Graph {
class Device;
}

// The names of the kind's graphs that offer themselves for the entity (for
// the whole database when null): null-terminated, owned by the installer.
using ScriptGraphNamesFn = const char* const* (*)(KdbEntity* entity);
// A display of the named graph on the device, which it takes.
using ScriptGraphCreateFn = GraphDisplay* (*)(Graph::Device* device, const char* name, KdbEntity* entity);

struct ScriptGraphKind {
  int kind = 0;  // GRAPH_DEVICE_SCRIPT or GRAPH_GV_SCRIPT
  ScriptGraphNamesFn names = nullptr;
  ScriptGraphCreateFn create = nullptr;
};

// Installs (or replaces) the functions of a kind.
void graphInstallScriptKind(int kind, ScriptGraphNamesFn names, ScriptGraphCreateFn create);
// The installed kinds in ascending kind order.
std::vector<ScriptGraphKind> graphScriptKinds();
