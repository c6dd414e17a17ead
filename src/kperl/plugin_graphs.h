// What the two kinds of script-defined graph (device drawings and graphviz
// graphs) share: finding the plug-in of a graph name and asking plug-ins
// whether they offer themselves for an entity.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct KdbEntity;

// How test_global is called: without arguments, or with a Kenwise::Db
// object of the open database.
enum class GlobalTest { NoArgument, Database };

// The package of the graph name: the first active, unshadowed plug-in of
// the kind with that name (without regard to case), else the plug-in stored
// at the path given as the name; empty when none.
std::string pluginGraphPackage(const char* kind, const char* name);

// The package's answer: test_entity with a Kenwise::Ent object, or
// test_global for the whole database; nothing when the test died or gave
// nothing back.
std::optional<int> pluginGraphTest(const std::string& package, KdbEntity* entity, GlobalTest global);

// The names of the active, unshadowed plug-ins of the kind whose test
// answers anything but -1, one per name, sorted without regard to case.
std::vector<std::string> pluginGraphNames(const char* kind, KdbEntity* entity, GlobalTest global);

// The same names as a null-terminated array, kept per kind until the next
// call for that kind.
const char* const* pluginGraphNameArray(const char* kind, KdbEntity* entity, GlobalTest global);

// 1 when the named plug-in's test answers exactly 1, else 0.
int pluginGraphApplies(const char* kind, const char* name, KdbEntity* entity, GlobalTest global);
